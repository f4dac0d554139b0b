// The -autoReport run of the built program on a small hand-made project:
// the species list it accepts, and the report of a run that ends well or
// fails.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runSorvel.h"

namespace {

const std::string soConsensus = "acgtacgt";

// A read over consensus columns nFirst..nLast, forward, of quality 50.
struct readPlace {
  std::string soName;
  int nFirst, nLast;
};

// Writes the contigs (each over soConsensus) into work/test.ace.1, the
// reads' phd files into phd_dir, the good-hit list with every read but the
// human ones, and the settings.
void writeProject(const sorvelTestTree& tree, const std::vector<std::vector<readPlace>>& aContigs,
                  const std::string& soSettings) {
  mkdir((tree.soRoot_ + "/phd_dir").c_str(), 0700);
  int nReads = 0;
  for (const auto& a : aContigs) nReads += (int)a.size();
  std::ostringstream ace, good;
  ace << "AS " << aContigs.size() << " " << nReads << "\n\n";
  for (size_t c = 0; c < aContigs.size(); ++c) {
    const std::string soContig = "Contig" + std::to_string(c + 1);
    ace << "CO " << soContig << " " << soConsensus.size() << " " << aContigs[c].size() << " 1 U\n"
        << soConsensus << "\n\nBQ\n";
    for (size_t n = 0; n < soConsensus.size(); ++n) ace << " 60";
    ace << "\n\n";
    for (const readPlace& r : aContigs[c]) ace << "AF " << r.soName << " U " << r.nFirst << "\n";
    ace << "BS 1 " << soConsensus.size() << " " << aContigs[c][0].soName << "\n\n";
    for (const readPlace& r : aContigs[c]) {
      const std::string soBases = soConsensus.substr((size_t)r.nFirst - 1, (size_t)(r.nLast - r.nFirst + 1));
      ace << "RD " << r.soName << " " << soBases.size() << " 0 0\n"
          << soBases << "\n\nQA 1 " << soBases.size() << " 1 " << soBases.size() << "\n"
          << "DS CHROMAT_FILE: " << r.soName << " PHD_FILE: " << r.soName
          << ".phd.1 TIME: Thu Mar 19 18:38:28 2008\n\n";
      std::ostringstream phd;
      phd << "BEGIN_SEQUENCE " << r.soName << "\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: " << r.soName
          << "\nTIME: Thu Mar 19 18:38:28 2008\n\nEND_COMMENT\n\nBEGIN_DNA\n";
      for (size_t n = 0; n < soBases.size(); ++n) phd << soBases[n] << " 50 " << (n + 1) * 10 << "\n";
      phd << "END_DNA\n\nEND_SEQUENCE\n";
      tree.writeFile("phd_dir/" + r.soName + ".phd.1", phd.str());
      if (r.soName.find("HSap") == std::string::npos) good << r.soName << "\n";
    }
  }
  tree.writeFile("work/test.ace.1", ace.str());
  tree.writeFile("work/good.txt", good.str());
  tree.writeFile("work/sorvelrc",
                 "sorvel.autoReportFilterSingleSignal: false\n"
                 "sorvel.autoReportGoodHitReads: good.txt\n"
                 "sorvel.autoReportCountColumnsForGroupsOfSpecies: true\n" +
                     soSettings);
}

std::vector<std::string> aFilesIn(const std::string& soDirectory) {
  std::vector<std::string> a;
  if (DIR* p = opendir(soDirectory.c_str())) {
    while (const dirent* e = readdir(p))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") a.push_back(e->d_name);
    closedir(p);
  }
  std::sort(a.begin(), a.end());
  return a;
}

std::string soFileText(const std::string& soPath) {
  std::ifstream in(soPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A sixth code after the five primates is taken as one more species: each
// contig gets the 63 groups of six, counted over the columns where every
// species of the group has a read; the report takes its dated name and
// "auto.fof" names it.
TEST(ReportRun, SixthSpeciesCodeCountsItsGroups) {
  sorvelTestTree tree;
  const char* aszSpecies[] = {"PPan", "PTro", "GGor", "PPyg", "MMul", "XXXX"};
  const int aFirst[] = {1, 2, 1, 3, 1, 5}, aLast[] = {8, 8, 6, 7, 4, 8};
  std::vector<readPlace> aReads = {{"Contig1.HSap", 1, 8}};
  for (int k = 0; k < 6; ++k) aReads.push_back({std::string("Contig1.") + aszSpecies[k] + ".f", aFirst[k], aLast[k]});
  writeProject(tree, {aReads}, "sorvel.autoReportSpecies: PPan PTro GGor PPyg MMul XXXX\n");
  tree.writeFile("work/auto.fof", "old.out\n");
  const sorvelRun r = tree.run({"-autoReport", "-ace", "test.ace.1"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;

  std::string soExpected = "columnOfSpecies {\n";
  for (int g = 1; g < 64; ++g) {
    std::string soLabel;
    for (int k = 0; k < 6; ++k)
      if (g & (1 << k)) soLabel += (soLabel.empty() ? "" : " ") + std::string(aszSpecies[k]);
    int nColumns = 0;
    for (int c = 1; c <= 8; ++c) {
      bool bAll = true;
      for (int k = 0; k < 6; ++k)
        if ((g & (1 << k)) && (c < aFirst[k] || c > aLast[k])) bAll = false;
      nColumns += bAll;
    }
    soExpected += soLabel + " " + std::to_string(nColumns) + "\n";
  }
  soExpected += "} columnOfSpecies\n";
  const std::string soAutoFof = soFileText(tree.soWork_ + "/auto.fof");
  ASSERT_EQ(soAutoFof.substr(0, 11), "test.ace.1.");
  const std::string soName = soAutoFof.substr(0, soAutoFof.size() - 1);
  const std::string soReport = soFileText(tree.soWork_ + "/" + soName);
  const size_t nBlock = soReport.find("columnOfSpecies {\n");
  ASSERT_NE(nBlock, std::string::npos) << soReport;
  EXPECT_EQ(soReport.substr(nBlock), soExpected);
  EXPECT_NE(r.soErr.find("opened file " + soName + " for output\n"), std::string::npos) << r.soErr;
  EXPECT_EQ(r.soErr.substr(r.soErr.size() - soName.size() - 5), "see " + soName + "\n");
}

// A human read that leaves a column of its contig uncovered ends the run
// with the failed assertion, naming the read and the column. The report of
// the contigs before it is not left behind as if it were the whole report,
// and "auto.fof" still names the last report that was whole.
TEST(ReportRun, HumanReadNotCoveringTheContigEndsTheRunWithoutAReport) {
  sorvelTestTree tree;
  writeProject(tree,
               {{{"Contig1.HSap", 1, 8}, {"Contig1.PPan.f", 1, 8}},
                {{"Contig2.PPan.f", 1, 8}, {"Contig2.HSap", 2, 8}, {"Contig2.PTro.f", 1, 8}}},
               "");
  tree.writeFile("work/auto.fof", "old.out\n");
  const std::vector<std::string> aBefore = aFilesIn(tree.soWork_);
  const sorvelRun r = tree.run({"-autoReport", "-ace", "test.ace.1"});
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_NE(r.soErr.find("Fatal sorvel error: speciesMasks.cpp:"), std::string::npos) << r.soErr;
  EXPECT_NE(r.soErr.find(" Failed assertion 'pHumanRead->bIsInAlignedPartOfRead( nConsPos )' \n"
                         "human read Contig2.HSap of contig Contig2 is not aligned at padded position 1\n"),
            std::string::npos)
      << r.soErr;
  EXPECT_EQ(aFilesIn(tree.soWork_), aBefore);
  EXPECT_EQ(soFileText(tree.soWork_ + "/auto.fof"), "old.out\n");
}

}  // namespace
