/*
 * Builds a text report on one user-given primer. It checks the range, prepares the contig tables
 * and shared parameters, and builds a single candidate from the contig. It then runs the picker's
 * tests on that candidate one after another, appending each result to soReport.
 * makeAcceptableAgain resets the candidate before each test, so each verdict is reported on its
 * own and one failure does not hide the rest. The call leaves lasting changes in the shared
 * parameters, including both active length limits set to this primer's length.
 */
#include "checkPrimer.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "baseTables.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "findPrimerMatchesElsewhere.h"
#include "modelParameters.h"
#include "pickPrimers.h"
#include "primerAcceptance.h"
#include "primerScreening.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"

namespace {

// Resets the verdict so the next test's result reflects that test alone.
void makeAcceptableAgain(primerType& p) {
  p.bAcceptable_ = true;
  p.nWhyNotAcceptable_ = 0;
}

}  // namespace

// Returns false only for bad input, with soError set. Once the range passes, the return is true
// even when the primer is unacceptable or cannot be checked; the outcome is then in soReport. For
// example, left 100 and right 119 on a contig whose end index is 5000 pass, giving length 20.
bool bCheckPrimer(Contig* pContig, const RWCString& soLeft, const RWCString& soRight, bool bTopStrand,
                  bool bWholeCloneTemplate, RWCString& soReport, RWCString& soError) {
  sorvelParameters* pCP = pModelParameters();
  int nLeft = 0;
  int nRight = 0;
  if (!bIsNumericMaybeWithWhitespace(soLeft, nLeft)) {
    soError = "left position is not numeric";
    return false;
  }
  if (!bIsNumericMaybeWithWhitespace(soRight, nRight)) {
    soError = "right position is not numeric";
    return false;
  }
  if (nLeft > nRight) {
    soError = "left position must be <= right position";
    return false;
  }
  if (nLeft < 1) {
    soError = soFormat("%d <= left position must be true", 1);
    return false;
  }
  const int nLength = pContig->nGetUnpaddedEndIndex();
  if (nRight > nLength) {
    soError = soFormat("right position must be <= %d", nLength);
    return false;
  }

  // Falls back to the current assembly when the contig records none. With no assembly at all, only
  // this contig's tables are set.
  Assembly* pAssembly = pContig->pAssembly_ ? pContig->pAssembly_ : Assembly::pGetCurrentAssembly();
  std::cout << "about to set padded to unpadded conversion table..." << std::flush;
  if (pAssembly)
    setContigMatchTablesInAllContigs(pAssembly);
  else
    pContig->setContigMatchTables();
  std::cout << "done" << std::endl;
  std::cout << "about to set unpadded to padded conversion table..." << std::flush;
  // This message pair only prints; the padded-position arrays it refers to are set just below.
  std::cout << "done" << std::endl;
  pCP->setParametersForSequencingPrimersNotPCRPrimers(true);
  // A whole-clone check sets padded arrays in all contigs when an assembly exists; otherwise only
  // this contig's array is set.
  if (bWholeCloneTemplate && pAssembly)
    pAssembly->setAllPaddedPositionsArrays();
  else
    pContig->setPaddedPositionsArray();

  soReport = soFormat("%s primer %s from %d to %d of %s\n",
                      bWholeCloneTemplate ? "whole clone template" : "subclone template",
                      bTopStrand ? "top strand" : "bottom strand", nLeft, nRight, pContig->soGetName().data());
  // Both ends count: 100 to 119 gives L = 20.
  const int L = nRight - nLeft + 1;
  // Compared against the limits in force before they are overwritten below. These lines add to the
  // report but do not stop the check.
  if (L < pCP->nPrimersMinimumLengthOfAPrimerToUse_)
    soReport += soFormat("\nPrimer unacceptable because its length %d is less than the minimum length %d\n", L,
                         pCP->nPrimersMinimumLengthOfAPrimerToUse_);
  if (L > pCP->nPrimersMaximumLengthOfAPrimerToUse_)
    soReport += soFormat("\nPrimer unacceptable because its length %d is more than the maximum length %d\n", L,
                         pCP->nPrimersMaximumLengthOfAPrimerToUse_);
  // the searches take only primers of the shortest length in force
  pCP->nPrimersMinimumLengthOfAPrimerToUse_ = L;
  // Both limits keep the value L after the call returns.
  pCP->nPrimersMaximumLengthOfAPrimerToUse_ = L;
  // Outside the fixed bounds the report ends here, but true is still returned because the input
  // itself was valid.
  if (L < nShortestPrimerLength || L > nLongestPrimerLength) {
    soReport += soFormat("\nPrimer cannot be checked: a primer must have from %d to %d bases\n", nShortestPrimerLength,
                         nLongestPrimerLength);
    return true;
  }

  primerType p;
  // One candidate of length L starting at nLeft on the chosen strand. Its bAcceptable_ and
  // nWhyNotAcceptable_ are what the block below reports.
  createPrimerCandidate(&p, nLeft, L, bTopStrand, pContig, nLeft);
  // pBases_ is read for exactly L characters, not as a terminated string.
  const std::string sBases(p.pBases_, (size_t)L);
  soReport += soFormat("\nsequence: %s\n", sBases.c_str());

  if (p.bAcceptable_)
    soReport += soFormat("\nprimer bases are acceptable quality (worst is %d)\n", (int)p.ucMinQuality_);
  else if (p.nWhyNotAcceptable_ == nPrimerQualityTooLow)
    soReport += soFormat("\nPrimer unacceptable because bases were not all quality %d or greater\n",
                         pCP->nPrimersMinQuality_) +
                "This means that there is a significant probability that the \nprimer will not anneal to the "
                "desired location.\n";
  else if (p.nWhyNotAcceptable_ == nPrimerInSingleSubcloneRegion)
    soReport += "\nPrimer unacceptable because it is in a single subclone region\n";
  else if (p.nWhyNotAcceptable_ == nPrimerAtHighQualityDiscrepancy)
    soReport += "\nPrimer is unacceptable because there are high quality discrepancies at its location\n";
  else if (p.nWhyNotAcceptable_ == nPrimerAtUnalignedHighQualityRegion)
    soReport += "\nPrimer is unacceptable because there is an unaligned high quality region at its location\n";
  else
    soReport += soFormat("\nPrimer is unacceptable due to reason %d\n", (int)p.nWhyNotAcceptable_);

  makeAcceptableAgain(p);
  findPrimerMatchesElsewhere(&p, 1, bTopStrand, bWholeCloneTemplate);
  soReport += p.bAcceptable_ ? "\nPrimer does not have too severe false matches:\n"
                             : "\nPrimer is unacceptable because it had false matches elsewhere:\n";
  RWCString soFalseMatch;
  // The stickiest false match is added to the report whether the primer passed or failed.
  primerStickiestFalseMatch(&p, 1, soFalseMatch);
  soReport += soFalseMatch;
  std::cerr << soFalseMatch.data() << " " << soFalseMatch.length() << std::endl;
  std::cout << soFalseMatch.data() << std::flush;

  // Screening runs only when the preference is on; otherwise the report has no line about it.
  if (pCP->bPrimersScreenForVector_) {
    makeAcceptableAgain(p);
    findPrimerMatchesAgainstSequencesInFile(&p, 1, bWholeCloneTemplate);
    soReport += p.bAcceptable_ ? "\nPrimer does not have unacceptable matches against vector sequence in file\n"
                               : "\nPrimer unacceptable because it has matches against vector sequence in file\n";
  }

  makeAcceptableAgain(p);
  calculatePrimerMeltingTemperatures(&p, 1);
  if (p.bAcceptable_)
    soReport += soFormat("\nPrimer melting temperature %d is within range\n", (int)p.dMeltingTemperature_);
  else
    soReport += soFormat("\nPrimer unacceptable because melting temperature %d is not within your range of %d to %d\n",
                         (int)p.dMeltingTemperature_, pCP->nPrimersMinMeltingTempToUse_, pCP->nPrimersMaxMeltingTempToUse_);

  makeAcceptableAgain(p);
  // The score is zeroed before the search so the result belongs to this primer alone. Pass or fail
  // is judged by comparing it with nPrimersMaxSelfMatchScore_, not by bAcceptable_.
  p.nScoreOfStickiestSelfMatch_ = 0;
  findStickiestSelfMatch(&p);
  soReport += p.nScoreOfStickiestSelfMatch_ > pCP->nPrimersMaxSelfMatchScore_
                  ? "\nPrimer unacceptable:  will form primer-dimer:\n"
                  : "\nPrimer will not form primer-dimer:\n";
  soReport += soFormat("Primer self match score %d and maximum acceptable =  %d\n", p.nScoreOfStickiestSelfMatch_,
                       pCP->nPrimersMaxSelfMatchScore_);
  const int i = p.nSelfMatchOffsetOfComplementedPrimer_;
  const int j = p.nSelfMatchPosOf3PrimeSubOligo_;
  soReport += soFormat("nSelfMatchOffsetOfComplementedPrimer_ = %d nSelfMatchPosOf3PrimeSubOligo_ = %d\n", i, j);
  std::string sReverse(sBases.rbegin(), sBases.rend());
  for (char& c : sReverse) c = cComplementBase(c);
  // Draws the match: the primer, its reverse complement shifted by offset i, and a caret at
  // position j. For i = -2, the primer is indented 2, the complement 0, and the caret 2 + j. For i
  // = 3, only the complement is indented, by 3, and the caret sits at j.
  soReport += RWCString(' ', (size_t)(i < 0 ? -i : 0)) + sBases.c_str() + "\n";
  soReport += RWCString(' ', (size_t)(i > 0 ? i : 0)) + sReverse.c_str() + "\n";
  soReport += RWCString(' ', (size_t)((i < 0 ? -i : 0) + j)) + "^\n";

  makeAcceptableAgain(p);
  int nAcceptable = 0;
  checkPrimersForMononucleotideRepeats(&p, 1, nAcceptable);
  // A zero nAcceptable is reported as failure of the mononucleotide test.
  soReport += nAcceptable ? "\nPrimer does not have too long mononucleotide run\n"
                          : "\nPrimer not acceptable because of mononucleotide run\n";
  soReport += soFormat("Longest mononucleotide run = %d and threshold = %d\n", p.nLongestMononucleotideRepeat_,
                       pCP->nPrimersMaxLengthOfMononucleotideRepeat_);

  makeAcceptableAgain(p);
  // nAcceptable is reused; the mononucleotide result above has already been written to the report.
  checkPrimersForACGT(&p, 1, nAcceptable);
  if (!nAcceptable) soReport += "\nPrimer not acceptable because there are characters besides acgt in it.\n";
  soReport += "\n";

  // Templates are sought only for subclone checks, when template picking is on and
  // pfnFindTemplatesForPrimer is installed.
  if (!bWholeCloneTemplate && pCP->bPrimersPickTemplatesForPrimers_ && pfnFindTemplatesForPrimer) {
    // the contigs' templates, as a picking gathers them before it looks for
    // any: a check before the first picking finds the same ones
    if (pAssembly) {
      std::cout << "creating list of subclone templates..." << std::flush;
      pAssembly->setContigTemplateArrays();
      std::cout << "done" << std::endl;
    }
    makeAcceptableAgain(p);
    int nWithTemplates = 0;
    findTemplatesForPrimers(&p, 1, nWithTemplates, bTopStrand);
    int nTemplates = 0;
    // Null entries are skipped, so nTemplates counts only real templates. That count is the one
    // quoted against the minimum below.
    for (subcloneTTemplate* pTemplate : p.pSubcloneTemplates_) {
      if (!pTemplate) continue;
      soReport += soFormat(" template: %s\n", pTemplate->soTemplateName_.data());
      ++nTemplates;
    }
    if (!p.bAcceptable_ && p.nWhyNotAcceptable_ == nPrimerNoTemplate)
      soReport += "Primer not acceptable because could not find any template for primer.\n";
    else if (!p.bAcceptable_ && p.nWhyNotAcceptable_ == nPrimerNotEnoughTemplates)
      soReport += soFormat("Primer not acceptable because could only find %d templates but needed a minimum of %d "
                           "templates\n",
                           nTemplates, pCP->nPrimersMinNumberOfTemplatesForPrimers_);
  }
  return true;
}
