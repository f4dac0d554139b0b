// Reads fixed at the top, the popup items this window adds for reads and
// tracks, the splice-site steps, telling the assembler not to overlap
// discrepant reads, and the programs bound to user-defined keys, in
// windows without a display.
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "assembly.h"
#include "contigWinNavigationHooks.h"
#include "contigWinPopupMenu.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "customTrack.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "tag.h"
#include "trackFile.h"
#include "vek_exception.h"
#include "windowTestSupport.h"

namespace {

// The message boxes of a test.
struct messages {
  // Kept in a function-local static so the captureless lambda set up in the constructor can append
  // to it; a lambda with no capture converts to the plain function pointer that pfnShowMessageBox_
  // takes.
  static std::vector<std::string>& a() {
    static std::vector<std::string> v;
    return v;
  }
  // The message-box hook in force when this object was built, put back by the destructor so later
  // tests get their own hook again.
  void (*pSaved)(Widget, bool, const RWCString&);
  // Empties the shared list and zeroes the count of error windows, so each test starts with no
  // earlier boxes; because a() is one static list, only one messages object should be alive at a
  // time.
  messages() : pSaved(pfnShowMessageBox_) {
    a().clear();
    nNumberOfErrorWindowsCurrentlyUp = 0;
    // Each box's text is recorded in order of display instead of being shown.
    pfnShowMessageBox_ = [](Widget, bool, const RWCString& so) { a().push_back(so.data()); };
  }
  ~messages() { pfnShowMessageBox_ = pSaved; }
};

// The labels of a filled popup menu in item order, so a whole menu can be compared as one vector.
std::vector<std::string> aLabels(const popupMenuFilling& filling) {
  std::vector<std::string> a;
  for (const popupMenuItem& i : filling.aItems) a.push_back(i.soLabel.data());
  return a;
}

// Three fixed reads take three character heights from the scrolled area; unfixing the middle one
// gives one height back and closes the gap.
TEST(FixedReads, EachFixTakesOneLineFromTheReadsBelowAndUnfixGivesItBack) {
  windowFixture f(sBases(400).c_str());
  LocatedFragment* a = f.model.pAddRead("a", sBases(100).c_str(), 1);
  LocatedFragment* b = f.model.pAddRead("b", sBases(50).c_str(), 60, true);
  LocatedFragment* c = f.model.pAddRead("c", sBases(50).c_str(), 300);
  // Opens the window around consensus position 50.
  ContigWin* pWin = f.pOpen(50);
  headlessDisplay* pDisplay = f.pDisplay();
  // H and the height before any read is fixed, the base the later heights are measured from.
  const int H = pDisplay->nCharHeight_, nHeight = pDisplay->nHeight_;
  for (LocatedFragment* p : {a, b, c}) pWin->fixReadAtTop(p);
  EXPECT_EQ(pDisplay->nFixedAreaHeight_, 3 * H);
  EXPECT_EQ(pDisplay->nHeight_, nHeight - 3 * H);
  pWin->unfixReadAtTop(b);
  EXPECT_EQ(pDisplay->nFixedAreaHeight_, 2 * H);
  EXPECT_EQ(pDisplay->nHeight_, nHeight - 2 * H);
  EXPECT_EQ(pWin->nGetFixedReadLineFromLocatedFragment(c), 1);  // moved up

  // names with arrows; a read left of the window and one right of it
  f.aRedraw();
  EXPECT_EQ(pDisplay->aCallsStartingWith("fixed name"), (std::vector<std::string>{"fixed name 0 a", "fixed name 1 c"}));
  // Read a covers 1..100 and c starts at 300, so with the window scrolled to 150 neither has a
  // base on screen and each gets an off-screen marker instead.
  pWin->scrollToConsensusPos(150);
  f.aRedraw();
  // The right-hand marker's column is worked out from the current width, so the expected text
  // follows the window's column count.
  const int nWide = pWin->nGetDisplayedBasesWide();
  EXPECT_EQ(pDisplay->aCallsStartingWith("fixed letters"),
            (std::vector<std::string>{"fixed letters 0 0 <-off screen " + soColorName(pDisplay->pGuiColorTextScale_),
                                      "fixed letters 1 " + std::to_string(nWide - 13) + " off screen-> " +
                                          soColorName(pDisplay->pGuiColorTextScale_)}));
  // the read fixed at the top is still among the scrolled reads
  pWin->scrollToConsensusPos(1);
  // Fixing a read at the top does not take it out of the scrolled lines; its line index there is
  // still zero or more.
  EXPECT_GE(pWin->nGetReadLineFromLocatedFragment(a), 0);

  // a click below the last fixed line does nothing; on a base it moves the
  // cursor onto the fixed read
  const int xColumn3 = pDisplay->nFragmentBasesStartPixelX() + 3 * pDisplay->nCharWidth_ + 1;
  pWin->inputFixedReadsButtonPress(1, 0, xColumn3, pDisplay->nFragLineToPixelYOfFixedRead(2) + 5);
  EXPECT_FALSE(pWin->editCursor_.bIsSet());
  pWin->inputFixedReadsButtonPress(1, 0, xColumn3, pDisplay->nFragLineToPixelYOfFixedRead(0) - 2);
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, a);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, pWin->nLeftEdgeConsensusPosition_ + 3);
  // Ends the press so no button is left held for what follows.
  pWin->inputFixedReadsButtonRelease(1, xColumn3, 0);
  popupMenuFilling filling;
  pDisplay->nPopupPixelY_ = pDisplay->nFragLineToPixelYOfFixedRead(1);
  pWin->fillPopupMenuFixedReads(filling);
  EXPECT_EQ(aLabels(filling), (std::vector<std::string>{"Unfix read c at top of this window"}));

  // a read taken out of the contig (removed, torn off) leaves the list at
  // the next edit, and its line goes
  Contig* pContig = f.model.pContig.get();
  // Takes c out of the contig's read list directly, so the window learns of it only through
  // dropFixedReadsNotInContig, which drops c and shrinks the fixed area to one line.
  pContig->apLocatedFragment_.removeAt(static_cast<size_t>(pContig->apLocatedFragment_.indexByPointers(c)));
  pWin->dropFixedReadsNotInContig();
  EXPECT_EQ(pWin->aReadsFixedAtTop_.length(), 1);
  EXPECT_EQ(pDisplay->nFixedAreaHeight_, H);
  // Puts c back so the contig is whole again for the rest of the test.
  pContig->apLocatedFragment_.append(c);

  // another contig in the window: its reads are not this one's
  modelFixture other(sBases(100).c_str(), "Contig2");
  pWin->pContig_ = other.pContig.get();
  // Starting the window on another contig empties the fixed list and gives the whole height back
  // to the scrolled reads.
  pWin->initializeContigWinForNewContig(20, true);
  EXPECT_EQ(pWin->aReadsFixedAtTop_.length(), 0);
  EXPECT_EQ(pDisplay->nFixedAreaHeight_, 0);
  EXPECT_EQ(pDisplay->nHeight_, nHeight);
  // Points the window back at the first contig before other goes out of scope, so it does not keep
  // the other model's contig.
  pWin->pContig_ = f.model.pContig.get();
  pWin->initializeContigWinForNewContig(20, true);
}

// A fix is refused when it would leave less than one line of height for the scrolled reads.
TEST(FixedReads, AFixIsRefusedWhenLessThanALineWouldStayBelow) {
  windowFixture f(sBases(100).c_str());
  LocatedFragment* a = f.model.pAddRead("a", sBases(40).c_str(), 1);
  LocatedFragment* b = f.model.pAddRead("b", sBases(40).c_str(), 1);
  // With 15-pixel lines the window is 35 pixels high: after fixing a, 20 pixels stay, one line;
  // fixing b would leave 5, less than a line.
  ContigWin* pWin = f.pOpen(20, 600, 2 * 15 + 5);
  messages m;
  pWin->fixReadAtTop(a);
  EXPECT_EQ(pWin->aReadsFixedAtTop_.length(), 1);
  pWin->fixReadAtTop(b);
  EXPECT_EQ(pWin->aReadsFixedAtTop_.length(), 1);
  // The height shows that only a's line was taken: 35 - 15 = 20.
  EXPECT_EQ(f.pDisplay()->nHeight_, 2 * 15 + 5 - 15);
  EXPECT_EQ(m.a(), (std::vector<std::string>{"There is no room in this window to fix another read at the top.  Make "
                                             "the window taller, or unfix a read first."}));
}

TEST(PopupItems, ReadItemsAndTrackItems) {
  windowFixture f(sBases(300).c_str());
  LocatedFragment* r = f.model.pAddRead("r", sBases(100).c_str(), 1);
  ContigWin* pWin = f.pOpen(30);
  // The read-list items need a global assembly; the list file name proj_read_list.txt comes from
  // the project file /tmp/proj.ace.3.
  Assembly assembly{FileName("/tmp/proj.ace.3")};
  SorVel::pGlobalSorVel_->pAssembly_ = &assembly;
  headlessDisplay* pDisplay = f.pDisplay();
  pDisplay->nPopupPixelX_ = pDisplay->nFragmentBasesStartPixelX() + 2;
  pDisplay->nPopupPixelY_ = pDisplay->nFragLineToPixelY(0) - 2;
  popupMenuFilling filling;
  pWin->fillPopupMenu(filling);
  std::vector<std::string> a = aLabels(filling);
  // Each item must appear somewhere in the menu; the order and any other items are not checked.
  for (const char* sz : {"add r to file proj_read_list.txt", "  as above but with options...",
                         "Fix read r at top of this window", "Jump to next splice site", "Jump to previous splice site"})
    EXPECT_TRUE(bHas(a, sz)) << sz;
  pWin->fixReadAtTop(r);
  pDisplay->nPopupPixelY_ = pDisplay->nFragLineToPixelY(0) - 2;
  pWin->fillPopupMenu(filling);
  EXPECT_TRUE(bHas(aLabels(filling), "Unfix read r at top of this window"));
  // The assembly is a local, so the global pointer is cleared before it goes out of scope.
  SorVel::pGlobalSorVel_->pAssembly_ = nullptr;

  // a wig track above a BED track: both offer their size and removal; the
  // press in the wig track offers the BED track's features
  char szDir[] = "/tmp/sorvelPopupTracksXXXXXX";
  // mkdtemp fills in the XXXXXX of szDir in place and returns null on failure, which stops the
  // test.
  ASSERT_NE(mkdtemp(szDir), nullptr);
  const std::string soWig = std::string(szDir) + "/w", soBed = std::string(szDir) + "/b";
  // The wig file has one value; the BED file has one feature named g on sequence 1.
  std::ofstream(soWig) << "track name=signal\nfixedStep chrom=1 start=1 step=1\n1\n";
  std::ofstream(soBed) << "track name=genes\n1 5 50 g\n";
  // Tracks are added wig first, then BED, so the wig track is track 0 and the BED track is track
  // 1.
  for (const std::string& so : {soWig, soBed}) {
    customTrack* p = new customTrack(40, pDisplay, FileName(so.c_str()), "1", 1, 300);
    readTrackFile(p, "Contig1");
    pWin->addTrack(p);
  }
  // Per the comment above, y 10 is inside the wig track, so its own size and remove items come
  // with the BED track's feature steps.
  pDisplay->nPopupPixelY_ = 10;
  pWin->fillPopupMenu(filling);
  EXPECT_EQ(aLabels(filling)[aLabels(filling).size() - 4], "change size of track: signal");
  a = aLabels(filling);
  EXPECT_EQ(std::vector<std::string>(a.end() - 4, a.end()),
            (std::vector<std::string>{"change size of track: signal", "remove track: signal",
                                      "Go to next feature of track genes", "Go to previous feature of track genes"}));
  // The last item, a feature step, carries the BED track's index 1.
  EXPECT_EQ(filling.aItems.back().nTrack, 1);
  { std::error_code ecRemove; std::filesystem::remove_all(std::string(szDir), ecRemove); }
}

// The read starts at padded 11; only runs of 30 or more pads count as introns, so the 29 pads
// leave 51..99 as one exon, and a step from 51 goes to 99, not to 60.
TEST(SpliceSites, IntronsOfThirtyPadsAreSteppedOverFromExonToExon) {
  // exon 11..20, intron of 30 pads 21..50, exon 51..60, 29 pads 61..89,
  // exon 90..99
  const std::string soRead = std::string(10, 'a') + std::string(30, '*') + std::string(10, 'c') +
                             std::string(29, '*') + std::string(10, 'g');
  windowFixture f(sBases(200).c_str());
  LocatedFragment* r = f.model.pAddRead("r", soRead.c_str(), 11);
  ContigWin* pWin = f.pOpen(60);
  const struct {
    // A 0 in nNext or nPrev means no splice site that way: a bell and no cursor.
    int nFrom, nNext, nPrev;  // 0: the bell
  } aCases[] = {{15, 20, 11}, {20, 51, 11}, {35, 51, 20}, {51, 99, 20}, {55, 99, 51}, {99, 0, 51}, {11, 20, 0}};
  for (const auto& c : aCases) {
    for (bool bNext : {true, false}) {
      // The bell count before each step, so every refusal must add exactly one bell.
      const int nBells = f.pDisplay()->nBells_;
      // Clearing first makes a refused step show as an unset cursor.
      pWin->editCursor_.clear();
      if (bNext)
        pWin->jumpToNextSpliceSite(r, c.nFrom);
      else
        pWin->jumpToPrevSpliceSite(r, c.nFrom);
      const int nWanted = bNext ? c.nNext : c.nPrev;
      if (nWanted == 0) {
        EXPECT_EQ(f.pDisplay()->nBells_, nBells + 1) << c.nFrom << (bNext ? " next" : " prev");
        EXPECT_FALSE(pWin->editCursor_.bIsSet());
      } else {
        EXPECT_EQ(pWin->editCursor_.pLocFrag_, r);
        EXPECT_EQ(pWin->editCursor_.nConsPos_, nWanted) << c.nFrom << (bNext ? " next" : " prev");
      }
    }
  }
}

TEST(TellAssembler, ReadsOfTwoGoodPatternsAreMarkedAndOtherwiseTheUserIsAdvised) {
  windowFixture f(sBases(100).c_str());
  // soB differs from soA only at index 30, padded 31, giving the two patterns at that column.
  const std::string soA = sBases(60), soB = std::string(soA).replace(30, 1, soA[30] == 'a' ? "c" : "a");
  std::string soError = soA;  // an error at padded 10 and one at 29
  // Changes e at indices 9 and 28, padded positions 10 and 29, so e agrees with neither pattern
  // there.
  for (size_t n : {9u, 28u}) soError[n] = soError[n] == 'g' ? 't' : 'g';
  LocatedFragment* a1 = f.model.pAddRead("a1", soA.c_str(), 1);
  LocatedFragment* a2 = f.model.pAddRead("a2", soA.c_str(), 1);
  LocatedFragment* b1 = f.model.pAddRead("b1", soB.c_str(), 1);
  LocatedFragment* bLow = f.model.pAddRead("bLow", soB.c_str(), 1);
  LocatedFragment* e = f.model.pAddRead("e", soError.c_str(), 1);
  // Quality 40 makes a1, a2 and b1 good; bLow and e get 10 and are low.
  for (LocatedFragment* p : {a1, a2, b1})
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 40;
  for (LocatedFragment* p : {bLow, e})
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 10;
  (*a2)[31].ucQuality_ = 98;  // edited low: not good, but its pattern is listed
  ContigWin* pWin = f.pOpen(31);
  char szDir[] = "/tmp/sorvelTellAssemblerXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  const std::string soAce = std::string(szDir) + "/p.ace.1";
  // Opens an assembly in the new directory so the edits are journaled into soAce + ".wrk".
  openAssembly open({&f.model}, soAce.c_str());
  messages m;
  // the column of the discrepancy, padded 31
  pWin->tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(31 - pWin->nLeftEdgeConsensusPosition_);
  EXPECT_TRUE(m.a().empty());
  auto bMarked = [](LocatedFragment* p) {
    for (int n = 0; n < p->aTags_.length(); ++n)
      if (p->aTags_[static_cast<size_t>(n)]->soType_ == "markedHighQuality") return true;
    return false;
  };
  EXPECT_TRUE(bMarked(a1));
  EXPECT_TRUE(bMarked(a2));
  EXPECT_TRUE(bMarked(b1));
  EXPECT_TRUE(bMarked(bLow));
  EXPECT_FALSE(bMarked(e));
  // Marking raised bLow's quality at padded 29 to 99 while padded 34 kept its 10, so only part of
  // the read was raised.
  EXPECT_EQ(static_cast<int>((*bLow)[29].ucQuality_), 99);
  EXPECT_EQ(static_cast<int>((*bLow)[34].ucQuality_), 10);
  // one edit, one journal record, one undo step per read, in display order
  fflush(open.assembly.pEditHistoryFile_);
  std::ifstream journal(soAce + ".wrk");
  int nRecords = 0;
  for (std::string so; std::getline(journal, so);)
    if (so.compare(0, 16, "makeHighQuality ") == 0) ++nRecords;
  EXPECT_EQ(nRecords, 4);

  // a column where every good read agrees: advice, and nothing changes;
  // the discrepant read is good around its other error
  for (int n = 26; n <= 35; ++n) (*e)[n].ucQuality_ = 40;
  // Column of padded position 10, where e's other error is.
  const int nColumn10 = 10 - pWin->nLeftEdgeConsensusPosition_;
  pWin->tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(nColumn10);
  ASSERT_EQ(m.a().size(), 1u);
  EXPECT_EQ(m.a()[0].find("I assume you are trying to tell quelp to not overlap reads a1 and e.  You cannot do this "
                          "here, but you can do this by going to consensus position 29 and using this same function."),
            0u)
      << m.a()[0];
  // near the contig's start no read covers all five columns
  pWin->scrollToConsensusPos(1);
  // With the left edge at 1, column 0 is padded 1.
  pWin->tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(0);
  EXPECT_EQ(m.a().back(), "Sorry--I can't help you at this location since I can't find a discrepant read here");
  // One undo per marked read; after four, bLow's mark is gone as well.
  for (int n = 0; n < 4; ++n) SorVel::pGlobalSorVel_->undoLastEditAction(false);
  EXPECT_FALSE(bMarked(bLow));
  { std::error_code ecRemove; std::filesystem::remove_all(std::string(szDir), ecRemove); }
}

// ---- user-defined keys ----

struct keyScript {
  // soDir is the temporary directory, soScript the program bound to the key, soRecord the file the
  // program writes its arguments into.
  std::string soDir, soScript, soRecord;
  keyScript() {
    char sz[] = "/tmp/sorvelUserKeysXXXXXX";
    soDir = mkdtemp(sz);
    soScript = soDir + "/record";
    soRecord = soDir + "/args";
    // Prints each argument on its own line into soRecord and exits with EXIT_WITH or 0, so a name
    // holding quotes arrives as a single line only if it was passed as one word.
    std::ofstream(soScript) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << soRecord
                            << "'\nexit ${EXIT_WITH:-0}\n";
    // Without the execute bits the key's program could not be started.
    chmod(soScript.c_str(), 0755);
  }
  ~keyScript() { { std::error_code ecRemove; std::filesystem::remove_all(soDir, ecRemove); } }
  // Whole contents of the record, or an empty string when the program did not run and the file is
  // missing.
  std::string soRecorded() const {
    std::ifstream in(soRecord);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST(UserKeys, TheProgramGetsTheCursorsPlaceAsSeparateWordsAndItsFailureIsDecoded) {
  windowFixture f(sBases(100).c_str());
  // The name holds a blank, quotes, a semicolon and a touch command; if it went through a shell,
  // canary would appear in the working directory, which the check below rules out.
  const char szName[] = "r 1'\";touch canary";
  // r is complemented and covers 21..30; s is not complemented and covers the same place.
  LocatedFragment* r = f.model.pAddRead(szName, "acgtacgtac", 21, true);
  LocatedFragment* s = f.model.pAddRead("s", "acgtacgtac", 21);
  (*r)[4].ucQuality_ = 37;
  ContigWin* pWin = f.pOpen(25);
  keyScript script;
  // a project directory whose name holds a blank, a quote and a ';'
  const std::string soProject = script.soDir + "/my pro'j;x";
  mkdir(soProject.c_str(), 0700);
  const std::string soAce = soProject + "/p.ace.1";
  openAssembly open({&f.model}, soAce.c_str());
  pWin->moveCursorToFragPos(24, r);
  // first is passed on as the first argument; the tag type none asks for no tag.
  pWin->userPressedUserDefinedKey(script.soScript.c_str(), "first", "none");
  // the read position counts from the read's own start: complemented, 10 - 4 + 1
  EXPECT_EQ(script.soRecorded(), std::string("first\n") + szName + "\n7\nContig1\n24\n24\nt\n37\n" + soAce +
                                     "\na.r.window\n");
  EXPECT_NE(access("canary", F_OK), 0);

  // On the consensus the read name is consensus and the read position is -1; the base and quality
  // come from consensus position 30.
  pWin->moveCursorToConsPos(30);
  pWin->userPressedUserDefinedKey(script.soScript.c_str(), "first", "none");
  EXPECT_EQ(script.soRecorded(), "first\nconsensus\n-1\nContig1\n30\n30\n" + std::string(1, sBases(100)[29]) + "\n" +
                                     std::to_string((*f.model.pContig)[30].ucQuality_) + "\n" + soAce + "\na.r.window\n");

  // a failing program: its status decoded, no tag
  setenv("EXIT_WITH", "1", 1);
  try {
    pWin->userPressedUserDefinedKey(script.soScript.c_str(), "first", "polymorphismConfirmed");
    ADD_FAILURE() << "a failing program was taken for a success";
  } catch (const InputDataError& e) {
    EXPECT_NE(std::string(e.szGetMessage()).find(" because of return status 1 meaning the program exited with "
                                                 "status 1\n"),
              std::string::npos)
        << e.szGetMessage();
  }
  unsetenv("EXIT_WITH");
  // The program failed, so no polymorphismConfirmed tag was added.
  EXPECT_EQ(f.model.pContig->aConsensusTags_.length(), 0);
  try {
    pWin->userPressedUserDefinedKey((script.soDir + "/missing").c_str(), "first", "none");
    ADD_FAILURE() << "a missing program was taken for a success";
  } catch (const InputDataError& e) {
    // A program that cannot be started gives status 127, decoded with the system's reason.
    EXPECT_NE(std::string(e.szGetMessage()).find("127 (the program could not be started) meaning the program could not be started: No such file or "
                                                 "directory\n"),
              std::string::npos)
        << e.szGetMessage();
  }
  // an unknown tag type stops the key before the program runs
  unlink(script.soRecord.c_str());
  try {
    pWin->userPressedUserDefinedKey(script.soScript.c_str(), "first", "noSuchType");
    ADD_FAILURE();
  } catch (const InputDataError& e) {
    EXPECT_EQ(std::string(e.szGetMessage()),
              "unrecognized tag type for user defined key: \"noSuchType\nSee Info/Show Current Sorvel Resources:\n"
              "sorvel.tagsToApplyWithUserDefinedKeys\nTo define tags, click on \"Help\" and look for \"CREATING "
              "CUSTOM TAG TYPES\"\n");
  }
  EXPECT_EQ(access(script.soRecord.c_str(), F_OK), -1);

  // a success with a tag type tags the cursor's base, undoably
  pWin->moveCursorToFragPos(24, s);
  pWin->userPressedUserDefinedKey(script.soScript.c_str(), "first", "polymorphismConfirmed");
  ASSERT_EQ(s->aTags_.length(), 1);
  EXPECT_EQ(std::string(s->aTags_[0]->soType_.data()), "polymorphismConfirmed");
  EXPECT_EQ(s->aTags_[0]->nPaddedConsPosStart_, 24);
  SorVel::pGlobalSorVel_->undoLastEditAction(false);
  EXPECT_EQ(s->aTags_.length(), 0);

  // no cursor, and a cursor scrolled out of the columns
  unlink(script.soRecord.c_str());
  messages m;
  // Scrolling to 60 leaves the cursor at 24 out of the shown columns: the first message.
  pWin->scrollToConsensusPos(60);
  pWin->userPressedUserDefinedKey(script.soScript.c_str(), "first", "none");
  // With no cursor at all, the second message; the record's absence shows neither call ran the
  // program.
  pWin->editCursor_.clear();
  pWin->userPressedUserDefinedKey(script.soScript.c_str(), "first", "none");
  EXPECT_EQ(m.a(), (std::vector<std::string>{
                       "use the left mouse button to set the cursor in the aligned reads window before striking this "
                       "key",
                       "You must first set the cursor before pressing this key"}));
  EXPECT_EQ(access(script.soRecord.c_str(), F_OK), -1);
}

}  // namespace

namespace {

// The navigators a window asked for: title, headings, entries and button.
struct navigatorCatcher {
  // What one navigator request carried: its title, headings, button label, descriptions, and the
  // items kept so the button can be pressed with one.
  struct opened {
    std::string soTitle, soHeading1, soHeading2, soButton;
    std::vector<std::string> aLines;
    void (*pfnButton)(const gotoItem*, void*) = nullptr;
    void* pClientData = nullptr;
    std::vector<gotoItem*> apItems;
  };
  // Static so the captureless hook lambdas can append without capturing the object.
  static std::vector<opened>& a() {
    static std::vector<opened> v;
    return v;
  }
  // Copy of the hooks taken when the object was made, put back in the destructor.
  contigWinNavigationHooks saved = gContigWinNavigationHooks;
  // Records each item's description and pointer, then deletes the list; the items themselves are
  // deleted in the destructor.
  static void take(gotoList* pList, opened o) {
    for (int n = 0; n < pList->apGotoItem_.length(); ++n) {
      o.aLines.push_back(pList->apGotoItem_[static_cast<size_t>(n)]->soFullDescription_.data());
      o.apItems.push_back(pList->apGotoItem_[static_cast<size_t>(n)]);
    }
    delete pList;
    a().push_back(o);
  }
  navigatorCatcher() {
    a().clear();
    // Returns no navigator, so nothing is displayed and only the request is recorded.
    gContigWinNavigationHooks.pfnPopupNavigatorForWindow = [](ContigWin*, gotoList* pList, const RWCString& soTitle,
                                                              const RWCString& h1, const RWCString& h2, bool) {
      opened o;
      o.soTitle = soTitle.data();
      o.soHeading1 = h1.data();
      o.soHeading2 = h2.data();
      take(pList, o);
      return static_cast<guiMultiContigNavigator*>(nullptr);
    };
    // Also keeps the button label, its callback and client data, so a test can press the button on
    // a recorded item.
    gContigWinNavigationHooks.pfnPopupNavigatorWithButtonForWindow =
        [](ContigWin*, gotoList* pList, const RWCString& soTitle, const RWCString& h1, const RWCString& h2,
           const RWCString& soButton, void (*pfn)(const gotoItem*, void*), void* pData) {
          opened o;
          o.soTitle = soTitle.data();
          o.soHeading1 = h1.data();
          o.soHeading2 = h2.data();
          o.soButton = soButton.data();
          o.pfnButton = pfn;
          o.pClientData = pData;
          take(pList, o);
          return static_cast<guiMultiContigNavigator*>(nullptr);
        };
  }
  // Deletes every recorded item and puts the saved hooks back.
  ~navigatorCatcher() {
    for (opened& o : a())
      for (gotoItem* p : o.apItems) delete p;
    a().clear();
    gContigWinNavigationHooks = saved;
  }
};

}  // namespace

TEST(Navigators, ExonsOfHighlightedReadsNumberedInTheirDirection) {
  // exons 11..20, 51..60 and 91..130 of each read: two introns of 30 pads
  // (the last exon long enough for its intron to be looked at)
  const std::string soSpliced = std::string(10, 'a') + std::string(30, '*') + std::string(10, 'c') +
                                std::string(30, '*') + std::string(40, 'g');
  // The tag at position 1 with 9991 shifts the shown numbers so position 11 reads 10,001: each
  // shown number is the position plus 9990.
  windowFixture f(sBases(20000).c_str());
  f.model.pAddConsensusTag("startNumberingConsensus", 1, 1, "9991");
  LocatedFragment* pForward = f.model.pAddRead("fwd", soSpliced.c_str(), 11);
  LocatedFragment* pReverse = f.model.pAddRead("rev", soSpliced.c_str(), 11, true);
  // Pads at 200 and 201 put plain's 20 bases at 202..221, shown as 10,192..10,211.
  LocatedFragment* pPlain = f.model.pAddRead("plain", ("**" + sBases(20) + "*").c_str(), 200);
  // A read of only pads has no exon and gets no line.
  LocatedFragment* pPads = f.model.pAddRead("pads", "*****", 300);
  f.model.pAddRead("other", sBases(50).c_str(), 1);
  for (LocatedFragment* p : {pForward, pReverse, pPlain, pPads}) p->bHighlighted_ = true;
  ContigWin* pWin = f.pOpen(60);
  navigatorCatcher catcher;
  messages m;
  pWin->navigateByExonsInHighlightedReads();
  ASSERT_EQ(catcher.a().size(), 1u);
  const navigatorCatcher::opened& o = catcher.a()[0];
  EXPECT_EQ(o.soTitle, "exons in highlighted reads");
  EXPECT_EQ(o.soHeading1, "read                      start   -   end          exon #   length");
  EXPECT_EQ(o.soButton, "Right end");
  // reads in the contig's order, each read's exons left to right;
  // positions in the user-defined numbering, with commas above 9,999
  EXPECT_EQ(o.aLines, (std::vector<std::string>{
                          "fwd                      10,001 -          10,010    1     10",
                          "fwd                      10,041 -          10,050    2     10",
                          "fwd                      10,081 -          10,120    3     40",
                          "rev                      10,001 -          10,010    3     10",
                          "rev                      10,041 -          10,050    2     10",
                          "rev                      10,081 -          10,120    1     40",
                          "plain                    10,192 -          10,211    1     20",
                      }));
  EXPECT_TRUE(m.a().empty());
  // "Right end" puts the cursor on the exon's last base of its read
  o.pfnButton(o.apItems[1], o.pClientData);
  EXPECT_EQ(pWin->editCursor_.pLocFrag_, pForward);
  EXPECT_EQ(pWin->editCursor_.nConsPos_, 60);

  // no intron in any highlighted read: said first; none highlighted: refused
  for (LocatedFragment* p : {pForward, pReverse, pPads}) p->bHighlighted_ = false;
  pWin->navigateByExonsInHighlightedReads();
  EXPECT_EQ(m.a(), (std::vector<std::string>{"none of the highlighted reads have any introns which are defined to be "
                                             "a string of 30 or more pads (*) in a row"}));
  pPlain->bHighlighted_ = false;
  pWin->navigateByExonsInHighlightedReads();
  EXPECT_EQ(m.a().back(), "you haven't highlighted any reads--click on the read name");
  // Exactly one of the two calls above opened a navigator, since the count went from 1 to 2.
  EXPECT_EQ(catcher.a().size(), 2u);

  // a read name far longer than any line buffer is listed whole, its exon
  // number put after it
  const std::string soLong(1500, 'n');
  pPlain->soName_ = soLong.c_str();
  pPlain->bHighlighted_ = true;
  pWin->navigateByExonsInHighlightedReads();
  ASSERT_EQ(catcher.a().size(), 3u);
  EXPECT_EQ(catcher.a()[2].aLines,
            (std::vector<std::string>{soLong + "          10,192 -          10,211    1     20"}));
}

TEST(Navigators, ProblemAndTagNavigatorsAreTitledForTheirLists) {
  windowFixture f(sBases(200).c_str());
  LocatedFragment* r = f.model.pAddRead("r", sBases(60).c_str(), 20);
  f.model.pAddReadTag(r, "comment", 30, 35);
  f.model.pAddReadTag(r, "polymorphism", 40, 41);
  ContigWin* pWin = f.pOpen(50);
  navigatorCatcher catcher;
  pWin->createLowConsensusQualityNavigator();
  pWin->createHighQualityDiscrepancyNavigator(true, false);
  pWin->createEditedButNotNsNavigator();
  // The first answer is empty, cancelling the first tags request; the second picks comment.
  f.pDisplay()->aTagTypeAnswers_ = {"", "comment"};
  pWin->createTagsNavigator();  // cancelled
  pWin->createTagsNavigator();
  std::vector<std::string> aTitles;
  for (const auto& o : catcher.a()) aTitles.push_back(o.soTitle);
  EXPECT_EQ(aTitles, (std::vector<std::string>{
                         "Low consensus quality (<=25 or 98)",
                         "High quality (>=40) discrepanices.  (Ignore if within 5 bases of unaligned region)  "
                         "exclude in compression tags",
                         "Edits But Not N's", "comment tags"}));
  EXPECT_EQ(catcher.a()[0].soHeading1, "Contig      Read                   Consensus ");
  EXPECT_EQ(catcher.a()[0].soHeading2, "Name        Name                   Positions");
  // r has one comment tag, so its navigator has one line.
  EXPECT_EQ(catcher.a()[3].aLines.size(), 1u);
}
