/*
 * Builds and uses the run's lists drawn from pelorunExp tags of earlier rounds and from this run's
 * chosen experiments. Universal-primer tags go into a forward and a reverse list, each sorted by
 * the tag's first template name, so the tried-before tests can binary-search them. Chosen
 * experiments are sorted by contig name, left end and first id, then written into the per-kind
 * summary files, the sorted file and the optional navigation file. The tags' experiment ids are
 * matched to reads and singlets through apExpidAndLocatedFragment_, which only fills if
 * collectExpidReadsWhileLoading is called before the ace file is loaded. The two debug files are
 * read here too.
 */
#include "pelorunAssembly.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <unordered_map>

#include "assembly.h"
#include "assemblyIndexes.h"
#include "bReadLongLine.h"
#include "contig.h"
#include "experiment.h"
#include "locatedFragment.h"
#include "pelorunExpTag.h"
#include "pelorunOutputFiles.h"
#include "phdReaderState.h"
#include "primerType.h"
#include "rwctokenizer.h"
#include "singletInfo.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

sorvelParameters* pParameters() { return pModelParameters(); }

// Falls back to stderr when the run has no output file open, so these lines are never lost to a
// null stream.
FILE* pRunOutput() {
  FILE* p = pParameters()->pOutput_;
  return p ? p : stderr;
}

// Every pelorunExp tag of the assembly, in contig order and tag order.
template <class Visit>
void forEachPelorunExpTag(Assembly* pAssembly, Visit visit) {
  // Visits contigs in index order and each contig's consensus tags in stored order; a tag typed
  // pelorunExp that is not a pelorunExpTag object is skipped, because dynamic_cast gives null for
  // it.
  for (int nContig = 0; nContig < pAssembly->nNumContigs(); ++nContig) {
    Contig* pContig = pAssembly->pGetContig(nContig);
    for (int nTag = 0; nTag < pContig->aConsensusTags_.length(); ++nTag) {
      tag* pTag = pContig->aConsensusTags_[nTag];
      if (pTag->soType_ != "pelorunExp") continue;
      pelorunExpTag* pExpTag = dynamic_cast<pelorunExpTag*>(pTag);
      if (pExpTag) visit(pExpTag);
    }
  }
}

int nCountTagsOfKind(Assembly* pAssembly, int nKind) {
  int n = 0;
  // The comparison yields 1 or 0, so n counts the tags of the kind asked for.
  forEachPelorunExpTag(pAssembly, [&](pelorunExpTag* p) { n += p->nPrimerKind_ == nKind; });
  return n;
}

// One shared empty name, returned by reference, for tags with no template; as an empty string it
// sorts before every named template.
const RWCString& soNoTemplate() {
  static const RWCString so;
  return so;
}

// A function-local static, so the slot exists before setEvaluateExperimentTag fills it; while
// empty, checkPelorunReads prints its own default lines.
evaluateExperimentTagFunction& evaluateExperimentTag() {
  static evaluateExperimentTagFunction fn;
  return fn;
}

}  // namespace

// ---- tags sorted by template ----

const RWCString& soPelorunExpTagTemplate(const pelorunExpTag* pTag) {
  // Only the first template name counts for sorting and lookup, even when a tag lists several.
  if (pTag->aTemplateNames_.length() == 0) return soNoTemplate();
  return const_cast<pelorunExpTag*>(pTag)->aTemplateNames_[0];
}

// Tags arrive in contig and tag order, not template order, so resort2 must run before any search
// of the list.
void universalPrimerPelorunExpTagsSortedByTemplateName::fillThyself(bool bForwards) {
  const int nKind = bForwards ? nUniversalForward : nUniversalReverse;
  forEachPelorunExpTag(pAssembly_, [&](pelorunExpTag* p) {
    if (p->nPrimerKind_ == nKind) append(p);
  });
  resort2();
}

// Three-way form of the same order that resort2's lambda uses: -1, 0 or 1 by first template name.
int universalPrimerPelorunExpTagsSortedByTemplateName::cmp2(const pelorunExpTag** pp1, const pelorunExpTag** pp2) {
  const RWCString& so1 = soPelorunExpTagTemplate(*pp1);
  const RWCString& so2 = soPelorunExpTagTemplate(*pp2);
  if (so1 < so2) return -1;
  if (so2 < so1) return 1;
  return 0;
}

void universalPrimerPelorunExpTagsSortedByTemplateName::resort2() {
  if (length() > 1) {
    pelorunExpTag** pp = &(*this)[0];
    // The sort is stable, so tags with the same template keep assembly order and
    // nFindFirstOccurrenceOfMatch finds the earliest of them.
    std::stable_sort(pp, pp + length(), [](const pelorunExpTag* p1, const pelorunExpTag* p2) {
      return soPelorunExpTagTemplate(p1) < soPelorunExpTagTemplate(p2);
    });
  }
  // Checks the result after sorting and throws a failed assertion if any pair is still out of
  // order.
  if (!bIsSorted2())
    throwFailedAssertion("universalPrimerPelorunExpTagsSortedByTemplateName.cpp", __LINE__,
                         "universalPrimerPelorunExpTagsSortedByTemplateName::resort2 didn't work");
}

bool universalPrimerPelorunExpTagsSortedByTemplateName::bIsSorted2() {
  bool bSorted = true;
  // Reports every out-of-order neighbouring pair, not only the first, before it answers.
  for (int n = 0; n + 1 < length(); ++n) {
    const RWCString& so1 = soPelorunExpTagTemplate((*this)[n]);
    const RWCString& so2 = soPelorunExpTagTemplate((*this)[n + 1]);
    if (so2 < so1) {
      std::cerr << "Elements " << n << " with value " << so1.data() << " and " << n + 1 << " with value "
                << so2.data() << " are out of order " << std::endl;
      bSorted = false;
    }
  }
  return bSorted;
}

int universalPrimerPelorunExpTagsSortedByTemplateName::nFindIndexOfMatchOrSuccessor2(
    const RWCString& soTemplate) const {
  // Lower-bound search: it ends on the first index whose template is not less than soTemplate. For
  // example, with templates [a, b, b, d], "b" gives 1, "c" gives 3 and "e" gives -1.
  int nLow = 0, nHigh = length();
  while (nLow < nHigh) {
    // Takes the midpoint as nLow plus half the gap, so nLow + nHigh is never formed and cannot
    // overflow.
    const int nMiddle = nLow + (nHigh - nLow) / 2;
    if (soPelorunExpTagTemplate((*this)[nMiddle]) < soTemplate)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle;
  }
  // nLow equals length() only when every template is less than the one sought.
  return nLow < length() ? nLow : -1;
}

int universalPrimerPelorunExpTagsSortedByTemplateName::nFindFirstOccurrenceOfMatch(
    const RWCString& soTemplate) const {
  const int n = nFindIndexOfMatchOrSuccessor2(soTemplate);
  // A successor with another name means the template has no tag at all.
  if (n < 0 || soPelorunExpTagTemplate((*this)[n]) != soTemplate) return -1;
  return n;
}

int nGetNumberOfForwardUniversalPrimerPelorunExpTags(Assembly* pAssembly) {
  return nCountTagsOfKind(pAssembly, nUniversalForward);
}

int nGetNumberOfReverseUniversalPrimerPelorunExpTags(Assembly* pAssembly) {
  return nCountTagsOfKind(pAssembly, nUniversalReverse);
}

void makeUniversalPrimerPelorunExpTagLists(Assembly* pAssembly) {
  // Each list is sized by a count of that kind's tags, and each count walks every tag of the
  // assembly again.
  auto* pForward = new universalPrimerPelorunExpTagsSortedByTemplateName(
      size_t(nGetNumberOfForwardUniversalPrimerPelorunExpTags(pAssembly)), pAssembly);
  pForward->fillThyself(true);
  // Stored in the assembly's fields; the accessors below cast them back to this list type.
  pAssembly->pForwardUniversalPrimerPelorunExpTags_ = pForward;
  auto* pReverse = new universalPrimerPelorunExpTagsSortedByTemplateName(
      size_t(nGetNumberOfReverseUniversalPrimerPelorunExpTags(pAssembly)), pAssembly);
  pReverse->fillThyself(false);
  pAssembly->pReverseUniversalPrimerPelorunExpTags_ = pReverse;
}

// The static_cast holds only because makeUniversalPrimerPelorunExpTagLists is what fills these
// fields.
universalPrimerPelorunExpTagsSortedByTemplateName* pForwardUniversalPrimerPelorunExpTags(Assembly* pAssembly) {
  return static_cast<universalPrimerPelorunExpTagsSortedByTemplateName*>(
      pAssembly->pForwardUniversalPrimerPelorunExpTags_);
}

universalPrimerPelorunExpTagsSortedByTemplateName* pReverseUniversalPrimerPelorunExpTags(Assembly* pAssembly) {
  return static_cast<universalPrimerPelorunExpTagsSortedByTemplateName*>(
      pAssembly->pReverseUniversalPrimerPelorunExpTags_);
}

bool bHasUniversalPrimerReadBeenTriedBeforeByPelorun(Assembly* pAssembly, subcloneTTemplate* pTemplate,
                                                     int nReadType) {
  universalPrimerPelorunExpTagsSortedByTemplateName* pList = nullptr;
  // Only the two universal read types have lists; any other type is reported and counts as not
  // tried.
  if (nReadType == nUniversalForward)
    pList = pForwardUniversalPrimerPelorunExpTags(pAssembly);
  else if (nReadType == nUniversalReverse)
    pList = pReverseUniversalPrimerPelorunExpTags(pAssembly);
  else {
    std::cerr << "error condition in bHasUniversalPrimerReadBeenTriedBefore " << pTemplate->soTemplateName_.data()
              << std::endl;
    return false;
  }
  // A list not yet made (null) also counts as not tried.
  return pList && pList->nFindFirstOccurrenceOfMatch(pTemplate->soTemplateName_) != -1;
}

bool bIsThereAnPelorunExpTagForThisReverse(Assembly* pAssembly, const RWCString& soTemplateName,
                                           pelorunExpTag*& pTag) {
  universalPrimerPelorunExpTagsSortedByTemplateName* pList = pReverseUniversalPrimerPelorunExpTags(pAssembly);
  if (!pList) return false;
  // The out parameter is set to the successor whenever one exists, even when its template differs
  // and the function returns false.
  const int n = pList->nFindIndexOfMatchOrSuccessor2(soTemplateName);
  if (n == -1) return false;
  pTag = (*pList)[n];
  return soPelorunExpTagTemplate(pTag) == soTemplateName;
}

// ---- chosen experiments ----

int cmpChosenExperiments(const experiment** ppExp1, const experiment** ppExp2) {
  // Orders by contig name, then unpadded left end, then first experiment id; an experiment with no
  // ids counts as id -1 and so comes first among ties.
  const experiment* p1 = *ppExp1;
  const experiment* p2 = *ppExp2;
  const RWCString& so1 = p1->pContig_->soGetName();
  const RWCString& so2 = p2->pContig_->soGetName();
  if (so1 < so2) return -1;
  if (so2 < so1) return 1;
  if (p1->nUnpaddedLeft_ < p2->nUnpaddedLeft_) return -1;
  if (p1->nUnpaddedLeft_ > p2->nUnpaddedLeft_) return 1;
  const int nId1 = p1->aExpID_.length() > 0 ? p1->aExpID_[0] : -1;
  const int nId2 = p2->aExpID_.length() > 0 ? p2->aExpID_[0] : -1;
  if (nId1 < nId2) return -1;
  if (nId1 > nId2) return 1;
  return 0;
}

bool bAreChosenExperimentsSorted(Assembly* pAssembly) {
  RWTPtrOrderedVector<experiment>* pList = pAssembly->pChosenExperiments_;
  if (!pList) return true;
  bool bSorted = true;
  // Reports every out-of-order neighbouring pair before answering.
  for (int n = 0; n + 1 < pList->length(); ++n) {
    const experiment* p1 = (*pList)[n];
    const experiment* p2 = (*pList)[n + 1];
    if (cmpChosenExperiments(&p1, &p2) > 0) {
      std::cerr << "chosen experiments " << n << " and " << n + 1 << " are out of order out of a total of "
                << pList->length() << " experiments" << std::endl;
      bSorted = false;
    }
  }
  return bSorted;
}

void sortChosenExperiments(Assembly* pAssembly) {
  RWTPtrOrderedVector<experiment>* pList = pAssembly->pChosenExperiments_;
  if (pList && pList->length() > 1) {
    experiment** pp = &(*pList)[0];
    // A stable sort, so experiments equal on all three keys keep the order in which they were
    // chosen.
    std::stable_sort(pp, pp + pList->length(), [](const experiment* p1, const experiment* p2) {
      return cmpChosenExperiments(&p1, &p2) < 0;
    });
  }
  // Throws ProgramLogicError if the sorted list still fails the check.
  if (!bAreChosenExperimentsSorted(pAssembly))
    throw ProgramLogicError("File 'assembly.cpp', line " + RWCString(long(__LINE__)) + " sortChosenExperiments failed");
}

void createExpSummaryFiles(Assembly* pAssembly) {
  sorvelParameters* pCP = pParameters();
  // Sorting first makes every file's lines follow contig order and left end.
  sortChosenExperiments(pAssembly);
  fprintf(pRunOutput(), "printing experiment summary files:\n    %s\n    %s\n    %s\n    %s\n",
          pCP->filUnivForwards_.data(), pCP->filUnivReverses_.data(), pCP->filCustomPrimers_.data(),
          pCP->filSortedExperiments_.data());

  const RWCString soAce = pAssembly->filGetAceFileFullPathname();
  const char* szOut = pCP->filOutput_.data();
  const char* szColumns =
      ",,,(strand),(first base of read),(high quality left),(high quality right),(contig),(exp id),(template)\n";
  fprintf(pCP->pUnivForwards_, "ace file: %s\npelorun full output file: %s\n", soAce.data(), szOut);
  fputs(szColumns, pCP->pUnivForwards_);
  fprintf(pCP->pUnivReverses_, "ace file: %s\npelorun complete output file: %s\n", soAce.data(), szOut);
  fputs(szColumns, pCP->pUnivReverses_);
  fprintf(pCP->pCustomPrimers_, "ace file: %s\npelorun complete output file: %s\n", soAce.data(), szOut);
  fputs("(primer bases),(melt temp),(primer id),(strand),(first base of read),(high quality left),(high quality "
        "right),(contig),(exp id),(template),(exp id),(template),...\n",
        pCP->pCustomPrimers_);
  fputs("(contig) (left) (right) (type),(strand),(first base of read),(exp id),(template)\n",
        pCP->pSortedExperiments_);
  // The navigation file is written only when its setting is on.
  const bool bNavigation = pCP->bPelorunPrintCustomNavigationFileForChosenReads_;
  if (bNavigation) fprintf(pCP->pNavigation_, "TITLE: pelorun output file %s\n", pCP->filNavigation_.data());
  // The minilibraries file needs both its setting and an open file.
  const bool bMinilibraries = pCP->bPelorunPrintMinilibrariesSummaryFile_ && pCP->pMinilibraries_;
  if (bMinilibraries) {
    fprintf(pCP->pMinilibraries_, "ace file: %s\npelorun complete output file: %s\n", soAce.data(), szOut);
    fputs("(contig),(which end of that contig),(contig),(which end of that "
          "contig),(subclone1),(subclone2),...\n",
          pCP->pMinilibraries_);
    pAssembly->printMinilibrariesSummaryFile(pCP->pMinilibraries_);
  }

  RWTPtrOrderedVector<experiment>* pList = pAssembly->pChosenExperiments_;
  for (int n = 0; pList && n < pList->length(); ++n) {
    experiment* pExp = (*pList)[n];
    // Each chosen experiment goes to exactly one per-kind file by read type, as well as to the
    // sorted file; a read type outside the four kinds throws.
    FILE* pFile = nullptr;
    if (pExp->nReadType_ == nUniversalForward)
      pFile = pCP->pUnivForwards_;
    else if (pExp->nReadType_ == nUniversalReverse)
      pFile = pCP->pUnivReverses_;
    else if (pExp->bIsCustomPrimerRead())
      pFile = pCP->pCustomPrimers_;
    else
      throwFailedAssertion("assembly.cpp", __LINE__, "false");
    pExp->printToSummaryFile(pFile);
    pExp->printToSummaryFile2(pCP->pSortedExperiments_);
    if (bNavigation) pExp->printToCustomNavigationFile(pCP->pNavigation_);
  }

  // The navigation file is always given its name (empty when the setting
  // is off), as are the others.
  commitPelorunOutputFiles();
}

// ---- reads of earlier experiments ----

void setEvaluateExperimentTag(evaluateExperimentTagFunction fn) { evaluateExperimentTag() = std::move(fn); }

void checkPelorunReads(Assembly* pAssembly) {
  FILE* pOut = pRunOutput();
  fprintf(pOut, "\n\n\nEVALUATING PELORUN READS\n\n\n");
  // Singlets are processed first, before the singlet list is indexed below.
  pAssembly->processSinglets();
  bool bFoundTag = false;
  // The first read and the first singlet of each experiment number, as the
  // scans of bFoundExpInAssembly and bFoundExpInSinglets find them: with a
  // tag for every experiment of earlier rounds, a scan per number grew with
  // the square of the experiments.
  std::unordered_map<int, LocatedFragment*> aReadOfExp;
  std::unordered_map<int, singletInfo*> aSingletOfExp;
  // The maps are built lazily when the first tag is met, so an assembly with no tags builds none.
  bool bIndexed = false;
  auto index = [&]() {
    for (int n = 0; n < pAssembly->apExpidAndLocatedFragment_.length(); ++n) {
      const expidAndLocatedFragment* p = pAssembly->apExpidAndLocatedFragment_[n];
      // emplace keeps the first entry for a repeated id, which matches the linear scans that stop
      // at the first match.
      aReadOfExp.emplace(p->nExpID_, p->pLocFrag_);
    }
    for (int n = 0; n < pAssembly->apSinglets_.length(); ++n)
      aSingletOfExp.emplace(pAssembly->apSinglets_[n]->nExpID_, pAssembly->apSinglets_[n]);
    bIndexed = true;
  };
  forEachPelorunExpTag(pAssembly, [&](pelorunExpTag* pTag) {
    bFoundTag = true;
    if (!bIndexed) index();
    RWTPtrOrderedVector<pelorunExpReturn> aReturns(size_t(pTag->aExpID_.length()), "pelorunExpReturns");
    // aReturns holds raw pointers that aOwned frees when this tag's visit ends, so an evaluator
    // must not keep them past its call.
    std::vector<std::unique_ptr<pelorunExpReturn>> aOwned;
    for (int n = 0; n < pTag->aExpID_.length(); ++n) {
      aOwned.emplace_back(new pelorunExpReturn);
      pelorunExpReturn* pReturn = aOwned.back().get();
      pReturn->nExpID = pTag->aExpID_[n];
      const auto itRead = aReadOfExp.find(pReturn->nExpID);
      // A read in a contig takes precedence; the singlets are searched only when no read has the
      // id.
      if (itRead != aReadOfExp.end()) {
        pReturn->pRead = itRead->second;
      } else {
        const auto itSinglet = aSingletOfExp.find(pReturn->nExpID);
        if (itSinglet != aSingletOfExp.end()) pReturn->pSinglet = itSinglet->second;
      }
      aReturns.append(pReturn);
    }
    // An installed evaluator replaces the default per-id lines for this tag.
    if (evaluateExperimentTag()) {
      evaluateExperimentTag()(pTag, aReturns);
      return;
    }
    for (int n = 0; n < aReturns.length(); ++n) {
      const pelorunExpReturn* p = aReturns[n];
      if (p->pRead)
        fprintf(pOut, "expid %d: read %s in %s\n", p->nExpID, p->pRead->soGetName().data(),
                p->pRead->pContig_->soGetName().data());
      else if (p->pSinglet)
        fprintf(pOut, "expid %d: singlet %s\n", p->nExpID, p->pSinglet->soReadName_.data());
      else
        fprintf(pOut, "expid %d: not found\n", p->nExpID);
    }
  });
  // Printed when not a single pelorunExp tag exists anywhere in the assembly.
  if (!bFoundTag)
    fprintf(pOut,
            "No pelorun tags found in ace file.  Did you forget \nto put run pelorun with -doExperiments?  This "
            "\noption is necessary to allow pelorun to evaluate \nhow well it did with the previous round and "
            "also to \nprevent it from picking a failed experiment again.\n");
}

// Linear scan that returns the first match; pRead is left unchanged when nothing matches.
bool bFoundExpInAssembly(Assembly* pAssembly, int nExpID, LocatedFragment*& pRead) {
  for (int n = 0; n < pAssembly->apExpidAndLocatedFragment_.length(); ++n) {
    const expidAndLocatedFragment* p = pAssembly->apExpidAndLocatedFragment_[n];
    if (p->nExpID_ == nExpID) {
      pRead = p->pLocFrag_;
      return true;
    }
  }
  return false;
}

bool bFoundExpInSinglets(Assembly* pAssembly, int nExpID, singletInfo*& pSinglet) {
  for (int n = 0; n < pAssembly->apSinglets_.length(); ++n)
    if (pAssembly->apSinglets_[n]->nExpID_ == nExpID) {
      pSinglet = pAssembly->apSinglets_[n];
      return true;
    }
  return false;
}

// Relies on the singlet list being sorted by template. The scan starts at the first singlet with
// the template (or at -1) and stops when the template changes, returning true if any of those
// singlets has the read type.
bool bIsThisUniversalPrimerReadInSinglets(Assembly* pAssembly, int nReadType, const RWCString& soTemplateName) {
  singletsSortedByTemplateName* pList = pAssembly->pSingletsSortedByTemplateName_;
  if (!pList) return false;
  for (int n = pList->nFindFirstOccurrenceOfMatch(soTemplateName);
       n >= 0 && n < pList->length() && (*pList)[n]->soTemplate_ == soTemplateName; ++n)
    if ((*pList)[n]->nReadType_ == nReadType) return true;
  return false;
}

void collectExpidReadsWhileLoading() {
  // The phd reader calls this hook for each read carrying an experiment id. The assembly comes
  // from the read's contig, or else from the current assembly; with neither, the id is dropped.
  getPhdReaderHooks().pfnAddExpid = [](LocatedFragment* pLocFrag, int nExpid) {
    Assembly* pAssembly =
        pLocFrag->pContig_ && pLocFrag->pContig_->pAssembly_ ? pLocFrag->pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
    if (!pAssembly) return;
    expidAndLocatedFragment* p = new expidAndLocatedFragment;
    p->nExpID_ = nExpid;
    p->pLocFrag_ = pLocFrag;
    pAssembly->apExpidAndLocatedFragment_.append(p);
  };
}

// ---- debug lists ----

void setPelorunDebugUniversalPrimersFile(Assembly* pAssembly) {
  // Both parallel arrays are emptied together, so a repeated call adds no duplicates and they keep
  // equal lengths.
  while (pAssembly->aPelorunDebugUniversalPrimerTemplates_.length() > 0)
    pAssembly->aPelorunDebugUniversalPrimerTemplates_.removeLast();
  while (pAssembly->aPelorunDebugUniversalPrimerIsForward_.length() > 0)
    pAssembly->aPelorunDebugUniversalPrimerIsForward_.removeLast();
  const RWCString soFile = pParameters()->filPelorunDebugUniversalPrimerReadsFile_;
  // A missing or unreadable file leaves the lists empty and is not an error.
  FILE* pFile = fopen(soFile.data(), "r");
  if (!pFile) return;
  // Closes the file on every way out of the function, including the throws below.
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  std::cerr << "opened Pelorun universal primer debug file " << soFile.data() << std::endl;
  RWCString soLine;
  while (bReadNextWholeLine(soLine, pFile)) {
    soLine.stripTrailingWhitespaceFast();
    // Each line must be a template name then fwd or rev; a blank line or a missing direction
    // throws, while extra tokens are ignored.
    RWCTokenizer next(soLine);
    const RWCString soTemplate = next();
    const RWCString soDirection = next();
    if (soTemplate.isNull())
      throw InputDataError("File 'assembly.cpp', line " + RWCString(long(__LINE__)) +
                           " line doesn't even have a template name.  Instead found " + soLine + " in " + soFile);
    bool bForward = false;
    if (soDirection == "fwd")
      bForward = true;
    else if (soDirection != "rev")
      throw InputDataError("File 'assembly.cpp', line " + RWCString(long(__LINE__)) +
                           " line not of form: template fwd/rev.  Instead found " + soLine + " in " + soFile);
    pAssembly->aPelorunDebugUniversalPrimerTemplates_.append(soTemplate);
    pAssembly->aPelorunDebugUniversalPrimerIsForward_.append(bForward);
  }
  // Tells a read error apart from a normal end of file after the loop.
  if (ferror(pFile)) throw SysRequestFailed("could not read " + soFile, true);
  for (int n = 0; n < pAssembly->aPelorunDebugUniversalPrimerTemplates_.length(); ++n)
    fprintf(pRunOutput(), "will look for univ primer read with template %s and %s\n",
            pAssembly->aPelorunDebugUniversalPrimerTemplates_[n].data(),
            pAssembly->aPelorunDebugUniversalPrimerIsForward_[n] ? "fwd" : "rev");
}

void setPelorunDebugCustomPrimersFile(Assembly* pAssembly) {
  while (pAssembly->aPelorunDebugCustomPrimers_.length() > 0) pAssembly->aPelorunDebugCustomPrimers_.removeLast();
  const RWCString soFile = pParameters()->filPelorunDebugCustomPrimerReadsFile_;
  FILE* pFile = fopen(soFile.data(), "r");
  if (!pFile) return;
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  std::cerr << "opened Pelorun custom primer debug file " << soFile.data() << std::endl;
  RWCString soLine;
  while (bReadNextWholeLine(soLine, pFile)) {
    soLine.stripTrailingWhitespaceFast();
    // Each whole line, blank lines included, becomes one primer string, compared later against
    // primer bases.
    pAssembly->aPelorunDebugCustomPrimers_.append(soLine);
  }
  if (ferror(pFile)) throw SysRequestFailed("could not read " + soFile, true);
  std::cerr << "primers are: " << std::endl;
  for (int n = 0; n < pAssembly->aPelorunDebugCustomPrimers_.length(); ++n)
    std::cerr << pAssembly->aPelorunDebugCustomPrimers_[n].data() << std::endl;
}

bool bFoundPelorunDebugRead(Assembly* pAssembly, const experiment* pExperiment) {
  if (!pExperiment->pSubcloneTemplate_) return false;
  const RWCString& soTemplate = pExperiment->pSubcloneTemplate_->soTemplateName_;
  for (int n = 0; n < pAssembly->aPelorunDebugUniversalPrimerTemplates_.length(); ++n) {
    // Only the first entry for a template decides. If a template is listed fwd and then rev, a
    // reverse experiment on it gives false.
    if (pAssembly->aPelorunDebugUniversalPrimerTemplates_[n] != soTemplate) continue;
    const bool bForward = pAssembly->aPelorunDebugUniversalPrimerIsForward_[n];
    return (bForward && pExperiment->nReadType_ == nUniversalForward) ||
           (!bForward && pExperiment->nReadType_ == nUniversalReverse);
  }
  return false;
}

bool bFoundPelorunDebugPrimer(Assembly* pAssembly, const primerType* pPrimer) {
  if (pAssembly->aPelorunDebugCustomPrimers_.length() == 0) return false;
  // Builds the string from the primer's length, so the bases need not be null-terminated.
  const RWCString soBases(pPrimer->pBases_, size_t(pPrimer->nPrimerLength_));
  for (int n = 0; n < pAssembly->aPelorunDebugCustomPrimers_.length(); ++n)
    if (pAssembly->aPelorunDebugCustomPrimers_[n] == soBases) return true;
  return false;
}
