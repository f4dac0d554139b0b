// The problems file's reader, the navigator's list lines, its Prev and Next
// steps and its saved list.
#include <gtest/gtest.h>

#include "bamView.h"
#include "bvFindProblems.h"
#include "bvNavigatorList.h"
#include "bvProblemsFile.h"
#include "featuresTestSupport.h"
#include "vek_exception.h"

namespace {

// A BAM view that knows the references chr1 and chr2.
class knownReferences {
 public:
  // Public so tests can pass the view straight to readProblemsFile, which looks up each data
  // line's reference name in aReferenceSequenceNames_.
  bamView bv_;
  knownReferences() : bv_("", "", "", "") {
    pFeaturesTestParameters();
    // Appended in this order, so chr1 has index 0 and chr2 index 1; the tests expect these indexes
    // from the reader, and the list lines turn index 0 back into "chr1".
    bv_.aReferenceSequenceNames_.append("chr1");
    bv_.aReferenceSequenceNames_.append("chr2");
  }
};

// The @SQ lines' AS indexes run 0 then 1, as the reader requires (MalformedFilesAreRefused shows
// what happens when they do not).
const char szHeader[] =
    "@CO\tonly printing BVFindProblems parameters that are different than the defaults\n"
    "@SQ\tSN:chr1\tLN:100\tAS:0\n@SQ\tSN:chr2\tLN:50\tAS:1\n";

TEST(ProblemsFile, ReadsDataLinesOfKnownReferences) {
  knownReferences k;
  messageCatcher messages;
  const std::string soDir = soMakeTempDir();
  const std::string soFile = soDir + "/p.txt";
  // The chr3 line names a reference the view lacks. The chr2 line has an empty field, spaces
  // around the start, and extra tab-separated text after the description; it is expected back with
  // start 7 and description "with a tab".
  writeTextFile(soFile, std::string(szHeader) +
                            "chr1\t5\t9\t+\tread depth 200 too high\n"
                            "chr3\t1\t2\t+\tunknown\n"
                            "chr2\t\t 7 \t7\t-\twith a tab\tafter it  \n");
  bv2GotoItemList aItems(1000);
  readProblemsFile(soFile.c_str(), k.bv_, aItems);
  // Two items, not three: the unknown reference is skipped with a message instead of stopping the
  // read.
  ASSERT_EQ(aItems.length(), 2);
  EXPECT_EQ(aItems[0]->nReferenceIndex_, 0);
  EXPECT_EQ(std::make_pair(aItems[0]->nStart_, aItems[0]->nEnd_), std::make_pair(5, 9));
  EXPECT_EQ(std::string(aItems[1]->soDescription_.data()), "with a tab");
  EXPECT_EQ(aItems[1]->nStart_, 7);
  // messageCatcher holds every message raised during the read; the chr3 line must produce exactly
  // one.
  ASSERT_EQ(messageCatcher::aMessages().size(), 1u);
  EXPECT_EQ(messageCatcher::aMessages()[0],
            "couldn't find reference sequence chr3 in the fof used to display this BAM file so "
            "will not navigate to it.  Line:\nchr3\t1\t2\t+\tunknown\n");
  // The list lines: the description starts in column 32.
  EXPECT_EQ(std::string(aItems[0]->soGetDescription().data()),
            "    chr1          5-9          read depth 200 too high");
  // When start equals end only one number is shown ("7" rather than "7-7"), and the start still
  // ends in column 19.
  EXPECT_EQ(std::string(aItems[1]->soGetDescription().data()),
            "    chr2          7            with a tab");
  // Arguments are start, end, reference index and description. Digits are grouped with commas. The
  // dash stays in column 20, so "12,345" fills columns 14 to 19 and the description still begins
  // in column 32.
  bv2GotoItem large(12345, 1234567, 0, "d");
  EXPECT_EQ(std::string(large.soGetDescription().data()), "    chr1     12,345-1,234,567  d");
  // The items are heap-allocated; clearAndDestroy deletes them as well as emptying the list.
  aItems.clearAndDestroy();
}

TEST(ProblemsFile, MalformedFilesAreRefused) {
  knownReferences k;
  const std::string soDir = soMakeTempDir();
  // Start of every message about a bad @SQ header line; each header case adds its own detail after
  // it.
  const std::string soForm = "line should be of the form @SQ(tab)SN:(reference_name)(tab)AS:(index)";
  const std::string soData =
      "line should be of form (reference name)(tab)(ref start)(tab)(ref end)(tab)(+ or -)(tab)"
      "(description of problem) ";
  // Each case is a whole file and the opening of the message readProblemsFile must throw for it.
  const struct {
    std::string soText;
    std::string soMessage;  // the message's start
  } aCases[] = {
      {"@SQ\tSN:chr1\tAS:1\nchr1\t1\t2\t+\td\n",
       soForm + " and index values should be sequential starting at 0.  For this line, index "
                "should be 0 but is not.  line=\n@SQ\tSN:chr1\tAS:1\n file: FILE"},
      {"@SQ\tSN:chr1\nchr1\t1\t2\t+\td\n", soForm + " and index values should be sequential"},
      {"@SQ SN:chr1\tAS:0\nchr1\t1\t2\t+\td\n",
       soForm + " but @SQ is not followed by a tab: @SQ SN:chr1\tAS:0\n"},
      {"@SQ\tSN:chr1\tAS:x\nchr1\t1\t2\t+\td\n",
       soForm + " but index is not numeric \nline= @SQ\tSN:chr1\tAS:x\n file FILE"},
      {"@SQ\tAS:0\nchr1\t1\t2\t+\td\n",
       soForm + " but can't find SN: after @SQ(tab)\nline = @SQ\tAS:0\n file: FILE"},
      {szHeader, "could not find any data lines in this file"},
      {std::string(szHeader) + "chr1\t1\t2\t+\n",
       soData + "but there aren't enough tab-deliminted fields.  Line is:\nchr1\t1\t2\t+\n"},
      {std::string(szHeader) + "chr1\tx\t2\t+\td\n",
       soData + "but ref start is not numeric.  Line is:\nchr1\tx\t2\t+\td\n"},
      {std::string(szHeader) + "chr1\t1\t2x\t+\td\n",
       soData + "but ref end is not numeric.  Line is:\nchr1\t1\t2x\t+\td\n"},
      {std::string(szHeader) + "chr1\t1\t2\t+\td\n\n",
       soData + "but there aren't enough tab-deliminted fields."},
  };
  const std::string soFile = soDir + "/p.txt";
  for (const auto& c : aCases) {
    writeTextFile(soFile, c.soText);
    std::string soExpected = c.soMessage;
    // A case may hold FILE where the message names the file; it is replaced with the real
    // temporary path before comparing.
    const size_t nFile = soExpected.find("FILE");
    if (nFile != std::string::npos) soExpected.replace(nFile, 4, soFile);
    bv2GotoItemList aItems(10);
    try {
      readProblemsFile(soFile.c_str(), k.bv_, aItems);
      // Reaching here means the file was read without an exception.
      ADD_FAILURE() << "accepted: " << c.soText;
    } catch (const InputDataError& e) {
      // compare(0, size, expected) == 0 checks only that the message begins with the expected
      // text, so a case can give just an opening. The last case shows that a trailing empty line
      // is taken as a data line with too few fields.
      EXPECT_EQ(std::string(e.szGetMessage()).compare(0, soExpected.size(), soExpected), 0)
          << e.szGetMessage() << "\nwanted: " << soExpected;
    }
    aItems.clearAndDestroy();
  }
}

TEST(ProblemsFile, HeaderListsOnlyChangedSettings) {
  // With the test parameters in place no BVFindProblems setting differs from its default, so only
  // the two fixed @CO lines are expected.
  pFeaturesTestParameters();
  EXPECT_EQ(std::string(soChangedBVFindProblemsParameters().data()),
            "@CO\tonly printing BVFindProblems parameters that are different than the defaults\n"
            "@CO\tto see defaults, type sorvel -printSorvelrcResources | grep BVFindProblems\n");
}

TEST(Navigator, PrevAndNextSteps) {
  // Each row gives the item count, the current selection, the direction (true for Prev), the
  // expected target index and whether the bell flag should be set.
  const struct {
    int nItems, nSelected;
    bool bPrev;
    int nTarget;
    bool bBell;
  } aCases[] = {
      {3, 0, false, 0, false}, {3, 0, true, 2, false},  {3, 2, false, 2, false},
      {3, 2, true, 0, false},  {3, 3, false, 2, true},  {3, 1, true, 0, true},
  };
  for (const auto& c : aCases) {
    // Reset before each call, so the row checks whether nGetPrevNextTarget itself sets the flag.
    bool bBell = false;
    EXPECT_EQ(nGetPrevNextTarget(c.nItems, c.nSelected, c.bPrev, bBell), c.nTarget)
        << c.nSelected << c.bPrev;
    EXPECT_EQ(bBell, c.bBell);
  }
}

// The saved file holds, one per line, the same text soGetDescription gives. The second item's
// start (20) is after its end (10), and it is written "20-10" as given; reference index 1 is shown
// as chr2.
TEST(Navigator, SavedListIsTheShownLines) {
  knownReferences k;
  const std::string soDir = soMakeTempDir();
  bv2GotoItemList aItems(3);
  aItems.append(new bv2GotoItem(1, 1, 0, "a"));
  aItems.append(new bv2GotoItem(20, 10, 1, "start after end"));
  aItems.append(new bv2GotoItem(3, 4, 0, "c"));
  saveNavigatorList2(aItems, (soDir + "/list.txt").c_str());
  EXPECT_EQ(soReadTextFile(soDir + "/list.txt"),
            "    chr1          1            a\n"
            "    chr2         20-10         start after end\n"
            "    chr1          3-4          c\n");
  try {
    // A path in a directory that does not exist cannot be opened, so InputDataError is expected.
    saveNavigatorList2(aItems, (soDir + "/no/such/dir/list.txt").c_str());
    ADD_FAILURE();
  } catch (const InputDataError& e) {
    // index(...) == 0 checks that the message begins with "could not open file <path> due to error
    // "; the reason that follows varies.
    EXPECT_EQ(e.getMessage().index("could not open file " + RWCString(soDir.c_str()) +
                                   "/no/such/dir/list.txt due to error "),
              0)
        << e.szGetMessage();
  }
  aItems.clearAndDestroy();
}

}  // namespace
