// -bam2Ace: the regions file reader, and conversions of small hand-made BAM
// files run by the built program, whose projects this program's own ace
// and phd-ball readers load back.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "assembly.h"
#include "bam2Ace.h"
#include "contig.h"
#include "featuresTestSupport.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "runSorvel.h"
#include "tag.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

// The parameter object, the tag types and the phd readers, once.
sorvelParameters* pSetUp() {
  static sorvelParameters* pCP = [] {
    sorvelParameters* p = pFeaturesTestParameters();
    static sorvelResources record;
    for (int i = 0; aszFallbackSorvelResources[i]; ++i)
      sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
    sorvelResources::pCurrentResources_ = &record;
    sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
    saveTagTypes(&record);
    setNumberFromBaseTable();
    setErrorRateFromQuality();
    installPhdReaderServices();
    p->pOutput_ = stderr;
    return p;
  }();
  return pCP;
}

std::string soMessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ExceptionBase& e) {
    return e.szGetMessage();
  }
  return "(no error)";
}

bool bStartsWith(const std::string& so, const std::string& soStart) {
  return so.compare(0, soStart.size(), soStart) == 0;
}

bool bExists(const std::string& so) {
  struct stat statBuf;
  return lstat(so.c_str(), &statBuf) == 0;
}

std::vector<std::string> aFilesIn(const std::string& soDir) {
  std::vector<std::string> a;
  if (DIR* p = opendir(soDir.c_str())) {
    while (const dirent* e = readdir(p))
      if (e->d_name[0] != '.') a.push_back(e->d_name);
    closedir(p);
  }
  std::sort(a.begin(), a.end());
  return a;
}

// Works in a directory while it lives.
class workIn {
 public:
  explicit workIn(const std::string& soDir) {
    if (!getcwd(szOld_, sizeof(szOld_)) || chdir(soDir.c_str()) != 0) abort();
  }
  ~workIn() {
    if (chdir(szOld_) != 0) abort();
  }

 private:
  char szOld_[4096];
};

// ---- the regions file ----

std::string soReadRegions(const std::string& soText, std::vector<std::string>* pRegions = nullptr) {
  pSetUp();
  const std::string soDir = soMakeTempDir();
  writeTextFile(soDir + "/r.regions", soText);
  bam2Ace conversion("", "", (soDir + "/r.regions").c_str(), "", "");
  const std::string soError = soMessageOf([&] { conversion.readRegionsFile(); });
  if (pRegions)
    for (const std::unique_ptr<region>& p : conversion.aRegions_)
      pRegions->push_back(std::string(p->soSequenceName_.data()) + " " + std::to_string(p->n1Start_) + " " +
                          std::to_string(p->n1End_) + (p->soTags_.isNull() ? "" : " " + std::string(p->soTags_.data())));
  return soError;
}

TEST(RegionsFile, BadLinesAreRefusedBeforeAnythingIsMade) {
  const std::string soHead = "BEGIN_SEQ_FASTA\nchr1 chr1.fa\nEND_SEQ_FASTA\n";
  const struct {
    std::string soText;
    std::string soMessageStart;
  } aCases[] = {
      {"chr1 a.fa\n", "looking in "},
      {"BEGIN_SEQ_FASTA\nchr1\nEND_SEQ_FASTA\n", "line should be of form (seq) (fasta filename) but instead is chr1\n"},
      {"BEGIN_SEQ_FASTA\n\nEND_SEQ_FASTA\n", "line should be of form (seq) (fasta filename) but instead is \n"},
      {soHead + "chr1\n", "line should be of form (seq) (start) (end) and start must be >= 1 in line: chr1\n"},
      {soHead + "chr1 5\n", "line should be of form (seq) (start) (end) and start must be <= end in line: chr1 5\n"},
      {soHead + "chr1 0 5\n", "line should be of form (seq) (start) (end) and start must be >= 1"},
      {soHead + "chr1 x 5\n", "line should be of form (seq) (start) (end) but start is not numeric: chr1 x 5\n"},
      {soHead + "chr1 5 9y\n", "line should be of form (seq) (start) (end) but end is not numeric: chr1 5 9y\n"},
      {soHead + "chr1 1 99999999999\n",
       "line should be of form (seq) (start) (end) but end 99999999999 is out of range: positions go up to "
       "2147483647: chr1 1 99999999999"},
      {soHead + "chr1 1 3,000,000,000\n",
       "line should be of form (seq) (start) (end) but end 3000000000 is out of range: positions go up to "
       "2147483647: chr1 1 3,000,000,000"},
      {soHead + "chr1 5 9 tag: comment 6\n", "line chr1 5 9 tag: comment 6 should be of form (seq) (start) (end) tag: "
                                             "(tag type) (start pos) (end pos) but not all fields are present\n"},
      {soHead + "chr1 5 9 note comment 6 7\n", "chr1 5 9 note comment 6 7line should be of form (seq) (start) (end) "
                                               "tag: (tag type) (start pos) (end pos) but tag: is missing and instead "
                                               "is note\n"},
      {soHead + "chr1 5 9 tag: comment 6 7x\n", "line chr1 5 9 tag: comment 6 7x should be of form (seq) (start) "
                                                "(end) tag: (tag type) (start pos) (end pos) but 7x is not numeric\n"},
      {soHead + "chr1 5 9 tag: noSuchType 6 7\n", "line chr1 5 9 tag: noSuchType 6 7 has unrecognized tag type "
                                                  "noSuchType\n"},
      // refused here rather than written as a tag the readers refuse
      {soHead + "chr1 5 9 tag: comment 7 6\n", "line chr1 5 9 tag: comment 7 6 has a tag from 7 to 6 but a tag "
                                               "must not end before it starts\n"},
      {soHead + "chr1 5 9 tag: comment 10 12\n", "tag comment from 10 to 12 lies outside its region chr1 5-9\n"},
  };
  for (const auto& c : aCases) {
    const std::string soError = soReadRegions(c.soText);
    EXPECT_TRUE(bStartsWith(soError, c.soMessageStart)) << c.soText << "gave: " << soError;
  }
}

// An unmapped read never reaches the choice of reads: each of the two
// steps refuses it with its own assertion.
TEST(Bam2Ace, AnUnmappedReadFailsTheChoosingAssertions) {
  pSetUp();
  bam2Ace conversion("", "", "", "", "");
  bam1_t* pRecord = bam_init1();
  ASSERT_GE(bam_set1(pRecord, 1, "r", BAM_FUNMAP, -1, -1, 0, 0, nullptr, -1, -1, 0, 4, "ACGT", nullptr, 0), 0);
  bamRead read(pRecord, 0);
  bam_destroy1(pRecord);
  const struct {
    const char* szStep;
    std::function<void()> step;
    const char* szAssertion;
  } aCases[] = {
      {"choosing", [&] { conversion.chooseThisRead(&read, false); }, " Failed assertion '! bIsBadRead( pBam1 )' "},
      {"carried into the next subregion", [&] { conversion.rechooseRead(&read); },
       " Failed assertion '!bIsBadRead( pBam1 )' "},
  };
  for (const auto& c : aCases) {
    const std::string soError = soMessageOf(c.step);
    EXPECT_NE(soError.find(c.szAssertion), std::string::npos) << c.szStep << ": " << soError;
  }
}

TEST(RegionsFile, RegionsAreSortedAndCloseOnesMerged) {
  sorvelParameters* pCP = pSetUp();
  char szLog[] = "/tmp/sorvelBam2AceLogXXXXXX";
  const int nFd = mkstemp(szLog);
  ASSERT_GE(nFd, 0);
  close(nFd);
  FILE* pLog = fopen(szLog, "w");
  pCP->pLog_ = pLog;
  std::vector<std::string> aRegions;
  const std::string soError = soReadRegions(
      "# a comment\nBEGIN_SEQ_FASTA\nchr2 b.fa\nchr1 a.fa\nEND_SEQ_FASTA\n"
      "chr2 2,500 2,600 tag: comment 2550 2560\n  \nchr1 2101 2200\nchr2 1000 1100\nchr1 1 100\n"
      "chr2 1 100 tag: polymorphism -5 3\nchr1 1 100\nchr3 5 9\nchr4 7 7 tag: comment 7 7\n",
      &aRegions);
  pCP->pLog_ = nullptr;
  fclose(pLog);
  EXPECT_EQ(soError, "(no error)");
  // 1-100 and 2101-2200 stay apart; chr2's chain joins; identical lines
  // become one; a tag reaching before its region is kept (cut when written)
  EXPECT_EQ(aRegions, (std::vector<std::string>{"chr1 1 100", "chr1 2101 2200",
                                                "chr2 1 2600 tag: polymorphism -5 3 tag: comment 2550 2560",
                                                "chr3 5 9", "chr4 7 7 tag: comment 7 7"}));
  EXPECT_EQ(soReadTextFile(szLog),
            "merging regions 1000-1100 and 2500-2600 on chr2 to form 1000-2600\n"
            "merging regions 1-100 and 1000-2600 on chr2 to form 1-2600\n"
            "merging regions 1-100 and 1-100 on chr1 to form 1-100\n");
  unlink(szLog);

  // Without END_SEQ_FASTA every line is a sequence line.
  aRegions.clear();
  EXPECT_EQ(soReadRegions("BEGIN_SEQ_FASTA\nchr1 a.fa\nchr1 5 9\n", &aRegions), "(no error)");
  EXPECT_TRUE(aRegions.empty());
}

// ---- conversions ----

const std::string soReferenceBases =
    "GATTACAGGCTTACCGATGCAAGTCCGTAGCTTAGGCATCGGATCCAATGCTGACCTAGGTCAGTACGGATCCTTAGCAAGCTTGCA"
    "TGCCAAGTTGACCGTAGGATCGAACTGGTACCTGATCAAGTCGGTACGCTAGTTACGATCCGGATAGCTTGGCAACTAGTCGATGA";

// A record of a hand-made BAM file.
struct testRead {
  std::string soName;
  int nFlag;
  int nPos;  // 1-based
  std::string soCigar;
  std::string soBases;
  std::string soQualities;  // empty: all 'I'
};

// A project directory with ref.fa (chr1), BAM files and a regions file,
// converted by the built program.
class conversion {
 public:
  sorvelTestTree tree;
  std::string soWork;

  conversion() : soWork(tree.soWork_) {
    pSetUp();
    writeTextFile(soWork + "/ref.fa", ">chr1\n" + soReferenceBases + "\n");
  }
  // The BAM file names the reference soSequence.
  void writeBam(const std::string& soName, const std::vector<testRead>& aReads,
                const std::string& soSequence = "chr1") const {
    std::vector<std::string> aLines;
    for (const testRead& r : aReads)
      aLines.push_back(soSam(r.soName, r.nFlag, soSequence, r.nPos, r.soCigar, r.soBases,
                             r.soQualities.empty() ? soQualities(r.soBases.size()) : r.soQualities));
    bamProject::writeBam(soWork + "/" + soName,
                         "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:" + soSequence +
                             "\tLN:" + std::to_string(soReferenceBases.size()) + "\n",
                         aLines);
  }
  void writeRegions(const std::string& soRegionLines) const {
    writeTextFile(soWork + "/r.regions", "BEGIN_SEQ_FASTA\nchr1 ref.fa\nEND_SEQ_FASTA\n" + soRegionLines);
  }
  void writeSettings(const std::string& soSettings) const { tree.writeFile("home/.sorvelrc", soSettings); }
  sorvelRun run(const std::vector<std::string>& aMore = {}) const {
    std::vector<std::string> a = {"-bam2Ace", "-bamFile", "a.bam", "-regionsFile", "r.regions"};
    a.insert(a.end(), aMore.begin(), aMore.end());
    return tree.run(a);
  }
  // The last line of the run's log file that begins with the text, or "".
  std::string soLogLine(const std::string& soStart) const {
    const std::string soLog = soReadTextFile(soWork + "/" + aSplitLines(soReadTextFile(soWork + "/auto.fof"))[0]);
    std::string soFound;
    for (const std::string& so : aSplitLines(soLog))
      if (bStartsWith(so, soStart)) soFound = so;
    return soFound;
  }
};

// The project's assembly as this program loads it, from its edit_dir.
std::unique_ptr<Assembly> pLoad(const std::string& soEditDir, const std::string& soAce) {
  workIn here(soEditDir);
  return std::unique_ptr<Assembly>(new Assembly(soAce.c_str(), false, true));
}

std::string soUnpadded(const Sequence* p) {
  std::string so;
  for (int n = 1; n <= p->length(); ++n)
    if (!(*p)[n].bIsPad()) so += static_cast<char>(toupper((*p)[n].cGetBase()));
  return so;
}

std::string soPadded(const Sequence* p) {
  std::string so;
  for (int n = 1; n <= p->length(); ++n) so += static_cast<char>(toupper((*p)[n].cGetBase()));
  return so;
}

// Checks that every base of the read that lies in the contig sits in the
// contig's column of its reference position (an inserted base in the
// insertion columns after its position, in order), and that the read's
// bases are those of the record.
void checkPlacement(Contig* pContig, int n1RegionStart, const testRead& r, LocatedFragment* pRead) {
  ASSERT_TRUE(pRead) << r.soName;
  EXPECT_EQ(soUnpadded(pRead), r.soBases) << r.soName;
  // 0-based padded column of each unpadded consensus position
  std::vector<int> aColumn;
  for (int n = 1; n <= pContig->length(); ++n)
    if (!(*pContig)[n].bIsPad()) aColumn.push_back(n - 1);
  const int nLast = n1RegionStart + static_cast<int>(aColumn.size()) - 1;
  auto column = [&](int p) { return aColumn[static_cast<size_t>(p - n1RegionStart)]; };
  // the read's column of each of its bases
  std::vector<int> aReadColumn;
  for (int n = 1; n <= pRead->length(); ++n)
    if (!(*pRead)[n].bIsPad()) aReadColumn.push_back(pRead->nGetAlignStart() + n - 2);

  std::smatch m;
  std::string soCigar = r.soCigar;
  int p = r.nPos;  // the next reference position
  size_t k = 0;    // the next base of the record
  bool bFirst = true;
  const std::regex reOp("^(\\d+)([MIDNSHP=X])");
  while (std::regex_search(soCigar, m, reOp)) {
    const int nLength = std::stoi(m[1]);
    const char c = m[2].str()[0];
    for (int j = 0; j < nLength; ++j) {
      if (c == 'M' || c == '=' || c == 'X') {
        if (p >= n1RegionStart && p <= nLast) { EXPECT_EQ(aReadColumn[k], column(p)) << r.soName << " base " << k; }
        ++p;
        ++k;
      } else if (c == 'S' && bFirst) {
        const int q = r.nPos - nLength + j;
        if (q >= n1RegionStart && q <= nLast) { EXPECT_EQ(aReadColumn[k], column(q)) << r.soName << " base " << k; }
        ++k;
      } else if (c == 'S') {
        if (p + j >= n1RegionStart && p + j <= nLast) { EXPECT_EQ(aReadColumn[k], column(p + j)) << r.soName; }
        ++k;
      } else if (c == 'I') {
        if (p - 1 >= n1RegionStart && p - 1 < nLast) {
          EXPECT_EQ(aReadColumn[k], column(p - 1) + 1 + j) << r.soName << " inserted base " << k;
        }
        ++k;
      } else if (c == 'D' || c == 'N') {
        ++p;
      }
    }
    bFirst = false;
    soCigar = m.suffix();
  }
}

// One contig over positions 11-90 with reads that carry insertions,
// deletions, soft clips, =/X operations, both strands, and a read that
// begins before the region with an insertion there.
TEST(Bam2Ace, ReadsAndConsensusArePaddedAgainstEachOther) {
  const std::string& R = soReferenceBases;
  auto ref = [&](int p, int n) { return R.substr(static_cast<size_t>(p - 1), static_cast<size_t>(n)); };
  const std::vector<testRead> aReads = {
      {"plain", 0, 11, "30M", ref(11, 30), ""},
      {"ins3", 0, 15, "10M3I10M", ref(15, 10) + "GGG" + ref(25, 10), ""},
      {"ins2eq", 16, 13, "5=1X4=2I10=", ref(13, 5) + (R[17] == 'A' ? "C" : "A") + ref(19, 4) + "TT" + ref(23, 10), ""},
      {"del", 0, 20, "10M1D10M", ref(20, 10) + ref(31, 10), ""},
      {"clipped", 16, 30, "6S20M", "ACGTAC" + ref(30, 20), ""},
      // begins at 5, before the region: its inserted bases after 8 have no
      // columns in the contig
      {"early", 0, 5, "4M2I20M", ref(5, 4) + "CC" + ref(9, 20), ""},
      {"late", 16, 80, "20M4S", ref(80, 20) + "GGGG", ""},
  };
  conversion c;
  c.writeBam("a.bam", aReads);
  c.writeRegions("chr1 11 90\n");
  const sorvelRun r = c.run({"-newAceFilename", "run7.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string soEditDir = c.soWork + "/sorvel1/edit_dir";
  EXPECT_EQ(aFilesIn(soEditDir), (std::vector<std::string>{"run7.ace", "run7.mates"}));
  EXPECT_EQ(aFilesIn(c.soWork + "/sorvel1/phdball_dir"), (std::vector<std::string>{"phd.ball.1"}));
  EXPECT_TRUE(aFilesIn(c.soWork + "/sorvel1/phd_dir").empty());
  EXPECT_EQ(c.soLogLine("cd "), "cd " + soEditDir + "/");
  EXPECT_EQ(c.soLogLine("ace file: "), "ace file: run7.ace");
  EXPECT_TRUE(bStartsWith(aSplitLines(soReadTextFile(c.soWork + "/auto.fof"))[0], "run7."));

  std::unique_ptr<Assembly> pAssembly = pLoad(soEditDir, "run7.ace");
  ASSERT_EQ(pAssembly->nNumContigs(), 1);
  Contig* pContig = pAssembly->pGetContig(0);
  EXPECT_EQ(std::string(pContig->soGetName().data()), "chr1_11_90");
  EXPECT_EQ(soUnpadded(pContig), ref(11, 80));
  // the longest insertion at each place: 2 after 22, 3 after 24; the early
  // read's insertion lies before the region
  EXPECT_EQ(soPadded(pContig), ref(11, 12) + "**" + ref(23, 2) + "***" + ref(25, 66));
  for (const testRead& t : aReads) {
    LocatedFragment* pRead = pAssembly->pGetLocatedFragmentByName(t.soName.c_str());
    checkPlacement(pContig, 11, t, pRead);
    if (pRead) { EXPECT_EQ(pRead->bComplemented_, (t.nFlag & 16) != 0) << t.soName; }
  }
  // the pads of the reads without insertions take the quality before them
  LocatedFragment* pPlain = pAssembly->pGetLocatedFragmentByName("plain");
  ASSERT_TRUE(pPlain);
  EXPECT_EQ(pPlain->nGetAlignStart(), 1);
}

}  // namespace

namespace {

// Two BAM files, the second repeating a read name of the first; a
// supplementary record; qualities above 90 and none at all; phd balls of
// two reads; consensus tags over a stretch with pads, one reaching before
// the region.
TEST(Bam2Ace, NamesQualitiesPhdBallsAndConsensusTags) {
  const std::string& R = soReferenceBases;
  auto ref = [&](int p, int n) { return R.substr(static_cast<size_t>(p - 1), static_cast<size_t>(n)); };
  conversion c;
  c.writeBam("a.bam", {{"r1", 0, 11, "20M", ref(11, 20), ""},
                       {"r1", 2048, 60, "5H15M", ref(60, 15), ""},
                       {"r2", 0, 30, "20M", ref(30, 20), std::string(19, 'I') + "~"},
                       {"r3", 0, 12, "5M2I10M", ref(12, 5) + "TT" + ref(17, 10), ""},
                       {"r4", 16, 40, "20M", ref(40, 20), "*"}});
  c.writeBam("b.bam", {{"r2", 0, 50, "20M", ref(50, 20), ""}, {"r5", 0, 60, "20M", ref(60, 20), ""}});
  writeTextFile(c.soWork + "/bams.fof", "\na.bam  \n\n  b.bam\t\n");
  c.writeRegions("chr1 11 90 tag: comment 20 30 tag: polymorphism 5 15\n");
  c.writeSettings("sorvel.maxNumberOfReadsPerPhdBall: 2\nsorvel.bam2AceCleanUpTemporaryFiles: false\n");
  const sorvelRun r = c.tree.run({"-bam2Ace", "-bamFilesFOF", "bams.fof", "-regionsFile", "r.regions"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string soProject = c.soWork + "/sorvel1";
  EXPECT_EQ(aFilesIn(soProject + "/phdball_dir"), (std::vector<std::string>{"phd.ball.1", "phd.ball.2", "phd.ball.3"}));
  // the ace file, the mates file and, kept by the setting, the pieces of
  // the contig
  const std::vector<std::string> aAce = aFilesIn(soProject + "/edit_dir");
  ASSERT_EQ(aAce.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(aAce.begin() + 2, aAce.end()),
            (std::vector<std::string>{"chr1_11_90.aflines", "chr1_11_90.bq", "chr1_11_90.co", "chr1_11_90.contig",
                                      "chr1_11_90.rdlines"}));
  EXPECT_EQ(soReadTextFile(soProject + "/edit_dir/chr1_11_90.co"), "CO chr1_11_90 82 5 0 U\n");
  std::unique_ptr<Assembly> pAssembly = pLoad(soProject + "/edit_dir", aAce[0]);
  ASSERT_EQ(pAssembly->nNumContigs(), 1);
  Contig* pContig = pAssembly->pGetContig(0);
  std::multiset<std::string> aNames;
  for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n)
    aNames.insert(pContig->pLocatedFragmentGet(n)->soGetName().data());
  EXPECT_EQ(aNames, (std::multiset<std::string>{"r1", "r2", "r3", "r4", "r5"}));
  // the first file's r2 is the one kept
  LocatedFragment* pR2 = pAssembly->pGetLocatedFragmentByName("r2");
  ASSERT_TRUE(pR2);
  EXPECT_EQ(soUnpadded(pR2), ref(30, 20));
  EXPECT_EQ(int((*pR2)[pR2->length()].ucGetQuality()), 90);
  EXPECT_EQ(int((*pR2)[1].ucGetQuality()), 40);
  LocatedFragment* pR4 = pAssembly->pGetLocatedFragmentByName("r4");
  ASSERT_TRUE(pR4);
  EXPECT_EQ(int((*pR4)[1].ucGetQuality()), 20);
  EXPECT_EQ(std::string(pR4->soBamFileID_.data()), "0");
  LocatedFragment* pR5 = pAssembly->pGetLocatedFragmentByName("r5");
  ASSERT_TRUE(pR5);
  EXPECT_EQ(std::string(pR5->soBamFileID_.data()), "1");

  // two pads after 16; the tags' ends at the padded columns of their
  // positions, the second cut at the region's start
  EXPECT_EQ(soPadded(pContig), ref(11, 6) + "**" + ref(17, 74));
  std::vector<std::string> aTags;
  for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) {
    const tag* p = pContig->aConsensusTags_[n];
    aTags.push_back(std::string(p->soType_.data()) + " " + std::to_string(p->nPaddedConsPosStart_) + " " +
                    std::to_string(p->nPaddedConsPosEnd_));
  }
  std::sort(aTags.begin(), aTags.end());
  EXPECT_EQ(aTags, (std::vector<std::string>{"comment 12 22", "polymorphism 1 5", "startNumberingConsensus 1 1"}));
}

// Sets quality byte n of the named read's record of a BAM file (SAM text
// gives no byte above 222) and indexes the file again.
void setQualityByte(const std::string& soBam, const std::string& soRead, int n, int nByte) {
  samFile* pIn = sam_open(soBam.c_str(), "r");
  sam_hdr_t* pHeader = pIn ? sam_hdr_read(pIn) : nullptr;
  const std::string soNew = soBam + ".new";
  samFile* pOut = sam_open(soNew.c_str(), "wb");
  if (!pHeader || !pOut || sam_hdr_write(pOut, pHeader) < 0) abort();
  bam1_t* p = bam_init1();
  while (sam_read1(pIn, pHeader, p) >= 0) {
    if (soRead == bam_get_qname(p)) bam_get_qual(p)[n] = static_cast<uint8_t>(nByte);
    if (sam_write1(pOut, pHeader, p) < 0) abort();
  }
  bam_destroy1(p);
  sam_close(pOut);
  sam_close(pIn);
  sam_hdr_destroy(pHeader);
  if (rename(soNew.c_str(), soBam.c_str()) != 0 || sam_index_build(soBam.c_str(), 0) < 0) abort();
}

// Quality bytes: 91 to 222 are kept as 90; from 223 on (which wrap below
// "!" as quality characters) they end the run, in an aligned, a clipped or
// an inserted base alike.
TEST(Bam2Ace, QualitiesAbove222EndTheRun) {
  const std::string& R = soReferenceBases;
  auto ref = [&](int p, int n) { return R.substr(static_cast<size_t>(p - 1), static_cast<size_t>(n)); };
  const std::string soStart = "read r2 has qualities such as ";
  const struct {
    int nByte;
    testRead read;
    int nBase;  // the base whose quality byte is set, from 0
    std::string soMessage;  // empty: the run succeeds and the base has quality 90
  } aCases[] = {
      {222, {"r2", 0, 30, "20M", ref(30, 20), ""}, 4, ""},
      {223, {"r2", 0, 30, "20M", ref(30, 20), ""}, 4,
       soStart + "0 which converts to -33 nCurrentBamFile_ =  0 or a.bam so far read bases are " + ref(30, 4) +
           " and qualities are IIII soPaddedReadBases.length() = 4 n0LastBamIndex = 4 cBase = " + R.substr(33, 1) +
           " flags = 0\n"},
      {254, {"r2", 16, 30, "20M", ref(30, 20), ""}, 19, soStart + "31 which converts to -2 nCurrentBamFile_ =  0"},
      {240, {"r2", 0, 35, "5S15M", "ACGTA" + ref(35, 15), ""}, 2, soStart + "17 which converts to -16"},
      {230, {"r2", 0, 30, "5M2I13M", ref(30, 5) + "TT" + ref(35, 13), ""}, 5, soStart + "7 which converts to -26"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.nByte);
    conversion conv;
    conv.writeBam("a.bam", {{"r1", 0, 11, "20M", ref(11, 20), ""}, c.read});
    setQualityByte(conv.soWork + "/a.bam", "r2", c.nBase, c.nByte);
    conv.writeRegions("chr1 11 90\n");
    const sorvelRun r = conv.run({"-newAceFilename", "q.ace"});
    const std::string soEditDir = conv.soWork + "/sorvel1/edit_dir";
    if (c.soMessage.empty()) {
      ASSERT_EQ(r.nStatus, 0) << r.soErr;
      std::unique_ptr<Assembly> pAssembly = pLoad(soEditDir, "q.ace");
      LocatedFragment* pR2 = pAssembly->pGetLocatedFragmentByName("r2");
      ASSERT_TRUE(pR2);
      EXPECT_EQ(int((*pR2)[c.nBase + 1].ucGetQuality()), 90);
      EXPECT_EQ(int((*pR2)[c.nBase].ucGetQuality()), 40);
      continue;
    }
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.soMessage), std::string::npos) << r.soErr;
    EXPECT_TRUE(aFilesIn(soEditDir).empty());
  }
}

// What a failed run leaves: no project for a bad regions file; for a
// failure after the project's directories were made, only the empty
// directories, and no "cd " line in the log.
TEST(Bam2Ace, FailedRunsLeaveNoProjectThatLooksComplete) {
  const std::string& R = soReferenceBases;
  {
    conversion c;
    c.writeBam("a.bam", {{"r1", 0, 11, "20M", R.substr(10, 20), ""}});
    c.writeRegions("chr1 11 10\n");
    const sorvelRun r = c.run();
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("start must be <= end in line: chr1 11 10"), std::string::npos) << r.soErr;
    EXPECT_FALSE(bExists(c.soWork + "/sorvel1"));
  }
  {
    conversion c;
    c.writeBam("a.bam", {{"r1", 0, 11, "20M", R.substr(10, 20), ""}, {"r2", 0, 150, "20M", R.substr(149, 20), ""}});
    c.writeRegions("chr1 11 90\nchr1 150 " + std::to_string(R.size() + 1) + "\n");
    const sorvelRun r = c.run();
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("chr1 has only " + std::to_string(R.size()) +
                           " bases so this is the largest position that can be specified but there is a region "
                           "that ends with position " +
                           std::to_string(R.size() + 1)),
              std::string::npos)
        << r.soErr;
    EXPECT_TRUE(aFilesIn(c.soWork + "/sorvel1/edit_dir").empty());
    EXPECT_TRUE(aFilesIn(c.soWork + "/sorvel1/phdball_dir").empty());
    EXPECT_EQ(c.soLogLine("cd "), "");
  }
  {
    conversion c;
    c.writeBam("a.bam", {{"r1", 0, 11, "20M", R.substr(10, 20), ""}});
    c.writeRegions("chr1 11 90\n");
    mkdir((c.soWork + "/taken").c_str(), 0700);
    const sorvelRun r = c.run({"-dir", "taken"});
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("fatal: taken already exists.  If you use -dir, you must specify a directory that "
                           "doesn't already exist."),
              std::string::npos)
        << r.soErr;
    EXPECT_TRUE(aFilesIn(c.soWork + "/taken").empty());
    EXPECT_TRUE(bExists(c.soWork + "/auto.fof"));
    // without -dir the next number after the highest sorvel<n>
    mkdir((c.soWork + "/sorvel7").c_str(), 0700);
    mkdir((c.soWork + "/sorvel1").c_str(), 0700);
    writeTextFile(c.soWork + "/sorvelX", "");
    EXPECT_EQ(c.run().nStatus, 0);
    EXPECT_TRUE(bExists(c.soWork + "/sorvel8/edit_dir"));
    // subregions must be more than twice their overlap
    c.writeSettings("sorvel.bam2AceSubregionSize: 10000\nsorvel.bam2AceSubregionOverlapSize: 5000\n");
    const sorvelRun r2 = c.run();
    EXPECT_EQ(r2.nStatus, 1);
    EXPECT_NE(r2.soErr.find("sorvel.bam2AceSubregionSize: 10000\nsorvel.bam2AceSubregionOverlapSize: 5000 but "
                            "sorvel.bam2AceSubregionSize must be more than twice "
                            "sorvel.bam2AceSubregionOverlapSize.  Why not use the default values?"),
              std::string::npos)
        << r2.soErr;
    EXPECT_FALSE(bExists(c.soWork + "/sorvel9"));
  }
  {
    // a read name goes into RD and BEGIN_SEQUENCE lines as one word
    conversion c;
    c.writeBam("a.bam", {{"r1", 0, 11, "20M", R.substr(10, 20), ""}, {"r 2", 0, 40, "20M", R.substr(39, 20), ""}});
    c.writeRegions("chr1 11 90\n");
    const sorvelRun r = c.run();
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("read r 2 has byte 0x20 in its name, which a read name cannot hold"), std::string::npos)
        << r.soErr;
    EXPECT_TRUE(aFilesIn(c.soWork + "/sorvel1/edit_dir").empty());
  }
}

// A region of one position is a contig of one base, with the reads that
// cover it and a tag on that base.
TEST(Bam2Ace, RegionOfOnePosition) {
  const std::string& R = soReferenceBases;
  conversion c;
  c.writeBam("a.bam", {{"r1", 0, 5, "20M", R.substr(4, 20), ""},
                       {"r2", 16, 8, "10M", R.substr(7, 10), ""},
                       {"r3", 0, 60, "20M", R.substr(59, 20), ""}});
  c.writeRegions("chr1 11 11 tag: comment 11 11\n");
  const sorvelRun r = c.run({"-dir", "p"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string soEditDir = c.soWork + "/p/edit_dir";
  std::unique_ptr<Assembly> pAssembly = pLoad(soEditDir, aFilesIn(soEditDir)[0]);
  ASSERT_EQ(pAssembly->nNumContigs(), 1);
  Contig* pContig = pAssembly->pGetContig(0);
  EXPECT_EQ(std::string(pContig->soGetName().data()), "chr1_11_11");
  EXPECT_EQ(soPadded(pContig), R.substr(10, 1));
  std::multiset<std::string> aNames;
  for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n)
    aNames.insert(pContig->pLocatedFragmentGet(n)->soGetName().data());
  EXPECT_EQ(aNames, (std::multiset<std::string>{"r1", "r2"}));
  for (const testRead& t : {testRead{"r1", 0, 5, "20M", R.substr(4, 20), ""}, testRead{"r2", 16, 8, "10M", R.substr(7, 10), ""}})
    checkPlacement(pContig, 11, t, pAssembly->pGetLocatedFragmentByName(t.soName.c_str()));
  bool bTagged = false;
  for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) {
    const tag* p = pContig->aConsensusTags_[n];
    if (std::string(p->soType_.data()) == "comment")
      bTagged = p->nPaddedConsPosStart_ == 1 && p->nPaddedConsPosEnd_ == 1;
  }
  EXPECT_TRUE(bTagged);
}

// A BAM file that names the reference "1" where the regions file has
// "chr1" is read through that name.
TEST(Bam2Ace, BamNamesWithoutChr) {
  conversion c;
  c.writeBam("a.bam", {{"r1", 0, 11, "20M", soReferenceBases.substr(10, 20), ""}}, "1");
  c.writeRegions("chr1 11 90\n");
  const sorvelRun r = c.run({"-dir", "p"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  std::unique_ptr<Assembly> pAssembly = pLoad(c.soWork + "/p/edit_dir", aFilesIn(c.soWork + "/p/edit_dir")[0]);
  ASSERT_EQ(pAssembly->nNumContigs(), 1);
  EXPECT_EQ(pAssembly->pGetContig(0)->nGetNumberOfFragsInContig(), 1);
}

}  // namespace

namespace {

// The mode object's files as the command line gives them: the ace file's
// other option name, and lists of BAM files that name none or a missing one,
// or that are no file.
TEST(Bam2Ace, FilesOfTheCommandLine) {
  conversion c;
  c.writeBam("a.bam", {{"r1", 0, 11, "20M", soReferenceBases.substr(10, 20), ""}});
  c.writeRegions("chr1 11 90\n");
  const sorvelRun r = c.run({"-newAceFile", "run8.ace", "-dir", "p"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(aFilesIn(c.soWork + "/p/edit_dir"), (std::vector<std::string>{"run8.ace", "run8.mates"}));

  // a list that names no BAM file gives contigs of the reference alone, which load
  writeTextFile(c.soWork + "/none.fof", "\n  \n");
  const sorvelRun rNone =
      c.tree.run({"-bam2Ace", "-bamFilesFOF", "none.fof", "-regionsFile", "r.regions", "-dir", "q"});
  ASSERT_EQ(rNone.nStatus, 0) << rNone.soErr;
  {
    const std::string soEditDir = c.soWork + "/q/edit_dir";
    const std::vector<std::string> aAce = aFilesIn(soEditDir);
    ASSERT_FALSE(aAce.empty());
    std::unique_ptr<Assembly> pAssembly = pLoad(soEditDir, aAce[0]);
    ASSERT_EQ(pAssembly->nNumContigs(), 1);
    EXPECT_EQ(std::string(pAssembly->pGetContig(0)->soGetName().data()), "chr1_11_90");
    EXPECT_EQ(soPadded(pAssembly->pGetContig(0)), soReferenceBases.substr(10, 80));
    EXPECT_EQ(pAssembly->pGetContig(0)->nGetNumberOfFragsInContig(), 0);
  }
  // an input that cannot be read, a listed BAM file among them, ends the
  // run before it makes any file: no project, no log, the pointer to the
  // last log as it was
  writeTextFile(c.soWork + "/missing.fof", "a.bam\nnot-there.bam\n");
  ASSERT_EQ(mkdir((c.soWork + "/adir.bam").c_str(), 0700), 0);
  const std::vector<std::string> aBefore = aFilesIn(c.soWork);
  const std::string soPointer = soReadTextFile(c.soWork + "/auto.fof");
  struct inputCase {
    std::vector<std::string> aArgs;
    const char* szMessage;
  };
  const inputCase aCases[] = {
      {{"-bamFilesFOF", "missing.fof", "-regionsFile", "r.regions", "-dir", "m"},
       "could not open file not-there.bam which is a bam file due to error No such file"},
      {{"-bamFile", "not-there.bam", "-regionsFile", "r.regions"},
       "could not open file not-there.bam which is a bam file due to error No such file"},
      {{"-bamFile", "adir.bam", "-regionsFile", "r.regions"},
       "could not open file adir.bam which is a bam file due to error Is a directory"},
      {{"-bamFile", "a.bam", "-regionsFile", "not-there.regions"},
       "could not open file not-there.regions due to error No such file"},
      {{"-bamFilesFOF", "adir.bam", "-regionsFile", "r.regions"},
       "could not open file adir.bam due to error Is a directory"},
  };
  for (const inputCase& ic : aCases) {
    std::vector<std::string> aArgs = {"-bam2Ace"};
    aArgs.insert(aArgs.end(), ic.aArgs.begin(), ic.aArgs.end());
    const sorvelRun rMissing = c.tree.run(aArgs);
    SCOPED_TRACE(ic.szMessage);
    EXPECT_EQ(rMissing.nStatus, 1);
    EXPECT_NE(rMissing.soErr.find(ic.szMessage), std::string::npos) << rMissing.soErr;
    EXPECT_EQ(aFilesIn(c.soWork), aBefore);
    EXPECT_EQ(soReadTextFile(c.soWork + "/auto.fof"), soPointer);
  }
}

}  // namespace
