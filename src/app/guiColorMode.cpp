/*
 * Picks the colour record for one read base at a padded consensus position in each colour mode,
 * and builds every record once when the modes are made. Each mode first asks bBaseIsDimmed, which
 * reads the dimming settings. The quality and edited modes then draw a dimmed base with the
 * clipped-ends record of the match mode, fetched through the application object at draw time.
 * Quality bands from nGetQualityBand index the arrays that the ColorMeansQuality constructor
 * fills. Colour names come from the global ColorDefaults, which must exist before any mode is
 * constructed.
 */
#include "guiColorMode.h"

#include <cctype>

#include "colorDefaults.h"
#include "contig.h"
#include "guiApp.h"
#include "locatedFragment.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

ColorDefaults* pColors() {
  ColorDefaults* p = ColorDefaults::pGlobalColorDefaults_;
  VEK_ASSERT(p != nullptr);
  return p;
}

// The comparison ignores case, so a lowercase read base agrees with an uppercase consensus base.
// The cast to unsigned char keeps toupper defined for negative chars.
bool bAgrees(const LocatedFragment* pLocFrag, int nConsPos) {
  const char cRead = pLocFrag->ntGetFragFromConsPos(nConsPos).cGetBase();
  const char cCons = pLocFrag->pContig_->ntGetCons(nConsPos).cGetBase();
  return toupper(static_cast<unsigned char>(cRead)) == toupper(static_cast<unsigned char>(cCons));
}

GuiColorText* pClippedEndsOfMatchMode() {
  return GuiApp::pGetGuiApp()->pColorMeansMatch_->pClippedEnds_;
}

}  // namespace

// Negative qualities count as 0. For example, 23 gives 23 / 5 = 4 (the 20-24 band), 40 through 97
// give 8, 98 gives 9, and 99 or more gives 10.
int nGetQualityBand(int nQuality) {
  if (nQuality < 0) nQuality = 0;
  if (nQuality <= 39) return nQuality / 5;
  if (nQuality <= 97) return 8;
  if (nQuality == 98) return 9;
  return 10;
}

// Without global parameters, low-quality ends are not dimmed but unaligned ends are.
bool bBaseIsDimmed(const LocatedFragment* pLocFrag, int nConsPos) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const bool bDimLowQuality = pCP ? pCP->bDimLowQualityEndsOfReads_ : false;
  const bool bDimUnaligned = pCP ? pCP->bDimUnalignedEndsOfReads_ : true;
  if (bDimLowQuality &&
      (pLocFrag->bNoHighQualitySegment_ || nConsPos < pLocFrag->nQualityClipStart_ ||
       nConsPos > pLocFrag->nQualityClipEnd_))
    return true;
  if (bDimUnaligned &&
      (pLocFrag->bWholeReadUnaligned_ || nConsPos < pLocFrag->nAlignClipStart_ ||
       nConsPos > pLocFrag->nAlignClipEnd_))
    return true;
  return false;
}

ColorMode::ColorMode()
    : pGuiColorTextCursor_(new GuiColorText(pColors()->soColorMode_editCursorForeground_,
                                            pColors()->soColorMode_editCursorBackground_)) {}

ColorMeansMatch::ColorMeansMatch()
    : pSame_(new GuiColorText(pColors()->soColorMeansMatch_same_, "Black")),
      pDifferent_(new GuiColorText(pColors()->soColorMeansMatch_different_, "Black")),
      pConsensus_(new GuiColorText(pColors()->soColorMeansMatch_consensus_, "Black")),
      pLowQualConsensus_(new GuiColorText(pColors()->soColorMeansMatch_lowQualConsensus_, "Black")),
      pClippedEnds_(new GuiColorText(pColors()->soColorMeansMatch_clippedEnds_, "Black")) {}

// A dimmed base that supplies the consensus (inside its base segment) gets the
// low-quality-consensus record, and any other dimmed base gets the clipped-ends record. An
// undimmed base-segment base is drawn as consensus whether or not it agrees.
GuiColorText* ColorMeansMatch::pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) {
  const bool bSuppliesConsensus =
      pLocFrag->pContig_->baseSegArray_.bIsInBaseSegment(nConsPos, pLocFrag);
  if (bBaseIsDimmed(pLocFrag, nConsPos)) return bSuppliesConsensus ? pLowQualConsensus_ : pClippedEnds_;
  if (bSuppliesConsensus) return pConsensus_;
  return bAgrees(pLocFrag, nConsPos) ? pSame_ : pDifferent_;
}

// This is always null in match mode.
GuiColorText* ColorMeansMatch::pGuiColorTextGetForeground(LocatedFragment*, int) { return nullptr; }

ColorMeansQuality::ColorMeansQuality() {
  ColorDefaults* p = pColors();
  // The table is indexed by band: 0..8 for the nine bands, 9 for 98 and 10 for 99. Only the
  // consensus array takes all eleven; agree and disagree keep 98 and 99 in named fields.
  const RWCString* apBandColors[nBands + 2] = {
      &p->soColorMeansQuality0_4_,   &p->soColorMeansQuality5_9_,   &p->soColorMeansQuality10_14_,
      &p->soColorMeansQuality15_19_, &p->soColorMeansQuality20_24_, &p->soColorMeansQuality25_29_,
      &p->soColorMeansQuality30_34_, &p->soColorMeansQuality35_39_, &p->soColorMeansQuality40_97_,
      &p->soColorMeansQuality98_,    &p->soColorMeansQuality99_};
  for (int n = 0; n < nBands; ++n) {
    apDisagree_[n] = new GuiColorText(p->soColorMeansQualityDisagree_, *apBandColors[n]);
    apAgree_[n] = new GuiColorText(p->soColorMeansQualityAgree_, *apBandColors[n]);
  }
  pDisagree98_ = new GuiColorText(p->soColorMeansQualityDisagree_, *apBandColors[9]);
  pDisagree99_ = new GuiColorText(p->soColorMeansQualityDisagree_, *apBandColors[10]);
  pAgree98_ = new GuiColorText(p->soColorMeansQualityAgree_, *apBandColors[9]);
  pAgree99_ = new GuiColorText(p->soColorMeansQualityAgree_, *apBandColors[10]);
  for (int n = 0; n < nBands + 2; ++n)
    apConsensus_[n] = new GuiColorText(p->soColorMeansQualityConsensusForeground_, *apBandColors[n]);
}

GuiColorText* ColorMeansQuality::pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) {
  if (bBaseIsDimmed(pLocFrag, nConsPos)) return pClippedEndsOfMatchMode();
  const Ntide nt = pLocFrag->ntGetFragFromConsPos(nConsPos);
  // A base 'x' is treated as quality 0 whatever quality is stored. Band 9 selects the 98 records
  // and band 10 the 99 records.
  const int nQuality = nt.cGetBase() == 'x' ? 0 : nt.ucGetQuality();
  const int nBand = nGetQualityBand(nQuality);
  if (bAgrees(pLocFrag, nConsPos))
    return nBand < nBands ? apAgree_[nBand] : (nBand == 9 ? pAgree98_ : pAgree99_);
  return nBand < nBands ? apDisagree_[nBand] : (nBand == 9 ? pDisagree98_ : pDisagree99_);
}

GuiColorText* ColorMeansQuality::pGuiColorTextGetForeground(LocatedFragment* pLocFrag,
                                                            int nConsPos) {
  if (bBaseIsDimmed(pLocFrag, nConsPos)) return pClippedEndsOfMatchMode();
  // Band 0 is enough here because every agree record shares one foreground colour, and so does
  // every disagree record.
  return bAgrees(pLocFrag, nConsPos) ? apAgree_[0] : apDisagree_[0];
}

GuiColorText* ColorMeansQuality::pGetGuiColorTextForConsensus(Contig* pContig, int nConsPos) {
  // nGetQualityBand yields 0..10, which fits the eleven entries of apConsensus_.
  return apConsensus_[nGetQualityBand(pContig->ntGetCons(nConsPos).ucGetQuality())];
}

GuiColorText* ColorMeansQuality::pGuiColorTextGetBackgroundAgree(int nQuality) {
  // The assertion keeps the band at 8 or below, inside the nine entries of apAgree_. A quality of
  // 98 or 99 would give band 9 or 10, past its end.
  VEK_ASSERT(nQuality <= 97);
  return apAgree_[nGetQualityBand(nQuality)];
}

ColorMeansEdited::ColorMeansEdited() {
  ColorDefaults* p = pColors();
  pDisagreeUnedited_ =
      new GuiColorText(p->soColorMeansEditedDisagree_, p->soColorMeansEditedUnedited_);
  pDisagree98_ = new GuiColorText(p->soColorMeansEditedDisagree_, p->soColorMeansEdited98_);
  pDisagree99_ = new GuiColorText(p->soColorMeansEditedDisagree_, p->soColorMeansEdited99_);
  pAgreeUnedited_ = new GuiColorText(p->soColorMeansEditedAgree_, p->soColorMeansEditedUnedited_);
  pAgree98_ = new GuiColorText(p->soColorMeansEditedAgree_, p->soColorMeansEdited98_);
  pAgree99_ = new GuiColorText(p->soColorMeansEditedAgree_, p->soColorMeansEdited99_);
}

// Only qualities 99 and 98 have their own records; every other quality, 'x' bases included, counts
// as unedited.
GuiColorText* ColorMeansEdited::pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) {
  if (bBaseIsDimmed(pLocFrag, nConsPos)) return pClippedEndsOfMatchMode();
  const int nQuality = pLocFrag->ntGetFragFromConsPos(nConsPos).ucGetQuality();
  if (bAgrees(pLocFrag, nConsPos))
    return nQuality == 99 ? pAgree99_ : (nQuality == 98 ? pAgree98_ : pAgreeUnedited_);
  return nQuality == 99 ? pDisagree99_ : (nQuality == 98 ? pDisagree98_ : pDisagreeUnedited_);
}

GuiColorText* ColorMeansEdited::pGuiColorTextGetForeground(LocatedFragment* pLocFrag,
                                                           int nConsPos) {
  // In edited mode the foreground record is the same as the full record.
  return pGuiColorTextGet(pLocFrag, nConsPos);
}

// The two tag modes run their base classes' constructors, so each gets its own set of records.
void makeColorModes(GuiApp* pGuiApp) {
  pGuiApp->pColorMeansMatch_ = new ColorMeansMatch;
  pGuiApp->pColorMeansQuality_ = new ColorMeansQuality;
  pGuiApp->pColorMeansEdited_ = new ColorMeansEdited;
  pGuiApp->pColorMeansQualityAndTags_ = new ColorMeansQualityAndTags;
  pGuiApp->pColorMeansEditedAndTags_ = new ColorMeansEditedAndTags;
}
