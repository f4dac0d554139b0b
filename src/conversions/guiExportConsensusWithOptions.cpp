// The Export Consensus dialog of an aligned reads window.
#include "guiExportConsensusWithOptions.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <set>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "filename.h"
#include "guiApp.h"
#include "guiUtilities.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"

namespace {

// Every dialog alive, so that a contig's destruction finds its dialogs.
std::set<guiExportConsensusWithOptions*>& setOfDialogs() {
  // A function-local static is built on first use, so the registry exists before any dialog's
  // constructor inserts into it.
  static std::set<guiExportConsensusWithOptions*> set;
  return set;
}

// This prefix begins every test event and widget record the dialog writes.
const char szTestPrefix[] = "export consensus";

// Each error shown to the user is first recorded as a test event, then shown in an error box.
void showError(const RWCString& soMessage) {
  recordTestEvent(RWCString(szTestPrefix) + " error: " + soMessage);
  GuiApp::popupErrorMessage("%s", soMessage.data());
}

bool bToggleIsSet(Widget w) { return XmToggleButtonGetState(w) != False; }

// XmTextFieldGetString returns an allocated copy that must be freed with XtFree; a null result
// reads as empty text.
RWCString soTextOfField(Widget w) {
  char* sz = XmTextFieldGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

// Only the Fasta toggle has this callback. In a radio box, picking Phd unsets Fasta, and that
// change arrives here with set equal to 0.
void cbFastaFormatButtonChanged(Widget, XtPointer pClientData, XtPointer pCallData) {
  auto* p = static_cast<guiExportConsensusWithOptions*>(pClientData);
  auto* pState = static_cast<XmToggleButtonCallbackStruct*>(pCallData);
  guiRunInCallbackWrapper([&] { p->userPushedFastaFormatOrPhdFormatButton(pState->set != 0); });
}

// This fires on every change of the whole toggle, set or unset, and the handler reads the toggle's
// state itself.
void cbWriteWholeConsensus(Widget, XtPointer pClientData, XtPointer) {
  auto* p = static_cast<guiExportConsensusWithOptions*>(pClientData);
  guiRunInCallbackWrapper([&] { p->userPushedWriteWholeOrPartOfConsensusRadioButton(); });
}

// The deletion is decided outside the wrapper, after bUserPushedOK returns. A false result leaves
// the dialog open so the input can be corrected.
void cbUserPushedOK(Widget, XtPointer pClientData, XtPointer) {
  auto* p = static_cast<guiExportConsensusWithOptions*>(pClientData);
  bool bDone = false;
  guiRunInCallbackWrapper([&] { bDone = p->bUserPushedOK(); });
  // A writer's failure has been shown: the window is gone already, so the
  // dialog ends as well.
  if (bDone || p->bGuiDeleted_) delete p;
}

// Reached from the Cancel button and from the window manager's close. A null client data does
// nothing.
void cbUserPushedCancel(Widget, XtPointer pClientData, XtPointer) {
  if (!pClientData) return;
  guiRunInCallbackWrapper([&] { delete static_cast<guiExportConsensusWithOptions*>(pClientData); });
}

// The aligned reads window went, and with it the dialog's shell.
void cbShellDestroyed(Widget, XtPointer pClientData, XtPointer) {
  // Xt is already destroying these widgets, so the shell pointer is cleared and bGuiDeleted_ is
  // set, which keeps deleteGui and the destructor from destroying them a second time. A dialog in
  // its file-asking phase is left for the OK path to delete.
  auto* p = static_cast<guiExportConsensusWithOptions*>(pClientData);
  p->widPopupShell_ = nullptr;
  p->bGuiDeleted_ = true;
  if (!p->bAskingForFile_) delete p;
}

// Small builders for the form: a managed label named by its text, a horizontal radio box with
// keyboard traversal, and a toggle whose initial state is bSet.
Widget widLabel(const char* szText, Widget form) {
  return XtVaCreateManagedWidget(szText, xmLabelWidgetClass, form, nullptr);
}

Widget widRadioBox(const char* szName, Widget form) {
  Arg args[2];
  XtSetArg(args[0], XmNorientation, XmHORIZONTAL);
  XtSetArg(args[1], XmNtraversalOn, True);
  Widget w = XmCreateRadioBox(form, const_cast<char*>(szName), args, 2);
  XtManageChild(w);
  return w;
}

Widget widToggle(const char* szText, Widget radioBox, bool bSet) {
  return XtVaCreateManagedWidget(szText, xmToggleButtonWidgetClass, radioBox, XmNset, bSet ? True : False, nullptr);
}

// Places w below the widget above, nOffset pixels down, and against the form's left edge.
void attachBelow(Widget w, Widget above, int nOffset) {
  XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, nOffset, XmNleftAttachment,
                XmATTACH_FORM, nullptr);
}

}  // namespace

guiExportConsensusWithOptions::guiExportConsensusWithOptions(Widget parent, Contig* pContig) : pContig_(pContig) {
  // The dialog registers itself first, so closeExportConsensusDialogsForContig can find it from
  // the start.
  setOfDialogs().insert(this);
  // XmDO_NOTHING stops the window manager's close from destroying the shell; that close is handed
  // to cbUserPushedCancel instead.
  widPopupShell_ = XtVaCreatePopupShell("exportConsensus", topLevelShellWidgetClass, parent, XmNtitle,
                                        "Export Consensus", XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING,
                                        nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedCancel, this);
  // The destroy callback catches the shell going away with its parent window.
  XtAddCallback(widPopupShell_, XmNdestroyCallback, cbShellDestroyed, this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNancestorSensitive, True, nullptr);

  // OK and Cancel sit along the bottom, at 35–45% and 55–65% of the form's width.
  widOKButton_ = XtVaCreateManagedWidget("OK", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM,
                                         XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
                                         35, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 45, nullptr);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbUserPushedOK, this);
  widCancelButton_ = XtVaCreateManagedWidget(
      "Cancel", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 55, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 65, nullptr);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbUserPushedCancel, this);

  Widget widWholeOrPartLabel = widLabel("Write Whole or Part of Consensus?", form);
  XtVaSetValues(widWholeOrPartLabel, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  Widget widRadio1 = widRadioBox("radio1", form);
  attachBelow(widRadio1, widWholeOrPartLabel, 0);
  // Part starts selected, so the position fields start enabled.
  widWholeToggle_ = widToggle("whole", widRadio1, false);
  XtAddCallback(widWholeToggle_, XmNvalueChangedCallback, cbWriteWholeConsensus, this);
  Widget widPartToggle = widToggle("part", widRadio1, true);

  widStartLabel_ = widLabel("Start Position:", form);
  attachBelow(widStartLabel_, widRadio1, 20);
  XtVaSetValues(widStartLabel_, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 20, XmNalignment,
                XmALIGNMENT_END, nullptr);
  // Each field's top lines up with its label's top, and the fields start at 25% of the form's
  // width.
  widStartField_ = XtVaCreateManagedWidget("start", xmTextFieldWidgetClass, form, XmNtopAttachment,
                                           XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widStartLabel_, XmNleftAttachment,
                                           XmATTACH_POSITION, XmNleftPosition, 25, XmNcolumns, 10, nullptr);
  widEndLabel_ = widLabel("End Position:", form);
  attachBelow(widEndLabel_, widStartField_, 10);
  XtVaSetValues(widEndLabel_, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 20, XmNalignment,
                XmALIGNMENT_END, nullptr);
  widEndField_ = XtVaCreateManagedWidget("end", xmTextFieldWidgetClass, form, XmNtopAttachment,
                                         XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widEndLabel_, XmNleftAttachment,
                                         XmATTACH_POSITION, XmNleftPosition, 25, XmNcolumns, 10, nullptr);

  Widget widFormatLabel = widLabel("Format: ", form);
  attachBelow(widFormatLabel, widEndField_, 10);
  Widget widRadio3 = widRadioBox("radio3", form);
  attachBelow(widRadio3, widFormatLabel, 0);
  // Fasta starts selected, so the both-or-just-bases choice starts enabled, with Just Bases File
  // as its default.
  widFastaToggle_ = widToggle("Fasta", widRadio3, true);
  XtAddCallback(widFastaToggle_, XmNvalueChangedCallback, cbFastaFormatButtonChanged, this);
  Widget widPhdToggle = widToggle("Phd", widRadio3, false);

  widBothOrJustLabel_ = widLabel("Write Both Bases File and Qual File or Just Bases File?", form);
  attachBelow(widBothOrJustLabel_, widRadio3, 10);
  widBothOrJustRadioBox_ = widRadioBox("radio2", form);
  attachBelow(widBothOrJustRadioBox_, widBothOrJustLabel_, 0);
  // The last radio box is also tied above the OK button, which closes the form's vertical chain
  // from top to bottom.
  XtVaSetValues(widBothOrJustRadioBox_, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widOKButton_,
                XmNbottomOffset, 20, nullptr);
  widBothFilesToggle_ = widToggle("Both Files", widBothOrJustRadioBox_, false);
  widJustBasesToggle_ = widToggle("Just Bases File", widBothOrJustRadioBox_, true);

  // Widget places are recorded below only after the dialog has been popped up and waited for.
  XtPopup(widPopupShell_, XtGrabNone);
  waitUntilDialogIsVisible(widPopupShell_);
  // With SORVEL_TEST_EVENTS set in the environment, each widget's place is recorded under a short
  // name. The opening is then recorded with the contig's name, or an empty name when there is no
  // contig.
  if (getenv("SORVEL_TEST_EVENTS")) {
    const RWCString soPrefix = RWCString(szTestPrefix) + " widget";
    const struct {
      const char* szName;
      Widget w;
    } aWidgets[] = {{"whole", widWholeToggle_}, {"part", widPartToggle},       {"start", widStartField_},
                    {"end", widEndField_},      {"Fasta", widFastaToggle_},    {"Phd", widPhdToggle},
                    {"BothFiles", widBothFilesToggle_}, {"JustBasesFile", widJustBasesToggle_},
                    {"OK", widOKButton_},       {"Cancel", widCancelButton_}};
    for (const auto& w : aWidgets) recordWidgetPlace(soPrefix, w.szName, w.w);
    recordTestEvent(RWCString(szTestPrefix) + " dialog open for " + (pContig_ ? pContig_->soGetName() : RWCString()));
  }
}

// The dialog leaves the registry first. Its widgets are destroyed only if the shell has not
// already gone with its parent or been taken down by deleteGui.
guiExportConsensusWithOptions::~guiExportConsensusWithOptions() {
  setOfDialogs().erase(this);
  if (!bGuiDeleted_) deleteGui();
  recordTestEvent(RWCString(szTestPrefix) + " dialog ended");
}

// The destroy callback is removed before the shell is destroyed; otherwise cbShellDestroyed would
// run and could delete this dialog while it is still in use. A second call only sets the flag
// again.
void guiExportConsensusWithOptions::deleteGui() {
  if (widPopupShell_) {
    XtRemoveCallback(widPopupShell_, XmNdestroyCallback, cbShellDestroyed, this);
    XtPopdown(widPopupShell_);
    XtDestroyWidget(widPopupShell_);
    widPopupShell_ = nullptr;
  }
  bGuiDeleted_ = true;
}

bool guiExportConsensusWithOptions::bCheckRange(int& nStart, int& nEnd) {
  if (!bIsNumericMaybeWithWhitespace(soTextOfField(widStartField_), nStart)) {
    showError("start field must be numeric");
    return false;
  }
  if (!bIsNumericMaybeWithWhitespace(soTextOfField(widEndField_), nEnd)) {
    showError("end field must be numeric");
    return false;
  }
  if (nStart > nEnd) {
    showError("start position must be <= end position");
    return false;
  }
  const int nLength = pContig_->nGetUnpaddedEndIndex();
  if (nStart < 1) {
    showError(soFormat("The contig has positions from %d to %d but the start position %d is not on the contig", 1,
                       nLength, nStart));
    return false;
  }
  if (nEnd > nLength) {
    showError(soFormat("The contig has positions from %d to %d but the end position %d is not on the contig", 1,
                       nLength, nEnd));
    return false;
  }
  return true;
}

void guiExportConsensusWithOptions::userPushedWriteWholeOrPartOfConsensusRadioButton() {
  // The position fields are enabled exactly when Whole is not set.
  const bool bPart = !bToggleIsSet(widWholeToggle_);
  for (Widget w : {widStartLabel_, widStartField_, widEndLabel_, widEndField_}) XtSetSensitive(w, bPart);
}

void guiExportConsensusWithOptions::userPushedFastaFormatOrPhdFormatButton(bool bFasta) {
  // The quality-file choice matters only for FASTA, so its label, box and toggles follow the Fasta
  // state.
  for (Widget w : {widBothOrJustLabel_, widBothOrJustRadioBox_, widBothFilesToggle_, widJustBasesToggle_})
    XtSetSensitive(w, bFasta);
}

bool guiExportConsensusWithOptions::bUserPushedOK() {
  // A dialog whose contig has gone closes without writing.
  if (!pContig_) return true;
  // All widget state is read now, because deleteGui below destroys the widgets. With Whole set,
  // the range check is skipped and nStart and nEnd stay 0.
  const bool bWhole = bToggleIsSet(widWholeToggle_);
  int nStart = 0, nEnd = 0;
  if (!bWhole && !bCheckRange(nStart, nEnd)) return false;
  const bool bFasta = bToggleIsSet(widFastaToggle_);
  const bool bBoth = bToggleIsSet(widBothFilesToggle_);
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  const RWCString soDirectory = FileName(pAssembly ? RWCString(pAssembly->soAceFileName_) : RWCString()).soGetDirectory();
  const RWCString soContigName = pContig_->soGetName();
  // The selector opens in the ace file's directory with a mask and a proposed name for the format.
  // For a contig named Contig1, the proposal is Contig1.fasta or Contig1.c1.phd.1 in that
  // directory.
  const RWCString soMask = soDirectory + (bFasta ? "*.fasta" : "*.phd.1");
  const RWCString soProposed = soDirectory + soContigName + (bFasta ? ".fasta" : ".c1.phd.1");

  deleteGui();
  // From here the file selector and the questions wait in event loops of
  // their own, in which the contig may go.
  bAskingForFile_ = true;
  RWCString soFile, soQualityFile;
  // Asks until the user settles on names. An empty choice cancels and ends the dialog. A refused
  // overwrite asks again, whether of the bases file or, for FASTA with both files, of that name
  // plus ".qual".
  for (;;) {
    soFile = GuiApp::popupFileSelector("Save consensus bases to file", soMask.data(), soProposed.data());
    if (soFile.isNull()) return true;
    soQualityFile = bFasta && bBoth ? soFile + ".qual" : RWCString();
    if (FileName(soFile).bFileByThisNameExists() &&
        !GuiApp::popupDecisionMessage("File %s exists.  Save anyway?", soFile.data()))
      continue;
    if (!soQualityFile.isNull() && FileName(soQualityFile).bFileByThisNameExists() &&
        !GuiApp::popupDecisionMessage("File %s exists.  Save anyway?", soQualityFile.data()))
      continue;
    break;
  }
  // closeExportConsensusDialogsForContig may have cleared pContig_ while the selector or a
  // question was open. The name copied earlier still identifies the contig in the message.
  if (!pContig_) {
    showError("Contig " + soContigName + " is no longer in the assembly: nothing was written");
    return true;
  }
  if (bFasta)
    pContig_->writeConsensusToFastaFile2(bBoth, FileName(soFile), FileName(soQualityFile), bWhole, nStart, nEnd);
  else
    pContig_->writeConsensusToPhdFile(FileName(soFile), bWhole, nStart, nEnd);
  recordTestEvent(RWCString(szTestPrefix) + " wrote " + soFile);
  return true;
}

void closeExportConsensusDialogsForContig(Contig* pContig) {
  // The registry is copied because deleting a dialog erases it from the set, which would break a
  // loop over the set itself.
  const std::set<guiExportConsensusWithOptions*> setNow = setOfDialogs();
  for (guiExportConsensusWithOptions* p : setNow) {
    if (p->pContig_ != pContig) continue;
    // A dialog inside bUserPushedOK must not be deleted from under it, so it only loses its contig
    // and reports that when its questions end.
    if (p->bAskingForFile_)
      p->pContig_ = nullptr;
    else
      delete p;
  }
}

void openExportConsensusWithOptions(ContigWin* pContigWin) {
  // The window must have both a contig and its GUI. The new dialog is held only by the registry,
  // and its own callbacks delete it.
  if (!pContigWin || !pContigWin->pContig_ || !pContigWin->pGuiContigWin_) return;
  new guiExportConsensusWithOptions(pContigWin->pGuiContigWin_->widTopLevel_, pContigWin->pContig_);
}

void installConversionWindows() {
  // Hands the two functions to the window hooks, through which aligned reads windows open the
  // dialog and contig destruction closes it.
  gSorvelWindowHooks.pfnExportConsensusWithOptions = openExportConsensusWithOptions;
  gSorvelWindowHooks.pfnCloseExportConsensusDialogsForContig = closeExportConsensusDialogsForContig;
}
