// Reads and reference of a subregion laid against its table columns: every
// reference position, followed by as many insertion columns as the longest
// insertion any counted read has there. A padded read has "*" where it has
// no base in a column. After the reads are chosen, columns in which neither
// the reference nor a chosen read has a base are removed.
#include <algorithm>
#include <cctype>
#include <iostream>

#include "bam2Ace.h"
#include "conversionFiles.h"
#include "bamAccess.h"
#include "bamView.h"
#include "locatedFragment.h"
#include "vek_exception.h"

#define PADDING_NOTE soBamViewSourceNote("bam2AcePadding.cpp", __LINE__)

namespace {

// A base quality as stored in a padded read: 20 when the record stores
// none, and never above 90. (A byte from 223 on, which no quality
// character can show, is refused by the caller.)
inline int nQualityOfBase(const bam1_t* p, int n) {
  const int nQuality = bam_get_qual(p)[n];
  if (nQuality == 0xFF) return 20;
  return std::min(nQuality, 90);
}

// The quality bytes that turn into a character below "!" when 33 is added
// in 8 bits.
inline bool bQualityWrapsBelowBang(int nByte) { return nByte != 0xFF && nByte + 33 > 255; }

// A base of the record; "=" is the reference's base at the reference
// position the base is laid at (an N where it lies at none: in an
// insertion, or outside the reference).
inline char cBaseOfRead(const bam1_t* p, int n, const RWCString& soReference, int nReferencePosition) {
  const char c = cGetReadBase(p, n);
  if (c != '=') return c;
  if (nReferencePosition < 1 || nReferencePosition >= soReference.length()) return 'N';
  return static_cast<char>(toupper(static_cast<unsigned char>(soReference.data()[nReferencePosition])));
}

}  // namespace

void bam2Ace::getPaddedRead(const bamRead* pRead, paddedRead& read) const {
  const bam1_t* p = pRead->pBam1_;
  getVariousReadPositions(p, read.pos);
  readPositions& pos = read.pos;
  if (pos.cStatus == 'f') return;

  read.soName = soGetReadNameWithSuffix(p);
  // the name goes into the ace file's RD line and the ball's BEGIN_SEQUENCE
  // line: it must be one word of printable characters
  for (int n = 0; n < read.soName.length(); ++n)
    if (read.soName[n] < '!' || read.soName[n] > '~')
      throw InputDataError("read " + read.soName + " has " + soShownByte(read.soName[n]) +
                           " in its name, which a read name cannot hold" + PADDING_NOTE);
  read.nAverageQuality = nGetAverageReadQuality(p);
  std::string& soBases = read.soBases;
  std::string& soQualities = read.soQualities;
  soBases.clear();
  soQualities.clear();
  const int CT1 = pos.nTableColumnLeftWithTrimmed;
  const size_t nReserve = static_cast<size_t>(std::max(0, pos.nTableColumnRightWithTrimmed - CT1 + 1)) + 16;
  soBases.reserve(nReserve);
  soQualities.reserve(nReserve);

  // P is the last reference position laid, K the last column filled, i
  // the last base of the record taken. The first character of the read
  // goes to column CT1.
  int P = bIgnoreTrimmed_ ? pos.n1ChrPosLeftWithTrimmed - 1 : pos.n1ChrPosLeftWithoutTrimmed - 1;
  int K = CT1 - 1;
  int i = -1;
  char cLastQuality = '!';
  const int nStoredBases = p->core.l_qseq;
  // The column of the string's first character, taken from the first one
  // laid at a column from 0 on: positions before the subregion have no
  // insertion columns, so inserted bases there make the read longer than
  // its columns, and its start moves left by their number.
  bool bOriginKnown = false;
  int nOrigin = CT1;

  const RWCString& soReference = pCurrentChromosome_->soSequence_;
  // the reference position of the base appended, 0 for one in an insertion
  auto appendBase = [&](int nReferencePosition) {
    ++i;
    VEK_ASSERT(i < nStoredBases);
    const char cBase = cBaseOfRead(p, i, soReference, nReferencePosition);
    const int nByte = bam_get_qual(p)[i];
    if (bQualityWrapsBelowBang(nByte)) {
      const int nCharacter = static_cast<signed char>(static_cast<unsigned char>(nByte + 33));
      throw InputDataError("read " + read.soName + " has qualities such as " + RWCString(long(nCharacter)) +
                           " which converts to " + RWCString(long(nCharacter - 33)) + " nCurrentBamFile_ =  " +
                           RWCString(long(pRead->nBamFile_)) + " or " +
                           aBamFiles_[static_cast<size_t>(pRead->nBamFile_)] + " so far read bases are " +
                           RWCString(soBases.c_str()) + " and qualities are " + RWCString(soQualities.c_str()) +
                           " soPaddedReadBases.length() = " + RWCString(long(soBases.size())) +
                           " n0LastBamIndex = " + RWCString(long(i)) + " cBase = " + RWCString(cBase) +
                           " flags = " + RWCString(long(p->core.flag)) + PADDING_NOTE);
    }
    cLastQuality = static_cast<char>(nQualityOfBase(p, i) + 33);
    soBases.push_back(cBase);
    soQualities.push_back(cLastQuality);
  };
  // pads for the columns after K through nColumn
  auto padThrough = [&](int nColumn) {
    if (nColumn <= K) return;
    if (!bOriginKnown && K < 0 && nColumn >= 0) {
      bOriginKnown = true;
      nOrigin = 0 - (static_cast<int>(soBases.size()) - (K + 1));
    }
    const size_t nPads = static_cast<size_t>(nColumn - K);
    soBases.append(nPads, '*');
    soQualities.append(nPads, cLastQuality);
  };
  auto layBase = [&]() {
    ++P;
    const int c = nGetTableColumnFromChrPos(P);
    padThrough(c - 1);
    if (!bOriginKnown && c >= 0) {
      bOriginKnown = true;
      nOrigin = c - static_cast<int>(soBases.size());
    }
    K = c;
    appendBase(P);
  };

  const uint32_t* pCigar = bam_get_cigar(p);
  const int nOps = static_cast<int>(p->core.n_cigar);
  int nFirst = 0, nLast = nOps - 1;
  while (nFirst < nOps && bam_cigar_op(pCigar[nFirst]) == nCigarH) ++nFirst;
  while (nLast > nFirst && bam_cigar_op(pCigar[nLast]) == nCigarH) --nLast;
  for (int n = nFirst; n <= nLast; ++n) {
    const int nOp = bam_cigar_op(pCigar[n]);
    const int nLength = static_cast<int>(bam_cigar_oplen(pCigar[n]));
    const bool bTrimmed = nOp == nCigarS || (nOp == nCigarI && (n == nFirst || n == nLast));
    if (bCigarOperationIsAligned(nOp)) {
      for (int k = 0; k < nLength; ++k) layBase();
    } else if (bTrimmed) {
      if (bIgnoreTrimmed_) {
        for (int k = 0; k < nLength; ++k) layBase();
      } else {
        // the bases fill the insertion columns beside the aligned part
        for (int k = 0; k < nLength; ++k) appendBase(0);
        K += nLength;
      }
    } else if (nOp == nCigarD || nOp == nCigarN) {
      P += nLength;
      if (n == nLast) padThrough(nGetTableColumnFromChrPos(P));
    } else if (nOp == nCigarI) {
      padThrough(nGetTableColumnFromChrPos(P));
      for (int k = 0; k < nLength; ++k) appendBase(0);
      K = nGetTableColumnFromChrPos(P) + nLength;
    } else if (nOp == nCigarH || nOp == nCigarP) {
      // no bases and no reference positions
    } else {
      throw InputDataError("don't know how to deal with " + soGetOperation(nOp) + PADDING_NOTE);
    }
  }

  if (nOrigin < CT1) {
    const int nShift = CT1 - nOrigin;
    pos.nTableColumnLeftWithTrimmed -= nShift;
    pos.n0PaddedReadStart += nShift;
    pos.n0PaddedReadEnd += nShift;
  }
  VEK_ASSERT(0 <= pos.n0PaddedReadStart);
  VEK_ASSERT(pos.n0PaddedReadEnd < static_cast<int>(soBases.size()));
}

const paddedRead& bam2Ace::paddedReadOf(bamRead* pRead) const {
  if (!pRead->pPadded_) {
    std::unique_ptr<paddedRead> p(new paddedRead);
    getPaddedRead(pRead, *p);
    pRead->pPadded_ = std::move(p);
  }
  return *pRead->pPadded_;
}

void bam2Ace::getPaddedReferenceSequenceForSubregion(RWCString& soReference) const {
  const int S = n1CurrentSubregionChrPosStart_, E = n1CurrentSubregionChrPosEnd_;
  // the subregion of a region of one position is that position alone
  const int n0PosOfEndOfNonoverlappingSubregion = n1CurrentSubregionChrPosEndOfNonoverlappingRegion_ - S;
  VEK_ASSERT(0 <= n0PosOfEndOfNonoverlappingSubregion);
  soReference = "";
  soReference.increaseButNotDecreaseMaxLength(static_cast<size_t>(nBigTablePaddedPositions_) + 1);
  const char* pSequence = pCurrentChromosome_->soSequence_.data();
  for (int p = S; p < E; ++p) {
    soReference.append(pSequence[p]);
    soReference.appendLotsOfCopies('*', aPadsToInsert_[static_cast<size_t>(p - S)]);
  }
  soReference.append(pSequence[E]);
  VEK_ASSERT(soReference.length() == nBigTablePaddedPositions_);
}

void bam2Ace::removeColumnsOfPadsFromReferenceAndReads(RWCString& soReference) {
  std::vector<LocatedFragment*> aReadsChosenThisSubregion(aReadsCurrentSubregionButNotNext_);
  for (bamRead* p : aReadsBetweenCurrentAndNextSubregions_) aReadsChosenThisSubregion.push_back(p->pLocFrag_);

  const int nOldLength = soReference.length();
  std::vector<bool> aThereIsNonPadHere(static_cast<size_t>(nOldLength), false);
  for (int k = 0; k < nOldLength; ++k)
    if (soReference[k] != '*') aThereIsNonPadHere[static_cast<size_t>(k)] = true;
  for (const LocatedFragment* pLocFrag : aReadsChosenThisSubregion) {
    const int s = pLocFrag->nGetAlignStart();
    const int nLength = pLocFrag->length();
    const int nLast = std::min(s + nLength - 1, nOldLength - 1);
    for (int k = std::max(s, 0); k <= nLast; ++k)
      if (!(*pLocFrag)[k - s + 1].bIsPad()) aThereIsNonPadHere[static_cast<size_t>(k)] = true;
  }

  // the new column of each old one (an unmarked column maps to the marked
  // one before it, -1 before the first)
  std::vector<int> aNewFromOldPaddedReferencePosition(static_cast<size_t>(nOldLength));
  RWCString soNew;
  soNew.increaseButNotDecreaseMaxLength(static_cast<size_t>(nOldLength) + 1);
  int nMarked = 0;
  for (int k = 0; k < nOldLength; ++k) {
    if (aThereIsNonPadHere[static_cast<size_t>(k)]) {
      soNew.append(soReference[k]);
      ++nMarked;
    }
    aNewFromOldPaddedReferencePosition[static_cast<size_t>(k)] = nMarked - 1;
  }
  if (nMarked == nOldLength) return;
  auto newColumn = [&](int k) { return aNewFromOldPaddedReferencePosition[static_cast<size_t>(k)]; };

  const int nOldLast = nOldLength - 1;
  // a column beyond the old reference keeps its distance from its end
  auto mapColumn = [&](int k) {
    return k <= nOldLast ? newColumn(k) : k + (newColumn(nOldLast) - nOldLast);
  };
  for (LocatedFragment* pLocFrag : aReadsChosenThisSubregion) {
    const int s = pLocFrag->nGetAlignStart();
    const int nLength = pLocFrag->length();
    int nKept = 0;
    for (int k = s; k < s + nLength; ++k) {
      if (k >= 0 && k <= nOldLast && !aThereIsNonPadHere[static_cast<size_t>(k)]) continue;
      ++nKept;
      if (nKept != k - s + 1) (*pLocFrag)[nKept] = (*pLocFrag)[k - s + 1];
    }
    while (pLocFrag->length() > nKept) pLocFrag->removeLast();
    const int a = s + pLocFrag->nAlignClipStart_ - 1;
    const int b = s + pLocFrag->nAlignClipEnd_ - 1;
    if (s >= 0) {
      if (newColumn(s) >= soNew.length()) {
        std::cerr << "removePadsFromReferenceAndReads " << pLocFrag->soGetName().data()
                  << " pLocFrag_->nGetAlignStart() = " << newColumn(s) << " > "
                  << " soSubregionReference.length() = " << soNew.length() << std::endl;
        VEK_ASSERT(false);
      }
      pLocFrag->nAlignStart_ = newColumn(s);
    }
    if (a >= 0) pLocFrag->nAlignClipStart_ = mapColumn(a) - pLocFrag->nAlignStart_ + 1;
    if (b >= 0) pLocFrag->nAlignClipEnd_ = mapColumn(b) - pLocFrag->nAlignStart_ + 1;
  }
  soReference = soNew;
}
