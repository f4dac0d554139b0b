// The "Click on a Read" list.
#include "guiChoiceOfReadsForAlignedReads.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>

#include "assembly.h"
#include "chooseContig.h"
#include "contig.h"
#include "guiApp.h"
#include "guiDialogSupport.h"
#include "guiUtilities.h"
#include "locatedFragment.h"
#include "soFormat.h"
#include "sorvel.h"

namespace {

// Client data is always the dialog's this pointer, as registered in popup.
guiChoiceOfReadsForAlignedReads* pDialog(XtPointer p) { return static_cast<guiChoiceOfReadsForAlignedReads*>(p); }

// The list's call data is passed on; its item_position names the clicked row.
void cbUserClickedOnRead(Widget, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper(
      [p, pCallData] { pDialog(p)->userClickedOnRead(static_cast<XmListCallbackStruct*>(pCallData)); });
}

// Dismiss and the window manager's close both delete the dialog.
void cbUserPushedDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete pDialog(p); });
}

}  // namespace

// Only stores the chooser; the widgets are made in popup, and entries are read through this
// pointer whenever a row is clicked, so the chooser has to outlive the dialog.
guiChoiceOfReadsForAlignedReads::guiChoiceOfReadsForAlignedReads(ChooseContig* pChooseContig)
    : pChooseContig_(pChooseContig) {}

guiChoiceOfReadsForAlignedReads::~guiChoiceOfReadsForAlignedReads() { destroyDialogShell(this); }

// Builds one row per chooser entry, in entry order, so row k, counted from 1, is entry k-1.
void guiChoiceOfReadsForAlignedReads::popup() {
  widPopupShell_ = XtVaCreatePopupShell("guiChoiceOfReadsForAlignedReads", topLevelShellWidgetClass,
                                        GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, "Click on a Read",
                                        XmNtransient, True, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedDismiss, this);
  deleteDialogWithItsShell(this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, nullptr);
  Widget widLabel = XtVaCreateManagedWidget("Click on the read you want to view in the Aligned Reads Window",
                                            xmLabelWidgetClass, form, XmNtopAttachment, XmATTACH_FORM,
                                            XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                            nullptr);
  widDismissButton_ = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 45, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 55, nullptr);
  XtAddCallback(widDismissButton_, XmNactivateCallback, cbUserPushedDismiss, this);
  Arg args[12];
  int n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, 8); ++n;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNtopWidget, widLabel); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, widDismissButton_); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNleftOffset, 20); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightOffset, 20); ++n;
  widList_ = XmCreateScrolledList(form, const_cast<char*>("ReadList"), args, n);
  XtManageChild(widList_);
  // Each row is the read name, three spaces, the contig name, an approximate base count and the
  // unpadded range from align start to align end, as in "r1   Contig3 (~600 bps from 120 to 730
  // )".
  for (int k = 0; k < pChooseContig_->nGetNumberOfEntries(); ++k) {
    const FragmentAndContig* p = pChooseContig_->daFragmentAndContig_[static_cast<size_t>(k)];
    LocatedFragment* pRead = p->pLocatedFragment_;
    const RWCString so = p->soFragmentName_ + "   " + p->soContigName_ +
                         soFormat(" (~%d bps from %d to %d )", pRead->nGetNumberOfOmbryCalledBases(),
                                  p->pContig_->nUnpaddedIndex(pRead->nGetAlignStart()),
                                  p->pContig_->nUnpaddedIndex(pRead->nGetAlignEnd()));
    XmString xms = XmStringCreateLocalized(const_cast<char*>(so.data()));
    XmListAddItemUnselected(widList_, xms, 0);
    XmStringFree(xms);
  }
  // A single click and a double click both show the read.
  XtAddCallback(widList_, XmNsingleSelectionCallback, cbUserClickedOnRead, this);
  XtAddCallback(widList_, XmNdefaultActionCallback, cbUserClickedOnRead, this);
  XtPopup(widPopupShell_, XtGrabNone);
}

// A row outside 1 to the number of entries is ignored.
void guiChoiceOfReadsForAlignedReads::userClickedOnRead(XmListCallbackStruct* pCallData) {
  const int nPosition = pCallData->item_position;
  if (nPosition < 1 || nPosition > pChooseContig_->nGetNumberOfEntries()) return;
  const FragmentAndContig* p = pChooseContig_->daFragmentAndContig_[static_cast<size_t>(nPosition - 1)];
  // The list was made earlier: the read must still be the assembly's.
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  if (!pAssembly || pAssembly->pGetLocatedFragmentByName(p->soFragmentName_) != p->pLocatedFragment_) {
    GuiApp::popupErrorMessage("Read %s is no longer in the assembly", p->soFragmentName_.data());
    return;
  }
  // Only reached when the assembly still holds this very read under its name.
  SorVel::pGlobalSorVel_->choseContig2(p->pLocatedFragment_);
}
