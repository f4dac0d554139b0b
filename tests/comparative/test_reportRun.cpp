// The -autoReport run of the built program on a small hand-made project:
// the species list it accepts, and the report of a run that ends well or
// fails.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runSorvel.h"

namespace {

// Every contig writeContigs makes has this 8-base consensus, so read places run over columns 1..8,
// and 1, 8 means a read spanning the whole contig.
const std::string soConsensus = "acgtacgt";

// A read over consensus columns nFirst..nLast, of quality 50, complemented
// in its contig or not.
struct readPlace {
  // Names containing HSap are the human reads: writeContigs leaves them out of both good-read
  // lists.
  std::string soName;
  // First and last consensus columns, 1-based and inclusive; nFirst is also the read's start on
  // its AF line.
  int nFirst, nLast;
  // Written as C on the AF line, and the phd file then holds the reverse complement of the read's
  // bases.
  bool bComplemented = false;
};

// Reverses the text and swaps a/t and c/g; any other character stays as it is. Example: "acgg"
// becomes "ccgt".
std::string soReverseComplement(const std::string& so) {
  std::string soOut(so.rbegin(), so.rend());
  for (char& c : soOut) c = c == 'a' ? 't' : c == 'c' ? 'g' : c == 'g' ? 'c' : c == 't' ? 'a' : c;
  return soOut;
}

// Writes the contigs (each over soConsensus) into work/test.ace.1, the
// reads' phd files into phd_dir, and the good-hit list with every read but
// the human ones, both as work/good.txt and as the installation's fixed
// lib/goodReads.txt.
void writeContigs(const sorvelTestTree& tree, const std::vector<std::vector<readPlace>>& aContigs) {
  // Folder for the phd files written below, one per read.
  mkdir((tree.soRoot_ + "/phd_dir").c_str(), 0700);
  int nReads = 0;
  // The total read count goes on the AS header line.
  for (const auto& a : aContigs) nReads += (int)a.size();
  std::ostringstream ace, good;
  // AS line of the ace format: number of contigs, then number of reads.
  ace << "AS " << aContigs.size() << " " << nReads << "\n\n";
  for (size_t c = 0; c < aContigs.size(); ++c) {
    const std::string soContig = "Contig" + std::to_string(c + 1);
    // CO line: contig name, its 8 bases, its read count, one base segment and U for
    // uncomplemented, followed by the consensus.
    ace << "CO " << soContig << " " << soConsensus.size() << " " << aContigs[c].size() << " 1 U\n"
        << soConsensus << "\n\nBQ\n";
    // BQ gives each consensus base the quality 60.
    for (size_t n = 0; n < soConsensus.size(); ++n) ace << " 60";
    ace << "\n\n";
    // Walking the reads from last to first, the final assignment is the earliest read spanning
    // columns 1..8, and the first read stays chosen if none does. Example: aHumanShort picks
    // Contig1.PPan.f, because its human read starts at column 2.
    std::string soSegmentRead = aContigs[c][0].soName;
    for (auto it = aContigs[c].rbegin(); it != aContigs[c].rend(); ++it)
      if (it->nFirst == 1 && it->nLast == (int)soConsensus.size()) soSegmentRead = it->soName;
    for (const readPlace& r : aContigs[c])
      ace << "AF " << r.soName << (r.bComplemented ? " C " : " U ") << r.nFirst << "\n";
    // One BS line hands all 8 columns to that single read.
    ace << "BS 1 " << soConsensus.size() << " " << soSegmentRead << "\n\n";
    for (const readPlace& r : aContigs[c]) {
      // Read bases are cut from the consensus, so no read ever disagrees with it. Example: nFirst
      // 2, nLast 8 gives the 7 bases "cgtacgt".
      const std::string soBases = soConsensus.substr((size_t)r.nFirst - 1, (size_t)(r.nLast - r.nFirst + 1));
      // RD gives the padded length with no info items or tags; QA makes the whole read both the
      // quality and the aligned range; DS names the phd file written below.
      ace << "RD " << r.soName << " " << soBases.size() << " 0 0\n"
          << soBases << "\n\nQA 1 " << soBases.size() << " 1 " << soBases.size() << "\n"
          << "DS CHROMAT_FILE: " << r.soName << " PHD_FILE: " << r.soName
          << ".phd.1 TIME: Thu Mar 19 18:38:28 2008\n\n";
      // the phd file holds the read as it was sequenced
      const std::string soCalled = r.bComplemented ? soReverseComplement(soBases) : soBases;
      std::ostringstream phd;
      phd << "BEGIN_SEQUENCE " << r.soName << "\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: " << r.soName
          << "\nTIME: Thu Mar 19 18:38:28 2008\n\nEND_COMMENT\n\nBEGIN_DNA\n";
      // One DNA line per called base: the base, quality 50 and a trace position that rises by 10.
      for (size_t n = 0; n < soCalled.size(); ++n) phd << soCalled[n] << " 50 " << (n + 1) * 10 << "\n";
      phd << "END_DNA\n\nEND_SEQUENCE\n";
      // The file name matches the PHD_FILE named on the read's DS line.
      tree.writeFile("phd_dir/" + r.soName + ".phd.1", phd.str());
      // Only reads without HSap in their names go on the good-read list.
      if (r.soName.find("HSap") == std::string::npos) good << r.soName << "\n";
    }
  }
  tree.writeFile("work/test.ace.1", ace.str());
  // The same list goes to two places: the work folder, named by the settings, and
  // lib/goodReads.txt under the tree's sorvel home, which is made just before.
  tree.writeFile("work/good.txt", good.str());
  mkdir((tree.soSorvelHome_ + "/lib").c_str(), 0700);
  tree.writeFile("sorvelHome/lib/goodReads.txt", good.str());
}

// The contigs, and the settings of a run that counts columns for groups of
// species without the reads' traces.
void writeProject(const sorvelTestTree& tree, const std::vector<std::vector<readPlace>>& aContigs,
                  const std::string& soSettings) {
  // The settings turn the single-signal filter off, name good.txt as the good-hit list and turn on
  // counting columns for groups of species; soSettings is appended after these three lines.
  writeContigs(tree, aContigs);
  tree.writeFile("work/sorvelrc",
                 "sorvel.autoReportFilterSingleSignal: false\n"
                 "sorvel.autoReportGoodHitReads: good.txt\n"
                 "sorvel.autoReportCountColumnsForGroupsOfSpecies: true\n" +
                     soSettings);
}

// Sorted entry names of a folder without "." and ".."; a folder that cannot be opened gives an
// empty list. Sorting makes the before and after lists comparable whatever order readdir returns.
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

// Whole file as bytes; a file that cannot be opened gives an empty string.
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
  // The sixth code is not one of the five primates.
  const char* aszSpecies[] = {"PPan", "PTro", "GGor", "PPyg", "MMul", "XXXX"};
  // Read ranges per species, in aszSpecies order: PPan 1..8, PTro 2..8, GGor 1..6, PPyg 3..7, MMul
  // 1..4, XXXX 5..8.
  const int aFirst[] = {1, 2, 1, 3, 1, 5}, aLast[] = {8, 8, 6, 7, 4, 8};
  // The human read spans all 8 columns.
  std::vector<readPlace> aReads = {{"Contig1.HSap", 1, 8}};
  for (int k = 0; k < 6; ++k) aReads.push_back({std::string("Contig1.") + aszSpecies[k] + ".f", aFirst[k], aLast[k]});
  writeProject(tree, {aReads}, "sorvel.autoReportSpecies: PPan PTro GGor PPyg MMul XXXX\n");
  // An old auto.fof is put in place so the test can see the run replace it.
  tree.writeFile("work/auto.fof", "old.out\n");
  const sorvelRun r = tree.run({"-autoReport", "-ace", "test.ace.1"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;

  std::string soExpected = "columnOfSpecies {\n";
  // Each g from 1 to 63 is a set of the six species, bit k standing for aszSpecies[k]; the label
  // names the chosen species in list order. Example: g = 5 has bits 0 and 2, labelled "PPan GGor".
  for (int g = 1; g < 64; ++g) {
    std::string soLabel;
    for (int k = 0; k < 6; ++k)
      if (g & (1 << k)) soLabel += (soLabel.empty() ? "" : " ") + std::string(aszSpecies[k]);
    int nColumns = 0;
    // Counts the columns inside the range of every chosen species. Example: g = 5 meets on 1..6
    // and gives 6; g = 48 (MMul 1..4, XXXX 5..8) gives 0, and that row is still expected.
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
  // auto.fof holds the report's name and a newline; the name starts with the 11 characters
  // "test.ace.1.".
  ASSERT_EQ(soAutoFof.substr(0, 11), "test.ace.1.");
  // Drops the trailing newline to get the report's file name.
  const std::string soName = soAutoFof.substr(0, soAutoFof.size() - 1);
  const std::string soReport = soFileText(tree.soWork_ + "/" + soName);
  const size_t nBlock = soReport.find("columnOfSpecies {\n");
  ASSERT_NE(nBlock, std::string::npos) << soReport;
  // The groups block must close the report, row for row.
  EXPECT_EQ(soReport.substr(nBlock), soExpected);
  EXPECT_NE(r.soErr.find("opened file " + soName + " for output\n"), std::string::npos) << r.soErr;
  // Standard error must end with "see <name>\n"; the 5 covers the four characters of "see " and
  // the newline.
  EXPECT_EQ(r.soErr.substr(r.soErr.size() - soName.size() - 5), "see " + soName + "\n");
}

// A human read that leaves a column of its contig uncovered ends the run
// with the failed assertion, naming the read and the column. The report of
// the contigs before it is not left behind as if it were the whole report,
// and "auto.fof" still names the last report that was whole.
TEST(ReportRun, HumanReadNotCoveringTheContigEndsTheRunWithoutAReport) {
  sorvelTestTree tree;
  // Contig1 is complete, but Contig2's human read starts at column 2, so column 1 of Contig2 has
  // no human base while groups of species are counted.
  writeProject(tree,
               {{{"Contig1.HSap", 1, 8}, {"Contig1.PPan.f", 1, 8}},
                {{"Contig2.PPan.f", 1, 8}, {"Contig2.HSap", 2, 8}, {"Contig2.PTro.f", 1, 8}}},
               "");
  tree.writeFile("work/auto.fof", "old.out\n");
  // Snapshot of the work folder before the run, including the old auto.fof.
  const std::vector<std::string> aBefore = aFilesIn(tree.soWork_);
  const sorvelRun r = tree.run({"-autoReport", "-ace", "test.ace.1"});
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_NE(r.soErr.find("Fatal sorvel error: speciesMasks.cpp:"), std::string::npos) << r.soErr;
  EXPECT_NE(r.soErr.find(" Failed assertion 'pHumanRead->bIsInAlignedPartOfRead( nConsPos )' \n"
                         "human read Contig2.HSap of contig Contig2 is not aligned at padded position 1\n"),
            std::string::npos)
      << r.soErr;
  // The work folder lists the same names as before, so no file holding Contig1's part of the
  // report remains.
  EXPECT_EQ(aFilesIn(tree.soWork_), aBefore);
  EXPECT_EQ(soFileText(tree.soWork_ + "/auto.fof"), "old.out\n");
}

// ---- how each section ends over a contig it cannot take ----

// One row: a section turned on over one contig that breaks one of its
// rules, and what the run gives. A rule the section asserts ends the run
// with the failed assertion (status 1, and the fragments on standard
// error); where the section takes what it was handed, the run ends well
// (status 0, and the fragments in the report). Either way no work folder
// of the run is left behind.
struct sectionCase {
  // Also used as the test name, so it may hold only letters, digits and underscores.
  const char* szName;  // the row's name: section, then case
  const char* szSettings;
  std::vector<readPlace> aReads;
  // Expected exit status: 1 for a failed assertion, 0 for a contig that is taken.
  int nStatus;
  // Substrings looked for on standard error when nStatus is not 0, and in the report when it is 0.
  std::vector<std::string> aFragments;
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const sectionCase& c) { return os << c.szName; }

// A human read and two PPan reads, all over 1..8; Contig1.PPan.r is written uncomplemented, since
// bComplemented keeps its default.
const std::vector<readPlace> aPair = {{"Contig1.HSap", 1, 8}, {"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.r", 1, 8}};
// As aPair, but the human read starts at column 2, leaving the column that soAboutHuman names
// uncovered.
const std::vector<readPlace> aHumanShort = {{"Contig1.HSap", 2, 8}, {"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.r", 1, 8}};
const std::string soAboutHuman = "human read Contig1.HSap of contig Contig1 is not aligned at padded position 1\n";
const std::string soHumanAssertion = " Failed assertion 'pHumanRead->bIsInAlignedPartOfRead( nConsPos )' \n";
const std::string soArrayAssertion =
    " Failed assertion 'pLocFrag->bGetSingleSignalBasesConsensusLength( pSingleSignalArray )' \n"
    "could not get the single-signal information of read Contig1.PPan.f of contig Contig1\n";
const std::string soForwardAreasAssertion =
    " Failed assertion 'pForwardRead->bGetSingleSignalRelativeAreas( pRelativeAreaOfUncalledBasesForwardRead )' \n"
    "could not get the relative areas of the uncalled bases of read Contig1.PPan.f of contig Contig1\n";
// As aPair, but the second PPan read's name ends in .x, so it is neither a forward nor a reverse
// read.
const std::vector<readPlace> aPairNamedX = {{"Contig1.HSap", 1, 8}, {"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.x", 1, 8}};
const std::string soNamedX =
    " Failed assertion 'false' \nthe name of read Contig1.PPan.x of contig Contig1 ends in neither .f nor .r\n";
// the single-signal analysis needs the traces, which the project lacks
const char szTraces[] = "sorvel.autoReportFilterSingleSignal: true\n";

// Rows expecting status 0 with the single-signal filter on check that the section writes its block
// from what it was handed; the other rows expect the run to end with the listed assertion text.
const sectionCase aSectionCases[] = {
    {"AgreeDisagree2_ReadsOfOneSpeciesAndStrandOverlap",
     "sorvel.autoReportPrintAgreeDisagreeBetweenPairsOfSpecies2: true\n",
     {{"Contig1.HSap", 1, 8}, {"Contig1.PPan.f", 1, 8}, {"Contig1.PPan2.f", 1, 8}, {"Contig1.PTro.f", 1, 8}},
     1,
     {"existing read is Contig1.PPan.f and other read is Contig1.PPan2.f\n",
      " Failed assertion 'false' \nreads Contig1.PPan.f and Contig1.PPan2.f of contig Contig1 are of one species "
      "and overlap on one strand\n"}},
    {"ReadsCorrectlyAligned_NameEndsInNeitherFNorR", "sorvel.autoReportPrintIfReadsAreCorrectlyAligned: true\n",
     {{"Contig1.HSap", 1, 8}, {"Contig1.PTro.f", 1, 8}, {"Contig1.PTro.x", 1, 8}},
     1,
     {" Failed assertion 'false' \nthe name of read Contig1.PTro.x of contig Contig1 ends in neither f nor r\n"}},
    {"Strands_HumanReadNotAligned", "sorvel.autoReportCompareTopAndBottomStrands: true\n", aHumanShort, 1,
     {soHumanAssertion + soAboutHuman}},
    {"Strands_SingleSignalArrayTakenAsHandedBack", "sorvel.autoReportCompareTopAndBottomStrands: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 0,
     {"totals: quality threshold: 20 columns above quality: 8 columns with species: 0"}},
    {"StrandsWithHuman_ReverseReadNotNamedR", "sorvel.autoReportCompareTopAndBottomStrandsWithHuman: true\n", aPairNamedX, 1,
     {soNamedX}},
    {"StrandsWithHuman_NoRelativeAreas", "sorvel.autoReportCompareTopAndBottomStrandsWithHuman: true\n", aPair, 1,
     {soForwardAreasAssertion}},
    {"Strands2_NoRelativeAreas", "sorvel.autoReportCompareTopAndBottomStrands2: true\n", aPair, 1,
     {soForwardAreasAssertion}},
    {"Strands3_GoodReadNamedWithBDot", "sorvel.autoReportCompareTopAndBottomStrands3: true\n",
     {{"Contig1.HSap", 1, 8}, {"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.b.r", 1, 8}},
     1,
     {" Failed assertion '!pLocFrag->soGetName().bContains( \"b.\" )' \ngood read Contig1.PPan.b.r of contig "
      "Contig1 has \"b.\" in its name\n"}},
    {"Strands4_NoForwardRead", "sorvel.autoReportCompareTopAndBottomStrands4: true\n",
     {{"Contig1.HSap", 1, 8}, {"Contig1.PPan.r", 1, 8}},
     1,
     {" Failed assertion 'pForwardRead && pReverseRead' \n"}},
    {"Strands4_DefaultPinnedPositionIsNoBase", "sorvel.autoReportCompareTopAndBottomStrands4: true\n", aPair, 1,
     {" Failed assertion 'nGetStartIndex() <= nUnpaddedPos' \nthe pinned position 0 "
      "(sorvel.autoReportTopStrandPinnedPosition) is not a base of read Contig1.PPan.f of contig Contig1, which has "
      "8 bases\n"}},
    {"Strands4_PinnedPositionPastTheRead", "sorvel.autoReportCompareTopAndBottomStrands4: true\n"
     "sorvel.autoReportTopStrandPinnedPosition: 3\nsorvel.autoReportBottomStrandPinnedPosition: 9\n", aPair, 1,
     {" Failed assertion 'nPadded <= nGetEndIndex()' \nthe pinned position 9 "
      "(sorvel.autoReportBottomStrandPinnedPosition) is not a base of read Contig1.PPan.r"}},
    {"Strands4_SingleSignalArraysTakenAsHandedBack", "sorvel.autoReportCompareTopAndBottomStrands4: true\n"
     "sorvel.autoReportTopStrandPinnedPosition: 3\nsorvel.autoReportBottomStrandPinnedPosition: 1\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 0,
     {"compareTopAndBottomStrands4 {\npinned positions: 3 1 2\n} compareTopAndBottomStrands4\n"}},
    {"SingleSignalInfo_NoRelativeAreas", "sorvel.autoReportSingleSignalInfo: true\n", aPair, 1,
     {" Failed assertion 'pLocFrag->bGetSingleSignalRelativeAreas( pArrayOfRelativeAreaOfUncalledBases )' \n"}},
    {"SingleSignalInfo2_NoSingleSignalArray", "sorvel.autoReportSingleSignalInfo2: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 1, {soArrayAssertion}},
    {"GroupsOfSpecies_SingleSignalArrayTakenAsHandedBack", "sorvel.autoReportCountColumnsForGroupsOfSpecies: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 0, {"columnOfSpecies {\nPPan 0\nPTro 0\n"}},
    {"CompareHQSWithLQS_NoRelativeAreas", "sorvel.autoReportCompareHQSWithLQS: true\n", aPair, 1,
     {" Failed assertion 'pLocFrag->bGetSingleSignalRelativeAreas( paRelativeAreasOfUncalledBases )' \n"}},
    {"LowQualityBasesInHQS_NoRelativeAreas", "sorvel.autoReportLowQualityBasesInHQS: true\n", aPair, 1,
     {" Failed assertion 'pLocFrag->bGetSingleSignalRelativeAreas( paRelativeAreasOfUncalledBases )' \n"}},
    {"SingleSignalOrQuality_NameEndsInNeitherFNorR", "sorvel.autoReportSingleSignalOrQuality: true\n", aPairNamedX, 1,
     {soNamedX}},
    {"SingleSignalOrQuality_NoRelativeAreas", "sorvel.autoReportSingleSignalOrQuality: true\n", aPair, 1,
     {soForwardAreasAssertion}},
    {"StrandsNoHuman_NameEndsInNeitherFNorR", "sorvel.autoReportCompareTopAndBottomStrandsNoHuman: true\n",
     {{"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.x", 1, 8}},
     1,
     {" Failed assertion 'false' \nthe name of read Contig1.PPan.x of contig Contig1 ends in neither .f nor .r\n"}},
    {"StrandsNoHuman_TwoForwardReads", "sorvel.autoReportCompareTopAndBottomStrandsNoHuman: true\n",
     {{"Contig1.PPan.f", 1, 8}, {"Contig1.PTro.f", 1, 8}},
     1,
     {" Failed assertion 'pForwardRead && pReverseRead' \n"}},
    {"StrandsNoHuman_SingleSignalArraysTakenAsHandedBack", "sorvel.autoReportCompareTopAndBottomStrandsNoHuman: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n",
     {{"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.r", 1, 8, true}},
     0,
     {"compareTopAndBottomStrandsNoHuman {\n} compareTopAndBottomStrandsNoHuman\n"}},
    {"FlankedRegions_HumanReadNotAligned", "sorvel.autoReportDiscrepancyRateInFlankedRegions: true\n", aHumanShort,
     1, {soHumanAssertion + soAboutHuman}},
    {"FlankedRegions2_HumanReadNotAligned", "sorvel.autoReportDiscrepancyRateInFlankedRegions2: true\n",
     aHumanShort, 1, {soHumanAssertion + soAboutHuman}},
    {"FlankedColumns_SingleSignalArrayTakenAsHandedBack", "sorvel.autoReportPrintFlankedColumns: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 0,
     {"printFlankedColumns {\norder of species: HSap PPan PTro GGor PPyg MMul\n} printFlankedColumns\n"}},
    {"FlankedColumns2_HumanReadNotAligned", "sorvel.autoReportPrintFlankedColumns2: true\n", aHumanShort, 1,
     {soHumanAssertion + soAboutHuman}},
    {"FlankedColumns3_NoSingleSignalArray", "sorvel.autoReportPrintFlankedColumns3: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 1, {soArrayAssertion}},
    {"FlankedColumns4_GoodHitReadNamedWithBDot", "sorvel.autoReportPrintFlankedColumns4: true\n",
     {{"Contig1.HSap", 1, 8}, {"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.b.r", 1, 8}},
     1,
     {" Failed assertion '!pLocFrag->soGetName().bContains( \"b.\" )' \ngood-hit read Contig1.PPan.b.r of contig "
      "Contig1 has \"b.\" in its name\n"}},
    {"NoneOnLeft_HumanReadNotAligned", "sorvel.autoReportCountAcceptableColumnsWithNoneOnLeft: true\n", aHumanShort,
     1, {soHumanAssertion + soAboutHuman}},
    {"AllMutations_NoSingleSignalArray", "sorvel.autoReportCountAllMutations: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 1, {soArrayAssertion}},
    {"AllMutationsML_NoSingleSignalArray", "sorvel.autoReportCountAllMutationsML: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 1, {soArrayAssertion}},
    {"MutationsWithContext_HumanReadNotAligned", "sorvel.autoReportPrintMutationsWithContext: true\n", aHumanShort,
     1, {soHumanAssertion + soAboutHuman}},
    {"MutationsWithContext_NoSingleSignalArray", "sorvel.autoReportPrintMutationsWithContext: true\n"
     "sorvel.autoReportFilterSingleSignal: true\n", aPair, 1, {soArrayAssertion}},
    {"CrudeChimpHuman_HumanReadNotAligned", "sorvel.autoReportPrintCrudeChimpHumanMutations: true\n", aHumanShort, 1,
     {soHumanAssertion + soAboutHuman}},
    {"CompareToTovik_NoHumanRead", "sorvel.autoReportPrintToCompareToTovik: true\n",
     {{"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.r", 1, 8}},
     1,
     {" Failed assertion 'pHumanRead' \ncontig Contig1 has no human read (no read name contains HSap)\n"}},
};

// Parameterized fixture with no state of its own: each case builds its own tree.
class SectionOverABadContig : public ::testing::TestWithParam<sectionCase> {};

TEST_P(SectionOverABadContig, EndsOrGoesOnAsTheSectionsRulesSay) {
  const sectionCase& c = GetParam();
  sorvelTestTree tree;
  // Only the contigs come from writeContigs: the settings below replace writeProject's, so groups
  // of species are counted only where a row turns that on.
  writeContigs(tree, {c.aReads});
  // the traces' base caller is never reached: no read has a chromatogram
  tree.writeFile("work/sorvelrc", std::string("sorvel.autoReportFilterSingleSignal: false\n"
                                              "sorvel.autoReportGoodHitReads: good.txt\n"
                                              "sorvel.fullPathnameOfOmbry: /bin/true\n") +
                                      c.szSettings);
  tree.writeFile("work/auto.fof", "old.out\n");
  // A private temporary folder, set through TMPDIR, lets the test check afterwards that the run
  // left nothing in it.
  const std::string soTmp = tree.soRoot_ + "/tmp";
  mkdir(soTmp.c_str(), 0700);
  const char* szOldTmp = getenv("TMPDIR");
  // Copied now, because the setenv below may invalidate the pointer getenv returned.
  const std::string soOldTmp = szOldTmp ? szOldTmp : "";
  setenv("TMPDIR", soTmp.c_str(), 1);
  const std::vector<std::string> aBefore = aFilesIn(tree.soWork_);
  const sorvelRun r = tree.run({"-autoReport", "-ace", "test.ace.1"});
  // The old TMPDIR, or its absence, is restored before any check, so a failing expectation cannot
  // leave it changed for later tests.
  if (szOldTmp)
    setenv("TMPDIR", soOldTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");

  EXPECT_EQ(r.nStatus, c.nStatus) << r.soErr;
  // None of these sections passes over a contig with a "skipping contig" line: each either ends
  // the run or takes the contig.
  EXPECT_EQ(r.soErr.find("skipping contig"), std::string::npos) << r.soErr;
  EXPECT_EQ(aFilesIn(soTmp), std::vector<std::string>()) << "the run's work folder is left behind";
  if (c.nStatus != 0) {
    EXPECT_NE(r.soErr.find("Fatal sorvel error: "), std::string::npos) << r.soErr;
    for (const std::string& so : c.aFragments) EXPECT_NE(r.soErr.find(so), std::string::npos) << so << "\n" << r.soErr;
    // no report that looks whole: the project is as it was
    EXPECT_EQ(aFilesIn(tree.soWork_), aBefore);
    EXPECT_EQ(soFileText(tree.soWork_ + "/auto.fof"), "old.out\n");
    return;
  }
  // A run that ends well writes a new auto.fof naming its report.
  const std::string soAutoFof = soFileText(tree.soWork_ + "/auto.fof");
  ASSERT_EQ(soAutoFof.substr(0, 11), "test.ace.1.") << soAutoFof;
  const std::string soReport = soFileText(tree.soWork_ + "/" + soAutoFof.substr(0, soAutoFof.size() - 1));
  for (const std::string& so : c.aFragments) EXPECT_NE(soReport.find(so), std::string::npos) << so << "\n" << soReport;
}

// The row's szName becomes the name of each instantiated test.
INSTANTIATE_TEST_SUITE_P(ReportRun, SectionOverABadContig, ::testing::ValuesIn(aSectionCases),
                         [](const ::testing::TestParamInfo<sectionCase>& info) { return info.param.szName; });

// Where the section's rules leave it to the report, a contig the discrepancy
// rates cannot take is still refused with a line and the next goes on.
TEST(ReportRun, DiscrepancyRatesStillRefuseAContigWithoutAHumanRead) {
  // Variants 4 and 5 of the discrepancy rates each get a fresh tree.
  for (const char* szVariant : {"4", "5"}) {
    sorvelTestTree tree;
    // Contig1 has no human read and Contig2 has one, so only Contig1 is refused.
    writeContigs(tree, {{{"Contig1.PPan.f", 1, 8}, {"Contig1.PPan.r", 1, 8}},
                        {{"Contig2.HSap", 1, 8}, {"Contig2.PPan.f", 1, 8}, {"Contig2.PPan.r", 1, 8}}});
    // The setting's name ends in the variant's digit, turning on that variant alone.
    tree.writeFile("work/sorvelrc", std::string("sorvel.autoReportFilterSingleSignal: false\n"
                                                "sorvel.autoReportGoodHitReads: good.txt\n"
                                                "sorvel.autoReportDiscrepancyRateInFlankedRegions") +
                                        szVariant + ": true\n");
    const sorvelRun r = tree.run({"-autoReport", "-ace", "test.ace.1"});
    EXPECT_EQ(r.nStatus, 0) << r.soErr;
    // The refusal appears both on standard error and in the report, and the variant's block still
    // closes after it.
    EXPECT_NE(r.soErr.find("skipping contig Contig1: "), std::string::npos) << r.soErr;
    const std::string soAutoFof = soFileText(tree.soWork_ + "/auto.fof");
    const std::string soReport = soFileText(tree.soWork_ + "/" + soAutoFof.substr(0, soAutoFof.size() - 1));
    EXPECT_NE(soReport.find(std::string("skipping contig Contig1: ")), std::string::npos) << soReport;
    EXPECT_NE(soReport.find(std::string("} discrepancyRateInFlankedRegions") + szVariant), std::string::npos)
        << soReport;
  }
}

// The fixed good-read file is lib/goodReads.txt of the installation the
// program runs from, found as the settings find $SORVEL_HOME: here without
// the variable, from the folder above the bin/ that holds sorvel.
TEST(ReportRun, FixedGoodReadFileIsTheInstallationsOwn) {
  sorvelTestTree tree;
  writeContigs(tree, {aPair});
  // No autoReportGoodHitReads line, so the only good-read list in play is the installation's fixed
  // file.
  tree.writeFile("work/sorvelrc",
                 "sorvel.autoReportFilterSingleSignal: false\n"
                 "sorvel.autoReportHighQualitySegmentData: true\n");
  const std::string soInstallation = tree.soRoot_ + "/installation";
  // Folders are made parent first: installation, then bin, lib and lib/screenLibs.
  for (const char* sz : {"", "/bin", "/lib", "/lib/screenLibs"}) mkdir((soInstallation + sz).c_str(), 0700);
  // The symlink makes the program start from installation/bin, so the folder above it is taken as
  // the installation.
  ASSERT_EQ(symlink(SORVEL_BINARY, (soInstallation + "/bin/sorvel").c_str()), 0);
  // only the forward read is listed there
  tree.writeFile("installation/lib/goodReads.txt", "Contig1.PPan.f\n");
  const std::string soErrPath = tree.soRoot_ + "/stderr.txt";
  // A forked child rather than tree.run, so that the program's environment and argv[0] are set by
  // hand.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fdErr = open(soErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdOut = open("/dev/null", O_WRONLY);
    // 120 marks a failure to set up the child's output files or working folder, and 121 below a
    // failed exec; either shows up as a nonzero status in the parent.
    if (fdErr < 0 || fdOut < 0 || chdir(tree.soWork_.c_str()) != 0) _exit(120);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    // These changes happen in the child only and leave the test process's environment untouched.
    setenv("HOME", tree.soHome_.c_str(), 1);
    unsetenv("SORVEL_HOME");
    unsetenv("SORVEL_PARAMETERS");
    const std::string soProgram = soInstallation + "/bin/sorvel";
    // argv[0] is the symlink's path inside installation/bin, the path the installation is found
    // from.
    execl(soProgram.c_str(), soProgram.c_str(), "-autoReport", "-ace", "test.ace.1", (char*)nullptr);
    _exit(121);
  }
  int nWaitStatus = 0;
  // Retries waitpid when a signal interrupts it.
  while (waitpid(pid, &nWaitStatus, 0) < 0 && errno == EINTR) {
  }
  // Read before the status checks, so a failure message can show the program's standard error.
  const std::string soErr = soFileText(soErrPath);
  ASSERT_TRUE(WIFEXITED(nWaitStatus));
  ASSERT_EQ(WEXITSTATUS(nWaitStatus), 0) << soErr;
  const std::string soAutoFof = soFileText(tree.soWork_ + "/auto.fof");
  const std::string soReport = soFileText(tree.soWork_ + "/" + soAutoFof.substr(0, soAutoFof.size() - 1));
  // The high quality segment data counts 8 aligned bases and 8 aligned bases within the high
  // quality segment.
  EXPECT_NE(soReport.find("\naligned bases: 8 aligned hqs bases: 8\n"), std::string::npos) << soReport;
}

}  // namespace
