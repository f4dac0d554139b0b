// One trace pane: making and unmaking it, where its columns stand, what it
// draws and in which order (traces, cursor line, called bases, scale,
// consensus, editable row), its colours, and how it scrolls.
#include "tedwin.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_set>

#include "colorMode.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "tag.h"
#include "tagTypes.h"
#include "tedWinDisplay.h"
#include "teditor.h"
#include "teditorDisplay.h"
#include "tracefile.h"
#include "vek_exception.h"

// The pointer starts null, and every TedWin constructor throws a failed assertion until a display
// maker has been installed.
TedWinDisplay* (*TedWin::pfnMakeTedWinDisplay_)(TedWin* pTedWin, int nRow, bool bShowAllTraces, bool bShowABIBases,
                                                bool bShowOmbryBases, bool bShowConsensus, bool bShowFragmentBases,
                                                bool bShowFragmentPositions, bool bShowScrollBar) = nullptr;

namespace {

// A function-local static, so the set exists before its first use. It holds each pane from
// construction until its destructor, or its failed constructor, erases it, which lets bIsAlive
// test a pointer without dereferencing it.
std::unordered_set<const TedWin*>& livePanes() {
  static std::unordered_set<const TedWin*> a;
  return a;
}

}  // namespace

bool TedWin::bIsAlive(const TedWin* pTedWin) { return livePanes().count(pTedWin) > 0; }

TedWin::TedWin(Teditor* pTeditor, int nConsPos, LocatedFragment* pRead, int nRow, bool bShowAllTraces)
    : pTeditor_(pTeditor),
      pGuiTedWin_(nullptr),
      pLocatedFragment_(pRead),
      bEditMadeHere_(false),
      aGuiColorTextArray_(0, nullptr, "TedWin::aGuiColorTextArray_"),
      nGuiColorTextArrayOffset_(0) {
  if (!pfnMakeTedWinDisplay_) throwFailedAssertion("tedwin.cpp", __LINE__, "pfnMakeTedWinDisplay_ != nullptr");
  pRead->readTraces(false);
  const sorvelParameters* pCP = pContigWinParameters();
  // The chromatogram's called bases are shown only in pane mode, only when the parameter asks for
  // them, and only when the read's chemistry is neither "solexa" nor "454".
  const bool bABI = !bShowAllTraces && pCP->bShowABIBasesInTraceWindow_ && pRead->soChemistry_ != "solexa" &&
                    pRead->soChemistry_ != "454";
  // The flags passed are ABI bases, caller bases, consensus, read bases, read positions and scroll
  // bar. A show-all-traces pane keeps only its read bases.
  pGuiTedWin_ = pfnMakeTedWinDisplay_(this, nRow, bShowAllTraces, bABI, !bShowAllTraces, !bShowAllTraces, true,
                                      !bShowAllTraces, !bShowAllTraces);
  // The pane joins the window's list and the live set before the steps that can throw; the catch
  // below undoes both.
  pTeditor_->dapTedWins_.append(this);
  livePanes().insert(this);
  try {
    // The slider spans all trace points, which is 0 for a read without a trace file, and its width
    // is the number of points the window shows.
    pGuiTedWin_->guiTedWinResetSlider(0, 0, nNumberOfTracePoints(), pGuiTedWin_->nGetTraceWindowPointsWide());
    // Only a pane-mode pane centres itself on the position it was opened for.
    if (!bShowAllTraces) scrollToConsPosInCenter(nConsPos);
    updateReadSense();
    pContigWinGet()->drawSequencingDirectionArrow(pRead);
  } catch (...) {
    // A pane that could not be set up is not left in the window.
    const int nIndex = pTeditor_->dapTedWins_.indexByPointers(this);
    if (nIndex >= 0) pTeditor_->dapTedWins_.removeAt(static_cast<size_t>(nIndex));
    // The master is switched after removal, so no remaining pane is left following a pane that no
    // longer exists.
    if (pTeditor_->pGuiTedWinScrollMaster_ == pGuiTedWin_) pTeditor_->changeToADifferentScrollMaster();
    pGuiTedWin_->unmanageFrame();
    // A constructor that throws runs no destructor, so the display is deleted here instead.
    delete pGuiTedWin_;
    livePanes().erase(this);
    throw;
  }
}

TedWin::~TedWin() {
  // The pane leaves the live set first. The destructor does not take it out of the window's list;
  // callers remove it from the list before deleting it.
  livePanes().erase(this);
  delete pGuiTedWin_;
  pGuiTedWin_ = nullptr;
  // the read's arrow in the aligned reads window no longer says "traces up"
  // (a failure to draw it must not escape the destructor)
  try {
    if (ContigWin* pContigWin = pContigWinGet()) pContigWin->drawSequencingDirectionArrow(pLocatedFragment_);
  } catch (...) {
  }
}

ContigWin* TedWin::pContigWinGet() const { return pTeditor_->pContigWin_; }

int TedWin::nNumberOfTracePoints() const {
  // Without a trace file the pane counts 0 points.
  return pLocatedFragment_->pTraceFile_ ? pLocatedFragment_->pTraceFile_->nNumberOfPoints_ : 0;
}

namespace {

// Converts a consensus position to the read's 1-based aligned index and returns that base's peak
// point. Example: with alignment start 100, position 103 is index 4.
int nPeak(const LocatedFragment* pRead, int nConsPos) {
  return pRead->nGetPointPos(nConsPos - pRead->nGetAlignStart() + 1);
}

// The alignment's ends are inclusive.
bool bOnRead(const LocatedFragment* pRead, int nConsPos) {
  return pRead->nGetAlignStart() <= nConsPos && nConsPos <= pRead->nGetAlignEnd();
}

}  // namespace

bool TedWin::bColumnsOfPointsShown(int& nStart, int& nEnd) const {
  // The visible points are L through L + width - 1. These are mapped to the consensus columns
  // whose bases fall among them, and the result is false when there are none.
  const int L = pGuiTedWin_->nLeftMostPoint_;
  bool bNone = true;
  pLocatedFragment_->getRangeOfConsensusPositions(L, L + pGuiTedWin_->nGetTraceWindowPointsWide() - 1, nStart, nEnd,
                                                  bNone);
  return !bNone && nStart <= nEnd;
}

bool TedWin::bCursorOnThisRead() const {
  const EditCursor& cursor = pContigWinGet()->editCursor_;
  // The null test stops an unset cursor from matching.
  return cursor.pLocFrag_ == pLocatedFragment_ && cursor.pLocFrag_ != nullptr;
}

// ---- positions ----

void TedWin::setBasePixelPositions() {
  // Positions are cleared first, so a pane with no visible columns is left with none. The drawing
  // methods that check bAnyBasePixelPositions then do nothing.
  pGuiTedWin_->clearBasePixelPositions();
  int s = 0, e = 0;
  if (!bColumnsOfPointsShown(s, e)) return;
  pGuiTedWin_->nLeftMostConsPos_ = s;
  for (int p = s; p <= e; ++p) pGuiTedWin_->guiSetBasePixelPosition(p, nPeak(pLocatedFragment_, p));
}

bool TedWin::bScrolledOffScreen() const {
  const int L = pGuiTedWin_->nLeftMostPoint_;
  // A pane is off screen when its whole point span ends before point 0 or starts after the last
  // point. With 1000 points and a width of 400, a left point of -400 is off screen and -399 is
  // not.
  return L + pGuiTedWin_->nGetTraceWindowPointsWide() - 1 < 0 || L > nNumberOfTracePoints() - 1;
}

void TedWin::clearTedWin() {
  TedWinDisplay* g = pGuiTedWin_;
  if (g->bShowABIBases_) g->guiClearWindow(eABICalledBases);
  if (g->bShowOmbryBases_) g->guiClearWindow(eOmbryCalledBases);
  // A consensus row drawn into the window's header is shared, so a single pane does not clear it.
  if (g->bShowConsensus_ && !g->bDrawsIntoHeader_) g->guiClearWindow(eConsensusBase);
  g->guiClearWindow(eFragmentBase);
  g->guiClearWindow(eScale);
  g->clearTracesWindow();
}

// ---- drawing ----

void TedWin::drawBasesAndTraces(bool bSetBasePixelPositions) {
  if (bScrolledOffScreen()) return;
  // Traces are drawn before the cursor line so the line sits on top of them.
  drawTraces();
  drawVerticalLineThroughTraces();
  TedWinDisplay* g = pGuiTedWin_;
  int s = 0, e = 0;
  // With no columns visible the text rows are emptied but the traces drawn above stay.
  if (!bColumnsOfPointsShown(s, e)) {
    g->guiClearWindow(eScale);
    if (g->bShowConsensus_ && !g->bDrawsIntoHeader_) g->guiClearWindow(eConsensusBase);
    g->guiClearWindow(eFragmentBase);
    if (g->bShowOmbryBases_) g->guiClearWindow(eOmbryCalledBases);
    if (g->bShowABIBases_) g->guiClearWindow(eABICalledBases);
    recordStateForTests();
    return;
  }
  if (g->bShowOmbryBases_) drawCalledBases(eOmbryCalledBases);
  if (g->bShowABIBases_) drawCalledBases(eABICalledBases);
  // Callers that have just scrolled have already set the positions, so they pass false.
  if (bSetBasePixelPositions) setBasePixelPositions();
  drawScale(false, g->bShowFragmentPositions_);
  if (pTeditor_->bShowAllTraces()) {
    // In show-all-traces mode only the master pane draws the shared scale and consensus, so they
    // are drawn once per refresh.
    if (pTeditor_->pGuiTedWinScrollMaster_ == g) pTeditor_->drawScaleAndConsensusForShowAllTraces();
  } else if (g->bShowConsensus_) {
    drawConsensusBases();
  }
  drawFragmentBases();
  recordStateForTests();
}

void TedWin::drawTraces() {
  if (bScrolledOffScreen()) return;
  // The traces are drawn dashed for a read whose traces are fake. After clearing, the four
  // channels are drawn in turn.
  pGuiTedWin_->maybeChangeTracesDashedOrNot(pLocatedFragment_->bFakeTraces_);
  pGuiTedWin_->clearTracesWindow();
  for (char c : {'A', 'C', 'G', 'T'}) pGuiTedWin_->drawTrace(c);
}

void TedWin::drawCalledBases(eTeditorType eType) {
  TedWinDisplay* g = pGuiTedWin_;
  if (eType == eABICalledBases && !g->bShowABIBases_) return;
  if (eType == eOmbryCalledBases && !g->bShowOmbryBases_) return;
  // The row is cleared before the off-screen test so that a pane scrolled away shows an empty row.
  g->guiClearWindow(eType);
  if (bScrolledOffScreen()) return;
  const int L = g->nLeftMostPoint_;
  const int R = L + g->nGetTraceWindowPointsWide() - 1;
  int nFirst = 0, nLast = 0;
  bool bNone = true;
  if (eType == eABICalledBases) {
    const Sequence& seq = pLocatedFragment_->pTraceFile_->seqABICalledBases_;
    // Nothing is drawn when the chromatogram has no called bases or its peak positions are marked
    // 'n'; bNone then stays true.
    if (seq.length() > 0 && seq.cWhichPeakPositionsAreUsed_ != 'n')
      seq.getIndexRangeFromPointPositions(L, R, nFirst, nLast, bNone);
  } else {
    pLocatedFragment_->getRangeOfOmbryCalledPositions(L, R, nFirst, nLast, bNone);
  }
  if (bNone) return;
  drawCalledBases(nFirst, nLast, eType);
}

void TedWin::drawCalledBases(int nFirst, int nLast, eTeditorType eType) {
  bool bFirst = true;
  // Pads are skipped. bFirst marks the first base actually drawn, not the first index in the
  // range.
  for (int i = nFirst; i <= nLast; ++i) {
    bool bPad = false;
    char c = 0;
    GuiColorText* pColor = nullptr;
    int nPeakPoint = 0;
    getCalledBaseAndColor(i, bPad, c, pColor, nPeakPoint, eType);
    if (bPad) continue;
    pGuiTedWin_->guiDrawBaseAtPeakPosition(eType, nPeakPoint, c, pColor, bFirst);
    bFirst = false;
  }
}

void TedWin::getCalledBaseAndColor(int nIndex, bool& bPad, char& cBase, GuiColorText*& pColor, int& nPeakPoint,
                                   eTeditorType eType) {
  if (eType == eABICalledBases) {
    const Sequence& seq = pLocatedFragment_->pTraceFile_->seqABICalledBases_;
    cBase = seq[nIndex].cBase_;
    nPeakPoint = seq.nGetPointPos(nIndex);
  } else {
    // The caller's calls come from its own sequence when the read has one, otherwise from the read
    // itself, and are upper-cased. The chromatogram's calls are not upper-cased, but their colour
    // lookup ignores case.
    const Sequence* pSeq =
        pLocatedFragment_->pSeqOmbryCalledBases_ ? pLocatedFragment_->pSeqOmbryCalledBases_ : pLocatedFragment_;
    cBase = static_cast<char>(std::toupper(static_cast<unsigned char>((*pSeq)[nIndex].cBase_)));
    nPeakPoint = pSeq->nGetPointPos(nIndex);
  }
  bPad = cBase == '*';
  pColor = pGetGuiColorTextForCalledBase(cBase);
}

GuiColorText* TedWin::pGetGuiColorTextForCalledBase(char c) const {
  // Any character other than A, C, G, T or '*' takes the N colour.
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A':
      return TedWinDisplay::pGuiColorTextA_;
    case 'C':
      return TedWinDisplay::pGuiColorTextC_;
    case 'G':
      return TedWinDisplay::pGuiColorTextG_;
    case 'T':
      return TedWinDisplay::pGuiColorTextT_;
    case '*':
      return TedWinDisplay::pGuiColorTextPad_;
    default:
      return TedWinDisplay::pGuiColorTextN_;
  }
}

void TedWin::getFragBaseAndColor(int nConsPos, Ntide& nt, GuiColorText*& pColor) {
  nt = pLocatedFragment_->ntGetFragFromConsPos(nConsPos);
  char c = 0;
  // Only the colour is kept from this call; the base comes from the read.
  pContigWinGet()->GetColorAndBaseForRead(pLocatedFragment_, nConsPos, pColor, c);
}

void TedWin::getHighlightedBaseAndColor(int nConsPos, Ntide& nt, GuiColorText*& pColor) {
  nt = pLocatedFragment_->ntGetFragFromConsPos(nConsPos);
  pColor = TedWinDisplay::pGuiColorTextHighlightedA_;
}

GuiColorText* TedWin::pGetGuiColorTextForSameAsContigWin(int nConsPos) {
  return pContigWinGet()->pColorMode_->pGuiColorTextGet(pLocatedFragment_, nConsPos);
}

GuiColorText* TedWin::pGetGuiColorTextForTag(int nConsPos) const {
  // Positions are looked up relative to the loaded range. With offset 100 and 50 entries, position
  // 149 is entry 49 and position 150 gives null.
  const int k = nConsPos - nGuiColorTextArrayOffset_;
  if (k < 0 || k >= aGuiColorTextArray_.length()) return nullptr;
  return aGuiColorTextArray_[static_cast<size_t>(k)];
}

bool TedWin::bMustLoadGuiColorTextArrayForTags() const { return pContigWinGet()->bColorModeShowsReadTags(); }

void TedWin::loadGuiColorTextArrayForTags(int nStart, int nEnd) {
  nGuiColorTextArrayOffset_ = nStart;
  // A reversed range gives an empty array.
  aGuiColorTextArray_.reshape(static_cast<size_t>(std::max(nEnd - nStart + 1, 0)));
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  // Without global tag types the array is sized but no tag colours are set.
  if (!pTypes) return;
  for (int n = 0; n < pLocatedFragment_->aTags_.length(); ++n) {
    tag* pTag = pLocatedFragment_->aTags_[static_cast<size_t>(n)];
    if (!pTypes->bShowAllTags_ && pTypes->bAreTagsOfThisTypeHidden(pTag->soType_)) continue;
    int a = 0, b = 0;
    if (!pTag->bTagIsOnScreen(nStart, nEnd, a, b)) continue;
    for (int p = a; p <= b; ++p) {
      GuiColorText*& pEntry = aGuiColorTextArray_[static_cast<size_t>(p - nStart)];
      // A position that already holds a colour from an earlier tag takes the overlap colour.
      pEntry = pEntry ? pTypes->pGetGuiColorTextForTagsOverlap() : pTypes->pGetGuiColorTextForTag(pTag);
    }
  }
}

void TedWin::drawConsensusBases() {
  if (bScrolledOffScreen() || !pGuiTedWin_->bAnyBasePixelPositions()) return;
  int s = 0, e = 0;
  // Uses the range saved by the last setBasePixelPositions, so positions must have been set since
  // the last scroll.
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  drawConsensusBases(s, e);
}

void TedWin::drawConsensusBases(int nStart, int nEnd) {
  TedWinDisplay* g = pGuiTedWin_;
  if (!g->bShowConsensus_ || bScrolledOffScreen()) return;
  ContigWin* pContigWin = pContigWinGet();
  // The first pass draws every base with its background. The second redraws only tagged columns: a
  // half-character tag colour, then the base again without background so the tag shows beneath it.
  g->guiClearWindow(eConsensusBase);
  for (int p = nStart; p <= nEnd; ++p) {
    GuiColorText* pColor = nullptr;
    char c = 0;
    pContigWin->GetColorAndBaseForConsensus(p, pColor, c);
    g->guiDrawBaseAtSavedPixelPosition(eConsensusBase, p, c, pColor);
  }
  // Consensus tag colours come from the window-wide array, reloaded here for this range.
  pTeditor_->loadConsensusGuiColorTextArray(nStart, nEnd);
  for (int p = nStart; p <= nEnd; ++p) {
    GuiColorText* pTagColor = pTeditor_->pGetConsensusGuiColorText(p);
    if (!pTagColor) continue;
    GuiColorText* pColor = nullptr;
    char c = 0;
    pContigWin->GetColorAndBaseForConsensus(p, pColor, c);
    g->guiDrawHalfCharacterTagAtSavedPixelPosition(eConsensusBase, p, pTagColor);
    g->guiDrawBaseWithoutBackgroundAtSavedPixelPosition(eConsensusBase, p, c, pColor);
  }
  g->guiDrawConsSepLine();
  drawCursor(true);
}

void TedWin::drawFragmentBases() {
  if (bScrolledOffScreen() || !pGuiTedWin_->bAnyBasePixelPositions()) return;
  int s = 0, e = 0;
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  drawFragmentBases(s, e);
}

void TedWin::drawFragmentBases(int nStart, int nEnd) {
  TedWinDisplay* g = pGuiTedWin_;
  if (bScrolledOffScreen()) return;
  // Read tags are loaded only when the colour mode of the aligned reads window shows them.
  const bool bTags = bMustLoadGuiColorTextArrayForTags();
  if (bTags) loadGuiColorTextArrayForTags(nStart, nEnd);
  g->guiClearWindow(eFragmentBase);
  for (int p = nStart; p <= nEnd; ++p) {
    Ntide nt;
    GuiColorText* pColor = nullptr;
    getFragBaseAndColor(p, nt, pColor);
    const char c = nt.cGetBaseUpperOrLower();
    g->guiDrawBaseAtSavedPixelPosition(eFragmentBase, p, c, pColor);
    if (!bTags) continue;
    if (GuiColorText* pTagColor = pGetGuiColorTextForTag(p)) {
      g->guiDrawHalfCharacterTagAtSavedPixelPosition(eFragmentBase, p, pTagColor);
      g->guiDrawBaseWithoutBackgroundAtSavedPixelPosition(eFragmentBase, p, c, pColor);
    }
  }
  // The cursor and highlight are drawn last so that they cover the bases below.
  drawCursor(true);
  drawHighlightedRegion();
}

void TedWin::drawScale(bool bShared, bool bConsensusNumbers) {
  if (bScrolledOffScreen() || !pGuiTedWin_->bAnyBasePixelPositions()) return;
  int s = 0, e = 0;
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  drawScale(s, e, bShared, bConsensusNumbers);
}

void TedWin::drawScale(int nStart, int nEnd, bool bShared, bool bConsensusNumbers) {
  TedWinDisplay* g = pGuiTedWin_;
  // Only a pane that draws into the window's header has the shared scale.
  if (bShared && !g->bDrawsIntoHeader_) return;
  if (bScrolledOffScreen()) return;
  g->guiClearWindow(bShared ? eShowAllTracesScale : eScale);
  g->guiDrawScaleLine(bShared);
  const LocatedFragment* pRead = pLocatedFragment_;
  Contig* pContig = pRead->pContig_;
  const bool bCountPads = pContigWinParameters()->bCountPads_;
  const int a = pRead->nGetAlignStart();
  // The read number of the first column, then one step per read base that
  // is not a pad (down for a complemented read).
  int nReadNumber = 0;
  // With pads counted, the number is the aligned index, counted from the other end for a
  // complemented read. Otherwise it is the unpadded position in the read's own orientation.
  // Example: alignment start 100, first column 102, pads counted, forward read gives 3.
  if (bCountPads)
    nReadNumber = pRead->bComplemented_ ? pRead->nComplementPaddedIndex(nStart - a + 1) : nStart - a + 1;
  else
    nReadNumber = pRead->nOrientedUnpaddedFragPosFromConsPos(nStart);
  const int nReadStep = pRead->bComplemented_ ? -1 : 1;
  for (int p = nStart; p <= nEnd; ++p) {
    if (p > nStart) {
      // The number advances only past a read base that counts, so a pad in the read repeats the
      // number.
      if (bCountPads || !pRead->ntGetFragFromConsPos(p - 1).bIsPad()) nReadNumber += nReadStep;
    }
    // When pads are not counted, consensus pad columns get no tick, though the read number has
    // already advanced.
    if (!bCountPads && pContig->ntGetCons(p).cBase_ == '*') continue;
    const int nConsNumber = bCountPads ? p : pContig->nUnpaddedIndex(p);
    // Every fifth consensus number gets a long tick and its numbers. For example, 10 is labelled
    // and 11 is not. The read number shown is whatever it is at that column.
    const bool bMajor = nConsNumber % 5 == 0;
    g->guiDrawScaleTick(p, bMajor, bShared);
    if (!bMajor) continue;
    if (bConsensusNumbers) g->guiDrawScaleNumber(nConsNumber, p, eConsensusScale, bShared);
    if (!bShared) g->guiDrawScaleNumber(nReadNumber, p, eReadScale, false);
  }
}

void TedWin::drawCursor(bool bShow) {
  if (!bCursorOnThisRead() || bScrolledOffScreen() || !pGuiTedWin_->bAnyBasePixelPositions()) return;
  // The cursor is drawn only when it is on this read and within the saved columns.
  const int p = pContigWinGet()->editCursor_.nConsPos_;
  int s = 0, e = 0;
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  if (p < s || p > e) return;
  TedWinDisplay* g = pGuiTedWin_;
  const char c = pLocatedFragment_->ntGetFragFromConsPos(p).cGetBaseUpperOrLower();
  // While the blinking cursor is shown the base takes the cursor colour. Otherwise its normal
  // colour and any tag overlay are restored.
  if (bShow && pContigWinGet()->pGuiContigWin_->bBlinkCursorShown()) {
    g->guiDrawBaseAtSavedPixelPosition(eFragmentBase, p, c, TedWinDisplay::pGuiColorTextForConsCursor_);
    return;
  }
  Ntide nt;
  GuiColorText* pColor = nullptr;
  getFragBaseAndColor(p, nt, pColor);
  g->guiDrawBaseAtSavedPixelPosition(eFragmentBase, p, c, pColor);
  if (!bMustLoadGuiColorTextArrayForTags()) return;
  // The tag array is reloaded for the whole visible range, even though only the cursor column is
  // redrawn.
  loadGuiColorTextArrayForTags(s, e);
  if (GuiColorText* pTagColor = pGetGuiColorTextForTag(p)) {
    g->guiDrawHalfCharacterTagAtSavedPixelPosition(eFragmentBase, p, pTagColor);
    g->guiDrawBaseWithoutBackgroundAtSavedPixelPosition(eFragmentBase, p, c, pColor);
  }
}

void TedWin::drawVerticalLineThroughTraces() {
  const EditCursor& cursor = pContigWinGet()->editCursor_;
  // The line marks the cursor's consensus position in every pane whose read spans it, not only in
  // the cursor's read.
  if (cursor.bIsSet()) drawVerticalLineThroughTraces(cursor.nConsPos_);
}

void TedWin::drawVerticalLineThroughTraces(int nConsPos) {
  if (!bOnRead(pLocatedFragment_, nConsPos) || bScrolledOffScreen()) return;
  const int nPoint = nPeak(pLocatedFragment_, nConsPos);
  const int L = pGuiTedWin_->nLeftMostPoint_;
  // A peak outside the pane's visible points draws no line.
  if (nPoint < L || nPoint > L + pGuiTedWin_->nGetTraceWindowPointsWide() - 1) return;
  pGuiTedWin_->guiDrawVerticalLineThroughTraces(nPoint);
}

// ---- scrolling ----

void TedWin::scrollToConsPos(int nConsPos) {
  // The position is clamped to the alignment, and the pane starts at the point after that base's
  // left boundary, so the base becomes the leftmost column. Nothing is drawn here.
  const int p = std::max(pLocatedFragment_->nGetAlignStart(), std::min(nConsPos, pLocatedFragment_->nGetAlignEnd()));
  const int L = pLocatedFragment_->nGetLeftPointBoundaryForBase(p) + 1;
  pGuiTedWin_->nLeftMostPoint_ = L;
  pGuiTedWin_->setScrollBarPosition(L);
  setBasePixelPositions();
}

void TedWin::scrollToConsPosAndRefresh(int nConsPos) {
  scrollToConsPos(nConsPos);
  drawBasesAndTraces(false);
  if (!pTeditor_->bScrollTogether_) return;
  // When panes scroll together, this pane becomes the master and the others are aligned to it and
  // redrawn. In show-all-traces mode the list's consensus is aligned to it first.
  pTeditor_->pGuiTedWinScrollMaster_ = pGuiTedWin_;
  if (pTeditor_->bShowAllTraces()) pGuiTedWin_->alignScrollingWindowConsensusToThisTrace();
  pTeditor_->alignAllTracesToMaster();
  pTeditor_->refreshAllTedWins(false);
}

void TedWin::scrollToConsPosInCenter(int nConsPos) {
  const int a = pLocatedFragment_->nGetAlignStart();
  // A position off the read is taken to the read's nearer end.
  const int p = std::max(a, std::min(nConsPos, pLocatedFragment_->nGetAlignEnd()));
  // The target left point is half a window before the position's peak.
  const int nTarget = nPeak(pLocatedFragment_, p) - pGuiTedWin_->nGetTraceWindowPointsWide() / 2;
  int nStart = a;
  // Walks left until a peak falls before the target; the column after it starts the window.
  // Example: width 400 and peak 1000 give a target of 800, so if column c has peak 790 the start
  // is c + 1. If no peak falls before the target, the window starts at the alignment start.
  for (int c = p; c >= a; --c) {
    if (nPeak(pLocatedFragment_, c) < nTarget) {
      nStart = c + 1;
      break;
    }
  }
  scrollToConsPos(nStart);
}

void TedWin::scrollTedWin(int nLeftPoint) {
  // The left point is set first because the off-screen test reads it. A pane scrolled off screen
  // is only cleared, and its scroll bar is not moved.
  pGuiTedWin_->nLeftMostPoint_ = nLeftPoint;
  if (bScrolledOffScreen()) {
    clearTedWin();
    return;
  }
  pGuiTedWin_->setScrollBarPosition(nLeftPoint);
  setBasePixelPositions();
  drawBasesAndTraces(false);
}

void TedWin::userMovedScrollBar(int nLeftPoint) {
  scrollTedWin(nLeftPoint);
  if (!pTeditor_->bScrollTogether_) return;
  // The pane the user moved becomes the master, and the other panes follow it.
  pTeditor_->pGuiTedWinScrollMaster_ = pGuiTedWin_;
  pTeditor_->alignAllTracesToMaster();
  pTeditor_->refreshAllTedWins(false);
}

void TedWin::userChangedHorizontalMagnification() {
  pGuiTedWin_->resizeSlider();
  setBasePixelPositions();
  drawBasesAndTraces(false);
  if (!pTeditor_->bScrollTogether_) return;
  // The same master change applies after a magnification change, since the point width has
  // changed.
  pTeditor_->pGuiTedWinScrollMaster_ = pGuiTedWin_;
  pTeditor_->alignAllTracesToMaster();
  pTeditor_->refreshAllTedWins(false);
}

void TedWin::refreshAfterCompContig() {
  const int T = nNumberOfTracePoints();
  const int W = pGuiTedWin_->nGetTraceWindowPointsWide();
  // Mirrors the visible span for the complemented read. Example: 1000 points, width 200 and left
  // 100 give 700, so 700..899 shows what 100..299 showed. The value is then held between 0 and
  // points minus width.
  int nLeft = T - (pGuiTedWin_->nLeftMostPoint_ + W);
  if (nLeft < 0)
    nLeft = 0;
  else
    nLeft = std::min(nLeft, T - W);
  scrollTedWin(nLeft);
  updateReadSense();
}

void TedWin::automaticallyScroll() {
  const int nStep = pContigWinParameters()->nWhenUserScrollsOffWindowBasesToScrollEachTime_;
  // Without visible columns there is nothing to step from, so the bell sounds.
  if (!pGuiTedWin_->bAnyBasePixelPositions()) {
    pGuiTedWin_->ringBell();
    return;
  }
  int s = 0, e = 0;
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  const int a = pLocatedFragment_->nGetAlignStart();
  if (pGuiTedWin_->bScrollingLeft_) {
    // Scrolling left moves the start back one step, refused with the bell if that would pass the
    // alignment start.
    if (s - nStep < a)
      pGuiTedWin_->ringBell();
    else
      scrollToConsPosAndRefresh(s - nStep);
  } else {
    // Scrolling right checks the last column plus the step against the alignment end, then moves
    // the start on by the step.
    if (e + nStep > pLocatedFragment_->nGetAlignEnd())
      pGuiTedWin_->ringBell();
    else
      scrollToConsPosAndRefresh(s + nStep);
  }
}

// ---- cursor, keys, tags, undo button ----

void TedWin::updateReadSense() {
  if (pLocatedFragment_->bComplemented_)
    pGuiTedWin_->setReadSenseReverse();
  else
    pGuiTedWin_->setReadSenseForward();
}

void TedWin::setFragCursor(int nConsPos) {
  pContigWinGet()->moveCursorToFragPos(nConsPos, pLocatedFragment_);
  // All traces are redrawn to erase the old cursor lines before the line at the new position is
  // drawn.
  pTeditor_->drawTracesOfAllTedWins();
  pTeditor_->drawVerticalLineThroughTracesOfAllTedWins(nConsPos);
}

void TedWin::setConsCursor(int nConsPos) { pContigWinGet()->moveCursorToConsPos(nConsPos); }

bool TedWin::bCursorVisible() const {
  const EditCursor& cursor = pContigWinGet()->editCursor_;
  // Only needs the cursor to be set and within the saved columns, whichever read it is on.
  if (!cursor.bIsSet() || !pGuiTedWin_->bAnyBasePixelPositions()) return false;
  int s = 0, e = 0;
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  return s <= cursor.nConsPos_ && cursor.nConsPos_ <= e;
}

void TedWin::userPushedArrowKey(bool bLeft) {
  if (!bCursorOnThisRead()) return;
  const int nNew = pContigWinGet()->editCursor_.nConsPos_ + (bLeft ? -1 : 1);
  // The cursor may not leave the read's alignment.
  if (!bOnRead(pLocatedFragment_, nNew)) {
    pGuiTedWin_->ringBell();
    return;
  }
  setFragCursor(nNew);
  bool bAtEdge = true;
  if (pGuiTedWin_->bAnyBasePixelPositions()) {
    int s = 0, e = 0;
    pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
    // Reaching the first or last visible column, or having no columns, counts as the edge.
    bAtEdge = nNew <= s || nNew >= e;
  }
  // Puts the new position about 12 columns from the left, since scrollToConsPos clamps at the
  // alignment start.
  if (bAtEdge) scrollToConsPosAndRefresh(nNew - 12);
}

void TedWin::popupTags(int nPixelX) {
  const int p = pGuiTedWin_->nConsPosFromPixelX(nPixelX);
  int k = 0;
  for (int n = 0; n < pLocatedFragment_->aTags_.length(); ++n) {
    tag* pTag = pLocatedFragment_->aTags_[static_cast<size_t>(n)];
    // Every tag covering the clicked column opens a window, numbered 0, 1, … in tag order so they
    // are placed apart.
    if (pTag->nPaddedConsPosStart_ <= p && p <= pTag->nPaddedConsPosEnd_)
      pTeditor_->pGuiTeditor_->popupTagInfo(pTag, k++);
  }
}

void TedWin::setUndoButtonState() {
  // The flag is cleared after use, so the button is active once after an edit here and turns off
  // at the next call unless another edit is made.
  if (bEditMadeHere_) {
    pGuiTedWin_->activateUndoButton();
    bEditMadeHere_ = false;
  } else {
    pGuiTedWin_->deactivateUndoButton();
  }
  recordStateForTests();
}

// ---- the test seam ----

void TedWin::recordStateForTests() const {
  // Does nothing unless SORVEL_TEST_EVENTS is set.
  if (!getenv("SORVEL_TEST_EVENTS")) return;
  const TedWinDisplay* g = pGuiTedWin_;
  // -666 marks a value absent: no columns shown, or the cursor on another read. "-" stands for an
  // empty base row.
  int s = -666, e = -666, nCentre = -666;
  RWCString soBases;
  if (g->bAnyBasePixelPositions()) {
    g->getSavedRangeOfConsensusPositions(s, e);
    // The centre is the column under the middle pixel of the trace area.
    nCentre = g->nConsPosFromPixelX(g->nGetTraceWindowPixelWidth() / 2);
    for (int p = s; p <= e; ++p) soBases.append(pLocatedFragment_->ntGetFragFromConsPos(p).cGetBaseUpperOrLower());
  }
  const EditCursor& cursor = pContigWinGet()->editCursor_;
  RWCString so = "trace pane " + pLocatedFragment_->soGetName() + " row " +
                 RWCString(static_cast<long>(pTeditor_->dapTedWins_.indexByPointers(const_cast<TedWin*>(this)))) +
                 " left " + RWCString(static_cast<long>(g->nLeftMostPoint_)) + " points " +
                 RWCString(static_cast<long>(g->nGetTraceWindowPointsWide())) + " columns " +
                 RWCString(static_cast<long>(s)) + " " + RWCString(static_cast<long>(e)) + " centre " +
                 RWCString(static_cast<long>(nCentre)) + " cursor " +
                 RWCString(static_cast<long>(bCursorOnThisRead() ? cursor.nConsPos_ : -666)) + " master " +
                 (pTeditor_->pGuiTedWinScrollMaster_ == g ? "yes" : "no") + " undo " +
                 (g->bUndoButtonSensitive_ ? "on" : "off") + " bases " + (soBases.isNull() ? RWCString("-") : soBases) +
                 " " + g->soGeometryForTests();
  recordTestEvent(so);
  // The pane's line is followed by the window's line.
  pTeditor_->recordStateForTests();
}
