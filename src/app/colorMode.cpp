/*
 * Picks the colour record for each base drawn in the contig window. makeColorModes builds each
 * colouring mode once, and each mode asks the supplied maker for all its records up front. At draw
 * time a mode chooses among those records by whether the base is dimmed, whether it supplies the
 * consensus, whether it agrees with it, and its quality band or edit mark.
 */
#include "colorMode.h"

#include <cctype>

#include "colorDefaults.h"
#include "contig.h"
#include "locatedFragment.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "vek_exception.h"

namespace {

ColorDefaults* pColors() {
  ColorDefaults* p = ColorDefaults::pGlobalColorDefaults_;
  // Every mode's constructor reads its colour names here, so the global defaults must exist before
  // makeColorModes runs.
  VEK_ASSERT(p != nullptr);
  return p;
}

bool bAgrees(const LocatedFragment* pLocFrag, int nConsPos) {
  const char cRead = pLocFrag->ntGetFragFromConsPos(nConsPos).cGetBase();
  const char cCons = pLocFrag->pContig_->ntGetCons(nConsPos).cGetBase();
  // The comparison ignores case, so a read's 'a' agrees with a consensus 'A'.
  return toupper(static_cast<unsigned char>(cRead)) == toupper(static_cast<unsigned char>(cCons));
}

// Dimmed bases in the quality and edited modes borrow the match mode's clipped-ends record;
// makeColorModes builds the match mode first.
GuiColorText* pClippedEndsOfMatchMode() { return getColorModes().pColorMeansMatch_->pClippedEnds_; }

// The colour settings of the record in force, in the order of ColorDefaults.
RWCString sorvelResources::*const apResourceColors[] = {
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_COLOR_DEFAULT(position)(&sorvelResources::member, )
#include "sorvelSettings.def"
#undef SORVEL_SETTING
};
// The table has one member pointer per colour setting, which keeps pMakeColorDefaults's indexes
// within it.
static_assert(sizeof(apResourceColors) / sizeof(apResourceColors[0]) == ColorDefaults::nNumberOfColors,
              "one entry per colour setting");

}  // namespace

ColorDefaults* pMakeColorDefaults(sorvelResources* pResources) {
  ColorDefaults* pColors = new ColorDefaults;
  // Without resources the object keeps its own initial colour names; otherwise colour n is copied
  // from the resource member at entry n.
  if (pResources)
    for (int n = 0; n < ColorDefaults::nNumberOfColors; ++n) pColors->soColor(n) = pResources->*apResourceColors[n];
  return pColors;
}

int nGetQualityBand(int nQuality) {
  // Bands are five wide up to 39, so 23 gives 4; 40 to 97 share band 8, 98 is 9, and 99 or more is
  // 10. Negative values count as 0.
  if (nQuality < 0) nQuality = 0;
  if (nQuality <= 39) return nQuality / 5;
  if (nQuality <= 97) return 8;
  if (nQuality == 98) return 9;
  return 10;
}

bool bBaseIsDimmed(const LocatedFragment* pLocFrag, int nConsPos) {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // With no parameters object, low-quality ends are not dimmed and unaligned ends are.
  const bool bDimLowQuality = pCP ? pCP->bDimLowQualityEndsOfReads_ : false;
  const bool bDimUnaligned = pCP ? pCP->bDimUnalignedEndsOfReads_ : true;
  // Either test is enough to dim. The clip bounds themselves stay bright, so a base exactly at
  // nQualityClipStart_ is not dimmed.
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

colorModes& getColorModes() {
  static colorModes modes;
  return modes;
}

ColorMode::ColorMode(colorRecordMaker pfnMake)
    : pGuiColorTextCursor_(pfnMake(pColors()->soColorMode_editCursorForeground_,
                                   pColors()->soColorMode_editCursorBackground_)) {}

ColorMeansMatch::ColorMeansMatch(colorRecordMaker pfnMake)
    : ColorMode(pfnMake),
      pSame_(pfnMake(pColors()->soColorMeansMatch_same_, "Black")),
      pDifferent_(pfnMake(pColors()->soColorMeansMatch_different_, "Black")),
      pConsensus_(pfnMake(pColors()->soColorMeansMatch_consensus_, "Black")),
      pLowQualConsensus_(pfnMake(pColors()->soColorMeansMatch_lowQualConsensus_, "Black")),
      pClippedEnds_(pfnMake(pColors()->soColorMeansMatch_clippedEnds_, "Black")) {}

GuiColorText* ColorMeansMatch::pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) {
  // A read base that supplies the consensus at this position is coloured as consensus; when it is
  // also dimmed, it gets the low-quality consensus record.
  const bool bSuppliesConsensus =
      pLocFrag->pContig_->baseSegArray_.bIsInBaseSegment(nConsPos, pLocFrag);
  if (bBaseIsDimmed(pLocFrag, nConsPos)) return bSuppliesConsensus ? pLowQualConsensus_ : pClippedEnds_;
  if (bSuppliesConsensus) return pConsensus_;
  return bAgrees(pLocFrag, nConsPos) ? pSame_ : pDifferent_;
}

GuiColorText* ColorMeansMatch::pGuiColorTextGetForeground(LocatedFragment*, int) { return nullptr; }

ColorMeansQuality::ColorMeansQuality(colorRecordMaker pfnMake) : ColorMode(pfnMake) {
  ColorDefaults* p = pColors();
  // The band colours in band order; the last two are for qualities 98 and 99, which get their own
  // agree and disagree records.
  const RWCString* apBandColors[nBands + 2] = {
      &p->soColorMeansQuality0_4_,   &p->soColorMeansQuality5_9_,   &p->soColorMeansQuality10_14_,
      &p->soColorMeansQuality15_19_, &p->soColorMeansQuality20_24_, &p->soColorMeansQuality25_29_,
      &p->soColorMeansQuality30_34_, &p->soColorMeansQuality35_39_, &p->soColorMeansQuality40_97_,
      &p->soColorMeansQuality98_,    &p->soColorMeansQuality99_};
  for (int n = 0; n < nBands; ++n) {
    apDisagree_[n] = pfnMake(p->soColorMeansQualityDisagree_, *apBandColors[n]);
    apAgree_[n] = pfnMake(p->soColorMeansQualityAgree_, *apBandColors[n]);
  }
  pDisagree98_ = pfnMake(p->soColorMeansQualityDisagree_, *apBandColors[9]);
  pDisagree99_ = pfnMake(p->soColorMeansQualityDisagree_, *apBandColors[10]);
  pAgree98_ = pfnMake(p->soColorMeansQualityAgree_, *apBandColors[9]);
  pAgree99_ = pfnMake(p->soColorMeansQualityAgree_, *apBandColors[10]);
  // The consensus array covers every band, including 98 and 99, so nGetQualityBand can index it
  // directly.
  for (int n = 0; n < nBands + 2; ++n)
    apConsensus_[n] = pfnMake(p->soColorMeansQualityConsensusForeground_, *apBandColors[n]);
}

GuiColorText* ColorMeansQuality::pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) {
  if (bBaseIsDimmed(pLocFrag, nConsPos)) return pClippedEndsOfMatchMode();
  const Ntide nt = pLocFrag->ntGetFragFromConsPos(nConsPos);
  // An 'x' base counts as quality 0, so it takes the lowest band. For example, an agreeing base of
  // quality 98 falls in band 9 and gets pAgree98_.
  const int nQuality = nt.cGetBase() == 'x' ? 0 : nt.ucGetQuality();
  const int nBand = nGetQualityBand(nQuality);
  if (bAgrees(pLocFrag, nConsPos))
    return nBand < nBands ? apAgree_[nBand] : (nBand == 9 ? pAgree98_ : pAgree99_);
  return nBand < nBands ? apDisagree_[nBand] : (nBand == 9 ? pDisagree98_ : pDisagree99_);
}

GuiColorText* ColorMeansQuality::pGuiColorTextGetForeground(LocatedFragment* pLocFrag,
                                                            int nConsPos) {
  if (bBaseIsDimmed(pLocFrag, nConsPos)) return pClippedEndsOfMatchMode();
  // The foreground ignores quality and uses the band-0 record for agreement or disagreement.
  return bAgrees(pLocFrag, nConsPos) ? apAgree_[0] : apDisagree_[0];
}

GuiColorText* ColorMeansQuality::pGetGuiColorTextForConsensus(Contig* pContig, int nConsPos) {
  return apConsensus_[nGetQualityBand(pContig->ntGetCons(nConsPos).ucGetQuality())];
}

GuiColorText* ColorMeansQuality::pGuiColorTextGetBackgroundAgree(int nQuality) {
  // Only qualities up to 97 are accepted, which keeps 98 and 99 out of this lookup; negative ones
  // fall into band 0.
  VEK_ASSERT(nQuality <= 97);
  return apAgree_[nGetQualityBand(nQuality)];
}

ColorMeansEdited::ColorMeansEdited(colorRecordMaker pfnMake) : ColorMode(pfnMake) {
  ColorDefaults* p = pColors();
  pDisagreeUnedited_ =
      pfnMake(p->soColorMeansEditedDisagree_, p->soColorMeansEditedUnedited_);
  pDisagree98_ = pfnMake(p->soColorMeansEditedDisagree_, p->soColorMeansEdited98_);
  pDisagree99_ = pfnMake(p->soColorMeansEditedDisagree_, p->soColorMeansEdited99_);
  pAgreeUnedited_ = pfnMake(p->soColorMeansEditedAgree_, p->soColorMeansEditedUnedited_);
  pAgree98_ = pfnMake(p->soColorMeansEditedAgree_, p->soColorMeansEdited98_);
  pAgree99_ = pfnMake(p->soColorMeansEditedAgree_, p->soColorMeansEdited99_);
}

GuiColorText* ColorMeansEdited::pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) {
  if (bBaseIsDimmed(pLocFrag, nConsPos)) return pClippedEndsOfMatchMode();
  const int nQuality = pLocFrag->ntGetFragFromConsPos(nConsPos).ucGetQuality();
  if (bAgrees(pLocFrag, nConsPos))
    return nQuality == 99 ? pAgree99_ : (nQuality == 98 ? pAgree98_ : pAgreeUnedited_);
  return nQuality == 99 ? pDisagree99_ : (nQuality == 98 ? pDisagree98_ : pDisagreeUnedited_);
}

GuiColorText* ColorMeansEdited::pGuiColorTextGetForeground(LocatedFragment* pLocFrag,
                                                           int nConsPos) {
  return pGuiColorTextGet(pLocFrag, nConsPos);
}

void makeColorModes(colorRecordMaker pfnMake) {
  colorModes& modes = getColorModes();
  // Only the first call builds the modes; later calls return at once and keep the first maker.
  if (modes.pColorMeansMatch_) return;
  modes.pfnMakeColorRecord_ = pfnMake;
  modes.pColorMeansMatch_ = new ColorMeansMatch(pfnMake);
  modes.pColorMeansQuality_ = new ColorMeansQuality(pfnMake);
  modes.pColorMeansEdited_ = new ColorMeansEdited(pfnMake);
  modes.pColorMeansQualityAndTags_ = new ColorMeansQualityAndTags(pfnMake);
  modes.pColorMeansEditedAndTags_ = new ColorMeansEditedAndTags(pfnMake);
}
