// The aligned reads window's information, sort, highlight and read-list
// commands without a display: their texts, what they change, and what they
// leave alone.
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "assembly.h"
#include "baseTables.h"
#include "contigWinInformation.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "modelWindows.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "vek_exception.h"
#include "windowTestSupport.h"
#include "wholeReadItem.h"

namespace {

// The message boxes, report windows and yes/no questions of a test.
struct windowOutputs {
  // Returns the one shared slot that points at the live windowOutputs. The hooks are replaced with
  // lambdas that capture nothing, so that they fit the plain function-pointer type of
  // pfnShowMessageBox_, and they reach the recorder only through this slot.
  static windowOutputs*& pCurrent() {
    static windowOutputs* p = nullptr;
    return p;
  }
  // Each text is kept in the order it was shown, so the tests can compare whole vectors or look at
  // back().
  std::vector<std::string> aMessages, aReports, aQuestions;
  // Answers for the yes/no questions, used from the front. When the queue is empty, every question
  // is answered Yes.
  std::deque<bool> aAnswers;
  void (*pSavedBox)(Widget, bool, const RWCString&);
  modelWindowHooks savedHooks;
  // The old message-box function and hooks are saved in the initializer list, before the body
  // replaces them, so the destructor can put them back.
  windowOutputs() : pSavedBox(pfnShowMessageBox_), savedHooks(getModelWindowHooks()) {
    pCurrent() = this;
    nNumberOfErrorWindowsCurrentlyUp = 0;
    pfnShowMessageBox_ = [](Widget, bool, const RWCString& so) { pCurrent()->aMessages.push_back(so.data()); };
    // A report is recorded as its title, a space, the row count, a newline and then the text. This
    // is why the tests search for strings such as "Contig Information 30\n".
    getModelWindowHooks().pfnShowReportWindow = [](const RWCString& soTitle, int nRows, const RWCString& so) {
      pCurrent()->aReports.push_back(std::string(soTitle.data()) + " " + std::to_string(nRows) + "\n" + so.data());
    };
    // Each question is recorded before it is answered. With aAnswers = {false, true}, the first
    // question gets No and the second gets Yes.
    getModelWindowHooks().pfnGetAnswerYesNo = [](const RWCString& so) {
      pCurrent()->aQuestions.push_back(so.data());
      if (pCurrent()->aAnswers.empty()) return true;
      const bool b = pCurrent()->aAnswers.front();
      pCurrent()->aAnswers.pop_front();
      return b;
    };
  }
  // Restores what the constructor replaced and empties the shared slot, so only one recorder can
  // be live at a time.
  ~windowOutputs() {
    pfnShowMessageBox_ = pSavedBox;
    getModelWindowHooks() = savedHooks;
    pCurrent() = nullptr;
  }
};

// Qualities are written from base 1 upwards, and bases past the list keep their quality. For
// example, {1, 1, 30} sets bases 1 to 3. On a read placed at column 3, base 3 lies on consensus
// column 5.
void setQualities(Sequence* p, std::initializer_list<int> aQualities) {
  int n = 1;
  for (int q : aQualities) (*p)[n++].ucQuality_ = static_cast<unsigned char>(q);
}

// Read names in the order the view lists its fragments, starting at index 0.
std::vector<std::string> aReadNames(const ContigView* pView) {
  std::vector<std::string> a;
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) a.push_back(pView->pLocatedFragmentGet(n)->soGetName().data());
  return a;
}

// All six reads start at column 3, so cursor column 5 is their third base. g sums to 37: a's 30
// plus d's 7, with the uppercase G counted as g. e's n adds 5. u's alignment is clipped at 4, so
// it is left out of the depth of 5 and reported as one unaligned read.
TEST(WindowCommands, DepthAtTheCursorSumsQualitiesByBaseAndStrand) {
  windowFixture f("acgtacgtacgtacgtacgt");
  LocatedFragment* a = f.model.pAddRead("a", "acgta", 3);
  LocatedFragment* b = f.model.pAddRead("b", "acgta", 3, true);
  LocatedFragment* c = f.model.pAddRead("c", "ac*ta", 3);
  LocatedFragment* d = f.model.pAddRead("d", "acGta", 3);
  LocatedFragment* e = f.model.pAddRead("e", "acnta", 3);
  LocatedFragment* u = f.model.pAddRead("u", "acgta", 3);
  setQualities(a, {1, 1, 30});
  setQualities(b, {1, 1, 98});
  setQualities(c, {1, 1, 99});
  setQualities(d, {1, 1, 7});
  setQualities(e, {1, 1, 5});
  u->nAlignClipEnd_ = 4;  // its clipped tail covers the cursor's column 5
  ContigWin* pWin = f.pOpen(5);
  windowOutputs out;
  pWin->whatIsDepthOfCoverage();
  // Before the cursor is set, the command only asks for a click and computes nothing.
  EXPECT_EQ(out.aMessages, (std::vector<std::string>{"click on the consensus first"}));
  pWin->moveCursorToConsPos(5);
  pWin->whatIsDepthOfCoverage();
  const std::string soWanted =
      "depth at cursor is 5\nsum qualities:\n*: 60 (top: 60 bot: 0)\ng: 37 (top: 37 bot: 0)\nn: 5 (top: 5 bot: 0)"
      "\na: 0 (top: 0 bot: 0)\nc: 0 (top: 0 bot: 0)\nt: 0 (top: 0 bot: 0)\n(sum of qualities does not include 1 "
      "unaligned reads)";
  ASSERT_EQ(out.aMessages.size(), 2u);
  EXPECT_EQ(out.aMessages[1], soWanted);
  EXPECT_EQ(std::string(f.pDisplay()->soMessageAtBottom_.data()), soWanted);

  // the comparator orders kinds by falling sum
  int aSums[6] = {5, 9, 9, 0, 2, 1};
  // The comparator reads the global pSumOfQualities, so it must point at the sums before sorting.
  // With sums {5, 9, 9, 0, 2, 1}, falling order gives 1 and 2 (9), then 0 (5), 4 (2), 5 (1) and 3
  // (0). stable_sort keeps 1 before 2 because equal sums compare as 0.
  int aIndex[6] = {0, 1, 2, 3, 4, 5};
  pSumOfQualities = aSums;
  std::stable_sort(aIndex, aIndex + 6, [](int x, int y) { return nCompareBySumOfQualities(&x, &y) < 0; });
  EXPECT_EQ(std::vector<int>(aIndex, aIndex + 6), (std::vector<int>{1, 2, 0, 4, 5, 3}));
  int x = 1, y = 2;
  EXPECT_EQ(nCompareBySumOfQualities(&x, &y), 0);
}

// Under the SAM flag bits, 99 has both the paired bit (1) and the proper-pair bit (2), while 97
// has only the paired bit. The three malformed items (missing, unlabelled and notnumeric) make up
// the count of 3 for "something wrong".
TEST(WindowCommands, BamFlagsOfTheReadsAtTheCursor) {
  windowFixture f("acgtacgtacgtacgtacgt");
  const struct {
    const char* szRead;
    const char* szData;  // null: no bam item
  } aReads[] = {{"proper", "a.bam\nsample\n\nchr1\nflag 99\n"},  // runs of line ends count as one
                {"improper", "a.bam\ns\nq\nflag  97 \n"},
                {"unpaired", "a.bam\ns\nq\nflag 0\n"},
                {"missing", "a.bam\ns\nq\n"},
                {"unlabelled", "a.bam\ns\nq\nflags 99\n"},
                {"notnumeric", "a.bam\ns\nq\nflag x\n"},
                {"nobam", nullptr}};
  for (const auto& r : aReads) {
    LocatedFragment* p = f.model.pAddRead(r.szRead, "acgta", 3);
    // Each bam item holds its text as lines. The flag line is found even after the empty line in
    // "proper", and extra spaces around 97 are still accepted.
    if (r.szData) p->aWholeReadItems_.append(new wholeReadItem(p, "bam", "test", "000101:000000", r.szData));
  }
  ContigWin* pWin = f.pOpen(5);
  pWin->moveCursorToConsPos(5);
  windowOutputs out;
  // The per-read detail goes to standard output, so it is captured there. Only the counts come
  // back as a message box.
  testing::internal::CaptureStdout();
  pWin->bamInfoAtCursor();
  const std::string soDetail = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.aMessages, (std::vector<std::string>{"\nproper pairs: 1\nimproper pairs: 1\nunpaired: 1\nno bam "
                                                     "information: 1\nsomething wrong with bam info: 3"}));
  for (const char* sz : {"\nproper  proper pair", "\nimproper  paired but not proper", "\nunpaired  unpaired",
                         "\nmissing  flag is missing", "\nunlabelled  flag not labelled",
                         "\nnotnumeric  flag not numeric", "\nnobam  no bam whole read item"})
    EXPECT_NE(soDetail.find(sz), std::string::npos) << sz;
  // The items were made with new, so they are destroyed here, before the fixture's reads go away.
  for (auto& p : f.model.aReads) p->aWholeReadItems_.clearAndDestroy();
}

// "last" is one base at column 10, the last column of the 10-base contig. The report still counts
// it, giving 2 reads, with 10 as both its start and its end.
TEST(WindowCommands, ContigReportCountsAReadOverTheLastColumnOnly) {
  windowFixture f("acgtacgtac");
  f.model.pAddRead("first", "acgta", 1);
  f.model.pAddRead("last", "c", 10, true);
  ContigWin* pWin = f.pOpen(5);
  // Makes the fixture's contig part of the program's open assembly while the report is built.
  openAssembly open({&f.model});
  windowOutputs out;
  pWin->showContigInfo();
  ASSERT_EQ(out.aReports.size(), 1u);
  EXPECT_NE(out.aReports[0].find("Contig Information 30\n"), std::string::npos);
  EXPECT_NE(out.aReports[0].find("number of reads:  2\nfirst    length 5  1  5 \nlast C  length 1  10  10 \n"),
            std::string::npos)
      << out.aReports[0];
}

// The uncalled-peak report says "Please wait..." over its own aligned reads
// window while it goes through the reads, not over the main window.
TEST(WindowCommands, TheUncalledPeakReportWaitsOverItsWindow) {
  windowFixture f("acgtacgtacgtacgtacgt");
  f.model.pAddRead("a", "acgta", 3);
  f.model.pAddRead("b", "gtacg", 7);
  ContigWin* pWin = f.pOpen(5);
  pWin->moveCursorToConsPos(5);
  windowOutputs out;
  // The counter is static because the captureless hook lambda can only reach non-local state. It
  // is reset so that a repeated run starts again at 0.
  static int nMainWindowNotices = 0;
  nMainWindowNotices = 0;
  getModelWindowHooks().pfnShowBusy = [](bool bShow) { nMainWindowNotices += bShow ? 1 : 0; };
  pWin->showUncalledPeakInfo();
  EXPECT_EQ(f.pDisplay()->nPleaseWaitShown_, 1);
  // The notice was shown once on the aligned reads window's own display and is down again by the
  // end.
  EXPECT_EQ(f.pDisplay()->nPleaseWait_, 0);  // and taken away
  EXPECT_EQ(nMainWindowNotices, 0);
  ASSERT_EQ(out.aReports.size(), 1u);
  EXPECT_NE(out.aReports[0].find("quality and uncalled peaks of reads 4\nunpadded pos: 5\n"), std::string::npos)
      << out.aReports[0];
  // b starts at column 7, after the cursor's column 5. It is still listed in the report, marked
  // unaligned there.
  EXPECT_NE(out.aReports[0].find("\nb  unaligned at this cons pos"), std::string::npos) << out.aReports[0];
}

TEST(WindowCommands, ErrorRatesOfTheContigAndOfARegion) {
  // Sets up the error rates per quality that the rates below are summed from.
  setErrorRateFromQuality();
  windowFixture f("acgt*acgtacgtacgtac");
  ContigWin* pWin = f.pOpen(5);
  Contig* pContig = f.model.pContig.get();
  for (int n = 1; n <= pContig->length(); ++n) (*pContig)[n].ucQuality_ = 30;
  // With Phred quality 30, each base has a 1e-3 error chance. Per 10000 bases this prints as
  // 10.00.
  EXPECT_EQ(std::string(pWin->soGetContigErrorRate().data()), " 10.00");  // 1e-3 per base
  for (int n = 1; n <= pContig->length(); ++n) (*pContig)[n].ucQuality_ = n % 2 ? 98 : 99;
  EXPECT_EQ(std::string(pWin->soGetContigErrorRate().data()), "???");
  for (int n = 1; n <= pContig->length(); ++n) (*pContig)[n].ucQuality_ = 0;
  // Quality 0 gives each base an error chance of 1, so the contig rate is the whole 10000 per
  // 10000.
  EXPECT_EQ(std::string(pWin->soGetContigErrorRate().data()), " 10000");

  const struct {
    const char *szLeft, *szRight, *szWanted;
  } aCases[] = {
      {" x", "5", "left consensus position must be numeric"},
      {"5", "", "right consensus position must be numeric"},
      {"0", "5", "left position 0 must not be less than 1, the beginning of the consensus"},
      {"19", "3", "right position 19 must not be more than 18, the end of the consensus"},
      {" 18", "1 ", "total 18.0000 rate  10000 single 18"},
  };
  // Positions are unpadded: the 19-character consensus with one pad ends at 18. Spaces around a
  // number are accepted, and left 18 with right 1 is taken as the whole 18-base span. Since the
  // qualities are still 0, that span has 18.0000 errors.
  for (const auto& c : aCases) {
    errorInfoForRegion info;
    RWCString soMessage;
    const bool bOK = bGetErrorInfoForRegion(pContig, c.szLeft, c.szRight, info, soMessage);
    const std::string so = bOK ? "total " + std::string(info.soTotalErrors.data()) + " rate " +
                                     info.soErrorRate.data() + " single " + info.soSingleSubcloneBases.data()
                               : soMessage.data();
    EXPECT_EQ(so, c.szWanted);
  }
}

TEST(WindowCommands, SortingAtTheCursorAndTheStandingOrder) {
  windowFixture f("acgtacgtacgtacgtacgtacgtacgtacgtacgt");
  LocatedFragment* pLow = f.model.pAddRead("a.low", "acgtacgt", 5);
  LocatedFragment* pHigh = f.model.pAddRead("b.high", "acgtacgt", 5);
  setQualities(pLow, {5, 5, 5, 5, 5, 5, 5, 5});
  setQualities(pHigh, {50, 50, 50, 50, 50, 50, 50, 50});
  // This is the global parameter block. The fixture's windowSettings puts back the two fields
  // changed here when the test ends.
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bShowReadsAlphabetically_ = true;
  pCP->soShowReadsAtCursorSortedHow_ = "none";
  ContigWin* pWin = f.pOpen(10);
  EXPECT_EQ(aReadNames(pWin->pContigView_), (std::vector<std::string>{"a.low", "b.high"}));

  // no cursor: the setting changes, nothing is redrawn
  f.pDisplay()->aCalls_.clear();
  // With no cursor, only the setting is stored. The view neither redraws nor reorders.
  pWin->sortByQualityValuesAtCursor(true);
  EXPECT_EQ(pCP->soShowReadsAtCursorSortedHow_, "quality");
  EXPECT_TRUE(f.pDisplay()->aCalls_.empty());
  EXPECT_EQ(aReadNames(pWin->pContigView_), (std::vector<std::string>{"a.low", "b.high"}));

  pWin->moveCursorToConsPos(8);
  pWin->sortByQualityValuesAtCursor(true);
  // With the cursor on column 8, the read with quality 50 there sorts before the one with quality
  // 5.
  EXPECT_EQ(aReadNames(pWin->pContigView_), (std::vector<std::string>{"b.high", "a.low"}));
  // Turning the sort off sets the setting back to "none" and returns to the standing alphabetical
  // order, which is announced at the bottom.
  pWin->sortByQualityValuesAtCursor(false);
  EXPECT_EQ(pCP->soShowReadsAtCursorSortedHow_, "none");
  EXPECT_EQ(aReadNames(pWin->pContigView_), (std::vector<std::string>{"a.low", "b.high"}));
  EXPECT_EQ(std::string(f.pDisplay()->soMessageAtBottom_.data()), "reads sorted alphabetically");

  // the dialog: "by quality" sorts at the visible cursor; the standing
  // order chosen meanwhile shows only once no order at the cursor applies
  pWin->sortAtCursorSettingChanged("quality");
  EXPECT_EQ(aReadNames(pWin->pContigView_), (std::vector<std::string>{"b.high", "a.low"}));
  // The standing order changes, but the order at the cursor still rules, so the lines stay as they
  // were.
  pWin->sortAlphabeticallyOrByStrandChanged(false);
  EXPECT_FALSE(pCP->bShowReadsAlphabetically_);
  EXPECT_EQ(aReadNames(pWin->pContigView_), (std::vector<std::string>{"b.high", "a.low"}));
  pWin->sortAtCursorSettingChanged("none");
  // Once the cursor order is dropped, the view takes up the standing order chosen meanwhile, which
  // sets cHowSorted_ to 's'.
  EXPECT_EQ(pWin->pContigView_->cHowSorted_, 's');
}

TEST(WindowCommands, HighlightByStringLooksAtEveryReadOverTheCursor) {
  // acgtta fills consensus columns 101 to 106, so cursor 101 is its a. "match" and "padded" both
  // read a, c, g from there. "other" reads a, a, c, and "padTail" has only pads from column 101
  // on.
  windowFixture f(std::string(200, 'a').replace(100, 6, "acgtta").c_str());
  f.model.pAddRead("match", "aacgtta", 100);
  f.model.pAddRead("padded", "a*acgtta", 99);  // a pad at the cursor's column: the bases right of it count
  f.model.pAddRead("short", "aac", 100);       // ends before the string does
  f.model.pAddRead("elsewhere", "acgttaaaa", 150);
  f.model.pAddRead("other", "aactttt", 100);
  f.model.pAddRead("padTail", "a**", 100);  // nothing but pads from the cursor to its end
  ContigWin* pWin = f.pOpen(101);
  pWin->moveCursorToConsPos(101);
  // scrolled far away: the reads over the cursor are not in the window's view
  pWin->scrollToConsensusPos(160);
  ASSERT_EQ(pWin->pContigView_->nWhatLineIsReadOn(f.model.aReads[0].get()), -1);
  windowOutputs out;
  RWCString so = "A*CG";
  // The string is changed in place: lowercased and stripped of pads, so "A*CG" becomes "acg".
  pWin->highlightReadsWithStringAtCursor(so);
  EXPECT_EQ(std::string(so.data()), "acg");
  std::string soHighlighted;
  for (auto& p : f.model.aReads)
    if (p->bHighlighted_) soHighlighted += std::string(p->soGetName().data()) + " ";
  EXPECT_EQ(soHighlighted, "match padded ");
  EXPECT_EQ(out.aMessages, (std::vector<std::string>{"String acg matched 2 reads at cursor position 101"}));
  so = "ggg";
  pWin->highlightReadsWithStringAtCursor(so);
  EXPECT_EQ(out.aMessages.back(),
            "String ggg matched 0 reads at cursor position 101\nCheck that the cursor is correctly placed.");

  // with reads highlighted, the question comes first; No opens nothing
  out.aAnswers = {false, true};
  pWin->maybeHighlightReadsWithStringAtCursor();
  EXPECT_EQ(out.aQuestions, (std::vector<std::string>{"There are already 2 reads highlighted, for example: \nmatch"
                                                      "\npadded\n\n\nDo you still want to continue and add more?"}));
  EXPECT_TRUE(f.pDisplay()->aOpened_.empty());
  pWin->maybeHighlightReadsWithStringAtCursor();
  EXPECT_EQ(f.pDisplay()->aOpened_, (std::vector<std::string>{"highlight with string"}));

  // a string of pads only is empty: it matches only a read without bases
  // from the cursor rightwards
  so = "**";
  // "match" and "padded" stay highlighted from before. Only padTail is new, so the message counts
  // 1.
  pWin->highlightReadsWithStringAtCursor(so);
  soHighlighted.clear();
  for (auto& p : f.model.aReads)
    if (p->bHighlighted_) soHighlighted += std::string(p->soGetName().data()) + " ";
  EXPECT_EQ(soHighlighted, "match padded padTail ");
  EXPECT_EQ(out.aMessages.back(), "String  matched 1 reads at cursor position 101");

  // With the cursor cleared, the command throws InputDataError instead of showing a message.
  pWin->editCursor_.clear();
  try {
    pWin->highlightReadsWithStringAtCursor(so);
    ADD_FAILURE() << "no cursor was accepted";
  } catch (const InputDataError& e) {
    EXPECT_EQ(std::string(e.szGetMessage()).find("The cursor is not set.  You must first set the cursor\n(File '"),
              0u);
  }
}

// t.f and t.r share the template name "t". Their read types are 1 and 2, and they lie in different
// contigs.
TEST(WindowCommands, MatesOfHighlightedReadsInAnotherContig) {
  modelFixture other(std::string(60, 'a').c_str(), "Contig2");
  windowFixture f(std::string(60, 'a').c_str());
  LocatedFragment* pForward = f.model.pAddRead("t.f", std::string(20, 'a').c_str(), 5);
  LocatedFragment* pReverse = other.pAddRead("t.r", std::string(20, 'a').c_str(), 5, true);
  for (LocatedFragment* p : {pForward, pReverse}) {
    p->soTemplateName_ = "t";
    p->bTemplateNameFromWRItem_ = true;
  }
  pForward->nReadType_ = 1;
  pReverse->nReadType_ = 2;
  pForward->bHighlighted_ = true;
  ContigWin* pWin = f.pOpen(20);
  openAssembly open({&f.model, &other});
  // Reads were added after any template arrays were built, so a rebuild is forced before mates are
  // looked up.
  pModelParameters()->bTemplateArraysNeedResetting_ = true;
  windowOutputs out;
  // The first dialog gets button 1 (this contig only) and the second gets button 0 (all contigs).
  // That is why t.r is highlighted only after the second call.
  f.pDisplay()->aButtonAnswers_ = {1, 0};
  pWin->highlightMatesOfHighlightedReads();  // just this contig
  // The mates are offered through a button dialog, not a yes/no question.
  EXPECT_TRUE(out.aQuestions.empty());
  ASSERT_EQ(f.pDisplay()->aOpened_.size(), 1u);
  EXPECT_EQ(f.pDisplay()->aOpened_[0],
            "buttons Mates in Other Contigs\nThere are 1 mate(s) in other contigs of highlighted reads in this contig "
            "such as: \nt.r in Contig2\nDo you want to highlight mates in:\n");
  EXPECT_FALSE(pReverse->bHighlighted_);
  pWin->highlightMatesOfHighlightedReads();  // all contigs
  EXPECT_TRUE(pReverse->bHighlighted_);
}

TEST(WindowCommands, HighlightedNamesAndTheReadListFileAreAppended) {
  windowFixture f(std::string(60, 'a').c_str());
  modelFixture other(std::string(60, 'a').c_str(), "Contig2");
  for (const char* sz : {"r1", "r2", "r3"}) f.model.pAddRead(sz, "aaaa", 5);
  other.pAddRead("s1", "aaaa", 5)->bHighlighted_ = true;
  f.model.aReads[0]->bHighlighted_ = f.model.aReads[2]->bHighlighted_ = true;
  ContigWin* pWin = f.pOpen(20);
  openAssembly open({&f.model, &other});
  char szDir[] = "/tmp/sorvelReadListXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  const std::string soFile = std::string(szDir) + "/names.txt";
  std::ofstream(soFile) << "kept\n";
  // Names are appended after the existing "kept" line. This contig gives r1 and r3 (2 names), and
  // a null contig covers the whole assembly, adding s1 for 3.
  EXPECT_EQ(nAppendHighlightedReadNames(soFile.c_str(), &open.assembly, f.model.pContig.get()), 2);
  EXPECT_EQ(nAppendHighlightedReadNames(soFile.c_str(), &open.assembly, nullptr), 3);
  std::ifstream in(soFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\nr1\nr3\nr1\nr3\ns1\n");
  try {
    // A path in a directory that does not exist fails with ENOENT (errno 2), which is reported as
    // InputDataError.
    nAppendHighlightedReadNames((std::string(szDir) + "/no/such").c_str(), &open.assembly, nullptr);
    ADD_FAILURE() << "an unopenable file was accepted";
  } catch (const InputDataError& e) {
    EXPECT_EQ(std::string(e.szGetMessage()).find("could not open file " + std::string(szDir) +
                                                 "/no/such due to error No such file or directory (errno = 2)\n"),
              0u);
  }

  // the read-list file of the project, in the current directory
  char szCwd[4096];
  ASSERT_NE(getcwd(szCwd, sizeof(szCwd)), nullptr);
  // The read-list file is written in the current directory, so the test moves into its temporary
  // one.
  ASSERT_EQ(chdir(szDir), 0);
  LocatedFragment* r2 = f.model.aReads[1].get();
  // Adding a read to the list also highlights it.
  pWin->addReadNameToReadListFile(r2, nullptr);
  EXPECT_TRUE(r2->bHighlighted_);
  const std::vector<RWCString> aWords = aReadListOptionWords();
  ASSERT_EQ(aWords.size(), 11u);
  RWCString soOptions, soChosen;
  // Words 1 and 4 are chosen, and their numbers are returned as "1 4". The written line puts the
  // chosen words after the name, while an empty choice leaves "r2 " with a trailing space.
  chooseReadListOptions(aWords, {1, 4}, soOptions, soChosen);
  EXPECT_EQ(std::string(soChosen.data()), "1 4");
  pWin->addReadNameToReadListFile(r2, &soOptions);
  chooseReadListOptions(aWords, {}, soOptions, soChosen);
  pWin->addReadNameToReadListFile(r2, &soOptions);
  std::ifstream list("proj_read_list.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(list), {}), "r2\nr2 forward BigDye\nr2 \n");
  unlink("proj_read_list.txt");
  // an unwritable directory
  chmod(szDir, 0500);
  // The check runs only where the directory really is unwritable. Under some accounts, permission
  // bits do not stop writing.
  if (access("x", F_OK) != 0 && access(".", W_OK) != 0) {
    try {
      pWin->addReadNameToReadListFile(r2, nullptr);
      ADD_FAILURE() << "the read-list file could not be opened, yet nothing was said";
    } catch (const SysRequestFailed& e) {
      EXPECT_EQ(std::string(e.szGetMessage()).find("unable to open file proj_read_list.txt for append\n\nerrno = "),
                0u)
          << e.szGetMessage();
    }
  }
  // Write permission must come back before the directory and its files can be removed.
  chmod(szDir, 0700);
  ASSERT_EQ(chdir(szCwd), 0);
  { std::error_code ecRemove; std::filesystem::remove_all(std::string(szDir), ecRemove); }
}

}  // namespace
