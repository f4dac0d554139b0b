// sorvel -autoPCRAmplify on a generated project: one PRIMER_PAIR block per
// good line of the file of regions, in the dated output file that
// autoPCRAmplify.fof names; bad lines reported and skipped. Each pair is checked with EMBOSS primersearch against the
// consensus of the ace file: exactly one product, of the reported size.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runProgramAndWait.h"
#include "runSorvel.h"

namespace {

std::string sReadFile(const std::string& sPath) {
  std::ifstream in(sPath);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// the unpadded consensus of every contig of an ace file
std::map<std::string, std::string> aConsensusOf(const std::string& sAce) {
  std::map<std::string, std::string> a;
  std::istringstream in(sReadFile(sAce));
  std::string sLine, sContig;
  bool bInSequence = false;
  while (std::getline(in, sLine)) {
    if (sLine.rfind("CO ", 0) == 0) {
      std::istringstream(sLine.substr(3)) >> sContig;
      bInSequence = true;
      continue;
    }
    if (bInSequence && sLine.empty()) {
      bInSequence = false;
      continue;
    }
    if (bInSequence)
      for (char c : sLine)
        if (c != '*') a[sContig] += c;
  }
  return a;
}

std::vector<int> aAmplimers(const std::string& sDir, const std::string& sFasta, const std::string& sForward,
                            const std::string& sReverse) {
  std::ofstream(sDir + "/primers.txt") << "pair " << sForward << " " << sReverse << "\n";
  std::vector<int> a;
  if (nRunProgramAndWaitWithOutputTo({"primersearch", "-seqall", sFasta, "-infile", sDir + "/primers.txt",
                                      "-mismatchpercent", "0", "-outfile", sDir + "/primersearch.out", "-auto"},
                                     sDir + "/primersearch.stdout") != 0)
    return {-1};
  std::istringstream in(sReadFile(sDir + "/primersearch.out"));
  std::string sLine;
  while (std::getline(in, sLine)) {
    const size_t n = sLine.find("Amplimer length: ");
    if (n != std::string::npos) a.push_back(std::stoi(sLine.substr(n + 17)));
  }
  return a;
}

}  // namespace

TEST(AutoPCRAmplifyMode, GeneratedProject) {
  sorvelTestTree tree;
  const std::string sProject = tree.soRoot_ + "/p";
  ASSERT_EQ(0, std::system((std::string(MAKE_SAMPLE_PROJECT) + " --out '" + sProject +
                            "' --reads 120 --contigs 2 --read-length 600 --seed 3 --no-chromats > /dev/null")
                               .c_str()));
  tree.soWork_ = sProject + "/edit_dir";
  const std::string sRegions =
      "trA Contig1 200-600 -> Contig1 3000-3400 <- smallest\n"
      "\n"
      "trB Contig9 1-2 -> Contig1 1-2 <- smallest\n"
      "trC Contig1 0-10 -> Contig2 20-30 <- smallest\n"
      "trD Contig1 10-20 -> Contig2 30-40 -> smallest\n"
      "trE Contig1 10-20 --> Contig2 30-40 <- smallest\n"
      "trF Contig2 4500-4900 <- Contig2 100-500 -> BIGGEST extra words are ignored\n"
      "trG Contig1 a-10 -> Contig2 30-40 <- smallest\n";
  std::ofstream(tree.soWork_ + "/regions.txt") << sRegions;

  const sorvelRun r = tree.run({"-autoPCRAmplify", "regions.txt", "-ace", "sample.fasta.screen.ace.1"});
  ASSERT_EQ(0, r.nStatus) << r.soErr;

  // bad lines: each message, as it is, and the run goes on
  const std::string& e = r.soErr;
  EXPECT_NE(std::string::npos, e.find("line:\n\nwas not of the form (region id) (contig1) (left position-right position) "
                                      "(arrow) (contig2) (left position-right position) (arrow) (biggest/smallest)\nso "
                                      "ignoring this line\n"))
      << e;
  EXPECT_NE(std::string::npos, e.find("but contig Contig9 was not found in assembly\nso not using this line\n"));
  EXPECT_NE(std::string::npos, e.find("but range in first contig is not between contig unpadded start = 1 and end = "
                                      "5093 and in correct order\n\n"));
  EXPECT_NE(std::string::npos, e.find("has the arrow -> at both regions, but one primer must point each way (-> and <-) "
                                      "so not using this line\n"));
  EXPECT_NE(std::string::npos, e.find("where arrow is <- or -> but instead had --> so not using this line\n"));
  EXPECT_NE(std::string::npos, e.find("but the first number a was not numeric so not using this line\n"));
  // a message is followed by nothing of its own: no line number
  EXPECT_EQ(std::string::npos, e.find("(line ")) << e;

  // the list file names the output file, which opens with the run header
  std::string sOutName = sReadFile(tree.soWork_ + "/autoPCRAmplify.fof");
  ASSERT_FALSE(sOutName.empty());
  ASSERT_EQ('\n', sOutName.back());
  sOutName.pop_back();
  EXPECT_EQ(0u, sOutName.find("sample.")) << sOutName;
  EXPECT_EQ(".out", sOutName.substr(sOutName.size() - 4));
  EXPECT_NE(std::string::npos, e.find("opened file " + sOutName + " for output\n"));
  const std::string sOut = sReadFile(tree.soWork_ + "/" + sOutName);
  EXPECT_EQ(0u, sOut.find("command line:\n"));
  EXPECT_NE(std::string::npos, sOut.find("SORVEL VERSION: "));

  // one block per good line, in file order
  std::vector<std::string> aIds;
  std::vector<int> aSizes;
  std::vector<std::string> aTop, aBottom;
  std::istringstream in(sOut);
  std::string sLine;
  while (std::getline(in, sLine)) {
    if (sLine != "PRIMER_PAIR {") continue;
    std::string sWord, sId, sTop, sBottom;
    int nSize = 0;
    std::getline(in, sLine);
    std::istringstream(sLine) >> sWord >> sId >> sWord >> nSize;
    std::getline(in, sLine);
    std::istringstream(sLine) >> sTop;
    std::getline(in, sLine);
    std::istringstream(sLine) >> sBottom;
    aIds.push_back(sId);
    aSizes.push_back(nSize);
    aTop.push_back(sTop);
    aBottom.push_back(sBottom);
  }
  ASSERT_EQ((std::vector<std::string>{"trA", "trF"}), aIds) << sOut;

  // primersearch on the consensus finds exactly the reported product
  const std::map<std::string, std::string> aConsensus = aConsensusOf(tree.soWork_ + "/sample.fasta.screen.ace.1");
  const std::string sFasta = tree.soRoot_ + "/consensus.fa";
  {
    std::ofstream fasta(sFasta);
    for (auto& c : aConsensus) fasta << ">" << c.first << "\n" << c.second << "\n";
  }
  for (size_t i = 0; i < aIds.size(); ++i) {
    const std::vector<int> aFound = aAmplimers(tree.soRoot_, sFasta, aTop[i], aBottom[i]);
    ASSERT_EQ(1u, aFound.size()) << aIds[i];
    EXPECT_EQ(aSizes[i], aFound[0]) << aIds[i];
  }
}

TEST(AutoPCRAmplifyMode, CommandLineAndMissingFile) {
  sorvelTestTree tree;
  sorvelRun r = tree.run({"-autoPCRAmplify", "regions.txt"});
  EXPECT_EQ(255, r.nStatus);
  EXPECT_NE(std::string::npos,
            r.soErr.find("Error:  If you specify -autoPCRAmplify, you must also specify -ace (ace file)"));
  r = tree.run({"-ace", "x.ace", "-autoPCRAmplify"});
  EXPECT_EQ(255, r.nStatus);

  const std::string sProject = tree.soRoot_ + "/p";
  ASSERT_EQ(0, std::system((std::string(MAKE_SAMPLE_PROJECT) + " --out '" + sProject +
                            "' --reads 20 --contigs 1 --read-length 300 --no-chromats > /dev/null")
                               .c_str()));
  tree.soWork_ = sProject + "/edit_dir";
  r = tree.run({"-autoPCRAmplify", "none.txt", "-ace", "sample.fasta.screen.ace.1"});
  EXPECT_EQ(1, r.nStatus);
  EXPECT_NE(std::string::npos, r.soErr.find("There is no file none.txt containing the primer regions")) << r.soErr;

  // a directory or a file that is not text ends the run before it starts
  mkdir((tree.soWork_ + "/dir.txt").c_str(), 0755);
  std::ofstream(tree.soWork_ + "/binary.txt") << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 17);
  const struct {
    const char* szFile;
    const char* szMessage;
  } aCases[] = {
      {"dir.txt", "file of primer regions dir.txt is a directory, not a file"},
      {"binary.txt", "line 2 of binary.txt holds a byte that is not text (0x1a at column 1)"},
  };
  for (const auto& c : aCases) {
    unlink((tree.soWork_ + "/autoPCRAmplify.fof").c_str());
    r = tree.run({"-autoPCRAmplify", c.szFile, "-ace", "sample.fasta.screen.ace.1"});
    EXPECT_EQ(1, r.nStatus) << c.szFile << "\n" << r.soErr;
    EXPECT_NE(std::string::npos, r.soErr.find(c.szMessage)) << c.szFile << "\n" << r.soErr;
  }
  // the list file is not written for a file refused before the run starts
  unlink((tree.soWork_ + "/autoPCRAmplify.fof").c_str());
  r = tree.run({"-autoPCRAmplify", "dir.txt", "-ace", "sample.fasta.screen.ace.1"});
  EXPECT_NE(0, access((tree.soWork_ + "/autoPCRAmplify.fof").c_str(), F_OK));
}

// A file of regions that gives no region (empty, or every line bad) ends
// normally: each bad line is reported, and the output file, which the list
// file names, holds the run header alone.
TEST(AutoPCRAmplifyMode, NoRegionGivesTheRunHeaderAlone) {
  sorvelTestTree tree;
  const std::string sProject = tree.soRoot_ + "/p";
  ASSERT_EQ(0, std::system((std::string(MAKE_SAMPLE_PROJECT) + " --out '" + sProject +
                            "' --reads 20 --contigs 1 --read-length 300 --no-chromats > /dev/null")
                               .c_str()));
  tree.soWork_ = sProject + "/edit_dir";
  const struct {
    const char* szCase;
    const char* szRegions;
    std::vector<std::string> aMessages;
  } aCases[] = {
      {"empty", "", {}},
      {"bad lines only", "r1 Contig1 10-40 -> Contig1\n\nr2 NoSuchContig 1-5 -> Contig1 90-99 <- biggest\n",
       {"line:r1 Contig1 10-40 -> Contig1\n\nwas not of the form ", "line:\n\nwas not of the form ",
        "line:r2 NoSuchContig 1-5 -> Contig1 90-99 <- biggest\n\nbut contig NoSuchContig was not found in "
        "assembly\nso not using this line\n"}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    std::ofstream(tree.soWork_ + "/regions.txt") << c.szRegions;
    unlink((tree.soWork_ + "/autoPCRAmplify.fof").c_str());
    const sorvelRun r = tree.run({"-autoPCRAmplify", "regions.txt", "-ace", "sample.fasta.screen.ace.1"});
    ASSERT_EQ(0, r.nStatus) << r.soErr;
    size_t nAt = 0;
    for (const std::string& sMessage : c.aMessages) {
      nAt = r.soErr.find(sMessage, nAt);
      ASSERT_NE(std::string::npos, nAt) << sMessage << "\n" << r.soErr;
    }
    std::string sOutName = sReadFile(tree.soWork_ + "/autoPCRAmplify.fof");
    ASSERT_FALSE(sOutName.empty());
    ASSERT_EQ('\n', sOutName.back());
    sOutName.pop_back();
    // the header ends with the block of the settings changed from their
    // defaults; nothing follows it
    const std::string sOut = sReadFile(tree.soWork_ + "/" + sOutName);
    EXPECT_EQ(0u, sOut.find("command line:\n")) << sOut;
    const size_t nChanged = sOut.find("\nPARAMETERS_CHANGED_FROM_DEFAULTS {\n");
    ASSERT_NE(std::string::npos, nChanged) << sOut;
    EXPECT_EQ(sOut.find("\n}\n", nChanged) + 3, sOut.size()) << sOut;
    EXPECT_EQ(std::string::npos, sOut.find("looking for pcr primer pair")) << sOut;
  }
}
