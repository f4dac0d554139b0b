// The read-list file's options list, and the popup items that add a read's
// name to the file.
#include "guiAskUserToSelectReadListOptions.h"

#include <algorithm>
#include <cstdlib>

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>

#include "assembly.h"
#include "contigWin.h"
#include "contigWinSettings.h"
#include "guiApp.h"
#include "guiContigWin.h"
#include "guiUtilities.h"
#include "locatedFragment.h"
#include "rwctokenizer.h"
#include "sorvel.h"

namespace {

// Only clears the waiting flag; the wait in popupBoxAndWaitForUserToSelectReadListOptions then
// ends and the selection is read.
void cbGetReadListOptionsOKButtonPressed(Widget, XtPointer p, XtPointer) {
  static_cast<guiAskUserToSelectReadListOptions*>(p)->bWaitingForUser_ = false;
}

// Marks the cancel before ending the wait, so the waiting code sees it and reads no selection.
void cbGetReadListOptionsCancelButtonPressed(Widget, XtPointer p, XtPointer) {
  auto* pList = static_cast<guiAskUserToSelectReadListOptions*>(p);
  pList->bUserPushedCancel_ = true;
  pList->bWaitingForUser_ = false;
}

}  // namespace

// The option words are fixed when the object is made; list row k, counted from 1, is
// aReadListOptions_[k-1].
guiAskUserToSelectReadListOptions::guiAskUserToSelectReadListOptions()
    : aReadListOptions_(aReadListOptionWords()) {}

// With no popup ever made there is nothing to destroy.
guiAskUserToSelectReadListOptions::~guiAskUserToSelectReadListOptions() {
  if (!widPopupShell_) return;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

// The remembered string holds list positions, counted from 1 and separated by blanks; each one in
// range is selected without calling callbacks. With four options, "2 9 x" selects only row 2: 9 is
// past the end and x reads as 0.
void guiAskUserToSelectReadListOptions::setOptionsTheUserSetLastTime() {
  const RWCString& soLast = pContigWinParameters()->soReadListOptionsLastTime_;
  if (soLast.isNull()) return;
  RWCTokenizer next(soLast);
  for (RWCString so = next(); !so.isNull(); so = next()) {
    const int nPosition = atoi(so.data());
    if (nPosition >= 1 && nPosition <= static_cast<int>(aReadListOptions_.size()))
      XmListSelectPos(widScrolledList_, nPosition, False);
  }
}

// Blocks in guiWaitWhile until OK or Cancel. On Cancel, bCancelled is true and soOptions is left
// untouched; on OK, the chosen positions go to chooseReadListOptions together with soOptions and
// the remembered string.
void guiAskUserToSelectReadListOptions::popupBoxAndWaitForUserToSelectReadListOptions(RWCString soReadName,
                                                                                      RWCString& soOptions,
                                                                                      bool& bCancelled) {
  const RWCString soTitle = "select read list options for read " + soReadName;
  widPopupShell_ = XtVaCreatePopupShell("select read list", topLevelShellWidgetClass,
                                        GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, soTitle.data(),
                                        XmNdeleteResponse, XmDO_NOTHING, XmNmwmDecorations, 113, nullptr);
  handleWindowManagerDelete(widPopupShell_);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  XmString xmsWarning = xmsMakeMultiLine("YOU MUST RESPOND TO THIS\nBEFORE USING ANY OTHER WINDOW");
  Widget widLabel = XtVaCreateManagedWidget("WarningLabel", xmLabelWidgetClass, form, XmNlabelString, xmsWarning,
                                            XmNalignment, XmALIGNMENT_CENTER, XmNtopAttachment, XmATTACH_FORM,
                                            XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                            nullptr);
  XmStringFree(xmsWarning);
  widOKButton_ = XtVaCreateManagedWidget("OK", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM,
                                         XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition,
                                         35, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 45, nullptr);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbGetReadListOptionsOKButtonPressed, this);
  widCancelButton_ = XtVaCreateManagedWidget(
      "Cancel", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 55, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 65, nullptr);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbGetReadListOptionsCancelButtonPressed, this);
  Arg args[12];
  int n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, 20); ++n;
  XtSetArg(args[n], XmNtraversalOn, True); ++n;
  XtSetArg(args[n], XmNselectionPolicy, XmMULTIPLE_SELECT); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNtopWidget, widLabel); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, widOKButton_); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  widScrolledList_ = XmCreateScrolledList(form, const_cast<char*>("scrolled list"), args, n);
  XtManageChild(widScrolledList_);
  for (const RWCString& so : aReadListOptions_) {
    XmString xms = XmStringCreateLocalized(const_cast<char*>(so.data()));
    XmListAddItemUnselected(widScrolledList_, xms, 0);
    XmStringFree(xms);
  }
  setOptionsTheUserSetLastTime();
  XtPopup(widPopupShell_, XtGrabNone);

  // Both flags are reset right before the wait, so each call starts clean.
  bUserPushedCancel_ = false;
  bWaitingForUser_ = true;
  guiWaitWhile(bWaitingForUser_);

  if (bUserPushedCancel_) {
    bCancelled = true;
    return;
  }
  bCancelled = false;
  int* pPositions = nullptr;
  int nPositions = 0;
  std::vector<int> aChosen;
  // With nothing selected the call returns False and there is nothing to free; otherwise the Motif
  // array is copied and then freed with XtFree.
  if (XmListGetSelectedPos(widScrolledList_, &pPositions, &nPositions)) {
    aChosen.assign(pPositions, pPositions + nPositions);
    XtFree(reinterpret_cast<char*>(pPositions));
  }
  // Sorted so the order of clicks does not matter: choosing 5 and then 2 gives 2, 5.
  std::sort(aChosen.begin(), aChosen.end());
  chooseReadListOptions(aReadListOptions_, aChosen, soOptions, pContigWinParameters()->soReadListOptionsLastTime_);
}

// A null options pointer: the name is added with no option words.
void addReadNameToFile(GuiContigWin* pGuiContigWin, LocatedFragment* pLocFrag) {
  pGuiContigWin->pContigWin_->addReadNameToReadListFile(pLocFrag, nullptr);
}

void addReadNameToFileWithReadListOptions(GuiContigWin* pGuiContigWin, LocatedFragment* pLocFrag) {
  // The list waits in an event loop of its own, where the window may close
  // and the read may leave the assembly: both are captured now and looked
  // for again afterwards, without touching what may be gone.
  ContigWin* pContigWin = pGuiContigWin->pContigWin_;
  const RWCString soReadName = pLocFrag->soName_;
  RWCString soOptions;
  bool bCancelled = false;
  {
    // Scoped so the list's shell is popped down and destroyed before the file is written or an
    // error is shown.
    guiAskUserToSelectReadListOptions list;
    list.popupBoxAndWaitForUserToSelectReadListOptions(soReadName, soOptions, bCancelled);
  }
  if (bCancelled) return;
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // The read is looked up again by name, and only the same object passes; the window pointer is
  // used only after it is found open.
  if (!bContigWinIsOpen(pContigWin) || !pAssembly || pAssembly->pGetLocatedFragmentByName(soReadName) != pLocFrag) {
    GuiApp::popupErrorMessage("Read %s is no longer in its aligned reads window; its name was not added",
                              soReadName.data());
    return;
  }
  pContigWin->addReadNameToReadListFile(pLocFrag, &soOptions);
}
