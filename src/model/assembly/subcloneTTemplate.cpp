// Subclone templates: building a record from its reads, the insert's ends in
// each contig, the usability flags, the error rate, and the tests on its
// forward/reverse read pairs.

#include "subcloneTTemplate.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "library.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Reports about rejected templates are written only in an automatic
// finishing run that asks for them; the decisions are the same otherwise.
void reportOnTemplate(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// Forwards the variable arguments to vfprintf on the model's run output. The format attribute lets
// the compiler check each call's arguments.
void reportOnTemplate(const char* szFormat, ...) {
  sorvelParameters* pCP = pModelParameters();
  if (!pCP->bPrimersPrintInfoOnRejectedTemplates_ || pCP->nWhatIsRunning_ != nModelRunModePelorun) return;
  va_list args;
  va_start(args, szFormat);
  vfprintf(pModelRunOutput(), szFormat, args);
  va_end(args);
}

const char* szDirection(LocatedFragment* pRead) { return pRead->bIsForwardNotReverseRead() ? "forward" : "reverse"; }

// The padded consensus position of the read's first base in its direction.
int nStartOfSequencing(LocatedFragment* pRead) {
  // A complemented read is sequenced from its right end. Example: align start 100 and length 50
  // give 149.
  return pRead->bComplemented_ ? pRead->nGetAlignStart() + pRead->length() - 1 : pRead->nGetAlignStart();
}

// Only pFwd's strand is examined, so callers use this only for reads on opposite strands. It
// returns the uncomplemented read's unpadded start and writes the complemented read's unpadded
// end. Reads facing each other have start <= end: 1000 against 1800 is fine, while 2000 against
// 1800 points away.
int nUnpaddedStartOfUncomplemented(LocatedFragment* pFwd, LocatedFragment* pRev, int& nEndOfComplemented) {
  LocatedFragment* pUncomplemented = pFwd->bComplemented_ ? pRev : pFwd;
  LocatedFragment* pComplemented = pFwd->bComplemented_ ? pFwd : pRev;
  nEndOfComplemented = pComplemented->nGetAlignEndUnpadded();
  return pUncomplemented->nGetAlignStartUnpadded();
}

// The library's maximum insert is used when the template has a library, otherwise the global
// parameter.
int nMaxInsertOfTemplate(subcloneTTemplate* pSub) {
  return pSub->pLibrary_ ? pSub->pLibrary_->nMaxInsertSize_ : pModelParameters()->nPrimersMaxInsertSizeOfASubclone_;
}

}  // namespace

// aContigs_, aUnpaddedLeft_, aUnpaddedRight_ and aFlags_ are parallel arrays indexed by contig
// slot, and they grow together only through nAppendContig.
subcloneTTemplate::subcloneTTemplate()
    : aReads_(0, "subcloneTTemplate::aReads_"),
      aContigs_(3, "subcloneTTemplate::aContigs_"),
      aUnpaddedLeft_(3, "subcloneTTemplate::aUnpaddedLeft_"),
      aUnpaddedRight_(3, "subcloneTTemplate::aUnpaddedRight_"),
      aFlags_(3, "subcloneTTemplate::aFlags_") {}

subcloneTTemplate::subcloneTTemplate(const RWCString& soTemplateName) : subcloneTTemplate() {
  soTemplateName_ = soTemplateName;
}

// Links the read back to this record and adds the record to the by-name list of the assembly
// holding the read. If no assembly is found, the record is not registered.
subcloneTTemplate::subcloneTTemplate(LocatedFragment* pRead) : subcloneTTemplate() {
  soTemplateName_ = pRead->soGetTemplateName();
  aReads_.append(pRead);
  pRead->pSubcloneTemplate_ = this;
  // the assembly that holds the read, which need not be the current one
  Assembly* pAssembly = pRead->pContig_ && pRead->pContig_->pAssembly_ ? pRead->pContig_->pAssembly_
                                                                       : Assembly::pGetCurrentAssembly();
  if (pAssembly) pAssembly->apTemplatesSortedByName_.append(this);
}

// Used to make the extra per-contig records in processingAfterAddedAllTemplatesInThisLibrary.
subcloneTTemplate::subcloneTTemplate(const subcloneTTemplate& o)
    : soTemplateName_(o.soTemplateName_),
      soLibraryName_(o.soLibraryName_),
      pLibrary_(o.pLibrary_),
      aReads_(o.aReads_),
      bOKToUse_(o.bOKToUse_),
      bInBadTemplatesFile_(o.bInBadTemplatesFile_),
      bInBadLibrariesFile_(o.bInBadLibrariesFile_),
      bShortInsert_(o.bShortInsert_),
      bReadsInconsistent_(o.bReadsInconsistent_),
      bReadsTooFarApartForInsert_(o.bReadsTooFarApartForInsert_),
      bUnalignedHighQualityRegion_(o.bUnalignedHighQualityRegion_),
      bHighQualityDiscrepancies_(o.bHighQualityDiscrepancies_),
      bChimeric_(o.bChimeric_),
      bConflictsWithGapNeighbor_(o.bConflictsWithGapNeighbor_),
      bDoNotShowFwdRevPair_(o.bDoNotShowFwdRevPair_),
      bInsertSizeFromFwdRevPair_(o.bInsertSizeFromFwdRevPair_),
      nInsertSizeFromFwdRevPair_(o.nInsertSizeFromFwdRevPair_),
      bUsedForAnExperiment_(o.bUsedForAnExperiment_),
      aContigs_(o.aContigs_),
      aUnpaddedLeft_(o.aUnpaddedLeft_),
      aUnpaddedRight_(o.aUnpaddedRight_),
      aFlags_(o.aFlags_),
      bHasForwardReversePair_(o.bHasForwardReversePair_),
      pContig_(o.pContig_),
      nUnpaddedStart_(o.nUnpaddedStart_),
      nUnpaddedEnd_(o.nUnpaddedEnd_),
      bExactStart_(o.bExactStart_),
      bExactEnd_(o.bExactEnd_),
      bTopStrand_(o.bTopStrand_),
      bBottomStrand_(o.bBottomStrand_),
      bErrorRateCalculated_(o.bErrorRateCalculated_),
      dErrorRate_(o.dErrorRate_) {}

// Reuses the record for a new read and clears it to fresh values: an insert size of -1, positions
// of -1 and an error rate of 1.0. Unlike the read constructor, it does not add the record to an
// assembly list.
void subcloneTTemplate::resetForRead(LocatedFragment* pRead) {
  soTemplateName_ = pRead->soGetTemplateName();
  soLibraryName_ = "";
  pLibrary_ = nullptr;
  aReads_.nCurrentLength_ = 0;
  aReads_.append(pRead);
  pRead->pSubcloneTemplate_ = this;
  bOKToUse_ = true;
  bInBadTemplatesFile_ = bInBadLibrariesFile_ = bShortInsert_ = bReadsInconsistent_ = false;
  bReadsTooFarApartForInsert_ = bUnalignedHighQualityRegion_ = bHighQualityDiscrepancies_ = false;
  bChimeric_ = bConflictsWithGapNeighbor_ = bDoNotShowFwdRevPair_ = bInsertSizeFromFwdRevPair_ = false;
  nInsertSizeFromFwdRevPair_ = -1;
  bUsedForAnExperiment_ = false;
  aContigs_.nCurrentLength_ = 0;
  while (aUnpaddedLeft_.length() > 0) aUnpaddedLeft_.removeLast();
  while (aUnpaddedRight_.length() > 0) aUnpaddedRight_.removeLast();
  while (aFlags_.length() > 0) aFlags_.removeLast();
  bHasForwardReversePair_ = false;
  pContig_ = nullptr;
  nUnpaddedStart_ = nUnpaddedEnd_ = -1;
  bExactStart_ = bExactEnd_ = bTopStrand_ = bBottomStrand_ = false;
  bErrorRateCalculated_ = false;
  dErrorRate_ = 1.0;
}

// Linear search; returns -1 when the contig has no slot.
int subcloneTTemplate::nFindContig(Contig* pContig) const {
  for (int n = 0; n < aContigs_.length(); ++n)
    if (aContigs_[n] == pContig) return n;
  return -1;
}

// Appends to all four parallel arrays, with -1 positions and no flags, so their lengths stay equal
// as asserted later.
int subcloneTTemplate::nAppendContig(Contig* pContig) {
  aContigs_.append(pContig);
  aUnpaddedLeft_.append(-1);
  aUnpaddedRight_.append(-1);
  aFlags_.append(0);
  return aContigs_.length() - 1;
}

// The first non-null library name wins. Every later read naming a different library raises its own
// popup, which lists all reads. Example: libA, null, libB keeps libA and shows one popup.
void subcloneTTemplate::transferLibraryNameFromReadsToSubcloneTTemplate() {
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* pRead = aReads_[n];
    if (soLibraryName_.isNull()) {
      if (!pRead->soLibrary_.isNull()) soLibraryName_ = pRead->soLibrary_;
      continue;
    }
    if (pRead->soLibrary_.isNull() || pRead->soLibrary_ == soLibraryName_) continue;
    RWCString soMessage = "error: reads from the same template say different libraries.  ";
    soMessage += "Will use library: \"" + soLibraryName_ + "\"";
    for (int k = 0; k < aReads_.length(); ++k)
      soMessage += " read: " + aReads_[k]->soGetName() + " is from library: " + aReads_[k]->soLibrary_;
    modelPopupErrorMessage(soMessage);
  }
}

// An exact left end already set keeps the larger of the old and new values, so repeated junctions
// narrow the insert. Example: 120 then 115 stays 120. A non-exact or unset value is simply
// overwritten.
void subcloneTTemplate::setLeftUnpaddedExact(int nUnpaddedPos, int nContig) {
  if ((aFlags_[nContig] & LEFT_CONS_POS_SET) && (aFlags_[nContig] & LEFT_EXACT)) {
    if (nUnpaddedPos > aUnpaddedLeft_[nContig]) aUnpaddedLeft_[nContig] = nUnpaddedPos;
    return;
  }
  aUnpaddedLeft_[nContig] = nUnpaddedPos;
  aFlags_[nContig] |= LEFT_CONS_POS_SET | LEFT_EXACT;
}

// The mirror of setLeftUnpaddedExact: an exact right end keeps the smaller value.
void subcloneTTemplate::setRightUnpaddedExact(int nUnpaddedPos, int nContig) {
  if ((aFlags_[nContig] & RIGHT_CONS_POS_SET) && (aFlags_[nContig] & RIGHT_EXACT)) {
    if (nUnpaddedPos < aUnpaddedRight_[nContig]) aUnpaddedRight_[nContig] = nUnpaddedPos;
    return;
  }
  aUnpaddedRight_[nContig] = nUnpaddedPos;
  aFlags_[nContig] |= RIGHT_CONS_POS_SET | RIGHT_EXACT;
}

// Universal-primer reads run first, because only they create contig slots. Walking reads then fill
// only ends still unset in slots that already exist. After that the usability flags are set.
void subcloneTTemplate::processingAfterAllReadsAdded() {
  sorvelParameters* pCP = pModelParameters();
  // the insert's ends from the universal-primer reads
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* pRead = aReads_[n];
    if (pRead->bWholeReadUnaligned_ || pRead->bIsWalkingNotUniversalPrimerRead()) continue;
    Contig* pContig = pRead->pContig_;
    int nContig = nFindContig(pContig);
    if (nContig < 0) nContig = nAppendContig(pContig);
    int nInsertStart = 0, nInsertEnd = 0;
    bool bInsertEndFound = false;
    pRead->findVectorInsertJunctionsInUniversalPrimerRead(nInsertStart, nInsertEnd, bInsertEndFound);
    const int nFirst = pContig->nUnpaddedIndex(nInsertStart);
    // An uncomplemented read's insert start is the insert's left end; for a complemented read it
    // is the right end.
    if (!pRead->bComplemented_) {
      setLeftUnpaddedExact(nFirst, nContig);
      if (bInsertEndFound) setRightUnpaddedExact(pContig->nUnpaddedIndex(nInsertEnd), nContig);
    } else {
      setRightUnpaddedExact(nFirst, nContig);
      if (bInsertEndFound) setLeftUnpaddedExact(pContig->nUnpaddedIndex(nInsertEnd), nContig);
    }
  }
  // walking reads fill an end not set yet
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* pRead = aReads_[n];
    if (pRead->bWholeReadUnaligned_ || !pRead->bIsWalkingNotUniversalPrimerRead()) continue;
    const int nContig = nFindContig(pRead->pContig_);
    if (nContig < 0) {
      reportOnTemplate("Warning:  template %s has walking read %s in %s all by itself\n", soTemplateName_.data(),
                       pRead->soGetName().data(), pRead->pContig_->soGetName().data());
      continue;
    }
    // A complemented walking read reads leftward, so it supplies the left end; an uncomplemented
    // one supplies the right end.
    const bool bLeft = pRead->bComplemented_;
    if (aFlags_[nContig] & (bLeft ? LEFT_CONS_POS_SET : RIGHT_CONS_POS_SET)) continue;
    bool bFound = false;
    int nJunction = 0;
    pRead->findVectorInsertJunctionInWalkingRead(bFound, nJunction);
    if (bFound) {
      const int nPos = pRead->pContig_->nUnpaddedIndex(nJunction);
      if (bLeft) {
        aUnpaddedLeft_[nContig] = nPos;
        aFlags_[nContig] |= LEFT_CONS_POS_SET | LEFT_EXACT;
      } else {
        aUnpaddedRight_[nContig] = nPos;
        aFlags_[nContig] |= RIGHT_CONS_POS_SET | RIGHT_EXACT;
      }
    } else if (bLeft) {
      aUnpaddedLeft_[nContig] = pRead->nGetAlignClipStartUnpadded();
      aFlags_[nContig] |= LEFT_CONS_POS_SET | LEFT_FROM_WALKING_READ_END;
    } else {
      aUnpaddedRight_[nContig] = pRead->nGetAlignClipEndUnpadded();
      aFlags_[nContig] |= RIGHT_CONS_POS_SET | RIGHT_FROM_WALKING_READ_END;
    }
  }
  VEK_ASSERT(aContigs_.length() == aUnpaddedLeft_.length() && aContigs_.length() == aUnpaddedRight_.length() &&
             aContigs_.length() == aFlags_.length());

  // first usability checks
  bReadsInconsistent_ = pCP->bPelorunCheckThatReadsFromTheSameTemplateAreConsistent_ ? !bReadsAreConsistent() : false;
  // Only universal-primer reads are tested, in the order unaligned region, chimeric,
  // discrepancies. The first failure ends the whole loop, so at most one of these three flags is
  // set here.
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* pRead = aReads_[n];
    if (!pRead->bIsUniversalPrimerRead()) continue;
    if (pRead->bUnalignedHighQualityRegionTooLong(true)) {
      bUnalignedHighQualityRegion_ = true;
      break;
    }
    if (pRead->bIsChimeric()) {
      bChimeric_ = true;
      break;
    }
    if (pRead->bHasSeriousHighQualityDiscrepancies()) {
      bHighQualityDiscrepancies_ = true;
      break;
    }
  }
  bHasForwardReversePair_ = bTemplateHasForwardReversePair();
  bool bCountDiscrepancies = bHighQualityDiscrepancies_;
  // The discrepancy flag stays set but is not counted when the setting allows a template with a
  // forward/reverse pair.
  if (bHighQualityDiscrepancies_ &&
      pCP->bPelorunAllowHighQualityDiscrepanciesInTemplateIfConsistentForwardReversePair_ && bHasForwardReversePair_) {
    bCountDiscrepancies = false;
    reportOnTemplate(
        "template: %s has serious high quality discrepancies but might still use it because it has a consistent "
        "fwd/rev pair\n",
        soTemplateName_.data());
  }
  // bOKToUse_ is only cleared here, never set back to true.
  if (bReadsInconsistent_ || bUnalignedHighQualityRegion_ || bCountDiscrepancies || bChimeric_) bOKToUse_ = false;
  if (!bOKToUse_) {
    RWCString soReasons;
    if (bShortInsert_) soReasons += "short insert ";
    if (bReadsInconsistent_) soReasons += "reads are inconsistent ";
    if (bUnalignedHighQualityRegion_) soReasons += "unaligned high quality region ";
    if (bHighQualityDiscrepancies_) soReasons += "high quality discrepancies ";
    if (bChimeric_) soReasons += "is chimeric ";
    reportOnTemplate("not using template: %s because %s\n", soTemplateName_.data(), soReasons.data());
  }
}

// A missing end is filled from a little less than the library's average insert. Example: right
// 5000 with L=2000 gives left 3001. With no library L is 0, so the left becomes right+1.
void subcloneTTemplate::processingAfterAddedAllTemplatesInThisLibrary() {
  const int L = pLibrary_ ? pLibrary_->nALittleLessThanAverageInsertSize_ : 0;
  for (int n = 0; n < aContigs_.length(); ++n) {
    const bool bLeft = aFlags_[n] & LEFT_CONS_POS_SET;
    const bool bRight = aFlags_[n] & RIGHT_CONS_POS_SET;
    if (bRight && !bLeft) {
      aUnpaddedLeft_[n] = aUnpaddedRight_[n] - L + 1;
      aFlags_[n] |= LEFT_CONS_POS_SET;
    } else if (bLeft && !bRight) {
      aUnpaddedRight_[n] = aUnpaddedLeft_[n] + L - 1;
      aFlags_[n] |= RIGHT_CONS_POS_SET;
    }
  }
  const int nShort = pModelParameters()->nPelorunPotentialHighQualityPartOfReadEnd_;
  // Every slot must have both ends by now or the function throws. Any slot spanning fewer than
  // nShort bases marks the whole template short. Example: 100..140 with nShort 300 is short.
  for (int n = 0; n < aContigs_.length(); ++n) {
    if (!((aFlags_[n] & LEFT_CONS_POS_SET) && (aFlags_[n] & RIGHT_CONS_POS_SET)))
      throwFailedAssertion(vekBaseName(__FILE__), __LINE__,
                           "( aFlags_[ nContig ] & LEFT_CONS_POS_SET ) && ( aFlags_[ nContig ] & RIGHT_CONS_POS_SET )");
    if (std::abs(aUnpaddedRight_[n] - aUnpaddedLeft_[n]) < nShort) {
      bShortInsert_ = true;
      bOKToUse_ = false;
      reportOnTemplate("not using template: %s because short insert\n", soTemplateName_.data());
      break;
    }
  }
  if (!bOKToUse_) return;
  // Only a usable template reaches the contigs. Slot 0 uses this record and every other slot gets
  // a copy flagged as such, each with its own ends, strands and contig list entry.
  for (int n = 0; n < aContigs_.length(); ++n) {
    subcloneTTemplate* pRecord = this;
    if (n > 0) {
      pRecord = new subcloneTTemplate(*this);
      pRecord->bCopyForAnotherContig_ = true;
    }
    pRecord->pContig_ = aContigs_[n];
    pRecord->nUnpaddedStart_ = aUnpaddedLeft_[n];
    pRecord->nUnpaddedEnd_ = aUnpaddedRight_[n];
    pRecord->bExactStart_ = aFlags_[n] & LEFT_EXACT;
    pRecord->bExactEnd_ = aFlags_[n] & RIGHT_EXACT;
    pRecord->figureOutWhichStrandsTheTemplateHas(pRecord->pContig_);
    pRecord->pContig_->aSubcloneTemplates_.append(pRecord);
  }
}

// A library that is not single-stranded gives both strands. Otherwise, including with no library,
// the strands come from the reads lying in the given contig.
void subcloneTTemplate::figureOutWhichStrandsTheTemplateHas(Contig* pContig) {
  if (pLibrary_ && !pLibrary_->bSingleStranded_) {
    bTopStrand_ = bBottomStrand_ = true;
    return;
  }
  // A per-contig record starts as a copy of the first contig's: its strands
  // are those of the reads in its own contig only.
  bTopStrand_ = bBottomStrand_ = false;
  for (int n = 0; n < aReads_.length(); ++n) {
    if (aReads_[n]->pContig_ != pContig) continue;
    if (aReads_[n]->bComplemented_)
      bBottomStrand_ = true;
    else
      bTopStrand_ = true;
  }
}

// The assembly is found the same way as in the read constructor. A library is checked only if one
// is named. This method can only clear bOKToUse_.
void subcloneTTemplate::flagSubcloneIfBadTemplateOrBadLibrary() {
  Assembly* pAssembly = aReads_.length() > 0 && aReads_[0]->pContig_ && aReads_[0]->pContig_->pAssembly_
                            ? aReads_[0]->pContig_->pAssembly_
                            : Assembly::pGetCurrentAssembly();
  if (!pAssembly) return;
  bInBadTemplatesFile_ = !pAssembly->bIsThisTemplateOKNotBad(soTemplateName_);
  if (!soLibraryName_.isNull()) bInBadLibrariesFile_ = !pAssembly->bIsThisLibraryOKNotBad(soLibraryName_);
  if (bInBadTemplatesFile_ || bInBadLibrariesFile_) {
    bOKToUse_ = false;
    RWCString soLine = "not using template: " + soTemplateName_ + " because ";
    if (bInBadTemplatesFile_) soLine += " in bad templates file";
    if (bInBadLibrariesFile_) soLine += " in bad libraries file";
    reportOnTemplate("%s\n", soLine.data());
  }
}

// Recomputes usability from every flag, so unlike the other methods it can set bOKToUse_ back to
// true. Discrepancies are forgiven under the same rule as in processingAfterAllReadsAdded.
void subcloneTTemplate::determineIfOKToUseTemplate() {
  const bool bCountDiscrepancies =
      bHighQualityDiscrepancies_ &&
      !(pModelParameters()->bPelorunAllowHighQualityDiscrepanciesInTemplateIfConsistentForwardReversePair_ &&
        bHasForwardReversePair_);
  bOKToUse_ = !(bInBadTemplatesFile_ || bInBadLibrariesFile_ || bShortInsert_ || bReadsInconsistent_ ||
                bReadsTooFarApartForInsert_ || bUnalignedHighQualityRegion_ || bChimeric_ ||
                bConflictsWithGapNeighbor_ || bCountDiscrepancies);
}

// Runs once per record. Each read's window lies S..E columns in from its sequencing start,
// mirrored from the right end when complemented. Example: an uncomplemented read at 1000 with S=50
// and E=400 gives 1050..1400. A window outside the alignment leaves the read at 1.0.
void subcloneTTemplate::calculateErrorRateIfNecessary() {
  if (bErrorRateCalculated_) return;
  bErrorRateCalculated_ = true;
  dErrorRate_ = 1.0;
  const int S = pModelParameters()->nPelorunPotentialHighQualityPartOfReadStart_;
  const int E = pModelParameters()->nPelorunPotentialHighQualityPartOfReadEnd_;
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* pRead = aReads_[n];
    pRead->fErrorRate_ = 1.0f;
    const int nFirst = pRead->nGetAlignStart();
    const int nLast = pRead->nGetAlignEnd();
    const int nWindowStart = pRead->bComplemented_ ? nLast - E : nFirst + S;
    const int nWindowEnd = pRead->bComplemented_ ? nLast - S : nFirst + E;
    if (nWindowStart < nFirst || nWindowEnd > nLast) continue;
    double dSum = 0.0;
    int nCount = 0;
    const Ntide* pBases = pRead->pNtides() - nFirst;  // pBases[x] is the base at column x
    for (int x = nWindowStart; x <= nWindowEnd; ++x) {
      const Ntide nt = pBases[x];
      // Pads and qualities 98 and 99 are skipped; quality 0 counts as an error rate of 1.
      if (nt.bIsPad()) continue;
      const unsigned char q = nt.ucGetQuality();
      if (q == 98 || q == 99) continue;
      dSum += q == 0 ? 1.0 : dErrorRateOfQuality(q);
      ++nCount;
    }
    if (nCount == 0) continue;
    pRead->fErrorRate_ = (float)(dSum / nCount);
    // The template's rate is the lowest of its reads' rates, starting from 1.0.
    if (pRead->fErrorRate_ < dErrorRate_) dErrorRate_ = pRead->fErrorRate_;
  }
}

void subcloneTTemplate::dumpTemplate() {
  sorvelParameters* pCP = pModelParameters();
  // Writes to the run's output stream if one is set, otherwise to stdout.
  FILE* pOut = pCP->pOutput_ ? pCP->pOutput_ : stdout;
  fprintf(pOut,
          "template: %s from %d to %d (size from fwd/rev pair: %d ) in lib: %s %s %s %s %s %s %s %s %s  fwd/rev calc: "
          "%s\n",
          soTemplateName_.data(), nUnpaddedStart_, nUnpaddedEnd_, nInsertSizeFromFwdRevPair_,
          pLibrary_ ? pLibrary_->soName_.data() : "no lib", bTopStrand_ ? "top" : "   ", bBottomStrand_ ? "bot" : "   ",
          bOKToUse_ ? "ok" : "not ok", bShortInsert_ ? "short insert" : "", bReadsInconsistent_ ? "reads incons" : "",
          bReadsTooFarApartForInsert_ ? "pair of reads too far apart for insert" : "",
          bUnalignedHighQualityRegion_ ? "unaligned h qual" : "", bHighQualityDiscrepancies_ ? "hqd" : "",
          bInsertSizeFromFwdRevPair_ ? "yes" : "no");
}

// ---- read pairs ----

bool subcloneTTemplate::bTemplateHasForwardReversePair() {
  // Counts type 1 and type 2 reads, which bHasAlignedForwardReversePair returns as the forward and
  // reverse reads, unaligned ones included.
  if (aReads_.length() < 2) return false;
  bool bFwd = false, bRev = false;
  for (int n = 0; n < aReads_.length(); ++n) {
    if (aReads_[n]->nReadType_ == 1) bFwd = true;
    if (aReads_[n]->nReadType_ == 2) bRev = true;
  }
  return bFwd && bRev;
}

// More than 10 reads are refused outright. Otherwise each pair of aligned universal-primer reads
// is tested. Same-direction reads must share contig and strand and start within the tolerance;
// 1000 against 1008 fails a tolerance of 5. Opposite-direction reads in one contig must lie on
// opposite strands and face each other. The first failure is reported and returns false.
bool subcloneTTemplate::bReadsAreConsistent() {
  if (aReads_.length() > 10) {
    reportOnTemplate(
        "warning:  you must have misnamed reads since more than 10 seem to be from template %s--pelorun template "
        "calling is unpredictable\n",
        soTemplateName_.data());
    return false;
  }
  const int nTolerance = pModelParameters()->nPrimersToleranceForDifferentBeginningLocationOfUniversalPrimerReads_;
  for (int i = 0; i < aReads_.length(); ++i) {
    LocatedFragment* p1 = aReads_[i];
    if (p1->bWholeReadUnaligned_ || p1->bIsWalkingNotUniversalPrimerRead()) continue;
    for (int j = i + 1; j < aReads_.length(); ++j) {
      LocatedFragment* p2 = aReads_[j];
      if (p2->bWholeReadUnaligned_ || p2->bIsWalkingNotUniversalPrimerRead()) continue;
      const char* t = soTemplateName_.data();
      const char* n1 = p1->soGetName().data();
      const char* n2 = p2->soGetName().data();
      const bool bSameKind = p1->bIsForwardNotReverseRead() == p2->bIsForwardNotReverseRead();
      const bool bSameContig = p1->pContig_ == p2->pContig_;
      const bool bSameStrand = p1->bComplemented_ == p2->bComplemented_;
      if (bSameKind) {
        if (!bSameContig) {
          reportOnTemplate(
              "not using template %s because reads %s and %s are both universal primer reads from this template and "
              "both are %s reads but are in different contigs\n",
              t, n1, n2, szDirection(p1));
          return false;
        }
        if (!bSameStrand) {
          reportOnTemplate(
              "not using template %s because reads %s and %s are both %s universal primer reads but are on opposite "
              "strands\n",
              t, n1, n2, szDirection(p1));
          return false;
        }
        const int nDiff = std::abs(nStartOfSequencing(p1) - nStartOfSequencing(p2));
        if (nDiff > nTolerance) {
          reportOnTemplate(
              "not using template %s because reads %s and %s are both %s universal primer reads but start %d bases "
              "apart (%d is the maximum tolerance)\n",
              t, n1, n2, szDirection(p1), nDiff, nTolerance);
          return false;
        }
        continue;
      }
      // Opposite-direction reads in different contigs are not tested here.
      if (!bSameContig) continue;
      if (bSameStrand) {
        reportOnTemplate(
            "not using template %s because fwd/rev pair reads %s and %s should be on opposite strands but are not\n", t,
            n1, n2);
        return false;
      }
      int nEndOfComplemented = 0;
      if (nUnpaddedStartOfUncomplemented(p1, p2, nEndOfComplemented) > nEndOfComplemented) {
        reportOnTemplate("not using template %s because fwd/rev pair reads %s and %s are pointing away from each other\n",
                         t, n1, n2);
        return false;
      }
    }
  }
  return true;
}

// Sets cProblem to 'l' (both complemented), 'r' (neither), 'a' (pointing away), 't' (too far in
// one contig), 'd' (cannot tell across contigs), 'c' (too far across contigs) or 'n'. It returns
// true only for 'n'.
bool subcloneTTemplate::bIsForwardReversePairConsistent(LocatedFragment* pFwdRead, LocatedFragment* pRevRead,
                                                        char& cProblem) {
  if (pFwdRead->pContig_ == pRevRead->pContig_) {
    if (pFwdRead->bComplemented_ && pRevRead->bComplemented_)
      cProblem = 'l';
    else if (!pFwdRead->bComplemented_ && !pRevRead->bComplemented_)
      cProblem = 'r';
    else {
      int nEndOfComplemented = 0;
      if (nUnpaddedStartOfUncomplemented(pFwdRead, pRevRead, nEndOfComplemented) > nEndOfComplemented)
        cProblem = 'a';
      else if (bIsSameContigFwdRevPairTooFarApart(pFwdRead, pRevRead))
        cProblem = 't';
      else
        cProblem = 'n';
    }
  } else {
    bool bCannotTell = false;
    const bool bTooFar = bIsGapSpanningFwdRevPairTooFarApart(pFwdRead, pRevRead, bCannotTell);
    cProblem = bCannotTell ? 'd' : (bTooFar ? 'c' : 'n');
  }
  return cProblem == 'n';
}

bool subcloneTTemplate::bIsSameContigFwdRevPairTooFarApart(LocatedFragment* pLocFrag1, LocatedFragment* pLocFrag2) {
  int nJunction1 = 0, nJunction2 = 0;
  pLocFrag1->bFoundVectorInsertJunctionForUniversalPrimerRead(nJunction1);
  pLocFrag2->bFoundVectorInsertJunctionForUniversalPrimerRead(nJunction2);
  const int u1 = pLocFrag1->pContig_->nUnpaddedIndex(nJunction1);
  const int u2 = pLocFrag2->pContig_->nUnpaddedIndex(nJunction2);
  // The distance between junctions is computed in long long. Example: 1000 and 4000 give 3001, too
  // far for a library maximum of 3000.
  const long long nDistance = std::llabs((long long)u1 - u2) + 1;
  VEK_ASSERT(pLibrary_);
  if (nDistance <= pLibrary_->nMaxInsertSize_) return false;
  reportOnTemplate(
      "not using template %s because fwd/rev pair reads %s and %s are %lld apart while library %s says maximum is %d\n",
      soTemplateName_.data(), pLocFrag1->soGetName().data(), pLocFrag2->soGetName().data(), nDistance,
      pLibrary_->soName_.data(), pLibrary_->nMaxInsertSize_);
  return true;
}

// Adds each read's distance from the end of its high-quality segment, which gives the least
// possible separation across the gap. Example: 1200+2500=3700 exceeds a limit of 3000. If either
// distance is unknown, the answer is "cannot tell" and false.
bool subcloneTTemplate::bIsGapSpanningFwdRevPairTooFarApart(LocatedFragment* pRead1, LocatedFragment* pRead2,
                                                            bool& bCannotTell) {
  bool bOK1 = false, bOK2 = false;
  const int d1 = pRead1->nHowFarIsReadFromEndOfHighQualitySegment(bOK1);
  const int d2 = pRead2->nHowFarIsReadFromEndOfHighQualitySegment(bOK2);
  if (!bOK1 || !bOK2) {
    bCannotTell = true;
    return false;
  }
  bCannotTell = false;
  const long long nTotal = (long long)d1 + d2;
  const int nLimit = nMaxInsertOfTemplate(this);
  if (nTotal <= nLimit) return false;
  reportOnTemplate(
      "not using template %s because pair of reads %s (%d from end) and %s (%d from end) are at least %lld away from "
      "each other while the maximum is %d\n",
      soTemplateName_.data(), pRead1->soGetName().data(), d1, pRead2->soGetName().data(), d2, nTotal, nLimit);
  return true;
}

// Picks the aligned type 1 and type 2 reads with the lowest error rates; because of <=, ties go to
// the later read. Since the best starts at 1.0, a read still at 1.0 can be chosen.
bool subcloneTTemplate::bHasAlignedForwardReversePair(LocatedFragment*& pFwdRead, LocatedFragment*& pRevRead) {
  calculateErrorRateIfNecessary();
  pFwdRead = pRevRead = nullptr;
  double dBestFwd = 1.0, dBestRev = 1.0;
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* pRead = aReads_[n];
    if (pRead->bWholeReadUnaligned_) continue;
    if (pRead->nReadType_ == 1 && pRead->fErrorRate_ <= dBestFwd) {
      dBestFwd = pRead->fErrorRate_;
      pFwdRead = pRead;
    } else if (pRead->nReadType_ == 2 && pRead->fErrorRate_ <= dBestRev) {
      dBestRev = pRead->fErrorRate_;
      pRevRead = pRead;
    }
  }
  return pFwdRead && pRevRead;
}

bool subcloneTTemplate::bHasForwardReversePairSortByContigName(LocatedFragment*& pRead1, LocatedFragment*& pRead2) {
  if (!bHasAlignedForwardReversePair(pRead1, pRead2)) return false;
  // After the swap, pRead1 has the name that sorts first and may be either the forward or the
  // reverse read.
  if (pRead1->pContig_->soGetName() > pRead2->pContig_->soGetName()) std::swap(pRead1, pRead2);
  return true;
}

bool subcloneTTemplate::bHasForwardReversePairInSameContig(LocatedFragment*& pFwdRead, LocatedFragment*& pRevRead) {
  return bHasAlignedForwardReversePair(pFwdRead, pRevRead) && pFwdRead->pContig_ == pRevRead->pContig_;
}

// bHasFwdRevPair becomes false only when aligned forward or aligned reverse reads are missing.
// Every forward-reverse combination is tried, and the first consistent one returns with 'n'. If
// none is consistent, the best pair by error rate is tested again only to report its problem code.
bool subcloneTTemplate::bHasAConsistentFwdRevPair(LocatedFragment*& pFwdRead, LocatedFragment*& pRevRead,
                                                  bool& bHasFwdRevPair, char& cProblem) {
  pFwdRead = pRevRead = nullptr;
  bHasFwdRevPair = true;
  bool bAnyFwd = false, bAnyRev = false;
  for (int n = 0; n < aReads_.length(); ++n) {
    if (aReads_[n]->bWholeReadUnaligned_) continue;
    if (aReads_[n]->nReadType_ == 1) bAnyFwd = true;
    if (aReads_[n]->nReadType_ == 2) bAnyRev = true;
  }
  if (!bAnyFwd || !bAnyRev) {
    bHasFwdRevPair = false;
    return false;
  }
  for (int i = 0; i < aReads_.length(); ++i) {
    LocatedFragment* pF = aReads_[i];
    if (pF->bWholeReadUnaligned_ || pF->nReadType_ != 1) continue;
    for (int j = 0; j < aReads_.length(); ++j) {
      LocatedFragment* pR = aReads_[j];
      if (pR->bWholeReadUnaligned_ || pR->nReadType_ != 2) continue;
      char c = ' ';
      if (bIsForwardReversePairConsistent(pF, pR, c)) {
        pFwdRead = pF;
        pRevRead = pR;
        cProblem = 'n';
        return true;
      }
    }
  }
  VEK_ASSERT(bHasAlignedForwardReversePair(pFwdRead, pRevRead));
  bIsForwardReversePairConsistent(pFwdRead, pRevRead, cProblem);
  return false;
}

bool subcloneTTemplate::bCalculateInsertSizeFromForwardReversePair() {
  LocatedFragment* pFwd = nullptr;
  LocatedFragment* pRev = nullptr;
  // Any problem flag, or the lack of a same-contig pair, refuses the calculation. The size is the
  // forward read's slot span: left 3001 and right 5000 give 2000.
  if (bShortInsert_ || bReadsInconsistent_ || bUnalignedHighQualityRegion_ || bHighQualityDiscrepancies_ ||
      bChimeric_ || bConflictsWithGapNeighbor_ || !bHasForwardReversePairInSameContig(pFwd, pRev) ||
      pFwd->bWholeReadUnaligned_ || pRev->bWholeReadUnaligned_) {
    bInsertSizeFromFwdRevPair_ = false;
    return false;
  }
  bInsertSizeFromFwdRevPair_ = true;
  const int nContig = nFindContig(pFwd->pContig_);
  if (nContig < 0) {
    // The contig names are printed before the throw so the missing slot can be traced.
    for (int n = 0; n < aContigs_.length(); ++n) printf("%s\n", aContigs_[n]->soGetName().data());
    throwFailedAssertion(vekBaseName(__FILE__), __LINE__, "nContig >= 0");
  }
  nInsertSizeFromFwdRevPair_ = aUnpaddedRight_[nContig] - aUnpaddedLeft_[nContig] + 1;
  return true;
}

// Tests each pair of aligned reads and stops at the first failure; it only marks, never clears.
// When either read is a walking read, a same-contig pair compares first insert bases with the
// maximum insert, and a split pair needs both reads near a contig end. Universal-primer pairs in
// the same direction are skipped; opposite ones get the same-contig or gap-spanning test.
void subcloneTTemplate::markTemplateBadIfInsertSeemsTooBig() {
  auto mark = [this]() {
    bReadsTooFarApartForInsert_ = true;
    bOKToUse_ = false;
  };
  for (int i = 0; i < aReads_.length(); ++i) {
    LocatedFragment* p1 = aReads_[i];
    if (p1->bWholeReadUnaligned_) continue;
    for (int j = i + 1; j < aReads_.length(); ++j) {
      LocatedFragment* p2 = aReads_[j];
      if (p2->bWholeReadUnaligned_) continue;
      if (p1->bIsWalkingNotUniversalPrimerRead() || p2->bIsWalkingNotUniversalPrimerRead()) {
        if (p1->pContig_ == p2->pContig_) {
          const long long nDistance =
              std::llabs((long long)p1->nGetFirstBaseOfInsertUnpadded() - p2->nGetFirstBaseOfInsertUnpadded()) + 1;
          const int nLimit = nMaxInsertOfTemplate(this);
          if (nDistance > nLimit) {
            reportOnTemplate(
                "not using template %s because pair of reads %s and %s are %lld away from each other while the maximum "
                "is %d\n",
                soTemplateName_.data(), p1->soGetName().data(), p2->soGetName().data(), nDistance, nLimit);
            mark();
            return;
          }
        } else {
          int nEnd1 = 0, nEnd2 = 0;
          const bool bNear1 = p1->bIsReadNearEndOfContig(nEnd1);
          // p2 is asked only when p1 is near an end, so the report names p1 whenever p1 fails.
          const bool bNear2 = bNear1 && p2->bIsReadNearEndOfContig(nEnd2);
          if (!(bNear1 && bNear2)) {
            reportOnTemplate(
                "not using template %s because reads %s and %s are in different contigs but read %s is not near the "
                "end of its contig\n",
                soTemplateName_.data(), p1->soGetName().data(), p2->soGetName().data(),
                (!bNear1 ? p1 : p2)->soGetName().data());
            mark();
            return;
          }
        }
        continue;
      }
      if (p1->bIsForwardNotReverseRead() == p2->bIsForwardNotReverseRead()) continue;
      if (p1->pContig_ == p2->pContig_) {
        if (bIsSameContigFwdRevPairTooFarApart(p1, p2)) {
          mark();
          return;
        }
      } else {
        bool bCannotTell = false;
        // A gap-spanning pair whose distance cannot be measured is not marked.
        if (bIsGapSpanningFwdRevPairTooFarApart(p1, p2, bCannotTell) && !bCannotTell) {
          mark();
          return;
        }
      }
    }
  }
}

// pOther is left untouched when no aligned read lies in another contig.
bool subcloneTTemplate::bHasAnotherReadInADifferentContig(LocatedFragment* pRead, LocatedFragment*& pOther) {
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* p = aReads_[n];
    if (p->bWholeReadUnaligned_ || p->pContig_ == pRead->pContig_) continue;
    pOther = p;
    return true;
  }
  return false;
}

// Adds one read for each other contig not already represented in the list. The result also counts
// entries the list held before the call.
bool subcloneTTemplate::bHasAnotherReadInADifferentContig2(LocatedFragment* pRead,
                                                           RWTPtrOrderedVector<LocatedFragment>* pList) {
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* p = aReads_[n];
    if (p->bWholeReadUnaligned_ || p->pContig_ == pRead->pContig_) continue;
    bool bThere = false;
    for (int k = 0; k < pList->length() && !bThere; ++k) bThere = (*pList)[k]->pContig_ == p->pContig_;
    if (!bThere) pList->append(p);
  }
  return pList->length() > 0;
}

// Same as bHasAnotherReadInADifferentContig, but only universal-primer reads count.
bool subcloneTTemplate::bHasAnotherUnivPrimerReadInADifferentContig(LocatedFragment* pRead, LocatedFragment*& pOther) {
  for (int n = 0; n < aReads_.length(); ++n) {
    LocatedFragment* p = aReads_[n];
    if (p->bWholeReadUnaligned_ || p->pContig_ == pRead->pContig_ || !p->bIsUniversalPrimerRead()) continue;
    pOther = p;
    return true;
  }
  return false;
}
