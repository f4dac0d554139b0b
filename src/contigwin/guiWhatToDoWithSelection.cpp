// The "What to Do with Selection" menu of a trace pane.
#include "guiWhatToDoWithSelection.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>

#include "guiApp.h"
#include "guiUtilities.h"
#include "vek_exception.h"

namespace {

// Activation callback shared by every menu button: it records which widget was pushed and clears
// the wait flag, which lets guiWaitWhile in popupAndGetAnswer return.
void cbGuiWhatToDoWithSelection(Widget w, XtPointer pClientData, XtPointer) {
  guiWhatToDoWithSelection* p = static_cast<guiWhatToDoWithSelection*>(pClientData);
  p->widPushedButton_ = w;
  p->bWaitingForAnswer_ = false;
}

// Button labels in top-to-bottom order, each with the answer it returns. There are twelve rows,
// the same count as aButtons_, so a new row also needs that array to grow.
const struct {
  const char* szLabel;
  etypeWhatToDoWithSelection eAnswer;
} aMenu[] = {{"Make High Quality", eMakeHighQuality},
             {"Change Consensus", eMakeHighQualityAndChangeConsensus},
             {"Make low quality", eMakeLowQuality},
             {"Make Low Quality to Left End", eMakeLowQualityToLeft},
             {"Make Low Quality To Right End", eMakeLowQualityToRight},
             {"Change to n's", eChangeToNs},
             {"Change to n's to left", eChangeToNsToLeft},
             {"Change to n's to right", eChangeToNsToRight},
             {"Change to x's to left", eChangeToXsToLeft},
             {"Change to x's to right", eChangeToXsToRight},
             {"Add Tag", eAddTag},
             {"Dismiss", eDoNothing}};

}  // namespace

void guiWhatToDoWithSelection::popupAndGetAnswer(etypeWhatToDoWithSelection& eAnswer, RWCString&) {
  // The window manager's close action is set to do nothing, so closing the window cannot destroy
  // the shell while the nested loop still waits on it.
  widPopupShell_ = XtVaCreatePopupShell("What to Do with Selection", topLevelShellWidgetClass,
                                        GuiApp::pGetGuiApp()->widGetTopLevel(), XmNdeleteResponse, XmDO_NOTHING,
                                        XmNmwmDecorations, 113, nullptr);
  handleWindowManagerDelete(widPopupShell_);
  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, nullptr);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, nullptr);
  Widget widAbove = XtVaCreateManagedWidget("label", xmLabelWidgetClass, widForm, XmNalignment, XmALIGNMENT_CENTER,
                                            XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                                            XmNrightAttachment, XmATTACH_FORM, nullptr);
  XmString xms = xmsMakeMultiLine("YOU MUST RESPOND TO THIS\nBEFORE DOING ANYTHING ELSE");
  XtVaSetValues(widAbove, XmNlabelString, xms, nullptr);
  XmStringFree(xms);
  const int nButtons = static_cast<int>(sizeof(aMenu) / sizeof(aMenu[0]));
  // Each button is attached under the widget above it, which builds a single column; the last one,
  // Dismiss, gets a 50-pixel gap instead of 10 to set it apart, and keyboard traversal is off for
  // all of them.
  for (int n = 0; n < nButtons; ++n) {
    Widget w = XtVaCreateManagedWidget(
        aMenu[n].szLabel, xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAbove,
        XmNtopOffset, n == nButtons - 1 ? 50 : 10, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 40,
        XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 40, XmNtraversalOn, False, nullptr);
    setLabelString(w, aMenu[n].szLabel);
    XtAddCallback(w, XmNactivateCallback, cbGuiWhatToDoWithSelection, this);
    aButtons_[n] = {w, aMenu[n].eAnswer};
    widAbove = w;
  }
  // The exclusive grab keeps input away from the rest of the application. The flag is set only
  // after the popup, and the loop runs until a button's callback clears it.
  XtPopup(widPopupShell_, XtGrabExclusive);
  bWaitingForAnswer_ = true;
  guiWaitWhile(bWaitingForAnswer_);
  // Maps the pushed widget back to its answer; a widget that is not in the table ends in a failed
  // assertion.
  for (const answerButton& b : aButtons_) {
    if (b.widButton == widPushedButton_) {
      eAnswer = b.eAnswer;
      return;
    }
  }
  throwFailedAssertion("guiWhatToDoWithSelection.cpp", __LINE__, "false");
}

// The menu object is the callback's client data, so it lives on the heap until the wait ends.
// eAnswer starts as eDoNothing. On any exception the shell, if it was made, and the object are
// freed and the exception is rethrown.
etypeWhatToDoWithSelection eAskWhatToDoWithSelection() {
  guiWhatToDoWithSelection* pMenu = new guiWhatToDoWithSelection;
  etypeWhatToDoWithSelection eAnswer = eDoNothing;
  RWCString soComment;
  try {
    pMenu->popupAndGetAnswer(eAnswer, soComment);
  } catch (...) {
    if (pMenu->widPopupShell_) XtDestroyWidget(pMenu->widPopupShell_);
    delete pMenu;
    throw;
  }
  XtDestroyWidget(pMenu->widPopupShell_);
  delete pMenu;
  return eAnswer;
}
