// The custom navigation file reader: what each kind of region becomes, the
// title and user-defined numbering, and every malformed file's report.
#include <filesystem>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "customNavigation.h"
#include "gotoList.h"
#include "malformedNavFiles.h"
#include "navigationTestSupport.h"
#include "vek_exception.h"

namespace {

// Contig1: 40 bases with a pad column at 11 (so padded 12 is unpadded 11);
// template000004.b1 covers padded 3-22 uncomplemented; r2 covers 1-30
// complemented; r3 sticks out 4 columns left of the consensus.
// Contig2: 20 bases, numbered from 1001 by a startNumberingConsensus tag.
struct readerFixture : ::testing::Test {
  // Declared first so the assembly exists before SetUp fills it; testAssembly's constructor also
  // sets the base tables.
  testAssembly a;
  // Set in SetUp; the contigs are handed to the assembly through addContig.
  Contig* pContig1 = nullptr;
  Contig* pContig2 = nullptr;
  // The private directory for this test's .nav files, made by mkdtemp in SetUp and removed in
  // TearDown.
  std::string sDir;
  // s1 has 41 columns with the pad at 11, so its unpadded length is 40; template000004.b1 takes
  // columns 3-22, r2 takes columns 1-30 (the pad included, so 29 unpadded bases) and r3's 10 bases
  // run from -3 to 6.
  void SetUp() override {
    const std::string s1 = "acgtacgtac*gtacgtacgtacgtacgtacgtacgtacgt";
    pContig1 = a.pAddContig("Contig1", s1);
    a.pAddRead(pContig1, "template000004.b1", s1.substr(2, 20), 3);
    a.pAddRead(pContig1, "r2.b1", s1.substr(0, 30), 1, true);
    a.pAddRead(pContig1, "r3.b1", "ttttacgtac", -3);
    pContig2 = a.pAddContig("Contig2", std::string(20, 'g'));
    // Placed on Contig2's first column with "1001" as its extra data, which the reader uses for
    // titles that ask for user-defined positions.
    tag* pTag = new tag(nullptr, pContig2, "startNumberingConsensus", 1, 1, false, "", "sorvel", "", false);
    pTag->soMiscData_ = "1001";
    pContig2->addConsensusTag(pTag);
    // mkdtemp rewrites the XXXXXX in this writable buffer, so it cannot be a string literal.
    char szDir[] = "/tmp/sorvelNavTestXXXXXX";
    sDir = mkdtemp(szDir);
  }
  // The error_code overload of remove_all reports failure there instead of throwing out of
  // TearDown.
  void TearDown() override { { std::error_code ecRemove; std::filesystem::remove_all(sDir, ecRemove); } }
  // The temporary ofstream is flushed and closed at the end of the statement, so the file is
  // complete before the reader opens it; a name used again overwrites the old file.
  std::string sWrite(const std::string& sName, const std::string& sText) {
    const std::string s = sDir + "/" + sName;
    std::ofstream(s) << sText;
    return s;
  }
};

// A flat copy of a gotoItem's fields so whole lists compare with ==; sRead is empty for a
// consensus region.
struct region {
  std::string sContig, sRead;
  int nPaddedStart, nPaddedEnd, nUnpaddedStart, nUnpaddedEnd;
  std::string sDescription;
  bool operator==(const region& o) const {
    return sContig == o.sContig && sRead == o.sRead && nPaddedStart == o.nPaddedStart &&
           nPaddedEnd == o.nPaddedEnd && nUnpaddedStart == o.nUnpaddedStart && nUnpaddedEnd == o.nUnpaddedEnd &&
           sDescription == o.sDescription;
  }
};

// Lets gtest print a differing region; the "u" marks the unpadded pair.
std::ostream& operator<<(std::ostream& os, const region& r) {
  return os << r.sContig << "/" << r.sRead << " " << r.nPaddedStart << "-" << r.nPaddedEnd << " u"
            << r.nUnpaddedStart << "-" << r.nUnpaddedEnd << " '" << r.sDescription << "'";
}

// Copies each item, then clearAndDestroy frees the items and empties the list, so l can be read
// into again and later counts start from zero.
std::vector<region> aRegions(gotoList& l) {
  std::vector<region> a;
  for (int n = 0; n < l.nGetNumGotoItems(); ++n) {
    const gotoItem* p = l.apGotoItem_[n];
    a.push_back({p->pContig_->soGetName().data(), p->pLocFrag_ ? p->pLocFrag_->soGetName().data() : "",
                 p->nPaddedStart_, p->nPaddedEnd_, p->nUnpaddedStart_, p->nUnpaddedEnd_, p->soDescription_.data()});
  }
  l.apGotoItem_.clearAndDestroy();
  return a;
}

}  // namespace

// Also covers tolerated forms: CRLF ends, blanks after BEGIN_REGION, TYPE in any case, words after
// the two numbers, blank lines between blocks, lines after COMMENT skipped until a line holding
// END_REGION, and no final line end.
TEST_F(readerFixture, EveryKindOfRegionBecomesItsEntry) {
  const std::string s = sWrite("good.nav",
                               "TITLE:   several places\r\n"
                               "\n"
                               "BEGIN_REGION   \r\n"
                               "TYPE: Consensus\n"
                               "CONTIG: Contig1\n"
                               "UNPADDED_CONS_POS: 10 12 extra\n"
                               "COMMENT:    around the pad\n"
                               "END_REGION\n"
                               "   \t\n"
                               "BEGIN_REGION\n"
                               "TYPE: read\n"
                               "CONTIG: Contig9\n"  // another contig's name: the read's own is used
                               "READ: template000004.b1\n"
                               "UNPADDED_READ_POS: 9 7\n"
                               "COMMENT:\n"
                               "TYPE: anything here is skipped\n"
                               "  END_REGION and more\n"
                               "BEGIN_REGION\n"
                               "TYPE: READ\n"
                               "READ: r2.b1\n"
                               "UNPADDED_READ_POS: 1 3\n"
                               "COMMENT: complemented\n"
                               "END_REGION\n"
                               "BEGIN_REGION\n"
                               "TYPE: CONSENSUS\n"
                               "CONTIG: Contig1\n"
                               "PADDED_CONS_POS: 11 11\n"
                               "COMMENT: the pad itself\n"
                               "END_REGION\n"
                               "BEGIN_REGION\n"
                               "TYPE: READ\n"
                               "READ: r3.b1\n"
                               "UNPADDED_CONS_POS: -3 0\n"
                               "COMMENT: before the consensus\n"
                               "END_REGION");  // no line end at the very end
  gotoList l;
  RWCString soTitle;
  readCustomNavigationFile(FileName(s.c_str()), soTitle, &l);
  // The trailing "\r" goes and only the first of the three blanks after the colon is dropped.
  EXPECT_EQ("  several places", std::string(soTitle.data()));
  // Unpadded 10-12 spans the pad, so padded 10-13; UNPADDED_READ_POS 9 7 is taken as 7-9; an empty
  // COMMENT: gives an empty description; padded 11 alone is unpadded 10; r3's columns before the
  // consensus have the same padded and unpadded numbers.
  const std::vector<region> aExpected = {
      {"Contig1", "", 10, 13, 10, 12, "around the pad"},
      // read bases 7-9 of a read starting at padded 3: unpadded 9-11, padded 9-12
      {"Contig1", "template000004.b1", 9, 12, 9, 11, ""},
      // the last three bases of the complemented read, which ends at padded 30
      {"Contig1", "r2.b1", 28, 30, 27, 29, "complemented"},
      {"Contig1", "", 11, 11, 10, 10, "the pad itself"},
      {"Contig1", "r3.b1", -3, 0, -3, 0, "before the consensus"},
  };
  // The entries are compared in the order their regions stand in the file.
  EXPECT_EQ(aExpected, aRegions(l));
}

TEST_F(readerFixture, LongLinesAreReadWhole) {
  // a comment of 20,000 characters stays one line: the comment is whole
  // and the lines after it keep their numbers
  const std::string sComment(20000, 'c');
  const std::string s = sWrite("long.nav", "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\nUNPADDED_CONS_POS: 1 2\n"
                                           "COMMENT: " + sComment + "\nEND_REGION\nBEGIN_REGION\nTYPE: CONSENSUS\n");
  gotoList l;
  RWCString soTitle;
  try {
    readCustomNavigationFile(FileName(s.c_str()), soTitle, &l);
    FAIL();
  } catch (InputDataError& e) {
    EXPECT_NE(std::string::npos, std::string(e.szGetMessage()).find(" at line 8.  \nLine: \n"
                                                                     "premature end of file while looking for "
                                                                     "CONTIG:"));
  }
  // The same list is used again: the failed read above added nothing of its complete first region,
  // so exactly one entry is expected here.
  readCustomNavigationFile(FileName(sWrite("long2.nav", "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\n"
                                                       "UNPADDED_CONS_POS: 1 2\nCOMMENT: " + sComment +
                                                       "\nEND_REGION\n").c_str()),
                           soTitle, &l);
  ASSERT_EQ(1, l.nGetNumGotoItems());
  EXPECT_EQ(sComment, std::string(l.apGotoItem_[0]->soDescription_.data()));
  l.apGotoItem_.clearAndDestroy();
}

// soTitle starts as "old" to show that the reader replaces it, with "" when the file has no title
// text.
TEST_F(readerFixture, TitlesAndFilesWithoutRegions) {
  struct {
    const char* szText;
    const char* szTitle;
  } aCases[] = {{"", ""}, {"TITLE:\n\n  \n", ""}, {"TITLE: only a title\n", "only a title"}};
  for (auto& c : aCases) {
    // Made inside the loop, so the recorded texts are cleared and each case expects exactly one
    // box.
    recordedMessages boxes;
    gotoList l;
    RWCString soTitle = "old";
    readCustomNavigationFile(FileName(sWrite("t.nav", c.szText).c_str()), soTitle, &l);
    EXPECT_EQ(c.szTitle, std::string(soTitle.data()));
    EXPECT_EQ(0, l.nGetNumGotoItems());
    EXPECT_EQ(std::vector<std::string>{"There were no regions in the custom navigation file."},
              recordedMessages::aTexts());
  }
}

// The title's "(User-Defined Positions)" is matched regardless of case, and 1001-1010 under the
// 1001 numbering become consensus positions 1-10.
TEST_F(readerFixture, UserDefinedNumbering) {
  const std::string sBlock =
      "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig2\nUNPADDED_CONS_POS: 1001 1010\nCOMMENT: c\nEND_REGION\n";
  gotoList l;
  RWCString soTitle;
  readCustomNavigationFile(FileName(sWrite("u.nav", "TITLE: hits (User-Defined Positions)\n" + sBlock).c_str()),
                           soTitle, &l);
  EXPECT_EQ((std::vector<region>{{"Contig2", "", 1, 10, 1, 10, "c"}}), aRegions(l));
  // Under a plain title 1001 is taken as a 1-based position beyond Contig2's 20 bases.
  try {
    readCustomNavigationFile(FileName(sWrite("p.nav", "TITLE: plain\n" + sBlock).c_str()), soTitle, &l);
    FAIL();
  } catch (InputDataError& e) {
    EXPECT_EQ("Range of region (1001 to 1010) must be in order and within the range of the contig (1 to 20) "
              "Contig2 and contig starts at (user-defined) 1001.  Put \"(user-defined positions)\" in the title "
              "of the .nav file if you want to use user-defined consensus positions rather than 1-based "
              "consensus positions.\n",
              std::string(e.szGetMessage()));
  }
  // under a user-defined title the limits are user-defined numbers too
  const std::string sOutside = "TITLE: user-defined positions\nBEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig2\n"
                               "UNPADDED_CONS_POS: 1 5\nCOMMENT: c\nEND_REGION\n";
  // This title has no parentheses yet still turns on user-defined numbering, so 1-5 falls below
  // 1001.
  try {
    readCustomNavigationFile(FileName(sWrite("o.nav", sOutside).c_str()), soTitle, &l);
    FAIL();
  } catch (InputDataError& e) {
    EXPECT_EQ("Range of region (1 to 5) must be in order and within the range of the contig (1001 to 1020) "
              "Contig2 trying to use user-defined positions from tag  and contig starts at (user-defined) 1001\n",
              std::string(e.szGetMessage()));
  }
  // Zero because aRegions emptied the list and neither failed read added to it.
  EXPECT_EQ(0, l.nGetNumGotoItems());
}

// The cases are caught as ExceptionBase and only the start of each message is compared: the three
// consensus cases begin with the range text itself, while the read case begins with the reader's
// source-file header; padded 42 fails as Contig1 has 41 columns, and 31 fails as r2 has 29
// unpadded bases.
TEST_F(readerFixture, RangesOutsideTheContigOrTheReadAreRefused) {
  const std::string sHead = "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: Contig1\n";
  struct {
    std::string sText;
    std::string sMessage;
  } aCases[] = {
      {sHead + "UNPADDED_CONS_POS: 0 5\nCOMMENT: c\nEND_REGION\n",
       "Range of region (0 to 5) must be in order and within the range of the contig (1 to 40) Contig1 and contig "
       "starts at 1\n"},
      {sHead + "UNPADDED_CONS_POS: 10 5\nCOMMENT: c\nEND_REGION\n",
       "Range of region (10 to 5) must be in order and within the range of the contig (1 to 40) Contig1 and "
       "contig starts at 1\n"},
      {sHead + "PADDED_CONS_POS: 5 42\nCOMMENT: c\nEND_REGION\n",
       "Range of region (5 to 42 padded) must be in order and within the padded range 1 to 41 of Contig1\n\n"},
      {"BEGIN_REGION\nTYPE: READ\nREAD: r2.b1\nUNPADDED_READ_POS: 1 31\nCOMMENT: c\nEND_REGION\n",
       "Error detected from source file customNavigation at 25\nError in file " + sDir +
           "/r.nav at line 4.  \nLine: UNPADDED_READ_POS: 1 31\nUNPADDED_READ_POS: 31 is not within read r2.b1, "
           "whose unpadded positions are 1 to 29\n"},
  };
  for (auto& c : aCases) {
    gotoList l;
    RWCString soTitle;
    try {
      readCustomNavigationFile(FileName(sWrite("r.nav", c.sText).c_str()), soTitle, &l);
      ADD_FAILURE() << c.sText;
    } catch (ExceptionBase& e) {
      EXPECT_EQ(c.sMessage, std::string(e.szGetMessage()).substr(0, c.sMessage.size())) << c.sText;
    }
  }
  // A read region beyond its read: one box, then a failure already shown.
  recordedMessages boxes;
  gotoList l;
  RWCString soTitle;
  try {
    readCustomNavigationFile(
        FileName(sWrite("x.nav", "BEGIN_REGION\nTYPE: READ\nREAD: template000004.b1\nUNPADDED_CONS_POS: 1 5\n"
                                 "COMMENT: c\nEND_REGION\n")
                     .c_str()),
        soTitle, &l);
    FAIL();
  } catch (SysRequestFailed& e) {
    EXPECT_TRUE(e.bAlreadyShown_);
    EXPECT_EQ("", std::string(e.szGetMessage()));
  }
  EXPECT_EQ(std::vector<std::string>{"Range of the region (1 to 5 in padded coordinates) of read template000004.b1 "
                                     "must be in order and lie within the range of the read (3 to 22)"},
            recordedMessages::aTexts());
}

// Every list starts with one entry of its own, to show that a failed read neither removes it nor
// adds any region of the file.
TEST_F(readerFixture, EveryMalformedFileIsReportedWithItsLine) {
  int nFiles = 0;
  const malformedNavFile* a = aMalformedNavFiles(nFiles);
  for (int n = 0; n < nFiles; ++n) {
    const std::string sPath = sWrite(std::string(a[n].szName) + ".nav", a[n].szText);
    gotoList l;
    l.apGotoItem_.append(new gotoItem(pContig1, nullptr, 1, 1, 1, 1, "kept", true, nullptr));
    RWCString soTitle;
    try {
      readCustomNavigationFile(FileName(sPath.c_str()), soTitle, &l);
      ADD_FAILURE() << a[n].szName;
    } catch (InputDataError& e) {
      // a fault of the file's content: no system error text
      const std::string sExpected = "Error detected from source file customNavigation at ";
      const std::string s = e.szGetMessage();
      // The report must begin with the header, and the expected file, line and message follow it
      // after a line end.
      EXPECT_EQ(0u, s.find(sExpected)) << s;
      const std::string sRest = "Error in file " + sPath + " at line " + std::to_string(a[n].nLine) +
                                ".  \nLine: " + a[n].szLine + "\n" + a[n].szMessage + "\n";
      EXPECT_NE(std::string::npos, s.find("\n" + sRest)) << a[n].szName << ":\n" << s;
      EXPECT_EQ(std::string::npos, s.find("errno")) << s;
    }
    // what was in the list before stays; nothing of the file is added
    EXPECT_EQ(1, l.nGetNumGotoItems()) << a[n].szName;
    l.apGotoItem_.clearAndDestroy();
  }
  gotoList l;
  RWCString soTitle;
  try {
    // A file that cannot be opened is a system failure, reported with its errno text unlike the
    // content faults above.
    readCustomNavigationFile(FileName((sDir + "/missing.nav").c_str()), soTitle, &l);
    FAIL();
  } catch (SysRequestFailed& e) {
    EXPECT_EQ("Unable to open file " + sDir + "/missing.nav\n\nerrno = 2: No such file or directory\n",
              std::string(e.szGetMessage()));
  }
}
