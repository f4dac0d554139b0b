/*
 * Shows a small Tear Contig window next to a tearContig that the dialog owns through pTear_; Do
 * Tear and Cancel both end by deleting the dialog. Every open dialog is recorded in openDialogs.
 * The destructor uses that list to keep the assembly read-only while another dialog still waits,
 * and closeTearContigDialogsForContig searches it when a contig goes away. bTearing_ marks the
 * time pTear_->doTear runs, so a dialog whose tear is running is not deleted by
 * closeTearContigDialogsForContig.
 */
#include "guiTearContig.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <algorithm>
#include <vector>

#include "assembly.h"
#include "breakIntoShorterLines.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "guiApp.h"
#include "guiContigWin.h"
#include "guiUtilities.h"
#include "sorvel.h"

namespace {

// the dialogs open now, in the order they opened
std::vector<guiTearContig*>& openDialogs() {
  // A function-local static, built on first use, so the list exists before the first dialog
  // registers itself.
  static std::vector<guiTearContig*> a;
  return a;
}

void cbUserPushedDoTear(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    static_cast<guiTearContig*>(p)->doTear();
    // If doTear throws, this delete is skipped and the dialog stays open.
    delete static_cast<guiTearContig*>(p);
  });
}

void cbUserPushedCancel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete static_cast<guiTearContig*>(p); });
}

}  // namespace

guiTearContig::guiTearContig(ContigWin* pContigWin, Contig* pContig, ContigView* pContigView, int nTearConsPos)
    : pTear_(new tearContig(pContigWin, pContig, pContigView, nTearConsPos)) {
  // below the aligned reads window
  int x = 0, y = 0;
  Dimension nHeight = 0;
  auto* pGui = dynamic_cast<GuiContigWin*>(pContigWin->pGuiContigWin_);
  // Without a GuiContigWin the dialog opens at 0,0. Otherwise its top sits at the window's top
  // plus its height, capped at 30000 because Position is 16-bit. For example, y 700 and height 500
  // give 1200.
  if (pGui && pGui->widTopLevel_) {
    XtVaGetValues(pGui->widTopLevel_, XmNheight, &nHeight, nullptr);
    getPlaceOnScreen(pGui->widTopLevel_, x, y);
  }
  // The shell hangs from the application, not from the window: the tear
  // closes the window while the dialog still runs.
  widPopupShell_ = XtVaCreatePopupShell("guiTearContig", topLevelShellWidgetClass,
                                        GuiApp::pGlobalGuiApp_->widGetTopLevel(), XmNtitle, "Tear Contig",
                                        XmNtransient, False, XmNx, static_cast<Position>(x), XmNy,
                                        static_cast<Position>(std::min(y + nHeight, 30000)),
                                        XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // The close box runs the Cancel callback and deletes the dialog, since XmDO_NOTHING stops Motif
  // destroying the shell itself.
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedCancel, this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, nullptr);
  widDoTear_ = XtVaCreateManagedWidget("Do Tear", xmPushButtonWidgetClass, form, XmNbottomAttachment,
                                       XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION,
                                       XmNleftPosition, 35, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition,
                                       45, nullptr);
  XtAddCallback(widDoTear_, XmNactivateCallback, cbUserPushedDoTear, this);
  widCancel_ = XtVaCreateManagedWidget("Cancel", xmPushButtonWidgetClass, form, XmNtopAttachment,
                                       XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widDoTear_, XmNbottomAttachment,
                                       XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widDoTear_, XmNleftAttachment,
                                       XmATTACH_POSITION, XmNleftPosition, 55, XmNrightAttachment, XmATTACH_POSITION,
                                       XmNrightPosition, 65, nullptr);
  XtAddCallback(widCancel_, XmNactivateCallback, cbUserPushedCancel, this);
  Arg args[20];
  int n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopOffset, 4); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNleftOffset, 4); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightOffset, 4); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, widDoTear_); ++n;
  XtSetArg(args[n], XmNbottomOffset, 4); ++n;
  XtSetArg(args[n], XmNrows, 4); ++n;
  XtSetArg(args[n], XmNcolumns, 80); ++n;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT); ++n;
  XtSetArg(args[n], XmNeditable, False); ++n;
  XtSetArg(args[n], XmNtraversalOn, False); ++n;
  XtSetArg(args[n], XmNcursorPositionVisible, False); ++n;
  widTextBox_ = XmCreateScrolledText(form, const_cast<char*>("textBox"), args, n);
  XtManageChild(widTextBox_);
  RWCString soText =
      "Where are all of the read names?\nUse the read names in the Aligned Reads Window.  Click to highlight any "
      "that you want to go into the new left contig.  Any unhighlighted reads will go into the new right contig.";
  // Wraps the message to the box's 80 columns.
  breakIntoShorterLines(soText, 80);
  XmTextSetString(widTextBox_, const_cast<char*>(soText.data()));
  XtPopup(widPopupShell_, XtGrabNone);
  openDialogs().push_back(this);
}

guiTearContig::~guiTearContig() {
  std::vector<guiTearContig*>& aOpen = openDialogs();
  // The dialog removes itself first, so the check below sees only the others.
  aOpen.erase(std::remove(aOpen.begin(), aOpen.end(), this), aOpen.end());
  // editable again, unless a tear of another dialog is still pending
  pTear_.reset();
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  // A dialog whose tear is running is left out. For example, with one other dialog open and
  // waiting, the assembly is set read-only again under szTearReadOnlyReason.
  if (pAssembly && std::any_of(aOpen.begin(), aOpen.end(), [](guiTearContig* p) { return !p->bTearing_; }))
    pAssembly->setReadOnly(szTearReadOnlyReason);
  if (!widPopupShell_) return;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

void guiTearContig::doTear() {
  // Set for exactly the duration of the tear, including when it throws, so the flag never stays on
  // after doTear leaves.
  bTearing_ = true;
  try {
    pTear_->doTear();
  } catch (...) {
    bTearing_ = false;
    throw;
  }
  bTearing_ = false;
}

void closeTearContigDialogsForContig(Contig* pContig) {
  // Works on a copy, because delete p removes entries from the list being walked.
  const std::vector<guiTearContig*> aNow = openDialogs();
  for (guiTearContig* p : aNow) {
    if (p->pTear_->pContig_ != pContig) continue;
    // a tear that runs destroys its own contig; one that waits for an
    // answer finds its contig gone when the answer comes
    if (p->bTearing_)
      p->pTear_->pContig_ = nullptr;
    else
      delete p;
  }
}
