/*
 * Implements experiment's printing, choosing, tried-before tests and pelorunExp tag text.
 * chooseExperiment gives a custom-primer read an oligo number from the assembly's counter, gives
 * one experiment id per filled template slot from the run's counter, and may mark the experiment
 * for special chemistry. The summary and navigation printers write comma-separated lines, and
 * print writes the EXPERIMENT block to the run output. soPelorunExpTagText builds the tag text
 * that writePelorunExpTagToAceFile wraps in a CT block. The tried-before tests look earlier
 * experiments up through the contig's earlierCustomPrimerReads index or the template's universal
 * reads.
 */
#include "experiment.h"

#include <algorithm>

#include "assembly.h"
#include "contigFinishing.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "pelorunAssembly.h"
#include "pelorunExpTag.h"
#include "soGetDateTime.h"
#include "contig.h"
#include "primerType.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "subcloneTemplateQueries.h"
#include "vek_exception.h"

namespace {

sorvelParameters* pParameters() { return pModelParameters(); }

}  // namespace

const char* experiment::szChemistry() const {
  return bIsDyePrimerNotDyeTerminator(ucStrandAndChemistry_) ? "dyePrimer" : "dyeTerm";
}

int experiment::nMeltingTemperatureForPrinting() const {
  // Rounds the melting temperature to the nearest degree (59.5 gives 60); prints 0 when there is
  // no custom primer.
  return pCustomPrimer_ ? int(pCustomPrimer_->dMeltingTemperature_ + 0.5) : 0;
}

RWCString experiment::soOligoName() const {
  // Prefers the contig's own assembly, then the current one; with neither, the oligo number prints
  // as a plain number.
  Assembly* pAssembly = pContig_ && pContig_->pAssembly_ ? pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
  return pAssembly ? pAssembly->soGetOligoNameFromOligoNumber(nOligoNumber_) : RWCString(long(nOligoNumber_));
}

int experiment::nTemplateSlotsToUse() {
  // Never more than five slots, whatever the parameter asks for.
  return std::min(pParameters()->nPelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions_, 5);
}

const char* experiment::szTemplateDirection(int nSlot) const {
  subcloneTTemplate* pTemplate = pCustomPrimer_ ? pCustomPrimer_->pSubcloneTemplates_[nSlot] : nullptr;
  // An empty slot, or no custom primer, prints as "fwd".
  if (!pTemplate) return "fwd";
  return bIsForwardNotReverseStrand(pTemplate, bTopStrandNotBottomStrand_, pContig_) ? "fwd" : "rev";
}

RWCString experiment::soSpecialChemistrySuffix() const {
  // Yields an empty suffix unless the parameter is on and the experiment needs special chemistry;
  // otherwise, for example, " (sp chem: run stop)".
  if (!pParameters()->bPelorunSuggestSpecialChemistryForRunsAndStops_ || !bNeedsSpecialChemistry())
    return RWCString();
  RWCString so = " (sp chem:";
  if (bSpecialChemistryForRun_) so += " run";
  if (bSpecialChemistryForStop_) so += " stop";
  so += ")";
  return so;
}

// the id and template entries of a custom primer read's summary lines
void experiment::printTemplateEntries(FILE* pFile) const {
  // A whole-clone read has a single id and no subclone templates.
  if (bCloneNotSubcloneTemplate_) {
    fprintf(pFile, "%d,whole clone", aExpID_.length() > 0 ? aExpID_[0] : -1);
    return;
  }
  const bool bDirection =
      pParameters()->bPelorunPrintForwardOrReverseStrandWhenPrintingSubcloneTemplatesForCustomPrimerReads_;
  int nEntry = 0;
  // The id printed with slot n is aExpID_[n]; chooseExperiment's count check keeps filled slots
  // starting at 0 without gaps, so ids and slots stay in step.
  for (int n = 0; n < nTemplateSlotsToUse(); ++n) {
    subcloneTTemplate* pTemplate = pCustomPrimer_ ? pCustomPrimer_->pSubcloneTemplates_[n] : nullptr;
    if (!pTemplate) continue;
    if (nEntry > 0) fputc(',', pFile);
    fprintf(pFile, "%d,%s", n < aExpID_.length() ? aExpID_[n] : -1, pTemplate->soTemplateName_.data());
    if (bDirection) fprintf(pFile, " (%s)", szTemplateDirection(n));
    ++nEntry;
  }
}

void experiment::printToSummaryFile(FILE* pFile) {
  // Custom-primer line: bases, melting temperature, oligo, arrow, start, left, right, contig, then
  // the template entries. Universal lines leave the two primer fields empty.
  if (bIsCustomPrimerRead()) {
    const RWCString soBases = pCustomPrimer_ && pCustomPrimer_->pBases_
                                  ? RWCString(pCustomPrimer_->pBases_, size_t(pCustomPrimer_->nPrimerLength_))
                                  : RWCString();
    fprintf(pFile, "%s,%d,%s,%s,%d,%d,%d,%s,", soBases.data(), nMeltingTemperatureForPrinting(),
            soOligoName().data(), szArrow(), nUnpaddedStartOfRead_, nUnpaddedLeft_, nUnpaddedRight_,
            pContig_->soGetName().data());
    printTemplateEntries(pFile);
  } else {
    // Any read that is not a custom primer must be universal forward or reverse, or this throws.
    if (!(nReadType_ == nUniversalForward || nReadType_ == nUniversalReverse))
      throwFailedAssertion("experiment.cpp", __LINE__,
                           "nReadType_ == nUniversalForward || nReadType_ == nUniversalReverse");
    fprintf(pFile, "%s,,,%s,%d,%d,%d,%s,%d,%s", nReadType_ == nUniversalForward ? "univ fwd" : "univ rev", szArrow(),
            nUnpaddedStartOfRead_, nUnpaddedLeft_, nUnpaddedRight_, pContig_->soGetName().data(),
            aExpID_.length() > 0 ? aExpID_[0] : -1,
            pSubcloneTemplate_ ? pSubcloneTemplate_->soTemplateName_.data() : "");
  }
  fprintf(pFile, "%s\n", soSpecialChemistrySuffix().data());
}

void experiment::printToSummaryFile2(FILE* pFile) {
  // The second format leads with the contig name padded to ten characters and the region bounds in
  // fixed-width columns.
  fprintf(pFile, "%-10s %7d %7d ", pContig_->soGetName().data(), nUnpaddedLeft_, nUnpaddedRight_);
  if (bIsCustomPrimerRead()) {
    const RWCString soBases = pCustomPrimer_ && pCustomPrimer_->pBases_
                                  ? RWCString(pCustomPrimer_->pBases_, size_t(pCustomPrimer_->nPrimerLength_))
                                  : RWCString();
    fprintf(pFile, "%s,%d,%s,%s,%d,", soBases.data(), nMeltingTemperatureForPrinting(), soOligoName().data(),
            szArrow(), nUnpaddedStartOfRead_);
    printTemplateEntries(pFile);
  } else {
    fprintf(pFile, "%s (%s),%s,%d,%d,%s", nReadType_ == nUniversalForward ? "univ fwd" : "univ rev",
            bDeNovoNotResequence_ ? "denovo" : "reseq", szArrow(), nUnpaddedStartOfRead_,
            aExpID_.length() > 0 ? aExpID_[0] : -1,
            pSubcloneTemplate_ ? pSubcloneTemplate_->soTemplateName_.data() : "");
  }
  fprintf(pFile, "%s\n", soSpecialChemistrySuffix().data());
}

void experiment::printToCustomNavigationFile(FILE* pFile) {
  const int nLength = pContig_->nGetUnpaddedSeqLength();
  // The region is clipped to the consensus; a region entirely off one end collapses to the single
  // end base it lies past. For example, -50..-10 gives 1..1, and 1010..1100 in 1000 bases gives
  // 1000..1000.
  int nLeft = std::max(1, nUnpaddedLeft_);
  int nRight = std::min(nLength, nUnpaddedRight_);
  if (nLeft > nRight) nLeft = nRight = nUnpaddedLeft_ < 1 ? 1 : nLength;
  fprintf(pFile, "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: %s\nUNPADDED_CONS_POS: %d %d\nCOMMENT: ",
          pContig_->soGetName().data(), nLeft, nRight);
  printToSummaryFile2(pFile);
  fprintf(pFile, "END_REGION\n\n");
}

// ---- choosing and the tried-before tests ----

namespace {

FILE* pRunOut() {
  FILE* p = pModelParameters()->pOutput_;
  return p ? p : stderr;
}

const char* szReadTypeName(int nReadType) {
  switch (nReadType) {
    case 1:
      return "universal forward";
    case 2:
      return "universal reverse";
    case 3:
      return "pcr end";
    case 4:
      return "walk";
    default:
      return "unknown";
  }
}

Assembly* pAssemblyOf(const Contig* pContig) {
  return pContig && pContig->pAssembly_ ? pContig->pAssembly_ : Assembly::pGetCurrentAssembly();
}

RWCString soPrimerBases(const primerType* pPrimer) {
  if (!pPrimer || !pPrimer->pBases_) return RWCString();
  return RWCString(pPrimer->pBases_, size_t(pPrimer->nPrimerLength_));
}

// "%*g" with a minimum width of 2
RWCString soG2(double d) {
  char a[64];
  snprintf(a, sizeof(a), "%2g", d);
  return RWCString(a);
}

}  // namespace

// Only custom-primer reads get an oligo number; without an assembly the number stays as it was.
void experiment::setPrimerIDIfNecessary() {
  if (!bIsCustomPrimerRead()) return;
  Assembly* pAssembly = pAssemblyOf(pContig_);
  if (!pAssembly) return;
  // The counter is pre-incremented, so each new number is one past the assembly's last used.
  ++pAssembly->nLastUsedOligoNumber_;
  nOligoNumber_ = pAssembly->nLastUsedOligoNumber_;
}

void experiment::chooseExperiment() {
  sorvelParameters* pCP = pModelParameters();
  setPrimerIDIfNecessary();
  // The state is set before the ids are drawn, so a throw below leaves the experiment marked
  // chosen.
  nState_ = nChosenExperiment;
  if (bIsCustomPrimerRead() && !bCloneNotSubcloneTemplate_) {
    for (int n = 0; n < nTemplateSlotsToUse(); ++n) {
      if (!pCustomPrimer_ || !pCustomPrimer_->pSubcloneTemplates_[n]) continue;
      // Ids come from the run-wide counter in the parameters, so every chosen experiment gets ids
      // not used before in the run.
      aExpID_.append(++pCP->nHighestExperimentID_);
      // This check throws when an empty slot precedes a filled one, so filled slots must run from
      // 0 without gaps.
      if (!(aExpID_.length() == n + 1)) throwFailedAssertion("experiment.cpp", __LINE__, "aExpID_.length() == ( n + 1 )");
    }
  } else {
    // Universal and whole-clone reads take exactly one id.
    aExpID_.append(++pCP->nHighestExperimentID_);
  }
  // whatever the pass that chose it: the contig knows its runs and stops
  if (pCP->bPelorunSuggestSpecialChemistryForRunsAndStops_ && pContig_)
    contigFinishing::pGet(pContig_)->determineWhetherThisExperimentNeedsSpecialChemistry(this);
}

bool experiment::bHasThisExperimentOrOneLikeItBeenTriedBefore() {
  // Custom-primer reads are checked by place; universal reads by template and direction, with
  // every type except universal reverse treated as forward.
  if (bIsCustomPrimerRead()) return bHasCloseCustomPrimerExperimentBeenTriedBefore();
  return bHasUniversalPrimerExperimentBeenTriedBefore(nReadType_ != nUniversalReverse);
}

bool experiment::bHasCloseCustomPrimerExperimentBeenTriedBefore() {
  // The start is clamped into 1..length before conversion to a padded position; a start of -20
  // searches around base 1. The window reaches D padded bases either way.
  const int P = pContig_->nPaddedIndex(std::max(1, std::min(nUnpaddedStartOfRead_, pContig_->nGetUnpaddedSeqLength())));
  const int D = pModelParameters()->nPelorunNewCustomPrimerReadThisFarFromOldCustomPrimerRead_;
  // an earlier read on this read's strand: its tag's flag holds how the
  // contig lay when the tag was written, the contig's flag now for a read
  // on the top strand, the other for one on the bottom strand
  pelorunExpTag* pTag = contigFinishing::pGet(pContig_)->earlierCustomPrimerReads_.pFirstWithin(
      pContig_, bTopStrandNotBottomStrand_ == pContig_->bComplemented_, P - D, P + D);
  if (!pTag) return false;
  // The first earlier tag found in the window is the one reported as the reason for rejection.
  printRejectExperiment(pTag);
  return true;
}

bool experiment::bHasUniversalPrimerExperimentBeenTriedBefore(bool bForward) {
  // A universal read meant as a resequence is refused when such a Pelorun read already exists for
  // the template, unless the parameter allows it.
  if (!bDeNovoNotResequence_ && !pModelParameters()->bPelorunAllowResequencingAUniversalPrimerPelorunRead_ &&
      pSubcloneTemplate_) {
    LocatedFragment* pRead = nullptr;
    if (bThereIsAlreadySuchAnPelorunUniversalPrimerRead(pSubcloneTemplate_, bForward, pRead)) {
      printRejectResequencingUniversalPrimerPelorunExperiment(pRead);
      return true;
    }
  }
  Assembly* pAssembly = pAssemblyOf(pContig_);
  // Otherwise the assembly is asked whether Pelorun tried this read type on this template before.
  if (pAssembly && pSubcloneTemplate_ &&
      bHasUniversalPrimerReadBeenTriedBeforeByPelorun(pAssembly, pSubcloneTemplate_, nReadType_)) {
    fprintf(pRunOut(), "%s read from template %s was tried before by Pelorun so not trying it again\n",
            szReadTypeName(nReadType_), pSubcloneTemplate_->soTemplateName_.data());
    return true;
  }
  return false;
}

void experiment::printRejectExperiment(pelorunExpTag* pOldTag) {
  FILE* pFile = pRunOut();
  fprintf(pFile, "rejecting experiment: ");
  if (bIsCustomPrimerRead()) {
    fprintf(pFile, "custom primer read starts at %d\n", nUnpaddedStartOfRead_);
    fprintf(pFile, "%s from %d to %d\n", soPrimerBases(pCustomPrimer_).data(),
            pCustomPrimer_ ? pCustomPrimer_->nUnpaddedStart_ : 0, pCustomPrimer_ ? pCustomPrimer_->nUnpaddedEnd_ : 0);
  } else if (nReadType_ == nUniversalReverse) {
    fprintf(pFile, "reverse universal primer read with template %s\n",
            pSubcloneTemplate_ ? pSubcloneTemplate_->soTemplateName_.data() : "");
  } else {
    fprintf(pFile, "forward universal primer read with template %s\n",
            pSubcloneTemplate_ ? pSubcloneTemplate_->soTemplateName_.data() : "");
    fprintf(pFile, "%s %s read to was to start at %d\n", bTopStrandNotBottomStrand_ ? "topStrand" : "bottomStrand",
            szChemistry(), nUnpaddedStartOfRead_);
  }
  static const char* const aszOld[] = {"", "universal forward", "universal reverse", "custom primer pcr end",
                                       "custom primer walk"};
  // The old tag's kind indexes the table below, so a kind outside 1..4 throws.
  if (pOldTag->nPrimerKind_ < 1 || pOldTag->nPrimerKind_ > 4)
    throwFailedAssertion("experiment.cpp", __LINE__, "nReadType_ >= 1 && nReadType_ <= 4");
  fprintf(pFile, "because %s read was called at %d in an earlier pelorun round with\n", aszOld[pOldTag->nPrimerKind_],
          pContig_->nUnpaddedIndex(pOldTag->nPaddedConsPosStart_));
  for (int n = 0; n < pOldTag->aExpID_.length(); ++n)
    fprintf(pFile, "   expid: %d template: %s\n", pOldTag->aExpID_[n],
            n < pOldTag->aTemplateNames_.length() ? pOldTag->aTemplateNames_[n].data() : "");
}

void experiment::printRejectResequencingUniversalPrimerPelorunExperiment(LocatedFragment* pExistingRead) {
  // Precondition: the existing read is a universal-primer read, otherwise this throws.
  if (pExistingRead->bIsWalkingNotUniversalPrimerRead())
    throwFailedAssertion("experiment.cpp", __LINE__, "!pExistingLocFrag->bIsWalkingNotUniversalPrimerRead()");
  fprintf(pRunOut(),
          "rejecting experiment that would have been a resequence of\nread: %s (%s) %s %d to %d \nsince this read is "
          "already an Pelorun read\n\n",
          pExistingRead->soGetName().data(), pExistingRead->bIsForwardNotReverseRead() ? "fwd" : "rev",
          pExistingRead->bIsComplemented() ? "bottom strand" : "top strand", pExistingRead->nGetAlignStartUnpadded(),
          pExistingRead->nGetAlignEndUnpadded());
}

void experiment::printExistingReads(FILE* pFile, bool bReadStarts) const {
  fprintf(pFile, "existing reads: ");
  // Without a subclone template the label is printed with an empty list.
  if (!pSubcloneTemplate_) {
    fprintf(pFile, "\n");
    return;
  }
  for (int n = 0; n < pSubcloneTemplate_->aReads_.length(); ++n) {
    LocatedFragment* pRead = pSubcloneTemplate_->aReads_[n];
    if (n > 0) fprintf(pFile, "            ");
    fprintf(pFile, "%s (%s in %s) from %d to %d\n", pRead->soGetName().data(),
            pRead->bIsComplemented() ? "bottom strand" : "top strand",
            pRead->pContig_ ? pRead->pContig_->soGetName().data() : "", pRead->nGetAlignStartUnpadded(),
            pRead->nGetAlignEndUnpadded());
    // For reads in this contig, the distance is given from the gap's end. Left gap: align end
    // minus 1. Right gap: length minus align start.
    if (bReadStarts && pRead->pContig_ == pContig_) {
      if (nWhichGap_ == nLeftGap)
        fprintf(pFile, "read starts %d bases from %s end of consensus\n", pRead->nGetAlignEndUnpadded() - 1, "left");
      else
        fprintf(pFile, "read starts %d bases from %s end of consensus\n",
                pContig_->nGetUnpaddedSeqLength() - pRead->nGetAlignStartUnpadded(), "right");
    }
  }
}

void experiment::print() {
  FILE* pFile = pRunOut();
  sorvelParameters* pCP = pModelParameters();
  // A temporary -1 id lets an unchosen experiment print; it is removed at the end, so aExpID_ is
  // left as it was.
  const bool bNoId = aExpID_.length() == 0;
  if (bNoId) aExpID_.append(-1);
  fprintf(pFile, "EXPERIMENT {\n");
  const char* szContig = pContig_->soGetName().data();
  // A reverse universal read flanking a gap gets a short block: its gap side, its one id and
  // template, and the template's existing reads with their distances to that gap.
  if (nReadType_ == nUniversalReverse && nPurpose_ == nPurposeFlankGap) {
    fprintf(pFile, "reverse univeral primer read\n");
    fprintf(pFile, "for flanking gap on %s end of contig\n", nWhichGap_ == nLeftGap ? "left" : "right");
    if (aExpID_.length() != 1) throwFailedAssertion("experiment.cpp", __LINE__, "aExpID_.length() == 1");
    fprintf(pFile, "expID_and_template: %d %s\n", aExpID_[0],
            pSubcloneTemplate_ ? pSubcloneTemplate_->soTemplateName_.data() : "");
    printExistingReads(pFile, true);
    fprintf(pFile, "}\n\n");
  } else {
    fprintf(pFile, "%s %s ", bTopStrandNotBottomStrand_ ? "topStrand" : "bottomStrand", szChemistry());
    if (bIsUniversalPrimerRead())
      fprintf(pFile, "universalPrimer %s %s", nReadType_ == nUniversalForward ? "fwd" : "rev",
              bDeNovoNotResequence_ ? "de_novo\n" : "resequence\n");
    else
      fprintf(pFile, "customPrimer\n");
    // The best window is ten bases ending at its recorded right end, so a right end of 250 prints
    // 241 to 250.
    if (nPurpose_ == nPurposeSingleSubcloneBases)
      fprintf(pFile, "%s %d single subclone bases fixed in region from %d to %d fixing %d single subclone bases from %d to %d",
              szContig, nSingleSubcloneBasesFixed_, nUnpaddedLeft_, nUnpaddedRight_, nSingleSubcloneBasesFixedInWindow_,
              nWindowOfMostSingleSubcloneBasesFixedUnpaddedRight_ - 9, nWindowOfMostSingleSubcloneBasesFixedUnpaddedRight_);
    else
      fprintf(pFile, "%s %.2f errors fixed in region from %d to %d fixing %.2f errors from %d to %d", szContig,
              dErrorsFixed_, nUnpaddedLeft_, nUnpaddedRight_, dErrorsFixedInWindowOfMostErrorsFixed_,
              nWindowOfMostErrorsFixedUnpaddedRight_ - 9, nWindowOfMostErrorsFixedUnpaddedRight_);
    // Extension into a gap is measured past the consensus: left 1 minus left (left -49 gives 50),
    // right the right bound minus length.
    if (nWhichGap_ == nLeftGap)
      fprintf(pFile, " (extends %d into gap on left)", 1 - nUnpaddedLeft_);
    else if (nWhichGap_ == nRightGap)
      fprintf(pFile, " (extends %d into gap on right)", nUnpaddedRight_ - pContig_->nGetUnpaddedSeqLength());
    fprintf(pFile, "\n");
    if (nPurpose_ == nPurposeSingleSubcloneBases) {
      fprintf(pFile, "Single subclone bases fixed per dollar: %.2f\n", dSingleSubcloneBasesFixedPerDollar_);
    } else {
      fprintf(pFile, "Errors fixed per dollar: %.2f\n", dErrorsFixedPerDollar_);
      fprintf(pFile, "Errors fixed just in consensus: %.2f\n", dErrorsFixedJustInConsensus_);
    }
    if (bIsCustomPrimerRead()) {
      fprintf(pFile, "primer: %s from %d to %d id: %s\n", soPrimerBases(pCustomPrimer_).data(),
              pCustomPrimer_ ? pCustomPrimer_->nUnpaddedStart_ : 0, pCustomPrimer_ ? pCustomPrimer_->nUnpaddedEnd_ : 0,
              soOligoName().data());
      if (bCloneNotSubcloneTemplate_) {
        fprintf(pFile, "expID_and_template: %d whole clone\n", aExpID_[0]);
      } else {
        fprintf(pFile, "expID_and_template:");
        int nEntry = 0;
        for (int n = 0; n < nTemplateSlotsToUse(); ++n) {
          subcloneTTemplate* pTemplate = pCustomPrimer_ ? pCustomPrimer_->pSubcloneTemplates_[n] : nullptr;
          if (!pTemplate) continue;
          fprintf(pFile, "%s%d %s", nEntry > 0 ? ", " : " ", n < aExpID_.length() ? aExpID_[n] : -1,
                  pTemplate->soTemplateName_.data());
          if (pCP->bPelorunPrintForwardOrReverseStrandWhenPrintingSubcloneTemplatesForCustomPrimerReads_)
            fprintf(pFile, " (%s) ", szTemplateDirection(n));
          ++nEntry;
        }
        fprintf(pFile, "\n");
      }
      fprintf(pFile, "melting temp: %d\n", nMeltingTemperatureForPrinting());
    } else {
      if (aExpID_.length() != 1) throwFailedAssertion("experiment.cpp", __LINE__, "aExpID_.length() == 1");
      fprintf(pFile, "expID_and_template: %d %s\n", aExpID_[0],
              pSubcloneTemplate_ ? pSubcloneTemplate_->soTemplateName_.data() : "");
      // Existing reads get distance lines only when the purpose is extending the contig.
      printExistingReads(pFile, nPurpose_ == nPurposeExtendContig);
    }
    if (pCP->bPelorunSuggestSpecialChemistryForRunsAndStops_ && bNeedsSpecialChemistry()) {
      fprintf(pFile, "special chem:");
      if (bSpecialChemistryForRun_) fprintf(pFile, " run");
      if (bSpecialChemistryForStop_) fprintf(pFile, " stop");
      fprintf(pFile, "\n");
    }
    fprintf(pFile, "}\n\n");
  }
  if (bNoId) aExpID_.removeLast();
}

// ---- the pelorunExp tag ----

RWCString experiment::soPelorunExpTagText(int& nPaddedTagPosition) const {
  const int S = nUnpaddedStartOfRead_;
  const int L = pContig_->nGetUnpaddedSeqLength();
  int nGapOffset = 0;
  int nAnchor = S;
  // A start off the consensus is anchored at the contig's high-quality segment end on that side,
  // or at base 1 or L when none is set, and the distance is kept as the gap offset. S=-40 with
  // segment start 15 gives an offset of 55; S=1030 with segment end 980 gives 50.
  if (S < 1) {
    nAnchor = pContig_->nUnpaddedHighQualitySegmentStart_ > 0 ? pContig_->nUnpaddedHighQualitySegmentStart_ : 1;
    nGapOffset = nAnchor - S;
  } else if (S > L) {
    nAnchor = pContig_->nUnpaddedHighQualitySegmentEnd_ > 0 ? pContig_->nUnpaddedHighQualitySegmentEnd_ : L;
    nGapOffset = S - nAnchor;
  }
  // The anchor is clamped into 1..max(L,1) before conversion to a padded position, so the tag
  // always lands on a real base.
  nPaddedTagPosition = pContig_->nPaddedIndex(std::max(1, std::min(nAnchor, std::max(L, 1))));

  RWCString so;
  // The flag is set when the read's top-strand flag equals the contig's complemented flag. That is
  // the value pFirstWithin is queried with, so the tried-before test finds tags written here.
  const bool bComplemented = pContig_->bComplemented_ ? bTopStrandNotBottomStrand_ : !bTopStrandNotBottomStrand_;
  so += bComplemented ? "C\n" : "U\n";
  so += "purpose: ";
  // Each purpose gets its own line; an unknown purpose, or an extend purpose with no gap side,
  // throws.
  switch (nPurpose_) {
    case nPurposeWeakRegion:
      so += "weak";
      break;
    case nPurposeSingleSubcloneBases:
      so += "single subclone bases fixed: " + RWCString(long(nSingleSubcloneBasesFixed_));
      break;
    case nPurposeExtendContig:
      if (nWhichGap_ == nLeftGap)
        so += "extend contig " + RWCString(long(1 - nUnpaddedLeft_)) + " bases";
      else if (nWhichGap_ == nRightGap)
        so += "extend contig " + RWCString(long(nUnpaddedRight_ - L)) + " bases";
      else
        throwFailedAssertion("experiment.cpp", __LINE__, "false");
      break;
    case nPurposeFlankGap:
      so += "flank gap";
      break;
    default:
      throwFailedAssertion("experiment.cpp", __LINE__, "false");
  }
  so += "\n";
  // A one-base expected high-quality part would give two equal offsets,
  // which the ace reader refuses: the far offset is then one more.
  int a = std::abs(nUnpaddedLeft_ - S), b = std::abs(nUnpaddedRight_ - S);
  // The offsets go nearer first. With left 100, right 600 and S at either end, both give "0 500".
  if (a > b) std::swap(a, b);
  if (a == b) ++b;
  // The third number is the gap offset, which is 0 when the start lies on the consensus.
  so += RWCString(long(a)) + " " + RWCString(long(b)) + " " + RWCString(long(nGapOffset)) + "\n";
  so += bIsDyePrimerNotDyeTerminator(ucStrandAndChemistry_) ? "dyePrimer " : "dyeTerm ";
  so += nReadType_ == nUniversalReverse ? "univ rev" : (bIsCustomPrimerRead() ? "customPrimer" : "univ fwd");
  so += "\n";
  contigFinishing* pFinishing = contigFinishing::pGet(pContig_);
  // The error line appears only for weak-region and extend purposes; the original errors come from
  // the contig's finishing data over the same region.
  if (nPurpose_ == nPurposeWeakRegion || nPurpose_ == nPurposeExtendContig)
    so += "fix cons errors: " + soG2(dErrorsFixedJustInConsensus_) + " original cons errors: " +
          soG2(pFinishing->dGetOriginalConsensusErrors(nUnpaddedLeft_, nUnpaddedRight_)) + "\n";
  if (nPurpose_ != nPurposeFlankGap)
    so += "original single subclone bases: " +
          RWCString(long(pContig_->nGetCurrentSingleSubcloneBases(nUnpaddedLeft_, nUnpaddedRight_))) + "\n";
  if (bIsCustomPrimerRead())
    so += "primer: " + soPrimerBases(pCustomPrimer_) + " temp: " + RWCString(long(nMeltingTemperatureForPrinting())) +
          " id: " + soOligoName() + "\n";
  so += "expID_and_template:";
  // The template list follows the same rules as print: whole clone has one id, custom primers list
  // filled slots, universal reads have one id and template.
  if (bIsCustomPrimerRead() && bCloneNotSubcloneTemplate_) {
    if (aExpID_.length() != 1) throwFailedAssertion("experiment.cpp", __LINE__, "aExpID_.length() == 1");
    so += " " + RWCString(long(aExpID_[0])) + " whole clone";
  } else if (bIsCustomPrimerRead()) {
    int nEntry = 0;
    for (int n = 0; n < nTemplateSlotsToUse(); ++n) {
      subcloneTTemplate* pTemplate = pCustomPrimer_ ? pCustomPrimer_->pSubcloneTemplates_[n] : nullptr;
      if (!pTemplate) continue;
      so += nEntry > 0 ? ", " : " ";
      so += RWCString(long(n < aExpID_.length() ? aExpID_[n] : -1)) + " " + pTemplate->soTemplateName_;
      ++nEntry;
    }
  } else {
    if (aExpID_.length() != 1) throwFailedAssertion("experiment.cpp", __LINE__, "aExpID_.length() == 1");
    so += " " + RWCString(long(aExpID_[0])) + " " + (pSubcloneTemplate_ ? pSubcloneTemplate_->soTemplateName_ : RWCString());
  }
  so += "\n";
  // For universal flank-gap reads the template's read names go on one space-separated line, the
  // form evaluateFlankGapExperiment reads back token by token.
  if (bIsUniversalPrimerRead() && nPurpose_ == nPurposeFlankGap && pSubcloneTemplate_) {
    so += "existing reads:";
    for (int n = 0; n < pSubcloneTemplate_->aReads_.length(); ++n) so += " " + pSubcloneTemplate_->aReads_[n]->soGetName();
    so += "\n";
  }
  return so;
}

void experiment::writePelorunExpTagToAceFile(FILE* pAceFile) const {
  // The tag starts and ends at the same padded position that the text builder returns through its
  // argument.
  int nPosition = 1;
  const RWCString soText = soPelorunExpTagText(nPosition);
  fprintf(pAceFile, "\nCT{\n%s pelorunExp pelorun %d %d %s\n%s}\n\n", pContig_->soGetName().data(), nPosition,
          nPosition, soGetDateTime(2).data(), soText.data());
}
