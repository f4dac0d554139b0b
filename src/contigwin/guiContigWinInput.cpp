// The toolkit side of an aligned reads window's input: the events of the
// drawing area become the window's presses, releases and keys; the popup
// menu gets its dynamic items and pops up; the timer that scrolls during a
// drag; the X primary selection, the questions and dialogs the window asks.
#include <X11/IntrinsicP.h>
#include <X11/keysym.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>

#include "contig.h"
#include "contigWin.h"
#include "contigWinSettings.h"
#include "guiApp.h"
#include "guiAskUserToSelectReadListOptions.h"
#include "guiContigWin.h"
#include "guiShowErrorInfoForARegion.h"
#include "guiUtilities.h"
#include "guiGetTagType.h"
#include "guiPopupTagInfo.h"
#include "guiQuestions.h"
#include "sorvel.h"
#include "sorvelWindowHooks.h"
#include "tag.h"

namespace {

// The client data is the ContigWin, as addScrollingTimer passes it, not the GuiContigWin.
void cbAutomaticScrollingTimer(XtPointer p, XtIntervalId*) {
  ContigWin* pContigWin = static_cast<ContigWin*>(p);
  GuiContigWin* pGuiWin = static_cast<GuiContigWin*>(pContigWin->pGuiContigWin_);
  // This timer has fired: none is pending now.
  pGuiWin->ulAutomaticScrollingTimer_ = 0;
  // Cleared before the step runs, so that a removeScrollingTimer during the step does not remove
  // an id that has already fired.
  pGuiWin->bAutomaticScrollingTimerRunning_ = false;
  bool bDone = false;
  guiRunInCallbackWrapper([&] {
    pContigWin->automaticScrollingTimer();
    bDone = true;
  });
  // bDone stays false if automaticScrollingTimer does not return normally inside the wrapper, and
  // then resetScrollingTimer is not called.
  if (bDone) pGuiWin->resetScrollingTimer();
}

void cbPopupMenuItem(Widget, XtPointer p, XtPointer) {
  // p is a record owned by apPopupMenuRecords_, which stays valid until the next putItemsIntoMenu
  // clears that list.
  const popupMenuItem* pItem = static_cast<const popupMenuItem*>(p);
  guiRunInCallbackWrapper([pItem] { activatePopupMenuItem(*pItem); });
}

}  // namespace

contigWinKey eKeyOfEvent(XKeyEvent* pEvent, char& cChar) {
  // The buffer holds 21 chars but XLookupString may fill only 20, so the text stays terminated.
  // Keys with no text, such as arrows, give cChar 0.
  char szText[21] = {0};
  KeySym keysym = 0;
  const int nChars = XLookupString(pEvent, szText, 20, &keysym, nullptr);
  cChar = nChars > 0 ? szText[0] : 0;
  // Both Shift keys and both Control keys map to one value. Keys not listed here give eKeyOther,
  // and the caller then has only cChar.
  switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
    case XK_Control_L:
    case XK_Control_R:
      return eKeyShiftOrControl;
    case XK_Right:
      return eKeyRight;
    case XK_Left:
      return eKeyLeft;
    case XK_Down:
      return eKeyDown;
    case XK_Up:
      return eKeyUp;
    default:
      return eKeyOther;
  }
}

void GuiContigWin::GuiInputCallback(XmDrawingAreaCallbackStruct* pCallData) {
  XEvent* pEvent = pCallData->event;
  if (!pEvent) return;
  switch (pEvent->type) {
    case ButtonPress:
      // Keys go where the last click was.
      XmProcessTraversal(widDrawingArea_, XmTRAVERSE_CURRENT);
      // Saved for popupMenu, which places the menu from this press.
      lastButtonPress_ = pEvent->xbutton;
      pContigWin_->inputButtonPress(static_cast<int>(pEvent->xbutton.button), pEvent->xbutton.state,
                                    pEvent->xbutton.x, pEvent->xbutton.y);
      return;
    case ButtonRelease:
      pContigWin_->inputButtonRelease(static_cast<int>(pEvent->xbutton.button), pEvent->xbutton.x,
                                      pEvent->xbutton.y);
      return;
    case KeyPress: {
      char cChar = 0;
      const contigWinKey eKey = eKeyOfEvent(&pEvent->xkey, cChar);
      pContigWin_->inputKeyPress(eKey, cChar, pEvent->xkey.x, pEvent->xkey.y);
      return;
    }
    default:
      return;
  }
}

// ---- the popup menu ----

void GuiContigWin::fixPopupMenuLabels() {
  // Adds the window's current items to the main menu without removing old ones, which is why
  // popupMenu calls resetPopupMenuLabels first.
  popupMenuFilling filling;
  pContigWin_->fillPopupMenu(filling);
  putItemsIntoMenu(widPopupMenu_, filling);
}

void GuiContigWin::putItemsIntoMenu(Widget widMenu, const popupMenuFilling& filling) {
  // Drops the item copies of the previous filling. Their buttons were destroyed before by
  // resetPopupMenuLabels, so no callback still points at them.
  apPopupMenuRecords_.clear();
  for (const popupMenuItem& item : filling.aItems) {
    // Each item is copied to the heap, so the pointer given to its button's callback outlives the
    // filling passed in.
    apPopupMenuRecords_.emplace_back(new popupMenuItem(item));
    popupMenuItem* pRecord = apPopupMenuRecords_.back().get();
    // The button copies the label, so the XmString is freed right after it is created.
    XmString xmsLabel = XmStringCreateLocalized(const_cast<char*>(item.soLabel.data()));
    Arg args[2];
    int n = 0;
    XtSetArg(args[n], XmNlabelString, xmsLabel), ++n;
    // A negative nPositionIndex leaves the toolkit's default place, which is after the existing
    // children.
    if (item.nPositionIndex >= 0) XtSetArg(args[n], XmNpositionIndex, item.nPositionIndex), ++n;
    Widget w = XmCreatePushButton(widMenu, const_cast<char*>(item.soName.data()), args, n);
    XmStringFree(xmsLabel);
    // eReadInfo items get no activate callback, so they only show text.
    if (item.eKind != popupMenuItem::eReadInfo) XtAddCallback(w, XmNactivateCallback, cbPopupMenuItem, pRecord);
    XtManageChild(w);
    // Recorded so that resetPopupMenuLabels can destroy the button before the next popup.
    aPopupMenuDynamicItems_.append(w);
  }
}

void GuiContigWin::resetPopupMenuLabels() {
  // XtDestroyWidget only marks a widget; it is removed at the end of event dispatch. That is why
  // soMenuLabels and popupMenu skip children whose being_destroyed is set.
  for (int n = 0; n < aPopupMenuDynamicItems_.length(); ++n)
    XtDestroyWidget(aPopupMenuDynamicItems_[static_cast<size_t>(n)]);
  // Empties the list by setting its length directly.
  aPopupMenuDynamicItems_.nCurrentLength_ = 0;
}

namespace {

// The labels of a menu's managed items, top to bottom, for the tests.
RWCString soMenuLabels(Widget widMenu) {
  // Joins the labels with " | ", for example "Show Tag Info | Fix Read At Top". A child with no
  // label or no text left to right is skipped.
  WidgetList aChildren = nullptr;
  Cardinal nChildren = 0;
  XtVaGetValues(widMenu, XmNchildren, &aChildren, XmNnumChildren, &nChildren, nullptr);
  RWCString so;
  for (Cardinal n = 0; n < nChildren; ++n) {
    Widget w = aChildren[n];
    if (!XtIsManaged(w) || w->core.being_destroyed) continue;
    XmString xms = nullptr;
    XtVaGetValues(w, XmNlabelString, &xms, nullptr);
    char* sz = nullptr;
    if (xms && XmStringGetLtoR(xms, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &sz) && sz) {
      if (!so.isNull()) so += " | ";
      so += sz;
      XtFree(sz);
    }
    // XmNlabelString got through XtVaGetValues is a copy, so it is freed here.
    if (xms) XmStringFree(xms);
  }
  return so;
}

}  // namespace

void GuiContigWin::popupMenu() {
  resetPopupMenuLabels();
  fixPopupMenuLabels();
  XButtonEvent event = lastButtonPress_;
  // The menu opens 20 pixels below the press, as the menu of the fixed reads does.
  event.y_root += 20;
  XmMenuPosition(widPopupMenu_, &event);
  XtManageChild(widPopupMenu_);
  if (getenv("SORVEL_TEST_EVENTS")) {
    recordTestEvent("popup menu: " + soMenuLabels(widPopupMenu_));
    // where each item stands, so that a test can let go of the button on it
    WidgetList aChildren = nullptr;
    Cardinal nChildren = 0;
    XtVaGetValues(widPopupMenu_, XmNchildren, &aChildren, XmNnumChildren, &nChildren, nullptr);
    // Records the place of each managed child that is not being destroyed, so that a test can find
    // it.
    for (Cardinal n = 0; n < nChildren; ++n)
      if (XtIsManaged(aChildren[n]) && !aChildren[n]->core.being_destroyed)
        recordWidgetPlace("popup menu item", XtName(aChildren[n]), aChildren[n]);
  }
}

// Runs the action of one chosen menu item, with the item's ContigWin, read, tag, track and
// consensus position as that kind needs.
void activatePopupMenuItem(const popupMenuItem& item) {
  ContigWin* pContigWin = item.pContigWin;
  switch (item.eKind) {
    case popupMenuItem::eShowTagInfo:
      pContigWin->pGuiContigWin_->popupTagInfo(item.pTag, 0);
      return;
    case popupMenuItem::eSearchWithMatchElsewhereTag:
      item.pTag->matchElsewhereTagSearchForString();
      return;
    case popupMenuItem::ePutReadIntoItsOwnContig:
      pContigWin->putReadIntoItsOwnContig(item.pRead);
      return;
    case popupMenuItem::eShowWholeReadItem:
      new guiPopupWholeReadItem(pContigWin->pGuiContigWin_->widTopLevel_, item.pWholeReadItem);
      return;
    case popupMenuItem::eAddReadNameToFile:
      addReadNameToFile(static_cast<GuiContigWin*>(pContigWin->pGuiContigWin_), item.pRead);
      return;
    case popupMenuItem::eAddReadNameWithOptionsToFile:
      addReadNameToFileWithReadListOptions(static_cast<GuiContigWin*>(pContigWin->pGuiContigWin_), item.pRead);
      return;
    case popupMenuItem::eFixReadAtTop:
      pContigWin->fixReadAtTop(item.pRead);
      return;
    case popupMenuItem::eUnfixReadAtTop:
      pContigWin->unfixReadAtTop(item.pRead);
      return;
    case popupMenuItem::eJumpToNextSpliceSite:
      pContigWin->jumpToNextSpliceSite(item.pRead, item.nConsPos);
      return;
    case popupMenuItem::eJumpToPrevSpliceSite:
      pContigWin->jumpToPrevSpliceSite(item.pRead, item.nConsPos);
      return;
    case popupMenuItem::eEditTrack:
      pContigWin->editTrack(item.nTrack);
      return;
    case popupMenuItem::eRemoveTrack:
      pContigWin->removeTrackReally(item.nTrack);
      return;
    case popupMenuItem::eJumpToNextSpliceSiteBed:
      pContigWin->jumpToNextSpliceSiteInBedTrack(item.nTrack, item.nConsPos);
      return;
    case popupMenuItem::eJumpToPrevSpliceSiteBed:
      pContigWin->jumpToPrevSpliceSiteInBedTrack(item.nTrack, item.nConsPos);
      return;
    case popupMenuItem::eFindReadInAssemblyView: {
      // the item is offered only while a view exists; it may have gone since
      SorVel* pSorVel = SorVel::pGlobalSorVel_;
      // Does nothing if the view or its hook is gone when the item is chosen.
      if (pSorVel && pSorVel->pAssemblyView_ && gSorvelWindowHooks.pfnAssemblyViewHighlightRead)
        gSorvelWindowHooks.pfnAssemblyViewHighlightRead(pSorVel->pAssemblyView_, item.pRead);
      return;
    }
    case popupMenuItem::eEditAllReads:
      pContigWin->editAllReads(item.pRead, item.nConsPos);
      return;
    case popupMenuItem::ePickPCRPrimer: {
      // The label decides the action. "Cancel" cancels, "Second" picks the second primer, and
      // anything else picks the first. "(Top Strand)" anywhere sets the strand; for example, "Pick
      // Second PCR Primer (Top Strand)" picks the second primer on the top strand. Only a missing
      // first-primer hook shows the unavailable message; missing cancel or second hooks do
      // nothing.
      const bool bTopStrand = item.soLabel.bContains("(Top Strand)");
      if (item.soLabel.bContains("Cancel")) {
        if (gSorvelWindowHooks.pfnCancelPickingPCRPrimers) gSorvelWindowHooks.pfnCancelPickingPCRPrimers();
      } else if (item.soLabel.bContains("Second")) {
        if (gSorvelWindowHooks.pfnPickSecondPCRPrimer)
          gSorvelWindowHooks.pfnPickSecondPCRPrimer(pContigWin, item.nConsPos, bTopStrand);
      } else if (gSorvelWindowHooks.pfnPickFirstPCRPrimer) {
        gSorvelWindowHooks.pfnPickFirstPCRPrimer(pContigWin, item.nConsPos, bTopStrand);
      } else {
        popupFeatureNotAvailable("Picking PCR primers");
      }
      return;
    }
    case popupMenuItem::eReadInfo:
      // No callback is attached to eReadInfo items, so nothing is done for them.
      return;
  }
}

// ---- what the window asks of the toolkit ----

void GuiContigWin::makeSelectionForPasting(const RWCString& soText) {
  GuiApp::pGetGuiApp()->makeSelectionForPasting(soText);
  // The test record holds the text offered, once the application has been asked to own the
  // selection.
  if (getenv("SORVEL_TEST_EVENTS")) recordTestEvent("selection offered: " + soText);
}

void GuiContigWin::addScrollingTimer(int nMilliseconds) {
  // Values of zero or below become 1 millisecond. The ContigWin is passed as client data, as
  // cbAutomaticScrollingTimer expects.
  ulAutomaticScrollingTimer_ = XtAppAddTimeOut(GuiApp::pGetGuiApp()->appGetContext(),
                                               static_cast<unsigned long>(std::max(nMilliseconds, 1)),
                                               cbAutomaticScrollingTimer, pContigWin_);
}

void GuiContigWin::removeScrollingTimer() {
  // An id of 0 means no timer is pending.
  if (ulAutomaticScrollingTimer_) XtRemoveTimeOut(ulAutomaticScrollingTimer_);
  ulAutomaticScrollingTimer_ = 0;
}

void GuiContigWin::popupTagInfo(tag* pTag, int nIndex) { popupTagInfoForOneTag(pTag, nIndex, widTopLevel_); }

bool GuiContigWin::bAskYesNo(const RWCString& soQuestion) { return bGuiGetAnswerYesNo(soQuestion); }

bool GuiContigWin::bAskYesNoWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion,
                                         const RWCString& soCheckBoxLabel, bool& bChecked) {
  return bGuiGetAnswerYesNoWithCheckBox(soTitle, soQuestion, soCheckBoxLabel, bChecked);
}

void GuiContigWin::chooseTagTypeForSelection(RWCString& soType, bool& bCancelled,
                                             tagType::readOrConsensusType& eWhere, RWCString& soComment,
                                             RWCString& soContigName) {
  // Deleted both on normal return and when the dialog throws; the exception is then thrown on.
  guiGetTagType* pChooser = new guiGetTagType();
  try {
    pChooser->popupBoxAndWaitForUserToSelectTagType2(soType, bCancelled, true, eWhere, true, soComment,
                                                     soContigName);
  } catch (...) {
    delete pChooser;
    throw;
  }
  delete pChooser;
}

void GuiContigWin::showPleaseWait(bool bShow) {
  // reset deletes any PleaseWait shown before, so at most one exists, and false takes it down.
  if (bShow)
    pPleaseWait_.reset(new PleaseWait(widTopLevel_));
  else
    pPleaseWait_.reset();
}

void GuiContigWin::toggleComplementContigButtonLabel() {
  // A window with no contig is shown as not complemented.
  showComplementState(pContigWin_->pContig_ && pContigWin_->pContig_->bComplemented_);
}

void GuiContigWin::showComplementState(bool bComplemented) {
  // The label names what a press does: complement a contig shown as the
  // assembler made it ("Compl Cont"), take the complement back ("Uncompl").
  Widget w = ibComplementContig_.widGetButton();
  XtVaSetValues(w, XmNlabelString, bComplemented ? xmsUncomplement_ : xmsComplementContig_, nullptr);
}

// Gives 0 when there is no drawing area widget, and XtWindow also gives 0 before it is realized.
unsigned long GuiContigWin::ulDrawingAreaWindow() const { return widDrawingArea_ ? XtWindow(widDrawingArea_) : 0; }
