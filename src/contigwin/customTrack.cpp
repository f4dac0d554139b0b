// The custom tracks of an aligned reads window once read: their colours,
// the mapping of their reference positions to the window's columns, the
// drawing of BED gene models (rows of lines with names, strand arrows,
// exons, introns, untranslated and translated parts and the amino-acid
// translation) and of wig plots, and the splice sites navigation steps to.
#include "customTrack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "baseTables.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "sequenceUtilities.h"
#include "soAddCommas.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "customTrack.cpp";

// The do/while wrapper makes the macro behave as one statement, even after an unbraced if/else. A
// failure throws with this file's name and the line of the check.
#define TRACK_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion(szSource, __LINE__, text); \
  } while (0)

}  // namespace

// One set shared by every track, made on the first call. Each function pointer stays null until
// something installs a maker.
trackColorMakers& getTrackColorMakers() {
  static trackColorMakers makers;
  return makers;
}

customTrack::customTrack(int nTrackHeight, ContigWinDisplay* pGuiContigWin, const FileName& filTrackFile,
                         const RWCString& soSequenceName, int nReferenceStart, int nReferenceEnd)
    : nTrackHeight_(nTrackHeight),
      filTrackFile_(filTrackFile),
      soSequenceName_(soSequenceName),
      nReferenceStart_(nReferenceStart),
      nReferenceEnd_(nReferenceEnd),
      pGuiContigWin_(pGuiContigWin) {}

// Frees only the records this track made itself: its score greys and its default colour. A BED
// line's own colour is freed by its unique_ptr when apBedLines_ is destroyed. With no free
// function installed, nothing is freed.
customTrack::~customTrack() {
  void (*pfnFree)(GuiColorText*) = getTrackColorMakers().pfnFree;
  if (!pfnFree) return;
  for (GuiColorText* p : apGuiColorTextForScore_) pfnFree(p);
  if (pDefaultGuiColorText_) pfnFree(pDefaultGuiColorText_);
}

// ---- colours ----

int customTrack::nScoreBand(int nScore) {
  // Upper bounds of bands 0..7; anything above 944 falls in band 8. For example, a score of 500 is
  // above 499 and at most 611, so it is band 4; a score of 1000 is band 8, and a negative score is
  // band 0.
  static const int anUpper[] = {166, 277, 388, 499, 611, 722, 833, 944};
  for (int n = 0; n < 8; ++n)
    if (nScore <= anUpper[n]) return n;
  return 8;
}

// All nine entries are pushed even when no maker is installed (then they are null), so indexes
// 0..8 are always valid afterwards. Each grey is used for both the foreground and the background.
void customTrack::setGuiColorTextForScore() {
  static const char* const aszGreys[] = {"grey91", "grey84", "grey77", "grey73", "grey65",
                                         "grey58", "grey51", "grey45", "grey39"};
  auto pfn = getTrackColorMakers().pfnByName;
  for (const char* sz : aszGreys) apGuiColorTextForScore_.push_back(pfn ? pfn(sz, sz) : nullptr);
}

GuiColorText* customTrack::pGetGuiColorTextForScore(int nScore) {
  // Filled lazily; because the vector then holds nine entries, every band nScoreBand returns is a
  // valid index.
  if (apGuiColorTextForScore_.empty()) setGuiColorTextForScore();
  return apGuiColorTextForScore_[static_cast<size_t>(nScoreBand(nScore))];
}

GuiColorText* customTrack::pGetDefaultGuiColorText() {
  // Made once. Without a maker it stays null, and creation is tried again on each later call.
  if (!pDefaultGuiColorText_) {
    auto pfn = getTrackColorMakers().pfnByName;
    if (pfn) pDefaultGuiColorText_ = pfn("green", "red");
  }
  return pDefaultGuiColorText_;
}

// ---- positions ----

ContigWin* customTrack::pGetContigWin() const { return pGuiContigWin_ ? pGuiContigWin_->pContigWin_ : nullptr; }

Contig* customTrack::pGetContig() const {
  ContigWin* p = pGetContigWin();
  return p ? p->pContig_ : nullptr;
}

// The offset is nReferenceStart_ minus the contig's unpadded index of padded position 1. For
// example, with nReferenceStart_ 1000 and that index 1, the offset is 999, and unpadded 5 maps to
// reference 1004. A contig must be present.
int customTrack::nReferenceFromUnpadded(int nUnpadded) const {
  Contig* pContig = pGetContig();
  return nUnpadded + (nReferenceStart_ - pContig->nUnpaddedIndex(1));
}

int customTrack::nUnpaddedFromReference(int nReference) const {
  Contig* pContig = pGetContig();
  return nReference - (nReferenceStart_ - pContig->nUnpaddedIndex(1));
}

// Positions before the contig are returned unpadded, as they are. Positions past its end are
// counted on from the padded length. For example, with padded length 120 and unpadded length 100,
// u = 103 gives 123. Only positions inside the contig go through the pad table.
int customTrack::nPaddedFromReference(int nReference) const {
  Contig* pContig = pGetContig();
  const int u = nUnpaddedFromReference(nReference);
  if (u <= 0) return u;
  const int nUnpaddedEnd = pContig->nGetUnpaddedSeqLength();
  if (u > nUnpaddedEnd) return pContig->length() + (u - nUnpaddedEnd);
  return pContig->nPaddedIndex(u);
}

// Converts the first and last padded positions the window shows, so the range includes the
// unpadded bases between them.
bool customTrack::bGetShownReferenceRange(int& nRefLeft, int& nRefRight) const {
  ContigWin* pWin = pGetContigWin();
  if (!pWin || !pWin->pContig_) return false;
  const int L = pWin->nLeftEdgeConsensusPosition_;
  const int R = pWin->nGetLastShownConsensusPosition();
  nRefLeft = nReferenceFromUnpadded(pWin->pContig_->nUnpaddedIndex(L));
  nRefRight = nReferenceFromUnpadded(pWin->pContig_->nUnpaddedIndex(R));
  return true;
}

// Column 0 is the window's left edge; for example, padded 57 with left edge 50 gives column 7. The
// result is negative, or past the last column, for positions off screen.
int customTrack::nColumnOfReference(int nReference) const {
  return nPaddedFromReference(nReference) - pGetContigWin()->nLeftEdgeConsensusPosition_;
}

// ---- drawing ----

void customTrack::drawOneCustomTrack() {
  // The separator is always drawn. Only a wig track draws the track name here, since a BED track
  // labels each of its lines instead; any other type gets only the separator.
  pGuiContigWin_->guiCustomTrack_drawTrackSeparatorLineBelow(nBottomPixelY_);
  if (nTrackType_ == nWigFixedStep) {
    pGuiContigWin_->guiCustomTrack_drawTrackName(nTopPixelY_, soTrackName_);
    drawOneCustomTrackWig();
  } else if (nTrackType_ == nBED) {
    drawOneCustomTrackBED();
  }
}

// apBedLines_ is sorted by start, and nLongestBedLine_ bounds every line's span. For example, with
// a longest line of 500 and reference 10000, the search starts at the first line beginning at or
// after 9500. Lines from there on may still end before the position, so callers skip those. The
// key is a long so the subtraction cannot overflow int.
int customTrack::nFirstCandidateBedLine(int nReference) const {
  if (apBedLines_.empty()) return -1;
  // No line starting before this key can reach the position.
  const long lKey = static_cast<long>(nReference) - nLongestBedLine_;
  auto it = std::lower_bound(apBedLines_.begin(), apBedLines_.end(), lKey,
                             [](const std::unique_ptr<bedLine>& p, long l) { return p->nStart_ < l; });
  if (it == apBedLines_.end()) return -1;
  return static_cast<int>(it - apBedLines_.begin());
}

void customTrack::drawOneCustomTrackBED() {
  int nRefLeft = 0, nRefRight = 0;
  if (!bGetShownReferenceRange(nRefLeft, nRefRight)) return;
  const int nFirst = nFirstCandidateBedLine(nRefLeft);
  if (nFirst < 0) return;
  // One text line plus two pixels per row.
  const int nRowHeight = pGuiContigWin_->nCharHeight_ + 2;
  int nRowsUsed = 0;
  for (size_t n = static_cast<size_t>(nFirst); n < apBedLines_.size(); ++n) {
    bedLine* pLine = apBedLines_[n].get();
    // Because of the sort order, once a line starts right of the window, no later line can show.
    if (pLine->nStart_ > nRefRight) break;
    const int f = std::max(pLine->nStart_, nRefLeft);
    const int l = std::min(pLine->nEnd_, nRefRight);
    // A line that ends before the left edge takes no row.
    if (f > l) continue;
    // Rows are handed out afresh on every draw, in start order, one visible line per row.
    pLine->nRow_ = nRowsUsed++;
    // The row below the last one that fits holds the warning.
    if (static_cast<long>(nRowsUsed + 1) * nRowHeight > nTrackHeight_) {
      warnUserMoreBedLines();
      return;
    }
    pLine->drawThyself(f, l);
  }
}

void customTrack::warnUserMoreBedLines() {
  pGuiContigWin_->guiCustomTrack_warnUser(
      nBottomPixelY_, "more bed lines...to show, right mouse click and \"change size of track\"");
}

// Every part of the line is drawn in the row nRow_ within the track, counted from the track's top.
// The arrow's direction comes from whether the strand is 'b'.
void bedLine::drawThyself(int nFirst, int nLast) {
  ContigWinDisplay* pDisplay = pCustomTrack_->pGuiContigWin_;
  const int t = pCustomTrack_->nTopPixelY_;
  pDisplay->guiCustomTrack_drawBedLineName(t, nRow_, soName_);
  if (cStrand_ != ' ') pDisplay->guiCustomTrack_drawStrandArrow(t, nRow_, cStrand_ == 'b');
  drawExonsAndIntrons(nFirst, nLast);
  if (bThickEndPresent_) drawAminoAcidTranslation(nFirst, nLast);
}

void bedLine::drawExonsAndIntrons(int f, int l) {
  TRACK_ASSERT(!aBedBlock_.empty(), "aBedBlock_.length()");
  int nTranslated = 0;
  auto blockStart = [&](const bedBlock& b) { return nStart_ + b.nStart_; };
  auto blockEnd = [&](const bedBlock& b) { return nStart_ + b.nStart_ + b.nSize_ - 1; };
  // With no strand or the plus strand, blocks are walked left to right. nLastDrawn is the last
  // reference position drawn so far, and each gap before a block is drawn as intron, clipped to l.
  if (cStrand_ != 'b') {
    int nLastDrawn = f - 1;
    for (const bedBlock& b : aBedBlock_) {
      const int s = blockStart(b), e = blockEnd(b);
      // For example, with f = 100, l = 200 and a single block 150..170, this draws intron
      // 100..149, then exon 150..170, and finally the trailing intron 171..200.
      if (nLastDrawn + 1 < s) {
        const int nIntronEnd = std::min(s - 1, l);
        drawIntron(nLastDrawn + 1, nIntronEnd);
        nLastDrawn = nIntronEnd;
      }
      const int a = std::max(s, f), z = std::min(e, l);
      if (a > z) {
        // A block lying wholly right of l ends the walk; one lying wholly left of f is skipped.
        if (s > l) break;
        continue;
      }
      drawExon(a, z, nTranslated, nThickStart_, nThickEnd_);
      nLastDrawn = z;
    }
    if (nLastDrawn < l) drawIntron(nLastDrawn + 1, l);
  } else {
    // On the minus strand the walk is mirrored, from the right edge leftwards. nLastDrawn holds
    // the leftmost position drawn so far and starts just past l.
    int nLastDrawn = l + 1;
    for (auto it = aBedBlock_.rbegin(); it != aBedBlock_.rend(); ++it) {
      const int s = blockStart(*it), e = blockEnd(*it);
      if (e < nLastDrawn - 1) {
        const int nIntronStart = std::max(e + 1, f);
        drawIntron(nIntronStart, nLastDrawn - 1);
        nLastDrawn = nIntronStart;
      }
      const int a = std::max(s, f), z = std::min(e, l);
      if (a > z) {
        if (e < f) break;
        continue;
      }
      drawExon(a, z, nTranslated, nThickStart_, nThickEnd_);
      nLastDrawn = a;
    }
    if (f < nLastDrawn) drawIntron(f, nLastDrawn - 1);
  }
}

// Splits one exon piece at the thick range. For example, a = 10, e = 30, ts = 15 and te = 25 give
// untranslated 10..14, translated 15..25 and untranslated 26..30. Each sub-range that comes out
// empty draws nothing.
void bedLine::drawExon(int a, int e, int& nTranslatedSoFar, int ts, int te) {
  if (a < ts) drawUntranslated(a, std::min(ts - 1, e));
  const int nTranslatedStart = std::max(ts, a), nTranslatedEnd = std::min(te, e);
  if (nTranslatedStart <= nTranslatedEnd) drawTranslated(nTranslatedStart, nTranslatedEnd, nTranslatedSoFar);
  if (te < e) drawUntranslated(std::max(te + 1, a), e);
}

// An empty range draws nothing; the ends are turned into window columns before drawing.
void bedLine::drawIntron(int nFirst, int nLast) {
  if (nFirst > nLast) return;
  pCustomTrack_->pGuiContigWin_->guiCustomTrack_drawIntron(pCustomTrack_->nColumnOfReference(nFirst),
                                                           pCustomTrack_->nColumnOfReference(nLast), pGuiColorText_,
                                                           pCustomTrack_->nTopPixelY_, nRow_);
}

void bedLine::drawUntranslated(int nFirst, int nLast) {
  if (nFirst > nLast) return;
  pCustomTrack_->pGuiContigWin_->guiCustomTrack_drawUntranslated(pCustomTrack_->nColumnOfReference(nFirst),
                                                                 pCustomTrack_->nColumnOfReference(nLast),
                                                                 pGuiColorText_, pCustomTrack_->nTopPixelY_, nRow_);
}

void bedLine::drawTranslated(int nFirst, int nLast, int& nTranslatedSoFar) {
  // The running count is shared by all the exon pieces of one line's drawing.
  nTranslatedSoFar += nLast - nFirst + 1;
  pCustomTrack_->pGuiContigWin_->guiCustomTrack_drawTranslatedBox(pCustomTrack_->nColumnOfReference(nFirst),
                                                                  pCustomTrack_->nColumnOfReference(nLast),
                                                                  pGuiColorText_, pCustomTrack_->nTopPixelY_, nRow_);
}

void bedLine::drawAminoAcidTranslation(int nFirst, int nLast) {
  // Nothing is drawn without a thick range, or when the thick range lies wholly outside f..l.
  if (nThickEnd_ < nThickStart_) return;
  if (nThickEnd_ < nFirst || nThickStart_ > nLast) return;
  // The translated bases are the parts of the blocks within the thick
  // range, introns spliced out. Rather than collecting every one of them
  // (a gene may span millions of positions), the pieces are listed with
  // the index of their first base, and only the codons whose middle base
  // lies in the shown range are looked up.
  struct piece {
    int nRefStart, nRefEnd;
    // The index of the piece's first base within the spliced translated sequence.
    long lFirstIndex;
  };
  std::vector<piece> aPieces;
  long lBases = 0;
  for (const bedBlock& b : aBedBlock_) {
    const int s = nStart_ + b.nStart_, e = s + b.nSize_ - 1;
    if (e < nThickStart_) continue;
    if (s > nThickEnd_) break;
    const int a = std::max(s, nThickStart_), z = std::min(e, nThickEnd_);
    TRACK_ASSERT(a <= z,
                 "bIntersect( nBedBlockStart, nBedBlockEnd, nThickStart_, nThickEnd_, nBedBlockTranslatedStart, "
                 "nBedBlockTranslatedEnd )");
    // For example, thick 100..400 with blocks 50..150 and 300..500 gives piece 100..150 at index 0
    // (51 bases) and piece 300..400 at index 51, so 152 bases in all.
    aPieces.push_back({a, z, lBases});
    lBases += z - a + 1;
  }
  // Fewer than three bases cannot make a codon.
  if (lBases < 3) return;
  // A binary search for the last piece whose first index is at most lIndex. In the example, index
  // 60 falls in the second piece and maps to reference 300 + 9 = 309. lIndex must lie in
  // 0..lBases-1.
  auto nRefOfIndex = [&](long lIndex) {
    auto it = std::upper_bound(aPieces.begin(), aPieces.end(), lIndex,
                               [](long l, const piece& p) { return l < p.lFirstIndex; });
    --it;
    return static_cast<int>(it->nRefStart + (lIndex - it->lFirstIndex));
  };
  // The index of the first translated base at or after a reference
  // position, and of the last at or before one.
  auto lIndexAtOrAfter = [&](int nRef) -> long {
    // A position inside an intron maps to the first base of the next piece; a position past every
    // piece gives lBases.
    for (const piece& p : aPieces) {
      if (p.nRefEnd < nRef) continue;
      return p.lFirstIndex + std::max(0, nRef - p.nRefStart);
    }
    return lBases;
  };
  auto lIndexAtOrBefore = [&](int nRef) -> long {
    // A position before every piece gives -1.
    for (auto it = aPieces.rbegin(); it != aPieces.rend(); ++it) {
      if (it->nRefStart > nRef) continue;
      return it->lFirstIndex + (std::min(nRef, it->nRefEnd) - it->nRefStart);
    }
    return -1;
  };

  ContigWin* pWin = pCustomTrack_->pGetContigWin();
  Contig* pContig = pWin->pContig_;
  const int L = pWin->nLeftEdgeConsensusPosition_;
  const int R = pWin->nGetLastShownConsensusPosition();
  int nRefLeft = 0, nRefRight = 0;
  pCustomTrack_->bGetShownReferenceRange(nRefLeft, nRefRight);
  const long lLow = lIndexAtOrAfter(nRefLeft), lHigh = lIndexAtOrBefore(nRefRight);
  // This happens when the shown range lies wholly inside one intron, or outside the thick range.
  if (lLow > lHigh) return;
  // Bases are read from the contig's consensus; a reference position outside the contig gives a
  // space.
  auto cBaseAt = [&](long lIndex) {
    const int p = pCustomTrack_->nPaddedFromReference(nRefOfIndex(lIndex));
    return (p >= 1 && p <= pContig->length()) ? (*pContig)[p].cBase_ : ' ';
  };
  const bool bMinus = cStrand_ == 'b';
  // Codons start at 0, 3, 6 ... on the plus strand; on the minus strand so
  // that the last codon ends with the last base.
  const long lPhase = bMinus ? lBases % 3 : 0;
  // the first codon whose middle base (i + 1) is at or after lLow
  long i = lLow - 1 - lPhase;
  // For example, on the plus strand lLow = 11 gives i = 10 and then 12. The codon at 9 is passed
  // over because its middle base, 10, is before lLow; the codon at 12 has its middle at 13.
  i = i <= 0 ? lPhase : lPhase + ((i + 2) / 3) * 3;
  // The loop stops at an incomplete codon, or once the middle base is past lHigh.
  for (; i + 2 < lBases && i + 1 <= lHigh; i += 3) {
    char cAminoAcid;
    // On the minus strand the codon is read backwards, complemented.
    if (bMinus)
      cAminoAcid = cGetProtein(cComplementBase(cBaseAt(i + 2)), cComplementBase(cBaseAt(i + 1)),
                               cComplementBase(cBaseAt(i)));
    else
      cAminoAcid = cGetProtein(cBaseAt(i), cBaseAt(i + 1), cBaseAt(i + 2));
    // The letter goes in the column of the codon's middle base; the check against L..R is made in
    // padded positions.
    const int p = pCustomTrack_->nPaddedFromReference(nRefOfIndex(i + 1));
    if (p < L || p > R) continue;
    pCustomTrack_->pGuiContigWin_->guiCustomTrack_drawAminoAcid(cAminoAcid, p - L, pCustomTrack_->nTopPixelY_, nRow_);
  }
}

void customTrack::drawOneCustomTrackWig() {
  int nRefLeft = 0, nRefRight = 0;
  if (!bGetShownReferenceRange(nRefLeft, nRefRight)) return;
  // The points drawn start from the first one whose start is at or after the left edge.
  auto it = std::lower_bound(aDataPoints_.begin(), aDataPoints_.end(), nRefLeft,
                             [](const dataPoint& d, int n) { return d.nStart_ < n; });
  if (it == aDataPoints_.end() || it->nStart_ > nRefRight) return;
  // The scale is fitted to the points starting within the shown range. The maximum is labelled one
  // character below the top and the minimum at the bottom.
  float fMax = it->fValue_, fMin = it->fValue_;
  for (auto p = it; p != aDataPoints_.end() && p->nStart_ <= nRefRight; ++p) {
    fMax = std::max(fMax, p->fValue_);
    fMin = std::min(fMin, p->fValue_);
  }
  char szValue[40];
  const int yTop = nTopPixelY_, yBottom = nBottomPixelY_;
  snprintf(szValue, sizeof(szValue), "%.3g", static_cast<double>(fMax));
  pGuiContigWin_->guiCustomTrack_drawWigLabel(szValue, yTop + pGuiContigWin_->nCharHeight_);
  snprintf(szValue, sizeof(szValue), "%.3g", static_cast<double>(fMin));
  pGuiContigWin_->guiCustomTrack_drawWigLabel(szValue, yBottom);
  // Larger values go up; with one value throughout, every point sits on
  // the bottom row. (Computed in double: the float difference of two
  // finite values may overflow.)
  const double dFactor = fMax == fMin ? 0.0 : (yTop - yBottom) / (static_cast<double>(fMax) - fMin);
  // Drawing stops at the first point whose end lies past the right edge.
  for (auto p = it; p != aDataPoints_.end() && p->nEnd_ <= nRefRight; ++p) {
    const int c1 = nColumnOfReference(p->nStart_);
    const int c2 = p->nEnd_ == p->nStart_ ? c1 : nColumnOfReference(p->nEnd_);
    double dY = (static_cast<double>(p->fValue_) - fMin) * dFactor + yBottom;
    // Clamped to stay inside the track.
    dY = std::max(static_cast<double>(yTop), std::min(static_cast<double>(yBottom), dY));
    pGuiContigWin_->guiCustomTrack_drawWigSegment(c1, c2, static_cast<int>(dY));
  }
}

// ---- splice sites ----

namespace {

// The sites of one line, in the order they are looked at, with the words
// that describe each.
template <class Visit>
void visitSites(const bedLine& line, Visit visit) {
  // The thick start ('t') and thick end ('e') come only when the end is not before the start. Then
  // each block gives its first ('s') and last ('x') position. The letter chooses the message
  // nGetNextSpliceSite prints.
  if (line.nThickEnd_ >= line.nThickStart_) {
    visit(line.nThickStart_, 't');
    visit(line.nThickEnd_, 'e');
  }
  for (const bedBlock& b : line.aBedBlock_) {
    visit(line.nStart_ + b.nStart_, 's');
    visit(line.nStart_ + b.nStart_ + b.nSize_ - 1, 'x');
  }
}

}  // namespace

// Finds the smallest site strictly after nRefPos. Since lines are sorted by start, once a line
// starts past the best site found so far, no later line is looked at.
int customTrack::nGetNextSpliceSite(int nRefPos, bool& bNoneFound) const {
  bNoneFound = true;
  const int nFirst = nFirstCandidateBedLine(nRefPos);
  if (nFirst < 0) return 0;
  long lBest = 0;
  const bedLine* pBestLine = nullptr;
  size_t nBestIndex = 0;
  char cBestKind = 0;
  for (size_t n = static_cast<size_t>(nFirst); n < apBedLines_.size(); ++n) {
    const bedLine& line = *apBedLines_[n];
    if (pBestLine && line.nStart_ > lBest) break;
    // A line ending before the position is skipped.
    if (line.nEnd_ < nRefPos) continue;
    visitSites(line, [&](int nSite, char cKind) {
      if (nSite <= nRefPos) return;
      // On a tie the first site found is kept: from the earlier line, and within a line by
      // visiting order.
      if (pBestLine && nSite >= lBest) return;
      lBest = nSite;
      pBestLine = &line;
      nBestIndex = n;
      cBestKind = cKind;
    });
  }
  if (!pBestLine) return 0;
  bNoneFound = false;
  // The index printed is the line's place in apBedLines_; each site found is also reported on
  // standard error.
  const RWCString soIndex(static_cast<long>(nBestIndex));
  switch (cBestKind) {
    case 's': std::cerr << "exon start, gene " << pBestLine->soName_ << " at " << soIndex << std::endl; break;
    case 'x': std::cerr << "exon end, gene " << pBestLine->soName_ << " at " << soIndex << std::endl; break;
    case 'e': std::cerr << "tranlation end, gene " << pBestLine->soName_ << " at " << soIndex << std::endl; break;
    default:
      std::cerr << "tranlation start gene " << pBestLine->soName_ << " at " << soIndex << " thick start = "
                << soAddCommas(pBestLine->nThickStart_) << " thick end = " << soAddCommas(pBestLine->nThickEnd_)
                << std::endl;
  }
  return static_cast<int>(lBest);
}

// Finds the largest site strictly before nRefPos, walking backwards from the last line that starts
// at or before it. Without one it returns 0, with bNoneFound left true.
int customTrack::nGetPrevSpliceSite(int nRefPos, bool& bNoneFound) const {
  bNoneFound = true;
  // the last line whose start is at most the position
  auto it = std::upper_bound(apBedLines_.begin(), apBedLines_.end(), nRefPos,
                             [](int n, const std::unique_ptr<bedLine>& p) { return n < p->nStart_; });
  bool bFound = false;
  int nBest = 0;
  for (auto p = it; p != apBedLines_.begin();) {
    --p;
    const bedLine& line = **p;
    // Such a line is skipped, but the walk goes on, because an earlier line may be longer and
    // still reach past nBest.
    if (bFound && line.nEnd_ < nBest) continue;
    visitSites(line, [&](int nSite, char) {
      if (nSite >= nRefPos) return;
      if (bFound && nSite <= nBest) return;
      nBest = nSite;
      bFound = true;
    });
  }
  if (!bFound) return 0;
  bNoneFound = false;
  return nBest;
}

// ---- what the Add Track dialog proposes ----

int nReferencePositionOfContigStart(Contig* pContig) {
  // The unpadded index of padded position 1.
  int nPosition = pContig->nUnpaddedIndex(1);
  if (pContigWinParameters()->bNumberUnpaddedConsensusAtUserDefined_) {
    // Under user-defined numbering the contig's start number may have to be set first; the
    // position is then shifted by that number minus one. For example, a start number of 501 with
    // index 1 gives 501.
    pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
    nPosition += pContig->nUserDefinedStartNumber_ - 1;
  }
  return nPosition;
}

RWCString soProposedSequenceName(const RWCString& soContigName) {
  const char* sz = soContigName.data();
  // For example, "chr7_contig12" gives "chr7"; a name without "_" is returned whole.
  const char* pUnderscore = strchr(sz, '_');
  return pUnderscore ? RWCString(sz, static_cast<size_t>(pUnderscore - sz)) : soContigName;
}
