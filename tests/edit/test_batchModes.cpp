// The batch modes -changeConsensus and -fixConsensus, run as the built
// program on a real assembler's project and on the small fixture; their
// ace files are read back by Biopython's ace parser and by this program's
// own reader.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "editTestHelpers.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"

namespace {

std::string soRun(const std::string& soCommand) {
  std::string soOut;
  FILE* p = popen(soCommand.c_str(), "r");
  if (!p) return soOut;
  char sz[65536];
  size_t n;
  while ((n = fread(sz, 1, sizeof(sz), p)) > 0) soOut.append(sz, n);
  pclose(p);
  return soOut;
}

bool bHaveBiopython() {
  return access("/usr/bin/python3", X_OK) == 0 &&
         soRun("/usr/bin/python3 -c 'import Bio.Sequencing.Ace; print(1)' 2>/dev/null") == "1\n";
}

struct aceSummary {
  std::string soText;  // as printed
  std::map<std::string, std::string> mapConsensus;
  std::map<std::string, std::vector<std::string>> mapReads;
  std::map<std::string, std::vector<std::string>> mapTags;
};

// Biopython's reading of an ace file.
aceSummary biopythonSummary(const std::string& soAce) {
  aceSummary s;
  s.soText = soRun("/usr/bin/python3 " SORVEL_EDIT_TESTS "/aceSummary.py '" + soAce + "'");
  std::istringstream in(s.soText);
  std::string soLine;
  while (std::getline(in, soLine)) {
    std::istringstream ss(soLine);
    std::string soKind, soContig;
    ss >> soKind >> soContig;
    if (soKind == "CONTIG") {
      // the letters' case shows quality only
      std::string& so = s.mapConsensus[soContig];
      ss >> so;
      for (char& c : so) c = char(tolower((unsigned char)c));
    }
    if (soKind == "READ") s.mapReads[soContig].push_back(soLine);
    if (soKind == "CT") s.mapTags[soContig].push_back(soLine);
  }
  return s;
}

// A project laid out as the program expects: the ace file in work/ (the
// edit directory), phd data beside it.
void copyRealProject(const sorvelTestTree& tree) {
  ASSERT_EQ(system(("cp " SORVEL_REALDATA "/mira_arab/edit_dir/arab.ace '" + tree.soWork_ + "' && cp -r " SORVEL_REALDATA
                    "/mira_arab/phdball_dir '" + tree.soRoot_ + "'")
                       .c_str()),
            0);
}

// The padded position of an unpadded one in a padded consensus.
int nPadded(const std::string& soConsensus, int nUnpadded) {
  int nSeen = 0;
  for (size_t n = 0; n < soConsensus.size(); ++n)
    if (soConsensus[n] != '*' && ++nSeen == nUnpadded) return int(n) + 1;
  return -1;
}

struct consensusChange {
  const char* szLine;
  const char* szContig;  // the contig it names
  // the range: padded ends, or unpadded ends (then counted in the
  // consensus as the earlier lines left it)
  int nFrom, nTo;
  bool bPadded;
  char cBase;
};

TEST(ChangeConsensus, ChangesExactlyTheListedPositionsOfARealAssembly) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython not available";
  struct stat st;
  if (stat(SORVEL_REALDATA "/mira_arab/edit_dir/arab.ace", &st) != 0) GTEST_SKIP() << "no real data";
  sorvelTestTree tree;
  copyRealProject(tree);
  const aceSummary before = biopythonSummary(tree.soWork_ + "/arab.ace");
  ASSERT_EQ(before.mapConsensus.size(), 24u) << before.soText.substr(0, 300);

  const consensusChange aChanges[] = {
      {"arab_c1 10-20 a", "arab_c1", 10, 20, false, 'a'},
      {"arab_c1 *30-*25 N   further words are ignored", "arab_c1", 25, 30, true, 'N'},
      {"  ARAB_C2\t100 *", "arab_c2", 100, 100, false, '*'},
      // a base less, but the unpadded positions of the later lines are
      // those of the consensus as the file gave it
      {"arab_c2 150-152 r", "arab_c2", 150, 152, false, 'r'},
      {"", nullptr, 0, 0, false, 0},
      {"arab_c2 *160-155 y", "arab_c2", 160, 155, false, 'y'},
      {"arab_c3 *1 x", "arab_c3", 1, 1, true, 'x'},
  };
  std::string soFile;
  std::map<std::string, std::string> mapExpected = before.mapConsensus;
  std::map<std::string, std::vector<std::string>> mapExpectedTags = before.mapTags;
  for (const consensusChange& c : aChanges) {
    soFile += std::string(c.szLine) + "\n";
    if (!c.szContig) continue;
    std::string& soCons = mapExpected[c.szContig];
    const std::string& soAsRead = before.mapConsensus.at(c.szContig);
    int nFrom = c.bPadded ? c.nFrom : nPadded(soAsRead, c.nFrom);
    // "*160-155": the left end padded, the right one unpadded
    int nTo = c.bPadded || (c.nFrom == 160) ? c.nTo : nPadded(soAsRead, c.nTo);
    if (c.nFrom == 160) {
      nFrom = 160;
      nTo = nPadded(soAsRead, 155);
    }
    if (nTo < nFrom) std::swap(nFrom, nTo);
    for (int p = nFrom; p <= nTo; ++p) soCons[size_t(p - 1)] = char(tolower((unsigned char)c.cBase));
    mapExpectedTags[c.szContig].push_back("CT " + std::string(c.szContig) + " edit changeConsensus " +
                                          std::to_string(nFrom) + " " + std::to_string(nTo));
  }
  tree.writeFile("work/changes.txt", soFile);
  const sorvelRun r = tree.run({"-changeConsensus", "changes.txt", "-ace", "arab.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;

  const std::string soNew = tree.soWork_ + "/arab.ace.1";
  EXPECT_EQ(soFileContents(tree.soWork_ + "/newAceFile.fof"), soNew + "\n");
  const aceSummary after = biopythonSummary(soNew);
  // every other base of every contig unchanged, the listed ones changed
  EXPECT_TRUE(after.mapConsensus == mapExpected);
  for (const auto& c : mapExpected)
    for (size_t n = 0; n < c.second.size(); ++n)
      if (c.second[n] != after.mapConsensus.at(c.first)[n]) {
        ADD_FAILURE() << c.first << " padded " << n + 1;
        break;
      }
  // an "edit" tag over each range, and the reads as they were. MIRA wrote
  // its consensus tags inside the contigs, where Biopython does not look;
  // the save writes them after the contigs, where it finds them: those are
  // the only other tags.
  size_t nOthers = 0;
  const std::vector<std::string> aNone;
  std::set<std::string> aContigs;
  for (const auto& c : mapExpectedTags) aContigs.insert(c.first);
  for (const auto& c : after.mapTags) aContigs.insert(c.first);
  for (const std::string& soContig : aContigs) {
    const std::vector<std::string>& aListed = after.mapTags.count(soContig) ? after.mapTags.at(soContig) : aNone;
    const std::vector<std::string>& aWanted =
        mapExpectedTags.count(soContig) ? mapExpectedTags.at(soContig) : aNone;
    std::multiset<std::string> aAfter(aListed.begin(), aListed.end());
    for (const std::string& so : aWanted) {
      auto it = aAfter.find(so);
      if (it == aAfter.end()) {
        ADD_FAILURE() << "missing " << so;
        continue;
      }
      aAfter.erase(it);
    }
    for (const std::string& so : aAfter)
      if (so.find(" MIRA ") == std::string::npos) ADD_FAILURE() << "unexpected " << so;
    nOthers += aAfter.size();
  }
  const std::string soInput = soFileContents(tree.soWork_ + "/arab.ace");
  size_t nMiraConsensusTags = 0;
  for (size_t n = soInput.find("\nCT{\n"); n != std::string::npos; n = soInput.find("\nCT{\n", n + 1))
    ++nMiraConsensusTags;
  EXPECT_EQ(nOthers, nMiraConsensusTags);
  EXPECT_TRUE(after.mapReads == before.mapReads);
}

// The small fixture, read without phd files: an error for each kind of bad
// line, and what good lines do.
class ChangeConsensusFixture : public ::testing::Test {
 protected:
  sorvelTestTree tree;
  void SetUp() override {
    tree.writeFile("work/edits.ace", soFileContents(SORVEL_TEST_DATA "/edits.ace"));
    ASSERT_EQ(mkdir((tree.soRoot_ + "/phd_dir").c_str(), 0700), 0);
  }
  sorvelRun run(const std::string& soChanges, std::vector<std::string> aMore = {}) {
    tree.writeFile("work/changes.txt", soChanges);
    std::vector<std::string> aArgs = {"-changeConsensus", "changes.txt", "-ace", "edits.ace", "-nophd"};
    aArgs.insert(aArgs.end(), aMore.begin(), aMore.end());
    return tree.run(aArgs);
  }
};

TEST_F(ChangeConsensusFixture, BadLinesEndTheRunWithTheirMessages) {
  const char szUnpaddedRange[] =
      "the line must look like Contig27 28-30 a where Contig27 is the contig, 28-30 is the range in unpadded "
      "positions, and a is the new base, but your line, ";
  const char szPaddedRange[] =
      "the line must look like Contig27 *28-*30 a where Contig27 is the contig, *28-*30 is the range in padded "
      "positions, and a is the new base, but your line, ";
  const struct {
    const char* szLine;
    std::string soMessage;
  } aCases[] = {
      {"Contig1 12",
       "the line must look like Contig27 28-30 a where Contig27 is the contig, 28-30 is the range in unpadded "
       "positions, and a is the new base, but your line doesn't contain enough words: "},
      {"Contig9 12 a", "contig Contig9 doesn't exist"},
      {"Contig1 1x-5 a", std::string(szUnpaddedRange) + "Contig1 1x-5 a\n has range 1x-5 with left position 1x "
                                                         "which isn't numeric"},
      {"Contig1 3-y a", std::string(szUnpaddedRange) + "Contig1 3-y a\n has range 3-y with right unpadded "
                                                        "position y which isn't numeric"},
      {"Contig1 *1-*y a", std::string(szPaddedRange) + "Contig1 *1-*y a\n has range *1-*y with right padded "
                                                        "position y which isn't numeric"},
      {"Contig1 q a",
       "the line must look like Contig27 28 a where Contig27 is the contig, 28 is the position (or a range of "
       "positions), and a is the new base, but your line, Contig1 q a\n has position q which isn't numeric"},
      {"Contig1 *q a",
       "the line must look like Contig27 *28 a where Contig27 is the contig, *28 is the padded position (or a range "
       "of positions), and a is the new base, but your line, Contig1 *q a\n has position q which isn't numeric"},
      {"Contig1 12 ab", std::string(szUnpaddedRange) + "Contig1 12 ab\n has base ab which is more than one character"},
      {"Contig1 12 5", "base must be a letter or * but is 5"},
      {"Contig1 12 q", "base must be an IUPAC code (acgtn or an ambiguity code), x or * but is q"},
      {"Contig1 0 a", "Contig1 goes from 1 to 38 but range 0 is outside this"},
      {"contig1 *39-*41 a", "Contig1 goes from 1 to 38 but range *39-*41 is outside this"},
  };
  for (const auto& c : aCases) {
    // the bad line comes third, after a good line and a blank one
    const sorvelRun r = run(std::string("Contig1 5 g\n   \n") + c.szLine + "\n");
    EXPECT_EQ(r.nStatus, 1) << c.szLine;
    EXPECT_NE(r.soErr.find("Fatal sorvel error: " + c.soMessage + "\nline: 3\n" + c.szLine), std::string::npos)
        << c.szLine << "\n" << r.soErr;
    EXPECT_FALSE(soFileContents(tree.soWork_ + "/edits.ace.1").size()) << c.szLine;
  }
}

// Every line's unpadded position is one of the consensus as the ace file
// gave it: a line that makes a base a pad, or a pad a base, moves no later
// line to another column.
TEST_F(ChangeConsensusFixture, UnpaddedPositionsAreThoseOfTheFileAsRead) {
  const struct {
    const char* szChanges;
    const char* szContig2;  // Contig2 was GGCCAATT
  } aCases[] = {
      {"Contig2 2 *\nContig2 4 t\n", "G*CtAATT"},
      {"Contig2 2-3 *\nContig2 5 c\nContig2 *8 *\nContig2 7 g\n", "G**CcAg*"},
  };
  for (const auto& c : aCases) {
    const sorvelRun r = run(c.szChanges);
    ASSERT_EQ(r.nStatus, 0) << c.szChanges << r.soErr;
    const std::string soNew = soFileContents(tree.soWork_ + "/edits.ace.1");
    const size_t nAt = soNew.find("\nCO Contig2 ");
    ASSERT_NE(nAt, std::string::npos) << soNew;
    EXPECT_EQ(soNew.substr(soNew.find('\n', nAt + 1) + 1, 8), c.szContig2) << c.szChanges;
    unlink((tree.soWork_ + "/edits.ace.1").c_str());
  }
}

// Lines that are no text at all (a NUL would hide the rest of the line from
// its words; a megabyte of binary junk) are refused with their line.
TEST_F(ChangeConsensusFixture, JunkLinesAreRefusedWithTheirLine) {
  std::string soJunk(1 << 20, 'x');
  for (size_t n = 0; n < soJunk.size(); n += 7) soJunk[n] = char(n % 31 + 1);
  const struct {
    const char* szCase;
    std::string soLine;
    const char* szMessage;
  } aCases[] = {
      {"NUL after a good start", std::string("Contig1 12 a\0Contig1 13 c", 25),
       "line 3 of changes.txt holds a byte that is not text (0x00 at column 13)"},
      {"a megabyte of junk", soJunk, "line 3 of changes.txt holds a byte that is not text (0x01 at column 1)"},
  };
  for (const auto& c : aCases) {
    const sorvelRun r = run("Contig1 5 g\n   \n" + c.soLine + "\n");
    EXPECT_EQ(r.nStatus, 1) << c.szCase;
    EXPECT_NE(r.soErr.find(std::string("Fatal sorvel error: ") + c.szMessage), std::string::npos)
        << c.szCase << "\n" << r.soErr.substr(0, 2000);
    EXPECT_LT(r.soErr.size(), 100000u) << c.szCase << ": the junk is not echoed";
    EXPECT_FALSE(soFileContents(tree.soWork_ + "/edits.ace.1").size()) << c.szCase;
  }
}

TEST_F(ChangeConsensusFixture, NamesOfAContigRangesAndANewFileName) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython not available";
  const aceSummary before = biopythonSummary(tree.soWork_ + "/edits.ace");
  ASSERT_EQ(mkdir((tree.soWork_ + "/sub").c_str(), 0700), 0);
  // 1, contig1 and CONTIG1 name Contig1; 30-28 is 28-30
  const sorvelRun r = run("1 2 c\ncontig1 4-3 g\nCONTIG1 *11 t\n", {"-newAceFilename", "sub/new(1).ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(soFileContents(tree.soWork_ + "/newAceFile.fof"), "sub/new(1).ace\n");
  const aceSummary after = biopythonSummary(tree.soWork_ + "/sub/new(1).ace");
  std::string soExpected = before.mapConsensus.at("Contig1");
  soExpected[1] = 'c';
  soExpected[2] = soExpected[3] = 'g';
  soExpected[10] = 't';  // the pad became a base
  EXPECT_EQ(after.mapConsensus.at("Contig1"), soExpected);
  EXPECT_EQ(after.mapTags.at("Contig1").size(), before.mapTags.at("Contig1").size() + 3);

  // a file of blank lines only still saves the next version and names it
  const sorvelRun rBlank = run("\n  \n\t\n");
  ASSERT_EQ(rBlank.nStatus, 0) << rBlank.soErr;
  EXPECT_EQ(soFileContents(tree.soWork_ + "/newAceFile.fof"), tree.soWork_ + "/edits.ace.1\n");
  EXPECT_TRUE(biopythonSummary(tree.soWork_ + "/edits.ace.1").mapConsensus == before.mapConsensus);
}

// This program's own reader on an ace file, in a child: the same items as
// the Biopython summary.
std::string soOwnSummary(const sorvelTestTree& tree, const std::string& soAce) {
  const std::string soOut = tree.soRoot_ + "/own.txt";
  EXPECT_EXIT(
      {
        startRunIn(tree);
        sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
        saveTagTypes(sorvelResources::pCurrentResources_);
        new SorVel();
        SorVel::pGlobalSorVel_->openAssemblyFile(soAce.c_str());
        Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
        FILE* pFile = fopen(soOut.c_str(), "w");
        fprintf(pFile, "ASSEMBLY %d %d\n", pAssembly->nNumContigs(), pAssembly->nNumberOfReads_);
        for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
          Contig* pContig = pAssembly->pGetContig(n);
          std::string soCons;
          for (int p = 1; p <= pContig->length(); ++p) soCons += char(tolower((*pContig)[p].cBase_));
          fprintf(pFile, "CONTIG %s %s\n", pContig->soGetName().data(), soCons.c_str());
          std::vector<std::string> aReads;
          for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) {
            LocatedFragment* pRead = pContig->apLocatedFragment_[r];
            std::string soBases;
            for (int i = 1; i <= pRead->length(); ++i) soBases += char(tolower((*pRead)[i].cBase_));
            aReads.push_back("READ " + std::string(pRead->soGetName().data()) + (pRead->bComplemented_ ? " C " : " U ") +
                             std::to_string(pRead->nGetAlignStart()) + " " + soBases);
          }
          std::sort(aReads.begin(), aReads.end());
          for (const std::string& so : aReads) fprintf(pFile, "%s\n", so.c_str());
        }
        fclose(pFile);
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
  return soFileContents(soOut);
}

std::string soWithoutTags(const std::string& soSummary) {
  std::istringstream in(soSummary);
  std::string soLine, soOut;
  while (std::getline(in, soLine))
    if (soLine.rfind("CT ", 0) != 0) soOut += soLine + "\n";
  return soOut;
}

// "" when the texts are equal, else the first line where they differ.
std::string soFirstDifferentLine(const std::string& so1, const std::string& so2) {
  std::istringstream in1(so1), in2(so2);
  std::string s1, s2;
  for (int n = 1;; ++n) {
    const bool b1 = bool(std::getline(in1, s1)), b2 = bool(std::getline(in2, s2));
    if (!b1 && !b2) return "";
    if (!b1 || !b2 || s1 != s2)
      return "line " + std::to_string(n) + ":\n" + s1.substr(0, 200) + "\n" + s2.substr(0, 200);
  }
}

TEST(FixConsensus, WritesTheNextVersionThatBothReadersReadWithTheSameReads) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython not available";
  struct stat st;
  if (stat(SORVEL_REALDATA "/mira_arab/edit_dir/arab.ace", &st) != 0) GTEST_SKIP() << "no real data";
  sorvelTestTree tree;
  copyRealProject(tree);
  // the versions present in its directory are passed over
  for (const char* sz : {"arab.ace.3", "arab.ace.4", "arab.ace.7"}) tree.writeFile(std::string("work/") + sz, "");
  const sorvelRun r = tree.run({"-fixConsensus", "-ace", "arab.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(std::count(r.soOut.begin(), r.soOut.end(), '\n') >= 1 &&
                r.soOut.find("writing new ace file arab.ace.8\n") != std::string::npos &&
                r.soOut.find("writing new ace file") == r.soOut.rfind("writing new ace file"),
            true)
      << r.soOut;

  const std::string soNew = tree.soWork_ + "/arab.ace.8";
  const aceSummary before = biopythonSummary(tree.soWork_ + "/arab.ace");
  const aceSummary after = biopythonSummary(soNew);
  EXPECT_TRUE(after.mapReads == before.mapReads);
  // each changed base has its tag naming the old base
  int nChanged = 0, nTags = 0;
  for (const auto& c : before.mapConsensus) {
    const std::string& soNewCons = after.mapConsensus.at(c.first);
    ASSERT_EQ(soNewCons.size(), c.second.size());
    for (size_t n = 0; n < c.second.size(); ++n) nChanged += c.second[n] != soNewCons[n];
  }
  for (const auto& t : after.mapTags)
    for (const std::string& so : t.second) nTags += so.find(" automatedEdit sorvel ") != std::string::npos;
  EXPECT_GT(nChanged, 0);
  EXPECT_EQ(nTags, nChanged);
  EXPECT_NE(soFileContents(soNew).find("old base: "), std::string::npos);

  // this program's reader and Biopython's read the new file alike
  EXPECT_EQ(soFirstDifferentLine(soOwnSummary(tree, soNew), soWithoutTags(after.soText)), "");
}

TEST(FixConsensus, ANewAceFileNameIsRaisedAboveItsVersionsInItsOwnDirectory) {
  sorvelTestTree tree;
  tree.writeFile("work/edits.ace", soFileContents(SORVEL_TEST_DATA "/edits.ace"));
  ASSERT_EQ(mkdir((tree.soRoot_ + "/phd_dir").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((tree.soWork_ + "/out").c_str(), 0700), 0);
  tree.writeFile("work/out/y(1).ace.3", "");
  const sorvelRun r = tree.run({"-fixConsensus", "-ace", "edits.ace", "-nophd", "-newAceFilename", "out/y(1).ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soOut.find("writing new ace file out/y(1).ace.4\n"), std::string::npos) << r.soOut;
  EXPECT_NE(soFileContents(tree.soWork_ + "/out/y(1).ace.4").find("CO Contig1"), std::string::npos);
}

// An old-format file's read tags and whole-assembly items after its contigs
// are read like its consensus tags, and so saved with them.
TEST(FixConsensus, TheBlocksAfterTheContigsOfAnOldFormatFileAreKept) {
  sorvelTestTree tree;
  tree.writeFile("work/x.ace", soFileContents(SORVEL_TEST_DATA "/oldFormat.ace") +
                                   "\nRT{\nreadA comment someProgram 2 4 990415:101010\nCOMMENT{\non readA\nC}\n}\n"
                                   "\nWA{\nphrapCommand someProgram 990415:101010\nassembled with care\n}\n");
  ASSERT_EQ(mkdir((tree.soRoot_ + "/phd_dir").c_str(), 0700), 0);
  const sorvelRun r = tree.run({"-fixConsensus", "-ace", "x.ace", "-nophd"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string soNew = soFileContents(tree.soWork_ + "/x.ace.1");
  for (const char* sz : {"\nCT{\nContig1 comment someProgram 3 8 990415:101010\nCOMMENT{\nan old tag\nC}\n}\n",
                         "\nRT{\nreadA comment someProgram 2 4 990415:101010\nCOMMENT{\non readA\nC}\n}\n",
                         "\nWA{\nphrapCommand someProgram 990415:101010\nassembled with care\n}\n"})
    EXPECT_NE(soNew.find(sz), std::string::npos) << sz << "\n" << soNew;
}

}  // namespace
