/*
 * Opens, builds, redraws and tears down the assembly view. SorVel::pGlobalSorVel_->pAssemblyView_
 * is the shared registration: it is set before the window is built, set again when building
 * finishes, and cleared by the destructor. createWindow runs in a fixed order. Settings are copied
 * first, then the screen layer is made through the installed factory and the colours are made on
 * it. The scaffolds are found and laid out last, and only then is the first full redraw allowed.
 * drawEverything paints the layers in turn and, on a recalculation, records a test event line
 * describing the result.
 */
#include "assemblyView.h"

#include <cstdio>

#include "assembly.h"
#include "assemblyViewHooks.h"
#include "clScaffold.h"
#include "colorDefaults.h"
#include "contig.h"
#include "pointerVectorSort.h"
#include "popupMessages.h"
#include "seqMatch.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

// Stays null until a screen layer installs it; createWindow throws ProgramLogicError while it is
// null.
assemblyViewDisplay* (*assemblyView::pfnMakeAssemblyViewDisplay_)(assemblyView* pView) = nullptr;

namespace {

sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

}  // namespace

// Any other text, the empty text included, throws, so a bad setting stops the view before any
// window is made.
int nWhichInconsistentFwdRevPairsFromSetting(const RWCString& soSetting) {
  if (soSetting == "filtered") return 2;
  if (soSetting == "none") return 1;
  if (soSetting == "all") return 3;
  throw InputDataError("sorvel.assemblyViewShowWhichInconsistentFrwdRevPairs is " + soSetting +
                       " but must be filtered, none, or all\n");
}

void recordAssemblyViewEvent(const RWCString& soLine) { recordTestEvent("assemblyView " + soLine); }

assemblyView::assemblyView()
    : aCurrentlyHighlightedFwdRevPairs_(0, "assemblyView::aCurrentlyHighlightedFwdRevPairs_"),
      aClickedFwdRevPairs_(0, "assemblyView::aClickedFwdRevPairs_"),
      aCurrentlyHighlightedSeqMatches_(0, "assemblyView::aCurrentlyHighlightedSeqMatches_"),
      aClickedSeqMatches_(0, "assemblyView::aClickedSeqMatches_"),
      aCurrentlyHighlightedTags_(0, "assemblyView::aCurrentlyHighlightedTags_"),
      aCurrentlyHighlightedFragments_(0, "assemblyView::aCurrentlyHighlightedFragments_"),
      aScaffolds_(0, "assemblyView::aScaffolds_"),
      aArrayOfFwdRevPairTriangles_("assemblyView::aArrayOfFwdRevPairTriangles_"),
      aArrayOfFwdRevPairLines_("assemblyView::aArrayOfFwdRevPairLines_"),
      aArrayOfFwdRevPairSquares_("assemblyView::aArrayOfFwdRevPairSquares_"),
      aTemplatesToNotShow_(0, "assemblyView::aTemplatesToNotShow_"),
      aSeqMatches_(0, "assemblyView::aSeqMatches_"),
      aScaffoldRowTagBars_(0, "assemblyView::aScaffoldRowTagBars_") {}

// The registration is cleared only if it still names this view, so deleting an older view leaves a
// newer one registered.
assemblyView::~assemblyView() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (pSorVel && pSorVel->pAssemblyView_ == this) pSorVel->pAssemblyView_ = nullptr;
  // Cleared first so that any drawEverything reached during teardown returns at once.
  bWindowComplete_ = false;
  assemblyViewHooks& hooks = getAssemblyViewHooks();
  if (pNavigator_ && hooks.pfnDeleteNavigator) hooks.pfnDeleteNavigator(pNavigator_);
  pNavigator_ = nullptr;
  // The closing hook runs before pDisplay_ is deleted, so it can still reach the screen layer.
  if (hooks.pfnViewClosing) hooks.pfnViewClosing(this);
  delete pDisplay_;
  pDisplay_ = nullptr;
  // aScaffolds_ owns its scaffolds, so each one is deleted before the vector is emptied.
  for (int n = aScaffolds_.length() - 1; n >= 0; --n) delete aScaffolds_[n];
  emptyPointerVector(aScaffolds_);
  deleteGlyphs();
  aClickedFwdRevPairs_.clearAndDestroy();
  clearOldGridTable();
  freeTagLines();
  aSeqMatches_.clearAndDestroy();
}

void assemblyView::deleteGlyphs() {
  // Only emptied, while the three glyph arrays below have their elements destroyed.
  emptyPointerVector(aCurrentlyHighlightedFwdRevPairs_);
  aArrayOfFwdRevPairTriangles_.clearAndDestroy();
  aArrayOfFwdRevPairLines_.clearAndDestroy();
  aArrayOfFwdRevPairSquares_.clearAndDestroy();
}

assemblyView* assemblyView::pOpenNewAssemblyView(Assembly* pAssembly) {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  assemblyView* pView = new assemblyView();
  // Registered before building because createWindow may delete the view. The destructor then
  // clears this entry, and the return below yields null.
  if (pSorVel) pSorVel->pAssemblyView_ = pView;
  try {
    pView->createWindow(pAssembly);
  } catch (...) {
    // a view that failed half-way is never drawn or raised later
    if (pSorVel && pSorVel->pAssemblyView_ == pView) delete pView;
    throw;
  }
  return pSorVel ? pSorVel->pAssemblyView_ : pView;
}

void assemblyView::openOrRaiseAssemblyView() {
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (!pSorVel || !pSorVel->pAssembly_) {
    popupErrorMessage("Must first load an assembly before viewing assembly");
    return;
  }
  // At most one view: an open one is only raised.
  if (pSorVel->pAssemblyView_) {
    pSorVel->pAssemblyView_->raiseWindow();
    return;
  }
  pOpenNewAssemblyView(pSorVel->pAssembly_);
}

void assemblyView::raiseWindow() {
  if (pDisplay_) pDisplay_->raiseWindow();
}

void assemblyView::createWindow(Assembly* pAssembly) {
  sorvelParameters* p = pCP();
  pAssembly_ = pAssembly;
  // 1-3: the start values, the view's copies of the settings
  nPixelsAboveContigBar_ = 100;
  // A start value only; step 13 replaces it with dCalculateInitialZoomFactor once the longest
  // scaffold length is known.
  dPixelsPerBase_ = 0.004;
  nHorizontalScrollPosition_ = 0;
  nVerticalScrollPosition_ = 0;
  bShowConsistentFwdRevPairDepth_ = p->bAssemblyViewShowConsistentFwdRevPairDepth_;
  bShowConsistentFwdRevPairs_ = p->bAssemblyViewShowConsistentFwdRevPairs_;
  bShowGapSpanningFwdRevPairs_ = p->bAssemblyViewShowGapSpanningFwdRevPairs_;
  bShowConsistentFwdRevPairsBetweenDifferentScaffolds_ = p->bAssemblyViewShowConsistentFwdRevPairsBetweenDifferentScaffolds_;
  bShowRestrictionDigestCutSites_ = p->bAssemblyViewShowRestrictionDigestCutSites_;
  bShowLegsOnSquares_ = p->bAssemblyViewShowLegsOnSquaresForConsistentFwdRevPairs_;
  nWhichInconsistentFwdRevPairs_ = nWhichInconsistentFwdRevPairsFromSetting(p->soAssemblyViewShowWhichInconsistentFwdRevPairs_);
  bDoNotShowSpecifiedTemplates_ = false;

  // 4-6: the window and its widgets
  if (!pfnMakeAssemblyViewDisplay_)
    throw ProgramLogicError("the assembly view has no screen layer in this program");
  pDisplay_ = pfnMakeAssemblyViewDisplay_(this);

  // 7: colour records
  const ColorDefaults* c = ColorDefaults::pGlobalColorDefaults_;
  assemblyViewDisplay* d = pDisplay_;
  // Every colour uses "black" as its second text except the contig names, which take their own
  // background setting.
  pGuiColorTextContigs_ = d->pMakeColor(c->soColorAssemblyViewContigs_, "black");
  pGuiColorTextContigNames_ =
      d->pMakeColor(c->soColorAssemblyViewContigNamesForeground_, c->soColorAssemblyViewContigNamesBackground_);
  pGuiColorTextConsistentFwdRevPairs_ = d->pMakeColor(c->soColorAssemblyViewConsistentFwdRevPairs_, "black");
  pGuiColorTextConsistentFwdRevPairDepth_ = d->pMakeColor(c->soColorAssemblyViewConsistentFwdRevPairDepth_, "black");
  pGuiColorTextTooFewConsistentFwdRevPairs_ =
      d->pMakeColor(c->soColorAssemblyViewTooFewConsistentFwdRevPairs_, "black");
  pGuiColorTextConsistentGapSpanningFwdRevPair_ =
      d->pMakeColor(c->soColorAssemblyViewConsistentGapSpanningFwdRevPair_, "black");
  pGuiColorTextInconsistentFwdRevPair_ = d->pMakeColor(c->soColorAssemblyViewInconsistentFwdRevPair_, "black");
  pGuiColorTextScale_ = d->pMakeColor(c->soColorAssemblyViewScale_, "black");
  pGuiColorTextScaleNumbers_ = d->pMakeColor(c->soColorAssemblyViewScaleNumbers_, "black");
  pGuiColorTextHighlight_ = d->pMakeColor(c->soColorAssemblyViewHighlight_, "black");
  pGuiColorTextDirectSequenceMatches_ = d->pMakeColor(c->soColorAssemblyViewDirectSequenceMatches_, "black");
  pGuiColorTextInvertedSequenceMatches_ = d->pMakeColor(c->soColorAssemblyViewInvertedSequenceMatches_, "black");
  pGuiColorTextReadDepth_ = d->pMakeColor(c->soColorAssemblyViewReadDepth_, "black");
  pGuiColorTextDiscrepanciesNotIndels_ = d->pMakeColor(c->soColorAssemblyViewDiscrepanciesNotIndels_, "black");
  pGuiColorTextDiscrepanciesIndels_ = d->pMakeColor(c->soColorAssemblyViewDiscrepanciesIndels_, "black");
  const RWCString* apDigest[10] = {&c->soColorAssemblyViewConsistentRestrictionDigestFragment1_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment2_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment3_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment4_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment5_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment6_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment7_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment8_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment9_,
                                   &c->soColorAssemblyViewConsistentRestrictionDigestFragment10_};
  for (int n = 0; n < 10; ++n) apGuiColorTextDigestFragment_[n] = d->pMakeColor(*apDigest[n], "black");
  pGuiColorTextCloneEnd_ = d->pMakeColor(c->soColorAssemblyViewCloneEnd_, "black");
  pGuiColorTextRestrictionFragmentPairTooFarApart_ = d->pMakeColor(c->soColorRestrictionFragmentPairTooFarApart_, "black");

  // 8: the shell appears, busy
  d->popUp();
  d->showBusy(true);

  // 9-10: the scaffolds, quietly, and the contigs' scaffold numbers
  const bool bPrintPairs = p->bPrintContigEndPairInfo_;
  // Contig-end pair printing is switched off while the scaffolds are found, and the setting is
  // restored on success and on failure alike.
  p->bPrintContigEndPairInfo_ = false;
  try {
    pAssembly_->getScaffolds(aScaffolds_);
  } catch (...) {
    p->bPrintContigEndPairInfo_ = bPrintPairs;
    d->showBusy(false);
    throw;
  }
  p->bPrintContigEndPairInfo_ = bPrintPairs;
  setContigScaffolds();

  // 11
  readFileOfTemplatesToNotShowIfItExists();

  // 12: nothing to show
  if (aScaffolds_.length() == 0) {
    d->showBusy(false);
    delete this;
    openIncludeContigsDialog();
    popupErrorMessage(
        "All contigs were excluded by user-settable criteria so there are no scaffolds.  Use the \"Which Contigs to "
        "Show in Assembly View\" window to change the parameters");
    return;
  }

  // 13: positions, pairs, zoom, rows and scroll bars
  try {
    pAssembly_->setAllPaddedPositionsArrays();
    if (bShowConsistentFwdRevPairDepth_)
      pAssembly_->figureOutConsistentForwardReversePairDepthOfAllContigs(bDoNotShowSpecifiedTemplates_);
    pAssembly_->filterInconsistentFwdRevPairs();
  } catch (...) {
    d->showBusy(false);
    throw;
  }
  // Safe to index because step 12 returned on an empty list; the scaffolds are longest first, so
  // index 0 gives L.
  nLongestScaffoldLength_ = aScaffolds_[0]->nScaffoldLength_;
  // The order matters: the zoom uses L, the tick width uses the zoom, and the scroll bars need the
  // rows arranged.
  dPixelsPerBase_ = dCalculateInitialZoomFactor();
  lWidthOfScaleTicks_ = lCalculateWidthOfScaleTicks();
  arrangeScaffoldsOnScreen();
  setHorizontalScrollBar();
  setVerticalScrollBar();

  // 14-16
  d->showBusy(false);
  // Must be set before drawEverything, which draws nothing while it is false.
  bWindowComplete_ = true;
  drawEverything(true, false);
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  if (pSorVel) pSorVel->pAssemblyView_ = this;
  d->windowComplete();
  d->setMenuItemLabel(eHideOrShowTagsItem, p->bAssemblyViewShowTags_ ? "Hide All Tags" : "Show Selected Tags");
  d->setMenuItemLabel(eDigestFragmentsItem, bShowRestrictionDigestCutSites_ ? "Hide Digest Fragments" : "Digest Fragments");
  if (bReadDepthFromAceClipping())
    displayMessageAtBottom(
        "Loaded -nophd: read qualities unknown, so the read depth counts each read over its ace file's QA clipping");
}

void assemblyView::setContigScaffolds() {
  // Every contig is reset to -1 first, so a contig left out of all scaffolds keeps -1. The others
  // get their scaffold's index, for example 2 for a contig in aScaffolds_[2].
  for (int c = 0; c < pAssembly_->nNumContigs(); ++c) pAssembly_->pGetContig(c)->nScaffoldNumber_ = -1;
  for (int s = 0; s < aScaffolds_.length(); ++s) {
    clScaffold* pScaffold = aScaffolds_[s];
    for (int c = 0; c < pScaffold->aContigs_.length(); ++c) pScaffold->aContigs_[c]->nScaffoldNumber_ = s;
  }
}

// Later layers are drawn over earlier ones. bRecalculate also recomputes pair glyphs, arcs and tag
// lines, and records the test lines. bClearFirst wipes the drawing area first.
void assemblyView::drawEverything(bool bRecalculate, bool bClearFirst) {
  if (!bWindowComplete_ || !pDisplay_) return;
  sorvelParameters* p = pCP();
  if (bClearFirst) pDisplay_->clearDrawingArea();
  drawFwdRevPairs(bRecalculate);
  if (bShowConsistentFwdRevPairDepth_) drawFwdRevPairDepth();
  drawRepeats(bRecalculate);
  drawScaffolds();
  drawCloneEnds();
  if (p->bAssemblyViewShowReadDepth_) drawReadDepth();
  if (p->bAssemblyViewShowMultipleHighQualityDiscrepancies_) drawMultipleDiscrepancies();
  // after every graph, so that none is drawn over its labels
  drawReadDepthScaleAllScaffolds();
  if (p->bAssemblyViewShowTags_) {
    if (bRecalculate) calculateTagLines();
    drawTags();
  }
  // Digest fragments are drawn only when switched on and at least one digest window is open.
  if (bShowRestrictionDigestCutSites_ && SorVel::pGlobalSorVel_ && SorVel::pGlobalSorVel_->apGuiDisplayDigest_.length() > 0)
    drawRestrictionDigestFragments();
  pDisplay_->flush();
  // Test event lines are written only on a recalculating redraw.
  if (bRecalculate) {
    RWCString so;
    so += soFormat("redraw scaffolds %d rows %d pixelsPerBase %.6f bandHeight %d scroll %d %d triangles %d lines %d "
                    "squares %d matches %d",
                    aScaffolds_.length(), nNumberOfScaffoldRows_, dPixelsPerBase_, nPixelsAboveContigBar_,
                    nHorizontalScrollPosition_, nVerticalScrollPosition_, aArrayOfFwdRevPairTriangles_.length(),
                    aArrayOfFwdRevPairLines_.length(), aArrayOfFwdRevPairSquares_.length(), aSeqMatches_.length());
    so += " descriptions";
    for (int s = 0; s < aScaffolds_.length(); ++s) so += " " + aScaffolds_[s]->soGetDescription();
    recordAssemblyViewEvent(so);
    recordAssemblyViewEvent(soFormat("bars in window %d %d:", nGetAssemblyViewWindowWidth(),
                                     nGetAssemblyViewWindowHeight()) + " " +
                            soGetContigBarsInWindow());
    // a pixel on a pair glyph, for tests that click one
    if (aArrayOfFwdRevPairTriangles_.length() > 0) {
      const viewPoint& apex = aArrayOfFwdRevPairTriangles_[0]->xpoints_[1];
      recordAssemblyViewEvent(soFormat("first triangle apex at %d %d", apex.x, apex.y));
    }
    // and one on a sequence match's arc (its middle)
    for (int n = 0; n < aSeqMatches_.length(); ++n) {
      const seqMatch* pMatch = aSeqMatches_[n];
      if (pMatch->nScaffold_[0] < 0 || pMatch->nScaffold_[1] < 0 || !pMatch->bArcVisible_[0] ||
          pMatch->nArcPoints_[0] < 2)
        continue;
      const float* c = pMatch->fArcCoefficients_[0];
      const double t = 0.5;
      // The arc is a cubic in t, with x from c[0..3] and y from c[4..7]. At t = 0.5 this gives x =
      // 0.125·c0 + 0.25·c1 + 0.5·c2 + c3, and adding 0.5 before the int cast rounds non-negative
      // values to the nearest pixel.
      const double x = c[0] * t * t * t + c[1] * t * t + c[2] * t + c[3];
      const double y = c[4] * t * t * t + c[5] * t * t + c[6] * t + c[7];
      recordAssemblyViewEvent(soFormat("first match arc point at %d %d", static_cast<int>(x + 0.5),
                                       static_cast<int>(y + 0.5)));
      break;
    }
  }
}

void assemblyView::userPushedIncludeContigs() { openIncludeContigsDialog(); }

void assemblyView::userPushedWhichTagsToShow() {
  // Does nothing when no tag-types dialog hook is installed.
  if (getAssemblyViewHooks().pfnOpenTagTypesDialog) getAssemblyViewHooks().pfnOpenTagTypesDialog(this);
}
