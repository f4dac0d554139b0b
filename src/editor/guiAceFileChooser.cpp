/*
 * Builds and runs the start-up window that picks an ace file from the current directory. The
 * constructor lays out the form, reads the directory into aListOfAceFiles_, points aShownAceFiles_
 * at every entry and pops the shell up. The filter narrows aShownAceFiles_ to the matching names,
 * and reDisplayListOfAceFiles mirrors that vector into the list widget, so list position n is
 * aShownAceFiles_[n-1]. Open or a double-click stores that index and clears bWaitingForUser_,
 * which ends the wait in filWaitForUserToSelectAceFile; that call reads the name and deletes the
 * chooser.
 */
#include "guiAceFileChooser.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "exitSorvel.h"
#include "guiApp.h"
#include "guiUtilities.h"
#include "rwcregexp.h"
#include "sorvel.h"

namespace {

void reportStatError(const std::string& soMessage) {
  GuiApp::popupErrorMessage("%s", soMessage.c_str());
}

// Every callback is registered with the chooser itself as client data, so this cast recovers it.
filePopupAndGetAceFilename* pChooser(XtPointer p) {
  return static_cast<filePopupAndGetAceFilename*>(p);
}

void cbUserClickedOpenButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pChooser(p)->userClickedOpenButton(); });
}

void cbUserDoubleClicked(Widget w, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([w, p, pCallData] { pChooser(p)->userDoubleClicked(w, pCallData); });
}

void cbUserPushedFilterButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pChooser(p)->userPushedFilterButton(); });
}

// Exit Sorvel and the window manager's close both end the program with status 1, so start-up
// cannot go on without a chosen file.
void cbExitSorvel(Widget, XtPointer, XtPointer) { exitSorvel(1); }

}  // namespace

filePopupAndGetAceFilename::filePopupAndGetAceFilename() {
  Widget widTop = GuiApp::pGetGuiApp()->widGetTopLevel();
  // XmDO_NOTHING keeps the window manager's close from destroying the shell; that close is sent to
  // cbExitSorvel on the next line instead.
  widShell_ = XtVaCreatePopupShell("Ace Files", topLevelShellWidgetClass, widTop, XmNtitle,
                                   "Ace Files", XmNallowShellResize, True, XmNdeleteResponse,
                                   XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widShell_, cbExitSorvel, this);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widShell_,
                                           XmNshadowThickness, 0, XmNborderWidth, 0, nullptr);
  // Open and Exit Sorvel share the bottom row, each about half the form's width by position (1 to
  // 49 and 50 to 99 of the form's default 100).
  widOpenButton_ = XtVaCreateManagedWidget(
      "Open", xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 1,
      XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 49, XmNtraversalOn, False, nullptr);
  widExitButton_ = XtVaCreateManagedWidget(
      "Exit Sorvel", xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 50,
      XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 99, XmNtraversalOn, False, nullptr);
  XtAddCallback(widOpenButton_, XmNactivateCallback, cbUserClickedOpenButton, this);
  XtAddCallback(widExitButton_, XmNactivateCallback, cbExitSorvel, this);

  Widget widPatternLabel = XtVaCreateManagedWidget(
      "enter pattern (*'s allowed):", xmLabelWidgetClass, widForm, XmNleftAttachment,
      XmATTACH_FORM, nullptr);
  // The field starts 5 pixels right of the label's width; the label is tied to the field's top and
  // bottom only after the field exists.
  widPatternField_ = XtVaCreateManagedWidget(
      "aceFileName", xmTextFieldWidgetClass, widForm, XmNeditable, True, XmNcursorPositionVisible,
      True, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widExitButton_,
      XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
      nGetWidthOfWidget(widPatternLabel) + 5, nullptr);
  // the button keeps its name for resources but shows a word, not the name
  XmString xmsFilter = XmStringCreateLocalized(const_cast<char*>("Filter"));
  Widget widFilter = XtVaCreateManagedWidget(
      "filterButton", xmPushButtonWidgetClass, widForm, XmNlabelString, xmsFilter,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widPatternField_, XmNleftOffset, 5,
      XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widPatternField_,
      XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widPatternField_, nullptr);
  XmStringFree(xmsFilter);
  XtVaSetValues(widPatternLabel, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
                widPatternField_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget,
                widPatternField_, nullptr);
  XtAddCallback(widFilter, XmNactivateCallback, cbUserPushedFilterButton, this);
  // Return in the pattern field runs the filter just as the Filter button does.
  XtAddCallback(widPatternField_, XmNactivateCallback, cbUserPushedFilterButton, this);

  Widget widTopLabel = XtVaCreateManagedWidget(
      "Click on an ace file and then click \"Open\"", xmLabelWidgetClass, widForm,
      XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, XmNtraversalOn, False, nullptr);

  getListOfAceFiles();
  // With no ace file the window is shown all the same, with an empty list:
  // the user sees the reason and can still leave through "Exit Sorvel".
  for (const filenamePlus& file : aListOfAceFiles_) {
    recordTestEvent(RWCString("ace file ") + file.soName.c_str());
    // These point into aListOfAceFiles_, so that vector must not be replaced while the pointers
    // are in use; getListOfAceFiles clears them before it reloads.
    aShownAceFiles_.push_back(&file);
  }

  // The list shows 1 to 30 rows: 0 files gives 1 row, 12 gives 12, and 45 gives 30 with scrolling.
  const int nRows = aShownAceFiles_.empty() ? 1
                    : aShownAceFiles_.size() > 30 ? 30
                                                  : static_cast<int>(aShownAceFiles_.size());
  Arg args[2];
  XtSetArg(args[0], XmNselectionPolicy, XmSINGLE_SELECT);
  XtSetArg(args[1], XmNvisibleItemCount, nRows);
  widList_ = XmCreateScrolledList(widForm, const_cast<char*>("navigator"), args, 2);
  // XmCreateScrolledList wraps the list in a scrolled window, so the form attachments go on that
  // parent.
  XtVaSetValues(XtParent(widList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widTopLabel,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widPatternField_,
                XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_FORM, nullptr);
  // A double-click, the list's default action, picks the item at once, without Open.
  XtAddCallback(widList_, XmNdefaultActionCallback, cbUserDoubleClicked, this);
  XtManageChild(widList_);
  reDisplayListOfAceFiles();

  XtPopup(widShell_, XtGrabNone);
  XmProcessTraversal(widPatternField_, XmTRAVERSE_CURRENT);
  // The reason goes on top of the empty chooser.
  if (aListOfAceFiles_.empty()) {
    recordTestEvent("no ace files");
    GuiApp::popupErrorMessage("There are no ace files in this directory");
  }
}

filePopupAndGetAceFilename::~filePopupAndGetAceFilename() {
  XtPopdown(widShell_);
  XtDestroyWidget(widShell_);
}

void filePopupAndGetAceFilename::getListOfAceFiles() {
  aShownAceFiles_.clear();
  aListOfAceFiles_ = aGetListOfAceFiles(".", reportStatError);
}

// Blocks in guiWaitWhile until Open or a double-click clears bWaitingForUser_. Open with no
// selection only shows a message, so the wait goes on. The chooser deletes itself here, so it must
// have been made with new and must not be touched after this returns.
FileName filePopupAndGetAceFilename::filWaitForUserToSelectAceFile() {
  bWaitingForUser_ = true;
  guiWaitWhile(bWaitingForUser_);
  // The name is copied out before the delete, because aShownAceFiles_ and the list it points into
  // go with the object.
  const FileName filChosen(aShownAceFiles_[static_cast<size_t>(nChosenIndex_)]->soName.c_str());
  delete this;
  return filChosen;
}

// Makes one compound string per shown entry and hands the array to the list, which keeps its own
// copies, so the local strings are freed afterwards. An empty list passes a null array with a
// count of 0.
void filePopupAndGetAceFilename::reDisplayListOfAceFiles() {
  std::vector<XmString> aItems;
  aItems.reserve(aShownAceFiles_.size());
  for (const filenamePlus* pFile : aShownAceFiles_)
    aItems.push_back(XmStringCreateLocalized(const_cast<char*>(soAceFileListItem(*pFile).c_str())));
  XtVaSetValues(widList_, XmNitems, aItems.empty() ? nullptr : aItems.data(), XmNitemCount,
                static_cast<int>(aItems.size()), nullptr);
  for (XmString xms : aItems) XmStringFree(xms);
}

// Builds a regular expression by putting '.' before each '*', after stripping whitespace at both
// ends: "*contig*" becomes ".*contig.*". Other characters keep their regular-expression meaning,
// and a name matches when the expression occurs anywhere in it.
void filePopupAndGetAceFilename::userPushedFilterButton() {
  char* szText = XmTextFieldGetString(widPatternField_);
  const RWCString soText(szText ? szText : "");
  // The text is copied into soText first, so the toolkit's buffer can be freed at once.
  XtFree(szText);
  const RWCString soStripped(soText.stripWhitespace(RWCString::both));
  RWCString soPattern;
  for (int n = 0; n < soStripped.length(); ++n) {
    if (soStripped[n] == '*') soPattern += ".";
    soPattern += soStripped[n];
  }
  RWCRegexp regexp(soPattern);  // a bad pattern throws before the list changes
  aShownAceFiles_.clear();
  for (const filenamePlus& file : aListOfAceFiles_)
    if (RWCString(file.soName.c_str()).bContains(regexp)) aShownAceFiles_.push_back(&file);
  reDisplayListOfAceFiles();
  // Focus returns to the pattern field so the user can refine the pattern.
  XmProcessTraversal(widPatternField_, XmTRAVERSE_CURRENT);
}

// Single-select policy allows at most one selection. Its 1-based position becomes an index into
// aShownAceFiles_, so position 3 gives index 2.
void filePopupAndGetAceFilename::userClickedOpenButton() {
  int* pnPositions = nullptr;
  int nNumberOfSelectedItems = 0;
  if (!XmListGetSelectedPos(widList_, &pnPositions, &nNumberOfSelectedItems) ||
      nNumberOfSelectedItems == 0) {
    GuiApp::popupErrorMessage("you must select an ace file");
    return;
  }
  const int nPosition = pnPositions[0];
  // The position array comes from the toolkit and is freed once its first entry is read.
  XtFree(reinterpret_cast<char*>(pnPositions));
  VEK_ASSERT(nNumberOfSelectedItems == 1);
  nChosenIndex_ = nPosition - 1;
  bWaitingForUser_ = false;
}

void filePopupAndGetAceFilename::userDoubleClicked(Widget w, XtPointer pCallData) {
  if (w != widList_) {
    GuiApp::popupErrorMessage("please select an ace file and then click open");
    return;
  }
  // item_position is 1-based, as on the Open path, so position 1 chooses aShownAceFiles_[0].
  nChosenIndex_ = static_cast<XmListCallbackStruct*>(pCallData)->item_position - 1;
  bWaitingForUser_ = false;
}
