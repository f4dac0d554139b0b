/*
 * Picks sequencing primers at a place of a contig. pickPrimers prepares match tables,
 * padded-position arrays and, when templates are sought, template arrays, and makes the
 * sequencing-primer limits active. It then runs pickPrimers2 pass after pass, each pass building
 * the candidates afresh and screening them in a fixed order. While a pass yields no acceptable
 * primer, one limit of the shared model parameters is relaxed, for at most 40 passes.
 * primerPickingLimitsGuard keeps a copy of the limits from before the first pass; that copy is the
 * baseline for the change report and is copied back when pickPrimers returns or throws.
 */
#include "pickPrimers.h"

#include <cstdio>
#include <iostream>

#include "assembly.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "findPrimerMatchesElsewhere.h"
#include "modelParameters.h"
#include "primerScreening.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// Null until installed; while null, no template search runs and findTemplatesForPrimers counts
// zero.
bool (*pfnFindTemplatesForPrimer)(Contig* pContig, primerType* pPrimer, int nReadCode) = nullptr;

namespace {

void progress(const char* szLine) {
  std::cout << szLine << std::endl;
}

// Falls back to the current assembly; the result can still be null, and pickPrimers then prepares
// this contig alone.
Assembly* pAssemblyOf(Contig* pContig) {
  return pContig->pAssembly_ ? pContig->pAssembly_ : Assembly::pGetCurrentAssembly();
}

const char szRelaxedAdvice[] =
    "\nThus Sorvel cannot guarantee that any of these primers will work.\nIf you believe that some other primer "
    "will work,\nSorvel can tell you what is wrong with that primer\nby doing the following:  In the Aligned Reads "
    "Window, \npoint to the \"Misc\" menu, hold down the left mouse \nbutton and release on \"Check Primer\".  "
    "Enter the \nleft and right consensus positions of the primer, \ncheck which strand, and whether the primer "
    "is to use \nsubclone templates or the whole clone as a template.  \nSorvel will tell you all that is wrong "
    "with that primer.";

}  // namespace

primerPickingLimitsGuard::primerPickingLimitsGuard() : pSaved_(new sorvelParameters()) {
  pSaved_->copyPrimerPickingParametersToSelf(pModelParameters());
}

// Runs on normal return and on exception unwinding alike; the deleted copy operations keep pSaved_
// from being freed twice.
primerPickingLimitsGuard::~primerPickingLimitsGuard() {
  pModelParameters()->copyPrimerPickingParametersToSelf(pSaved_);
  delete pSaved_;
}

// The count is reset first. Rejected primers are skipped; the hook gets each primer's own contig
// and read code 1 for the top strand, 0 for the bottom, and only a true return is counted.
void findTemplatesForPrimers(primerType* p, int n, int& nWithTemplates, bool bTopStrand) {
  nWithTemplates = 0;
  if (!pfnFindTemplatesForPrimer) return;
  for (int i = 0; i < n; ++i) {
    if (!p[i].bAcceptable_) continue;
    if (pfnFindTemplatesForPrimer(p[i].pContig_, &p[i], bTopStrand ? 1 : 0)) ++nWithTemplates;
  }
}

// Order matters: the match scores must exist before copyPrimerMatchesFromShorterToLongerPrimers,
// and melting temperatures and self matches must be stored before whichPrimersAreAcceptable
// compares them with the limits. Each counting step overwrites nAcceptable, so it ends as the last
// step's count.
void pickPrimers2(Contig* pContig, int nPaddedCursor, bool bTopStrand, bool bWholeCloneTemplate,
                  countsOfWhyPrimersAreNotAcceptable& counts, std::vector<primerType>& aCandidates,
                  int& nAcceptable) {
  const sorvelParameters* pCP = pModelParameters();
  createPrimerCandidates(pContig, nPaddedCursor, bTopStrand, aCandidates);
  primerType* p = aCandidates.data();
  const int n = (int)aCandidates.size();
  progress("finding primer matches elsewhere");
  findPrimerMatchesElsewhere(p, n, bTopStrand, bWholeCloneTemplate);
  if (pCP->bPrimersScreenForVector_) {
    progress("find primer matches against sequences in file");
    findPrimerMatchesAgainstSequencesInFile(p, n, bWholeCloneTemplate);
  }
  copyPrimerMatchesFromShorterToLongerPrimers(p, n, bTopStrand);
  progress("calculating primer melting temperatures");
  calculatePrimerMeltingTemperatures(p, n);
  progress("finding if primer sticks to itself");
  findPrimerSelfMatches(p, n);
  whichPrimersAreAcceptable(p, n, nAcceptable);
  progress("checking for mononucleotide repeats");
  checkPrimersForMononucleotideRepeats(p, n, nAcceptable);
  progress("checking for just acgt in primers");
  checkPrimersForACGT(p, n, nAcceptable);
  // When templates are sought, the count of primers for which the hook returned true replaces
  // nAcceptable.
  if (!bWholeCloneTemplate && pCP->bPrimersPickTemplatesForPrimers_ && pfnFindTemplatesForPrimer) {
    std::cout << "finding templates..." << std::flush;
    pContig->setPaddedPositionsArray();
    findTemplatesForPrimers(p, n, nAcceptable, bTopStrand);
    progress("done");
  }
  if (nAcceptable > 0) sortAcceptablePrimers(p, n, bTopStrand);
  // Rebuilt from the whole array, acceptable and rejected, so the counts describe this pass alone.
  counts.accountForAllPrimers(p, n);
}

// Booleans pass through the int lambda and print as 0 and 1. Example: a minimum quality relaxed
// from 30 to 20 appends "nPrimersMinQuality_ was changed from 30 to 20". soChanges is appended to,
// never cleared.
bool bDidPrimerPickingParametersChange(sorvelParameters* pSaved, sorvelParameters* pCurrent, RWCString& soChanges) {
  bool bChanged = false;
  auto compare = [&](const char* szName, int nSaved, int nCurrent) {
    if (nSaved == nCurrent) return;
    soChanges += soFormat("%s was changed from %d to %d\n", szName, nSaved, nCurrent);
    bChanged = true;
  };
  compare("nPrimersMaxMatchElsewhereScoreToUse_", pSaved->nPrimersMaxMatchElsewhereScoreToUse_,
          pCurrent->nPrimersMaxMatchElsewhereScoreToUse_);
  compare("nPrimersMinQuality_", pSaved->nPrimersMinQuality_, pCurrent->nPrimersMinQuality_);
  compare("nPrimersMaxSelfMatchScore_", pSaved->nPrimersMaxSelfMatchScore_, pCurrent->nPrimersMaxSelfMatchScore_);
  compare("nPrimersMaxLengthOfMononucleotideRepeat_", pSaved->nPrimersMaxLengthOfMononucleotideRepeat_,
          pCurrent->nPrimersMaxLengthOfMononucleotideRepeat_);
  compare("nPrimersMinMeltingTempToUse_", pSaved->nPrimersMinMeltingTempToUse_, pCurrent->nPrimersMinMeltingTempToUse_);
  compare("nPrimersMaxMeltingTempToUse_", pSaved->nPrimersMaxMeltingTempToUse_, pCurrent->nPrimersMaxMeltingTempToUse_);
  compare("nPrimersWindowSizeInLookingToUse_", pSaved->nPrimersWindowSizeInLookingToUse_,
          pCurrent->nPrimersWindowSizeInLookingToUse_);
  compare("bPrimersOKToChoosePrimersInSingleSubcloneRegion_", pSaved->bPrimersOKToChoosePrimersInSingleSubcloneRegion_,
          pCurrent->bPrimersOKToChoosePrimersInSingleSubcloneRegion_);
  compare("bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_",
          pSaved->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_,
          pCurrent->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_);
  compare("bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_",
          pSaved->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_,
          pCurrent->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_);
  return bChanged;
}

void pickPrimers(Contig* pContig, int nPaddedCursor, bool bTopStrand, bool bWholeCloneTemplate,
                 primerPickingResult& result) {
  sorvelParameters* pCP = pModelParameters();
  Assembly* pAssembly = pAssemblyOf(pContig);
  // Clears every field, so nothing from an earlier call carries over.
  result = primerPickingResult();

  std::cout << "about to set padded to unpadded conversion table..." << std::flush;
  if (pAssembly)
    setContigMatchTablesInAllContigs(pAssembly);
  else
    pContig->setContigMatchTables();
  progress("done");
  std::cout << "about to set unpadded to padded conversion table..." << std::flush;
  // This switch comes before the guard is made, so the guard's saved copy is taken with the
  // sequencing-primer limits active.
  pCP->setParametersForSequencingPrimersNotPCRPrimers(true);
  checkActivePrimerLengths();
  // Whole-clone primers need the padded positions of every contig of the assembly; otherwise, or
  // without an assembly, only this contig's are set.
  if (bWholeCloneTemplate && pAssembly)
    pAssembly->setAllPaddedPositionsArrays();
  else
    pContig->setPaddedPositionsArray();
  progress("done");
  if (!bWholeCloneTemplate && pCP->bPrimersPickTemplatesForPrimers_ && pfnFindTemplatesForPrimer && pAssembly) {
    std::cout << "creating list of subclone templates..." << std::flush;
    pAssembly->setContigTemplateArrays();
    progress("done");
  }

  // every relaxation is undone when the picking ends, also by an exception
  primerPickingLimitsGuard guard;
  sorvelParameters* pSaved = guard.pSaved();
  bool bDecided = false;
  // The loop ends by break when primers are found or at pass 40, and through bDecided when no
  // relaxation applies.
  for (int nPass = 1; !bDecided; ++nPass) {
    result.nPasses = nPass;
    pickPrimers2(pContig, nPaddedCursor, bTopStrand, bWholeCloneTemplate, result.counts, result.aCandidates,
                 result.nAcceptable);
    const countsOfWhyPrimersAreNotAcceptable& c = result.counts;
    if (c.nAcceptablePrimers_ > 0) {
      result.eOutcome = ePrimersFound;
      break;
    }
    // Pass 40 gives up without relaxing, so at most 39 relaxations happen.
    if (nPass >= 40) {
      result.eOutcome = ePrimersGaveUp;
      break;
    }
    // the relaxation ladder: the first step that applies
    if (c.nUnacceptablePrimers_ == 0) {
      if (pCP->nPrimersWindowSizeInLookingToUse_ <= 699) {
        pCP->nPrimersWindowSizeInLookingToUse_ = 700;
        printf("changed PrimersWindowSizeInLooking to %d\n", 700);
      } else {
        result.eOutcome = ePrimersNoneAtAll;
        bDecided = true;
      }
    } else if (pCP->nPrimersMaxMatchElsewhereScoreToUse_ <= 17) {
      printf("changing pCP->nPrimersMaxMatchElsewhereScoreToUse_ from %d to 18\n", pCP->nPrimersMaxMatchElsewhereScoreToUse_);
      pCP->nPrimersMaxMatchElsewhereScoreToUse_ = 18;
    } else if (pCP->nPrimersMaxMatchElsewhereScoreToUse_ <= 19) {
      printf("changing pCP->nPrimersMaxMatchElsewhereScoreToUse_ from %d to 20\n", pCP->nPrimersMaxMatchElsewhereScoreToUse_);
      pCP->nPrimersMaxMatchElsewhereScoreToUse_ = 20;
    } else if (pCP->nPrimersMinQuality_ > 25) {
      printf("changing pCP->nPrimersMinQuality_ from %d to 25\n", pCP->nPrimersMinQuality_);
      pCP->nPrimersMinQuality_ = 25;
    } else if (pCP->nPrimersMinQuality_ > 20) {
      printf("changing pCP->nPrimersMinQuality_ from %d to 20\n", pCP->nPrimersMinQuality_);
      pCP->nPrimersMinQuality_ = 20;
    } else if (!pCP->bPrimersOKToChoosePrimersInSingleSubcloneRegion_) {
      printf("changed pCP->bPrimersOKToChoosePrimersInSingleSubcloneRegion_ from false to true\n");
      pCP->bPrimersOKToChoosePrimersInSingleSubcloneRegion_ = true;
    } else if (!pCP->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_) {
      printf("changing  pCP->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_ from false to true\n");
      pCP->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_ = true;
    } else if (!pCP->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_) {
      printf("changingpCP->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_ from false to true\n");
      pCP->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_ = true;
    } else if (pCP->nPrimersMaxMatchElsewhereScoreToUse_ <= 21) {
      printf("changing pCP->nPrimersMaxMatchElsewhereScoreToUse_ from %d to 22\n", pCP->nPrimersMaxMatchElsewhereScoreToUse_);
      pCP->nPrimersMaxMatchElsewhereScoreToUse_ = 22;
    } else {
      // Each melting-temperature limit widens by 5 when the last pass counted rejections on that
      // side and the limit is at most 9 from the saved value, so each side moves at most twice;
      // both may move in one pass. Example: saved minimum 55 becomes 50, then 45, then stays.
      bool bTempChanged = false;
      if (c.nReasonCount_[nPrimerMeltingTempTooLow] > 0 &&
          pSaved->nPrimersMinMeltingTempToUse_ - pCP->nPrimersMinMeltingTempToUse_ <= 9) {
        pCP->nPrimersMinMeltingTempToUse_ -= 5;
        printf("changed PrimersMinMeltingTemp to %d\n", pCP->nPrimersMinMeltingTempToUse_);
        bTempChanged = true;
      }
      if (c.nReasonCount_[nPrimerMeltingTempTooHigh] > 0 &&
          pCP->nPrimersMaxMeltingTempToUse_ - pSaved->nPrimersMaxMeltingTempToUse_ <= 9) {
        pCP->nPrimersMaxMeltingTempToUse_ += 5;
        printf("changed PrimersMaxMeltingTemp to %d\n", pCP->nPrimersMaxMeltingTempToUse_);
        bTempChanged = true;
      }
      // Only when neither temperature moved: match-elsewhere goes to 25, then the repeat limit to
      // 5 if repeats were counted; otherwise the picking ends with an error box.
      if (!bTempChanged) {
        if (pCP->nPrimersMaxMatchElsewhereScoreToUse_ <= 24) {
          pCP->nPrimersMaxMatchElsewhereScoreToUse_ = 25;
          printf("changed PrimersMaxMatchElsewhereScore to %d\n", 25);
        } else if (c.nReasonCount_[nPrimerMononucleotideRepeat] > 0 &&
                   pCP->nPrimersMaxLengthOfMononucleotideRepeat_ <= 4) {
          pCP->nPrimersMaxLengthOfMononucleotideRepeat_ = 5;
          printf("changed PrimersMaxLengthOfMononucleotideRepeat to %d\n", 5);
        } else {
          result.soErrorBox = "could not figure out what to relax";
          result.eOutcome = ePrimersNothingToRelax;
          bDecided = true;
        }
      }
    }
    fflush(stdout);
  }

  // Runs before the guard's destructor, so pCP still holds the relaxed limits to compare with the
  // saved copy.
  result.bParametersChanged = bDidPrimerPickingParametersChange(pSaved, pCP, result.soChanges);
  RWCString soCounts;
  result.counts.getCountsInString(soCounts);
  switch (result.eOutcome) {
    case ePrimersFound:
      // A success without relaxation leaves title and text empty, so no window is shown.
      if (result.bParametersChanged) {
        result.soWindowTitle = "Warning: Had to Relax Parameters";
        result.soWindowText = "Sorvel had to relax the following parameters in order to find any primers at all:\n" +
                              result.soChanges + szRelaxedAdvice;
      }
      break;
    case ePrimersGaveUp:
    case ePrimersNothingToRelax: {
      result.soWindowTitle = "Why No Acceptable Primers";
      const countsOfWhyPrimersAreNotAcceptable& c = result.counts;
      // Whole-clone advice needs more than 80% of the unacceptable primers rejected for no
      // template (reason nPrimerNoTemplate only): 81 of 100 qualifies, 80 does not.
      if (c.nUnacceptablePrimers_ > 0 && c.nReasonCount_[nPrimerNoTemplate] > 0.8 * c.nUnacceptablePrimers_)
        result.soWindowText = "Since most of the primers are unacceptable \nbecause no acceptable templates could be "
                              "\nfound for them, perhaps you need to try \nwhole clone primers.\n\n";
      result.soWindowText += soCounts;
      if (result.bParametersChanged) result.soWindowText += result.soChanges;
      break;
    }
    case ePrimersNoneAtAll:
      result.soWindowTitle = "Why No Acceptable Primers";
      result.soWindowText =
          "Failed to find any primers, even unacceptable ones.\nCould it be that you have set the length of the "
          "primers too short or that the lengths are incompatible with the melting temperature?" +
          soCounts;
      break;
  }
}
