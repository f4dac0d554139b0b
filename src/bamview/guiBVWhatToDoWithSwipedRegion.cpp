/*
 * Builds and runs a modeless dialog for a stretch swiped in an aligned-reads window. The dialog
 * shows two lists. The first holds the mate clusters handed in at construction. The second holds
 * the global bamView's swiped regions, and buttons add the stretch to it, add it and start sorvel,
 * or clear it. doIt must be called once after construction to create the shell as a child of the
 * window's top level. Motif callbacks reach the object through small functions that cast the
 * client data back and run the member call through guiRunInCallbackWrapper. The object deletes
 * itself, either through userClickedDismiss or when its shell is destroyed along with the parent
 * window.
 */
#include "guiBVWhatToDoWithSwipedRegion.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <vector>

#include "bamView.h"
#include "bvGotoItem.h"
#include "guiApp.h"
#include "guiBVAlignedReads.h"
#include "guiListHeading.h"
#include "guiUtilities.h"
#include "soAddCommas.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

// The client data of every callback is the dialog pointer registered in doIt; this cast turns it
// back.
guiBVWhatToDoWithSwipedRegion2* pDialog(XtPointer p) {
  return static_cast<guiBVWhatToDoWithSwipedRegion2*>(p);
}

void cbDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userClickedDismiss(); });
}
void cbUserPushedAddRegion(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedAddRegion(); });
}
void cbUserPushedAddRegionAndStartSorvel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedAddRegionAndStartSorvel(); });
}
void cbUserPushedClearSorvelList(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedClearSorvelList(); });
}
// XmNdefaultActionCallback fires on a double click, or on activation by key, in the clusters list.
void cbUserDoubleClickedOnLocation(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userDoubleClicked(); });
}
// The window it belongs to was closed and took the dialog's shell with it.
void cbShellDestroyed(Widget, XtPointer p, XtPointer) {
  // The shell is already being destroyed, so widTopLevel_ is nulled first; otherwise the
  // destructor would remove callbacks from, pop down and destroy that dying shell.
  guiBVWhatToDoWithSwipedRegion2* pThis = pDialog(p);
  pThis->widTopLevel_ = nullptr;
  delete pThis;
}

// A text of the measured size.
RWCString soRegionItem(const RWCString& soName, const RWCString& soLeft, const RWCString& soRight) {
  // The name is right-aligned in 20 columns and each position is left-aligned in 12, so rows line
  // up; e.g. "chr1", "1,000", "2,000" give 20+1+12+4+12 = 49 characters.
  const char szFormat[] = "%20s %-12s to %-12s";
  // With a null buffer and size 0, snprintf only returns the length it would write. The buffer
  // gets one more byte for the terminator, and a negative return yields an empty string.
  const int nNeeded = snprintf(nullptr, 0, szFormat, soName.data(), soLeft.data(), soRight.data());
  std::vector<char> aBuffer(static_cast<size_t>(nNeeded > 0 ? nNeeded : 0) + 1);
  snprintf(aBuffer.data(), aBuffer.size(), szFormat, soName.data(), soLeft.data(), soRight.data());
  return RWCString(aBuffer.data());
}

// Replaces every item of the list; an empty vector sets a null item array with count 0, which
// empties the list. The XmStrings are freed after the set, because the list keeps its own copies.
void setListItems(Widget widList, const std::vector<RWCString>& aTexts) {
  std::vector<XmString> aItems;
  aItems.reserve(aTexts.size());
  for (const RWCString& so : aTexts)
    aItems.push_back(XmStringCreateLocalized(const_cast<char*>(so.data())));
  XtVaSetValues(widList, XmNitems, aItems.empty() ? nullptr : aItems.data(), XmNitemCount,
                static_cast<int>(aItems.size()), nullptr);
  for (XmString xms : aItems) XmStringFree(xms);
}

}  // namespace

// Only stores the window, the bounds and the owned cluster list; no widget exists until doIt runs.
guiBVWhatToDoWithSwipedRegion2::guiBVWhatToDoWithSwipedRegion2(guiBVAlignedReads* pWindow,
                                                               int nRegionLeft, int nRegionRight,
                                                               bvGotoList* pMateClusters)
    : pGuiBVAlignedReads_(pWindow), nRegionLeft_(nRegionLeft), nRegionRight_(nRegionRight),
      pMateClusters_(pMateClusters) {}

guiBVWhatToDoWithSwipedRegion2::~guiBVWhatToDoWithSwipedRegion2() {
  if (widTopLevel_) {
    // The destroy callback is removed first so destroying the shell cannot reach cbShellDestroyed
    // and delete this object a second time.
    XtRemoveCallback(widTopLevel_, XmNdestroyCallback, cbShellDestroyed, this);
    XtPopdown(widTopLevel_);
    XtDestroyWidget(widTopLevel_);
  }
  // The cluster list may be null; its entries are destroyed before the list itself.
  if (pMateClusters_) {
    pMateClusters_->clearAndDestroy();
    delete pMateClusters_;
  }
}

void guiBVWhatToDoWithSwipedRegion2::doIt() {
  XtPointer pThis = static_cast<XtPointer>(this);
  // Parenting to the reads window's top level means that closing that window destroys this shell
  // too. XmDO_NOTHING keeps a window-manager close from destroying the shell on its own; that
  // close is handed to handleWindowManagerDelete2 together with cbDismiss instead.
  widTopLevel_ = XtVaCreatePopupShell("Swiped Region", topLevelShellWidgetClass,
                                      pGuiBVAlignedReads_->widTopLevel_, XmNtitle, "Swiped Region",
                                      XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widTopLevel_, cbDismiss, pThis);
  XtAddCallback(widTopLevel_, XmNdestroyCallback, cbShellDestroyed, pThis);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widTopLevel_, nullptr);

  // Three lines, matching XmNrows 3 below: the reference and region (e.g. "chr2 1,000-2,000"), a
  // caption, and the column titles.
  const RWCString soHeading = pGuiBVAlignedReads_->pBVAlignedReads_->soReferenceName_ + " " +
                              soAddCommas(nRegionLeft_) + "-" + soAddCommas(nRegionRight_) +
                              "\nclusters of mates of reads in this region\nchromosome        "
                              "cluster start     cluster end  # reads";
  // the column labels move sideways with the list below them
  Widget widColumnLabelsClip = widMakeListHeadingClip(widForm);
  XtVaSetValues(widColumnLabelsClip, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget widColumnLabels = XtVaCreateManagedWidget(
      "columnLabels", xmTextWidgetClass, widColumnLabelsClip, XmNeditMode, XmMULTI_LINE_EDIT, XmNrows, 3,
      XmNeditable, False, XmNcursorPositionVisible, False, XmNtraversalOn, False, XmNvalue,
      soHeading.data(), nullptr);

  // Dismiss is centred between 45% and 55% of the form's width. Each later button attaches its
  // bottom to the one created before it, so the column is built upward from Dismiss.
  Widget widDismiss = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, widForm, XmNtraversalOn, False, XmNbottomAttachment,
      XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
      45, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 55, nullptr);
  XtAddCallback(widDismiss, XmNactivateCallback, cbDismiss, pThis);
  widAddRegionAndStartSorvel_ = XtVaCreateManagedWidget(
      "Add New Region to List and Start Sorvel", xmPushButtonWidgetClass, widForm, XmNtraversalOn,
      False, XmNleftAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET,
      XmNbottomWidget, widDismiss, XmNbottomOffset, 20, nullptr);
  XtAddCallback(widAddRegionAndStartSorvel_, XmNactivateCallback,
                cbUserPushedAddRegionAndStartSorvel, pThis);
  widAddRegion_ = XtVaCreateManagedWidget(
      "Add New Region to List", xmPushButtonWidgetClass, widForm, XmNtraversalOn, False,
      XmNleftAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
      widAddRegionAndStartSorvel_, nullptr);
  XtAddCallback(widAddRegion_, XmNactivateCallback, cbUserPushedAddRegion, pThis);
  Widget widClear = XtVaCreateManagedWidget(
      "Clear List", xmPushButtonWidgetClass, widForm, XmNtraversalOn, False, XmNleftAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widAddRegion_,
      nullptr);
  XtAddCallback(widClear, XmNactivateCallback, cbUserPushedClearSorvelList, pThis);

  // These arguments are reused for the clusters list; only args[0] changes at the second use, so
  // both lists keep single selection with traversal off.
  Arg args[3];
  XtSetArg(args[0], XmNvisibleItemCount, 2);
  XtSetArg(args[1], XmNtraversalOn, False);
  XtSetArg(args[2], XmNselectionPolicy, XmSINGLE_SELECT);
  widSorvelList_ =
      XmCreateScrolledList(widForm, const_cast<char*>("scrolledListOfClustersOfReads"), args, 3);
  // A scrolled list sits inside a scrolled window, and it is that parent which the form lays out.
  XtVaSetValues(XtParent(widSorvelList_), XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widClear,
                nullptr);
  XtManageChild(widSorvelList_);
  Widget widRegionsLabel = XtVaCreateManagedWidget(
      "List of regions for sorvel:", xmLabelWidgetClass, widForm, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET,
      XmNbottomWidget, XtParent(widSorvelList_), nullptr);

  XtSetArg(args[0], XmNvisibleItemCount, 10);
  widScrollingListOfClustersOfReads_ =
      XmCreateScrolledList(widForm, const_cast<char*>("scrolledListOfClustersOfReads"), args, 3);
  // The clusters list is attached above and below, so it takes whatever height the window gains.
  XtVaSetValues(XtParent(widScrollingListOfClustersOfReads_), XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET,
                XmNtopWidget, widColumnLabelsClip, XmNbottomAttachment, XmATTACH_WIDGET,
                XmNbottomWidget, widRegionsLabel, XmNbottomOffset, 10, nullptr);
  XtAddCallback(widScrollingListOfClustersOfReads_, XmNdefaultActionCallback,
                cbUserDoubleClickedOnLocation, pThis);
  XtManageChild(widScrollingListOfClustersOfReads_);
  headingFollowsList(widColumnLabels, widScrollingListOfClustersOfReads_);
  std::vector<RWCString> aLines;
  // Items follow the order of pMateClusters_, so list position n+1 is entry n, which
  // userDoubleClicked relies on.
  for (int n = 0; n < pMateClusters_->length(); ++n)
    aLines.push_back((*pMateClusters_)[static_cast<size_t>(n)]->soFullDescription_);
  setListItems(widScrollingListOfClustersOfReads_, aLines);
  for (const RWCString& so : aLines) recordTestEvent("bv mate cluster " + so);

  // The sorvel list is filled before the popup. Widget places for tests are recorded only after
  // the dialog is visible.
  displaySorvelList();
  XtPopup(widTopLevel_, XtGrabNone);
  waitUntilDialogIsVisible(widTopLevel_);
  recordWidgetPlaceForTests("addRegion", widAddRegion_);
  recordWidgetPlaceForTests("addRegionAndStartSorvel", widAddRegionAndStartSorvel_);
  recordWidgetPlaceForTests("clearList", widClear);
  recordWidgetPlaceForTests("swipedDismiss", widDismiss);
}

// Rebuilds the whole list from the global aSwipedRegion_ on each call, so it shows additions and
// clears made by any dialog. The test event records the count, e.g. "bv regions for sorvel 3".
void guiBVWhatToDoWithSwipedRegion2::displaySorvelList() {
  const bamView* pBamView = bamView::pGlobalBamView_;
  std::vector<RWCString> aLines;
  for (int n = 0; n < pBamView->aSwipedRegion_.length(); ++n) {
    const swipedRegion* p = pBamView->aSwipedRegion_[static_cast<size_t>(n)];
    aLines.push_back(soRegionItem(p->soReferenceSequenceName_, soAddCommas(p->n1RefPosLeft_),
                                  soAddCommas(p->n1RefPosRight_)));
  }
  setListItems(widSorvelList_, aLines);
  recordTestEvent("bv regions for sorvel " + RWCString(long(aLines.size())));
}

void guiBVWhatToDoWithSwipedRegion2::userPushedAddRegion() {
  // Passes the stored bounds to the window's aligned-reads object, then redisplays from the global
  // list.
  pGuiBVAlignedReads_->pBVAlignedReads_->addRegion(nRegionLeft_, nRegionRight_);
  displaySorvelList();
}

void guiBVWhatToDoWithSwipedRegion2::userPushedAddRegionAndStartSorvel() {
  // The region is added first so that it is among the regions sorvel starts on.
  userPushedAddRegion();
  bamView::pGlobalBamView_->startSorvelOnAllRegions();
}

void guiBVWhatToDoWithSwipedRegion2::userPushedClearSorvelList() {
  bamView* pBamView = bamView::pGlobalBamView_;
  while (!pBamView->aSwipedRegion_.isEmpty()) delete pBamView->aSwipedRegion_.removeLast();
  displaySorvelList();
}

void guiBVWhatToDoWithSwipedRegion2::userDoubleClicked() {
  int* pPositionList = nullptr;
  int nNumberOfSelectedItems = 0;
  // Throws when nothing is selected; otherwise Motif allocates the position list.
  if (!XmListGetSelectedPos(widScrollingListOfClustersOfReads_, &pPositionList,
                            &nNumberOfSelectedItems))
    throwFailedAssertion("guiBVWhatToDoWithSwipedRegion.cpp", __LINE__,
                         "XmListGetSelectedPos( widScrollingListOfClustersOfReads_, "
                         "&pPositionList, &nNumberOfSelectedItems )");
  // The position is read before the list is freed with XtFree. The count check comes after the
  // free, so the list is freed even when the check throws.
  const int nPosition = pPositionList[0];
  XtFree(reinterpret_cast<char*>(pPositionList));
  if (nNumberOfSelectedItems != 1)
    throwFailedAssertion("guiBVWhatToDoWithSwipedRegion.cpp", __LINE__,
                         "nNumberOfSelectedItems == 1");
  // Motif positions count from 1, so selecting the third row opens cluster entry 2.
  bamView::pGlobalBamView_->gotoGotoItem((*pMateClusters_)[static_cast<size_t>(nPosition - 1)]);
}

// The object is gone after this, and every caller returns straight away.
void guiBVWhatToDoWithSwipedRegion2::userClickedDismiss() { delete this; }
