/*
 * Asks the user questions in Motif dialogs and returns only once they are answered: yes/no, yes/no
 * with a check box, a choice among labelled buttons, a typed text, and a typed text with a check
 * box. Each asker lays its widgets out bottom up in a form, with the buttons at the foot, then the
 * check box, then the question text. It puts the dialog over the window the user last acted in and
 * runs waitForAnswer on a flag that only its own callbacks clear. The three classes keep their
 * widgets and answer as members, so callbacks given `this` can store the answer, and their
 * destructors pop down and destroy the shell.
 */
#include "guiQuestions.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/MwmUtil.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <iostream>

#include "breakIntoShorterLines.h"
#include "guiApp.h"
#include "soFormat.h"
#include "guiShellPolicy.h"
#include "guiUtilities.h"

namespace {

// Columns at which question text is broken: 50 for the message and prompt of the stock Motif
// dialogs, and 30 for the question areas, whose text widget is 30 columns wide.
const int nWideWrap = 50;
const int nNarrowWrap = 30;

Widget widTop() { return GuiApp::pGetGuiApp()->widGetTopLevel(); }

// The nested wait. With a filter shell, a press aimed at another window is
// still dispatched, then the dialog is raised and the bell rung.
void waitForAnswer(const bool& bWaiting, Widget filterShell) {
  // The flag is read by reference on every turn, so the loop ends after the first event whose
  // callback clears it. XtAppNextEvent blocks until an event arrives, so the flag is tested only
  // between events.
  XtAppContext app = GuiApp::pGetGuiApp()->appGetContext();
  Display* pDisplay = XtDisplay(widTop());
  const GuiNestedLoop loop;
  while (bWaiting) {
    XEvent event;
    XtAppNextEvent(app, &event);
    // The test is made before XtDispatchEvent runs the event's callbacks.
    const bool bWrong = filterShell && bInputEventToWrongWindow(event, filterShell);
    XtDispatchEvent(&event);
    if (bWrong) {
      if (XtIsRealized(filterShell)) XMapRaised(pDisplay, XtWindow(filterShell));
      XBell(pDisplay, 0);
    }
  }
}

RWCString soWrapped(const RWCString& soText, int nWidth) {
  RWCString so(soText);
  breakIntoShorterLines(so, nWidth);
  return so;
}

// A read-only question area of as many rows as the wrapped text has lines.
Widget widMakeQuestionArea(Widget form, const RWCString& soQuestion, bool bHideCursor) {
  // Example: a question that breaks into 3 lines at 30 columns gets a 3-row area, so all of it
  // shows without scrolling. Traversal is off, so keyboard focus never lands in the read-only
  // text.
  const RWCString soText = soWrapped(soQuestion, nNarrowWrap);
  return XtVaCreateManagedWidget(
      "question", xmTextWidgetClass, form, XmNvalue, soText.data(), XmNeditable, False,
      XmNeditMode, XmMULTI_LINE_EDIT, XmNrows, static_cast<short>(soText.nGetNumberOfLinesOfText()),
      XmNcolumns, static_cast<short>(30), XmNcursorPositionVisible, bHideCursor ? False : True,
      XmNtraversalOn, False, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, nullptr);
}

Widget widMakePopupShell(const RWCString& soTitle) {
  // The shell is not transient, so window managers treat it as an ordinary top-level window.
  // XmDO_NOTHING keeps a close request from destroying or hiding it; each caller either handles
  // that request itself or lets it do nothing.
  return XtVaCreatePopupShell(soTitle.data(), topLevelShellWidgetClass, widTop(), XmNtransient,
                              False, XmNdeleteResponse, XmDO_NOTHING, XmNtitle, soTitle.data(),
                              nullptr);
}

// A question goes over the window the user acted in, as its transient (a
// dialog shell's transientFor; a top-level shell's hint).
void putOverTheWindowAskedFrom(Widget shell) {
  // concerned is null when there is no main shell or no window to show over, and it may be the
  // shell itself; in either case no hint is set.
  Widget concerned = widShellToShowMessageOver(nullptr);
  if (!concerned || concerned == shell) return;
  if (XtIsTransientShell(shell))
    XtVaSetValues(shell, XmNtransientFor, concerned, nullptr);
  else
    makeTransientFor(shell, concerned);
}

Widget widMakeCheckBox(Widget form, bool bTraversal) {
  // The toggle gets an empty label because its text is a separate label widget that
  // makeCheckBoxLabel puts to its right. Motif copies XmString resources, so the string is freed
  // once the widget exists.
  XmString xmsEmpty = XmStringCreateSimple(const_cast<char*>(""));
  Widget w = XtVaCreateManagedWidget(
      "checkbox", xmToggleButtonWidgetClass, form, XmNlabelString, xmsEmpty, XmNmarginHeight, 0,
      XmNmarginWidth, 0, XmNshadowThickness, 0, XmNindicatorSize, 20, XmNset, False,
      XmNtraversalOn, bTraversal ? True : False, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XmStringFree(xmsEmpty);
  return w;
}

void makeCheckBoxLabel(Widget form, Widget checkBox, const RWCString& soLabel) {
  XmString xms = XmStringCreateSimple(const_cast<char*>(soLabel.data()));
  // The label's top and bottom follow the toggle's, so the two stay on one line whatever the fonts
  // are.
  XtVaCreateManagedWidget("checkboxlabel", xmLabelWidgetClass, form, XmNlabelString, xms,
                          XmNalignment, XmALIGNMENT_BEGINNING, XmNleftAttachment, XmATTACH_WIDGET,
                          XmNleftWidget, checkBox, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
                          XmNtopWidget, checkBox, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET,
                          XmNbottomWidget, checkBox, nullptr);
  XmStringFree(xms);
}

Widget widMakeBottomButton(Widget form, const char* szName, int nLeft, int nRight) {
  // Left and right edges are positions in the form's fraction base. With Motif's default base of
  // 100, a button from 25 to 35 spans a tenth of the form however wide it grows. Every such button
  // sits 10 pixels above the form's foot.
  return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, form, XmNbottomAttachment,
                                 XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment,
                                 XmATTACH_POSITION, XmNleftPosition, nLeft, XmNrightAttachment,
                                 XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
}

// ---- yes/no question

struct yesNoAnswer {
  // Filled by cbGetAnswerYes or cbGetAnswerNo: eYesNo 0 is Yes and 1 is No, and
  // bGuiGetAnswerYesNoTitled returns true only for 0.
  bool bWaiting = true;
  int eYesNo = 1;
};

void cbGetAnswerYes(Widget, XtPointer pClientData, XtPointer) {
  yesNoAnswer* p = static_cast<yesNoAnswer*>(pClientData);
  p->eYesNo = 0;
  p->bWaiting = false;
}

void cbGetAnswerNo(Widget, XtPointer pClientData, XtPointer) {
  yesNoAnswer* p = static_cast<yesNoAnswer*>(pClientData);
  p->eYesNo = 1;
  p->bWaiting = false;
}

// ---- text answer

struct textAnswer {
  bool bWaiting = true;
  RWCString soAnswer;
};

void cbGuiGetAnswerText(Widget, XtPointer pClientData, XtPointer pCallData) {
  textAnswer* p = static_cast<textAnswer*>(pClientData);
  XmSelectionBoxCallbackStruct* pCbs = static_cast<XmSelectionBoxCallbackStruct*>(pCallData);
  char* szValue = nullptr;
  if (pCbs && pCbs->value &&
      XmStringGetLtoR(pCbs->value, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &szValue) &&
      szValue) {
    // XmStringGetLtoR hands back a newly allocated copy, which is freed once it has been copied
    // into the answer.
    p->soAnswer = szValue;
    XtFree(szValue);
  } else {
    p->soAnswer = "";
  }
  p->bWaiting = false;
}

void cbYes(Widget, XtPointer pClientData, XtPointer) {
  auto* p = static_cast<guiGetAnswerYesNoWithCheckBox*>(pClientData);
  // The answer goes to the object registered as client data, which stays alive because bDoIt does
  // not return until the wait ends.
  guiRunInCallbackWrapper([p] { p->userPushedYesNotNo(true); });
}

void cbNo(Widget, XtPointer pClientData, XtPointer) {
  auto* p = static_cast<guiGetAnswerYesNoWithCheckBox*>(pClientData);
  guiRunInCallbackWrapper([p] { p->userPushedYesNotNo(false); });
}

void cbUserPushedButton(Widget w, XtPointer pClientData, XtPointer) {
  auto* p = static_cast<guiGetAnswerByButton*>(pClientData);
  // The pushed widget is passed on so that the object can find its index among the buttons it
  // made.
  guiRunInCallbackWrapper([p, w] { p->userPushedButton(w); });
}

// The close request was an act in the question: the box goes over it.
void cbUserPushedWindowManagerDelete(Widget shell, XtPointer, XtPointer) {
  noteUserActedIn(shell);
  // The question stays up and its wait goes on; only one of its buttons ends it.
  GuiApp::popupErrorMessage("Please answer the question instead of trying to delete the window");
}

void cbOK(Widget, XtPointer pClientData, XtPointer) {
  auto* p = static_cast<guiGetAnswerWithCheckBox*>(pClientData);
  // cbOK is also registered for the window manager's close request, so closing the window submits
  // the text and check box state as they stand.
  guiRunInCallbackWrapper([p] { p->userClickedOK(); });
}

}  // namespace

bool bInputEventToWrongWindow(XEvent event, Widget dialogShell) {
  // Only key and button presses count, so motion, exposure and other events never ring the bell.
  if (event.type != KeyPress && event.type != ButtonPress) return false;
  // Walks up from the widget that owns the event's window. Reaching the dialog shell first means
  // inside; reaching the main shell first means another of the program's windows, because a popup
  // shell's parent is the widget it was created on.
  Widget w = XtWindowToWidget(XtDisplay(dialogShell), event.xany.window);
  Widget top = widTop();
  for (; w; w = XtParent(w)) {
    if (w == dialogShell) return false;
    if (w == top) return true;
  }
  // A window of no widget of ours, or a chain that misses the main shell:
  // outside the dialog.
  return true;
}

bool bGuiGetAnswerYesNo(const RWCString& soQuestion) { return bGuiGetAnswerYesNoTitled("Question", soQuestion); }

bool bGuiGetAnswerYesNoTitled(const RWCString& soTitle, const RWCString& soQuestion) {
  // The Motif question dialog is created on the main shell inside its own dialog shell. OK is
  // relabelled Yes and Cancel No, so their callbacks carry the answer.
  Widget dialog = XmCreateQuestionDialog(widTop(), const_cast<char*>("dialog"), nullptr, 0);
  XmString xmsYes = XmStringCreateSimple(const_cast<char*>("Yes"));
  XmString xmsNo = XmStringCreateSimple(const_cast<char*>("No"));
  XmString xmsMessage = xmsMakeMultiLine(soWrapped(soQuestion, nWideWrap));
  XmString xmsTitle = XmStringCreateSimple(const_cast<char*>(soTitle.data()));
  XtVaSetValues(dialog, XmNokLabelString, xmsYes, XmNcancelLabelString, xmsNo, XmNmessageString,
                xmsMessage, XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, XmNdialogTitle, xmsTitle, nullptr);
  XmStringFree(xmsYes);
  XmStringFree(xmsNo);
  XmStringFree(xmsMessage);
  XmStringFree(xmsTitle);

  Widget shell = XtParent(dialog);
  putOverTheWindowAskedFrom(shell);
  // Only Yes or No may end the wait, so a close request must not take the dialog down. The request
  // is then passed to handleWindowManagerDelete.
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, XmNmwmDecorations, 0x71, nullptr);
  handleWindowManagerDelete(shell);

  // answer lives on this call's stack, and the callbacks hold its address. That address stays
  // valid because the shell, and with it the callbacks, is destroyed before the function returns.
  yesNoAnswer answer;
  XtAddCallback(dialog, XmNokCallback, cbGetAnswerYes, &answer);
  XtAddCallback(dialog, XmNcancelCallback, cbGetAnswerNo, &answer);
  XtManageChild(dialog);
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  // With the shell as filter, a press in another window rings the bell and raises this dialog.
  waitForAnswer(answer.bWaiting, shell);
  XtDestroyWidget(shell);
  return answer.eYesNo == 0;
}

guiGetAnswerYesNoWithCheckBox::guiGetAnswerYesNoWithCheckBox(const RWCString& soTitle,
                                                             const RWCString& soQuestion,
                                                             const RWCString& soCheckBoxLabel)
    : soTitle_(soTitle), soQuestion_(soQuestion), soCheckBoxLabel_(soCheckBoxLabel) {}

guiGetAnswerYesNoWithCheckBox::~guiGetAnswerYesNoWithCheckBox() {
  if (!widPopupShell_) return;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

bool guiGetAnswerYesNoWithCheckBox::bDoIt(bool& bCheckBoxSet) {
  // A non-transient top-level shell is used with an exclusive grab below. Neither button nor the
  // check box takes keyboard traversal.
  widPopupShell_ = widMakePopupShell(soTitle_);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_,
                                        XmNancestorSensitive, True, nullptr);
  widYes_ = widMakeBottomButton(form, "Yes", 25, 35);
  widNo_ = widMakeBottomButton(form, "No", 65, 75);
  XtVaSetValues(widYes_, XmNtraversalOn, False, nullptr);
  XtVaSetValues(widNo_, XmNtraversalOn, False, nullptr);
  XtAddCallback(widYes_, XmNactivateCallback, cbYes, this);
  XtAddCallback(widNo_, XmNactivateCallback, cbNo, this);
  widCheckBox_ = widMakeCheckBox(form, false);
  XtVaSetValues(widCheckBox_, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widYes_,
                nullptr);
  makeCheckBoxLabel(form, widCheckBox_, soCheckBoxLabel_);
  Widget question = widMakeQuestionArea(form, soQuestion_, true);
  XtVaSetValues(question, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widCheckBox_,
                nullptr);

  putOverTheWindowAskedFrom(widPopupShell_);
  // XtGrabExclusive makes the toolkit keep user input to this shell while it is up. The filter in
  // waitForAnswer still rings the bell for presses aimed elsewhere.
  XtPopup(widPopupShell_, XtGrabExclusive);
  bWaiting_ = true;
  waitForAnswer(bWaiting_, widPopupShell_);
  std::cerr << "exited loop" << std::endl;
  // The check box is read while the widgets still exist; the destructor destroys them only when
  // the object goes out of scope.
  bCheckBoxSet = XmToggleButtonGetState(widCheckBox_);
  return bAnswer_;
}

void guiGetAnswerYesNoWithCheckBox::userPushedYesNotNo(bool bYes) {
  // Clearing bWaiting_ ends the loop in bDoIt once this event's dispatch returns.
  bAnswer_ = bYes;
  bWaiting_ = false;
}

bool bGuiGetAnswerYesNoWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion,
                                    const RWCString& soCheckBoxLabel, bool& bCheckBoxSet) {
  // The object on this stack frame outlives its callbacks, because its destructor pops down and
  // destroys the shell when the call returns.
  guiGetAnswerYesNoWithCheckBox question(soTitle, soQuestion, soCheckBoxLabel);
  return question.bDoIt(bCheckBoxSet);
}

guiGetAnswerByButton::guiGetAnswerByButton(const RWCString& soTitle, const RWCString& soQuestion,
                                           const vekValOrderedVectorOfRWCString& aButtonLabels,
                                           const RWCString& soCheckBoxLabel)
    : aButtons_(0, ""),
      soTitle_(soTitle),
      soQuestion_(soQuestion),
      aButtonLabels_(aButtonLabels),
      soCheckBoxLabel_(soCheckBoxLabel) {}

guiGetAnswerByButton::~guiGetAnswerByButton() {
  if (!widPopupShell_) return;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

void guiGetAnswerByButton::doIt(int& nButton, bool& bCheckBoxSet) {
  widPopupShell_ = widMakePopupShell(soTitle_);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedWindowManagerDelete, nullptr);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, nullptr);
  // Without a label, widCheckBox_ stays null. That decides both where the button row attaches and
  // whether the check box state is read after the wait.
  if (!soCheckBoxLabel_.isNull()) {
    widCheckBox_ = widMakeCheckBox(form, true);
    XtVaSetValues(widCheckBox_, XmNbottomAttachment, XmATTACH_FORM, nullptr);
    makeCheckBoxLabel(form, widCheckBox_, soCheckBoxLabel_);
  }
  Widget rowcol = XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, form,
                                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                          XmATTACH_FORM, nullptr);
  if (widCheckBox_)
    XtVaSetValues(rowcol, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widCheckBox_,
                  nullptr);
  else
    XtVaSetValues(rowcol, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  for (int n = 0; n < aButtonLabels_.length(); ++n) {
    // Each button is named after its label, which Motif shows when no label string is set.
    // aButtons_ is filled in label order, so a button's index equals its label's index.
    Widget button = XtVaCreateManagedWidget(aButtonLabels_[n].data(), xmPushButtonWidgetClass,
                                            rowcol, nullptr);
    XtAddCallback(button, XmNactivateCallback, cbUserPushedButton, this);
    aButtons_.append(button);
  }
  Widget question = widMakeQuestionArea(form, soQuestion_, false);
  XtVaSetValues(question, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, rowcol, nullptr);

  putOverTheWindowAskedFrom(widPopupShell_);
  // XtGrabNone leaves the program's other windows usable. A press there is still dispatched, and
  // waitForAnswer then raises this question and rings the bell.
  XtPopup(widPopupShell_, XtGrabNone);
  bWaiting_ = true;
  waitForAnswer(bWaiting_, widPopupShell_);
  if (widCheckBox_) bCheckBoxSet = XmToggleButtonGetState(widCheckBox_);
  // Example: with labels Keep, Replace and Cancel, a press on Replace gives 1.
  nButton = nButtonPushed_;
}

void guiGetAnswerByButton::userPushedButton(Widget w) {
  // A widget not among aButtons_ leaves -1 and throws InputDataError without clearing bWaiting_.
  nButtonPushed_ = -1;
  for (int n = 0; n < aButtons_.length(); ++n) {
    if (aButtons_[n] == w) {
      nButtonPushed_ = n;
      break;
    }
  }
  if (nButtonPushed_ == -1) {
    RWCString so("Program error since userPushedButton returned widget id: ");
    so += soFormat("%lu\n(File 'guiQuestions', line %d)",
                    static_cast<unsigned long>(reinterpret_cast<uintptr_t>(w)), __LINE__);
    throw InputDataError(so);
  }
  bWaiting_ = false;
}

// Brings an open question to the front; it does nothing before doIt has made a shell and it is
// realized.
void guiGetAnswerByButton::raiseWindow() {
  if (widPopupShell_ && XtIsRealized(widPopupShell_))
    XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}

int nGuiGetAnswerByButton(const RWCString& soTitle, const RWCString& soQuestion,
                          vekValOrderedVectorOfRWCString aButtonLabels,
                          const RWCString& soCheckBoxLabel, bool& bCheckBoxSet) {
  guiGetAnswerByButton question(soTitle, soQuestion, aButtonLabels, soCheckBoxLabel);
  int nButton = -1;
  question.doIt(nButton, bCheckBoxSet);
  return nButton;
}

RWCString soGuiGetAnswerText(const RWCString& soDialogName, const RWCString& soPrompt) {
  Widget dialog =
      XmCreatePromptDialog(widTop(), const_cast<char*>(soDialogName.data()), nullptr, 0);
  // The prompt is broken at 50 columns and becomes a multi-line string for the selection label.
  XmString xmsPrompt = xmsMakeMultiLine(soWrapped(soPrompt, nWideWrap));
  // titled by its name, not by the name of its shell
  XmString xmsTitle = XmStringCreateSimple(const_cast<char*>(soDialogName.data()));
  XtVaSetValues(dialog, XmNselectionLabelString, xmsPrompt, XmNdialogStyle,
                XmDIALOG_FULL_APPLICATION_MODAL, XmNdialogTitle, xmsTitle, nullptr);
  XmStringFree(xmsPrompt);
  XmStringFree(xmsTitle);
  // Only OK ends the wait, so a close request must not take the dialog away.
  Widget shell = XtParent(dialog);
  putOverTheWindowAskedFrom(shell);
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete(shell);

  textAnswer answer;
  XtAddCallback(dialog, XmNokCallback, cbGuiGetAnswerText, &answer);
  XtUnmanageChild(XmSelectionBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  XtUnmanageChild(XmSelectionBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
  XtManageChild(dialog);
  // There is no filter shell here: the full application modal style keeps input to the dialog, and
  // presses elsewhere give no bell and no raise.
  waitForAnswer(answer.bWaiting, nullptr);
  XtDestroyWidget(shell);
  return answer.soAnswer;
}

guiGetAnswerWithCheckBox::guiGetAnswerWithCheckBox(const RWCString& soTitle,
                                                   const RWCString& soQuestion,
                                                   const RWCString& soCheckBoxLabel)
    : soTitle_(soTitle), soQuestion_(soQuestion), soCheckBoxLabel_(soCheckBoxLabel) {}

guiGetAnswerWithCheckBox::~guiGetAnswerWithCheckBox() {
  if (!widPopupShell_) return;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

void guiGetAnswerWithCheckBox::doIt(RWCString& soAnswer, bool& bCheckBoxSet) {
  widPopupShell_ = widMakePopupShell(soTitle_);
  // A close request runs cbOK just like the OK button, ending the wait with the text typed so far.
  handleWindowManagerDelete2(widPopupShell_, cbOK, this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, nullptr);
  widOK_ = widMakeBottomButton(form, "OK", 45, 55);
  XtAddCallback(widOK_, XmNactivateCallback, cbOK, this);
  // Unlike in the yes/no question, this check box and the text field take keyboard traversal, so
  // they can be reached from the keyboard.
  widCheckBox_ = widMakeCheckBox(form, true);
  XtVaSetValues(widCheckBox_, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widOK_,
                nullptr);
  makeCheckBoxLabel(form, widCheckBox_, soCheckBoxLabel_);
  widAnswer_ = XtVaCreateManagedWidget(
      "answerText", xmTextFieldWidgetClass, form, XmNeditable, True, XmNcursorPositionVisible,
      True, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widCheckBox_,
      XmNleftAttachment, XmATTACH_FORM, nullptr);
  Widget question = widMakeQuestionArea(form, soQuestion_, true);
  XtVaSetValues(question, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widAnswer_,
                nullptr);

  putOverTheWindowAskedFrom(widPopupShell_);
  XtPopup(widPopupShell_, XtGrabExclusive);
  bWaiting_ = true;
  // There is no filter shell here; the exclusive grab alone keeps input to this window.
  waitForAnswer(bWaiting_, nullptr);
  // The answer is copied from the members that userClickedOK filled; the widgets are left for the
  // destructor.
  soAnswer = soAnswer_;
  bCheckBoxSet = bCheckBoxSet_;
}

void guiGetAnswerWithCheckBox::userClickedOK() {
  // The field is read inside the callback, while it still exists. XmTextFieldGetString returns a
  // copy that must be freed with XtFree.
  char* szText = XmTextFieldGetString(widAnswer_);
  soAnswer_ = szText ? szText : "";
  if (szText) XtFree(szText);
  bCheckBoxSet_ = XmToggleButtonGetState(widCheckBox_);
  bWaiting_ = false;
}

RWCString soGuiGetAnswerTextWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion,
                                         const RWCString& soCheckBoxLabel, bool& bCheckBoxSet) {
  guiGetAnswerWithCheckBox question(soTitle, soQuestion, soCheckBoxLabel);
  RWCString soAnswer;
  question.doIt(soAnswer, bCheckBoxSet);
  return soAnswer;
}
