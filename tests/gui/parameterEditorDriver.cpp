// The Edit Parameters window in one process on a private X server: the
// rows and their colours, a number refused with its message, Find, Help,
// and Save to the project's settings file, which the settings loader then
// reads back with the same values.
#include <filesystem>
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "guiApp.h"
#include "guiEditResources.h"
#include "guiSetGeneralPreferences.h"
#include "guiSetPrimerPickingPreferences.h"
#include "inProcessGuiSupport.h"
#include "parameterEditorRows.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"

namespace {

using namespace inProcessGui;

std::string soHomeDir;
guiEditResources* pEditor = nullptr;

int nRowOf(const char* szName) {
  for (size_t n = 0; n < aParameterRows().size(); ++n)
    if (aParameterRows()[n].sFullName == szName) return (int)n;
  return -1;
}

unsigned long ulBackgroundOf(Widget w) {
  Pixel ul = 0;
  XtVaGetValues(w, XmNbackground, &ul, nullptr);
  return ul;
}

// Types text into a field as a user does: a click into it, its old text
// rubbed out, the new text typed.
void typeInto(Widget w, const std::string& sText) {
  clickOn(w);
  handlePending();
  const std::string soOld = soTextOf(w);
  runXdotool({"key", "--delay", "5", "End"});
  if (!soOld.empty()) runXdotool({"key", "--delay", "5", "--repeat", std::to_string(soOld.size()), "BackSpace"});
  runXdotool({"type", "--delay", "5", sText});
  handlePending();
  EXPECT_EQ(sText, soTextOf(w)) << "typing did not reach the field";
}

// Types into a row's field and leaves it with Tab, which runs the row's
// check.
void typeIntoRow(int nRow, const std::string& sText) {
  Widget w = pEditor->aValueWidgets_[(size_t)nRow];
  XmScrollVisible(pEditor->widScrolledWindow_, XtParent(w), 0, 20);
  handlePending();
  typeInto(w, sText);
  runXdotool({"key", "Tab"});
  handlePending();
}

// A new Edit Parameters window, its events handled.
guiEditResources* pOpenEditor() {
  pEditor = nullptr;
  editSorvelResources();
  handlePending();
  return pEditor;
}

// Dismisses the window and waits until its shell is gone.
void dismissEditor(guiEditResources* pDialog) {
  static bool bShellGone;
  bShellGone = false;
  XtAddCallback(pDialog->widShell_, XmNdestroyCallback, [](Widget, XtPointer, XtPointer) { bShellGone = true; },
                nullptr);
  clickOn(pDialog->widDismissButton_);
  EXPECT_TRUE(bWaitFor([] { return bShellGone; }));
}

// A window's size and its place in another window, from the server.
struct serverBox {
  int x = 0, y = 0, nWidth = 0, nHeight = 0;
};
serverBox boxOf(Widget w, Widget widRelativeTo) {
  serverBox b;
  Display* d = XtDisplay(w);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(d, XtWindow(w), &attributes)) {
    b.nWidth = attributes.width;
    b.nHeight = attributes.height;
  }
  Window child = 0;
  XTranslateCoordinates(d, XtWindow(w), XtWindow(widRelativeTo), 0, 0, &b.x, &b.y, &child);
  return b;
}

bool bIsWithin(Widget w, Widget widAncestor) {
  for (; w; w = XtParent(w))
    if (w == widAncestor) return true;
  return false;
}

// Find, click by click: the text in the field and the way Find is asked
// (Return in the field, or a click on a button); the row brought into view
// or the message when nothing is found. The scroll bar takes the value
// worked out from its range and the rows move there; the keyboard focus
// never goes to a row.
TEST(ParameterEditor, FindMovesTheViewByTheScrollBarAndLeavesTheFocus) {
  guiEditResources* pDialog = pOpenEditor();
  ASSERT_TRUE(pDialog);
  Widget widFindFirst = XtNameToWidget(pDialog->widShell_, "*Find First");
  Widget widFindNext = XtNameToWidget(pDialog->widShell_, "*Find Next");
  ASSERT_TRUE(widFindFirst && widFindNext && pDialog->widVerticalScrollBar_);
  Widget widRows = nullptr;
  XtVaGetValues(pDialog->widScrolledWindow_, XmNworkWindow, &widRows, nullptr);
  ASSERT_TRUE(widRows);
  const int nRows = (int)aParameterRows().size();
  const struct {
    const char* szText;
    char cHow;  // 'r' Return in the field, 'f' Find First, 'n' Find Next
    int nRow;   // the last hit afterwards
    bool bFound;
  } aClicks[] = {
      {"munkettDeleteTrindle", 'r', nRowOf("sorvel.munkettDeleteTrindleOutput"), true},
      {"munkettDeleteTrindle", 'n', nRowOf("sorvel.munkettDeleteTrindleOutput"), false},  // no wrapping around
      {"", 'f', 0, true},
      {"", 'n', 1, true},
      {"PELORUNAVERAGEINSERT", 'r', nRowOf("sorvel.pelorunAverageInsertSize"), true},
      {"no such setting", 'f', nRowOf("sorvel.pelorunAverageInsertSize"), false},
      {"pelorun", 'n', nRowOf("sorvel.pelorunAllowHighQualityDiscrepanciesInTemplateIfConsistentForwardReversePair"),
       true},
  };
  for (const auto& c : aClicks) {
    const std::string soWhat = std::string(1, c.cHow) + " [" + c.szText + "]";
    int nValueBefore = 0;
    XtVaGetValues(pDialog->widVerticalScrollBar_, XmNvalue, &nValueBefore, nullptr);
    XmTextFieldSetString(pDialog->widFindText_, const_cast<char*>(c.szText));
    const std::string soMessages = soMessagesOf([&] {
      if (c.cHow == 'r') {
        clickOn(pDialog->widFindText_);
        runXdotool({"key", "Return"});
      } else {
        clickOn(c.cHow == 'f' ? widFindFirst : widFindNext);
      }
      handlePending();
    });
    EXPECT_EQ(pDialog->finder_.nLastFoundResource_, c.nRow) << soWhat;
    EXPECT_EQ(soMessages.find(std::string("could not find ") + c.szText + "\n") != std::string::npos, !c.bFound)
        << soWhat << "\n" << soMessages;
    int nMaximum = 0, nMinimum = 0, nSliderSize = 0, nValue = 0;
    XtVaGetValues(pDialog->widVerticalScrollBar_, XmNmaximum, &nMaximum, XmNminimum, &nMinimum, XmNsliderSize,
                  &nSliderSize, XmNvalue, &nValue, nullptr);
    EXPECT_EQ(nValue, c.bFound ? nScrollValueForRow(c.nRow, nRows, nMinimum, nMaximum, nSliderSize) : nValueBefore)
        << soWhat;
    // the rows stand where the bar says, on the server
    EXPECT_EQ(boxOf(widRows, pDialog->widClipWindow_).y, -nValue) << soWhat;
    Widget widFocus = XmGetFocusWidget(pDialog->widShell_);
    EXPECT_FALSE(bIsWithin(widFocus, widRows)) << soWhat << ": " << (widFocus ? XtName(widFocus) : "none");
    if (c.nRow == nRowOf("sorvel.munkettDeleteTrindleOutput") && c.bFound) {
      EXPECT_EQ(nValue, nMaximum - nSliderSize);  // the end of the rows
      screenshot("parameter_editor_found_last_row");
    }
  }
  destroyShells("error");
  dismissEditor(pDialog);
}

TEST(ParameterEditor, RowsFollowTheWindowsWidth) {
  guiEditResources* pDialog = pOpenEditor();
  ASSERT_TRUE(pDialog);
  auto nWidthOf = [](Widget w) { return (int)w->core.width; };
  auto bRowsAsWideAsTheClipWindow = [&] {
    const int nClip = nWidthOf(pDialog->widClipWindow_);
    for (Widget w : pDialog->aValueWidgets_)
      if (nWidthOf(XtParent(w)) != nClip) return false;
    return true;
  };
  EXPECT_TRUE(bRowsAsWideAsTheClipWindow());
  const std::string soWindow = std::to_string(XtWindow(pDialog->widShell_));
  int nLastClip = nWidthOf(pDialog->widClipWindow_);
  for (int nWidth : {1250, 900, 1100}) {
    runXdotool({"windowsize", soWindow, std::to_string(nWidth), "700"});
    EXPECT_TRUE(bWaitFor([&] {
      return nWidthOf(pDialog->widClipWindow_) != nLastClip && bRowsAsWideAsTheClipWindow();
    })) << nWidth << ": clip " << nWidthOf(pDialog->widClipWindow_) << ", row "
        << nWidthOf(XtParent(pDialog->aValueWidgets_[0]));
    nLastClip = nWidthOf(pDialog->widClipWindow_);
    // the text row's fields stretch with it: the default ends 10 pixels
    // short of the row's right edge
    const int nDefaultRow = nRowOf("sorvel.defaultTagType");
    Widget widDefault = nullptr;  // (a "." in a name keeps XtNameToWidget from finding it)
    WidgetList aChildren = nullptr;
    Cardinal nChildren = 0;
    XtVaGetValues(XtParent(pDialog->aValueWidgets_[(size_t)nDefaultRow]), XmNchildren, &aChildren, XmNnumChildren,
                  &nChildren, nullptr);
    for (Cardinal n = 0; n < nChildren; ++n)
      if (strcmp(XtName(aChildren[n]), "sorvel.defaultTagTypeDefault") == 0) widDefault = aChildren[n];
    ASSERT_TRUE(widDefault);
    EXPECT_EQ(nLastClip - 10, widDefault->core.x + widDefault->core.width + 2 * widDefault->core.border_width) << nWidth;
    int nIncrement = 0;
    XtVaGetValues(pDialog->widVerticalScrollBar_, XmNincrement, &nIncrement, nullptr);
    EXPECT_EQ(20, nIncrement);
    if (nWidth == 1250) screenshot("parameter_editor_widened");
  }
  screenshot("parameter_editor_resized");
  dismissEditor(pDialog);
}

TEST(ParameterEditor, RowsChecksColoursFindHelpAndSave) {
  editSorvelResources();
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShell("Edit Sorvel/Pelorun Parameters")) != nullptr; }, 30000));
  handlePending();
  // find the dialog: the newest one made
  ASSERT_TRUE(pEditor);
  ASSERT_EQ(aParameterRows().size(), pEditor->aValueWidgets_.size());
  EXPECT_TRUE(XmToggleButtonGetState(pEditor->widJustUserToggle_));
  // the value from the user's settings file differs from the default: red
  const int nRedundancy = nRowOf("sorvel.pelorunRedundancy");
  const int nInsert = nRowOf("sorvel.pelorunAverageInsertSize");
  EXPECT_EQ(pEditor->ulRedPixel_, ulBackgroundOf(pEditor->aValueWidgets_[(size_t)nRedundancy]));
  EXPECT_EQ(pEditor->ulNormalBackground_, ulBackgroundOf(pEditor->aValueWidgets_[(size_t)nInsert]));
  screenshot("parameter_editor");

  // 12x: refused with its message; the copy and the colours stay
  const std::string soMessages = soMessagesOf([&] { typeIntoRow(nInsert, "12x"); });
  EXPECT_NE(soMessages.find("Sorvel error: sorvel.PelorunAverageInsertSize must be numeric"), std::string::npos)
      << soMessages;
  EXPECT_EQ(1500, pEditor->editedResources_.*aSorvelResourceFields[aParameterRows()[(size_t)nInsert].nSetting].pn);
  EXPECT_EQ(pEditor->ulNormalBackground_, ulBackgroundOf(pEditor->aValueWidgets_[(size_t)nInsert]));
  // 2000 is taken and the row turns red; 1500 gives the colours back
  typeIntoRow(nInsert, "2000");
  EXPECT_EQ(pEditor->ulRedPixel_, ulBackgroundOf(pEditor->aValueWidgets_[(size_t)nInsert]));
  screenshot("parameter_editor_changed_row");
  typeIntoRow(nInsert, "1500");
  EXPECT_EQ(pEditor->ulNormalBackground_, ulBackgroundOf(pEditor->aValueWidgets_[(size_t)nInsert]));
  typeIntoRow(nInsert, "2500");
  // a refused row met at Save: the event loop's words, no chooser
  XmTextFieldSetString(pEditor->aValueWidgets_[(size_t)nInsert], const_cast<char*>("12x"));
  const std::string soSaveRefused = soMessagesOf([&] { activate(pEditor->widSaveButton_); });
  EXPECT_NE(soSaveRefused.find("Error (Sorvel exception): sorvel.PelorunAverageInsertSize must be numeric"),
            std::string::npos)
      << soSaveRefused;
  EXPECT_EQ(XtNameToWidget(pEditor->widShell_, "*Parameter Filename"), nullptr);
  typeIntoRow(nInsert, "2500");

  // Find, by a part of the name in lower case, with Return in the field
  clickOn(pEditor->widFindText_);
  runXdotool({"type", "--delay", "5", "pelorunaverageinsert"});
  runXdotool({"key", "Return"});
  handlePending();
  EXPECT_EQ(nInsert, pEditor->finder_.nLastFoundResource_);

  // Help of the first row
  Widget widHelpButton = XtNameToWidget(XtParent(pEditor->aValueWidgets_[0]), "?");
  ASSERT_TRUE(widHelpButton);
  XmScrollVisible(pEditor->widScrolledWindow_, XtParent(widHelpButton), 0, 20);
  handlePending();
  clickOn(widHelpButton);
  Widget widHelp = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (widHelp = widFindShell("sorvel.printPS")) != nullptr; }));
  handlePending();
  const std::string soHelp = soTextOf(XtNameToWidget(widHelp, "*textBox"));
  EXPECT_EQ(soHelp.find("sorvel.printPS: true\n"), 0u) << soHelp;
  EXPECT_NE(soHelp.find("(NO)  = don't change this!\n"), std::string::npos);
  destroyShells("sorvel.printPS");

  // Save to the project's file, which exists: the question, the note
  const std::string soProjectFile = soHomeDir + "/project/.sorvelrc";
  std::ofstream(soProjectFile) << "! kept\n";
  XmToggleButtonSetState(pEditor->widJustProjectToggle_, True, True);
  clickOn(pEditor->widSaveButton_);
  Widget widChooser = nullptr;
  ASSERT_TRUE(bWaitFor([&] {
    widChooser = XtNameToWidget(pEditor->widShell_, "*Parameter Filename");
    return widChooser && bIsViewable(XtParent(widChooser));
  }));
  handlePending();
  Widget widSelection = XmFileSelectionBoxGetChild(widChooser, XmDIALOG_TEXT);
  EXPECT_EQ(soTextOf(widSelection), soProjectFile);
  whenShown("DecisionBox_popup", [](Widget w) { clickOn(XtNameToWidget(w, "*OK"), false); });
  const std::string soSaveMessages = soMessagesOf([&] {
    clickOn(XmFileSelectionBoxGetChild(widChooser, XmDIALOG_OK_BUTTON), false);
    bWaitFor([&] { return soReadFile(soProjectFile).find("pelorunAverageInsertSize") != std::string::npos; });
  });
  const std::string soWritten = soReadFile(soProjectFile);
  EXPECT_EQ(soWritten, "! kept\nsorvel.pelorunRedundancy: 3.000000\nsorvel.pelorunAverageInsertSize: 2500\n");
  // the loader takes every line
  sorvelResources readBack = *sorvelResources::pDefaultResources_;
  std::istringstream in(soWritten);
  std::string soLine;
  while (std::getline(in, soLine)) sorvelResources::parseResourceLine(&readBack, soLine.c_str(), true, false);
  for (const parameterRow& row : aParameterRows())
    EXPECT_TRUE(bSameSorvelResourceValue(readBack, pEditor->editedResources_, row.nSetting)) << row.sFullName;
  screenshot("parameter_editor_saved");
}

// While "File ... exists.  Save anyway?" waits, the chooser is closed, or
// Edit Parameters itself: Yes then saves nothing and touches neither.
TEST(ParameterEditor, SaveAnywayAfterTheChooserOrTheWindowWentWritesNothing) {
  const std::string soProjectFile = soHomeDir + "/project/.sorvelrc";
  for (bool bCloseTheWindow : {false, true}) {
    SCOPED_TRACE(bCloseTheWindow ? "Edit Parameters closed" : "the chooser closed");
    std::ofstream(soProjectFile) << "! kept\n";
    pEditor = nullptr;
    editSorvelResources();
    ASSERT_TRUE(pEditor);
    handlePending();
    Widget widShell = pEditor->widShell_;
    static bool bShellGone;
    bShellGone = false;
    XtAddCallback(widShell, XmNdestroyCallback, [](Widget, XtPointer, XtPointer) { bShellGone = true; }, nullptr);
    XmToggleButtonSetState(pEditor->widJustProjectToggle_, True, True);
    clickOn(pEditor->widSaveButton_);
    Widget widChooser = nullptr;
    ASSERT_TRUE(bWaitFor([&] {
      widChooser = XtNameToWidget(widShell, "*Parameter Filename");
      return widChooser && bIsViewable(XtParent(widChooser));
    }));
    handlePending();
    static bool bChooserGone;
    bChooserGone = false;
    XtAddCallback(widChooser, XmNdestroyCallback, [](Widget, XtPointer, XtPointer) { bChooserGone = true; }, nullptr);
    Widget widClosed = bCloseTheWindow ? widShell : XtParent(widChooser);
    whenShown("DecisionBox_popup", [widClosed](Widget w) {
      sendCloseRequest(widClosed);
      bWaitFor([] { return bChooserGone; });
      clickOn(XtNameToWidget(w, "*OK"), false);
    });
    clickOn(XmFileSelectionBoxGetChild(widChooser, XmDIALOG_OK_BUTTON), false);
    EXPECT_TRUE(bWaitFor([] { return bChooserGone && widFindShell("DecisionBox_popup") == nullptr; }));
    handlePending();
    EXPECT_EQ(soReadFile(soProjectFile), "! kept\n");
    EXPECT_EQ(bShellGone, bCloseTheWindow);
    if (!bCloseTheWindow) {
      clickOn(pEditor->widDismissButton_);
      EXPECT_TRUE(bWaitFor([] { return bShellGone; }));
    }
  }
}

// The rows area is 84 average characters of the application's font wide
// and 40 lines high, the form of the rows in it 80 characters; each
// choice's radio box fills its row's height, without shadow, border or
// margin, its first toggle at its corner; Return in a field goes on to the
// next one.
TEST(PrimerPickingPreferences, SizedInCharactersWithPlainRadioBoxesAndReturnGoesOn) {
  auto* pDialog = new guiSetPrimerPickingPreferences();
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShell("Primer Picking Preferences")) != nullptr; }));
  handlePending();
  const int nCharWidth = pApp()->nGetFontWidth(), nLineHeight = pApp()->nGetFontHeight();
  Widget widScrolled = XtNameToWidget(shell, "*scrolled");
  ASSERT_TRUE(widScrolled);
  Widget widInner = nullptr;
  XtVaGetValues(widScrolled, XmNworkWindow, &widInner, nullptr);
  ASSERT_TRUE(widInner);
  const serverBox scrolled = boxOf(widScrolled, shell), inner = boxOf(widInner, widScrolled);
  // (the width of the whole dialog may be more: its buttons, placed by
  // per cent of its width, need their room)
  EXPECT_GE(scrolled.nWidth, 84 * nCharWidth);
  EXPECT_EQ(scrolled.nHeight, 40 * nLineHeight);
  EXPECT_EQ(inner.nWidth, 80 * nCharWidth);
  for (Widget widFirst : pDialog->awidFirstToggles_) {
    Widget widRadio = XtParent(widFirst);
    Dimension nShadow = 9, nBorder = 9, nMarginWidth = 9, nMarginHeight = 9;
    XtVaGetValues(widRadio, XmNshadowThickness, &nShadow, XmNborderWidth, &nBorder, XmNmarginWidth, &nMarginWidth,
                  XmNmarginHeight, &nMarginHeight, nullptr);
    EXPECT_EQ(nShadow, 0) << XtName(widFirst);
    EXPECT_EQ(nBorder, 0) << XtName(widFirst);
    EXPECT_EQ(nMarginWidth, 0) << XtName(widFirst);
    EXPECT_EQ(nMarginHeight, 0) << XtName(widFirst);
    const serverBox radio = boxOf(widRadio, XtParent(widRadio)), row = boxOf(XtParent(widRadio), widScrolled),
                    toggle = boxOf(widFirst, widRadio);
    EXPECT_EQ(radio.y, 0) << XtName(widFirst);
    EXPECT_EQ(radio.nHeight, row.nHeight) << XtName(widFirst);
    EXPECT_EQ(toggle.x, 0) << XtName(widFirst);
    EXPECT_EQ(toggle.y, 0) << XtName(widFirst);
  }
  screenshot("primer_picking_preferences_sizes");
  XmScrollVisible(widScrolled, XtParent(XtParent(pDialog->awidFirstToggles_[nPrimerPreferenceChoices - 1])), 0, 20);
  handlePending();
  screenshot("primer_picking_preferences_choices");
  // Return in the first field, in a middle one and in the first file field
  for (Widget w : {pDialog->awidNumbers_[0], pDialog->awidNumbers_[12], pDialog->awidFiles_[0]}) {
    XmScrollVisible(widScrolled, w, 0, 20);
    handlePending();
    clickOn(w);
    handlePending();
    ASSERT_EQ(XmGetFocusWidget(shell), w) << XtName(w) << " / " << XtName(XmGetFocusWidget(shell));
    runXdotool({"key", "Return"});
    handlePending();
    Widget widFocus = XmGetFocusWidget(shell);
    EXPECT_TRUE(widFocus && widFocus != w) << XtName(w) << " -> " << (widFocus ? XtName(widFocus) : "none");
  }
  clickOn(pDialog->widCancelButton_);
  EXPECT_TRUE(bWaitFor([&] { return widFindShell("Primer Picking Preferences") == nullptr; }));
}

// The rows area is 80 average characters wide and 40 lines high; each
// choice's radio box fills its row's height, without shadow, border or
// margin; the light background row's label is named "label".
TEST(GeneralPreferences, SizedInCharactersWithPlainRadioBoxes) {
  auto* pDialog = new guiSetGeneralPreferences();
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShell("General Preferences")) != nullptr; }));
  handlePending();
  Widget widScrolled = XtNameToWidget(shell, "*scrolled");
  ASSERT_TRUE(widScrolled);
  const serverBox scrolled = boxOf(widScrolled, shell);
  EXPECT_EQ(scrolled.nWidth, 80 * pApp()->nGetFontWidth());
  EXPECT_EQ(scrolled.nHeight, 40 * pApp()->nGetFontHeight());
  int nRadioBoxes = 0;
  for (Widget w : pDialog->aRowWidgets_) {
    if (!XmIsToggleButton(w)) continue;
    Widget widRadio = XtParent(w);
    ++nRadioBoxes;
    Dimension nShadow = 9, nBorder = 9, nMarginWidth = 9, nMarginHeight = 9;
    XtVaGetValues(widRadio, XmNshadowThickness, &nShadow, XmNborderWidth, &nBorder, XmNmarginWidth, &nMarginWidth,
                  XmNmarginHeight, &nMarginHeight, nullptr);
    EXPECT_EQ(nShadow + nBorder + nMarginWidth + nMarginHeight, 0) << XtName(w);
    const serverBox radio = boxOf(widRadio, XtParent(widRadio)), row = boxOf(XtParent(widRadio), widScrolled);
    EXPECT_EQ(radio.y, 0) << XtName(w);
    EXPECT_EQ(radio.nHeight, row.nHeight) << XtName(w);
  }
  EXPECT_EQ(nRadioBoxes, 7);
  Widget widLabel = XtNameToWidget(shell, "*rowcol.form.label");
  ASSERT_TRUE(widLabel);
  XmString xms = nullptr;
  XtVaGetValues(widLabel, XmNlabelString, &xms, nullptr);
  char* sz = static_cast<char*>(XmStringUnparse(xms, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  EXPECT_EQ(soWithoutBlanks(sz ? sz : ""),
            soWithoutBlanks("Make light background in Aligned Reads Windows and Traces Windows.(You must restart "
                            "sorvel if you want to change back.)"));
  XtFree(sz);
  XmStringFree(xms);
  screenshot("general_preferences");
  clickOn(pDialog->widCancelButton_);
  EXPECT_TRUE(bWaitFor([&] { return widFindShell("General Preferences") == nullptr; }));
}

TEST(PrimerPickingPreferences, AMinimumAboveItsMaximumIsRefusedAndNeitherWritten) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const int nMin = pCP->nPrimersMinimumLengthOfAPrimer_, nMax = pCP->nPrimersMaximumLengthOfAPrimer_;
  auto* pDialog = new guiSetPrimerPickingPreferences();
  Widget shell = nullptr;
  ASSERT_TRUE(bWaitFor([&] { return (shell = widFindShell("Primer Picking Preferences")) != nullptr; }));
  handlePending();
  typeInto(pDialog->awidNumbers_[2], "30");  // the text fields bear the labels' names
  typeInto(pDialog->awidNumbers_[3], "20");
  screenshot("primer_picking_preferences");
  const std::string soMessages = soMessagesOf([&] { clickOn(pDialog->widOKButton_); });
  EXPECT_NE(soMessages.find("PrimersMinimumLengthOfAPrimer must be <= PrimersMaximumLengthOfAPrimer"),
            std::string::npos)
      << soMessages;
  EXPECT_EQ(nMin, pCP->nPrimersMinimumLengthOfAPrimer_);
  EXPECT_EQ(nMax, pCP->nPrimersMaximumLengthOfAPrimer_);
  ASSERT_TRUE(widFindShell("Primer Picking Preferences"));
  // corrected: applied at once, and the dialog goes
  typeInto(pDialog->awidNumbers_[3], "32");
  clickOn(pDialog->widOKButton_);
  EXPECT_TRUE(bWaitFor([&] { return widFindShell("Primer Picking Preferences") == nullptr; }));
  EXPECT_EQ(30, pCP->nPrimersMinimumLengthOfAPrimer_);
  EXPECT_EQ(32, pCP->nPrimersMaximumLengthOfAPrimer_);
  pCP->nPrimersMinimumLengthOfAPrimer_ = nMin;
  pCP->nPrimersMaximumLengthOfAPrimer_ = nMax;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  soHomeDir = inProcessGui::soStartDriver("ParameterEditor", 170);
  if (soHomeDir.empty()) return 2;
  std::ofstream(soHomeDir + "/.sorvelrc") << "sorvel.pelorunRedundancy: 3\n";
  std::filesystem::create_directories(soHomeDir + "/project");
  if (chdir((soHomeDir + "/project").c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, false);
  XtRealizeWidget(pGuiApp->widGetTopLevel());
  guiEditResources::pfnMadeForTests_ = [](guiEditResources* p) { pEditor = p; };
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHomeDir, ecRemove); }
  return nResult;
}
