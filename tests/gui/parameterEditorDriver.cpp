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

TEST(ParameterEditor, RowsFollowTheWindowsWidth) {
  pEditor = nullptr;
  editSorvelResources();
  ASSERT_TRUE(pEditor);
  guiEditResources* pDialog = pEditor;
  handlePending();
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
  static bool bShellGone = false;
  XtAddCallback(pDialog->widShell_, XmNdestroyCallback, [](Widget, XtPointer, XtPointer) { bShellGone = true; },
                nullptr);
  clickOn(pDialog->widDismissButton_);
  EXPECT_TRUE(bWaitFor([&] { return bShellGone; }));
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
  EXPECT_EQ(nInsert, pEditor->nLastFoundIndex_);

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
