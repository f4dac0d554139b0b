// Whether the reads hold what a contig-end repair would write: every
// consensus column the joined contig would have other than the contig has
// it now is judged by every read that will lie under it, before anything
// changes.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "contig.h"
#include "fixContigEnd.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "paddedPieceOfRead.h"
#include "sorvelParameters.h"

namespace {

// a c g t, a pad, anything else
const int nBuckets = 6;
const char szBuckets[] = "acgt*n";

int nBucket(char c) {
  switch (tolower(static_cast<unsigned char>(c))) {
    case 'a': return 0;
    case 'c': return 1;
    case 'g': return 2;
    case 't': return 3;
    case '*': return 4;
    default: return 5;
  }
}

int nEffectiveQuality(char cBase, int nQuality) {
  if (cBase == 'x' || nQuality == 98) return 0;
  if (nQuality == 99) return 60;
  return nQuality;
}

// Where one contig's reads are asked about a column of the joined contig:
// at one padded position of their contig, or, for a column the other
// contig adds between two of this contig's consensus bases (padded
// positions nLeft_ and nRight_), the nIndex_-th base a read has between
// them (a pad when it has no more). Neither: no read of this contig lies
// there.
struct columnOfContig {
  int nAt_ = 0;
  int nLeft_ = 0, nRight_ = 0, nIndex_ = 0;
  bool bNone() const { return nAt_ == 0 && nLeft_ == 0; }
  int nKey() const { return nAt_ != 0 ? nAt_ : nLeft_; }
};

// one column the join would change
struct changedColumn {
  columnOfContig big_, mini_;
  char cOld_ = '*', cNew_ = '*';  // '*': no base
  long long aWeight_[nBuckets] = {0, 0, 0, 0, 0, 0};
  int aReads_[nBuckets] = {0, 0, 0, 0, 0, 0};
};

// A read as a voter: its bases and the weight of each (the effective
// quality of a base, the lower of those of its nearest bases for a pad;
// 1 each when the qualities are unknown).
class voter {
 public:
  voter(const LocatedFragment* pRead, std::vector<int> aQualities, bool bQualitiesKnown)
      : pRead_(pRead), aQualities_(std::move(aQualities)), bQualitiesKnown_(bQualitiesKnown) {}

  // 1-based index in the read of consensus position p
  int nIndex(int p) const { return p - pRead_->nAlignStart_ + 1; }
  bool bInClip(int p) const {
    return pRead_->nAlignClipStart_ <= p && p <= pRead_->nAlignClipEnd_ && nIndex(p) >= 1 &&
           nIndex(p) <= pRead_->length();
  }
  char cAt(int i) const { return (*pRead_)[i].cBase_; }
  int nBaseWeight(int i) const {
    if (!bQualitiesKnown_) return 1;
    const int q = aQualities_.empty() ? (*pRead_)[i].ucQuality_ : aQualities_[static_cast<size_t>(i - 1)];
    return nEffectiveQuality(cAt(i), q);
  }
  // the weight of a pad lying between read indices nLeft and nRight
  // (inclusive; pads or not): the lower of its nearest bases' weights
  int nPadWeight(int nLeft, int nRight) const {
    if (!bQualitiesKnown_) return 1;
    int nL = nLeft, nR = nRight;
    while (nL >= 1 && cAt(nL) == '*') --nL;
    while (nR <= pRead_->length() && cAt(nR) == '*') ++nR;
    if (nL < 1 && nR > pRead_->length()) return 0;
    if (nL < 1) return nBaseWeight(nR);
    if (nR > pRead_->length()) return nBaseWeight(nL);
    return std::min(nBaseWeight(nL), nBaseWeight(nR));
  }
  void vote(const columnOfContig& col, changedColumn& cc) const {
    int nBucketOf = -1, nWeight = 0;
    if (col.nAt_ != 0) {
      if (!bInClip(col.nAt_)) return;
      const int i = nIndex(col.nAt_);
      nBucketOf = nBucket(cAt(i));
      nWeight = cAt(i) == '*' ? nPadWeight(i, i) : nBaseWeight(i);
    } else {
      if (!bInClip(col.nLeft_) || !bInClip(col.nRight_)) return;
      int nSeen = 0;
      for (int i = nIndex(col.nLeft_) + 1; i < nIndex(col.nRight_) && nBucketOf < 0; ++i)
        if (cAt(i) != '*' && nSeen++ == col.nIndex_) {
          nBucketOf = nBucket(cAt(i));
          nWeight = nBaseWeight(i);
        }
      if (nBucketOf < 0) {
        nBucketOf = nBucket('*');
        nWeight = nPadWeight(nIndex(col.nLeft_), nIndex(col.nRight_));
      }
    }
    cc.aWeight_[nBucketOf] += nWeight;
    ++cc.aReads_[nBucketOf];
  }
  const LocatedFragment* pRead_;

 private:
  std::vector<int> aQualities_;  // per read index, when not the read's own
  bool bQualitiesKnown_;
};

// Lets every voter vote on the columns of its own contig that lie in its
// clip: the columns are sorted by position once, each voter looks up its
// range, so the work is the reads' lengths, not reads times columns.
void collectVotes(const std::vector<voter>& aVoters, std::vector<changedColumn>& aColumns, bool bBig) {
  std::vector<size_t> aOrder;
  for (size_t n = 0; n < aColumns.size(); ++n)
    if (!(bBig ? aColumns[n].big_ : aColumns[n].mini_).bNone()) aOrder.push_back(n);
  auto key = [&](size_t n) { return (bBig ? aColumns[n].big_ : aColumns[n].mini_).nKey(); };
  std::stable_sort(aOrder.begin(), aOrder.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
  for (const voter& v : aVoters) {
    const int nFrom = v.pRead_->nAlignClipStart_, nTo = v.pRead_->nAlignClipEnd_;
    if (nFrom > nTo) continue;
    auto it = std::lower_bound(aOrder.begin(), aOrder.end(), nFrom, [&](size_t n, int p) { return key(n) < p; });
    for (; it != aOrder.end() && key(*it) <= nTo; ++it)
      v.vote(bBig ? aColumns[*it].big_ : aColumns[*it].mini_, aColumns[*it]);
  }
}

}  // namespace

void fixContigEnd::judgeSegmentSuppliers() {
  // The big contig's consensus qualities as they will be once the
  // reassembled reads have left it (they are recalculated then from the
  // leftmost protruding read on), found now by leaving those reads out.
  std::vector<LocatedFragment*> aLeaving;
  for (int n = 0; n < pMiniContig_->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pBig = pBigContig_->pLocFragGetByName(pMiniContig_->pLocatedFragmentGet(n)->soGetName());
    if (pBig && !pBig->bWholeReadUnaligned_) aLeaving.push_back(pBig);
  }
  RWTValOrderedVector<unsigned char> aQualities(0, "aQualities");
  {
    struct putBack {
      std::vector<LocatedFragment*>& a;
      ~putBack() {
        for (LocatedFragment* p : a) p->bWholeReadUnaligned_ = false;
      }
    } back{aLeaving};
    for (LocatedFragment* p : aLeaving) p->bWholeReadUnaligned_ = true;
    pBigContig_->recalculateConsensusQualitiesNoChange(nLeftmostProtrudingReadStart_, pBigContig_->length(),
                                                       aQualities);
  }
  prepareSegmentSteps();
  aJudgedSuppliers_.clear();
  if (!pSegments_->bFindContigSegments()) return;
  RWTValOrderedVector<contigSegment>& segs = pSegments_->contigSegments_;
  pBigContig_->makePaddedFromUnpaddedCurrent();
  for (int n = 0; n < segs.length(); ++n) {
    long long llBig = 0;
    for (int u = segs[n].nUnpaddedStart1_; u <= segs[n].nUnpaddedEnd1_; ++u) {
      const int p = pBigContig_->nPaddedIndex(u);
      const Ntide& nt = (*pBigContig_)[p];
      const int q = p >= nLeftmostProtrudingReadStart_ && p - nLeftmostProtrudingReadStart_ < aQualities.length()
                        ? aQualities[p - nLeftmostProtrudingReadStart_]
                        : nt.ucQuality_;
      llBig += nEffectiveQuality(nt.cBase_, q);
    }
    const long long llMini = llEffectiveQualitySum(pMiniContig_, segs[n].nUnpaddedStart2_, segs[n].nUnpaddedEnd2_);
    aJudgedSuppliers_.push_back(llBig > llMini);
  }
}

bool fixContigEnd::bJoinIsHeldByItsReads() {
  // The mini assembly sees whole reads, poor ends included, and may make a
  // consensus its reads do not hold. Each column the joined contig would
  // have other than the big contig has it now (a base the mini contig
  // supplies in place of another, in addition or past the end, or a base
  // it leaves out) must be what the reads that will lie there favour: the
  // reassembled reads, the protruding reads the reassembly left out and
  // the contig's other reads, each by its base or pad there, inside its
  // aligned region, weighed by its quality. The new base must have
  // strictly more weight than any other; a tie keeps the old consensus and
  // refuses the repair. With the reads' qualities unknown (-nophd) each
  // read weighs 1 and the new base needs 2 reads or more.
  judgeSegmentSuppliers();
  if (aJudgedSuppliers_.empty()) return true;  // no segments: the join itself says why
  const RWTValOrderedVector<contigSegment>& segs = pSegments_->contigSegments_;
  const bool bQualitiesKnown = pModelParameters()->bUsePhdFiles_;
  const int nMinReads = bQualitiesKnown ? 1 : 2;
  Contig* pBig = pBigContig_;
  Contig* pMini = pMiniContig_;
  pBig->makePaddedFromUnpaddedCurrent();
  pMini->makePaddedFromUnpaddedCurrent();
  const paddedPieceOfRead* pPieceBig = pPaddedPieceOfReadBigC_;
  const paddedPieceOfRead* pPieceMini = pPaddedPieceOfReadMini_;
  const RWCString& soBig = pPieceBig->soBasesAndPads_;
  const RWCString& soMini = pPieceMini->soBasesAndPads_;
  const int nColumns = std::min(soBig.length(), soMini.length());
  auto lower = [](char c) { return static_cast<char>(tolower(static_cast<unsigned char>(c))); };

  std::vector<changedColumn> aChanged;
  // inside the alignment: the columns of the segments the mini contig
  // supplies where the two consensus sequences differ
  int nSegment = 0, nGapRunBig = 0, nGapRunMini = 0;
  for (int c = 0; c < nColumns; ++c) {
    const char b = lower(soBig[c]), m = lower(soMini[c]);
    nGapRunBig = b == '*' ? nGapRunBig + 1 : 0;
    nGapRunMini = m == '*' ? nGapRunMini + 1 : 0;
    const int u1 = pPieceBig->nUnpaddedContigPosFromZeroBasedPaddedPos(c);
    const int u2 = pPieceMini->nUnpaddedContigPosFromZeroBasedPaddedPos(c);
    // a gap column belongs with the other contig's base
    while (nSegment + 1 < segs.length() &&
           (b != '*' ? u1 > segs[nSegment].nUnpaddedEnd1_ : u2 > segs[nSegment].nUnpaddedEnd2_))
      ++nSegment;
    if (aJudgedSuppliers_[static_cast<size_t>(nSegment)] || b == m) continue;
    changedColumn cc;
    cc.cOld_ = b;
    cc.cNew_ = m;
    if (b != '*')
      cc.big_.nAt_ = pBig->nPaddedIndex(u1);
    else
      cc.big_ = {0, pBig->nPaddedIndex(u1), pBig->nPaddedIndex(u1 + 1), nGapRunBig - 1};
    if (m != '*')
      cc.mini_.nAt_ = pMini->nPaddedIndex(u2);
    else
      cc.mini_ = {0, pMini->nPaddedIndex(u2), pMini->nPaddedIndex(u2 + 1), nGapRunMini - 1};
    aChanged.push_back(cc);
  }
  // before and after the alignment both contigs keep their columns as they
  // are, at the offset of the alignment's first or last column: the
  // contig supplying the first or the last segment gives them all
  const int nFirstBig = pBig->nPaddedIndex(pPieceBig->nUnpaddedContigPosFromZeroBasedPaddedPos(0));
  const int nFirstMini = pMini->nPaddedIndex(pPieceMini->nUnpaddedContigPosFromZeroBasedPaddedPos(0));
  const int nLastBig = pBig->nPaddedIndex(pPieceBig->nUnpaddedContigPosFromZeroBasedPaddedPos(nColumns - 1));
  const int nLastMini = pMini->nPaddedIndex(pPieceMini->nUnpaddedContigPosFromZeroBasedPaddedPos(nColumns - 1));
  auto addOutside = [&](int pBigCol, int pMiniCol) {
    const char cOld = pBigCol >= 1 && pBigCol <= pBig->length() ? lower((*pBig)[pBigCol].cBase_) : '*';
    const char cNew = pMiniCol >= 1 && pMiniCol <= pMini->length() ? lower((*pMini)[pMiniCol].cBase_) : '*';
    if (cOld == cNew) return;
    changedColumn cc;
    cc.cOld_ = cOld;
    cc.cNew_ = cNew;
    if (pBigCol >= 1) cc.big_.nAt_ = pBigCol;
    if (pMiniCol >= 1) cc.mini_.nAt_ = pMiniCol;
    aChanged.push_back(cc);
  };
  if (!aJudgedSuppliers_.front())
    for (int k = 1; k < std::max(nFirstBig, nFirstMini); ++k) addOutside(nFirstBig - k, nFirstMini - k);
  if (!aJudgedSuppliers_.back())
    for (int k = 1; k <= std::max(pBig->length() - nLastBig, pMini->length() - nLastMini); ++k)
      addOutside(nLastBig + k, nLastMini + k);
  if (aChanged.empty()) return true;

  // the voters: the reassembled reads (their qualities those of the same
  // reads in the big contig) and every other read of the big contig
  std::unordered_set<const LocatedFragment*> aReassembled;
  std::vector<voter> aMiniVoters, aBigVoters;
  for (int n = 0; n < pMini->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pRead = pMini->pLocatedFragmentGet(n);
    LocatedFragment* pSame = pBig->pLocFragGetByName(pRead->soGetName());
    if (pSame) aReassembled.insert(pSame);
    if (pRead->bWholeReadUnaligned_) continue;
    std::vector<int> aQualities(static_cast<size_t>(pRead->length()), 0);
    if (bQualitiesKnown && pSame) {
      // the k-th base of the one is the k-th base of the other
      int j = 1;
      for (int i = 1; i <= pRead->length(); ++i) {
        if ((*pRead)[i].bIsPad()) continue;
        while (j <= pSame->length() && (*pSame)[j].bIsPad()) ++j;
        if (j <= pSame->length()) aQualities[static_cast<size_t>(i - 1)] = (*pSame)[j++].ucQuality_;
      }
    }
    aMiniVoters.emplace_back(pRead, std::move(aQualities), bQualitiesKnown);
  }
  for (int n = 0; n < pBig->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pRead = pBig->pLocatedFragmentGet(n);
    if (aReassembled.count(pRead) || pRead->bWholeReadUnaligned_ || pRead->bIsAFakeRead()) continue;
    aBigVoters.emplace_back(pRead, std::vector<int>(), bQualitiesKnown);
  }
  collectVotes(aMiniVoters, aChanged, false);
  collectVotes(aBigVoters, aChanged, true);

  int nNotHeld = 0;
  RWCString soFirst;
  for (const changedColumn& cc : aChanged) {
    const int nNew = nBucket(cc.cNew_);
    bool bHeld = cc.aReads_[nNew] >= nMinReads;
    for (int b = 0; b < nBuckets && bHeld; ++b)
      if (b != nNew && cc.aWeight_[b] >= cc.aWeight_[nNew]) bHeld = false;
    if (bHeld || nNotHeld++ > 0) continue;
    // the first column not held, for the log
    if (cc.big_.nAt_ >= 1 && cc.big_.nAt_ <= pBig->length())
      soFirst = " at the contig's unpadded position " + RWCString(long(pBig->nUnpaddedIndex(cc.big_.nAt_)));
    else if (cc.big_.nLeft_ >= 1)
      soFirst = " after the contig's unpadded position " + RWCString(long(pBig->nUnpaddedIndex(cc.big_.nLeft_)));
    else
      soFirst = " past the contig's end, at the reassembled contig's unpadded position " +
                RWCString(long(pMini->nUnpaddedIndex(std::max(1, std::min(pMini->length(), cc.mini_.nAt_)))));
    soFirst += RWCString(": ") + (cc.cOld_ == '*' ? RWCString("no base") : RWCString(cc.cOld_)) + " would become " +
               (cc.cNew_ == '*' ? RWCString("no base") : RWCString(cc.cNew_)) + ", reads";
    bool bAny = false;
    for (int b = 0; b < nBuckets; ++b)
      if (cc.aReads_[b] > 0) {
        bAny = true;
        soFirst += RWCString(" ") + szBuckets[b] + " " + RWCString(long(cc.aReads_[b])) +
                   (bQualitiesKnown ? " of quality " + RWCString(long(cc.aWeight_[b])) : RWCString(""));
      }
    if (!bAny) soFirst += " none";
  }
  if (nNotHeld == 0) return true;
  reportMessage(true, "refusing the repair: " + RWCString(long(nNotHeld)) + " of the " +
                          RWCString(long(aChanged.size())) +
                          " consensus columns the join would change are not what the reads there favour " +
                          (bQualitiesKnown ? RWCString("by their qualities")
                                           : "by their number, the reads' qualities being unknown (-nophd), with " +
                                                 RWCString(long(nMinReads)) + " reads or more") +
                          " (the first" + soFirst + "), so the consensus would become worse");
  return false;
}
