// Where the cloning vector ends and the insert begins in a read (the vector
// bases carry the letter x), where the insert ends again, and whether the
// high-quality bases of a read that run past the consensus match an end of
// the cloning vector.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "baseTables.h"
#include "contig.h"
#include "extendAlignment.h"
#include "getAlignment.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vekValVector.h"
#include "vek_exception.h"

namespace {

// The read base i counted in the direction of sequencing.
const Ntide& ntInDirectionOfSequencing(const LocatedFragment* pRead, int i) {
  const int nPadded = pRead->bComplemented_ ? pRead->nComplementPaddedIndex(i) : i;
  return pRead->pNtides()[nPadded - 1];
}

// Walks from just past the far end of the aligned part away from the start
// of sequencing to the read's end, over bases that are not pads: true at the
// first x, with the last insert base seen before it (the far end of the
// aligned part when none was); false at the read's end.
bool bFindVectorPastAlignedPart(const LocatedFragment* pRead, int& nLastInsertBase) {
  const bool bComplemented = pRead->bComplemented_;
  const int nStep = bComplemented ? -1 : 1;
  const int nFarEnd = bComplemented ? pRead->nAlignClipStart_ : pRead->nAlignClipEnd_;
  const int nReadEnd = bComplemented ? pRead->nAlignStart_ : pRead->nGetAlignEnd();
  nLastInsertBase = nFarEnd;
  for (int c = nFarEnd + nStep; bComplemented ? c >= nReadEnd : c <= nReadEnd; c += nStep) {
    const char cBase = pRead->ntGetFragFromConsPos(c).cGetBase();
    if (cBase == '*') continue;
    if (cBase == 'x') return true;
    nLastInsertBase = c;
  }
  return false;
}

const char* szEndText(int nWhichEnd) {
  return nWhichEnd == 1 ? "left end" : (nWhichEnd == 2 ? "right end" : "unknown end");
}

}  // namespace

void LocatedFragment::findVectorInsertJunctionsInUniversalPrimerRead(int& nInsertStart,
                                                                     int& nInsertEnd,
                                                                     bool& bInsertEndFound) {
  bVectorInsertJunctionSearched_ = true;
  bInsertEndFound = false;
  const int nLength = length();
  const int nReach = pModelParameters()->nPrimersLookThisFarForForwardVectorInsertJunction_;

  // the last change from x to a base within the reach
  bool bInVector = false;
  bool bJunctionFound = false;
  int nJunction = 0;
  int nBases = 0;
  for (int i = 1; i <= nLength; ++i) {
    const char cBase = ntInDirectionOfSequencing(this, i).cGetBase();
    if (cBase == '*') continue;
    ++nBases;
    if (cBase == 'x') {
      bInVector = true;
      continue;
    }
    if (bInVector) {
      nJunction = i;
      bJunctionFound = true;
    }
    bInVector = false;
    if (nBases > nReach) break;
  }

  const int nNearEndOfAlignedPart = bComplemented_ ? nAlignClipEnd_ : nAlignClipStart_;
  if (bJunctionFound) {
    nInsertStart = nAlignStart_ + (bComplemented_ ? nComplementPaddedIndex(nJunction) : nJunction) - 1;
    if (!bWholeReadUnaligned_) {
      const bool bBeyondFarEnd =
          bComplemented_ ? nInsertStart < nAlignClipStart_ : nInsertStart > nAlignClipEnd_;
      if (bBeyondFarEnd) nInsertStart = nNearEndOfAlignedPart;
    }
  } else if (bWholeReadUnaligned_) {
    nInsertStart = bComplemented_ ? nGetAlignEnd() : nAlignStart_;
  } else {
    nInsertStart = nNearEndOfAlignedPart;
  }

  if (bInVector) {
    // the read ran to its end in vector: a short insert
    FILE* pLog = pModelParameters()->pLog_ ? pModelParameters()->pLog_ : stdout;
    fprintf(pLog, "Warning: short insert read: %s ", soName_.data());
    if (bWholeReadUnaligned_) {
      fprintf(pLog, "whole read is unaligned\n");
      return;
    }
    const int nUnpaddedStart = nGetAlignClipStartUnpadded();
    const int nUnpaddedEnd = nGetAlignClipEndUnpadded();
    fprintf(pLog, "aligned region is %d long from %d to %d\n", nUnpaddedEnd - nUnpaddedStart + 1,
            nUnpaddedStart, nUnpaddedEnd);
    bVectorInsertJunctionFound_ = true;
    nVectorInsertJunction_ = nNearEndOfAlignedPart;
    return;
  }

  bVectorInsertJunctionFound_ = true;
  nVectorInsertJunction_ = nInsertStart;
  if (bWholeReadUnaligned_) return;

  // the insert ends at the first x past the far end of the aligned part
  int nLastInsertBase = 0;
  if (bFindVectorPastAlignedPart(this, nLastInsertBase)) {
    nInsertEnd = nLastInsertBase;
    bInsertEndFound = true;
  }
}

bool LocatedFragment::bFoundVectorInsertJunctionForUniversalPrimerRead(int& nJunction) {
  if (!bVectorInsertJunctionSearched_) {
    int nInsertStart = 0, nInsertEnd = 0;
    bool bInsertEndFound = false;
    findVectorInsertJunctionsInUniversalPrimerRead(nInsertStart, nInsertEnd, bInsertEndFound);
  }
  nJunction = nVectorInsertJunction_;
  return bVectorInsertJunctionFound_;
}

void LocatedFragment::findVectorInsertJunctionInWalkingRead(bool& bFound, int& nJunction) {
  if (bWholeReadUnaligned_) {
    bFound = false;
    return;
  }
  // at the read's end the walk leaves the far end of the aligned part
  bFound = bFindVectorPastAlignedPart(this, nJunction);
  if (!bFound) nJunction = bComplemented_ ? nAlignClipStart_ : nAlignClipEnd_;
}

int LocatedFragment::nGetFirstBaseOfInsertUnpadded() {
  int nJunction = 0;
  if (!bIsWalkingNotUniversalPrimerRead() && bFoundVectorInsertJunctionForUniversalPrimerRead(nJunction))
    return pContig_->nUnpaddedIndex(nJunction);
  if (bWholeReadUnaligned_) return bComplemented_ ? nGetAlignEndUnpadded() : nGetAlignStartUnpadded();
  return bComplemented_ ? nGetAlignClipEndUnpadded() : nGetAlignClipStartUnpadded();
}

void LocatedFragment::getFromStartOfInsertToEndOfContig(int& nUnpaddedStart, int& nUnpaddedEnd) {
  int nInsertStart = 0, nInsertEnd = 0;
  bool bInsertEndFound = false;
  findVectorInsertJunctionsInUniversalPrimerRead(nInsertStart, nInsertEnd, bInsertEndFound);
  if (bComplemented_) {
    nUnpaddedStart = 1;
    nUnpaddedEnd = pContig_->nUnpaddedIndex(nInsertStart);
  } else {
    nUnpaddedStart = pContig_->nUnpaddedIndex(nInsertStart);
    nUnpaddedEnd = pContig_->nGetUnpaddedEndIndex();
  }
}

void LocatedFragment::zeroErrorProbabilitiesWhereChoseMinilibrary() {
  int nStart = 0, nEnd = 0;
  getFromStartOfInsertToEndOfContig(nStart, nEnd);
  vekValVector<double>& aErrors = *pContig_->pUnpaddedErrorProbabilities_;
  // out into the gap on the side the read points to
  if (bComplemented_)
    nStart = aErrors.nGetStartIndex();
  else
    nEnd = aErrors.nGetEndIndex();
  for (int n = nStart; n <= nEnd; ++n) aErrors[n] = 0.0;
}

void LocatedFragment::convertVectorTagsToXs() {
  for (int n = 0; n < aTags_.length(); ++n) {
    const tag* pTag = aTags_[n];
    if (pTag->soType_ != "vector" && pTag->soType_ != "sequencingVector" &&
        pTag->soType_ != "cloningVector")
      continue;
    for (int c = pTag->nPaddedConsPosStart_; c <= pTag->nPaddedConsPosEnd_; ++c) {
      Ntide& nt = ntGetFragFromConsPos(c);
      if (!nt.bIsPad()) nt.setBase('x');
    }
  }
}

bool LocatedFragment::bThereIsHighQualitySegmentOffConsensus(int nWhichEnd, int& nLength,
                                                             int& nStart, int& nEnd) {
  if (!pSeqOmbryCalledBases_) readOmbryCalls();
  const Sequence& calls = *pSeqOmbryCalledBases_;
  const int nCalls = calls.length();

  int nFirst = 0;   // the call where the walk starts
  int nStop = 0;    // the walk stops before this call
  int nStep = 0;
  if (nWhichEnd == 1) {
    if (nAlignStart_ > 0 || nGetAlignEnd() < 0) return false;
    nFirst = std::min(nUnpaddedIndex(1 - nAlignStart_), nCalls);
    if (nFirst < 1) return false;
    nStop = 1;
    nStep = -1;
  } else if (nWhichEnd == 2) {
    const int nBeyond = pContig_->length() + 1;
    if (nAlignStart_ > nBeyond || nGetAlignEnd() < nBeyond) return false;
    nFirst = std::max(nUnpaddedIndex(nBeyond - nAlignStart_ + 1), 1);
    if (nCalls < nFirst) return false;
    nStop = nCalls;
    nStep = 1;
  } else {
    VEK_ASSERT(false);
  }

  // the stretch from the first call on whose quality pays most
  double dSum = 0.0;
  double dBest = 0.0;
  int nBestPosition = nFirst;
  for (int k = nFirst; k != nStop; k += nStep) {
    dSum += 0.05 - dErrorRateFromQuality[nQualityForArithmetic(calls[k].ucGetQuality())];
    if (dSum > dBest) {
      dBest = dSum;
      nBestPosition = k;
    }
  }
  if (dBest == 0.0) return false;
  nStart = std::min(nFirst, nBestPosition);
  nEnd = std::max(nFirst, nBestPosition);
  nLength = nEnd - nStart + 1;
  return true;
}

bool LocatedFragment::bDoesEitherEndOfVectorMatchThisPartOfRead(
    int nWhichEnd, const RWCString& soLeftEndOfVector, const RWCString& soRightEndOfVector,
    int nStart, int nEnd, int& nWhichEndOfVector) {
  if (!pSeqOmbryCalledBases_) readOmbryCalls();
  const Sequence& calls = *pSeqOmbryCalledBases_;
  std::string sPiece;
  if (nWhichEnd == 1) {
    for (int k = nEnd; k >= nStart; --k) sPiece += cComplementBase(calls[k].cGetBase());
  } else if (nWhichEnd == 2) {
    for (int k = nStart; k <= nEnd; ++k) sPiece += calls[k].cGetBase();
  } else {
    VEK_ASSERT(false);
  }
  const int nMaximum = pModelParameters()->nRestrictionDigestMaximumBasesToCompareToVector_;
  if (nMaximum >= 0 && static_cast<int>(sPiece.size()) > nMaximum) sPiece.resize(static_cast<size_t>(nMaximum));
  const int nPieceLength = static_cast<int>(sPiece.size());

  // The read piece and a vector end each a little longer than it; each end
  // is cut to its own length. Bases are compared in lower case: the calls
  // are held so, a vector file may not be.
  auto score = [&](const RWCString& soVector, const char* szWhich) {
    const int nWanted = nPieceLength + nPieceLength / 10;
    std::string sVector(soVector.data(), static_cast<size_t>(std::min(nWanted, soVector.length())));
    for (char& c : sVector) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    int nPieceEnd = 0, nVectorEnd = 0, nExtensionScore = 0;
    extendAlignment(sPiece.c_str(), sVector.c_str(), nPieceLength, static_cast<int>(sVector.size()),
                    &nPieceEnd, &nVectorEnd, &nExtensionScore, 4, 1, 2);
    if (nPieceEnd > 0) {
      const std::string sPiecePart = sPiece.substr(0, static_cast<size_t>(nPieceEnd));
      const std::string sVectorPart = sVector.substr(0, static_cast<size_t>(nVectorEnd));
      RWCString soTop, soBottom;
      int nScore = 0;
      getAlignment(sPiecePart.c_str(), sVectorPart.c_str(), 4, 1, 2, soTop, soBottom, nScore);
      printAlignment(soTop, soBottom);
      if (nScore != nExtensionScore) throwFailedAssertion("locatedFragment.cpp", __LINE__, szWhich);
    }
    return nExtensionScore;
  };
  const int nLeftScore = score(soLeftEndOfVector, "nScore == nLeftEndSWScore");
  const int nRightScore = score(soRightEndOfVector, "nScore == nRightEndSWScore");

  const RWCString& soContigName = pContig_->soGetName();
  if (nLeftScore >= 20 || nRightScore >= 20) {
    fprintf(stderr,
            "read %s in %s end of %s has score %d to left end of vector and %d to right end of vector.\n",
            soName_.data(), szEndText(nWhichEnd), soContigName.data(), nLeftScore, nRightScore);
    nWhichEndOfVector = nLeftScore >= nRightScore ? 1 : 2;
    return true;
  }
  fprintf(stderr,
          "Read %s was not useful for determining which end of vector the %s end of contig %s is "
          "attached to.  (Score were %d (left) and %d (right)) This is because neither end of the "
          "vector matched very well to this read.  (The sequence from read this read from %d to %d "
          "is %s (%s))\n",
          soName_.data(), szEndText(nWhichEnd), soContigName.data(), nLeftScore, nRightScore,
          pContig_->nUnpaddedIndex(nAlignStart_ + nPaddedIndex(nStart) - 1),
          pContig_->nUnpaddedIndex(nAlignStart_ + nPaddedIndex(nEnd) - 1), sPiece.c_str(),
          nWhichEnd == 1 ? "reverse complemented so extends into vector" : "not complemented");
  return false;
}
