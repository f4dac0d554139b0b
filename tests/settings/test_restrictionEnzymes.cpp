/*
 * Tests how makeListOfRestrictionEnzymes builds the restriction enzyme list on the shared test
 * parameters. It covers the built-in table alone, the table extended from a user file, and how the
 * common-enzyme setting is matched against the combined list. The helpers read names off
 * apRestrictionEnzymes_ or look one up by name. enzymeSettings changes the two enzyme settings for
 * a single scope and restores them from builtInRecord() afterwards, so later tests see the
 * defaults again. Messages raised during a build are read back through
 * messageCollector::aMessages() and compared as whole strings. The last test compares the built-in
 * sites with Biopython when python3 and that library are present, and skips otherwise.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "parametersTestSupport.h"

namespace {

// Copies the names in list order, so tests can check both order and contents with plain
// std::vector comparisons.
std::vector<std::string> aNames(const sorvelParameters* pCP) {
  std::vector<std::string> a;
  for (int n = 0; n < pCP->apRestrictionEnzymes_.length(); ++n)
    a.push_back(pCP->apRestrictionEnzymes_[n]->soName_.data());
  return a;
}

// Linear scan by exact name; it returns nullptr when no enzyme matches, which is why callers
// assert non-null before dereferencing.
const restrictionEnzyme* pFind(const sorvelParameters* pCP, const char* szName) {
  for (int n = 0; n < pCP->apRestrictionEnzymes_.length(); ++n)
    if (pCP->apRestrictionEnzymes_[n]->soName_ == szName) return pCP->apRestrictionEnzymes_[n];
  return nullptr;
}

// Scope guard: the constructor points the additional-enzymes file at szFile and, only when
// szCommon is given, replaces the common list. The destructor restores both from the built-in
// record, even if only the file was changed.
struct enzymeSettings {
  explicit enzymeSettings(const char* szFile, const char* szCommon = nullptr) {
    sorvelParameters* pCP = pTestParameters();
    pCP->filFileOfAdditionalRestrictionEnzymes_ = szFile;
    // A null szCommon leaves the current common list untouched.
    if (szCommon) pCP->soCommonRestrictionEnzymes_ = szCommon;
  }
  ~enzymeSettings() {
    sorvelParameters* pCP = pTestParameters();
    pCP->filFileOfAdditionalRestrictionEnzymes_ = builtInRecord().filFileOfAdditionalRestrictionEnzymes_;
    pCP->soCommonRestrictionEnzymes_ = builtInRecord().soCommonRestrictionEnzymes_;
  }
};

}  // namespace

TEST(RestrictionEnzymes, BuiltInListIsSortedInByteOrderWithTheCommonOnes) {
  sorvelParameters* pCP = pTestParameters();
  messageCollector messages;
  pCP->makeListOfRestrictionEnzymes();
  pCP->makeListOfRestrictionEnzymes();  // rebuilt from scratch each time
  EXPECT_TRUE(messageCollector::aMessages().empty());

  // If the second call above appended instead of rebuilding, this count would be 956 rather than
  // 478.
  std::vector<std::string> a = aNames(pCP);
  ASSERT_EQ(a.size(), 478u);
  EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 9),
            (std::vector<std::string>{"AatI", "AatII", "AauI", "Acc113I", "Acc16I", "Acc65I",
                                      "AccB1I", "AccB7I", "AccI"}));
  EXPECT_EQ(a[476], "XspI");
  EXPECT_EQ(a[477], "Zsp2I");
  // A strict strcmp order means plain byte order, with uppercase letters sorting before lowercase
  // ones, and no repeated names in the built-in table.
  for (size_t i = 1; i < a.size(); ++i) EXPECT_LT(strcmp(a[i - 1].c_str(), a[i].c_str()), 0);
  EXPECT_EQ(std::string(pFind(pCP, "NciI")->soBases_.data()), "ccsgg");

  std::string soCommon;
  for (int n = 0; n < pCP->aCommonRestrictionEnzymes_.length(); ++n)
    soCommon += std::string(pCP->aCommonRestrictionEnzymes_[n].data()) + " ";
  // Common enzymes keep the order written in the setting, not the sorted order of the full list.
  EXPECT_EQ(soCommon, "BglII EcoRV NsiI HindIII BamHI XhoI PstI ");
}

TEST(RestrictionEnzymes, FileEnzymesAreAddedAndBadLinesRefused) {
  std::string soDir = soMakeTempDir();
  std::string soFile = soDir + "/enzymes.txt";
  std::ofstream(soFile) << "MyEnzI GGATCC\n"
                           "MyEnzII ccsgg\n"
                           "MyEnzIII ccbgg\n"
                           "\n"
                           "Three acgt words\n"
                           "OnlyAName\n"
                           "LastLine TTAA";
  sorvelParameters* pCP = pTestParameters();
  enzymeSettings settings(soFile.c_str(), "BglII ecori MyEnzI");
  messageCollector messages;
  pCP->makeListOfRestrictionEnzymes();

  // Four entries are accepted (MyEnzI, MyEnzII, Three, LastLine). MyEnzIII is refused because b is
  // outside the allowed letters, and the empty line and OnlyAName are refused for having fewer
  // than two words.
  EXPECT_EQ(pCP->apRestrictionEnzymes_.length(), 478 + 4);
  ASSERT_NE(pFind(pCP, "MyEnzI"), nullptr);
  // Bases are stored lower-cased: GGATCC becomes ggatcc.
  EXPECT_EQ(std::string(pFind(pCP, "MyEnzI")->soBases_.data()), "ggatcc");
  ASSERT_NE(pFind(pCP, "MyEnzII"), nullptr);  // s is IUPAC, as in the built-in table
  EXPECT_NE(pFind(pCP, "Three"), nullptr);
  EXPECT_NE(pFind(pCP, "LastLine"), nullptr);
  EXPECT_EQ(pFind(pCP, "MyEnzIII"), nullptr);
  std::vector<std::string> a = aNames(pCP);
  // This check uses LE rather than LT, so it allows equal neighbours once file entries are merged
  // in.
  for (size_t i = 1; i < a.size(); ++i) EXPECT_LE(strcmp(a[i - 1].c_str(), a[i].c_str()), 0);

  const std::string soForm = " but should be of the form \"EcoRI GAATTC\" with just 2 words "
                             "separated by whitespace";
  std::vector<std::string> aExpected = {
      "line 3 in file " + soFile + " contains MyEnzIII ccbgg\n" + soForm +
          " where the second word should contist just of the characters acgkmnrtwysdh",
      "line 4 in file " + soFile + " contains \n" + soForm,
      "line 6 in file " + soFile + " contains OnlyAName\n" + soForm,
      "sorvel.commonRestrictionEnzymes: BglII ecori MyEnzI but ecori was not found in complete "
      "list of enzymes, neither in Sorvel's internal list nor in the file supplied with "
      "sorvel.fileOfAdditionalRestrictionEnzymes (if any)",
  };
  // File lines are reported in file order, and the common-list message comes after all of them.
  EXPECT_EQ(messageCollector::aMessages(), aExpected);
  // The unknown name ecori is dropped without stopping the build. BglII and MyEnzI remain in
  // setting order, which shows that enzymes from the file can be named as common.
  ASSERT_EQ(pCP->aCommonRestrictionEnzymes_.length(), 2);
  EXPECT_EQ(pCP->aCommonRestrictionEnzymes_[1], RWCString("MyEnzI"));
  remove(soFile.c_str());
  rmdir(soDir.c_str());
}

TEST(RestrictionEnzymes, MissingFileAndHugeUserTextsGiveMessagesThatFit) {
  sorvelParameters* pCP = pTestParameters();
  {
    enzymeSettings settings("no-such-enzymes.txt");
    messageCollector messages;
    pCP->makeListOfRestrictionEnzymes();
    // A file that cannot be opened adds nothing and leaves exactly the 478 built-in enzymes.
    EXPECT_EQ(pCP->apRestrictionEnzymes_.length(), 478);
    EXPECT_EQ(messageCollector::aMessages(),
              std::vector<std::string>{
                  "the resource sorvel.fileOfAdditionalRestrictionEnzymes: no-such-enzymes.txt "
                  "could not open no-such-enzymes.txt for reading so not including these "
                  "resources"});
  }
  std::string soDir = soMakeTempDir();
  std::string soFile = soDir + "/long.txt";
  std::string soHuge(30000, 'Q');
  // One line made of two 30000-character words of Q; Q is not an allowed base letter, so the line
  // is refused by the second-word check.
  std::ofstream(soFile) << soHuge << " " << soHuge << "\n";
  {
    enzymeSettings settings(soFile.c_str(), (soHuge + " BamHI").c_str());
    messageCollector messages;
    pCP->makeListOfRestrictionEnzymes();
    // Exactly two messages are expected: the refused file line and the unknown 30000-character
    // common name. BamHI is still found, hence the single common enzyme checked below.
    ASSERT_EQ(messageCollector::aMessages().size(), 2u);
    // Each message stays under 10000 characters even though the text it quotes is 30000 long.
    for (const std::string& so : messageCollector::aMessages()) EXPECT_LT(so.size(), 10000u);
    // rfind with position 0 tests whether the message starts with that prefix.
    EXPECT_EQ(messageCollector::aMessages()[0].rfind("line 1 in file ", 0), 0u);
    EXPECT_NE(messageCollector::aMessages()[0].find("should contist just of the characters"),
              std::string::npos);
    EXPECT_NE(messageCollector::aMessages()[1].find("(if any)"), std::string::npos);
    EXPECT_EQ(pCP->aCommonRestrictionEnzymes_.length(), 1);
  }
  remove(soFile.c_str());
  rmdir(soDir.c_str());
}

// Compares the built-in sites with Biopython's restriction dictionary.
TEST(RestrictionEnzymes, BuiltInSitesAgreeWithBiopython) {
  const char* szPython = "/usr/bin/python3";
  // Without an executable at this fixed path, the test skips rather than fails.
  if (access(szPython, X_OK) != 0) GTEST_SKIP() << "no " << szPython;
  // The snippet prints one "name site" line per enzyme, lower-casing the site to match soBases_.
  // stderr is discarded, so a failed import shows only as the exit status or as empty output.
  std::string soCommand = std::string(szPython) +
                          " -c 'from Bio.Restriction import AllEnzymes\n"
                          "for e in AllEnzymes: print(str(e), str(e.site).lower())' 2>/dev/null";
  FILE* pPipe = popen(soCommand.c_str(), "r");
  ASSERT_NE(pPipe, nullptr);
  std::map<std::string, std::string> mapSites;
  char szBuffer[512];
  // Lines without two words are ignored by the extraction below.
  while (fgets(szBuffer, sizeof(szBuffer), pPipe)) {
    std::istringstream is(szBuffer);
    std::string soName, soSite;
    if (is >> soName >> soSite) mapSites[soName] = soSite;
  }
  int nStatus = pclose(pPipe);
  // A nonzero exit status and empty output are both treated as Biopython being absent.
  if (nStatus != 0 || mapSites.empty()) GTEST_SKIP() << "Biopython is not installed";

  // TspRI: the table keeps the two unspecified bases of its cut site.
  const std::set<std::string> setKnownDifferences = {"TspRI"};
  sorvelParameters* pCP = pTestParameters();
  pCP->makeListOfRestrictionEnzymes();
  int nCompared = 0;
  std::set<std::string> setDiffering;
  for (int n = 0; n < pCP->apRestrictionEnzymes_.length(); ++n) {
    const restrictionEnzyme* p = pCP->apRestrictionEnzymes_[n];
    auto it = mapSites.find(p->soName_.data());
    // Enzymes that Biopython does not know are skipped and are counted neither as compared nor as
    // differing.
    if (it == mapSites.end()) continue;
    ++nCompared;
    if (it->second != p->soBases_.data()) setDiffering.insert(it->first);
  }
  // More than 300 names must match, so a nearly empty dictionary cannot let the test pass
  // trivially.
  EXPECT_GT(nCompared, 300);
  // The differing set must equal the known one exactly: a new difference fails this check, and so
  // does TspRI starting to agree.
  EXPECT_EQ(setDiffering, setKnownDifferences);
}
