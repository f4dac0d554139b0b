/*
 * Builds and runs a modal OK/Cancel question. The constructor creates a Motif question dialog
 * under the application's top-level widget, titles it, relabels the buttons when labels are given
 * and hides Help. It routes OK, Cancel and the window manager's close request to callbacks that
 * record the button in whichButton_ and clear bWaiting_. makeVisible puts the streamed text into
 * the dialog, shows it, waits while bWaiting_ is set, then hides it. The owner reads
 * nGetWhichButton only after makeVisible has returned.
 */
#include "guiDecisionBox.h"

#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>

#include <string>

#include "guiApp.h"
#include "guiShellPolicy.h"

namespace {

void decisionBoxXtCb(Widget, XtPointer pClientData, XtPointer pCallData) {
  DecisionBox* pBox = static_cast<DecisionBox*>(pClientData);
  XmAnyCallbackStruct* pCbs = static_cast<XmAnyCallbackStruct*>(pCallData);
  // Any other reason leaves whichButton_ as it was but still ends the wait.
  if (pCbs && pCbs->reason == XmCR_OK) pBox->whichButton_ = DecisionBox::nOKPressed;
  if (pCbs && pCbs->reason == XmCR_CANCEL) pBox->whichButton_ = DecisionBox::nCancelPressed;
  pBox->bWaiting_ = false;
}

// The window manager's close request counts as Cancel, so the wait ends.
void cbDecisionBoxClosed(Widget, XtPointer pClientData, XtPointer) {
  DecisionBox* pBox = static_cast<DecisionBox*>(pClientData);
  pBox->whichButton_ = DecisionBox::nCancelPressed;
  pBox->bWaiting_ = false;
}

}  // namespace

DecisionBox::DecisionBox(const char* szMessage, const char* szOKLabel, const char* szCancelLabel) {
  // The text only goes into the stream here; makeVisible copies the whole stream into the dialog,
  // so text written with << after construction is shown too.
  if (szMessage) *this << szMessage;
  widDialog_ = XmCreateQuestionDialog(GuiApp::pGetGuiApp()->widGetTopLevel(),
                                      const_cast<char*>("DecisionBox"), nullptr, 0);
  XmString xmsTitle = XmStringCreateSimple(const_cast<char*>("Sorvel: Question?"));
  XtVaSetValues(widDialog_, XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, XmNdialogTitle,
                xmsTitle, nullptr);
  XmStringFree(xmsTitle);
  if (szOKLabel) {
    XmString xms = XmStringCreateSimple(const_cast<char*>(szOKLabel));
    XtVaSetValues(widDialog_, XmNokLabelString, xms, nullptr);
    XmStringFree(xms);
  }
  if (szCancelLabel) {
    XmString xms = XmStringCreateSimple(const_cast<char*>(szCancelLabel));
    XtVaSetValues(widDialog_, XmNcancelLabelString, xms, nullptr);
    XmStringFree(xms);
  }
  XtUnmanageChild(XmMessageBoxGetChild(widDialog_, XmDIALOG_HELP_BUTTON));
  XtAddCallback(widDialog_, XmNokCallback, decisionBoxXtCb, this);
  XtAddCallback(widDialog_, XmNcancelCallback, decisionBoxXtCb, this);
  Widget shell = XtParent(widDialog_);
  // XmDO_NOTHING keeps Motif from unmapping the shell on close; the protocol callback registered
  // below turns the close into a Cancel instead.
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // over the window the user asked from, as its transient
  if (Widget concerned = widShellToShowMessageOver(nullptr)) XtVaSetValues(shell, XmNtransientFor, concerned, nullptr);
  Atom atomDelete = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, atomDelete, cbDecisionBoxClosed, this);
}

// Destroying the shell made by XmCreateQuestionDialog takes the dialog, a child of it, along with
// it.
DecisionBox::~DecisionBox() { XtDestroyWidget(XtParent(widDialog_)); }

void DecisionBox::makeVisible() {
  const std::string soText = str();
  XmString xms = XmStringCreateSimple(const_cast<char*>(soText.c_str()));
  XtVaSetValues(widDialog_, XmNmessageString, xms, nullptr);
  XmStringFree(xms);
  XtManageChild(widDialog_);
  // Set after the dialog is managed; each of the two callbacks clears it, which ends the wait.
  bWaiting_ = true;
  guiWaitWhile(bWaiting_);
  XtUnmanageChild(widDialog_);
}

int DecisionBox::nGetWhichButton() const {
  // Still 0 means the box was never answered, so this is called too early.
  VEK_ASSERT(whichButton_ != nothingPressedYet);
  return whichButton_;
}
