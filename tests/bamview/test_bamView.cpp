// The BAM view's start-up readers, its reference-id table, reference
// lengths, swiped regions and their files, the conversion's output file,
// the child watch and a failed conversion.
#include <filesystem>
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <sstream>

#include "bamView.h"
#include "bvAlignedReads.h"
#include "featuresTestSupport.h"
#include "vek_exception.h"

namespace {

const std::string soBases = "ACGTACGTACGTACGTACGTACGTACGTACGTACGTACGT";

// Runs f and returns the message of any ExceptionBase it throws, or "(no error)" when it returns
// normally; exceptions of other types pass through to the test. The tests below compare only the
// start of the message, because most messages end with the source file and line that raised them.
std::string soMessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ExceptionBase& e) {
    return e.szGetMessage();
  }
  return "(no error)";
}

// Works in a directory while it lives.
class workIn {
 public:
  // The old directory is saved before the change so the destructor can return to it. The run
  // aborts instead of throwing when the current path does not fit in szOld_ or the change fails,
  // so a test never goes on writing its files in the wrong directory.
  explicit workIn(const std::string& soDir) {
    if (!getcwd(szOld_, sizeof(szOld_)) || chdir(soDir.c_str()) != 0) abort();
  }
  // Restores the directory saved by the constructor, even when the test body fails an ASSERT and
  // returns early.
  ~workIn() {
    if (chdir(szOld_) != 0) abort();
  }

 private:
  // Holds the saved path; getcwd fails for a path of 4096 or more bytes, which aborts in the
  // constructor.
  char szOld_[4096];
};

// Gives one element per line, without the line ends; a last line with no line end is still
// returned, and no empty element follows a final line end.
std::vector<std::string> aSplitLinesOf(const std::string& so) {
  std::vector<std::string> a;
  std::istringstream in(so);
  for (std::string soLine; std::getline(in, soLine);) a.push_back(soLine);
  return a;
}

// Also false when so is shorter than soStart, since compare then sets all of so against the whole
// of soStart.
bool bStartsWith(const std::string& so, const std::string& soStart) {
  return so.compare(0, soStart.size(), soStart) == 0;
}

TEST(BamViewReaders, ReferenceFofAndFastaFirstLines) {
  pFeaturesTestParameters();
  const std::string soDir = soMakeTempDir();
  writeTextFile(soDir + "/good.fa", ">chr1 x\nACGT\n");
  writeTextFile(soDir + "/bases.fa", "ACGT\n");
  writeTextFile(soDir + "/blank.fa", "\n>chr1\n");
  writeTextFile(soDir + "/empty.fa", "");
  // Each case pairs an FOF text with the start of the message it must raise; DIR and FOF are
  // placeholders that expand fills in.
  const struct {
    const char* szFof;
    const char* szMessageStart;
  } aCases[] = {
      {"chr1\n", "each line in the fof file FOF should look like (reference sequence name) "
                 "(reference sequence filename) but instead found: chr1\n(File 'bamView.cpp'"},
      {"chr1 DIR/bases.fa\n", "file DIR/bases.fa should have been in fasta format but the first "
                              "line is not > but rather is ACGT\n"},
      {"chr1 DIR/blank.fa\n", "file DIR/blank.fa should have been in fasta format but the first "
                              "line is blank\n"},
      {"chr1 DIR/empty.fa\n", "file DIR/empty.fa should have been in fasta format but it is empty\n"},
      {"chr1 DIR\n", "could not open file DIR due to error Is a directory"},
      {"chr1 DIR/missing.fa\n", "could not open file DIR/missing.fa due to error No such file"},
  };
  // Replaces every DIR with the temporary directory and every FOF with the path of refs.fof, in
  // both the FOF text and the expected message.
  auto expand = [&](std::string so) {
    for (size_t n; (n = so.find("DIR")) != std::string::npos;) so.replace(n, 3, soDir);
    for (size_t n; (n = so.find("FOF")) != std::string::npos;) so.replace(n, 3, soDir + "/refs.fof");
    return so;
  };
  // Each case rewrites refs.fof and builds a fresh view, so no case sees names read by an earlier
  // one.
  for (const auto& c : aCases) {
    writeTextFile(soDir + "/refs.fof", expand(c.szFof));
    bamView bv("", "", (soDir + "/refs.fof").c_str(), "");
    const std::string soMessage = soMessageOf([&] { bv.readReferenceFOF(); });
    // Only the start is compared because the rest holds the source line, or the system's error
    // text, which can vary.
    EXPECT_TRUE(bStartsWith(soMessage, expand(c.szMessageStart))) << soMessage;
  }
  // Blank lines are skipped, a third word is ignored, names may repeat.
  writeTextFile(soDir + "/refs.fof", "chr1 " + soDir + "/good.fa extra\n  \t\n\nchr1 " + soDir +
                                         "/good.fa\nchr2 " + soDir + "/good.fa\n");
  bamView bv("", "", (soDir + "/refs.fof").c_str(), "");
  bv.readReferenceFOF();
  // Three entries, because the repeated chr1 is kept as its own entry.
  ASSERT_EQ(bv.aReferenceSequenceNames_.length(), 3);
  EXPECT_EQ(bv.nGetReferenceSequenceIndex("chr1"), 0);
  // chr2 is the third entry, so index 2; chr1 gives 0 because its first entry is found, and an
  // unknown name gives -1.
  EXPECT_EQ(bv.nGetReferenceSequenceIndex("chr2"), 2);
  EXPECT_EQ(bv.nGetReferenceSequenceIndex("chr3"), -1);
}

// Both the FASTA file and the FOF end without a line end; both FOF lines must still be read.
TEST(BamViewReaders, ALastLineWithoutLineEndIsRead) {
  pFeaturesTestParameters();
  const std::string soDir = soMakeTempDir();
  writeTextFile(soDir + "/good.fa", ">chr1 x\nACGT");
  writeTextFile(soDir + "/refs.fof", "chr1 " + soDir + "/good.fa\nchr2 " + soDir + "/good.fa");
  bamView bv("", "", (soDir + "/refs.fof").c_str(), "");
  bv.readReferenceFOF();
  EXPECT_EQ(bv.aReferenceSequenceNames_.length(), 2);
}

TEST(BamViewReaders, BamFilesMustAgreeOnTheirReferenceIds) {
  pFeaturesTestParameters();
  // one.bam holds chr1 and chr2; the other BAM files are written into its directory with headers
  // made by hand.
  const bamProject one({{"chr1", soBases}, {"chr2", soBases}}, {}, "one.bam");
  const std::string soDir = one.soDir;
  // Each named sequence gets an @SQ line of length 40, the length of soBases.
  auto header = [](const std::vector<std::string>& aNames) {
    std::string so = "@HD\tVN:1.6\tSO:coordinate\n";
    for (const std::string& s : aNames) so += "@SQ\tSN:" + s + "\tLN:40\n";
    return so;
  };
  bamProject::writeBam(soDir + "/same.bam", header({"chr1", "chr2"}), {});
  bamProject::writeBam(soDir + "/swapped.bam", header({"chr2", "chr1"}), {});
  bamProject::writeBam(soDir + "/fewer.bam", header({"chr1"}), {});
  bamProject::writeBam(soDir + "/more.bam", header({"chr1", "chr2", "chr3"}), {});
  // The FOF lists one.bam, a blank line, and the second file followed by an extra word. The
  // id-to-name table is read even when the view threw, so a test can see what was built before the
  // error.
  auto table = [&](const std::string& soSecond, std::string& soError) {
    writeTextFile(soDir + "/bams.fof", soDir + "/one.bam\n\n" + soDir + "/" + soSecond + " x\n");
    bamView bv("", (soDir + "/bams.fof").c_str(), "", "");
    std::vector<std::string> a;
    soError = soMessageOf([&] {
      bv.readBamFiles();
      bv.referenceIDsAndReferenceNames();
    });
    for (int n = 0; n < bv.aReferenceIDToReferenceName_.length(); ++n)
      a.push_back(bv.aReferenceIDToReferenceName_[static_cast<size_t>(n)].data());
    return a;
  };
  std::string soError;
  EXPECT_EQ(table("same.bam", soError), (std::vector<std::string>{"chr1", "chr2"}));
  // A file with fewer names agrees as far as it goes, and one with more adds its extra name (chr3
  // as id 2); only a clash at the same id is an error.
  EXPECT_EQ(table("fewer.bam", soError), (std::vector<std::string>{"chr1", "chr2"}));
  EXPECT_EQ(table("more.bam", soError), (std::vector<std::string>{"chr1", "chr2", "chr3"}));
  // In swapped.bam id 0 names chr2 where one.bam names chr1, which gives the message checked next.
  table("swapped.bam", soError);
  EXPECT_TRUE(bStartsWith(soError, "different bam files are inconsistent:  some bam files have "
                                   "reference id 0 reference to reference sequence chr1 while "
                                   "bam file " +
                                       soDir + "/swapped.bam has this reference id referring to "
                                               "sequence chr2\n(File 'bamView.cpp', line "))
      << soError;

  // Names are files, whatever htslib would make of them ("mem:" once
  // crashed it, "data:" is inline data, "-" the standard input).
  {
    // The names below are relative, so they are looked up in soDir.
    workIn here(soDir);
    // The index is copied too, since a BAM file without its index is refused further down.
    for (const char* szSuffix : {"", ".bai"})
      std::filesystem::copy_file(soDir + "/one.bam" + szSuffix, soDir + "/data:one.bam" + szSuffix);
    {
      bamView named("data:one.bam", "", "", "");
      named.readBamFiles();
      EXPECT_EQ(named.aSamFileHandles_.length(), 1);
    }
    // Neither name exists as a file in soDir, so opening each must fail rather than be read as
    // memory or standard input.
    for (const char* szName : {"mem:", "-"}) {
      bamView other(szName, "", "", "");
      soError = soMessageOf([&] { other.readBamFiles(); });
      EXPECT_TRUE(bStartsWith(soError, std::string("could not open file ") + szName)) << soError;
    }
  }

  // A BAM file without its index.
  {
    // With its .bai removed, same.bam can no longer be opened.
    unlink((soDir + "/same.bam.bai").c_str());
    bamView bv((soDir + "/same.bam").c_str(), "", "", "");
    soError = soMessageOf([&] { bv.readBamFiles(); });
    EXPECT_TRUE(bStartsWith(soError, "could not open file " + soDir +
                                         "/same.bam indexed file could not be loaded due to error "))
        << soError;
  }

  // SAM text under a BAM name (htslib would read it) is refused by name,
  // before any scan relies on an index it cannot have.
  std::filesystem::copy_file(SORVEL_REALDATA "/bam/ex1.sam", soDir + "/text.bam");
  // text.bam holds SAM text under a BAM name.
  bamView sam((soDir + "/text.bam").c_str(), "", "", "");
  soError = soMessageOf([&] { sam.readBamFiles(); });
  EXPECT_TRUE(bStartsWith(soError, "file " + soDir + "/text.bam is not a BAM file (it is SAM")) << soError;
}

TEST(BamViewReaders, SequenceLengthsReadEachFastaFileOnce) {
  pFeaturesTestParameters();
  const std::string soDir = soMakeTempDir();
  // Text before the first > is skipped; "a" has ACGT and AC, so 6 bases, with the trailing spaces
  // not counted; "b" has 2, and "c" is not in the file, which gives -1.
  writeTextFile(soDir + "/ab.fa", "junk\n>a first\nACGT\nAC  \n>b\nGG\n>other\nTTTT\n");
  bamView bv("", "", "", "");
  // All three names point to the same FASTA file.
  for (const char* sz : {"a", "b", "c"}) {
    bv.aReferenceSequenceNames_.append(sz);
    bv.aReferenceSequenceFiles_.append((soDir + "/ab.fa").c_str());
  }
  vekValVector<int> aLengths(3, 0, 0);
  bv.getSequenceLengths(aLengths);
  EXPECT_EQ(aLengths[0], 6);
  EXPECT_EQ(aLengths[1], 2);
  EXPECT_EQ(aLengths[2], -1);
}

TEST(BamViewReaders, ReferenceNamesWithOrWithoutChr) {
  parameterRestorer restore;
  // The BAM file names its sequences "1" and "2", without chr.
  const bamProject p({{"1", soBases}, {"2", soBases}}, {});
  writeTextFile(p.soDir + "/chr.fa", ">chr1\n" + soBases + "\n>2\n" + soBases + "\n");
  bamView bv(p.soBam.c_str(), "", "", "");
  bv.readBamFiles();
  bvAlignedReads chr1(0, "chr1", (p.soDir + "/chr.fa").c_str(), &bv);
  // chr1 is found in the BAM file only as "1", which records convention 'w' on the shared view.
  chr1.checkBamFilesForThisReferenceSequence();
  EXPECT_EQ(bv.cReferenceNameConvention_, 'w');
  EXPECT_EQ(chr1.aBamFilesForThisReference_.length(), 1);
  // Once names need "chr" removed, a name found as it stands is an error.
  bvAlignedReads two(1, "2", (p.soDir + "/chr.fa").c_str(), &bv);
  // "2" matches as it stands, but the view already strips chr, so the two conventions clash.
  const std::string soError = soMessageOf([&] { two.checkBamFilesForThisReferenceSequence(); });
  EXPECT_TRUE(bStartsWith(soError, "some reference sequences have chr in the reference file but not "
                                   "in BAM file and some do not such as 2"))
      << soError;
  // chrX matches neither with nor without chr; the message lists the BAM file's names.
  bvAlignedReads missing(2, "chrX", (p.soDir + "/chr.fa").c_str(), &bv);
  EXPECT_TRUE(bStartsWith(soMessageOf([&] { missing.checkBamFilesForThisReferenceSequence(); }),
                          "There is no bam file that refers to reference sequence chrX\nReference "
                          "sequences in the bam files are:\n1\n2\n"));
}

// The region is allocated on the heap and handed to aSwipedRegion_, whose clearAndDestroy deletes
// it.
swipedRegion* pRegion(const char* szName, const char* szFasta, int nLeft, int nRight) {
  swipedRegion* p = new swipedRegion;
  p->soReferenceSequenceName_ = szName;
  p->filReferenceFasta_ = szFasta;
  p->n1RefPosLeft_ = nLeft;
  p->n1RefPosRight_ = nRight;
  return p;
}

TEST(SwipedRegions, MergeAndRegionsFile) {
  pFeaturesTestParameters();
  const std::string soDir = soMakeTempDir();
  workIn here(soDir);
  bamView bv("", "", "", "");
  // A fixed time stamp makes the regions file name predictable.
  bv.soDateTimeOfLastStart_ = "130222.155105";
  for (swipedRegion* p : {pRegion("chr2", "chr2.fa", 5, 10), pRegion("chr1", "chr1.fa", 150, 300),
                          pRegion("chr1", "chr1.fa", 100, 200)})
    bv.aSwipedRegion_.append(p);
  FileName filRegions;
  bv.createRegionsFile(filRegions);
  EXPECT_EQ(std::string(filRegions.data()), "bam2Ace130222.155105.regions");
  // Names are sorted, and the two chr1 regions overlap, so 150-300 and 100-200 merge into 100-300.
  EXPECT_EQ(soReadTextFile(soDir + "/" + filRegions.data()),
            "BEGIN_SEQ_FASTA\nchr1 chr1.fa\nchr2 chr2.fa\nEND_SEQ_FASTA\nchr1 100 300\nchr2 5 10\n");

  // Chains merge, touching ends share a position, neighbours stay apart; a
  // name with two FASTA files gets two lines.
  bv.aSwipedRegion_.clearAndDestroy();
  // c: 1-100 contains 50-60 and 5-10, giving 1 100; d: 1-10 and 10-20 share position 10, giving 1
  // 20; e: the two regions are in different FASTA files and stay as two lines.
  for (swipedRegion* p :
       {pRegion("c", "c.fa", 1, 100), pRegion("c", "c.fa", 50, 60), pRegion("c", "c.fa", 5, 10),
        pRegion("d", "d.fa", 1, 10), pRegion("d", "d.fa", 10, 20), pRegion("e", "e.fa", 1, 10),
        pRegion("e", "e2.fa", 11, 20)})
    bv.aSwipedRegion_.append(p);
  bv.createRegionsFile(filRegions);
  EXPECT_EQ(soReadTextFile(soDir + "/" + filRegions.data()),
            "BEGIN_SEQ_FASTA\nc c.fa\nd d.fa\ne e.fa\ne e2.fa\nEND_SEQ_FASTA\nc 1 100\nd 1 20\n"
            "e 1 10\ne 11 20\n");

  bv.aBamFiles_.append("x.bam");
  bv.aBamFiles_.append("../y.bam");
  FileName filFof;
  // The BAM names are written in the order they were appended, relative paths unchanged.
  bv.createBamFilesFOF(filFof);
  EXPECT_EQ(soReadTextFile(soDir + "/" + filFof.data()), "x.bam\n../y.bam\n");
}

TEST(SwipedRegions, ConversionOutputFile) {
  pFeaturesTestParameters();
  const std::string soDir = soMakeTempDir();
  workIn here(soDir);
  bamView bv("", "", "", "");
  FileName filDirectory, filAce, filOut;
  // The first line of auto.fof names the conversion's output file; without auto.fof there is
  // nothing to read.
  EXPECT_TRUE(bStartsWith(soMessageOf([&] { bv.readBam2AceOutFile(filDirectory, filAce, filOut); }),
                          "could not open file auto.fof due to error"));
  // The trailing spaces are dropped from the output file name, as filOut shows below.
  writeTextFile("auto.fof", "conversion.out  \n");
  writeTextFile("conversion.out", "log\nace file: new.ace\n");
  EXPECT_TRUE(bStartsWith(soMessageOf([&] { bv.readBam2AceOutFile(filDirectory, filAce, filOut); }),
                          "something wrong running bam2Ace since no \"cd \" in output file\n"));
  // The first "cd " line and the first "ace file:" line are taken; the later ones are ignored.
  writeTextFile("conversion.out", "cd /a/b\nace file: x.ace\nace file: new.ace \ncd /c/edit_dir\n");
  bv.readBam2AceOutFile(filDirectory, filAce, filOut);
  EXPECT_EQ(std::string(filDirectory.data()), "/a/b");
  EXPECT_EQ(std::string(filAce.data()), "x.ace");
  EXPECT_EQ(std::string(filOut.data()), "conversion.out");
}

// The conversion is the program itself in -bam2Ace mode. When it fails
// (here its BAM file does not exist), the regions and the written files
// stay; when it succeeds, an editor starts on the new project, the regions
// are used up and the files removed.
TEST(SwipedRegions, ConversionThenEditor) {
  sorvelParameters* pCP = pFeaturesTestParameters();
  // The program path is replaced so the conversion runs the built binary, and it is restored at
  // the end of the test.
  const RWCString soSavedArgv0 = pCP->soArgv0_;
  pCP->soArgv0_ = SORVEL_BINARY;
  std::string soBases;
  // 300 bases from a 12-letter pattern, indexed by (7n + n/5) mod 12.
  for (int n = 0; n < 300; ++n) soBases += "ACGTTGCAAGCT"[(n * 7 + n / 5) % 12];
  std::vector<std::string> aReads;
  // Ten 50-base reads start at 1, 21, ..., 181; each overlaps the next by 30 and together they
  // cover 1-230.
  for (int n = 0; n < 10; ++n)
    aReads.push_back(soSam("r" + std::to_string(n), 0, "chr1", 20 * n + 1, "50M",
                           soBases.substr(static_cast<size_t>(20 * n), 50), soQualities(50)));
  const bamProject p({{"chr1", soBases}}, aReads);
  workIn here(p.soDir);
  writeTextFile(".sorvelrc", "");
  // HOME points to the project directory, where an empty .sorvelrc was just written.
  setenv("HOME", p.soDir.c_str(), 1);
  {
    bamView bv("", "", "", "");
    // No file of this name exists, so the conversion fails.
    bv.aBamFiles_.append("missing.bam");
    bv.aSwipedRegion_.append(pRegion("chr1", "ref.fa", 1, 50));
    const std::string soError = soMessageOf([&] { bv.startSorvelOnAllRegions(); });
    EXPECT_TRUE(bStartsWith(soError, std::string("command: ") + SORVEL_BINARY +
                                         " -bam2Ace -bamFilesFOF bam2Ace"))
        << soError;
    // 256 is a wait status holding exit code 1.
    EXPECT_NE(soError.find(" failed with nReturnStatus = 256 or "), std::string::npos) << soError;
    EXPECT_NE(soError.find(" see xterm for more info\n(File 'bamViewEditors.cpp', line "),
              std::string::npos);
    // After the failure the region stays, no editor is recorded and both written files remain.
    EXPECT_EQ(bv.aSwipedRegion_.length(), 1);
    EXPECT_TRUE(bv.aPidsOfRunningSorvels_.isEmpty());
    const std::string soRegions = "bam2Ace" + std::string(bv.soDateTimeOfLastStart_.data());
    EXPECT_EQ(soReadTextFile(soRegions + ".regions"),
              "BEGIN_SEQ_FASTA\nchr1 ref.fa\nEND_SEQ_FASTA\nchr1 1 50\n");
    EXPECT_EQ(soReadTextFile(soRegions + ".bamfof"), "missing.bam\n");
    // Both files are removed here, so the second block can check that its own are gone.
    unlink((soRegions + ".regions").c_str());
    unlink((soRegions + ".bamfof").c_str());
  }
  {
    bamView bv("", "", "", "");
    bv.aBamFiles_.append("a.bam");
    // The regions are appended out of order and 40 positions apart.
    bv.aSwipedRegion_.append(pRegion("chr1", "ref.fa", 101, 200));
    bv.aSwipedRegion_.append(pRegion("chr1", "ref.fa", 20, 60));
    const char* szDisplay = getenv("DISPLAY");
    const std::string soDisplay = szDisplay ? szDisplay : "";
    // The old value is restored right after the call.
    unsetenv("DISPLAY");  // the editor ends at once without a display
    EXPECT_EQ(soMessageOf([&] { bv.startSorvelOnAllRegions(); }), "(no error)");
    if (!soDisplay.empty()) setenv("DISPLAY", soDisplay.c_str(), 1);
    EXPECT_TRUE(bv.aSwipedRegion_.isEmpty());
    // The one editor process is recorded; waitpid reaps it so it does not outlive the test.
    ASSERT_EQ(bv.aPidsOfRunningSorvels_.length(), 1);
    int nStatus = 0;
    EXPECT_EQ(waitpid(bv.aPidsOfRunningSorvels_[0], &nStatus, 0), bv.aPidsOfRunningSorvels_[0]);
    // one project; the regions lie close enough for the conversion to join
    // them into one contig; its log is removed with the other files
    std::string soProject;
    // If more than one .ace file is in edit_dir, the last one read wins.
    if (DIR* pDir = opendir((p.soDir + "/sorvel1/edit_dir").c_str())) {
      while (const dirent* e = readdir(pDir)) {
        const std::string soName = e->d_name;
        if (soName.size() > 4 && soName.compare(soName.size() - 4, 4, ".ace") == 0)
          soProject = soReadTextFile(p.soDir + "/sorvel1/edit_dir/" + soName);
      }
      closedir(pDir);
    }
    // One contig of ten reads.
    EXPECT_TRUE(bStartsWith(soProject, "AS 1 10\n")) << soProject.substr(0, 200);
    // The contig spans 20 to 200, so 200 - 20 + 1 = 181 bases, from 10 reads.
    EXPECT_NE(soProject.find("\nCO chr1_20_200 181 10 0 U\n"), std::string::npos);
    // The first line of auto.fof names the conversion log, which must have been removed.
    EXPECT_NE(access(aSplitLinesOf(soReadTextFile("auto.fof"))[0].c_str(), F_OK), 0);
    const std::string soRegions = "bam2Ace" + std::string(bv.soDateTimeOfLastStart_.data());
    EXPECT_NE(access((soRegions + ".regions").c_str(), F_OK), 0);
    EXPECT_NE(access((soRegions + ".bamfof").c_str(), F_OK), 0);
  }
  pCP->soArgv0_ = soSavedArgv0;
}

TEST(ChildWatch, EndedEditorsAreReapedOnTheEventLoop) {
  pFeaturesTestParameters();
  bamView bv("", "", "", "");
  // The handler is installed before the children are forked, so the first child's end is caught.
  bv.establishHandlerForSorvelTermination();
  const pid_t pidEnding = fork();
  if (pidEnding == 0) _exit(0);
  const pid_t pidRunning = fork();
  if (pidRunning == 0) {
    sleep(60);
    _exit(0);
  }
  // Kills and reaps the long-running child and restores the default SIGCHLD action, even when an
  // ASSERT returns early.
  struct killer {
    pid_t pid;
    ~killer() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      signal(SIGCHLD, SIG_DFL);
    }
  } killRunning{pidRunning};
  bv.aPidsOfRunningSorvels_.append(pidRunning);
  bv.aPidsOfRunningSorvels_.append(pidEnding);
  // The handler wrote to the pipe that the event loop watches.
  int nReady = -1;
  // select is retried when a signal such as SIGCHLD interrupts it; it waits at most 10 seconds for
  // the pipe to become readable.
  do {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(bamView::nGetChildTerminationFd(), &set);
    timeval timeout{10, 0};
    nReady = select(bamView::nGetChildTerminationFd() + 1, &set, nullptr, nullptr, &timeout);
  } while (nReady < 0 && errno == EINTR);
  ASSERT_EQ(nReady, 1);
  // The termination message goes to standard error, so it is captured for the check below.
  testing::internal::CaptureStderr();
  bv.checkForSorvelTermination();
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(soErr.find("sorvel pid " + std::to_string(pidEnding) + " just terminated"),
            std::string::npos);
  // Only the child that ended is removed; the sleeping one stays listed.
  ASSERT_EQ(bv.aPidsOfRunningSorvels_.length(), 1);
  EXPECT_EQ(bv.aPidsOfRunningSorvels_[0], pidRunning);

  // Quit, answered No, leaves everything running.
  bamView::pfnAskYesNo_ = [](const RWCString& so) {
    EXPECT_EQ(std::string(so.data()),
              "There are still 1 sorvel's running.  If you quit out of lumrak, all will be "
              "terminated.  Do you still want to quit out of lumrak?");
    return false;
  };
  bv.quitBamView();
  EXPECT_EQ(bv.aPidsOfRunningSorvels_.length(), 1);
  // Signal 0 only checks that the process still exists.
  EXPECT_EQ(kill(pidRunning, 0), 0);
  bamView::pfnAskYesNo_ = nullptr;
}

}  // namespace
