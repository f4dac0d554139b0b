#include "experiment.h"

#include <algorithm>

#include "assembly.h"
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
  return pCustomPrimer_ ? int(pCustomPrimer_->dMeltingTemperature_ + 0.5) : 0;
}

RWCString experiment::soOligoName() const {
  Assembly* pAssembly = pContig_ && pContig_->pAssembly_ ? pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
  return pAssembly ? pAssembly->soGetOligoNameFromOligoNumber(nOligoNumber_) : RWCString(long(nOligoNumber_));
}

int experiment::nTemplateSlotsToUse() {
  return std::min(pParameters()->nPelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions_, 5);
}

const char* experiment::szTemplateDirection(int nSlot) const {
  subcloneTTemplate* pTemplate = pCustomPrimer_ ? pCustomPrimer_->pSubcloneTemplates_[nSlot] : nullptr;
  if (!pTemplate) return "fwd";
  return bIsForwardNotReverseStrand(pTemplate, bTopStrandNotBottomStrand_, pContig_) ? "fwd" : "rev";
}

RWCString experiment::soSpecialChemistrySuffix() const {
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
  if (bCloneNotSubcloneTemplate_) {
    fprintf(pFile, "%d,whole clone", aExpID_.length() > 0 ? aExpID_[0] : -1);
    return;
  }
  const bool bDirection =
      pParameters()->bPelorunPrintForwardOrReverseStrandWhenPrintingSubcloneTemplatesForCustomPrimerReads_;
  int nEntry = 0;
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
  if (bIsCustomPrimerRead()) {
    const RWCString soBases = pCustomPrimer_ && pCustomPrimer_->pBases_
                                  ? RWCString(pCustomPrimer_->pBases_, size_t(pCustomPrimer_->nPrimerLength_))
                                  : RWCString();
    fprintf(pFile, "%s,%d,%s,%s,%d,%d,%d,%s,", soBases.data(), nMeltingTemperatureForPrinting(),
            soOligoName().data(), szArrow(), nUnpaddedStartOfRead_, nUnpaddedLeft_, nUnpaddedRight_,
            pContig_->soGetName().data());
    printTemplateEntries(pFile);
  } else {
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
  int nLeft = std::max(1, nUnpaddedLeft_);
  int nRight = std::min(nLength, nUnpaddedRight_);
  if (nLeft > nRight) nLeft = nRight = nUnpaddedLeft_ < 1 ? 1 : nLength;
  fprintf(pFile, "BEGIN_REGION\nTYPE: CONSENSUS\nCONTIG: %s\nUNPADDED_CONS_POS: %d %d\nCOMMENT: ",
          pContig_->soGetName().data(), nLeft, nRight);
  printToSummaryFile2(pFile);
  fprintf(pFile, "END_REGION\n\n");
}
