// The editor's windows in one process on a private X server, on the small
// test assembly: the main window's lists, finders and reorder button, the
// Undo Edits window, the Quit question and the print question. What reached
// the shell and the aligned reads windows is read from $SORVEL_TEST_EVENTS.
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "editAction.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "contigWin.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiMultiContigNavigator.h"
#include "guiQuit.h"
#include "guiTopWindow.h"
#include "guiUndoEdit.h"
#include "inProcessGuiSupport.h"
#include "editTags.h"
#include "editConsensus.h"
#include "editDirectChanges.h"
#include "locatedFragment.h"
#include "guiColorText.h"
#include "guiGetCommentForTag.h"
#include "guiGetTagType.h"
#include "guiHideSomeTagTypes.h"
#include "guiPopupTagInfo.h"
#include "tag.h"
#include "tagRecords.h"
#include "tagType.h"
#include "vek_exception.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"

namespace {

using namespace inProcessGui;

// Every main window test reaches the lists, fields and buttons through this pointer, read afresh
// from the app on each call.
guiTopWindow* pTop() { return pApp()->pGuiTopWindow_; }

// A substring search over the whole events text: any line that contains the text counts, including
// lines written by earlier tests in the same run.
bool bEventSeen(const std::string& so) { return soEvents().find(so) != std::string::npos; }

// Positions are 1-based, as in Motif lists. A position outside 1..count gives an empty string, so
// asking for count+1 shows that a list holds no more items (see the "*ReadList" check). Only the
// converted string is freed here; the item array is read in place.
std::string soListItem(Widget widList, int nPosition) {
  XmString* aItems = nullptr;
  int nItems = 0;
  XtVaGetValues(widList, XmNitems, &aItems, XmNitemCount, &nItems, nullptr);
  // Guards the array index: with 3 items, position 4 or 0 returns "" without touching aItems.
  if (nPosition < 1 || nPosition > nItems) return "";
  char* sz = nullptr;
  // The text is taken from the segments with the default font-list tag. sz can stay null, hence
  // the fallback to "" below.
  XmStringGetLtoR(aItems[nPosition - 1], const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &sz);
  std::string so = sz ? sz : "";
  XtFree(sz);
  return so;
}

// Gives the first selected 1-based position, or 0 when nothing is selected. In that case
// XmListGetSelectedPos returns False and hands back no array to free.
int nSelectedPosition(Widget widList) {
  int* pn = nullptr;
  int nCount = 0;
  if (!XmListGetSelectedPos(widList, &pn, &nCount)) return 0;
  // Only the first of possibly several selected positions is used; the array Motif allocated is
  // freed at once.
  const int n = pn[0];
  XtFree(reinterpret_cast<char*>(pn));
  return n;
}

// An edit whose do and undo steps change nothing and write nothing to the history file. The Undo
// Edits test can push named edits onto the editor's list without touching the assembly; only the
// description matters.
class recordedEdit : public EditAction {
 public:
  std::string soName;
  explicit recordedEdit(const std::string& so) : soName(so) {}
  void doEditSpecific() override {}
  // The name given at construction, for example "edit one", is what the Undo Edits window shows as
  // the next edit.
  RWCString soGetDescriptionOfEdit() override { return soName.c_str(); }
  void undoEditSpecific() override {}
  void setChangedIfNecessary() override {}
  void undoSetChangedIfNecessary() override {}
  void writeEditToEditHistoryFile() override {}
};

// A contig with several reads is listed with its read count and unpadded length; a one-read contig
// is listed as "name: read". The read list and the read count field are checked too.
TEST(MainWindow, ListsContigsAndReadsOfTheAssembly) {
  // loaded without phd files: the line says that the read qualities are unknown
  EXPECT_EQ(soTextOf(pTop()->widAssemblyName_), "small.ace   (loaded -nophd: read qualities unknown, all 0)");
  // The length comes from the loaded contig, so the expected line does not depend on a hard-coded
  // base count.
  const int nLength = SorVel::pGlobalSorVel_->pAssembly_->pGetContig(0)->nGetUnpaddedSeqLength();
  EXPECT_EQ(soListItem(pTop()->widContigList_, 1),
            "Contig1 (2 reads, " + std::to_string(nLength) + " bps)");
  EXPECT_EQ(soListItem(pTop()->widContigList_, 2), "Contig2: read3");
  // Only prefixes are compared; the rest of each read line is not fixed by this test.
  EXPECT_EQ(soListItem(pTop()->widReadList_, 1).substr(0, 24), "read1   Contig1 (~8 bps ");
  EXPECT_EQ(soListItem(pTop()->widReadList_, 3).substr(0, 13), "read3   Conti");
  EXPECT_EQ(soTextOf(pTop()->widNumberOfReads_), "3");
  screenshot("editor_windows_main");
}

// A finder driven by read qualities that finds nothing in an assembly
// loaded without phd files says why, over its empty navigator.
TEST(MainWindow, AQualityFinderThatFindsNothingWithoutPhdFilesSaysWhy) {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  Widget widTop = pApp()->widGetTopLevel();
  // The popup count before the call marks where the finder's new shells start in popup_list, so
  // only those shells are closed below.
  const Cardinal nBefore = widTop->core.num_popups;
  const std::string soMessages =
      soMessagesOf([pSorVel] { pSorVel->pAssembly_->navigateByHighQualityDiscrepanciesInAllReads(false); });
  // The note must name the -nophd load as the reason, since every quality is 0 and nothing can
  // pass the quality threshold.
  EXPECT_NE(soMessages.find("This assembly was loaded without phd files (-nophd), so the read qualities are unknown"),
            std::string::npos)
      << soMessages;
  // the empty list's window and the note go again (a text window by its own
  // button, which frees it)
  std::vector<Widget> aNew(widTop->core.popup_list + nBefore, widTop->core.popup_list + widTop->core.num_popups);
  // Each new shell that has a Dismiss button is closed by activating it; any other shell is
  // destroyed directly.
  for (Widget w : aNew) {
    if (Widget widDismiss = XtNameToWidget(w, "*Dismiss"))
      activate(widDismiss);
    else
      XtDestroyWidget(w);
  }
  // Lets the destroys and dismiss callbacks finish before the next test looks at the screen.
  handlePending();
}

TEST(MainWindow, FindersChooseReadsAndContigs) {
  // Typed text paired with the read list position it must select. Between two names ("read15")
  // lands on the later one (2), past every name ("z") on the last (3), and empty text on the
  // first.
  const struct {
    const char* szTyped;
    int nSelected;
  } aCases[] = {{"read2", 2}, {"read15", 2}, {"read2x", 3}, {"z", 3}, {"", 1}, {"READ", 1}};
  for (const auto& c : aCases) {
    XmTextSetString(pTop()->widIncrementalSearchForRead_, const_cast<char*>(c.szTyped));
    // The selection is set by the text field's change callback, so pending events must run before
    // it is read.
    handlePending();
    EXPECT_EQ(nSelectedPosition(pTop()->widReadList_), c.nSelected) << c.szTyped;
  }
  // Enter in the incremental field opens the selected read, which writes the choseContig event.
  XmTextSetString(pTop()->widIncrementalSearchForRead_, const_cast<char*>("read2"));
  soMessagesOf([] { activate(pTop()->widIncrementalSearchForRead_); });
  EXPECT_TRUE(bEventSeen("choseContig read 2 read2"));
  // the incremental selection counts as the remembered click for Show Contig
  soMessagesOf([] { activate(pTop()->widShowContigButton_); });
  // The first and last occurrences differ only if the event was written twice: by Enter above and
  // by Show Contig using the incremental selection.
  EXPECT_NE(soEvents().find("choseContig read 2 read2"), soEvents().rfind("choseContig read 2 read2"));

  // Surrounding blanks and a different case must still find Contig2.
  XmTextSetString(pTop()->widContigName_, const_cast<char*>("  CONTIG2 "));
  soMessagesOf([] { activate(pTop()->widContigName_); });
  EXPECT_TRUE(bEventSeen("aligned reads window Contig2 left"));
  // A name with a printf-like "%s" must come back literally in the "could not find" message.
  XmTextSetString(pTop()->widContigName_, const_cast<char*>("contig 2%s"));
  EXPECT_NE(soMessagesOf([] { activate(pTop()->widContigName_); }).find("could not find contig contig 2%s"),
            std::string::npos);

  // Some patterns open a window (seen as an event), others only give a message, so each case
  // accepts either source. " ad3 " is trimmed and still matches read3 alone.
  const struct {
    const char* szPattern;
    const char* szSeen;  // an event, or a message
  } aPatterns[] = {{"read*", "pattern read* matches 3 reads"},
                   {" ad3 ", "aligned reads window Contig2"},
                   {"zzz", "Sorry--there are no reads matching pattern zzz"}};
  for (const auto& c : aPatterns) {
    XmTextSetString(pTop()->widReadWithAsterisks_, const_cast<char*>(c.szPattern));
    const std::string soMessages = soMessagesOf([] { activate(pTop()->widReadWithAsterisks_); });
    EXPECT_TRUE(bEventSeen(c.szSeen) || soMessages.find(c.szSeen) != std::string::npos)
        << c.szPattern;
  }
  // the three reads of "read*" in the "Click on a Read" list; a click on
  // one shows it
  Widget widChoice = widFindShell("guiChoiceOfReadsForAlignedReads");
  // The choice window exists only because "read*" matched several reads above; without it the
  // lookups below would get a null widget.
  ASSERT_NE(widChoice, nullptr);
  Widget widReads = XtNameToWidget(widChoice, "*ReadList");
  // rfind(..., 0) == 0 is a prefix test: item 2 must begin with "read2   Contig".
  EXPECT_EQ(soListItem(widReads, 2).rfind("read2   Contig", 0), 0u) << soListItem(widReads, 2);
  // Position 4 is out of range, so the list holds at most three reads.
  EXPECT_EQ(soListItem(widReads, 4), "");
  // The callback data a real single click would carry, built by hand so that the list's callbacks
  // run directly for item 3 (read3).
  XmListCallbackStruct click{};
  click.reason = XmCR_SINGLE_SELECT;
  click.item_position = 3;
  soMessagesOf([&] { XtCallCallbacks(widReads, XmNsingleSelectionCallback, &click); });
  // Either event shows that the click on read3 reached the editor.
  EXPECT_TRUE(bEventSeen("choseContig read 3 read3") || bEventSeen("aligned reads window Contig2")) << soEvents();
  // Closes the choice window so later tests do not find it.
  destroyShells("guiChoiceOfReadsForAlignedReads");
  // "Clear" empties both fields; the empty search selects the first read
  clickOn(XtNameToWidget(pTop()->widForm_, "Clear"));
  EXPECT_TRUE(bWaitFor([] { return soTextOf(pTop()->widReadWithAsterisks_).empty(); }));
  EXPECT_EQ(soTextOf(pTop()->widIncrementalSearchForRead_), "");
  EXPECT_EQ(nSelectedPosition(pTop()->widReadList_), 1);
  // Removes the error boxes left by the failed contig and pattern searches.
  destroyShells("error");
}

TEST(MainWindow, ContigDoubleClickAndReorderButton) {
  Widget widList = pTop()->widContigList_;
  // Selecting with notify set runs the selection callbacks, as a first click would, before the
  // double-click callback below.
  XmListSelectPos(widList, 2, True);
  XmListCallbackStruct data{};
  data.reason = XmCR_DEFAULT_ACTION;
  data.item_position = 2;
  // A default action (double click) on item 2 is delivered by calling the list's callbacks with
  // hand-made data.
  soMessagesOf([&] { XtCallCallbacks(widList, XmNdefaultActionCallback, &data); });
  EXPECT_TRUE(bEventSeen("choseContig contig 2 Contig2"));
  // The aligned reads windows opened so far would cover the main window's
  // buttons for the real clicks below.
  EXPECT_GT(SorVel::pGlobalSorVel_->apContigWin_.length(), 0);
  // All aligned reads windows are closed so that the real clicks below land on the main window's
  // buttons.
  SorVel::pGlobalSorVel_->deleteAllContigWins();
  EXPECT_EQ(SorVel::pGlobalSorVel_->apContigWin_.length(), 0);
  // Lets the destroyed windows actually leave the screen before clicking.
  handlePending();

  // Reads the button's current label; the XmString got from XmNlabelString is a copy and is freed
  // here.
  auto soLabel = [] {
    XmString xms = nullptr;
    XtVaGetValues(pTop()->widReorderContigsButton_, XmNlabelString, &xms, nullptr);
    char* sz = nullptr;
    XmStringGetLtoR(xms, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &sz);
    std::string so = sz ? sz : "";
    XtFree(sz);
    XmStringFree(xms);
    return so;
  };
  // The label names the order the next push gives. After the first push it reads "Reorder By
  // Contig Name", so the list is now in read-count order and Contig2 (1 read) is first.
  clickOn(pTop()->widReorderContigsButton_);
  ASSERT_TRUE(bWaitFor([&] { return soLabel() == "Reorder By Contig Name"; }));
  EXPECT_EQ(soListItem(widList, 1), "Contig2: read3");  // fewest reads first
  // A second push goes back to name order, where Contig2 is second again.
  clickOn(pTop()->widReorderContigsButton_);
  ASSERT_TRUE(bWaitFor([&] { return soLabel() == "Reorder By # of Reads"; }));
  EXPECT_EQ(soListItem(widList, 2), "Contig2: read3");
}

TEST(MainWindow, MenuItemsOfMissingFeaturesSayNotAvailableAndExceptionsAreShown) {
  const struct {
    const char* szItem;
    const char* szMessage;
  } aCases[] = {
      {"*Tags in All Contigs", "Tags in All Contigs is not available in this version"},
      {"*Assembly View", "Assembly View is not available in this version"},
      {"*Digests", "Digests is not available in this version"},
      {"*Search for String", "Search for String is not available in this version"},
      {"*Test Exception Handling",
       "Sorvel error: if this message appears in a popup window, your exception handling is fine."},
  };
  for (const auto& c : aCases) {
    // Menu items are found by wildcard name under the main window; a missing one stops the loop
    // rather than activating a null widget.
    Widget w = XtNameToWidget(pTop()->widMainWindow_, c.szItem);
    ASSERT_NE(w, nullptr) << c.szItem;
    EXPECT_NE(soMessagesOf([w] { activate(w); }).find(c.szMessage), std::string::npos) << c.szItem;
  }
  // Each item above left an error box with its message; they are all closed together.
  destroyShells("error");
  // General Preferences opens its dialog
  activate(XtNameToWidget(pTop()->widMainWindow_, "*General Preferences"));
  Widget widPreferences = nullptr;
  // The assignment inside the condition keeps the shell found, so Cancel can be pressed on it.
  EXPECT_TRUE(bWaitFor([&] { return (widPreferences = widFindShell("General Preferences")) != nullptr; }));
  if (widPreferences) activate(XtNameToWidget(widPreferences, "*Cancel"));
  // Cancel must remove the dialog, not just hide it from widFindShell.
  EXPECT_TRUE(bWaitFor([] { return widFindShell("General Preferences") == nullptr; }));
}

// The Info menu's reports open text windows; a problem list opens as text
// until the navigator window takes over.
TEST(ReportWindows, InfoMenuShowsTextWindows) {
  // Menu item, title of the text window it opens, and a fragment that must be in that window's
  // text.
  const struct {
    const char* szItem;
    const char* szShell;
    const char* szText;
  } aCases[] = {
      {"*Show Library Info", "Library Info",
       "name                 #   #2    mean   std  def   avg less   max maxf st f/r ok?\ndefault"},
      {"*Show Info for Each Read", "Read Info", "Template Name Summary Information:"},
      {"*Show Chemistries of Reads", "Number of Reads for Each Chemistry", "Chemistry Name       # of reads"},
      {"*Unaligned Reads", "Unaligned Reads", "Unaligned Reads\n"},
      {"*Show Whole Assembly Items", "Whole Assembly Items",
       "-----------------------------------\ntype: phdBall source: sorvel date: 080319:183828\n"},
      {"*Show Pelorun Model Read", "Pelorun Model Read", "\n\ntotal reads used: "},
      {"*Show Pelorun Errors Fixed Formula", "Pelorun Errors Fixed Formula",
       "\n\nquality  new cons qual ----errors fixed----      ---error probability\n"},
  };
  for (const auto& c : aCases) {
    Widget w = XtNameToWidget(pTop()->widMainWindow_, c.szItem);
    ASSERT_NE(w, nullptr) << c.szItem;
    soMessagesOf([w] { activate(w); });
    // Report windows can appear only after pending events run, so each is waited for by its title.
    ASSERT_TRUE(bWaitFor([&] { return widFindShell(c.szShell) != nullptr; })) << c.szShell;
    // The report's text lives in a descendant named "textBox" of the new shell.
    Widget widText = XtNameToWidget(widFindShell(c.szShell), "*textBox");
    ASSERT_NE(widText, nullptr);
    EXPECT_NE(soTextOf(widText).find(c.szText), std::string::npos) << "[" << soTextOf(widText) << "]";
    if (std::string(c.szShell) == "Library Info") screenshot("editor_library_info");
    if (std::string(c.szShell) == "Pelorun Errors Fixed Formula") screenshot("editor_pelorun_errors_fixed");
    // Closing each window before the next item keeps widFindShell from finding an old window of
    // the same title.
    destroyShells(c.szShell);
  }
}

// A navigator opens just below its window; below a window near the bottom
// of the screen it is moved up so that all of it is on the screen.
TEST(ReportWindows, ANavigatorBelowAWindowNearTheScreensBottomIsWhollyOnTheScreen) {
  Widget widTop = pApp()->widGetTopLevel();
  // Screen size, used both to place the low window and to check the navigator's edges.
  const int nScreenWidth = WidthOfScreen(XtScreen(widTop)), nScreenHeight = HeightOfScreen(XtScreen(widTop));
  // A 480 by 150 shell placed 180 px above the bottom and 500 px left of the right edge. A
  // navigator opened just below it, at more than 200 px tall, would run off the bottom unless
  // moved up.
  Widget widLow = XtVaCreatePopupShell("lowWindow", topLevelShellWidgetClass, widTop, XmNx, nScreenWidth - 500,
                                       XmNy, nScreenHeight - 180, XmNwidth, 480, XmNheight, 150, nullptr);
  // Gives the shell a managed child so that it has content to map.
  XtVaCreateManagedWidget("filler", xmPushButtonWidgetClass, widLow, nullptr);
  XtPopup(widLow, XtGrabNone);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(widLow); }));
  // widLow is passed as the window the navigator is placed below.
  guiMultiContigNavigator* pNavigator =
      new guiMultiContigNavigator("Navigator Near The Bottom", "heading one", "heading two", 80, "", nullptr, nullptr,
                                  widLow, nullptr, nullptr, "", false);
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(pNavigator->widPopupShell_); }));
  handlePending();
  // Each of the four edges of the navigator's frame must lie within the screen.
  const serverPlace p = placeOnServer(pNavigator->widPopupShell_);
  EXPECT_GE(p.nFramedX(), 0) << soServerPlace(p);
  EXPECT_GE(p.nFramedY(), 0) << soServerPlace(p);
  EXPECT_LE(p.nFramedX() + p.nFramedWidth(), nScreenWidth) << soServerPlace(p);
  EXPECT_LE(p.nFramedY() + p.nFramedHeight(), nScreenHeight) << soServerPlace(p);
  // The height must stay above 200, so the fit came from moving the window rather than shrinking
  // it.
  EXPECT_GT(p.nHeight, 200);
  screenshot("editor_navigator_near_the_bottom", 300);
  // The navigator is deleted before the window it was placed below.
  delete pNavigator;
  XtDestroyWidget(widLow);
  handlePending();
}

// Same conversion as the reorder test's lambda: the label string is a copy, freed after its text
// is taken.
std::string soLabelOf(Widget w) {
  XmString xms = nullptr;
  XtVaGetValues(w, XmNlabelString, &xms, nullptr);
  char* sz = nullptr;
  XmStringGetLtoR(xms, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &sz);
  std::string so = sz ? sz : "";
  XtFree(sz);
  XmStringFree(xms);
  return so;
}

TEST(AlignedReadsWindow, ControlsCommandsAndStateLabels) {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // A window without its contig yet: the contig buttons cannot be pushed.
  ContigWin* pEmpty = new ContigWin();
  // The window's GUI side is a GuiContigWin, whose widgets the checks below read.
  GuiContigWin* pEmptyGui = static_cast<GuiContigWin*>(pEmpty->pGuiContigWin_);
  handlePending();
  EXPECT_EQ(soTextOf(pEmptyGui->widContigName_), "(no contig selected)");
  EXPECT_FALSE(XtIsSensitive(pEmptyGui->ibComplementContig_.widGetButton()));
  EXPECT_EQ(soLabelOf(pEmptyGui->ibComplementContig_.widGetButton()), "Compl Cont");
  delete pEmpty;

  Contig* pContig = pSorVel->pAssembly_->pGetContig(0);
  // Opening a real contig makes the contig buttons sensitive and writes the window's "left" event.
  ContigWin* pWin = pSorVel->pPutContigInAContigWin(pContig, 3);
  GuiContigWin* pGui = static_cast<GuiContigWin*>(pWin->pGuiContigWin_);
  handlePending();
  EXPECT_EQ(soTextOf(pGui->widContigName_), "Contig1");
  EXPECT_EQ(soTextOf(pGui->widAceFileName_), "small.ace");
  EXPECT_TRUE(XtIsSensitive(pGui->ibCompareContigs_.widGetButton()));
  EXPECT_TRUE(bEventSeen("aligned reads window Contig1 left"));

  // Items of features not built say so; the Dim items change the setting
  // that the next map of their menu shows.
  EXPECT_NE(soMessagesOf([&] { activate(XtNameToWidget(pGui->widMenuBar_, "*Check Primer")); })
                .find("Check Primer is not available in this version"),
            std::string::npos);
  // fixDimMenuLabels marks the current dimming choice with a leading ">": ">Dim Unaligned" before
  // the change, ">Dim Nothing" and a plain "Dim Unaligned" after it.
  pGui->fixDimMenuLabels();
  EXPECT_EQ(soLabelOf(pGui->widDimUnaligned_), ">Dim Unaligned");
  activate(pGui->widDimNothing_);
  pGui->fixDimMenuLabels();
  EXPECT_EQ(soLabelOf(pGui->widDimNothing_), ">Dim Nothing");
  EXPECT_EQ(soLabelOf(pGui->widDimUnaligned_), "Dim Unaligned");
  // Dim Nothing turned the parameter off; activating Dim Unaligned next restores it for later
  // tests.
  EXPECT_FALSE(pCP->bDimUnalignedEndsOfReads_);
  activate(pGui->widDimUnaligned_);
  // The toggle is activated twice so the setting ends as it started. The label after the first
  // push says "(currently on)" once fixNavigateMenuLabels has run.
  activate(pGui->widToggleAutomaticTracePopup_);
  pGui->fixNavigateMenuLabels();
  EXPECT_EQ(soLabelOf(pGui->widToggleAutomaticTracePopup_),
            "Toggle feature: when navigating to position on a read, pop up the trace (currently on)");
  activate(pGui->widToggleAutomaticTracePopup_);
  // The label changes only when fixShowProteinTranslationLabels runs: "Dont" before, ">Don't"
  // after.
  EXPECT_EQ(soLabelOf(pGui->widDontShowProtein_), "Dont Show Protein Translation");
  pGui->fixShowProteinTranslationLabels();
  EXPECT_EQ(soLabelOf(pGui->widDontShowProtein_), ">Don't Show Protein Translation");

  // "Show Some Tags" names what the next push shows.
  EXPECT_EQ(soLabelOf(pGui->widShowSomeTagsButton_), "Some   Tags");
  activate(pGui->widShowSomeTagsButton_);
  EXPECT_EQ(soLabelOf(pGui->widShowSomeTagsButton_), "Sh All Tags");
  activate(pGui->widShowSomeTagsButton_);

  // The scroll buttons and the colour items reach the window.
  activate(XtNameToWidget(pGui->widMenuBar_, "*Color Means Match"));
  EXPECT_TRUE(bEventSeen("mode match"));
  // (a contig shorter than the window ends at its right edge)
  const int nWide = pWin->nGetDisplayedBasesWide();
  const int nTarget = pWin->nLeftEdgeConsensusPosition_ + nWide - 8;
  const int nWanted = nTarget < pContig->nGetFirstDisplayableContigPos()
                          ? pContig->nGetFirstDisplayableContigPos()
                          : std::min(nTarget, pContig->nGetLastDisplayableContigPos() - nWide + 1);
  activate(XtNameToWidget(pGui->widForm_, ">>"));
  EXPECT_EQ(pWin->nLeftEdgeConsensusPosition_, nWanted);
  // With no cursor set, the "cursor" button can only report that.
  EXPECT_NE(soMessagesOf([&] { activate(XtNameToWidget(pGui->widForm_, "cursor")); }).find("the cursor is not set"),
            std::string::npos);
  screenshot("editor_windows_aligned_reads");

  // dismiss: the window goes and leaves SorVel's list
  const int nWindows = pSorVel->apContigWin_.length();
  activate(pGui->widDismissButton_);
  handlePending();
  EXPECT_EQ(pSorVel->apContigWin_.length(), nWindows - 1);
  destroyShells("error");
}

TEST(UndoEdits, ShowsTheNextEditAndRefusesAStaleOne) {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // A window opened before any edit shows the placeholder, and its Undo refuses.
  guiUndoEdit* pEmpty = new guiUndoEdit();
  EXPECT_EQ(soTextOf(pEmpty->widNextEditText_), "(no edits so far)");
  EXPECT_NE(soMessagesOf([&] { activate(pEmpty->widUndoButton_); }).find("There is no edit to undo."),
            std::string::npos);

  pSorVel->doEditAction(new recordedEdit("edit one"), false);
  // pFirst is opened when "edit one" is the last edit; after "edit two" is added it is stale.
  guiUndoEdit* pFirst = new guiUndoEdit();
  EXPECT_EQ(soTextOf(pFirst->widNextEditText_), "edit one");
  pSorVel->doEditAction(new recordedEdit("edit two"), false);
  guiUndoEdit* pSecond = new guiUndoEdit();
  screenshot("editor_undo_edits");
  // A window whose shown edit is no longer the last one must refuse to undo.
  EXPECT_NE(soMessagesOf([&] { activate(pFirst->widUndoButton_); })
                .find("You must have made an edit or saved the assembly since you popped this box up."),
            std::string::npos);
  destroyShells("error");
  // A real click on the current window undoes "edit two"; the text updates only after events run,
  // hence the wait.
  clickOn(pSecond->widUndoButton_);
  EXPECT_TRUE(bWaitFor([&] { return soTextOf(pSecond->widNextEditText_) == "edit one"; }));
  // The second undo empties the edit list, so the window shows the placeholder and there is no
  // last edit.
  activate(pSecond->widUndoButton_);
  EXPECT_EQ(soTextOf(pSecond->widNextEditText_), "(no edits so far)");
  EXPECT_EQ(pSorVel->pGetLastEditAction(), nullptr);
  // All three windows are dismissed; none titled "Undo Edits" may remain.
  for (guiUndoEdit* p : {pEmpty, pFirst, pSecond}) activate(p->widDismissButton_);
  handlePending();
  EXPECT_EQ(widFindShell("Undo Edits"), nullptr);
  destroyShells("error");
}

TEST(Quit, EachButtonGivesItsAnswer) {
  // Button n must give the answer whose enum value is n, so the buttons' order matches the values
  // 0 to 3.
  for (int n = 0; n < 4; ++n) {
    guiQuit quit;
    // popupAndGetAnswer waits in its own loop until a button is pressed, so the click has to be
    // registered beforehand, to run when the "sorvel" shell appears.
    whenShown("sorvel", [&quit, n](Widget) {
      if (n == 0) screenshot("editor_quit_dialog");
      clickOn(quit.awidButtons_[n], false);
    });
    etypeQuit eAnswer = eQuitCancel;
    quit.popupAndGetAnswer(eAnswer);
    // The dialog's shell is destroyed before the next round makes a new one.
    XtDestroyWidget(quit.widShell_);
    EXPECT_EQ(eAnswer, static_cast<etypeQuit>(n));
  }
  // Quitting with unsaved edits asks; Cancel keeps the editor running.
  SorVel::pGlobalSorVel_->pAssembly_->bChanged_ = true;
  whenShown("sorvel", [&](Widget shell) { clickOn(XtNameToWidget(shell, "*Cancel"), false); });
  SorVel::pGlobalSorVel_->quitSorvel();
  // Save first, then cancelling the file choice: the editor stays too.
  whenShown("sorvel", [&](Widget shell) {
    whenShown("FileSelector_popup", [](Widget fsShell) {
      clickOn(XmFileSelectionBoxGetChild(XtNameToWidget(fsShell, "FileSelector"),
                                         XmDIALOG_CANCEL_BUTTON),
              false);
    });
    clickOn(XtNameToWidget(shell, "*Save Before Quitting"), false);
  });
  SorVel::pGlobalSorVel_->quitSorvel();
  // Clears the flag so later tests and the exit do not ask again.
  SorVel::pGlobalSorVel_->pAssembly_->bChanged_ = false;
  handlePending();
}

// A complement, then a tag changed in its window (journalled, without
// undo), then the complement undone: the tag change is still unsaved, so
// Quit asks to save.
TEST(Quit, AsksAfterAnUndoWhenAJournalledChangeCameAfterTheEdit) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // Cleared first, so bChanged_ after the undo can come only from the tag change made between the
  // edit and its undo.
  pAssembly->clearAllChangedFlags();
  Contig* pContig = pAssembly->pGetContig(0);
  SorVel::pGlobalSorVel_->doEditAction(new EditComplementContig(pContig), true);
  // The first tag of read1, changed as its tag window would change it: new comment, then a journal
  // record with its positions and old comment.
  tag* pTag = pContig->pLocFragGetByName("read1")->aTags_[0];
  const RWCString soOldComment = pTag->soComment_;
  pTag->changeTagComment("changed in its window");
  journalTagChange(pTag, pTag->nPaddedConsPosStart_, pTag->nPaddedConsPosEnd_, soOldComment);
  // Undoing the complement must not clear the flag set by the later, journalled tag change.
  SorVel::pGlobalSorVel_->undoLastEditAction(true);
  EXPECT_TRUE(pAssembly->bChanged_);
  bool bAsked = false;
  whenShown("sorvel", [&](Widget shell) {
    bAsked = true;
    screenshot("editor_quit_after_undo");
    clickOn(XtNameToWidget(shell, "*Cancel"), false);
  });
  SorVel::pGlobalSorVel_->quitSorvel();
  EXPECT_TRUE(bAsked);
  pTag->changeTagComment(soOldComment);
  pAssembly->clearAllChangedFlags();
  handlePending();
}

// A tag added (a consensus tag, a read tag), then another tag of the same
// kind changed in its window (a new comment saved, an ID added: no undo),
// then the add undone: the change is still unsaved, so Quit asks to save.
TEST(Quit, AsksAfterTheUndoOfATagAddWhenAnotherTagWasChangedInItsWindow) {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  Assembly* pAssembly = pSorVel->pAssembly_;
  Contig* pContig1 = pAssembly->pGetContig(0);
  LocatedFragment* pRead1 = pContig1->pLocFragGetByName("read1");
  // The tags changed in their windows: Contig2's first consensus tag and read1's first tag.
  // Neither is the tag added by the edit.
  tag* pOtherConsensusTag = pAssembly->pGetContigByName("Contig2")->aConsensusTags_[0];
  tag* pOtherReadTag = pRead1->aTags_[0];
  const struct {
    const char* szWhat;
    bool bReadTag;
    bool bAddID;
  } aCases[] = {
      {"consensus tag, comment", false, false},
      {"consensus tag, ID", false, true},
      {"read tag, comment", true, false},
      {"read tag, ID", true, true},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    // Each round starts unchanged, so bChanged_ after the undo reflects only the window change.
    pAssembly->clearAllChangedFlags();
    if (c.bReadTag)
      pSorVel->doEditAction(
          new editAddReadTag(new tag(pRead1, nullptr, "polymorphism", 3, 3, true, "", "sorvel", "", false)), true);
    else
      pSorVel->doEditAction(
          new editAddConsensusTag(new tag(nullptr, pContig1, "repeat", 3, 5, false, "", "sorvel", "", false)), true);
    tag* pOther = c.bReadTag ? pOtherReadTag : pOtherConsensusTag;
    const RWCString soOldComment = pOther->soComment_;
    const long nOldID = pOther->nID_;
    // Add ID gives an ID only to a tag without one, so the old ID is cleared for this round and
    // restored at its end.
    pOther->nID_ = nNoTagID;  // (Add ID gives one only to a tag without)
    // The tag window's pointer is kept in the tag; it is null again once the window closes.
    popupTagInfoForOneTag(pOther, 0, pApp()->widGetTopLevel());
    guiPopupTagInfo* pWindow = pOther->pGuiPopupTagInfo_;
    ASSERT_NE(pWindow, nullptr);
    // Add ID changes the tag at once: the ID is set before Cancel, and Cancel does not take it
    // back.
    if (c.bAddID) {
      activate(XtNameToWidget(pWindow->widPopupShell_, "*Add ID"));
      EXPECT_NE(pOther->nID_, nNoTagID);
      activate(pWindow->widCancelButton_);
    } else {
      XmTextSetString(pWindow->widComment_, const_cast<char*>("changed in its window"));
      activate(pWindow->widOKButton_);
      EXPECT_EQ(std::string(pOther->soComment_.data()), "changed in its window");
    }
    handlePending();
    // OK and Cancel both close the window and clear the tag's pointer to it.
    EXPECT_EQ(pOther->pGuiPopupTagInfo_, nullptr);
    // Undoing the add must leave the assembly marked as changed, since the window's change came
    // after the edit.
    pSorVel->undoLastEditAction(true);
    EXPECT_TRUE(pAssembly->bChanged_);
    bool bAsked = false;
    whenShown("sorvel", [&](Widget shell) {
      bAsked = true;
      if (c.bReadTag && c.bAddID) screenshot("editor_quit_after_undo_of_a_tag_add");
      clickOn(XtNameToWidget(shell, "*Cancel"), false);
    });
    pSorVel->quitSorvel();
    EXPECT_TRUE(bAsked);
    pOther->soComment_ = soOldComment;
    pOther->nID_ = nOldID;
  }
  pAssembly->clearAllChangedFlags();
  handlePending();
}

TEST(Print, RunsTheCommandOnlyAfterYes) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // A file beside the events file; the print command creates it, so its existence shows the
  // command ran.
  const std::string soMark = soEventsFile() + ".printed";
  pCP->soPrintWindowCommand_ = ("touch '" + soMark + "'").c_str();
  // Cancel on the print question must not run the command, so the mark must not exist.
  whenShown("dialog_popup", [](Widget shell) { clickOn(XtNameToWidget(shell, "dialog.Cancel"), false); });
  pApp()->printWindow();
  EXPECT_NE(access(soMark.c_str(), F_OK), 0);
  // OK runs the command, which creates the mark.
  whenShown("dialog_popup", [](Widget shell) { clickOn(XtNameToWidget(shell, "dialog.OK"), false); });
  pApp()->printWindow();
  EXPECT_EQ(access(soMark.c_str(), F_OK), 0);
}


// ---- the tag dialogs ----

Contig* pContig1() { return SorVel::pGlobalSorVel_->pAssembly_->pGetContig(0); }

// The journal the editor writes beside the copied assembly, in the driver's home. It reads as
// empty if the file is absent.
std::string soJournalOfSmallAce() {
  std::ifstream in("small.ace.wrk");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// All items in list order, positions 1 to the item count.
std::vector<std::string> aListItems(Widget widList) {
  int nItems = 0;
  XtVaGetValues(widList, XmNitemCount, &nItems, nullptr);
  std::vector<std::string> a;
  for (int n = 1; n <= nItems; ++n) a.push_back(soListItem(widList, n));
  return a;
}

// The selected items in the order Motif reports their positions; empty when nothing is selected,
// in which case there is no array to free.
std::vector<std::string> aSelectedItems(Widget widList) {
  int* pn = nullptr;
  int nCount = 0;
  std::vector<std::string> a;
  if (XmListGetSelectedPos(widList, &pn, &nCount)) {
    for (int n = 0; n < nCount; ++n) a.push_back(soListItem(widList, pn[n]));
    XtFree(reinterpret_cast<char*>(pn));
  }
  return a;
}

bool bHasItem(const std::vector<std::string>& a, const std::string& so) {
  return std::find(a.begin(), a.end(), so) != a.end();
}

// Activates a button of a dialog that waits in its own loop, and sends an
// event, so that the loop, which wakes only for events, sees its end.
void activateAndWake(Widget w) {
  // The button's callbacks run first; the event below only wakes the waiting loop so it can see
  // that the dialog ended.
  activate(w);
  Display* pDisplay = XtDisplay(w);
  XEvent e{};
  // A client message on the top-level window with a private atom. With an empty event mask it goes
  // to the client that made the window, which is this process.
  e.xclient.type = ClientMessage;
  e.xclient.window = XtWindow(pApp()->widGetTopLevel());
  e.xclient.format = 8;
  e.xclient.message_type = XInternAtom(pDisplay, "SORVEL_TEST_WAKE", False);
  XSendEvent(pDisplay, e.xclient.window, False, NoEventMask, &e);
  // Flushes so the event leaves now instead of waiting in Xlib's output buffer.
  XFlush(pDisplay);
}

// Single-clicks a type of the chooser's list, as the list's callback sees it.
void clickType(Widget widList, const char* szType) {
  // XmListItemPos returns 0 when the text is not in the list, which the assertion turns into a
  // test failure naming the type.
  XmString xms = XmStringCreateLocalized(const_cast<char*>(szType));
  const int nPosition = XmListItemPos(widList, xms);
  XmStringFree(xms);
  ASSERT_GT(nPosition, 0) << szType;
  // Selecting with notify set runs the list's selection callback, as a single click would.
  XmListSelectPos(widList, nPosition, True);
}

TEST(TagDialogs, TheChooserOffersItsTypesAndNeedsTheTextsSomeTypesNeed) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // The default type and place set here must show as the preselection and the result of an
  // immediate OK.
  pCP->soDefaultTagType_ = "polymorphism";
  pCP->bDefaultTagOnConsensusNotReads_ = true;
  RWCString soType, soComment, soContigName;
  bool bCancelled = true;
  tagType::readOrConsensusType eWhere = tagType::onReads;
  {
    // OK at once takes the preselected default type, on the consensus
    guiGetTagType chooser;
    whenShown("Tag", [&](Widget) {
      const std::vector<std::string> a = aListItems(chooser.widTagTypesList_);
      // tagsOverlap is never offered in the chooser.
      EXPECT_FALSE(bHasItem(a, "tagsOverlap"));
      EXPECT_EQ(aSelectedItems(chooser.widTagTypesList_), std::vector<std::string>{"polymorphism"});
      screenshot("tag_type_chooser");
      activateAndWake(chooser.widOKButton_);
    });
    // The call blocks until OK, so the checks above run inside the handler while the dialog is up.
    chooser.popupBoxAndWaitForUserToSelectTagType2(soType, bCancelled, false, eWhere, true, soComment, soContigName);
    EXPECT_EQ(std::string(soType.data()), "polymorphism");
    EXPECT_FALSE(bCancelled);
    EXPECT_EQ(eWhere, tagType::onConsensus);
  }
  {
    // a comment tag without a comment is refused; with one it is taken
    guiGetTagType chooser;
    std::string soMessages;
    whenShown("Tag", [&](Widget) {
      clickType(chooser.widTagTypesList_, "comment");
      activateAndWake(chooser.widOKButton_);
      // the dialog stays: the next wait gets the comment
      whenShown("Tag", [&](Widget) {
        XmTextSetString(chooser.widCommentText_, const_cast<char*>("a note"));
        activateAndWake(chooser.widOKButton_);
      });
    });
    soMessages = soMessagesOf([&] {
      chooser.popupBoxAndWaitForUserToSelectTagType2(soType, bCancelled, false, eWhere, true, soComment,
                                                     soContigName);
    });
    EXPECT_NE(soMessages.find("if you want to add a comment tag, you must also enter a comment"), std::string::npos);
    EXPECT_EQ(std::string(soType.data()), "comment");
    EXPECT_EQ(std::string(soComment.data()), "a note");
    // The type chosen becomes the new default.
    EXPECT_EQ(std::string(pCP->soDefaultTagType_.data()), "comment");
  }
  {
    // all reads: the list holds read types; the choice is remembered
    pCP->soDefaultTagType_ = "polymorphism";
    guiGetTagType chooser;
    whenShown("Tag", [&](Widget shell) {
      // Turning "Tag all reads" on with notify refills the list with read types; a consensus-only
      // type such as contigName disappears.
      XmToggleButtonSetState(XtNameToWidget(shell, "*Tag all reads"), True, True);
      const std::vector<std::string> a = aListItems(chooser.widTagTypesList_);
      EXPECT_TRUE(bHasItem(a, "comment"));
      EXPECT_FALSE(bHasItem(a, "contigName"));  // consensus tags only
      EXPECT_FALSE(bHasItem(a, "tagsOverlap"));
      activateAndWake(chooser.widOKButton_);
    });
    chooser.popupBoxAndWaitForUserToSelectTagType2(soType, bCancelled, false, eWhere, true, soComment, soContigName);
    EXPECT_EQ(eWhere, tagType::onReads);
    // Choosing all reads also changes the remembered default place to reads.
    EXPECT_FALSE(pCP->bDefaultTagOnConsensusNotReads_);
  }
  // Restores both defaults for later tag dialog tests.
  pCP->bDefaultTagOnConsensusNotReads_ = true;
  pCP->soDefaultTagType_ = "polymorphism";
  destroyShells("error");
}

TEST(TagDialogs, TheMultipleChoiceSelectsByTextAndNeedsAChoice) {
  guiGetTagType chooser;
  std::string soMessages;
  whenShown("Tag", [&](Widget) {
    // Select with "poly" chooses every type whose name contains it; more than one must match.
    XmTextFieldSetString(chooser.widSearchStringText_, const_cast<char*>("poly"));
    activate(chooser.widSelectButton_);
    const std::vector<std::string> aSelected = aSelectedItems(chooser.widTagTypesList_);
    EXPECT_GT(aSelected.size(), 1u);
    for (const std::string& so : aSelected) EXPECT_NE(so.find("poly"), std::string::npos) << so;
    activate(chooser.widClearButton_);
    EXPECT_TRUE(aSelectedItems(chooser.widTagTypesList_).empty());
    // OK with nothing selected is refused with a message, and the dialog waits again.
    soMessages = soMessagesOf([&] { activateAndWake(chooser.widOKButton_); });
    whenShown("Tag", [&](Widget) {
      // The search field still holds "poly", so Select chooses the same types again.
      activate(chooser.widSelectButton_);  // still "poly"
      activateAndWake(chooser.widOKButton_);
    });
  });
  RWTValOrderedVector<RWCString> aTypes(0, "");
  bool bCancelled = true;
  chooser.popupBoxAndWaitForUserToSelectMultipleTagTypes(aTypes, bCancelled);
  EXPECT_NE(soMessages.find("you must first single click on a tag type before clicking ok"), std::string::npos);
  EXPECT_FALSE(bCancelled);
  EXPECT_GT(aTypes.length(), 1);
  // index returns -1 when "poly" is absent, so every returned type must contain it.
  for (int n = 0; n < aTypes.length(); ++n) EXPECT_GE(aTypes[static_cast<size_t>(n)].index("poly"), 0);
  destroyShells("error");
}

TEST(TagDialogs, TheCommentBoxDropsTrailingBlanksAndCancelKeepsTheText) {
  for (const bool bCancel : {false, true}) {
    whenShown("Tag", [&](Widget shell) {
      // Leading blanks, trailing blanks and a trailing newline, to see which ones the box keeps.
      XmTextSetString(XtNameToWidget(shell, "*comment"), const_cast<char*>("  abc  \n"));
      activateAndWake(XtNameToWidget(shell, bCancel ? "*Cancel" : "*OK"));
    });
    RWCString soComment("old");
    // bCancelled starts at the opposite of the expected value, so the check proves the dialog set
    // it.
    bool bCancelled = !bCancel;
    popupBoxAndWaitForUserToEnterComment(soComment, bCancelled, pApp()->widGetTopLevel());
    // In both cases the leading blanks stay and the trailing blanks and newline go. Cancel also
    // writes the text back, replacing "old".
    EXPECT_EQ(std::string(soComment.data()), "  abc");
    EXPECT_EQ(bCancelled, bCancel);
  }
}

TEST(TagDialogs, HidingTagTypesStartsFromTheHiddenOnesAndIsOneDialog) {
  tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  // The hidden-types string is restored at the end, since OK below rewrites it.
  const RWCString soHiddenBefore = pTypes->soTagTypesToHide_;
  guiHideSomeTagTypes* pDialog = new guiHideSomeTagTypes(pApp()->widGetTopLevel());
  // The dialog starts with the hidden types selected: the two matchElsewhere types.
  std::vector<std::string> aHidden = aSelectedItems(pDialog->widTagTypesList_);
  EXPECT_EQ(aHidden, (std::vector<std::string>{"matchElsewhereHighQual", "matchElsewhereLowQual"}));
  EXPECT_FALSE(bHasItem(aListItems(pDialog->widTagTypesList_), "tagsOverlap"));
  // a second request raises the open one and says nothing
  EXPECT_THROW(new guiHideSomeTagTypes(pApp()->widGetTopLevel()), InputDataError);
  EXPECT_EQ(guiHideSomeTagTypes::pGlobalHideSomeTagTypes_, pDialog);
  // OK with no selection unhides everything and deletes the dialog, clearing the global pointer.
  XmListDeselectAllItems(pDialog->widTagTypesList_);
  activate(pDialog->widOKButton_);  // deletes the dialog
  EXPECT_EQ(guiHideSomeTagTypes::pGlobalHideSomeTagTypes_, nullptr);
  EXPECT_FALSE(pTypes->bAreTagsOfThisTypeHidden("matchElsewhereHighQual"));
  pTypes->soTagTypesToHide_ = soHiddenBefore;
  handlePending();
}

// A load that adds a tag type while the dialog is open: the type joins the
// list, the user's choices stay, and OK hides exactly the chosen types
// although the new type moved the others in the table.
TEST(TagDialogs, ATypeAddedByALoadJoinsTheOpenHidingDialog) {
  tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  const RWCString soHiddenBefore = pTypes->soTagTypesToHide_;
  // The type must be unknown before the load, or the test would not show it joining the list.
  ASSERT_EQ(pTypes->pGetTagType("aaFromAnotherAssembler"), nullptr);
  guiHideSomeTagTypes* pDialog = new guiHideSomeTagTypes(pApp()->widGetTopLevel());
  std::vector<std::string> aItems = aListItems(pDialog->widTagTypesList_);
  // 1-based position of "comment". If it is absent, find gives end and the position is count+1,
  // which the next assertion rejects.
  const int nComment = int(std::find(aItems.begin(), aItems.end(), "comment") - aItems.begin()) + 1;
  ASSERT_LE(nComment, int(aItems.size()));
  // Added to the existing selection, so "comment" joins the two preselected matchElsewhere types.
  XmListSelectPos(pDialog->widTagTypesList_, nComment, False);

  Contig* pContig = SorVel::pGlobalSorVel_->pAssembly_->pGetContig(0);
  // A consensus tag of the new type, appended as a load would bring it, then registered with the
  // tag types.
  tag* pTag = new tag(nullptr, pContig, "aaFromAnotherAssembler", 1, 2, false, "", "MIRA", "", false);
  pContig->aConsensusTags_.append(pTag);
  const std::string soMessages =
      soMessagesOf([] { soRegisterTagTypesFoundInFile(SorVel::pGlobalSorVel_->pAssembly_); });
  EXPECT_NE(soMessages.find("aaFromAnotherAssembler: 0 read tags, 1 consensus tags"), std::string::npos)
      << soMessages;
  // a note, in an information box, not an error
  EXPECT_NE(widFindShell("info"), nullptr);
  EXPECT_EQ(widFindShell("error"), nullptr);
  destroyShells("info");
  aItems = aListItems(pDialog->widTagTypesList_);
  const int nNew = int(std::find(aItems.begin(), aItems.end(), "aaFromAnotherAssembler") - aItems.begin()) + 1;
  ASSERT_LE(nNew, int(aItems.size()));
  // The user's three choices stay selected after the list was refilled with the new type.
  EXPECT_EQ(aSelectedItems(pDialog->widTagTypesList_),
            (std::vector<std::string>{"comment", "matchElsewhereHighQual", "matchElsewhereLowQual"}));
  XmListSelectPos(pDialog->widTagTypesList_, nNew, False);
  activate(pDialog->widOKButton_);  // deletes the dialog
  for (const char* sz : {"aaFromAnotherAssembler", "comment", "matchElsewhereHighQual", "matchElsewhereLowQual"})
    EXPECT_TRUE(pTypes->bAreTagsOfThisTypeHidden(sz)) << sz;
  // Every other listed type must stay visible, so OK hid exactly the chosen names and not the
  // types at their old positions.
  for (const std::string& so : aItems)
    if (so != "aaFromAnotherAssembler" && so != "comment" && so.rfind("matchElsewhere", 0) != 0)
      EXPECT_FALSE(pTypes->bAreTagsOfThisTypeHidden(so.c_str())) << so;

  // Removes the test tag and restores the hidden types.
  pContig->aConsensusTags_.removeLast();
  delete pTag;
  pTypes->soTagTypesToHide_ = soHiddenBefore;
  handlePending();
}

TEST(TagDialogs, TheFieldFormStoresCheckedValuesAndCancelMakesNoTag) {
  tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  // Defines the type once, with an optional string field "remark" and a required integer field
  // "exons".
  if (!pTypes->pGetTagType("geneModel")) {
    auto* pType = new userDefinedTagType("geneModel", "orange", pMakeGuiColorText("orange", "black"),
                                         tagType::onConsensus, true);
    auto* pRemark = new userDefinedTagFieldType;
    pRemark->soFieldName_ = "remark";
    pRemark->eFieldType_ = userDefinedTagFieldType::eString;
    pRemark->nRepeatCode_ = userDefinedTagFieldType::nZeroOrOne;
    auto* pExons = new userDefinedTagFieldType;
    pExons->soFieldName_ = "exons";
    pExons->eFieldType_ = userDefinedTagFieldType::eInteger;
    pExons->nRepeatCode_ = userDefinedTagFieldType::nExactlyOne;
    pType->aUserDefinedTagFieldType_.append(pRemark);
    pType->aUserDefinedTagFieldType_.append(pExons);
    pTypes->insertTagType(pType);
  }
  std::string soMessages;
  whenShown("guiGetUserDefinedTagInfo", [&](Widget shell) {
    screenshot("tag_user_defined_fields_form");
    // "*textentry" is the string field's text box and "*entry" the integer field's entry.
    XmTextSetString(XtNameToWidget(shell, "*textentry"), const_cast<char*>("  two\nlines  "));
    XmTextFieldSetString(XtNameToWidget(shell, "*entry"), const_cast<char*>("3x"));
    // "3x" is refused with a message and the form stays up; " 3 " is then accepted.
    soMessages = soMessagesOf([&] { activate(XtNameToWidget(shell, "*Apply & Dismiss")); });
    XmTextFieldSetString(XtNameToWidget(shell, "*entry"), const_cast<char*>(" 3 "));
    activateAndWake(XtNameToWidget(shell, "*Apply & Dismiss"));
  });
  bool bCancelled = true;
  // Blocks until the form ends; the handler registered above fills and applies it.
  tag* pTag = pTypes->pCreateConsensusTag("geneModel", "", 2, 4, pContig1(), false, bCancelled, "");
  EXPECT_NE(soMessages.find("entered field exons is not an integer"), std::string::npos) << soMessages;
  ASSERT_NE(pTag, nullptr);
  EXPECT_FALSE(bCancelled);
  ASSERT_NE(pTag->pArrayOfUserDefinedTagFields_, nullptr);
  std::ostringstream os;
  pTag->writeUserDefinedTagTypeFields(os);
  // The string is trimmed at both ends, then written with its line count (2), its lines and a
  // closing "S}"; exons is written as the integer 3.
  EXPECT_EQ(os.str(), "remark 2{\ntwo\nlines\nS}\nexons 3\n");
  delete pTag;
  // Cancel on the form makes no tag and reports the cancel.
  whenShown("guiGetUserDefinedTagInfo", [&](Widget shell) { activateAndWake(XtNameToWidget(shell, "*Cancel")); });
  EXPECT_EQ(pTypes->pCreateConsensusTag("geneModel", "", 2, 4, pContig1(), false, bCancelled, ""), nullptr);
  EXPECT_TRUE(bCancelled);
  destroyShells("error");
}

TEST(TagDialogs, TheTagWindowChangesTheTagWithItsRecordAndDeletesItUndoably) {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  Contig* pContig = pContig1();
  // A consensus tag at padded 3..5 with comment "old". It is added as an edit so that undoing it
  // later deletes the tag.
  tag* pTag = new tag(nullptr, pContig, "repeat", 3, 5, false, "old", "sorvel", "250102:030405", false);
  pSorVel->doEditAction(new editAddConsensusTag(pTag), true);
  Widget widTop = pApp()->widGetTopLevel();
  popupTagInfoForOneTag(pTag, 0, widTop);
  guiPopupTagInfo* pWindow = pTag->pGuiPopupTagInfo_;
  ASSERT_NE(pWindow, nullptr);
  // A second request for the same tag raises the open window instead of making another.
  popupTagInfoForOneTag(pTag, 0, widTop);  // raised, not made again
  EXPECT_EQ(pTag->pGuiPopupTagInfo_, pWindow);
  // a start that is not a number changes nothing, not even the comment
  XmTextFieldSetString(pWindow->widStartPosition_, const_cast<char*>("3x"));
  XmTextSetString(pWindow->widComment_, const_cast<char*>("new"));
  EXPECT_NE(soMessagesOf([&] { activate(pWindow->widOKButton_); }).find("Start Unpadded Consensus Position must be numeric"),
            std::string::npos);
  EXPECT_EQ(std::string(pTag->soComment_.data()), "old");
  // IDs: one past the assembly's largest, once
  pSorVel->pAssembly_->nHighestTagID_ = 41;
  activate(XtNameToWidget(pWindow->widPopupShell_, "*Add ID"));
  EXPECT_EQ(pTag->nID_, 42);
  EXPECT_EQ(soTextOf(pWindow->widID_), "42");
  EXPECT_NE(soMessagesOf([&] { activate(XtNameToWidget(pWindow->widPopupShell_, "*Add ID")); })
                .find("tag ID is already set (42)"),
            std::string::npos);
  // good positions and a new comment: stored, journalled, the window closes
  const int nUnpadded = pContig->nUnpaddedIndex(4);
  XmTextFieldSetString(pWindow->widStartPosition_, const_cast<char*>(std::to_string(nUnpadded).c_str()));
  activate(pWindow->widOKButton_);
  handlePending();
  EXPECT_EQ(pTag->pGuiPopupTagInfo_, nullptr);
  EXPECT_EQ(pTag->nPaddedConsPosStart_, 4);
  EXPECT_EQ(std::string(pTag->soComment_.data()), "new");
  const std::string soEnd = std::to_string(pTag->nPaddedConsPosEnd_);  // (a pad's unpadded number is its base's)
  // The journal records the change from the old positions and comment to the new ones.
  EXPECT_NE(soJournalOfSmallAce().find("changeConsensusTag repeat sorvel Contig1 3 5 250102:030405\nBEGIN_COMMENT\nold\n"
                                       "END_COMMENT\nto 4 " +
                                       soEnd + "\nBEGIN_COMMENT\nnew\nEND_COMMENT\n"),
            std::string::npos)
      << soJournalOfSmallAce();
  // Delete Tag: an edit, undone like one
  popupTagInfoForOneTag(pTag, 0, widTop);
  // Delete removes the tag from the contig as an edit and journals a deleteConsensusTag record, so
  // the undo below puts it back.
  activate(pTag->pGuiPopupTagInfo_->widDeleteButton_);
  handlePending();
  EXPECT_EQ(pContig->aConsensusTags_.indexByPointers(pTag), -1);
  EXPECT_NE(soJournalOfSmallAce().find("deleteConsensusTag repeat sorvel Contig1 4 " + soEnd + " 250102:030405"),
            std::string::npos);
  pSorVel->undoLastEditAction(true);
  EXPECT_GE(pContig->aConsensusTags_.indexByPointers(pTag), 0);
  // a tag that goes while its window is open takes the window with it
  popupTagInfoForOneTag(pTag, 0, widTop);
  // Undoing the add deletes the tag while its window is open; the window must go with it.
  pSorVel->undoLastEditAction(true);  // the add: the tag is deleted
  handlePending();
  EXPECT_EQ(widFindShell("Tag"), nullptr);
  destroyShells("error");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The driver's home; the process works there so that the copied assembly and its journal stay
  // out of the source tree.
  const std::string soHome = inProcessGui::soStartDriver("EditorWindows", 150);
  if (soHome.empty() || chdir(soHome.c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  // Tag type names are checked against the registered types.
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  saveTagTypes(sorvelResources::pCurrentResources_);
  // Loading without phd files gives the "-nophd" line and zero qualities that the main window
  // tests expect.
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;

  installMainWindowMaker();
  installAssemblySaveHooks();
  // The program name is kept in static, writable storage because the app takes char* arguments.
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  // a copy, so that the journal an undo writes stays out of the source tree
  {
    // The test data is copied into the home, and the copy is what the editor opens.
    std::ifstream in(SORVEL_TEST_DATA "/small.ace", std::ios::binary);
    std::ofstream out("small.ace", std::ios::binary);
    out << in.rdbuf();
  }
  pSorVel->openAssemblyFile("small.ace");
  pGuiApp->pGuiTopWindow_->setAssemblyName("small.ace");
  pSorVel->updateContigListOnMainSorvelWindow();
  // Tests run only once the main window is up; a failure to show it ends the driver with status 2,
  // like a failed start.
  if (!bWaitForMainWindow()) return 2;
  return inProcessGui::nRunAllTests();
}
