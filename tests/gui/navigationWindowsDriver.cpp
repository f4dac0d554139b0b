// The navigation dialogs and the navigators of an aligned reads window in
// one process on a private X server, on a generated sample project: the
// Search For String dialog, the highly discrepant positions dialog with
// Save to sorvelrc, the read-depth dialog, the tag-comment search, and the
// open-reading-frame, single-strand and reference-read navigators of a
// window; what becomes of a window's navigators when it closes, and closing
// all windows. Events of the windows are read from $SORVEL_TEST_EVENTS.
#include <filesystem>
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinNavigationHooks.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiMultiContigNavigator.h"
#include "guiNavigation.h"
#include "guiNavigationDialogs.h"
#include "guiSearchForString.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "navigationHooks.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tag.h"
#include "tagTypes.h"

namespace {

using namespace inProcessGui;

// Both accessors read the globals again at each call, so every test sees the objects that main's
// setup built.
SorVel* pSorVel() { return SorVel::pGlobalSorVel_; }
sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

// A screenshot here gives the windows this long to finish drawing first.
const int nNavigatorDrawMilliseconds = 300;

// Answers the next question box from a timer, inside the wait of the call.
struct pendingAnswer {
  // Chooses the callback list that is run: OK when true, cancel when false.
  bool bYes;
  // May be null; when set, it receives the question's text as the box showed it.
  std::string* pQuestion;
  // Ten seconds after answerNextQuestion armed the timer; past it the poll gives up with a test
  // failure.
  clockType::time_point tGiveUp;
};

// Runs from an Xt timer every 10 ms until a dialog_popup shell appears or the deadline passes; it
// owns pAnswer and deletes it on both of those ending paths, and otherwise hands the same pointer
// to the next timer.
void pollQuestion(XtPointer p, XtIntervalId*) {
  pendingAnswer* pAnswer = static_cast<pendingAnswer*>(p);
  if (Widget shell = widFindShell("dialog_popup")) {
    Widget dialog = XtNameToWidget(shell, "dialog");
    XmString xms = nullptr;
    XtVaGetValues(dialog, XmNmessageString, &xms, nullptr);
    // The message is turned into plain text before the answer, since the callback below may
    // destroy the box; a null result is stored as an empty string.
    char* sz = static_cast<char*>(XmStringUnparse(xms, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    if (pAnswer->pQuestion) *pAnswer->pQuestion = sz ? sz : "";
    XtFree(sz);
    XmStringFree(xms);
    // Answers by running the dialog's callback list directly with null call data, so no click has
    // to go through the X server.
    XtCallCallbacks(dialog, pAnswer->bYes ? XmNokCallback : XmNcancelCallback, nullptr);
    // The question waits for the next X event before it looks at its
    // answer: a message sent to the main window wakes it.
    Widget top = pApp()->widGetTopLevel();
    // Zero-initialised so that every field of the client message left unset goes out as zero.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = XtWindow(top);
    // With False the atom is created if it does not yet exist; the message only has to be an event
    // of some kind for the wait to see.
    e.xclient.message_type = XInternAtom(XtDisplay(top), "SORVEL_TEST_WAKE", False);
    e.xclient.format = 32;
    // With no event mask and no propagation the event goes to the client that created the main
    // window, which is this process.
    XSendEvent(XtDisplay(top), XtWindow(top), False, NoEventMask, &e);
    // Flushed at once: left in the output buffer it would never reach the server while the
    // question sits blocked in its wait.
    XFlush(XtDisplay(top));
    delete pAnswer;
    return;
  }
  // The deadline is checked only after the search, so a box that shows up on the last poll is
  // still answered.
  if (clockType::now() > pAnswer->tGiveUp) {
    ADD_FAILURE() << "no question asked";
    delete pAnswer;
    return;
  }
  // Not there yet and not too late: the same pendingAnswer is polled again in 10 ms.
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollQuestion, pAnswer);
}

// Must be called before the action that asks the question, since the timer only fires inside that
// action's own event wait.
void answerNextQuestion(bool bYes, std::string* pQuestion) {
  XtAppAddTimeOut(pApp()->appGetContext(), 10, pollQuestion,
                  new pendingAnswer{bYes, pQuestion, clockType::now() + std::chrono::seconds(10)});
}

// Text fields and text widgets have separate setters, and Motif takes the string as non-const
// char*.
void setText(Widget w, const char* sz) {
  if (XmIsTextField(w))
    XmTextFieldSetString(w, const_cast<char*>(sz));
  else
    XmTextSetString(w, const_cast<char*>(sz));
}

// The item array belongs to the list and is not freed here; each converted string is freed, and a
// failed conversion gives an empty line so the indices still match list positions.
std::vector<std::string> aListLines(Widget widList) {
  XmString* aItems = nullptr;
  int nItems = 0;
  XtVaGetValues(widList, XmNitems, &aItems, XmNitemCount, &nItems, nullptr);
  std::vector<std::string> a;
  for (int n = 0; n < nItems; ++n) {
    char* sz = nullptr;
    XmStringGetLtoR(aItems[n], const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &sz);
    a.push_back(sz ? sz : "");
    XtFree(sz);
  }
  return a;
}

// The newest navigator of that title, or null.
guiMultiContigNavigator* pNavigatorTitled(const std::string& soTitle) {
  // Searches from the highest index down, so when several navigators share a title the one at the
  // highest index is returned.
  for (int n = guiMultiContigNavigator::nGetNumberOfNavigators() - 1; n >= 0; --n)
    if (soTitle == guiMultiContigNavigator::pGetNavigator(n)->soTitle_.data())
      return guiMultiContigNavigator::pGetNavigator(n);
  return nullptr;
}

// Stays 0 when the widget has no left position set.
int nLeftPosition(Widget w) {
  int n = 0;
  XtVaGetValues(w, XmNleftPosition, &n, nullptr);
  return n;
}

// The unpadded consensus of a contig.
std::string soUnpadded(Contig* pContig) { return pContig->soGetUnpaddedConsensus().data(); }

// Opens Search For String, checks its defaults and each field check, then searches contigs and
// then reads, and closes the dialog.
TEST(SearchForString, DialogChecksItsFieldsAndOpensANavigatorOfHits) {
  pSorVel()->searchForString();
  GuiSearchForString* pDialog = pSorVel()->pGuiSearchForString_;
  ASSERT_NE(pDialog, nullptr);
  // A second request must reuse the dialog already open rather than build another one.
  pSorVel()->searchForString();  // raises the same dialog
  EXPECT_EQ(pDialog, pSorVel()->pGuiSearchForString_);
  // Lets the dialog finish being built so that its fields hold their defaults before they are
  // read.
  handlePending();
  EXPECT_EQ(soTextOf(pDialog->widSingletsFile_), "sample.fasta.screen.singlets");
  EXPECT_EQ(soTextOf(pDialog->widPerCentMismatch_), "5");

  // Twenty bases from zero-based offset 100 of the first contig, so the hit is expected at 1-based
  // positions 101-120.
  const std::string soQuery = soUnpadded(pSorVel()->pAssembly_->pGetContig(0)).substr(100, 20);
  setText(pDialog->widQueryString_, soQuery.c_str());
  screenshot("navigation_search_for_string_dialog", nNavigatorDrawMilliseconds);
  // An empty query is refused with a message and no search.
  setText(pDialog->widQueryString_, "");
  EXPECT_NE(soMessagesOf([&] { activate(pDialog->widOKButton_); }).find("You must enter a query string"),
            std::string::npos);
  setText(pDialog->widQueryString_, soQuery.c_str());
  // "5%" is not a plain number, 31 lies above the range and -1 below it; each one must bring the
  // range message.
  for (const char* szBad : {"5%", "31", "-1"}) {
    setText(pDialog->widPerCentMismatch_, szBad);
    EXPECT_NE(soMessagesOf([&] { activate(pDialog->widOKButton_); })
                  .find("The per cent mismatch must be between 0 and 30"),
              std::string::npos)
        << szBad;
  }
  // Blanks around a valid number are accepted.
  setText(pDialog->widPerCentMismatch_, " 7 ");
  activate(pDialog->widOKButton_);
  guiMultiContigNavigator* pNavigator = pNavigatorTitled("Searching Contigs");
  ASSERT_NE(pNavigator, nullptr);
  const std::vector<std::string> aLines = aListLines(pNavigator->widList_);
  ASSERT_GE(aLines.size(), 1u);
  // The first 24 characters hold the padded contig name followed by the consensus marker.
  EXPECT_EQ(aLines[0].substr(0, 24), "Contig1     (consensus) ");
  EXPECT_NE(aLines[0].find("101-120"), std::string::npos) << aLines[0];
  EXPECT_EQ(soTextOf(pNavigator->widHeadingText_),
            "Query string: " + soQuery + " (length: 20)  (case insensitive) \n");

  // reads, with a singlets file that cannot be read
  XmToggleButtonSetState(pDialog->widSearchJustReads_, True, True);
  // Lets the toggle's callback run, which clears bSearchContigs_ and makes the singlets field
  // sensitive.
  handlePending();
  EXPECT_FALSE(pDialog->bSearchContigs_);
  EXPECT_TRUE(XtIsSensitive(pDialog->widSingletsFile_));
  setText(pDialog->widSingletsFile_, "nofile.singlets");
  EXPECT_NE(soMessagesOf([&] { activate(pDialog->widOKButton_); })
                .find("could not open nofile.singlets for read. No such file or directory (errno = 2)"),
            std::string::npos);
  // With the field emptied, the same search no longer fails and opens the reads navigator.
  setText(pDialog->widSingletsFile_, "");
  activate(pDialog->widOKButton_);
  guiMultiContigNavigator* pReads = pNavigatorTitled("Searching Reads in .screen File");
  ASSERT_NE(pReads, nullptr);
  EXPECT_GE(pReads->nGetNumEntries(), 1);
  // Cancel must both destroy the dialog and clear SorVel's pointer to it.
  activate(pDialog->widCancelButton_);
  handlePending();
  EXPECT_EQ(pSorVel()->pGuiSearchForString_, nullptr);
  // Leftover error boxes are removed so that the next test starts without them.
  destroyShells("error");
}

// The minimum is read before the bad depth, so it is stored; the depth keeps its old value, yet
// the dialog still closes and the search runs.
TEST(HighlyDiscrepantPositions, ABadNumberIsReportedAndTheSearchStillRuns) {
  gNavigationHooks.pfnSearchForHighlyDiscrepantPositions();
  Widget shell = widFindShell("Navigate by Highly Discrepant Regions");
  ASSERT_NE(shell, nullptr);
  screenshot("navigation_highly_discrepant_dialog", nNavigatorDrawMilliseconds);
  Widget widDepth = XtNameToWidget(shell, "*NavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage");
  Widget widMin = XtNameToWidget(shell, "*NavigateByHighlyDiscrepantPositionsMinDiscrepantReads");
  ASSERT_NE(widDepth, nullptr);
  EXPECT_EQ(soTextOf(widDepth), "100000");
  setText(widMin, "1");
  // Non-numeric text goes into the depth field after a valid minimum has been set.
  setText(widDepth, "lots");
  const std::string soMessages = soMessagesOf([&] { activate(XtNameToWidget(shell, "*Search")); });
  EXPECT_NE(soMessages.find("NavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage must be numeric but instead is: "
                            "\"lots\""),
            std::string::npos)
      << soMessages;
  EXPECT_EQ(pCP()->nNavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage_, 100000);
  EXPECT_EQ(pCP()->nNavigateByHighlyDiscrepantPositionsMinDiscrepantReads_, 1);  // read before the bad one
  EXPECT_EQ(widFindShell("Navigate by Highly Discrepant Regions"), nullptr);  // the dialog is gone
  guiMultiContigNavigator* pNavigator = pNavigatorTitled("Highly Discrepant Positions");
  ASSERT_NE(pNavigator, nullptr);
  EXPECT_EQ(soTextOf(pNavigator->widHeadingText_),
            "min # of discrepant reads: 1, min quality: 20, \"r\": base of reference seq\n"
            "max depth of coverage: 100000.  Ignore duplicate reads: no\n"
            "  A           C           G           T           *              pos     contig");
  // This navigator has a sixth, user button; all six are spread evenly along the form, about 16 or
  // 17 positions apart.
  ASSERT_NE(pNavigator->widUserButton_, nullptr);
  const int aLeft[] = {1, 17, 34, 50, 67, 83};
  const Widget aButtons[] = {pNavigator->widGoButton_,   pNavigator->widPrevButton_, pNavigator->widNextButton_,
                             pNavigator->widSaveButton_, pNavigator->widUserButton_, pNavigator->widDismissButton_};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(nLeftPosition(aButtons[n]), aLeft[n]);
  // The user button's client data must point back to the navigator itself.
  EXPECT_EQ(pNavigator->pUserClientData_, pNavigator);
  if (pNavigator->nGetNumEntries() > 0) {
    // With nothing selected, the user button has to refuse with a message instead of acting on a
    // position.
    XmListDeselectAllItems(pNavigator->widList_);
    EXPECT_NE(soMessagesOf([&] { activate(pNavigator->widUserButton_); }).find("you must click a position first"),
              std::string::npos);
  }
  // Puts the minimum back to 2 for the tests that follow.
  pCP()->nNavigateByHighlyDiscrepantPositionsMinDiscrepantReads_ = 2;
  destroyShells("error");
}

TEST(HighlyDiscrepantPositions, SaveToSorvelrcAppendsOnlyTheChangedSettings) {
  // Both files are removed first: Save refuses when both exist, and the test compares the new
  // file's exact contents.
  for (const char* sz : {"sorvelrc", ".sorvelrc"}) unlink(sz);
  gNavigationHooks.pfnSearchForHighlyDiscrepantPositions();
  Widget shell = widFindShell("Navigate by Highly Discrepant Regions");
  ASSERT_NE(shell, nullptr);
  Widget widSave = XtNameToWidget(shell, "*Save to sorvelrc");
  // With every field at its default, Save only reports that there is nothing to write.
  EXPECT_NE(soMessagesOf([&] { activate(widSave); })
                .find("All of your parameters are the same as the defaults so no need to"),
            std::string::npos);
  setText(XtNameToWidget(shell, "*NavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality"), "12");
  // The True button is set with notify, so its callback records the change that Save compares
  // against the default.
  XmToggleButtonSetState(XtNameToWidget(shell, "*radio.True"), True, True);  // just list indels
  std::string soQuestion;
  // Armed before Save, because Save asks its confirming question inside its own wait.
  answerNextQuestion(true, &soQuestion);
  const std::string soMessages = soMessagesOf([&] { activate(widSave); });
  EXPECT_NE(soMessages.find("written to sorvelrc"), std::string::npos) << soMessages;
  // the box wraps the text at blanks: compared without white space
  auto sDense = [](std::string so) {
    // Every white-space character is dropped; the cast avoids passing isspace a negative char.
    so.erase(std::remove_if(so.begin(), so.end(), [](char c) { return isspace(static_cast<unsigned char>(c)); }),
             so.end());
    return so;
  };
  EXPECT_EQ(sDense(soQuestion), sDense("will write the following to sorvelrc :\n"
                                       "changing \"igrore bases below this quality\" from 20 to 12\n"
                                       "changing \"just list indels\" from false to true\n ok?"));
  // Only the two changed settings should be in the file, one resource line each.
  std::ifstream in("sorvelrc");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(),
            "sorvel.navigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality: 12\n"
            "sorvel.navigateByHighlyDiscrepantPositionsJustListIndels: true\n");
  // with both files there, nothing is written
  std::ofstream(".sorvelrc") << "";
  EXPECT_NE(soMessagesOf([&] { activate(widSave); })
                .find("There is both a .sorvelrc and a sorvelrc in this directory.  You cannot have both.  Remove "
                      "the .sorvelrc and try again."),
            std::string::npos);
  activate(XtNameToWidget(shell, "*Dismiss"));
  handlePending();
  EXPECT_EQ(widFindShell("Navigate by Highly Discrepant Regions"), nullptr);
  // The changed parameters are put back to their defaults of 20 and false, and both files are
  // removed.
  pCP()->nNavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality_ = 20;
  pCP()->bNavigateByHighlyDiscrepantPositionsJustListIndels_ = false;
  for (const char* sz : {"sorvelrc", ".sorvelrc"}) unlink(sz);
  destroyShells("error");
}

// Quality " 25 " is accepted with its blanks and stored before "5x" in the depth field is refused;
// unlike the discrepant dialog, this one stays open after the error.
TEST(ReadDepth, FieldsAreCheckedStoredAndTheNavigatorNamesTheLimits) {
  gNavigationHooks.pfnSearchForHighDepthOfCoverageRegions();
  Widget shell = widFindShell("Navigate by High (or Low) Depth of Coverage");
  ASSERT_NE(shell, nullptr);
  screenshot("navigation_read_depth_dialog", nNavigatorDrawMilliseconds);
  Widget widQuality = XtNameToWidget(shell, "*QualityThresholdForNavigateByDepthOfCoverage");
  Widget widDepth = XtNameToWidget(shell, "*MinDepthForNavigateByDepthOfCoverage");
  Widget widHigh = XtNameToWidget(shell, "*NavigateByHighDepthOfCoverageNotLow");
  EXPECT_EQ(soTextOf(widQuality), "10");
  EXPECT_EQ(soTextOf(widDepth), "10");
  EXPECT_TRUE(XmToggleButtonGetState(widHigh));
  setText(widQuality, " 25 ");
  setText(widDepth, "5x");
  EXPECT_NE(soMessagesOf([&] { activate(XtNameToWidget(shell, "*Search")); })
                .find("MinDepthForNavigateByDepthOfCoverage must be numeric but instead is: \"5x\""),
            std::string::npos);
  EXPECT_EQ(pCP()->nQualityThresholdForNavigateByDepthOfCoverage_, 25);  // stored before the bad depth
  EXPECT_NE(widFindShell("Navigate by High (or Low) Depth of Coverage"), nullptr);
  setText(widDepth, "3");
  // Set without notify; Search reads the toggle's state itself, and low depth gives the navigator
  // its "Low" title.
  XmToggleButtonSetState(widHigh, False, False);
  activate(XtNameToWidget(shell, "*Search"));
  handlePending();
  EXPECT_EQ(widFindShell("Navigate by High (or Low) Depth of Coverage"), nullptr);
  guiMultiContigNavigator* pNavigator = pNavigatorTitled("Low Depth of Coverage Regions");
  ASSERT_NE(pNavigator, nullptr);
  // The heading must carry the limits just entered: depth 3 and quality 25.
  EXPECT_EQ(soTextOf(pNavigator->widHeadingText_),
            "regions with at most 3 reads\nof at least quality 25  Regions combined if this close: 50");
  EXPECT_FALSE(pCP()->bNavigateByHighDepthOfCoverageNotLow_);
  // The three parameters go back to their defaults of true, 10 and 10.
  pCP()->bNavigateByHighDepthOfCoverageNotLow_ = true;
  pCP()->nQualityThresholdForNavigateByDepthOfCoverage_ = 10;
  pCP()->nMinDepthForNavigateByDepthOfCoverage_ = 10;
  destroyShells("error");
}

// Pressing Return in the text field starts the search as the search button does; a string no tag
// holds brings a message and no navigator.
TEST(TagSearches, CommentSearchOpensANavigatorAndAMissListsNothing) {
  gNavigationHooks.pfnSearchForTagsByComment();
  Widget shell = widFindShell("Search for String in Tag Comments");
  ASSERT_NE(shell, nullptr);
  Widget widText = XtNameToWidget(shell, "*string_in_comment");
  setText(widText, "synthetic");
  activate(widText);
  guiMultiContigNavigator* pNavigator = pNavigatorTitled("tags with comments containing synthetic");
  ASSERT_NE(pNavigator, nullptr);
  EXPECT_GE(pNavigator->nGetNumEntries(), 1);
  setText(widText, "no tag says this");
  EXPECT_NE(soMessagesOf([&] { activate(XtNameToWidget(shell, "*search")); })
                .find("no tags with comment containing no tag says this"),
            std::string::npos);
  activate(XtNameToWidget(shell, "*cancel"));
  handlePending();
  EXPECT_EQ(widFindShell("Search for String in Tag Comments"), nullptr);
  destroyShells("error");
}

// The note that Multiple High Quality is obsolete belongs to its navigator:
// its box is the navigator's and stands over the navigator's window.
TEST(AssemblySearches, ObsoleteNoteOfMultipleHighQualityStandsOverItsNavigator) {
  // Info boxes left by earlier tests are removed so that the one found below belongs to this
  // navigator.
  destroyShells("info");
  Assembly::pGetCurrentAssembly()->navigateByMultipleHighQualityDiscrepancies();
  guiMultiContigNavigator* pNavigator =
      pNavigatorTitled("Multiple High Quality Discrepancies (excludes pads in consensus)");
  ASSERT_NE(pNavigator, nullptr);
  Widget widNote = nullptr;
  // The loop keeps polling until an info shell exists under the navigator's own popup shell, and
  // keeps it in widNote.
  ASSERT_TRUE(bWaitFor([&] { return (widNote = widFindShellUnder(pNavigator->widPopupShell_, "info")) != nullptr; }));
  EXPECT_EQ(XtParent(widNote), pNavigator->widPopupShell_);
  EXPECT_EQ(soWithoutBlanks(soMessageBoxText(widNote)),
            soWithoutBlanks("Multiple High Quality is obsolete and will be removed from Sorvel shortly.  Instead use "
                            "Search for Highly Discrepant Positions"));
  // the middle of the note lies on the navigator's window, on the server
  auto place = [](Widget w, int& x, int& y, int& nWidth, int& nHeight) {
    // Place and size come from the server, not from widget resources: the origin is translated to
    // the root window and the size is taken from the window's attributes.
    Display* d = XtDisplay(w);
    Window child = 0;
    XTranslateCoordinates(d, XtWindow(w), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    XWindowAttributes a;
    XGetWindowAttributes(d, XtWindow(w), &a);
    nWidth = a.width;
    nHeight = a.height;
  };
  int xNote = 0, yNote = 0, wNote = 0, hNote = 0, xNav = 0, yNav = 0, wNav = 0, hNav = 0;
  place(widNote, xNote, yNote, wNote, hNote);
  place(pNavigator->widPopupShell_, xNav, yNav, wNav, hNav);
  // The note's centre must fall in the half-open rectangle of the navigator's window.
  const int xMiddle = xNote + wNote / 2, yMiddle = yNote + hNote / 2;
  EXPECT_TRUE(xMiddle >= xNav && xMiddle < xNav + wNav && yMiddle >= yNav && yMiddle < yNav + hNav)
      << "note at " << xNote << "," << yNote << " " << wNote << "x" << hNote << "; navigator at " << xNav << ","
      << yNav << " " << wNav << "x" << hNav;
  screenshot("multiple_high_quality_note_over_navigator", nNavigatorDrawMilliseconds);
  XtDestroyWidget(widNote);
  pNavigator->popDownAndDestroy();
  handlePending();
}

TEST(TagSearches, TagsOfChosenTypesComeContigByContigThenTypeByType) {
  // The types are appended polymorphism first, so polymorphism becomes type index 0 and comment
  // index 1.
  RWTValOrderedVector<RWCString> aTypes;
  aTypes.append("polymorphism");
  aTypes.append("comment");
  navigateByTagsInAllContigs2(aTypes);
  guiMultiContigNavigator* pNavigator = pNavigatorTitled("polymorphism comm... tags in all contigs");
  ASSERT_NE(pNavigator, nullptr);
  EXPECT_EQ(soTextOf(pNavigator->widHeadingText_),
            "Contig      Read                   Consensus       Tag Comment\n"
            "Name        Name                   Positions    Length ");
  // contig by contig in the assembly's order, then by type as chosen, then
  // by position
  std::vector<std::pair<int, int>> aGroups;  // contig index, type index
  // Start of the previous entry, compared only while the entries stay in one group.
  int nPosition = 0;
  for (int n = 1; n <= pNavigator->nGetNumEntries(); ++n) {
    const gotoItem* p = pNavigator->pGetEntry(n);
    // An entry whose description lacks "polymorphism" is counted as a comment tag.
    const bool bComment = strstr(p->soFullDescription_.data(), "polymorphism") == nullptr;
    const std::pair<int, int> g(pSorVel()->pAssembly_->dapContigs_.indexByPointers(p->pContig_), bComment ? 1 : 0);
    // Pairs compare contig first and then type, so each new group must be greater than the last;
    // for example (0,0), (0,1), (1,0) passes and (0,1), (0,0) fails.
    if (aGroups.empty() || aGroups.back() != g) {
      if (!aGroups.empty()) { EXPECT_LT(aGroups.back(), g) << n; }
      aGroups.push_back(g);
    } else {
      EXPECT_LE(nPosition, p->nPaddedStart_) << n;
    }
    nPosition = p->nPaddedStart_;
  }
  // At least three groups are needed, so that both the contig order and the type order are
  // actually exercised.
  EXPECT_GE(aGroups.size(), 3u);
  pNavigator->popDownAndDestroy();
  handlePending();
}

TEST(WindowNavigators, BelongToTheWindowAndOutliveIt) {
  SorVel* pS = pSorVel();
  // Everything is closed first so that the window opened here is the only one and the counts below
  // start from it.
  pS->closeAllWindows();
  handlePending();
  Contig* pContig = pS->pAssembly_->pGetContig(0);
  ContigWin* pWin = pS->pPutContigInAContigWin(pContig, 100);
  handlePending();
  contigWinNavigationHooks& h = gContigWinNavigationHooks;

  h.pfnSearchForOpenReadingFrames(pWin);
  guiMultiContigNavigator* pOrf = pNavigatorTitled("Open Reading Frames");
  ASSERT_NE(pOrf, nullptr);
  // The window's navigator pointer follows its newest navigator: ORF now, then strand, then
  // reference.
  EXPECT_EQ(pWin->pGuiMultiContigNavigator_, pOrf);
  EXPECT_EQ(pOrf->pContigWin_, pWin);
  const std::vector<std::string> aLines = aListLines(pOrf->widList_);
  ASSERT_GE(aLines.size(), 2u);
  // std::stoi reads the leading length of each line, so the first line must be at least as long as
  // the second.
  EXPECT_GE(std::stoi(aLines[0]), std::stoi(aLines[1]));  // longest first
  EXPECT_EQ(soTextOf(pOrf->widHeadingText_),
            " Length   Reading    Start          End\n          Frame        Pos          Pos");
  activate(pOrf->widNextButton_);
  handlePending();
  // Next from no current entry goes to entry 1, which the events log records with that entry's
  // text.
  EXPECT_NE(soEvents().find("navigator goes to 1: " + aLines[0]), std::string::npos);
  // the window's own Next and Prev step its navigator
  GuiContigWin* pGui = static_cast<GuiContigWin*>(pWin->pGuiContigWin_);
  // The window's own Next and Prev buttons are found by name under its form and step the navigator
  // the window holds.
  activate(XtNameToWidget(pGui->widForm_, "Next"));
  handlePending();
  EXPECT_NE(soEvents().find("navigator goes to 2: " + aLines[1]), std::string::npos);
  activate(XtNameToWidget(pGui->widForm_, "Prev"));
  handlePending();
  // Next went to 2, and Prev brings it back to 1.
  EXPECT_EQ(pOrf->nCurrentPosition_, 1);
  screenshot("navigation_open_reading_frames", nNavigatorDrawMilliseconds);

  h.pfnSearchForSingleStrandedRegions(pWin);
  guiMultiContigNavigator* pStrand =
      pNavigatorTitled("Regions Covered by Only 1 Strand and Only 1 Chemistry (or None at All)");
  ASSERT_NE(pStrand, nullptr);
  EXPECT_EQ(pWin->pGuiMultiContigNavigator_, pStrand);

  h.pfnCompareReadsToReference(pWin);
  Widget shell = nullptr;
  // The reference dialog is a popup of the contig window's top level; the loop stops at the first
  // popup named "reference".
  ASSERT_TRUE(bWaitFor([&] {
    for (Cardinal n = 0; !shell && n < pWin->pGuiContigWin_->widTopLevel_->core.num_popups; ++n)
      if (strcmp(XtName(pWin->pGuiContigWin_->widTopLevel_->core.popup_list[n]), "reference") == 0)
        shell = pWin->pGuiContigWin_->widTopLevel_->core.popup_list[n];
    return shell != nullptr;
  }));
  Widget widName = XtNameToWidget(shell, "*Reference Read");
  const std::string soRead = pContig->apLocatedFragment_[0]->soGetName().data();
  // A trailing blank keeps the name from matching any read, and the message quotes the name with
  // that blank.
  setText(widName, (soRead + " ").c_str());
  EXPECT_NE(soMessagesOf([&] { activate(XtNameToWidget(shell, "*OK")); })
                .find("could not find read " + soRead + " \n"),
            std::string::npos);
  setText(widName, soRead.c_str());
  activate(XtNameToWidget(shell, "*OK"));
  guiMultiContigNavigator* pReference = pNavigatorTitled("Discrepancies with " + soRead);
  ASSERT_NE(pReference, nullptr);
  EXPECT_EQ(pWin->pGuiMultiContigNavigator_, pReference);
  activate(XtNameToWidget(shell, "*Cancel"));
  handlePending();

  // The window goes: its navigators stay and find or open windows per entry.
  const int nRegistered = pS->apGuiMultiContigNavigator_.length();
  pWin->deleteIfOK();
  handlePending();
  // Deleting the window hands its three navigators, ORF, strand and reference, over to SorVel's
  // own list.
  EXPECT_EQ(pS->apGuiMultiContigNavigator_.length(), nRegistered + 3);
  // The navigator keeps no pointer to the deleted window.
  EXPECT_EQ(pOrf->pContigWin_, nullptr);
  EXPECT_EQ(pS->apContigWin_.length(), 0);
  // With no window left, Next on the orphaned navigator opens a new window on the entry's contig.
  activate(pOrf->widNextButton_);
  handlePending();
  ASSERT_EQ(pS->apContigWin_.length(), 1);
  EXPECT_EQ(pS->apContigWin_[0]->pContig_, pContig);

  // Closing all windows closes every navigator too.
  pS->closeAllWindows();
  handlePending();
  // Navigators are gone both from their own registry and from SorVel's list.
  EXPECT_EQ(guiMultiContigNavigator::nGetNumberOfNavigators(), 0);
  EXPECT_EQ(pS->apGuiMultiContigNavigator_.length(), 0);
  EXPECT_EQ(pS->apContigWin_.length(), 0);
  destroyShells("error");
}

// The window manager closes a navigator while its "Save list to file"
// chooser waits: the list is saved as answered, then the navigator goes.
TEST(WindowNavigators, ClosedWhileItsChooserWaitsGoesOnceItIsAnswered) {
  SorVel* pS = pSorVel();
  ContigWin* pWin = pS->pPutContigInAContigWin(pS->pAssembly_->pGetContig(0), 100);
  handlePending();
  gContigWinNavigationHooks.pfnSearchForOpenReadingFrames(pWin);
  guiMultiContigNavigator* pOrf = pNavigatorTitled("Open Reading Frames");
  ASSERT_NE(pOrf, nullptr);
  Widget shell = pOrf->widPopupShell_;
  // The close request is sent only once the shell is on the screen.
  ASSERT_TRUE(bWaitFor([&] { return bIsViewable(shell); }));
  const int nLines = pOrf->nGetNumEntries();
  const std::string soFile = std::string(getenv("HOME")) + "/closedNavigator.txt";
  bool bOpenWhenAnswered = false;
  // Declared outside the callback so that it outlives it: the timer below holds a pointer to this
  // function object.
  std::function<void()> answer;
  whenShown("FileSelector_popup", [&](Widget fsShell) {
    // The close request arrives while the file chooser waits for its answer.
    sendCloseRequest(shell);
    // the chooser's own loop takes the close request; then the answer
    answer = [&, fsShell] {
      // Records whether the navigator still exists when the chooser is answered; its removal must
      // wait until after the save.
      bOpenWhenAnswered = pNavigatorTitled("Open Reading Frames") != nullptr;
      // Builds the call data Motif would pass for OK, with the file name as the chosen value; the
      // string is freed after the call.
      XmFileSelectionBoxCallbackStruct cbs{};
      cbs.reason = XmCR_OK;
      cbs.value = XmStringCreateLocalized(const_cast<char*>(soFile.c_str()));
      XtCallCallbacks(XtNameToWidget(fsShell, "FileSelector"), XmNokCallback, &cbs);
      XmStringFree(cbs.value);
    };
    // A lambda with no captures converts to the plain function pointer that Xt expects; it runs
    // the stored answer 300 ms later.
    XtAppAddTimeOut(pApp()->appGetContext(), 300,
                    [](XtPointer p, XtIntervalId*) { (*static_cast<std::function<void()>*>(p))(); }, &answer);
  });
  activate(pOrf->widSaveButton_);
  handlePending();
  // Still open at the answer, gone afterwards, and the list was saved with all of its lines.
  EXPECT_TRUE(bOpenWhenAnswered);
  EXPECT_EQ(pNavigatorTitled("Open Reading Frames"), nullptr);
  EXPECT_NE(soEvents().find("navigator saved " + std::to_string(nLines) + " lines to " + soFile), std::string::npos)
      << soEvents();
  EXPECT_EQ(access(soFile.c_str(), F_OK), 0);
  pS->closeAllWindows();
  handlePending();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("NavigationWindows", 150);
  if (soHome.empty()) return 2;
  const std::string soProject = soHome + "/p";
  // A small generated project of 60 reads of length 300 in 2 contigs; its output is dropped, and a
  // failure ends the driver with 2.
  if (system((std::string(MAKE_SAMPLE_PROJECT) + " --out " + soProject +
              " --reads 60 --contigs 2 --read-length 300 >/dev/null")
                 .c_str()) != 0)
    return 2;
  // The tests use names relative to edit_dir, such as the ace file and the singlets file.
  if (chdir((soProject + "/edit_dir").c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  // Parameters are built from the resources and given the tag-type check before any window is
  // made.
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  installNavigation();
  installModelWindows();
  saveTagTypes(sorvelResources::pCurrentResources_);
  // Set after the parameters are built, so that it overrides whatever the resources gave.
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = true;

  installMainWindowMaker();
  installAssemblySaveHooks();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  // The GUI gets a one-element argument list naming the program rather than the driver's own
  // arguments.
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile("sample.fasta.screen.ace.1");
  pSorVel->updateContigListOnMainSorvelWindow();
  // Without the main window on the screen no test can run, so the driver ends with 2.
  if (!bWaitForMainWindow()) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
