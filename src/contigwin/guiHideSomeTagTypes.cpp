/*
 * Shows one non-modal dialog listing every tag type except tagsOverlap, with multiple selection.
 * On OK, the selected names become the tag-type table's set of types to hide. The static pointer
 * pGlobalHideSomeTagTypes_ holds the open instance: the constructor sets it, the destructor clears
 * it, and both OK and Cancel end by deleting the object. fillList maps list positions back to
 * table indexes, and a tag hook reruns it whenever the tag types change.
 */
#include "guiHideSomeTagTypes.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "guiApp.h"
#include "guiUtilities.h"
#include "sorvel.h"
#include "tagType.h"
#include "tagTypes.h"
#include "vek_exception.h"

// Null while no dialog is open. The tag-types hook reads it, so a hook call after the dialog
// closes does nothing.
guiHideSomeTagTypes* guiHideSomeTagTypes::pGlobalHideSomeTagTypes_ = nullptr;

namespace {

void cbUserPushedOK(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { static_cast<guiHideSomeTagTypes*>(p)->userPushedOK(); });
}

void cbUserPushedCancel(Widget, XtPointer p, XtPointer) {
  // Cancel and the window manager's close both delete the dialog; its destructor pops down and
  // destroys the shell.
  guiRunInCallbackWrapper([p] {
    if (p) delete static_cast<guiHideSomeTagTypes*>(p);
  });
}

}  // namespace

// The map starts with one unused slot, and fillList resizes it.
guiHideSomeTagTypes::guiHideSomeTagTypes(Widget widParent) : aTagTypeIndexOfListPosition_(1, 0) {
  // A second request raises the existing window and throws an exception that is already marked as
  // shown.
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

  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, 35), ++n;
  XtSetArg(args[n], XmNtraversalOn, True), ++n;
  XtSetArg(args[n], XmNselectionPolicy, XmMULTIPLE_SELECT), ++n;
  widTagTypesList_ = XmCreateScrolledList(widForm, const_cast<char*>("tagTypes"), args, n);
  XtVaSetValues(XtParent(widTagTypesList_), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET,
                XmNbottomWidget, widOKButton_, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  fillList();
  XtManageChild(widTagTypesList_);
  // The hook captures nothing and goes through the static pointer, so it stays harmless after the
  // dialog is deleted.
  getTagHooks().pfnTagTypesChanged = [] {
    if (pGlobalHideSomeTagTypes_) pGlobalHideSomeTagTypes_->fillList();
  };
  XtPopup(widPopupShell_, XtGrabNone);
  XmProcessTraversal(widTagTypesList_, XmTRAVERSE_CURRENT);
}

guiHideSomeTagTypes::~guiHideSomeTagTypes() {
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
  // The pointer is cleared only if it names this object.
  if (pGlobalHideSomeTagTypes_ == this) pGlobalHideSomeTagTypes_ = nullptr;
}

void guiHideSomeTagTypes::userPushedOK() {
  int* pnPositions = nullptr;
  int nCount = 0;
  // XmListGetSelectedPos returns False when nothing is selected; the count is then forced to zero,
  // so the list of names to hide is empty.
  if (!XmListGetSelectedPos(widTagTypesList_, &pnPositions, &nCount)) nCount = 0;
  tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  std::vector<int> aPositions(pnPositions, pnPositions + nCount);
  if (pnPositions) XtFree(reinterpret_cast<char*>(pnPositions));
  // Sorting puts the names in list order regardless of the order in which they were clicked.
  std::sort(aPositions.begin(), aPositions.end());
  RWCString soTypes;
  // List positions are 1-based, and the map turns each into a table index. Each name is followed
  // by a space; with positions 3 and 1 selected, the name at 1 comes first, then the name at 3.
  for (int nPosition : aPositions)
    soTypes += pTypes->dapTagTypes_[static_cast<size_t>(aTagTypeIndexOfListPosition_[static_cast<size_t>(nPosition)])]
                   ->soName_ +
               " ";
  pTypes->setTagTypesToHide(soTypes.data());
  // Redraws only while hiding is in force, because otherwise hidden types make no difference on
  // screen.
  if (!pTypes->bShowAllTags_) SorVel::pGlobalSorVel_->refreshAllContigWinsAndAllTeditors();
  // Deleting is the last step, so no member is touched after it.
  delete this;
}

void guiHideSomeTagTypes::fillList() {
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  // the names the list shows now, and which of them are selected
  std::set<std::string> aShown, aChosen;
  {
    XmString* aOld = nullptr;
    int nOld = 0;
    XtVaGetValues(widTagTypesList_, XmNitems, &aOld, XmNitemCount, &nOld, nullptr);
    // by the items' texts: the table's indexes moved when a type was added
    for (int n = 1; n <= nOld; ++n) {
      char* sz = nullptr;
      if (!XmStringGetLtoR(aOld[n - 1], const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &sz) || !sz) continue;
      const std::string soName(sz);
      XtFree(sz);
      aShown.insert(soName);
      if (XmListPosSelected(widTagTypesList_, n)) aChosen.insert(soName);
    }
  }
  const int nNumberOfTagTypes = pTypes->dapTagTypes_.length();
  // One slot per table entry, plus slot 0, which position numbering never uses. A table [a,
  // tagsOverlap, b] gives position 1 → 0 and position 2 → 2.
  aTagTypeIndexOfListPosition_.reshape(static_cast<size_t>(nNumberOfTagTypes + 1), 0);
  std::vector<XmString> aItems, aSelected;
  for (int n = 0; n < nNumberOfTagTypes; ++n) {
    const RWCString& soName = pTypes->dapTagTypes_[static_cast<size_t>(n)]->soName_;
    if (soName == "tagsOverlap") continue;
    aItems.push_back(XmStringCreateLocalized(const_cast<char*>(soName.data())));
    aTagTypeIndexOfListPosition_[aItems.size()] = n;
    const std::string so(soName.data());
    // A name the list already showed keeps the user's current selection. A name new to the list is
    // selected when the table has it hidden.
    if (aShown.count(so) ? aChosen.count(so) > 0 : pTypes->bAreTagsOfThisTypeHidden(soName))
      aSelected.push_back(aItems.back());
  }
  const int nNumberOfTagTypesDisplayed = static_cast<int>(aItems.size());
  // Exactly one table entry must be tagsOverlap; the items already made are freed before the
  // assertion throws.
  if (nNumberOfTagTypesDisplayed != nNumberOfTagTypes - 1) {
    for (XmString xms : aItems) XmStringFree(xms);
    throwFailedAssertion("hideSomeTagTypes", __LINE__, "nNumberOfTagTypesDisplayed == ( nNumberOfTagTypes - 1 )");
  }
  XtVaSetValues(widTagTypesList_, XmNitems, aItems.empty() ? nullptr : aItems.data(), XmNitemCount,
                nNumberOfTagTypesDisplayed, XmNselectedItems, aSelected.empty() ? nullptr : aSelected.data(),
                XmNselectedItemCount, static_cast<int>(aSelected.size()), nullptr);
  // Motif copies the items when they are set, so the local strings are freed here.
  for (XmString xms : aItems) XmStringFree(xms);
}

void guiHideSomeTagTypes::raiseWindow() {
  if (XtIsRealized(widPopupShell_)) XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}
