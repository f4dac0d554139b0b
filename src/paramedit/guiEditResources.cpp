/*
 * Builds and runs the Edit Parameters window with Motif. createWindow makes one row per entry of
 * aParameterRows, each with a value widget, a read-only default and a "?" button, and below them
 * the Find line, the scope radio box and Save/Dismiss. The anonymous-namespace callbacks pass
 * widget events to the dialog's member functions. Each row has a rowCallbackData record that its
 * form's destroy callback frees. Checking a row stores its value into editedResources_, a copy of
 * the settings in force, and recolours the row. Save checks every row, proposes a file for the
 * chosen scope and opens a file chooser, where an existing file is confirmed through a pendingSave
 * record from a timer.
 */
#include "guiEditResources.h"

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>

#include "guiApp.h"
#include "guiFileSelector.h"
#include "guiMainLoop.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "parameterEditorRows.h"
#include "popupMessages.h"
#include "vek_exception.h"

namespace {

// Recovers the dialog from client data that was registered as this.
guiEditResources* pDialog(XtPointer p) { return static_cast<guiEditResources*>(p); }

// Client data for one row's callbacks: the dialog and the row's index into aParameterRows.
// createWindow allocates one per row, and the row form's destroy callback deletes it, so it lives
// as long as the row's widgets.
struct rowCallbackData {
  guiEditResources* pDialog;
  int nRow;
};

// Copies the field's text and frees Motif's buffer with XtFree; a null result gives "".
std::string sTextOf(Widget w) {
  char* sz = XmTextFieldGetString(w);
  std::string s = sz ? sz : "";
  XtFree(sz);
  return s;
}

// Shared by a true/false row's "True" toggle and a text row's field. checkRow runs inside
// guiRunInCallbackWrapper, so a refusal it throws is left to that wrapper.
void cbRowCheck(Widget, XtPointer p, XtPointer) {
  auto* pData = static_cast<rowCallbackData*>(p);
  guiRunInCallbackWrapper([pData] { pData->pDialog->checkRow(pData->nRow); });
}
void cbUserPushedHelp(Widget, XtPointer p, XtPointer) {
  auto* pData = static_cast<rowCallbackData*>(p);
  guiRunInCallbackWrapper([pData] { pData->pDialog->userPushedHelp(pData->nRow); });
}
// Enter in the Find field and the Find First button both pass true; Find Next passes false.
void cbFindFirstButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedFindButton(true); });
}
void cbFindNextButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedFindButton(false); });
}
// Registered on the clip window's resize; the destructor removes it first.
void cbResize(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userResizedWindow(); });
}
// Used by Dismiss and by the window manager's close of the shell. Null client data does nothing.
// Otherwise deleting the dialog destroys its shell, or ends the process in standalone mode.
void cbCancelButton(Widget, XtPointer p, XtPointer) {
  if (!p) return;
  guiRunInCallbackWrapper([p] { delete pDialog(p); });
}
void cbUserPushedSaveButton(Widget, XtPointer p, XtPointer) {
  // a refused row reaches the user in the event loop's words; Save then
  // does nothing and the dialog stays open
  guiRunAsTheEventLoopHandles([p] { pDialog(p)->userPushedSave(); });
}

struct chooserData {
  guiEditResources* pDialog;
};

// The rows are checked before the chooser is touched, so a refused row throws while the chooser is
// still open and nothing is written. Only then is the chooser destroyed and the file written.
void saveToChosenFile(guiEditResources* pEdit, Widget widChooser, const std::string& sPath) {
  pEdit->checkEverything();
  XtUnmanageChild(widChooser);
  XtDestroyWidget(widChooser);
  pEdit->userChoseFile(sPath);
}

// A save into a file that exists, waiting for "Save anyway?". The question
// is asked from a timer once the chooser's OK callback has returned: while
// it waits the chooser may be closed, or Edit Parameters with it, and then
// none of the chooser's own code may still be running on it. Its destroy
// callback tells the record.
class pendingSave {
 public:
  // Everything saveToChosenFile needs once the answer is yes. The record is owned by the timer
  // callback, which deletes it.
  guiEditResources* pDialog_;
  Widget widChooser_;
  std::string sPath_;

  // Registers this with the chooser's destroy callback and enters the chooser in the shared set,
  // so bAsking reports it until the record ends or the chooser is destroyed.
  pendingSave(guiEditResources* pDialog, Widget widChooser, const std::string& sPath)
      : pDialog_(pDialog), widChooser_(widChooser), sPath_(sPath) {
    XtAddCallback(widChooser_, XmNdestroyCallback, cbChooserGone, this);
    choosersAsking().insert(widChooser_);
  }
  // Once the chooser is destroyed, its set entry is already erased and its callbacks are gone, so
  // nothing is touched. Otherwise both are undone, so a later destroy cannot reach a deleted
  // record.
  ~pendingSave() {
    if (bChooserGone_) return;
    choosersAsking().erase(widChooser_);
    XtRemoveCallback(widChooser_, XmNdestroyCallback, cbChooserGone, this);
  }
  pendingSave(const pendingSave&) = delete;
  pendingSave& operator=(const pendingSave&) = delete;

  // Also true during Xt's first destroy phase, when being_destroyed is set before the destroy
  // callback has run.
  bool bChooserGone() const { return bChooserGone_ || widChooser_->core.being_destroyed; }
  // A second OK while the question waits asks nothing more.
  static bool bAsking(Widget widChooser) { return choosersAsking().count(widChooser) > 0; }

 private:
  bool bChooserGone_ = false;
  // One set shared by all waiting saves, created on first use.
  static std::set<Widget>& choosersAsking() {
    static std::set<Widget> a;
    return a;
  }
  // Marks the record and drops the chooser from the set; the destructor then leaves both alone.
  static void cbChooserGone(Widget w, XtPointer p, XtPointer) {
    static_cast<pendingSave*>(p)->bChooserGone_ = true;
    choosersAsking().erase(w);
  }
};

// The unique_ptr takes the record made in cbFileSelectionOK, so it is deleted on every way out of
// this function.
void askSaveAnyway(XtPointer p, XtIntervalId*) {
  std::unique_ptr<pendingSave> pSave(static_cast<pendingSave*>(p));
  guiRunInCallbackWrapper([&pSave] {
    // If the chooser went before the timer fired, nothing is asked.
    if (pSave->bChooserGone()) return;
    if (!GuiApp::popupDecisionMessage("File %s exists.  Save anyway?", pSave->sPath_.c_str())) return;
    // closed while the question waited: nothing left to save from
    if (pSave->bChooserGone()) return;
    // A refused row throws inside saveToChosenFile; the chooser then stays open and the record is
    // still cleaned up.
    saveToChosenFile(pSave->pDialog_, pSave->widChooser_, pSave->sPath_);
  });
}

// Converts the chooser's value to a path. A path that does not exist is saved at once. An existing
// one is handed to a zero-delay timer, so the question is asked only after this callback has
// returned.
void cbFileSelectionOK(Widget w, XtPointer p, XtPointer pCall) {
  guiRunInCallbackWrapper([w, p, pCall] {
    auto* pStruct = static_cast<XmFileSelectionBoxCallbackStruct*>(pCall);
    char* szPath = nullptr;
    // A failed conversion or a null string ends in throwFailedAssertion.
    if (!XmStringGetLtoR(pStruct->value, const_cast<char*>(XmSTRING_DEFAULT_CHARSET), &szPath) || !szPath)
      throwFailedAssertion("guiEditResources.cpp", __LINE__,
                           "XmStringGetLtoR( pCallbackStruct->value, XmSTRING_DEFAULT_CHARSET, &szFullPath )");
    const std::string sPath = szPath;
    XtFree(szPath);
    std::cerr << "user selected file" << sPath << std::endl;
    // F_OK tests only whether the path exists, not whether it can be written.
    if (access(sPath.c_str(), F_OK) != 0) {
      saveToChosenFile(pDialog(p), w, sPath);
      return;
    }
    // A further OK on the same chooser while its question waits adds neither a record nor a
    // question.
    if (pendingSave::bAsking(w)) return;
    // The new record's ownership passes to askSaveAnyway through the timer's client data.
    XtAppAddTimeOut(GuiApp::pGetGuiApp()->appGetContext(), 0, askSaveAnyway, new pendingSave(pDialog(p), w, sPath));
  });
}
// Unmanages and destroys the chooser; its destroy callback marks any waiting pendingSave as gone.
void cbFileSelectionCancel(Widget w, XtPointer, XtPointer) {
  XtUnmanageChild(w);
  XtDestroyWidget(w);
}
// The window manager's close of the chooser is its Cancel (the client
// data is the chooser); left to its dialog shell it would only be hidden.
void cbFileSelectionClosed(Widget, XtPointer p, XtPointer) {
  cbFileSelectionCancel(static_cast<Widget>(p), nullptr, nullptr);
}

}  // namespace

// Null unless set; createWindow calls it first thing when it is set.
void (*guiEditResources::pfnMadeForTests_)(guiEditResources* pDialog) = nullptr;

guiEditResources::~guiEditResources() {
  // no resize notice may reach the dialog once it is going
  if (widClipWindow_) XtRemoveCallback(widClipWindow_, XmNresizeCallback, cbResize, this);
  // As a popup, the shell is popped down and destroyed, and its rows' destroy callbacks free their
  // rowCallbackData.
  if (widShell_) {
    if (!bStandalone_) {
      XtPopdown(widShell_);
      XtDestroyWidget(widShell_);
    }
  }
  // Standalone, the shell is the application's top level and is left alone. _exit skips exit
  // handlers and C++ stream flushing, so both streams are flushed first; the exit status is 0.
  if (bStandalone_) {
    std::cout.flush();
    std::cerr.flush();
    _exit(0);
  }
}

// A row whose edited value differs from its default, per bDiffersFromDefault, is cornsilk on red.
// Otherwise it gets the form's own colours as read in createWindow.
void guiEditResources::colourRow(int nRow) {
  const parameterRow& row = aParameterRows()[(size_t)nRow];
  const bool bDiffers = bDiffersFromDefault(editedResources_, row);
  XtVaSetValues(aValueWidgets_[(size_t)nRow], XmNforeground, bDiffers ? ulCornsilkPixel_ : ulNormalForeground_,
                XmNbackground, bDiffers ? ulRedPixel_ : ulNormalBackground_, nullptr);
}

// A true/false row takes its "True" toggle's state. Other rows pass the field's text to
// bTakeRowText, and a refusal throws with its message before colourRow, so the colour is not
// updated.
void guiEditResources::checkRow(int nRow) {
  const parameterRow& row = aParameterRows()[(size_t)nRow];
  if (row.eKind == eSettingBool) {
    takeRowBool(editedResources_, row, XmToggleButtonGetState(aTrueToggles_[(size_t)nRow]));
  } else {
    std::string sError;
    if (!bTakeRowText(editedResources_, row, sTextOf(aValueWidgets_[(size_t)nRow]), sError))
      throw InputDataError(sError.c_str());
  }
  colourRow(nRow);
}

// Rows are checked in index order and the first throwing row stops the loop; only then is the
// cross-row check run.
void guiEditResources::checkEverything() {
  for (int n = 0; n < (int)aParameterRows().size(); ++n) checkRow(n);
  // a file the settings loader would refuse is never written
  std::string sError;
  if (!bRowsAgree(editedResources_, sError)) throw InputDataError(sError.c_str());
}

// The window is built in this order: test hook, wait notice, copy of the settings, colours, shell,
// layout, rows, popup. Resize work is allowed only after the window is visible.
void guiEditResources::createWindow() {
  if (pfnMadeForTests_) pfnMadeForTests_(this);
  // The unique_ptr removes the wait notice if building throws; otherwise it is reset just after
  // the popup.
  std::unique_ptr<PleaseWait> pWait(new PleaseWait(GuiApp::pGetGuiApp()->widGetTopLevel()));
  // All edits go into this copy; pCurrentResources_ itself is never written here.
  editedResources_ = *sorvelResources::pCurrentResources_;
  ulCornsilkPixel_ = ulGetXColorForColorName("cornsilk");
  ulRedPixel_ = ulGetXColorForColorName("red");
  // Standalone, the top level realized by runEditSorvelrcStandalone is used as the shell.
  // Otherwise a popup shell is made whose window-manager close deletes the dialog through
  // cbCancelButton, with XmDO_NOTHING so Motif takes no action of its own.
  if (bStandalone_) {
    widShell_ = GuiApp::pGetGuiApp()->widGetTopLevel();
  } else {
    widShell_ = XtVaCreatePopupShell("Edit Sorvel/Pelorun Parameters", topLevelShellWidgetClass,
                                     GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, "Edit Parameters",
                                     XmNnoResize, False, XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING,
                                     nullptr);
    handleWindowManagerDelete2(widShell_, cbCancelButton, this);
  }
  Widget form = XtVaCreateManagedWidget("top form", xmFormWidgetClass, widShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  // These are the colours colourRow restores for rows that match their default.
  XtVaGetValues(form, XmNforeground, &ulNormalForeground_, XmNbackground, &ulNormalBackground_, nullptr);
  Widget widCurrent = XtVaCreateManagedWidget("current values:", xmLabelWidgetClass, form, XmNtopAttachment,
                                              XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNalignment,
                                              XmALIGNMENT_BEGINNING, nullptr);
  XtVaCreateManagedWidget("default values:", xmLabelWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                          XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 50, XmNalignment,
                          XmALIGNMENT_BEGINNING, nullptr);
  // Save spans 4 to 16 per cent of the form's width at the bottom, and Dismiss spans 84 to 96.
  widSaveButton_ = XtVaCreateManagedWidget("Save", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM,
                                           XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
                                           4, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 16, nullptr);
  XtAddCallback(widSaveButton_, XmNactivateCallback, cbUserPushedSaveButton, this);
  widDismissButton_ = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 84, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 96, nullptr);
  XtAddCallback(widDismissButton_, XmNactivateCallback, cbCancelButton, this);
  // Scope choice above Save: exactly one of the three toggles is on, "just user" at first.
  // userPushedSave tests them in this order.
  Widget widRadio = XmCreateRadioBox(form, const_cast<char*>("radio"), nullptr, 0);
  XtVaSetValues(widRadio, XmNtraversalOn, True, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widSaveButton_,
                XmNbottomOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNorientation, XmHORIZONTAL, nullptr);
  XtManageChild(widRadio);
  widJustUserToggle_ = XtVaCreateManagedWidget("just user", xmToggleButtonWidgetClass, widRadio, XmNset, True, nullptr);
  widJustProjectToggle_ =
      XtVaCreateManagedWidget("just project", xmToggleButtonWidgetClass, widRadio, XmNset, False, nullptr);
  widAllUsersAllProjectsToggle_ =
      XtVaCreateManagedWidget("all users/all projects", xmToggleButtonWidgetClass, widRadio, XmNset, False, nullptr);
  // The label is made first so its width can be measured. The field is then placed that far right,
  // and the label is attached to the field's top and bottom.
  Widget widFindLabel = XtVaCreateManagedWidget("Find Parameter:", xmLabelWidgetClass, form, XmNleftAttachment,
                                                XmATTACH_FORM, XmNleftOffset, 10, nullptr);
  widFindText_ = XtVaCreateManagedWidget("Find Parameter", xmTextFieldWidgetClass, form, XmNbottomAttachment,
                                         XmATTACH_WIDGET, XmNbottomWidget, widRadio, XmNbottomOffset, 10, nullptr);
  XtAddCallback(widFindText_, XmNactivateCallback, cbFindFirstButton, this);
  Dimension nLabelWidth = 0;
  XtVaGetValues(widFindLabel, XmNwidth, &nLabelWidth, nullptr);
  // For example, a label 90 pixels wide puts the field 110 pixels from the form's left edge.
  XtVaSetValues(widFindText_, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, nLabelWidth + 20, nullptr);
  XtVaSetValues(widFindLabel, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widFindText_,
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widFindText_, nullptr);
  Widget widFindFirst = XtVaCreateManagedWidget(
      "Find First", xmPushButtonWidgetClass, form, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
      widFindText_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widFindText_, XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, widFindText_, XmNleftOffset, 10, nullptr);
  XtAddCallback(widFindFirst, XmNactivateCallback, cbFindFirstButton, this);
  Widget widFindNext = XtVaCreateManagedWidget(
      "Find Next", xmPushButtonWidgetClass, form, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
      widFindText_, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widFindText_, XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, widFindFirst, XmNleftOffset, 10, nullptr);
  XtAddCallback(widFindNext, XmNactivateCallback, cbFindNextButton, this);
  // Fills the space between the header labels and the Find line. The first height is 50 font
  // lines, or 50 pixels if the font height is reported as 0; the width is 1100.
  widScrolledWindow_ = XtVaCreateManagedWidget(
      "scrolled", xmScrolledWindowWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widCurrent,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET,
      XmNbottomWidget, widFindLabel, XmNbottomOffset, 20, XmNscrollingPolicy, XmAUTOMATIC, XmNscrollBarDisplayPolicy,
      XmSTATIC, XmNheight, 50 * std::max(GuiApp::pGetGuiApp()->nGetFontHeight(), 1), XmNwidth, 1100, nullptr);
  Widget widRowColumn = XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, widScrolledWindow_, XmNorientation,
                                                XmVERTICAL, XmNnumColumns, 1, XmNpacking, XmPACK_COLUMN, nullptr);
  XmScrolledWindowSetAreas(widScrolledWindow_, nullptr, nullptr, widRowColumn);
  // The clip window is the visible part; its resizes drive userResizedWindow.
  XtVaGetValues(widScrolledWindow_, XmNclipWindow, &widClipWindow_, nullptr);
  if (widClipWindow_) XtAddCallback(widClipWindow_, XmNresizeCallback, cbResize, this);

  // the rows
  const std::vector<parameterRow>& aRows = aParameterRows();
  // Both vectors have one slot per row; aTrueToggles_ stays null for rows that are not true/false.
  aValueWidgets_.assign(aRows.size(), nullptr);
  aTrueToggles_.assign(aRows.size(), nullptr);
  for (size_t n = 0; n < aRows.size(); ++n) {
    const parameterRow& row = aRows[n];
    auto* pData = new rowCallbackData{this, (int)n};  // kept with the row's widgets
    Widget widRow = XtVaCreateManagedWidget(row.eKind == eSettingDouble ? "form1" : "form", xmFormWidgetClass,
                                            widRowColumn, XmNshadowThickness, 0, nullptr);
    // A captureless lambda converts to XtCallbackProc; it frees the row's record when the row form
    // is destroyed.
    XtAddCallback(widRow, XmNdestroyCallback, [](Widget, XtPointer p, XtPointer) { delete static_cast<rowCallbackData*>(p); },
                  pData);
    // two lines: the name across the row; under it the value from the left
    // edge, "?" from 46 per cent and the default from the middle
    Widget widLabel = XtVaCreateManagedWidget(row.sFullName.c_str(), xmLabelWidgetClass, widRow, XmNleftAttachment,
                                              XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment,
                                              XmATTACH_FORM, XmNtopOffset, 1, XmNalignment, XmALIGNMENT_BEGINNING,
                                              nullptr);
    // Only text and file-name rows stretch the value field to 45 per cent and the default field to
    // the right edge; other rows keep their natural width.
    const bool bText = row.eKind == eSettingText || row.eKind == eSettingFileName;
    if (row.eKind == eSettingBool) {
      Widget widBox = XmCreateRadioBox(widRow, const_cast<char*>("radio"), nullptr, 0);
      aValueWidgets_[n] = widBox;
      XtVaSetValues(widBox, XmNtraversalOn, True, XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET,
                    XmNtopWidget, widLabel, XmNbottomAttachment, XmATTACH_FORM, XmNorientation, XmHORIZONTAL, nullptr);
      const bool bValue = bBoolValue(editedResources_, row);
      Widget widTrue = XtVaCreateManagedWidget("True", xmToggleButtonWidgetClass, widBox, XmNset, bValue, nullptr);
      aTrueToggles_[n] = widTrue;
      // Only "True" has a callback. In a radio box, choosing "False" turns "True" off, which also
      // fires this callback.
      XtAddCallback(widTrue, XmNvalueChangedCallback, cbRowCheck, pData);
      XtVaCreateManagedWidget("False", xmToggleButtonWidgetClass, widBox, XmNset, !bValue, nullptr);
      XtManageChild(widBox);
    } else {
      Widget widInput = XtVaCreateManagedWidget((row.sFullName + "Input").c_str(), xmTextFieldWidgetClass, widRow,
                                                XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET,
                                                XmNtopWidget, widLabel, XmNbottomAttachment, XmATTACH_FORM, nullptr);
      if (bText) XtVaSetValues(widInput, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 45, nullptr);
      XmTextFieldSetString(widInput, const_cast<char*>(sShownValue(editedResources_, row).c_str()));
      aValueWidgets_[n] = widInput;
      // Text is checked when the field loses focus, not on each keystroke.
      XtAddCallback(widInput, XmNlosingFocusCallback, cbRowCheck, pData);
    }
    const std::string sDefaultName = row.eKind == eSettingBool ? row.sFullName : row.sFullName + "Default";
    Widget widDefault = XtVaCreateManagedWidget(
        sDefaultName.c_str(), xmTextFieldWidgetClass, widRow, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
        50, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLabel, XmNbottomAttachment, XmATTACH_FORM, XmNeditable,
        False, XmNcursorPositionVisible, False, XmNtraversalOn, False, nullptr);
    if (bText) XtVaSetValues(widDefault, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);
    // A true/false default is shown as the text "True" or "False" in a read-only field.
    const std::string sDefault = row.eKind == eSettingBool
                                     ? (bBoolValue(*sorvelResources::pDefaultResources_, row) ? "True" : "False")
                                     : sShownValue(*sorvelResources::pDefaultResources_, row);
    XmTextFieldSetString(widDefault, const_cast<char*>(sDefault.c_str()));
    // The "?" starts at 46 per cent, between a text value ending at 45 and the default starting at
    // 50.
    Widget widHelp = XtVaCreateManagedWidget("?", xmPushButtonWidgetClass, widRow, XmNleftAttachment, XmATTACH_POSITION,
                                             XmNleftPosition, 46, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                             widLabel, XmNbottomAttachment, XmATTACH_FORM, XmNtraversalOn, False,
                                             nullptr);
    XtAddCallback(widHelp, XmNactivateCallback, cbUserPushedHelp, pData);
    colourRow((int)n);
  }
  // row 11, a text row: any row would do, as the row column gives all one width
  widRowToResize_ = aValueWidgets_.size() > 10 ? XtParent(aValueWidgets_[10]) : nullptr;
  // bWindowCameUp_ is set only after the window is visible and the scroll bar is read, so resize
  // notices before then do nothing.
  if (!bStandalone_) XtPopup(widShell_, XtGrabNone);
  pWait.reset();
  waitUntilDialogIsVisible(widShell_);
  windowCameUp();
  bWindowCameUp_ = true;
  // the first showing has sized the clip window: the rows take its width
  userResizedWindow();
}

// Reads the rows' vertical scroll bar, which may be null, and sets it to move 20 pixels per step.
void guiEditResources::windowCameUp() {
  XtVaGetValues(widScrolledWindow_, XmNverticalScrollBar, &widVerticalScrollBar_, nullptr);
  if (widVerticalScrollBar_) XtVaSetValues(widVerticalScrollBar_, XmNincrement, 20, nullptr);
}

// For example, a clip window 1080 pixels wide sets row 11's form to 1080, and the row column makes
// the other rows follow.
void guiEditResources::userResizedWindow() {
  if (!bWindowCameUp_) return;
  Dimension nWidth = 0;
  XtVaGetValues(widClipWindow_, XmNwidth, &nWidth, nullptr);
  if (widRowToResize_ && nWidth > 0) XtVaSetValues(widRowToResize_, XmNwidth, nWidth, nullptr);
  if (widVerticalScrollBar_) XtVaSetValues(widVerticalScrollBar_, XmNincrement, 20, nullptr);
}

// checkEverything throws on the first refusal before any chooser opens. The proposed file then
// depends on the scope toggle.
void guiEditResources::userPushedSave() {
  checkEverything();
  std::string sProposal;
  if (XmToggleButtonGetState(widJustUserToggle_)) {
    const char* szHome = getenv("HOME");
    if (!szHome) {
      popupErrorMessage("something is really screwed up because $HOME is not set.  Thus no user-defined parameters "
                        "can be set");
      return;
    }
    sProposal = sProposedSettingsFile(szHome);
  } else if (XmToggleButtonGetState(widJustProjectToggle_)) {
    // getcwd with null and 0 allocates the buffer, which is freed after use.
    char* szCwd = getcwd(nullptr, 0);
    if (!szCwd) {
      popupErrorMessage("the current directory cannot be read, so there is no project settings file to propose");
      return;
    }
    sProposal = sProposedSettingsFile(szCwd);
    free(szCwd);
  } else if (XmToggleButtonGetState(widAllUsersAllProjectsToggle_)) {
    const char* sz = getenv("SORVEL_PARAMETERS");
    if (sz) {
      sProposal = sz;
    } else {
      popupErrorMessage("environment variable SORVEL_PARAMETERS is not set so I don't know where to write the "
                        "parameters:  you will have to tell me");
      sProposal = "./sorvelrc";
    }
  } else {
    throwFailedAssertion("guiEditResources.cpp", __LINE__, "false");
  }
  // as wide as the other file choosers: Motif alone makes the Directories
  // pane a few letters wide and cuts the path
  Arg args[2];
  XtSetArg(args[0], XmNwidth, static_cast<Dimension>(nFileSelectorWidth));
  XtSetArg(args[1], XmNresizePolicy, XmRESIZE_GROW);
  Widget widChooser = XmCreateFileSelectionDialog(widShell_, const_cast<char*>("Parameter Filename"), args, 2);
  XtAddCallback(widChooser, XmNokCallback, cbFileSelectionOK, this);
  XtAddCallback(widChooser, XmNcancelCallback, cbFileSelectionCancel, this);
  // The chooser's own dialog shell is closed through cbFileSelectionClosed, with the chooser as
  // client data.
  XtVaSetValues(XtParent(widChooser), XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(XtParent(widChooser), cbFileSelectionClosed, widChooser);
  const size_t nSlash = sProposal.rfind('/');
  const std::string sDirectory = nSlash == std::string::npos ? "./" : sProposal.substr(0, nSlash + 1);
  XmString xmsTitle = XmStringCreateSimple(const_cast<char*>("Name of parameter file to write"));
  XmString xmsMask = XmStringCreateSimple(const_cast<char*>((sDirectory + "*.*").c_str()));
  XmString xmsDirectory = XmStringCreateSimple(const_cast<char*>(sDirectory.c_str()));
  XmString xmsProposal = XmStringCreateSimple(const_cast<char*>(sProposal.c_str()));
  XtVaSetValues(widChooser, XmNdialogTitle, xmsTitle, XmNselectionLabelString, xmsTitle, XmNdirMask, xmsMask,
                XmNdirectory, xmsDirectory, nullptr);
  XtVaSetValues(widChooser, XmNdirSpec, xmsProposal, nullptr);
  XtManageChild(widChooser);
  // The widget keeps its own copies of XmString resources, so all four are freed here.
  for (XmString xms : {xmsTitle, xmsMask, xmsDirectory, xmsProposal}) XmStringFree(xms);
}

void guiEditResources::userChoseFile(const std::string& sPath) {
  // Writes the edited copy only; the message tells the user it takes effect after a restart.
  writeSettingsFile(editedResources_, sPath);
  popupInfoMessage(widShell_, "Note that these new parameters will take effect only after restarting Sorvel/Pelorun");
}

// A failed search shows a message and does not scroll. A hit scrolls to
// finder_.nLastFoundResource_ when there is a scroll bar.
void guiEditResources::userPushedFindButton(bool bFirst) {
  const std::string sText = sTextOf(widFindText_);
  if (!finder_.bFind(sText, bFirst)) {
    popupErrorMessage("could not find %s", sText.c_str());
    return;
  }
  if (!widVerticalScrollBar_) return;
  // The view follows the scroll bar only when the bar's callbacks run:
  // setting its value alone moves nothing. No row is selected or focused.
  int nMaximum = 0, nMinimum = 0, nSliderSize = 0;
  XtVaGetValues(widVerticalScrollBar_, XmNmaximum, &nMaximum, XmNminimum, &nMinimum, XmNsliderSize, &nSliderSize,
                nullptr);
  const int nValue = nScrollValueForRow(finder_.nLastFoundResource_, (int)aParameterRows().size(), nMinimum, nMaximum,
                                        nSliderSize);
  XtVaSetValues(widVerticalScrollBar_, XmNvalue, nValue, nullptr);
  // A callback record made up here for the call below; only value carries meaning.
  XmScrollBarCallbackStruct callData{};
  callData.reason = 0;
  callData.event = nullptr;
  callData.value = nValue;
  callData.pixel = 0;
  XtCallCallbacks(widVerticalScrollBar_, XmNvalueChangedCallback, &callData);
}

// Empty help text is reported as an internal error. Otherwise a TextBox made with new shows the
// text.
void guiEditResources::userPushedHelp(int nRow) {
  const parameterRow& row = aParameterRows()[(size_t)nRow];
  const std::string sHelp = sHelpText(row);
  if (sHelp.empty()) {
    popupErrorMessage("Internal program error finding %s", row.sFullName.c_str());
    return;
  }
  (new TextBox(row.sFullName.c_str(), 15, sHelp.c_str()))->makeVisible();
}

// The dialog owns itself and is deleted by Dismiss or the window manager's close.
void editSorvelResources() { (new guiEditResources(false))->createWindow(); }

// Makes the application with the one argument "sorvel" and realizes its top-level shell so
// createWindow can use it as the dialog's shell. mainLoop then runs until Dismiss reaches the
// destructor's _exit.
void runEditSorvelrcStandalone() {
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, false);
  Widget widTop = pGuiApp->widGetTopLevel();
  XtVaSetValues(widTop, XmNtitle, "Edit     sorvelrc", XmNallowShellResize, True, nullptr);
  XtRealizeWidget(widTop);
  (new guiEditResources(true))->createWindow();
  pGuiApp->mainLoop();
}
