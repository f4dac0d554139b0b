// SNP genotype calling over a contig: candidate columns, one genotype call
// per column with the likelihood model, merging of adjacent insertions and
// deletions, and the calls as navigation entries or VCF data lines.

#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "consensusBaseClasses.h"
#include "contig.h"
#include "contigView.h"
#include "genotypesClass.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "snpInfo.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vekValVectorOfBool.h"

// Calls genotypes at candidate columns of a contig and reports them. calculateGenotypes first
// marks each column where some read base disagrees with the consensus at a high enough quality. It
// then runs calculateGenotypeAtConsPos on each marked column, which counts the read bases, picks
// the strongest non-consensus base class and asks genotypesClass for a genotype, returning a heap
// snpInfo or a reason for the skip. Runs of adjacent insertions, or of adjacent deletions, are
// folded into their first call. The remaining calls become gotoList entries and/or VCF lines, with
// indels anchored on a neighbouring base by reportCall.
snpInfo::snpInfo(int nConsPos, char cRefBase, char cAltBase, const RWCString& soGenotype, int nGenotypeQuality,
                 int nHomoRefQuality, int nDepth, int nRefTopStrand, int nRefBotStrand, int nAltTopStrand,
                 int nAltBotStrand)
    : nConsPosStart_(nConsPos),
      nConsPosEnd_(nConsPos),
      bWriteThis_(true),
      cRefBase_((char)toupper((unsigned char)cRefBase)),
      cAltBase_((char)toupper((unsigned char)cAltBase)),
      soGenotype_(soGenotype),
      nGenotypeQuality_(nGenotypeQuality),
      nHomoRefQuality_(nHomoRefQuality),
      nDepth_(nDepth),
      nRefTopStrand_(nRefTopStrand),
      nRefBotStrand_(nRefBotStrand),
      nAltTopStrand_(nAltTopStrand),
      nAltBotStrand_(nAltBotStrand) {
  // A '*' as the consensus base means the reads carry a base the consensus lacks, so the call is
  // an insertion of the alternative base. A '*' as the alternative means the consensus base is
  // deleted. soIndelBases_ starts as that one base and grows when calculateGenotypes merges
  // neighbouring calls into this one.
  if (cRefBase_ == '*') {
    cKind_ = 'i';
    soIndelBases_ = RWCString(cAltBase_);
  } else if (cAltBase_ == '*') {
    cKind_ = 'd';
    soIndelBases_ = RWCString(cRefBase_);
  } else {
    cKind_ = 's';
  }
}

namespace {

// A read base's quality for the genotype model: its counting quality (an
// x is not special here), limited by the read's mapping quality.
int nGenotypeQuality(const LocatedFragment* pLocFrag, const Ntide& nt) {
  // 98 and 99 are turned into 0 and 60 before the cap, so the mapping quality limits them too. For
  // example, a base of quality 40 in a read of mapping quality 20 counts as 20.
  int nQuality = nt.ucQuality_;
  if (nQuality == 98)
    nQuality = 0;
  else if (nQuality == 99)
    nQuality = 60;
  return nQuality < pLocFrag->ucMappingQuality_ ? nQuality : pLocFrag->ucMappingQuality_;
}

// Both passes of calculateGenotypeAtConsPos use this same test, so the second pass sees exactly
// the reads the first pass counted.
bool bCountedAtColumn(const LocatedFragment* pLocFrag, int nConsPos) {
  return pLocFrag->nAlignClipStart_ <= nConsPos && nConsPos <= pLocFrag->nAlignClipEnd_ &&
         !pLocFrag->bLibraryDuplicate_;
}

}  // namespace

// Every outcome that sets soReason leaves pSnp null. pSnp can also be null with soReason
// untouched, when bReportAll is false and the call is homozygous reference or below the minimum
// SNP quality. A returned pSnp is owned by the caller.
void Contig::calculateGenotypeAtConsPos(int nConsPos, bool, bool bReportAll, RWCString& soReason,
                                        snpInfo*& pSnp) {
  pSnp = nullptr;
  sorvelParameters* pCP = pModelParameters();
  const int nConsensusQuality = (*this)[nConsPos].ucQuality_;
  if (nConsensusQuality < pCP->nCalculateGenotypesMinimumConsensusQuality_) {
    soReason = RWCString("consensus quality is only ") + RWCString((long)nConsensusQuality);
    return;
  }

  // The view covers only this column. It is released once both passes over its reads are done,
  // before the genotype model runs.
  std::unique_ptr<ContigView> pView(pGetContigView(nConsPos, nConsPos));
  eliminateLibraryDuplicates(pView.get(), nConsPos);

  const int nMinBaseQuality = pCP->nCalculateGenotypesMinimumBaseQuality_;
  const int nMinMappingQuality = pCP->nCalculateGenotypesMinimumMappingQuality_;
  // There is one slot per class returned by nNumberFromBase3. A class is counted only from bases
  // that pass both the column test and the base-quality minimum.
  int aFrequencies[nNumberOfBaseClasses] = {0, 0, 0, 0, 0, 0};
  int aSumOfQualities[nNumberOfBaseClasses] = {0, 0, 0, 0, 0, 0};
  int nReads = 0;
  int nHighestMappingQuality = -1;
  bool bSomeReadHasGoodMappingQuality = false;
  const int nViewReads = pView->nGetNumberOfFragments();
  for (int n = 0; n < nViewReads; ++n) {
    LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
    if (!bCountedAtColumn(pLocFrag, nConsPos)) continue;
    const Ntide nt = pLocFrag->ntGetFragFromConsPos(nConsPos);
    const int nQuality = nGenotypeQuality(pLocFrag, nt);
    // A base below the minimum quality counts neither toward coverage nor toward the
    // mapping-quality check. A read whose base here is weak therefore cannot make the column pass
    // the mapping-quality test.
    if (nQuality < nMinBaseQuality) continue;
    if (pLocFrag->ucMappingQuality_ > nHighestMappingQuality) nHighestMappingQuality = pLocFrag->ucMappingQuality_;
    if (pLocFrag->ucMappingQuality_ >= nMinMappingQuality) bSomeReadHasGoodMappingQuality = true;
    ++nReads;
    const int nClass = nNumberFromBase3(nt.cBase_);
    ++aFrequencies[nClass];
    aSumOfQualities[nClass] += nQuality;
  }

  // At least four qualifying bases are needed, so a column with exactly 3 is rejected.
  if (nReads <= 3) {
    soReason = RWCString("only covered by ") + RWCString((long)nReads) + " with quality 10 or better bases";
    return;
  }
  if (!bSomeReadHasGoodMappingQuality) {
    soReason = RWCString("no read at this location has mapping quality ") + RWCString((long)nMinMappingQuality) +
               " or better.  The highest is: " + RWCString((long)nHighestMappingQuality);
    return;
  }

  // The alternative is the non-consensus class among the four bases and the pad with the largest
  // quality sum. Because nAltSum starts at 0, a class with sum 0 is never chosen. Only the last
  // class tying the leader is remembered, and it wins only with more reads. For example, two
  // classes that both sum to 80, from 2 and from 4 reads, give the one with 4 reads.
  const int nConsClass = nNumberFromBase3((*this)[nConsPos].cBase_);
  int nAltClass = -1;
  int nAltSum = 0;
  int nTieClass = -1;
  for (int nClass : {0, 1, 2, 3, nClassPad}) {
    if (nClass == nConsClass) continue;
    const int nSum = aSumOfQualities[nClass];
    if (nSum > nAltSum) {
      nAltClass = nClass;
      nAltSum = nSum;
      nTieClass = -1;
    } else if (nAltClass != -1 && nSum == nAltSum) {
      nTieClass = nClass;
    }
  }
  if (nAltClass == -1) {
    soReason = "there is no base type other than the reference";
    return;
  }
  if (nTieClass != -1 && aFrequencies[nTieClass] > aFrequencies[nAltClass]) nAltClass = nTieClass;

  // This is checked after the alternative is chosen so that the message can name both classes. The
  // model handles only A, C, G, T and '*' as the consensus.
  if (nConsClass == nClassOther) {
    soReason = RWCString("most common bases at this position are: ") + RWCString(cBaseFromNumber3[nConsClass]) +
               " and " + RWCString(cBaseFromNumber3[nAltClass]) +
               " but can only calculate genotypes of A, C, G, T, and *";
    return;
  }

  // The second pass sorts the qualities by strand and by consensus or alternative class. Bases of
  // any third class are dropped here, and so are left out of the depth.
  const int nAltReads = aFrequencies[nAltClass];
  qualityList aQualitiesTopStrandConsensusBaseType(nAltReads, "aQualitiesTopStrandConsensusBaseType");
  qualityList aQualitiesBotStrandConsensusBaseType(nAltReads, "aQualitiesBotStrandConsensusBaseType");
  qualityList aQualitiesTopStrandBaseType2(nAltReads, "aQualitiesTopStrandBaseType2");
  qualityList aQualitiesBotStrandBaseType2(nAltReads, "aQualitiesBotStrandBaseType2");
  for (int n = 0; n < nViewReads; ++n) {
    LocatedFragment* pLocFrag = pView->pLocatedFragmentGet(n);
    if (!bCountedAtColumn(pLocFrag, nConsPos)) continue;
    const Ntide nt = pLocFrag->ntGetFragFromConsPos(nConsPos);
    const int nQuality = nGenotypeQuality(pLocFrag, nt);
    if (nQuality < nMinBaseQuality) continue;
    const int nClass = nNumberFromBase3(nt.cBase_);
    const unsigned char ucQuality = (unsigned char)nQuality;
    // Reads with bComplemented_ set go to the bottom-strand lists, all others to the top-strand
    // lists.
    if (nClass == nAltClass)
      (pLocFrag->bComplemented_ ? aQualitiesBotStrandBaseType2 : aQualitiesTopStrandBaseType2).append(ucQuality);
    else if (nClass == nConsClass)
      (pLocFrag->bComplemented_ ? aQualitiesBotStrandConsensusBaseType : aQualitiesTopStrandConsensusBaseType)
          .append(ucQuality);
  }
  pView.reset();

  if (pCP->nDebugging2_ == 1) {
    printf("aQualitiesTopStrandConsensusBaseType.length() = %d\n", aQualitiesTopStrandConsensusBaseType.length());
    printf("aQualitiesBotStrandConsensusBaseType.length() = %d\n", aQualitiesBotStrandConsensusBaseType.length());
    printf("aQualitiesTopStrandBaseType2.length() = %d\n", aQualitiesTopStrandBaseType2.length());
    printf("aQualitiesBotStrandBaseType2.length() = %d\n", aQualitiesBotStrandBaseType2.length());
  }

  const char cRef = cBaseFromNumber3[nConsClass];
  const char cAlt = cBaseFromNumber3[nAltClass];
  // The constant 0.001 is passed to the model unchanged. getGenotype fills the genotype quality,
  // the homozygous-reference quality and a genotype string such as "0/1".
  genotypesClass genotypes(&aQualitiesTopStrandConsensusBaseType, &aQualitiesBotStrandConsensusBaseType,
                           &aQualitiesTopStrandBaseType2, &aQualitiesBotStrandBaseType2, cRef, cAlt, 0.001, this,
                           nConsPos);
  unsigned char ucGenotypeQuality = 0;
  unsigned char ucHomoRefQuality = 0;
  RWCString soGenotype;
  genotypes.getGenotype(ucGenotypeQuality, ucHomoRefQuality, soGenotype);

  // When bReportAll is true, reference and low-quality calls are still returned, so the caller
  // sees every column the model could judge.
  if (!bReportAll &&
      (soGenotype == "0/0" || ucGenotypeQuality < pCP->nCalculateGenotypesMinimumSNPQuality_))
    return;

  // The depth is the sum of the four list lengths. For example, 6 top and 4 bottom consensus bases
  // with 3 top and 2 bottom alternative bases give depth 15 and counts 6,4,3,2.
  const int nRefTop = aQualitiesTopStrandConsensusBaseType.length();
  const int nRefBot = aQualitiesBotStrandConsensusBaseType.length();
  const int nAltTop = aQualitiesTopStrandBaseType2.length();
  const int nAltBot = aQualitiesBotStrandBaseType2.length();
  pSnp = new snpInfo(nConsPos, cRef, cAlt, soGenotype, ucGenotypeQuality, ucHomoRefQuality,
                     nRefTop + nRefBot + nAltTop + nAltBot, nRefTop, nRefBot, nAltTop, nAltBot);
}

namespace {

// The column a call is reported at and its REF and ALT texts. A
// substitution is reported at its own column. An insertion or deletion is
// anchored on the nearest base left of it: REF and ALT both start with that
// base and the inserted bases follow in ALT, the deleted ones in REF. When
// no base lies left of it (an indel at the contig's start) it is anchored on
// the first base after it instead, which then ends both REF and ALT, so
// that REF and ALT are always bases and never a pad.
struct reportedCall {
  // This is a padded consensus position; callers turn it into unpadded or user numbering.
  int nConsPos;
  RWCString soRef;
  RWCString soAlt;
};

// For example, a deletion of AG whose nearest non-pad base on the left is C is reported at C's
// column with REF "CAG" and ALT "C". An insertion of AG there would give REF "C" and ALT "CAG".
reportedCall reportCall(Contig* pContig, const snpInfo* pSnp) {
  reportedCall r;
  if (pSnp->cKind_ == 's') {
    r.nConsPos = pSnp->nConsPosStart_;
    r.soRef = RWCString(pSnp->cRefBase_);
    r.soAlt = RWCString(pSnp->cAltBase_);
    return r;
  }
  // Pads to the left are skipped so that the anchor is a real base. Positions start at 1, so
  // reaching 0 means there is no base on the left.
  int nAnchor = pSnp->nConsPosStart_ - 1;
  while (nAnchor >= 1 && (*pContig)[nAnchor].bIsPad()) --nAnchor;
  if (nAnchor >= 1) {
    const RWCString soAnchor((char)toupper((unsigned char)(*pContig)[nAnchor].cBase_));
    r.nConsPos = nAnchor;
    r.soRef = soAnchor;
    r.soAlt = soAnchor;
    (pSnp->cKind_ == 'i' ? r.soAlt : r.soRef) += pSnp->soIndelBases_;
    return r;
  }
  // The search starts past nConsPosEnd_, so a merged run is never used as its own anchor.
  int nAfter = pSnp->nConsPosEnd_ + 1;
  while (nAfter <= pContig->length() && (*pContig)[nAfter].bIsPad()) ++nAfter;
  if (nAfter > pContig->length()) {
    // no base on either side: the consensus is this indel alone
    r.nConsPos = pSnp->nConsPosStart_;
    r.soRef = RWCString(pSnp->cRefBase_);
    r.soAlt = RWCString(pSnp->cAltBase_);
    return r;
  }
  const RWCString soAnchor((char)toupper((unsigned char)(*pContig)[nAfter].cBase_));
  // For example, an inserted T before a leading A is reported at the A's column with REF "A" and
  // ALT "TA".
  if (pSnp->cKind_ == 'i') {
    r.nConsPos = nAfter;
    r.soRef = soAnchor;
    r.soAlt = pSnp->soIndelBases_ + soAnchor;
  } else {
    // the deleted bases come first; the line starts at the first of them
    r.nConsPos = pSnp->nConsPosStart_;
    r.soRef = pSnp->soIndelBases_ + soAnchor;
    r.soAlt = soAnchor;
  }
  return r;
}

}  // namespace

// Either output may be null. With both null, calls are still computed but nothing is written. All
// calls are collected and merged before anything is output, because merging changes the earlier
// calls.
void Contig::calculateGenotypes(gotoList* pGotoList, FILE* pVCF) {
  sorvelParameters* pCP = pModelParameters();
  const int nLength = length();
  if (nLength == 0) return;
  const Ntide* pCons = pNtides();

  // The mask is indexed by padded consensus position, as it is set and read with p running from 1
  // to nLength.
  vekValVectorOfBool aWhereOnConsensusToLookForGenotypes(nLength, 1, "aWhereOnConsensusToLookForGenotypes");
  const int nMinDiscrepancy = pCP->nCalculateGenotypesMinimumQualityDiscrepancy_;
  for (int n = 0; n < apLocatedFragment_.length(); ++n) {
    LocatedFragment* pLocFrag = apLocatedFragment_[n];
    // The read's clipped range is clamped to the contig. The read base is looked up at p -
    // nAlignStart_ and the consensus base at p - 1, because consensus positions here start at 1.
    const int nFrom = pLocFrag->nAlignClipStart_ > 1 ? pLocFrag->nAlignClipStart_ : 1;
    const int nTo = pLocFrag->nAlignClipEnd_ < nLength ? pLocFrag->nAlignClipEnd_ : nLength;
    const Ntide* pRead = pLocFrag->pNtides();
    const int nAlignStart = pLocFrag->nAlignStart_;
    for (int p = nFrom; p <= nTo; ++p) {
      const Ntide& ntRead = pRead[p - nAlignStart];
      const char cCons = pCons[p - 1].cBase_;
      // Columns where the read agrees with the consensus, or where either side is 'x', are never
      // marked. One disagreeing read base at or above the discrepancy quality is enough to mark a
      // column.
      if (ntRead.cBase_ == cCons || ntRead.cBase_ == 'x' || cCons == 'x') continue;
      if (nQualityForArithmetic(ntRead.ucQuality_) >= nMinDiscrepancy)
        aWhereOnConsensusToLookForGenotypes.setValue(p, true);
    }
  }

  const bool bDebugging = pCP->bCalculateGenotypeDebugging_;
  // The vector owns the calls and frees them on return. The calls are appended in increasing
  // position order, which the merge below relies on.
  std::vector<std::unique_ptr<snpInfo>> aSnpPosition;
  aSnpPosition.reserve(1000);
  FILE* pOutput = pModelRunOutput();
  for (int p = 1; p <= nLength; ++p) {
    if (!aWhereOnConsensusToLookForGenotypes[p]) continue;
    RWCString soReason;
    snpInfo* pSnp = nullptr;
    // bDebugging is passed as bReportAll. In debugging mode, filtered calls are therefore kept and
    // written too, and the reasons for skipped columns are printed to the model-run output.
    calculateGenotypeAtConsPos(p, false, bDebugging, soReason, pSnp);
    if (soReason.length() > 0) {
      if (bDebugging) fprintf(pOutput, "%s\n", soReason.data());
    } else if (pSnp) {
      aSnpPosition.emplace_back(pSnp);
    }
  }

  // Each indel call absorbs the following calls of the same kind at consecutive padded positions.
  // Their bases are appended and they are marked not to be written, while the first call keeps its
  // own genotype, qualities and counts. For example, deletions at 10 (A), 11 (G) and 12 (T)
  // followed by a substitution at 13 leave one deletion from 10 to 12 with bases "AGT", and the
  // substitution is examined next as a possible run start.
  for (size_t n = 1; n < aSnpPosition.size(); ++n) {
    snpInfo* pPrevious = aSnpPosition[n - 1].get();
    if (pPrevious->cKind_ == 's') continue;
    size_t nRunEnd = n;  // one past the last call of the run
    int nEnd = pPrevious->nConsPosEnd_;
    while (nRunEnd < aSnpPosition.size() && aSnpPosition[nRunEnd]->cKind_ == pPrevious->cKind_ &&
           aSnpPosition[nRunEnd]->nConsPosStart_ == nEnd + 1) {
      nEnd = aSnpPosition[nRunEnd]->nConsPosEnd_;
      ++nRunEnd;
    }
    if (nRunEnd == n) continue;
    pPrevious->nConsPosEnd_ = nEnd;
    for (size_t m = n; m < nRunEnd; ++m) {
      pPrevious->soIndelBases_ += aSnpPosition[m]->soIndelBases_;
      aSnpPosition[m]->bWriteThis_ = false;
    }
    n = nRunEnd;  // the loop's step moves past the call after the run
  }

  // VCF positions below add nUserDefinedStartNumber_, so the numbering is set up before the first
  // line is written.
  if (pVCF && !bUserDefinedNumberingSet_) setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
  for (auto& p : aSnpPosition) {
    const snpInfo* pSnp = p.get();
    if (!pSnp->bWriteThis_) continue;
    const RWCString soCounts = soFormat("%d,%d,%d,%d", pSnp->nRefTopStrand_, pSnp->nRefBotStrand_,
                                        pSnp->nAltTopStrand_, pSnp->nAltBotStrand_);
    // Any genotype other than "0/1" and "0/0" is labelled homo-alt.
    const char* szGenotypeWord =
        pSnp->soGenotype_ == "0/1" ? "het" : (pSnp->soGenotype_ == "0/0" ? "homo-ref" : "homo-alt");
    const char* szKind = pSnp->cKind_ == 's' ? "sub" : (pSnp->cKind_ == 'i' ? "ins" : "del");
    const reportedCall r = reportCall(this, pSnp);
    // The entry spans the call's whole padded range, including a merged run, while its text shows
    // the anchored position from reportCall.
    if (pGotoList) {
      const RWCString soPosition = soUnpaddedIndexPlusPadsStartingAtUserDefinedPosition(r.nConsPos);
      RWCString soText;
      if (pSnp->cKind_ == 's')
        soText = soFormat("%3s %-8s %2d %3d %c %c %11s %15s %15s %d", szKind, szGenotypeWord,
                          pSnp->nGenotypeQuality_, pSnp->nDepth_, pSnp->cRefBase_, pSnp->cAltBase_, soCounts.data(),
                          soName_.data(), soPosition.data(), nUnpaddedIndex(r.nConsPos));
      else
        soText = soFormat("%3s %-8s %2d %3d %-2s %-2s %11s %15s %15s %d", szKind, szGenotypeWord,
                          pSnp->nGenotypeQuality_, pSnp->nDepth_, r.soRef.data(), r.soAlt.data(), soCounts.data(),
                          soName_.data(), soPosition.data(), nUnpaddedIndex(r.nConsPos));
      pGotoList->apGotoItem_.append(new gotoItem(this, nullptr, pSnp->nConsPosStart_, pSnp->nConsPosEnd_,
                                                 nUnpaddedIndex(pSnp->nConsPosStart_),
                                                 nUnpaddedIndex(pSnp->nConsPosEnd_), soText, false, nullptr));
    }
    if (pVCF) {
      // For example, unpadded index 150 with a user start number of 1001 gives POS 1150.
      const int nPosition = nUnpaddedIndex(r.nConsPos) + nUserDefinedStartNumber_ - 1;
      RWCString soLine;
      // Substitution lines carry the four strand counts as DP4 in INFO, while indel lines put '.'
      // there. In both, QUAL is the homozygous-reference quality, and the sample has the genotype,
      // the depth and the genotype quality.
      if (pSnp->cKind_ == 's')
        soLine = soFormat("%s\t%d\t.\t%c\t%c\t%d\tPASS\tDP4=%d,%d,%d,%d\tGT:DP:GQ\t%s:%d:%d\n", soName_.data(),
                          nPosition, pSnp->cRefBase_, pSnp->cAltBase_, pSnp->nHomoRefQuality_, pSnp->nRefTopStrand_,
                          pSnp->nRefBotStrand_, pSnp->nAltTopStrand_, pSnp->nAltBotStrand_,
                          pSnp->soGenotype_.data(), pSnp->nDepth_, pSnp->nGenotypeQuality_);
      else
        soLine = soFormat("%s\t%d\t.\t%s\t%s\t%d\tPASS\t.\tGT:DP:GQ\t%s:%d:%d\n", soName_.data(), nPosition,
                          r.soRef.data(), r.soAlt.data(), pSnp->nHomoRefQuality_, pSnp->soGenotype_.data(),
                          pSnp->nDepth_, pSnp->nGenotypeQuality_);
      fputs(soLine.data(), pVCF);
    }
  }
}
