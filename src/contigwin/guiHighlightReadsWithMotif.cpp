// The dialogs of the Highlight menu: the string to highlight reads with,
// and the file to save highlighted read names to.
#include "guiHighlightReadsWithMotif.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <memory>

#include "contigWin.h"
#include "contigWinSettings.h"
#include "filename.h"
#include "guiApp.h"
#include "guiContigWin.h"
#include "guiDialogSupport.h"
#include "guiFileSelector.h"
#include "guiQuestions.h"
#include "guiSaveHighlightedReads.h"
#include "guiUtilities.h"
#include "sorvel.h"

namespace {

// The string dialog's OK and Cancel are answered as the main loop answers
// what escapes a callback.
template <class Work>
void runAsTheMainLoopWould(Work&& work) {
  // Each kind of exception gets the main loop's form of message. An ExceptionBase already shown by
  // its thrower gets no second message, and nothing propagates back into Xt.
  try {
    work();
  } catch (RWInternalError& e) {
    GuiApp::popupErrorMessage(SORVEL_TOOLKIT_EXCEPTION_FORMAT, e.szGetMessage());
  } catch (ExceptionBase& e) {
    if (!e.bAlreadyShown_) GuiApp::popupErrorMessage("Error (Sorvel exception): %s", e.szGetMessage());
  } catch (...) {
    GuiApp::popupErrorMessage("Error (exception of unknown type)");
  }
}

void cbUserPushedOK(Widget, XtPointer p, XtPointer) {
  runAsTheMainLoopWould([p] { static_cast<guiHighlightReadsWithMotif*>(p)->userPushedOK(); });
}
// Cancel and the window manager's close both delete the dialog, and the destructor destroys its
// shell.
void cbCancel(Widget, XtPointer p, XtPointer) {
  runAsTheMainLoopWould([p] {
    if (p) delete static_cast<guiHighlightReadsWithMotif*>(p);
  });
}


}  // namespace

guiHighlightReadsWithMotif::~guiHighlightReadsWithMotif() { destroyDialogShell(this); }

void guiHighlightReadsWithMotif::createWindow() {
  // The shell is a child of the contig window's top level. The window manager's close goes to
  // cbCancel instead of destroying the shell.
  widPopupShell_ = XtVaCreatePopupShell("Highlight Reads With String at Cursor", topLevelShellWidgetClass,
                                        pContigWin_->pGuiContigWin_->widTopLevel_, XmNdeleteResponse, XmDO_NOTHING,
                                        nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbCancel, this);
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNancestorSensitive, True,
                                        nullptr);
  Widget widText = XtVaCreateManagedWidget(
      "text", xmTextWidgetClass, form, XmNeditMode, XmMULTI_LINE_EDIT, XmNrows, 2, XmNeditable, False,
      XmNcursorPositionVisible, False, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment,
      XmATTACH_FORM, XmNleftOffset, 10, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);
  // The read-only text tells the user the order of steps: enter the string, place the cursor, then
  // push OK.
  XmTextSetString(widText, const_cast<char*>("Paste/type string to search, then set cursor\nin Aligned Reads "
                                             "Window, and then click ok"));
  Widget widLabel = XtVaCreateManagedWidget("enter string (*'s will be ignored):", xmLabelWidgetClass, form,
                                            XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
  widStringField_ = XtVaCreateManagedWidget("string", xmTextFieldWidgetClass, form, XmNeditable, True,
                                            XmNcursorPositionVisible, True, XmNtraversalOn, True, XmNtopAttachment,
                                            XmATTACH_WIDGET, XmNtopWidget, widText, XmNrightAttachment, XmATTACH_FORM,
                                            XmNrightOffset, 10, nullptr);
  attachLabelToTextField(widLabel, widStringField_, 10, 20);
  widOKButton_ = XtVaCreateManagedWidget("OK", xmPushButtonWidgetClass, form, XmNtopAttachment, XmATTACH_WIDGET,
                                         XmNtopWidget, widStringField_, XmNbottomAttachment, XmATTACH_FORM,
                                         XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
                                         10, nullptr);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbUserPushedOK, this);
  widCancelButton_ = XtVaCreateManagedWidget("Cancel", xmPushButtonWidgetClass, form, XmNtopAttachment,
                                             XmATTACH_WIDGET, XmNtopWidget, widStringField_, XmNbottomAttachment,
                                             XmATTACH_FORM, XmNbottomOffset, 10, XmNrightAttachment,
                                             XmATTACH_POSITION, XmNrightPosition, 90, nullptr);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbCancel, this);
  XtPopup(widPopupShell_, XtGrabNone);
}

void guiHighlightReadsWithMotif::userPushedOK() {
  // The string goes to highlightReadsWithStringAtCursor as typed. The dialog then deletes itself,
  // so no member may be used after that.
  RWCString soString = soTextOfField(widStringField_);
  pContigWin_->highlightReadsWithStringAtCursor(soString);
  delete this;
}

// ---- Save Highlighted Reads ----

namespace {

guiSaveHighlightedReads* pSave(XtPointer p) { return static_cast<guiSaveHighlightedReads*>(p); }

// All three buttons of this dialog run inside guiRunInCallbackWrapper, while the string dialog
// uses runAsTheMainLoopWould.
void cbSaveOK(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pSave(p)->userPushedOK(); });
}
void cbSaveCancel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pSave(p)->userPushedCancel(); });
}
void cbSaveBrowse(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pSave(p)->userPushedBrowse(); });
}

}  // namespace

guiSaveHighlightedReads::~guiSaveHighlightedReads() { destroyDialogShell(this); }

void guiSaveHighlightedReads::createWindow() {
  widPopupShell_ = XtVaCreatePopupShell("Save Highlighted Reads", topLevelShellWidgetClass,
                                        pGuiContigWin_->widTopLevel_, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // The window manager's close is handled like Cancel, which deletes the dialog.
  handleWindowManagerDelete2(widPopupShell_, cbSaveCancel, this);
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("top form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  // OK spans 10 to 30 and Cancel 70 to 90 out of the form's positions.
  widOKButton_ = widBottomButton("OK", form, 10, 30, cbSaveOK, this);
  widCancelButton_ = widBottomButton("Cancel", form, 70, 90, cbSaveCancel, this);
  Widget widLabel = XtVaCreateManagedWidget("File to save read names:", xmLabelWidgetClass, form, XmNtopAttachment,
                                            XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM,
                                            nullptr);
  widFilenameField_ = XtVaCreateManagedWidget(
      "filename", xmTextFieldWidgetClass, form, XmNcolumns, 60, XmNeditable, True, XmNcursorPositionVisible, True,
      XmNtraversalOn, True, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLabel, XmNleftAttachment,
      XmATTACH_FORM, nullptr);
  // Prefilled with the highlighted-reads file from the contig window parameters.
  XmTextFieldSetString(widFilenameField_, const_cast<char*>(pContigWinParameters()->filHighlightedReadsFile_.data()));
  widBrowseButton_ = XtVaCreateManagedWidget(
      "Browse", xmPushButtonWidgetClass, form, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widFilenameField_,
      XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widFilenameField_, XmNbottomAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widFilenameField_, nullptr);
  XtAddCallback(widBrowseButton_, XmNactivateCallback, cbSaveBrowse, this);
  Widget widWhich = XtVaCreateManagedWidget("Save reads just in this contig or in all contigs?", xmLabelWidgetClass,
                                            form, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widFilenameField_,
                                            XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, nullptr);
  // The radio box sits between the question label and the bottom buttons, 20 pixels above Cancel.
  Arg args[12];
  int n = 0;
  XtSetArg(args[n], XmNorientation, XmHORIZONTAL); ++n;
  XtSetArg(args[n], XmNborderWidth, 0); ++n;
  XtSetArg(args[n], XmNmarginWidth, 0); ++n;
  XtSetArg(args[n], XmNtraversalOn, True); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNtopWidget, widWhich); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, widCancelButton_); ++n;
  XtSetArg(args[n], XmNbottomOffset, 20); ++n;
  Widget widRadio = XmCreateRadioBox(form, const_cast<char*>("radioBox"), args, n);
  XtManageChild(widRadio);
  // Only the All Contigs toggle is kept. Both toggles share one radio box, so its state alone
  // gives the choice, and Just This Contig starts set.
  widAllContigs_ = XtVaCreateManagedWidget("All Contigs", xmToggleButtonWidgetClass, widRadio, XmNset, XmUNSET,
                                           nullptr);
  XtVaCreateManagedWidget("Just This Contig", xmToggleButtonWidgetClass, widRadio, XmNset, XmSET, nullptr);
  XtPopup(widPopupShell_, XtGrabNone);
}

void guiSaveHighlightedReads::userPushedOK() {
  const RWCString soFile = soTextOfField(widFilenameField_);
  // For an existing file the user chooses between appending and aborting; a missing file is
  // written without asking.
  if (FileName(soFile).bFileByThisNameExists()) {
    const bool bAppend = bGuiGetAnswerYesNo("File already exists.  Do you want to append (yes) or abort (no)?");
    // The question blocks while this dialog can still get events, so nothing is touched unless
    // bDialogIsAlive(this) still holds. Answering no leaves the dialog open.
    if (!bDialogIsAlive(this) || !bAppend) return;
  }
  const bool bAllContigs = XmToggleButtonGetState(widAllContigs_);
  ContigWin* pContigWin = pGuiContigWin_->pContigWin_;
  int nWritten = 0;
  {
    PleaseWait wait(widPopupShell_);
    // A null contig asks for all contigs. The PleaseWait lives only for the write and ends before
    // the count is shown.
    nWritten = nAppendHighlightedReadNames(soFile, SorVel::pGlobalSorVel_->pAssembly_,
                                           bAllContigs ? nullptr : pContigWin->pContig_);
  }
  // Reports the count over the contig window, then deletes the dialog as the last step.
  popupInfoMessage(pGuiContigWin_->widTopLevel_, "%d reads written to %s\n", nWritten, soFile.data());
  delete this;
}

// Nothing is written, and the dialog just deletes itself.
void guiSaveHighlightedReads::userPushedCancel() { delete this; }

void guiSaveHighlightedReads::userPushedBrowse() {
  // The selector blocks, so the dialog's liveness is checked again afterward; an empty path leaves
  // the field unchanged.
  const RWCString soPath = filePopupAndGetFilename("*", "", "%s", "Select a file to write read names");
  if (!bDialogIsAlive(this) || soPath.isNull()) return;
  XmTextFieldSetString(widFilenameField_, const_cast<char*>(soPath.data()));
}
