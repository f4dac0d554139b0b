// The batch mode -fixContigEnds run as a program on a generated project
// whose reads stick out past the contig ends, with the repair script's
// stand-in that assembles them with MIRA: the repaired end's contig keeps
// its name, its consensus runs further, is the generator's genome by EMBOSS
// needle and carries a "join" tag, and no read is lost or doubled (read back
// with Biopython); a mini assembly that
// changed a read's bases is refused and the contig stays as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "joinsTestSupport.h"

namespace {

using namespace joinsTest;

// name -> (unpadded consensus, read names) of an ace file, by Biopython;
// empty when Biopython is missing
struct contigSummary {
  std::string soUnpadded;
  std::vector<std::string> aReads;
};

std::map<std::string, contigSummary> aReadWithBiopython(const std::string& soAce, bool& bAvailable) {
  int nStatus = 0;
  const std::string soOut = soRunCommand(
      "/usr/bin/python3 -c \"import sys\nfrom Bio.Sequencing import Ace\nfor c in Ace.parse(open(sys.argv[1])):\n "
      " print('CONTIG', c.name, c.sequence.replace('*','').upper())\n  for r in c.reads: print('READ', "
      "r.rd.name)\" " +
          soQuote(soAce) + " 2>/dev/null",
      nStatus);
  bAvailable = nStatus == 0;
  std::map<std::string, contigSummary> a;
  std::istringstream is(soOut);
  std::string soWord, soName;
  while (is >> soWord) {
    if (soWord == "CONTIG") {
      is >> soName;
      is >> a[soName].soUnpadded;
    } else if (soWord == "READ") {
      std::string soRead;
      is >> soRead;
      a[soName].aReads.push_back(soRead);
    }
  }
  return a;
}

// Lowers the consensus qualities of the last bases of a contig to 5, so that
// its high-quality segment ends that far before the contig's end and the
// reads over those bases stick out of it.
void lowerQualitiesAtRightEnd(const std::string& soAce, const std::string& soContig, int nBases) {
  std::istringstream is(soReadTextFile(soAce));
  std::string soOut, soLine;
  bool bInContig = false;
  while (std::getline(is, soLine)) {
    if (soLine.rfind("CO ", 0) == 0) bInContig = soLine.compare(3, soContig.size() + 1, soContig + " ") == 0;
    soOut += soLine + "\n";
    if (!bInContig || soLine != "BQ") continue;
    std::vector<std::string> aQualities;
    while (std::getline(is, soLine) && !soLine.empty()) {
      std::istringstream ls(soLine);
      for (std::string so; ls >> so;) aQualities.push_back(so);
    }
    for (size_t n = aQualities.size() > size_t(nBases) ? aQualities.size() - nBases : 0; n < aQualities.size(); ++n)
      aQualities[n] = "5";
    for (size_t n = 0; n < aQualities.size(); ++n) soOut += " " + aQualities[n] + (n % 50 == 49 ? "\n" : "");
    soOut += "\n\n";
    bInContig = false;
  }
  writeTextFile(soAce, soOut);
}

// EMBOSS needle of a contig of a saved ace file against the stretch of the
// contig's true sequence (the generator's truth.fa) it should be: the
// identity line's matching columns and length, and needle's report; -1 when
// Biopython or needle is missing.
struct needleResult {
  int nIdentical = -1, nColumns = -1;
  std::string soReport;
};

needleResult needleAgainstGenome(const std::string& soEditDir, const std::string& soAce, const std::string& soContig) {
  int nStatus = 0;
  needleResult r;
  r.soReport = soRunCommand(
      "cd " + soQuote(soEditDir) +
          " && /usr/bin/python3 -c \"import sys, subprocess\nfrom Bio.Sequencing import Ace\nfrom Bio import "
          "SeqIO\ng=[str(x.seq).upper() for x in SeqIO.parse('truth.fa','fasta') if x.id==sys.argv[2]][0]\nc=[x for x in "
          "Ace.parse(open(sys.argv[1])) if x.name==sys.argv[2]][0]\ns=c.sequence.replace('*',"
          "'').upper()\nrc=s[::-1].translate(str.maketrans('ACGT','TGCA'))\nt=s if "
          "g.find(s[:200])>=0 else rc\ni=max(g.find(t[:200]),0)\nopen('a.fa','w').write('>a\\n'+t+'\\n')\nopen("
          "'b.fa','w').write('>b\\n'+g[i:i+len(t)]+'\\n')\nprint(subprocess.run(['needle','-asequence','a.fa','"
          "-bsequence','b.fa','-gapopen','10','-gapextend','0.5','-outfile','stdout','-auto'],capture_output="
          "True,text=True).stdout)\" " +
          soQuote(soAce) + " " + soQuote(soContig) + " 2>&1",
      nStatus);
  std::smatch m;
  if (std::regex_search(r.soReport, m, std::regex(R"(# Identity:\s+(\d+)/(\d+))"))) {
    r.nIdentical = std::stoi(m[1]);
    r.nColumns = std::stoi(m[2]);
  }
  return r;
}

// The sequence of one record of a FASTA file, upper case.
std::string soFastaRecord(const std::string& soPath, const std::string& soName) {
  std::istringstream is(soReadTextFile(soPath));
  std::string soLine, soSequence;
  bool bIn = false;
  while (std::getline(is, soLine)) {
    if (!soLine.empty() && soLine[0] == '>') {
      std::istringstream ls(soLine.substr(1));
      std::string soId;
      ls >> soId;
      bIn = soId == soName;
    } else if (bIn) {
      for (char c : soLine) soSequence += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
  }
  return soSequence;
}

class fixContigEndsMode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (system("command -v mira >/dev/null 2>&1") != 0) GTEST_SKIP() << "MIRA (mira-assembler) is not installed";
    // the generator writes each contig's true sequence, as far as the
    // reads go (truth.fa)
    soEditDir_ =
        soMakeSampleProject(dir_.soPath_ + "/p", "--reads 600 --contigs 2 --read-length 600 --depth 12 --truth --seed 2");
    ASSERT_FALSE(soEditDir_.empty());
    lowerQualitiesAtRightEnd(soEditDir_ + "/" + szAce, "Contig1", 400);
    soHome_ = dir_.soPath_ + "/home";
    int nStatus = 0;
    soRunCommand("mkdir -p " + soQuote(soHome_ + "/bin") + " && cp " + soQuote(DROLVANE_SCRIPT) + " " +
                     soQuote(soHome_ + "/bin/"),
                 nStatus);
    writeTextFile(soEditDir_ + "/ends.txt", "Contig1 RIGHT\n");
  }
  programRun run() {
    return runSorvel(soEditDir_, soHome_, "-fixContigEnds -ace " + std::string(szAce) + " -contigEndsFOF ends.txt");
  }
  scratchDirectory dir_;
  std::string soEditDir_, soHome_;
};

// The name of the read of the contig that starts furthest right (it sticks
// out of the contig's end).
std::string soLastReadOf(const std::string& soAce, const std::string& soContig) {
  std::istringstream is(soReadTextFile(soAce));
  std::string soLine, soBest;
  long lBest = LONG_MIN;
  bool bInContig = false;
  while (std::getline(is, soLine)) {
    if (soLine.rfind("CO ", 0) == 0) bInContig = soLine.compare(3, soContig.size() + 1, soContig + " ") == 0;
    if (!bInContig || soLine.rfind("AF ", 0) != 0) continue;
    std::istringstream ls(soLine.substr(3));
    std::string soName, soStrand;
    long lStart = 0;
    ls >> soName >> soStrand >> lStart;
    if (lStart > lBest) lBest = lStart, soBest = soName;
  }
  return soBest;
}

TEST_F(fixContigEndsMode, repairedEndRunsFurtherUnderItsOwnNameWithEveryRead) {
  // a tag on a read that the repair reassembles goes with the read
  const std::string soTaggedRead = soLastReadOf(soEditDir_ + "/" + szAce, "Contig1");
  ASSERT_FALSE(soTaggedRead.empty());
  writeTextFile(soEditDir_ + "/" + szAce, soReadTextFile(soEditDir_ + "/" + szAce) + "\nRT{\n" + soTaggedRead +
                                              " comment makeSampleProject 5 15 080319:183828\n}\n");
  const programRun r = run();
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  bool bBiopython = false;
  const auto aBefore = aReadWithBiopython(soEditDir_ + "/" + szAce, bBiopython);
  if (!bBiopython) GTEST_SKIP() << "Biopython is not installed";
  const auto aAfter = aReadWithBiopython(soEditDir_ + "/sample.fasta.screen.ace.2", bBiopython);
  ASSERT_EQ(aAfter.size(), aBefore.size()) << r.soOutput;
  ASSERT_EQ(aAfter.count("Contig1"), 1u);
  const std::string& soOld = aBefore.at("Contig1").soUnpadded;
  const std::string& soNew = aAfter.at("Contig1").soUnpadded;
  EXPECT_GT(soNew.size(), soOld.size()) << r.soOutput;
  // the old consensus up to the reassembled end is kept base for base
  EXPECT_EQ(soNew.substr(0, soOld.size() - 400), soOld.substr(0, soOld.size() - 400));
  // no read lost, none doubled
  std::vector<std::string> aReadsBefore, aReadsAfter;
  for (const auto& c : aBefore) aReadsBefore.insert(aReadsBefore.end(), c.second.aReads.begin(), c.second.aReads.end());
  for (const auto& c : aAfter) aReadsAfter.insert(aReadsAfter.end(), c.second.aReads.begin(), c.second.aReads.end());
  std::sort(aReadsBefore.begin(), aReadsBefore.end());
  std::sort(aReadsAfter.begin(), aReadsAfter.end());
  EXPECT_EQ(aReadsAfter, aReadsBefore);
  // the extended consensus is the contig's true sequence (EMBOSS needle):
  // without a gap, base for base up to the old end, and past it with at
  // most one error in ten bases: those bases come from the poor ends of the
  // reads alone (about one error in 25 bases each), the outermost from a
  // single read
  EXPECT_GE(soNew.size(), soOld.size() + 20);
  const std::string soTruth = soFastaRecord(soEditDir_ + "/truth.fa", "Contig1");
  const size_t nAt = soTruth.find(soNew.substr(0, 200));
  ASSERT_NE(nAt, std::string::npos);
  EXPECT_TRUE(soNew.compare(0, soOld.size(), soTruth, nAt, soOld.size()) == 0);
  if (system("command -v needle >/dev/null 2>&1") != 0) {
    ADD_FAILURE() << "EMBOSS needle is not installed (scripts/setup installs emboss)";
  } else {
    const needleResult n = needleAgainstGenome(soEditDir_, "sample.fasta.screen.ace.2", "Contig1");
    EXPECT_EQ(n.nColumns, static_cast<int>(soNew.size())) << n.soReport;
    EXPECT_LE(n.nColumns - n.nIdentical, static_cast<int>((soNew.size() - soOld.size()) / 10)) << n.soReport;
    std::cerr << "needle: " << n.nIdentical << "/" << n.nColumns << " identical; the consensus grew by "
              << soNew.size() - soOld.size() << " bases\n";
  }
  const std::string soNewAce = soReadTextFile(soEditDir_ + "/sample.fasta.screen.ace.2");
  EXPECT_NE(soNewAce.find("CT{\nContig1 join sorvel"), std::string::npos);
  EXPECT_NE(soNewAce.find("RT{\n" + soTaggedRead + " comment makeSampleProject "), std::string::npos)
      << soTaggedRead;
  // the temporary files are gone
  int nStatus = 0;
  EXPECT_EQ(soRunCommand("ls " + soQuote(soEditDir_) + " | grep -c '^right_Contig1_' || true", nStatus), "0\n");
}

TEST_F(fixContigEndsMode, miniAssemblyThatChangedAReadIsRefusedAndTheContigKept) {
  // a repair script that changes one base of the first read it assembled
  const std::string soScript = soHome_ + "/bin/drolvane.perl";
  int nStatus = 0;
  soRunCommand("mv " + soQuote(soScript) + " " + soQuote(soHome_ + "/bin/real.perl"), nStatus);
  writeTextFile(soScript,
                "#!/usr/bin/perl\nuse File::Basename;\nmy $real = dirname($0) . '/real.perl';\n"
                "system($real, @ARGV) == 0 or exit 1;\nmy $ace = \"$ARGV[0].ace\";\n"
                "open(my $in, '<', $ace) or exit 1; my @l = <$in>; close($in);\n"
                "for (my $i = 0; $i < @l; ++$i) { if ($l[$i] =~ /^RD /) { $l[$i + 1] =~ "
                "s/([acgtACGT])/$1 eq 'a' || $1 eq 'A' ? 'c' : 'a'/e; last; } }\n"
                "open(my $out, '>', $ace) or exit 1; print $out @l; close($out);\n");
  soRunCommand("chmod +x " + soQuote(soScript), nStatus);
  const programRun r = run();
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  EXPECT_NE(r.soOutput.find("changed the bases of read"), std::string::npos) << r.soOutput;
  EXPECT_EQ(soReadTextFile(soEditDir_ + "/sample.fasta.screen.ace.2").find("join sorvel"), std::string::npos);
  bool bBiopython = false;
  const auto aBefore = aReadWithBiopython(soEditDir_ + "/" + szAce, bBiopython);
  if (!bBiopython) GTEST_SKIP() << "Biopython is not installed";
  const auto aAfter = aReadWithBiopython(soEditDir_ + "/sample.fasta.screen.ace.2", bBiopython);
  ASSERT_EQ(aAfter.count("Contig1"), 1u);
  EXPECT_EQ(aAfter.at("Contig1").soUnpadded, aBefore.at("Contig1").soUnpadded);
  EXPECT_EQ(aAfter.at("Contig1").aReads.size(), aBefore.at("Contig1").aReads.size());
}

TEST_F(fixContigEndsMode, failingScriptLeavesTheContigAndTheStatusSaysSo) {
  writeTextFile(soHome_ + "/bin/drolvane.perl", "#!/bin/sh\nexit 3\n");
  const programRun r = run();
  EXPECT_EQ(r.nStatus, 1) << r.soOutput;
  EXPECT_NE(r.soOutput.find("Gave error code 3"), std::string::npos) << r.soOutput;
  EXPECT_EQ(soReadTextFile(soEditDir_ + "/sample.fasta.screen.ace.2").find("join sorvel"), std::string::npos);
}

// A repair script that cannot be started repairs nothing: the run ends with
// status 1 before it loads the assembly, naming the script, the reason and
// the setting once, and writes no new version of the ace file.
TEST_F(fixContigEndsMode, scriptThatCannotBeStartedWritesNoNewVersion) {
  const std::string soScript = soHome_ + "/bin/drolvane.perl";
  const struct {
    const char* szCase;
    const char* szMakeIt;  // run in a shell with the script's path as $0
    const char* szReason;
  } aCases[] = {
      {"missing", "rm -f \"$0\"", "No such file or directory"},
      {"not executable", "chmod -x \"$0\"", "Permission denied"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    int nStatus = 0;
    soRunCommand("cp " + soQuote(DROLVANE_SCRIPT) + " " + soQuote(soScript) + " && sh -c " + soQuote(c.szMakeIt) +
                     " " + soQuote(soScript),
                 nStatus);
    const programRun r = run();
    EXPECT_EQ(r.nStatus, 1) << r.soOutput;
    const std::string soSaid = "needs the program " + soScript +
                               ", named by the setting sorvel.fullPathnameOfFixContigEndScript, but cannot run it: ";
    const size_t nAt = r.soOutput.find(soSaid);
    ASSERT_NE(nAt, std::string::npos) << r.soOutput;
    EXPECT_NE(r.soOutput.find(c.szReason, nAt), std::string::npos) << r.soOutput;
    EXPECT_EQ(r.soOutput.find(soSaid, nAt + 1), std::string::npos) << r.soOutput;
    EXPECT_EQ(r.soOutput.find("reads read so far"), std::string::npos) << r.soOutput;
    EXPECT_EQ(r.soOutput.find("Wrote new ace file"), std::string::npos) << r.soOutput;
    EXPECT_FALSE(bFileExists(soEditDir_ + "/sample.fasta.screen.ace.2"));
  }
}

// The scripts of several ends run at once, ahead of the ends' turns: the
// log is the one of a run that takes the ends one at a time, each end's
// script runs once on the same reads, its output reaches the user, and no
// temporary file is left behind.
TEST_F(fixContigEndsMode, scriptsRunAheadChangeNothingTheLogSays) {
  // the script notes its reads, says so on both streams and fails
  writeTextFile(soHome_ + "/bin/drolvane.perl",
                "#!/bin/sh\necho \"$1 $(cat \"$1\" \"$1.qual\" | cksum)\" >>" + soQuote(dir_.soPath_) +
                    "/calls.txt\necho \"script-out $1\"\necho \"script-err $1\" >&2\nexit 3\n");
  writeTextFile(soEditDir_ + "/ends.txt", "Contig1 right\nContig1 left\nContig2 right\nContig2 left\n");
  const std::string soArgs = "-fixContigEnds -ace " + std::string(szAce) + " -contigEndsFOF ends.txt";
  std::map<std::string, std::string> aLogOf, aCallsOf;
  for (const char* szThreads : {"1", "4"}) {
    SCOPED_TRACE(szThreads);
    int nStatus = 0;
    soRunCommand("rm -f " + soQuote(dir_.soPath_ + "/calls.txt") + " " + soQuote(soEditDir_) + "/*.out " +
                     soQuote(soEditDir_ + "/sample.fasta.screen.ace.2"),
                 nStatus);
    programRun r;
    r.soOutput = soRunCommand("cd " + soQuote(soEditDir_) + " && HOME=" + soQuote(soHome_) + " SORVEL_HOME=" +
                                  soQuote(soHome_) + " SORVEL_THREADS=" + szThreads + " " + soQuote(SORVEL_BINARY) +
                                  " " + soArgs + " 2>&1",
                              r.nStatus);
    EXPECT_EQ(r.nStatus, 1) << r.soOutput;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.soOutput, m, std::regex(R"(See output in (\S+))"))) << r.soOutput;
    // the run's date and time name the temporary files
    aLogOf[szThreads] = std::regex_replace(soReadTextFile(soEditDir_ + "/" + m[1].str()),
                                           std::regex(R"(\d{6}\.\d{6})"), "<time>");
    // the calls, each its FASTA file's name and the check sum of its
    // reads, in order of the names
    std::istringstream is(soReadTextFile(dir_.soPath_ + "/calls.txt"));
    std::vector<std::string> aCalls;
    std::string soCall;
    while (std::getline(is, soCall)) aCalls.push_back(std::regex_replace(soCall, std::regex(R"(\d{6}\.\d{6})"), "<time>"));
    std::sort(aCalls.begin(), aCalls.end());
    for (const std::string& so : aCalls) aCallsOf[szThreads] += so + "\n";
    const size_t nEnds = aCalls.size();
    EXPECT_GE(nEnds, 2u) << aCallsOf[szThreads];
    for (const char* szStream : {"script-out ", "script-err "}) {
      size_t nSeen = 0;
      for (size_t n = r.soOutput.find(szStream); n != std::string::npos; n = r.soOutput.find(szStream, n + 1)) ++nSeen;
      EXPECT_EQ(nSeen, nEnds) << szStream << r.soOutput;
    }
    const std::string soLeft = soRunCommand("cd " + soQuote(soEditDir_) + " && ls | grep -E '^(left|right)_' ", nStatus);
    EXPECT_EQ(soLeft, "");
  }
  EXPECT_EQ(aLogOf["1"], aLogOf["4"]);
  // once each end, on the same reads
  EXPECT_EQ(aCallsOf["1"], aCallsOf["4"]);
}

// However an end fails, its temporary files go (the script's reads, its
// list file and what it wrote beside them).
TEST_F(fixContigEndsMode, failedEndLeavesNoTemporaryFiles) {
  const struct {
    const char* szCase;
    const char* szScript;
  } aCases[] = {
      {"the script fails", "echo x >\"$1.ace\"\nexit 3\n"},
      {"an empty list file", ": >\"$2\"\n"},
      {"the list names no file", "echo \"$1.ace\" >\"$2\"\n"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    writeTextFile(soHome_ + "/bin/drolvane.perl", std::string("#!/bin/sh\n") + c.szScript);
    const programRun r = run();
    EXPECT_EQ(r.nStatus, 1) << r.soOutput;
    int nStatus = 0;
    EXPECT_EQ(soRunCommand("cd " + soQuote(soEditDir_) + " && ls | grep -E '^(left|right)_' ", nStatus), "");
  }
}

// A line of the contig-ends file without "left" or "right" as its second
// word, an empty or blank line among them, ends the run before any change.
TEST_F(fixContigEndsMode, contigEndsFileWithoutASideEndsTheRunBeforeAnyChange) {
  const struct {
    const char* szFile;
    const char* szMessage;
  } aCases[] = {
      {"Contig1\n", "in file ends.txt line Contig1\n should have (contig) (left or right)  but second word is \n"},
      {"Contig1 right\n\nContig2 left\n",
       "in file ends.txt line \n should have (contig) (left or right)  but second word is \n"},
      {"Contig1 right\n \t\n", "in file ends.txt line  \t\n should have (contig) (left or right)  but second word is \n"},
      {"Contig1 middle\n", "in file ends.txt line Contig1 middle\n should have (contig) (left or right)  but second "
                           "word is middle\n"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szFile);
    writeTextFile(soEditDir_ + "/ends.txt", c.szFile);
    const programRun r = run();
    EXPECT_EQ(r.nStatus, 1) << r.soOutput;
    EXPECT_NE(r.soOutput.find(c.szMessage), std::string::npos) << r.soOutput;
    EXPECT_EQ(r.soOutput.find("working on "), std::string::npos) << r.soOutput;
    EXPECT_FALSE(bFileExists(soEditDir_ + "/sample.fasta.screen.ace.2"));
  }
}

}  // namespace
