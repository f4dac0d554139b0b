// The colours of an aligned reads window: the colour mode that colours the
// read bases, the runs of neighbouring bases that share one colour record
// (each drawn with one call), and the tag colours of a line with the runs
// of tag bars and of tagged letters drawn over them.
#include <algorithm>

#include "colorMode.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "tag.h"
#include "tagTypes.h"

// ---- colour modes ----

void ContigWin::setColorMode(ColorMode* pColorMode) {
  // The window's mode is only a pointer to one of the shared colour modes; refreshing the window
  // and its trace window is what makes a new mode show.
  pColorMode_ = pColorMode;
  refreshContigWinAndTeditor();
}

// Each picks one of the records from getColorModes(); the tag tests below compare against these
// same pointers.
void ContigWin::colorMeansMatch() { setColorMode(getColorModes().pColorMeansMatch_); }
void ContigWin::colorMeansQuality() { setColorMode(getColorModes().pColorMeansQuality_); }
void ContigWin::colorMeansEdited() { setColorMode(getColorModes().pColorMeansEdited_); }
void ContigWin::colorMeansQualityAndTags() { setColorMode(getColorModes().pColorMeansQualityAndTags_); }
void ContigWin::colorMeansEditedAndTags() { setColorMode(getColorModes().pColorMeansEditedAndTags_); }

bool ContigWin::bColorModeShowsReadTags() const {
  const colorModes& modes = getColorModes();
  // Read tags show only in the two tag modes, decided by pointer identity and not by what the mode
  // draws.
  return pColorMode_ == modes.pColorMeansQualityAndTags_ || pColorMode_ == modes.pColorMeansEditedAndTags_;
}

// Consensus tags show in every mode except the quality-only one.
bool ContigWin::bColorModeShowsConsensusTags() const { return pColorMode_ != getColorModes().pColorMeansQuality_; }

void ContigWin::GetColorAndBaseForRead(LocatedFragment* pRead, int nConsPos, GuiColorText*& pColor, char& cBase) {
  cBase = pRead->ntGetFragFromConsPos(nConsPos).cGetBaseUpperOrLower();
  pColor = pColorMode_->pGuiColorTextGet(pRead, nConsPos);
}

void ContigWin::GetColorAndBaseForConsensus(int nConsPos, GuiColorText*& pColor, char& cBase) {
  cBase = pContig_->ntGetCons(nConsPos).cGetBaseUpperOrLower();
  // The consensus is always coloured by the quality mode, whatever mode the window is in.
  pColor = getColorModes().pColorMeansQuality_->pGetGuiColorTextForConsensus(pContig_, nConsPos);
}

// ---- colour words ----

bool ContigWin::bGetNextColorWordForRead(LocatedFragment* pRead, int& nColumn, int nLastColumn, int& nWordColumn,
                                         RWCString& soWord, GuiColorText*& pColor) {
  // Window column c shows padded position L + c, so a read starting at S with length n covers
  // columns S - L to S + n - 1 - L; for example, L = 100, S = 95, n = 20 gives columns -5 to 14.
  const int L = nLeftEdgeConsensusPosition_;
  const int S = pRead->nGetAlignStart();
  int nLast = std::min(nLastColumn, S + pRead->length() - L - 1);
  int nFirst = std::max(nColumn, S - L);
  if (nLast < nFirst) return false;
  // Columns left of the window are cut off only after the overlap test; with the example above and
  // nColumn 0, the word starts at column 0.
  nFirst = std::max(nFirst, 0);
  nWordColumn = nFirst;
  nLast = std::min(nLast, pContig_->nGetLastDisplayableContigPos() - L);
  if (nLast < nFirst) return false;

  char cBase = 0;
  GetColorAndBaseForRead(pRead, L + nFirst, pColor, cBase);
  soWord = RWCString(cBase);
  // A word grows only while the colour record is the very same pointer, so two records with equal
  // colours still split it.
  int nPos = L + nFirst + 1;
  for (; nPos <= L + nLast; ++nPos) {
    GuiColorText* pNext = nullptr;
    GetColorAndBaseForRead(pRead, nPos, pNext, cBase);
    if (pNext != pColor) break;
    soWord.append(cBase);
  }
  // nColumn becomes the first column not in the word (nLast + 1 when the word reached the end), so
  // repeated calls walk the line word by word.
  nColumn = nPos - L;
  return true;
}

bool ContigWin::bGetNextColorWordForConsensus(int& nColumn, int nLastColumn, int& nWordColumn, RWCString& soWord,
                                              GuiColorText*& pColor) {
  const int L = nLeftEdgeConsensusPosition_;
  // Consensus positions run from 1 to the contig's length, so its columns are 1 - L to length - L;
  // with L = 1, that is columns 0 to length - 1.
  const int nLast = std::min(nLastColumn, pContig_->length() - L);
  const int nFirst = std::max(std::max(nColumn, 1 - L), 0);
  if (nLast < nFirst) return false;
  nWordColumn = nFirst;
  char cBase = 0;
  GetColorAndBaseForConsensus(L + nFirst, pColor, cBase);
  soWord = RWCString(cBase);
  int nPos = L + nFirst + 1;
  for (; nPos <= L + nLast; ++nPos) {
    GuiColorText* pNext = nullptr;
    GetColorAndBaseForConsensus(nPos, pNext, cBase);
    if (pNext != pColor) break;
    soWord.append(cBase);
  }
  nColumn = nPos - L;
  return true;
}

// ---- tags ----

bool ContigWin::bIsOnScreen(int nStartPos, int nEndPos, int& nStartShown, int& nEndShown) const {
  // Both ends are inclusive padded positions; the range is clipped to the shown columns and is off
  // screen when nothing is left.
  nStartShown = std::max(nStartPos, nLeftEdgeConsensusPosition_);
  nEndShown = std::min(nEndPos, nGetLastShownConsensusPosition());
  return nStartShown <= nEndShown;
}

// The read is not used: read and consensus tags both hold padded consensus positions.
bool ContigWin::bTagIsOnScreen(tag* pTag, LocatedFragment*, int& nStartShown, int& nEndShown) const {
  return bIsOnScreen(pTag->nPaddedConsPosStart_, pTag->nPaddedConsPosEnd_, nStartShown, nEndShown);
}

namespace {

// Show-all overrides every per-type hiding.
bool bShownType(const tagTypes* pTypes, const tag* pTag) {
  return pTypes->bShowAllTags_ || !pTypes->bAreTagsOfThisTypeHidden(pTag->soType_);
}

}  // namespace

// Fills the array from the tags of a line, in their order: each shown
// column of a tag of a shown type gets the tag's colour (for an oligo on
// the consensus, its 3' end the oligo3PrimeEnd colour), or the overlap
// colour where an earlier tag already put one.
namespace {

template <class TagList>
void loadTagColours(ContigWin* pWin, const TagList& aTags, bool bConsensus) {
  const int L = pWin->nLeftEdgeConsensusPosition_;
  // Entry p - L holds the tag colour of padded position p; the array is as long as the number of
  // columns shown, or empty when none are.
  pWin->aguiColorTextArray_.reshape(static_cast<size_t>(std::max(pWin->nGetLastShownConsensusPosition() - L + 1, 0)));
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  // Without tag types, the array is sized but no tag colours are set.
  if (!pTypes) return;
  for (int n = 0; n < aTags.length(); ++n) {
    tag* pTag = aTags[n];
    int nStart = 0, nEnd = 0;
    if (!bShownType(pTypes, pTag) || !pWin->bTagIsOnScreen(pTag, nullptr, nStart, nEnd)) continue;
    GuiColorText* pColor = pTypes->pGetGuiColorTextForTag(pTag);
    const oligoTag* pOligo =
        bConsensus && pTag->soType_ == "oligo" ? dynamic_cast<const oligoTag*>(pTag) : nullptr;
    for (int p = nStart; p <= nEnd; ++p) {
      GuiColorText*& pEntry = pWin->aguiColorTextArray_[static_cast<size_t>(p - L)];
      // A column that already has a colour becomes the overlap colour, and every further tag
      // leaves it at the overlap colour; the 3' end colour applies only to a column no earlier tag
      // reached.
      if (pEntry)
        pEntry = pTypes->pGetGuiColorTextForTagsOverlap();
      else if (pOligo && pOligo->bIsThisThe3PrimeEnd(p))
        pEntry = pTypes->pGetGuiColorTextForTagType("oligo3PrimeEnd");
      else
        pEntry = pColor;
    }
  }
}

}  // namespace

void ContigWin::loadGuiColorTextArrayForTags(LocatedFragment* pRead) {
  loadTagColours(this, pRead->aTags_, false);
}

void ContigWin::loadGuiColorTextArrayForConsensusTags() {
  loadTagColours(this, pContig_->aConsensusTags_, true);
}

GuiColorText* ContigWin::pGetGuiColorTextForTag(int nConsPos) {
  // The array must have been loaded for this line, and nConsPos must be a shown position.
  return aguiColorTextArray_[static_cast<size_t>(nConsPos - nLeftEdgeConsensusPosition_)];
}

namespace {

// The columns of a line that a tag run may use: the read's bases, or the
// consensus.
void lineColumns(const ContigWin* pWin, bool bRead, const LocatedFragment* pRead, int& nBegin, int& nEnd) {
  const int L = pWin->nLeftEdgeConsensusPosition_;
  if (bRead) {
    nBegin = pRead->nGetAlignStart() - L;
    nEnd = pRead->nGetAlignEnd() - L;
  } else {
    nBegin = 1 - L;
    nEnd = pWin->pContig_->length() - L;
  }
}

}  // namespace

bool ContigWin::bGetNextTagOnLine(bool bRead, LocatedFragment* pRead, int& nColumn, int nLastColumn,
                                  int& nTagColumn, int& nChars, GuiColorText*& pColor) {
  int nBegin = 0, nEnd = 0;
  lineColumns(this, bRead, pRead, nBegin, nEnd);
  // Example: with entries null, A, A, B, null and nColumn 0, the call returns a run at column 1 of
  // 2 characters in colour A and sets nColumn to 3; the next call returns B.
  const int nLast = std::min({nLastColumn, nEnd, aguiColorTextArray_.length() - 1});
  int q = std::max({nColumn, nBegin, 0});
  while (q <= nLast && !aguiColorTextArray_[static_cast<size_t>(q)]) ++q;
  if (q > nLast) return false;
  pColor = aguiColorTextArray_[static_cast<size_t>(q)];
  int r = q + 1;
  while (r <= nLast && aguiColorTextArray_[static_cast<size_t>(r)] == pColor) ++r;
  nTagColumn = q;
  nChars = r - q;
  nColumn = r;
  return true;
}

bool ContigWin::bGetNextTaggedBasesForRead(LocatedFragment* pRead, int& nColumn, int nLastColumn, int& nTagColumn,
                                           RWCString& soBases, GuiColorText*& pColor) {
  int nBegin = 0, nEnd = 0;
  lineColumns(this, true, pRead, nBegin, nEnd);
  const int L = nLeftEdgeConsensusPosition_;
  const int nLast = std::min({nLastColumn, nEnd, aguiColorTextArray_.length() - 1});
  int q = std::max({nColumn, nBegin, 0});
  while (q <= nLast && !aguiColorTextArray_[static_cast<size_t>(q)]) ++q;
  if (q > nLast) return false;
  // Tagged letters use the mode's foreground colour rather than the tag colour.
  pColor = pColorMode_->pGuiColorTextGetForeground(pRead, L + q);
  soBases = RWCString(pRead->ntGetFragFromConsPos(L + q).cGetBaseUpperOrLower());
  int r = q + 1;
  // The run continues across tagged columns whatever their tag colours, and splits only where a
  // column is untagged or the foreground changes.
  while (r <= nLast && aguiColorTextArray_[static_cast<size_t>(r)] &&
         pColorMode_->pGuiColorTextGetForeground(pRead, L + r) == pColor) {
    soBases.append(pRead->ntGetFragFromConsPos(L + r).cGetBaseUpperOrLower());
    ++r;
  }
  nTagColumn = q;
  nColumn = r;
  return true;
}
