#include "guiHideSomeTagTypes.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>

#include <algorithm>
#include <vector>

#include "guiApp.h"
#include "guiUtilities.h"
#include "sorvel.h"
#include "tagTypes.h"
#include "vek_exception.h"

guiHideSomeTagTypes* guiHideSomeTagTypes::pGlobalHideSomeTagTypes_ = nullptr;

namespace {

void cbUserPushedOK(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { static_cast<guiHideSomeTagTypes*>(p)->userPushedOK(); });
}

void cbUserPushedCancel(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    if (p) delete static_cast<guiHideSomeTagTypes*>(p);
  });
}

}  // namespace

guiHideSomeTagTypes::guiHideSomeTagTypes(Widget widParent) : aTagTypeIndexOfListPosition_(1, 0) {
  if (pGlobalHideSomeTagTypes_) {
    pGlobalHideSomeTagTypes_->raiseWindow();
    InputDataError e("");
    e.bAlreadyShown_ = true;
    throw e;
  }
  pGlobalHideSomeTagTypes_ = this;
  widPopupShell_ = XtVaCreatePopupShell("hideSomeTagTypes", topLevelShellWidgetClass, widParent, XmNtitle,
                                        "Select Tag Types to Hide", XmNtransient, False, XmNdeleteResponse,
                                        XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbUserPushedCancel, this);
  Widget widMain =
      XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_, XmNancestorSensitive, True, nullptr);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNborderWidth, 0,
                                           XmNshadowThickness, 0, nullptr);
  auto bottomButton = [&](const char* szName, int nLeft, int nRight) {
    return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM,
                                   XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, nLeft,
                                   XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
  };
  widOKButton_ = bottomButton("OK", 35, 45);
  widCancelButton_ = bottomButton("Cancel", 55, 65);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbUserPushedOK, this);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbUserPushedCancel, this);

  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  const int nNumberOfTagTypes = pTypes->dapTagTypes_.length();
  aTagTypeIndexOfListPosition_.reshape(static_cast<size_t>(nNumberOfTagTypes + 1), 0);
  std::vector<XmString> aItems, aSelected;
  for (int n = 0; n < nNumberOfTagTypes; ++n) {
    const RWCString& soName = pTypes->dapTagTypes_[static_cast<size_t>(n)]->soName_;
    if (soName == "tagsOverlap") continue;
    aItems.push_back(XmStringCreateLocalized(const_cast<char*>(soName.data())));
    aTagTypeIndexOfListPosition_[aItems.size()] = n;
    if (pTypes->bAreTagsOfThisTypeHidden(soName)) aSelected.push_back(aItems.back());
  }
  const int nNumberOfTagTypesDisplayed = static_cast<int>(aItems.size());
  if (nNumberOfTagTypesDisplayed != nNumberOfTagTypes - 1) {
    for (XmString xms : aItems) XmStringFree(xms);
    throwFailedAssertion("hideSomeTagTypes", __LINE__, "nNumberOfTagTypesDisplayed == ( nNumberOfTagTypes - 1 )");
  }
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, 35), ++n;
  XtSetArg(args[n], XmNtraversalOn, True), ++n;
  XtSetArg(args[n], XmNselectionPolicy, XmMULTIPLE_SELECT), ++n;
  XtSetArg(args[n], XmNitems, aItems.empty() ? nullptr : aItems.data()), ++n;
  XtSetArg(args[n], XmNitemCount, nNumberOfTagTypesDisplayed), ++n;
  XtSetArg(args[n], XmNselectedItems, aSelected.empty() ? nullptr : aSelected.data()), ++n;
  XtSetArg(args[n], XmNselectedItemCount, static_cast<int>(aSelected.size())), ++n;
  widTagTypesList_ = XmCreateScrolledList(widForm, const_cast<char*>("tagTypes"), args, n);
  XtVaSetValues(XtParent(widTagTypesList_), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET,
                XmNbottomWidget, widOKButton_, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtManageChild(widTagTypesList_);
  for (XmString xms : aItems) XmStringFree(xms);
  XtPopup(widPopupShell_, XtGrabNone);
  XmProcessTraversal(widTagTypesList_, XmTRAVERSE_CURRENT);
}

guiHideSomeTagTypes::~guiHideSomeTagTypes() {
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
  if (pGlobalHideSomeTagTypes_ == this) pGlobalHideSomeTagTypes_ = nullptr;
}

void guiHideSomeTagTypes::userPushedOK() {
  int* pnPositions = nullptr;
  int nCount = 0;
  if (!XmListGetSelectedPos(widTagTypesList_, &pnPositions, &nCount)) nCount = 0;
  tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  std::vector<int> aPositions(pnPositions, pnPositions + nCount);
  if (pnPositions) XtFree(reinterpret_cast<char*>(pnPositions));
  std::sort(aPositions.begin(), aPositions.end());
  RWCString soTypes;
  for (int nPosition : aPositions)
    soTypes += pTypes->dapTagTypes_[static_cast<size_t>(aTagTypeIndexOfListPosition_[static_cast<size_t>(nPosition)])]
                   ->soName_ +
               " ";
  pTypes->setTagTypesToHide(soTypes.data());
  if (!pTypes->bShowAllTags_) SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
  delete this;
}

void guiHideSomeTagTypes::raiseWindow() {
  if (XtIsRealized(widPopupShell_)) XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}
