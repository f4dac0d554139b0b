// Stepping through the problem fragments of a digest on the virtual gel.

#include "digestProblemNavigator.h"

#include <algorithm>

#include "digestForOneEnzyme.h"
#include "digestWindow.h"
#include "popupMessages.h"
#include "vek_exception.h"

// Takes the digest the window shows now and its processing run, so that later moves can tell
// whether the display has changed since the list was made; then has the window fill the problem
// list and adds itself to the window's navigators.
digestProblemNavigator::digestProblemNavigator(digestWindow* pGuiDisplayDigest)
    : pDigestForOneEnzyme_(pGuiDisplayDigest->pCurrentDigest_),
      pGuiDisplayDigest_(pGuiDisplayDigest),
      aProblemFragments_(8, "") {
  aProblemFragments_.fGrowthFactor_ = 1;
  if (pDigestForOneEnzyme_) nProcessingRun_ = pDigestForOneEnzyme_->nProcessingRun_;
  pGuiDisplayDigest->createProblemList(&aProblemFragments_);
  pGuiDisplayDigest->apNavigators_.push_back(this);
}

// Drops every copy of this pointer from the window's navigators, so the window keeps none that
// outlives the navigator.
digestProblemNavigator::~digestProblemNavigator() {
  if (pGuiDisplayDigest_) {
    auto& a = pGuiDisplayDigest_->apNavigators_;
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
  }
}

std::vector<RWCString> digestProblemNavigator::aGetLines() const {
  std::vector<RWCString> a;
  for (int n = 0; n < aProblemFragments_.length(); ++n) a.push_back(aProblemFragments_[n]->soGetProblemDescription());
  return a;
}

// An empty list refuses every action, Save included; Save needs no selection, while the other
// actions need at most one selected position.
void digestProblemNavigator::userPushedButtonOrClicked(int nAction) {
  const int nItems = aProblemFragments_.length();
  if (nItems == 0) {
    showError("This command doesn't make sense with an empty list");
    return;
  }
  if (nAction == SAVE) {
    saveNavigatorList();
    return;
  }
  const std::vector<int> aSelected = aGetSelectedPositions();
  if (aSelected.size() > 1) throwFailedAssertion("guiDigestProblemNavigator", __LINE__, "nNumberOfSelectedItems == 1");
  const int nSelected = aSelected.empty() ? digestNavigatorNoSelection : aSelected[0];
  int nGotoIndex = digestNavigatorNoSelection;
  switch (nAction) {
    case GO:
      if (nSelected == digestNavigatorNoSelection) {
        showError("First click on an item before clicking Go");
        return;
      }
      nGotoIndex = nSelected;
      break;
    case DEFAULT_ACTION:
      nGotoIndex = nSelected;
      break;
    case NEXT:
      // With nothing selected Next goes to item 1 and at the last item it stays there: with 5
      // items, 3 goes to 4 and 5 stays 5.
      nGotoIndex = nSelected == digestNavigatorNoSelection ? 1 : nSelected == nItems ? nSelected : nSelected + 1;
      break;
    case PREV:
      // Prev stops at item 1 in the same way, and also starts at 1 when nothing is selected.
      nGotoIndex = nSelected == digestNavigatorNoSelection || nSelected == 1 ? 1 : nSelected - 1;
      break;
    default:
      throwFailedAssertion("guiDigestProblemNavigator", __LINE__, "false");
  }
  if (nGotoIndex == digestNavigatorNoSelection)
    throwFailedAssertion("guiDigestProblemNavigator", __LINE__, "nGotoIndex != digestNavigatorNoSelection");

  // Scrolls only when the target is off screen: with top 10 and 5 visible (items 10 to 14), going
  // to 16 makes 16 the bottom item.
  int nTop = 1;
  int nVisible = 1;
  getTopAndVisibleCount(nTop, nVisible);
  if (nGotoIndex < nTop)
    setTopItem(nGotoIndex);
  else if (nGotoIndex > nTop + nVisible - 1)
    setBottomItem(nGotoIndex);
  selectPosition(nGotoIndex);

  if (!pGuiDisplayDigest_) return;
  // The selection has already moved at this point; a stale list only skips the zoom and the
  // highlight.
  if (pGuiDisplayDigest_->pCurrentDigest_ != pDigestForOneEnzyme_) {
    showError("You changed enzymes in the display so this problem list if no longer valid");
    return;
  }
  if (pDigestForOneEnzyme_->nProcessingRun_ != nProcessingRun_) {
    showError("You complemented the vector in the display so this problem list is no longer valid");
    return;
  }
  // Zooms in only on the first move this navigator makes.
  if (!bZoomedIn_) {
    bZoomedIn_ = true;
    pGuiDisplayDigest_->zoomInForNavigate();
  }
  // Positions count from 1, the array from 0.
  pGuiDisplayDigest_->highlightFragment(aProblemFragments_[nGotoIndex - 1]);
}

void digestProblemNavigator::showError(const RWCString& soMessage) { popupErrorMessage("%s", soMessage.data()); }
