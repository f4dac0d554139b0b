// The assembly's subclone templates and mates: grouping the reads by
// template, pairing forward and reverse reads, the bad-templates and
// bad-libraries lists, libraries and their insert sizes, the plausibility
// check of the template count, and the mates of highlighted reads.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "assembly.h"
#include "fopenForReading.h"
#include "rwcregexp.h"
#include "bReadLongLine.h"
#include "contig.h"
#include "filename.h"
#include "library.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "sorvelParameters.h"
#include "pointerVectorSort.h"
#include "soFormat.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

// True only when the run mode is the editor; progress messages are printed only then.
bool bInEditor() { return pModelParameters()->nWhatIsRunning_ == nModelRunModeEditor; }

// The reads of every contig, in contig order, through a function.
template <class F>
void forEachRead(Assembly* pAssembly, F f) {
  // Contigs are visited by index, and reads by their index within each contig.
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
    Contig* pContig = pAssembly->pGetContig(c);
    for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) f(pContig->pLocatedFragmentGet(r));
  }
}

// The line with trailing blanks, tabs and line ends removed.
void stripTrailing(RWCString& so) {
  // The length shrinks past trailing whitespace and line ends; an all-blank line becomes empty.
  size_t n = so.length();
  while (n > 0 && (so[n - 1] == ' ' || so[n - 1] == '\t' || so[n - 1] == '\n' || so[n - 1] == '\r')) --n;
  so = so(0, n);
}

// Only spaces and tabs are skipped; the result is the rest of the line.
void stripLeading(RWCString& so) {
  size_t n = 0;
  while (n < static_cast<size_t>(so.length()) && (so[n] == ' ' || so[n] == '\t')) ++n;
  so = so(n, so.length() - n);
}

// Opens a list file; a missing or unreadable file is told on the run's
// output and means an empty list.
FILE* pOpenListFile(const RWCString& soPath, const char* szWhat, const char* szAssume) {
  // errno is saved before the file-existence check and fprintf, because those calls may change it.
  FILE* pFile = fopenForReading(soPath.data());
  if (pFile) return pFile;
  const int nErrno = errno;
  FILE* pOut = pModelRunOutput();
  if (!FileName(soPath).bFileByThisNameExists()) {
    fprintf(pOut, "there is no file %s\n", soPath.data());
  } else {
    fprintf(pOut, "could not open %s %s\n", szWhat, soPath.data());
    fprintf(pOut, "error = %d which means %s\n", nErrno, strerror(nErrno));
  }
  fprintf(pOut, "%s", szAssume);
  return nullptr;
}

// The insert size, maximum insert size and cost all come from the parameters. Only the name and
// strandedness come from the caller.
library* pNewLibrary(const RWCString& soName, bool bSingleStranded) {
  sorvelParameters* pCP = pModelParameters();
  library* pLib = new library;
  pLib->soName_ = soName;
  pLib->nInsertSizeFromFile_ = pCP->nPelorunAverageInsertSize_;
  pLib->nMaxInsertSize_ = pCP->nPrimersMaxInsertSizeOfASubclone_;
  pLib->dCost_ = pCP->dPelorunCostOfMinilibrary_;
  pLib->bSingleStranded_ = bSingleStranded;
  return pLib;
}

// The list of libraries, read from the libraries file the first time it is
// needed when start-up has not read it.
listOfLibraries* pGetListOfLibraries() {
  // This reads the libraries file if it has not been read yet, then returns the list held in the
  // parameters.
  readLibrariesFileIfNotRead();
  return pModelParameters()->pListOfLibraries_;
}

}  // namespace

// This is a three-way comparison by template name, returning -1, 0 or 1.
int compareTemplates(const subcloneTTemplate** pp1, const subcloneTTemplate** pp2) {
  if ((*pp1)->soTemplateName_ < (*pp2)->soTemplateName_) return -1;
  return (*pp1)->soTemplateName_ == (*pp2)->soTemplateName_ ? 0 : 1;
}

// Every contig recomputes its high-quality segment.
void Assembly::setAllContigHighQualitySegments() {
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->setHighQualitySegment();
}

// A per-contig record that is not in apTemplatesSortedByName_ moves to apRetiredTemplates_ instead
// of being deleted. The main records are left to setContigTemplateArrays, which either reuses them
// or retires them. Each contig's array is then emptied and given room for one entry per read.
void Assembly::clearAndResizeContigTemplateArrays() {
  // a template's own record (the others are its copies for further contigs);
  // told apart without following the records' reads
  std::unordered_set<const subcloneTTemplate*> aMainRecords;
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) aMainRecords.insert(apTemplatesSortedByName_[n]);
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    // the per-contig records may still be pointed to (primers, pairs): they
    // are kept with the assembly's earlier records
    for (int n = pContig->aSubcloneTemplates_.length() - 1; n >= 0; --n) {
      subcloneTTemplate* pSub = pContig->aSubcloneTemplates_[n];
      if (aMainRecords.count(pSub)) continue;
      apRetiredTemplates_.append(pSub);
    }
    emptyPointerVector(pContig->aSubcloneTemplates_);
    pContig->aSubcloneTemplates_.increaseButNotDecreaseMaxLength(pContig->nGetNumberOfFragsInContig());
  }
}

namespace {

// The scan runs backwards so that removing an entry does not skip the one after it, and every copy
// of the read is removed.
void removeReadFromList(RWTPtrOrderedVector<LocatedFragment>& aReads, LocatedFragment* pRead) {
  for (int n = aReads.length() - 1; n >= 0; --n)
    if (aReads[n] == pRead) aReads.removeAt(size_t(n));
}

}  // namespace

// Setting the flag makes the next setContigTemplateArrays rebuild everything. Until then, the
// read's template pointer is cleared and the read is removed from its template's read list.
void Assembly::takeReadOutOfTemplateLists(LocatedFragment* pRead) {
  pModelParameters()->bTemplateArraysNeedResetting_ = true;
  // refilled by its next use
  if (pReadsSortedByTemplateName_) emptyPointerVector(*pReadsSortedByTemplateName_);
  subcloneTTemplate* pTemplate = pRead->pSubcloneTemplate_;
  pRead->pSubcloneTemplate_ = nullptr;
  if (!pTemplate) return;
  removeReadFromList(pTemplate->aReads_, pRead);
  // The copies of a template lying in further contigs hold its reads too. A
  // contig that left the assembly since the lists were built is not looked
  // into (it may be gone).
  for (int c = 1; c < pTemplate->aContigs_.length(); ++c) {
    // Copies are matched by template name while skipping the main record itself. They are searched
    // only in contigs still listed in dapContigs_.
    Contig* pContig = pTemplate->aContigs_[c];
    if (dapContigs_.indexByPointers(pContig) < 0) continue;
    RWTPtrOrderedVector<subcloneTTemplate>& a = pContig->aSubcloneTemplates_;
    for (int n = 0; n < a.length(); ++n)
      if (a[n] != pTemplate && a[n]->soTemplateName_ == pTemplate->soTemplateName_) removeReadFromList(a[n]->aReads_, pRead);
  }
}

// Only a capacity: the reads of the contigs, without visiting each read (a
// pass over every read of a large assembly costs more than the room).
int Assembly::nGetNumberOfReadsInAssemblyWithTemplates() {
  // The sum is kept in 64 bits and capped at 2,000,000,000 so the result fits in an int.
  long long nCount = 0;
  for (int c = 0; c < nNumContigs(); ++c) nCount += pGetContig(c)->nGetNumberOfFragsInContig();
  return (int)std::min<long long>(nCount, 2000000000LL);
}

// This does nothing unless the reset flag is set, and it clears the flag at the start. The order
// matters. High-quality segments come before the arrays are cleared. Earlier records are kept by
// name so that they can be reused. Reads are sorted by template name before they are grouped.
// Libraries are assigned before insert sizes are computed. The bad-template and bad-library lists
// are read before templates are flagged.
void Assembly::setContigTemplateArrays() {
  sorvelParameters* pCP = pModelParameters();
  if (!pCP->bTemplateArraysNeedResetting_) return;
  pCP->bTemplateArraysNeedResetting_ = false;
  if (bInEditor()) {
    printf("setting contig template arrays...\n");
    fflush(stdout);
  }
  setAllContigHighQualitySegments();
  clearAndResizeContigTemplateArrays();
  // the records of the last build, by name, to be reused for the same
  // templates: whatever still points to one of them stays valid
  std::unordered_map<std::string, subcloneTTemplate*> aEarlier;
  aEarlier.reserve((size_t)apTemplatesSortedByName_.length());
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) {
    subcloneTTemplate* p = apTemplatesSortedByName_[n];
    // When two earlier records share a name, the first stays reusable and any later one is
    // retired.
    if (!aEarlier.emplace(std::string(p->soTemplateName_.data(), p->soTemplateName_.length()), p).second)
      apRetiredTemplates_.append(p);
  }
  emptyPointerVector(apTemplatesSortedByName_);

  emptyReadsSortedByTemplateName();
  // no mate survives from an earlier pairing (its read may be gone)
  forEachRead(this, [&](LocatedFragment* p) {
    p->pMate_ = nullptr;
    p->pSubcloneTemplate_ = nullptr;
    p->setDefaultTemplateNameIfNecessary();
    // Whole-clone, fake and unpaired short reads get no template and no mate.
    if (p->bIsWholeCloneTemplateNotSubcloneTemplate() || p->bIsAFakeRead() || p->bIsAnUnpairedShortRead()) return;
    pReadsSortedByTemplateName_->append(p);
  });
  pReadsSortedByTemplateName_->resort2();
  apTemplatesSortedByName_.increaseButNotDecreaseMaxLength(pReadsSortedByTemplateName_->length());

  RWCString soCurrent;
  subcloneTTemplate* pCurrent = nullptr;
  LocatedFragment* pLastFwd = nullptr;
  LocatedFragment* pLastRev = nullptr;
  for (int n = 0; n < pReadsSortedByTemplateName_->length(); ++n) {
    LocatedFragment* pRead = (*pReadsSortedByTemplateName_)[n];
    // Sorting makes each template's reads one run. Each new name either gets a fresh record or
    // takes back the earlier record of that name, which is removed from the map so it is reused
    // only once.
    if (!pCurrent || pRead->soGetTemplateName() != soCurrent) {
      soCurrent = pRead->soGetTemplateName();
      auto it = aEarlier.find(std::string(soCurrent.data(), soCurrent.length()));
      if (it == aEarlier.end()) {
        pCurrent = new subcloneTTemplate(pRead);
      } else {
        pCurrent = it->second;
        aEarlier.erase(it);
        pCurrent->resetForRead(pRead);
        apTemplatesSortedByName_.append(pCurrent);
      }
    } else {
      pCurrent->aReads_.append(pRead);
      pRead->pSubcloneTemplate_ = pCurrent;
    }
    // Only universal-primer reads are paired. A forward read mates with the latest reverse read
    // whose template record is the current one, and the reverse case works the same way. With
    // forward A, then forward B, then reverse R, R pairs with B and A is left without a mate.
    if (!pRead->bIsUniversalPrimerRead()) continue;
    if (pRead->bIsForwardNotReverseRead()) {
      if (pLastRev && pLastRev->pSubcloneTemplate_ == pCurrent) {
        pRead->pMate_ = pLastRev;
        pLastRev->pMate_ = pRead;
      }
      pLastFwd = pRead;
    } else {
      if (pLastFwd && pLastFwd->pSubcloneTemplate_ == pCurrent) {
        pRead->pMate_ = pLastFwd;
        pLastFwd->pMate_ = pRead;
      }
      pLastRev = pRead;
    }
  }
  // Earlier records whose template no longer has reads are retired, not deleted.
  for (auto& earlier : aEarlier) apRetiredTemplates_.append(earlier.second);
  sortTemplatesByTemplateName();
  assignLibrariesToSubcloneTTemplates();
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) apTemplatesSortedByName_[n]->processingAfterAllReadsAdded();
  calculateLibraryInsertSizeFromForwardReversePairs();
  // Only templates still usable are checked for an insert that seems too big.
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n)
    if (apTemplatesSortedByName_[n]->bOKToUse_) apTemplatesSortedByName_[n]->markTemplateBadIfInsertSeemsTooBig();
  setBadTemplateArray();
  setBadLibraryArray();
  flagAllSubclonesIfBadTemplateOrBadLibrary();
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n)
    apTemplatesSortedByName_[n]->processingAfterAddedAllTemplatesInThisLibrary();
  sortContigTemplateArrays();
  fprintf(stderr, "after sortContigTemplateArrays\n");
  if (pCP->bPelorunDumpTemplates_) dumpTemplates();
}

// An empty index of reads by template name, with room for every read that
// has a template.
void Assembly::emptyReadsSortedByTemplateName() {
  // The index is created on first use. Later calls empty it and only grow its capacity.
  const int nCapacity = nGetNumberOfReadsInAssemblyWithTemplates();
  if (!pReadsSortedByTemplateName_)
    pReadsSortedByTemplateName_ =
        new readsSortedByTemplateName(nCapacity, "Assembly::pReadsSortedByTemplateName_");
  else {
    emptyPointerVector(*pReadsSortedByTemplateName_);
    pReadsSortedByTemplateName_->increaseButNotDecreaseMaxLength(nCapacity);
  }
}

// This pairs mates the same way as setContigTemplateArrays but compares template names, not
// records, and builds no template records. It does not clear the reset flag, so a later
// setContigTemplateArrays still runs.
void Assembly::setReadMates() {
  if (!pModelParameters()->bTemplateArraysNeedResetting_) return;
  if (bInEditor()) {
    printf("setReadMates...\n");
    fflush(stdout);
  }
  emptyReadsSortedByTemplateName();
  forEachRead(this, [&](LocatedFragment* p) {
    p->pMate_ = nullptr;
    p->setDefaultTemplateNameIfNecessary();
    if (p->bIsWholeCloneTemplateNotSubcloneTemplate() || p->bIsAFakeRead() || p->bIsAnUnpairedShortRead()) return;
    pReadsSortedByTemplateName_->append(p);
  });
  pReadsSortedByTemplateName_->resort2();
  LocatedFragment* pLastFwd = nullptr;
  LocatedFragment* pLastRev = nullptr;
  RWCString soLastFwd, soLastRev;
  for (int n = 0; n < pReadsSortedByTemplateName_->length(); ++n) {
    LocatedFragment* pRead = (*pReadsSortedByTemplateName_)[n];
    if (!pRead->bIsUniversalPrimerRead()) continue;
    const RWCString& soTemplate = pRead->soGetTemplateName();
    if (pRead->bIsForwardNotReverseRead()) {
      // The isNull test keeps a read from pairing before any read of the other direction has been
      // seen.
      if (!soLastRev.isNull() && soLastRev == soTemplate) {
        pRead->pMate_ = pLastRev;
        pLastRev->pMate_ = pRead;
      }
      pLastFwd = pRead;
      soLastFwd = soTemplate;
    } else {
      if (!soLastFwd.isNull() && soLastFwd == soTemplate) {
        pRead->pMate_ = pLastFwd;
        pLastFwd->pMate_ = pRead;
      }
      pLastRev = pRead;
      soLastRev = soTemplate;
    }
  }
  if (bInEditor()) {
    printf("done...\n");
    fflush(stdout);
  }
}

// Every neighbour pair out of order is reported, not just the first.
bool Assembly::bTemplatesAreSortedAlphabetically() {
  bool bOK = true;
  for (int n = 0; n + 1 < apTemplatesSortedByName_.length(); ++n) {
    const RWCString& so1 = apTemplatesSortedByName_[n]->soTemplateName_;
    const RWCString& so2 = apTemplatesSortedByName_[n + 1]->soTemplateName_;
    if (so1 > so2) {
      fprintf(stderr, "in  Assembly::bTemplatesAreSortedAlphabetically(), templates %d (%s) and %d (%s) are out of order\n",
              n, so1.data(), n + 1, so2.data());
      bOK = false;
    }
  }
  return bOK;
}

// The stable sort keeps reads' relative order for equal names. The check afterwards throws
// ProgramLogicError if the vector is still out of order.
void Assembly::sortTemplatesByTemplateName() {
  stableSortPointerVector(apTemplatesSortedByName_, [](const subcloneTTemplate* a, const subcloneTTemplate* b) {
    return a->soTemplateName_ < b->soTemplateName_;
  });
  if (!bTemplatesAreSortedAlphabetically())
    throw ProgramLogicError(RWCString(vekBaseName(__FILE__)) + ":" + RWCString((long)__LINE__) +
                            ": Assembly::sortTemplatesByTemplateName didn't work.");
}

// Each contig's templates are ordered by unpadded start and checked the same way.
void Assembly::sortContigTemplateArrays() {
  for (int c = 0; c < nNumContigs(); ++c) {
    RWTPtrOrderedVector<subcloneTTemplate>& a = pGetContig(c)->aSubcloneTemplates_;
    stableSortPointerVector(
        a, [](const subcloneTTemplate* p1, const subcloneTTemplate* p2) { return p1->nUnpaddedStart_ < p2->nUnpaddedStart_; });
    for (int n = 0; n + 1 < a.length(); ++n)
      if (a[n]->nUnpaddedStart_ > a[n + 1]->nUnpaddedStart_) {
        printf("Elements %d and %d are out of order \n", n, n + 1);
        throw ProgramLogicError(RWCString(vekBaseName(__FILE__)) + ":" + RWCString((long)__LINE__) +
                                ": vekPtrOrderedVector::resort didn't work");
      }
  }
}

// The lookup relies on apTemplatesSortedByName_ being in name order. The assertion checks that the
// match found is exactly the name asked for.
subcloneTTemplate* Assembly::pGetSubcloneTemplateByTemplateName(const RWCString& soTemplateName) {
  const int n = apTemplatesSortedByName_.nFindFirstOccurrenceOfMatch(soTemplateName);
  if (n < 0) return nullptr;
  subcloneTTemplate* pSub = apTemplatesSortedByName_[n];
  VEK_ASSERT(pSub->soTemplateName_ == soTemplateName);
  return pSub;
}

// Unlike the other builds, this keeps unpaired short reads and sizes the index by nNumberOfReads_.
// Three outcomes return false with a popup: no subclone reads at all; more than 500 templates,
// each with one read; or fewer templates than a fifth of the reads. For example, 1000 reads and
// 150 templates fail because 150 < 1000 / 5 = 200.
bool Assembly::bDoesTheNumberOfTemplatesMakeSense() {
  sorvelParameters* pCP = pModelParameters();
  if (!pReadsSortedByTemplateName_)
    pReadsSortedByTemplateName_ =
        new readsSortedByTemplateName(nNumberOfReads_, "Assembly::pReadsSortedByTemplateName_");
  else {
    emptyPointerVector(*pReadsSortedByTemplateName_);
    pReadsSortedByTemplateName_->increaseButNotDecreaseMaxLength(nNumberOfReads_);
  }
  forEachRead(this, [&](LocatedFragment* p) {
    p->setDefaultTemplateNameIfNecessary();
    if (p->bIsWholeCloneTemplateNotSubcloneTemplate() || p->bIsAFakeRead()) return;
    pReadsSortedByTemplateName_->append(p);
  });
  pReadsSortedByTemplateName_->resort2();
  readsSortedByTemplateName& aIndex = *pReadsSortedByTemplateName_;
  if (aIndex.length() == 0) {
    modelPopupErrorMessage(
        "Warning:  there are no reads that are subclone reads.  All reads are either whole clone (bac, cosmid, or "
        "cDNA) or fake reads.  If this is not correct, then you probably have not correctly customized brazzle.perl "
        "for your read naming convention.  See README.txt and see the documentation within brazzle.perl  To help you "
        "in figuring out what is wrong, on the Main Sorvel Window, point to Info, hold down mouse button 1, and "
        "release on Show Info For Each Read");
    pCP->bWarningShownWhileOpeningAssembly_ = true;
    return false;
  }
  int nTemplates = 0;
  RWCString aNames[3];
  int aCounts[3] = {0, 0, 0};
  int nRunStart = 0;
  // Running n up to length closes the last run. Each run's count enters a top-three list by
  // insertion. Lower entries shift down, and an equal count does not displace an earlier one.
  for (int n = 1; n <= aIndex.length(); ++n) {
    if (n < aIndex.length() && aIndex[n]->soGetTemplateName() == aIndex[nRunStart]->soGetTemplateName()) continue;
    ++nTemplates;
    const int nCount = n - nRunStart;
    for (int k = 0; k < 3; ++k)
      if (nCount > aCounts[k]) {
        for (int m = 2; m > k; --m) {
          aCounts[m] = aCounts[m - 1];
          aNames[m] = aNames[m - 1];
        }
        aCounts[k] = nCount;
        aNames[k] = aIndex[nRunStart]->soGetTemplateName();
        break;
      }
    nRunStart = n;
  }
  const int nReads = aIndex.length();
  if (nTemplates > 500 && nTemplates == nReads) {
    modelPopupErrorMessage(RWCString(
        soFormat("Warning:  there were %d reads that went into the assembly and %d reads from subclones.  However, "
                 "sorvel believes that each of these was from a different subclone template.  Sorvel does not see a "
                 "single forward/reverse pair or forward and walk, or redo.  If this is not correct, then you should "
                 "read README.txt about brazzle.perl and customize brazzle.perl for your naming convention.  To help "
                 "you in figuring out what is wrong, on the Main Sorvel Window, point to Info, hold down mouse button "
                 "1, and release on Show Info For Each Read.  If this *is* correct, then you can override this error "
                 "message by setting the sorvel resource "
                 "\nsorvel.pelorunContinueEvenThoughReadInfoDoesNotMakeSense: true\nSee README.txt for more info.",
                 nNumberOfReads_, nTemplates)));
    pCP->bWarningShownWhileOpeningAssembly_ = true;
    return false;
  }
  if (nTemplates >= nReads / 5) return true;
  modelPopupErrorMessage(RWCString(soFormat(
      "Warning:  there were %d reads that went into the assembly and %d reads from subclones.  However, "
      "sorvel/pelorun thinks there were only %d subclone templates.  This is probably incorrect and will cause "
      "numerous problems:  primer picking and template picking within sorvel will not work and pelorun will not work "
      "correctly.  This problem is probably due to your not customizing brazzle.perl correctly for your read naming "
      "convention.  See README.txt (which came with sorvel) and see the documentation within brazzle.perl  For "
      "example, sorvel thinks that template %s has %d reads, template %s has %d reads and template %s has %d reads.  "
      "To help you in figuring out what is wrong, on the Main Sorvel Window, point to Info, hold down mouse button 1, "
      "and release on Show Info For Each Read",
      nNumberOfReads_, nReads, nTemplates, aNames[0].data(), aCounts[0], aNames[1].data(), aCounts[1],
      aNames[2].data(), aCounts[2])));
  pCP->bWarningShownWhileOpeningAssembly_ = true;
  return false;
}

// Lines containing "*" become patterns, and all other lines are exact template names. The line
// number is counted for reporting patterns that fail. The unique_ptr closes the file on every
// exit. The exact names are sorted at the end because bIsThisTemplateOKNotBad searches them by
// predecessor.
void Assembly::setBadTemplateArray() {
  apBadTemplatePatterns_.clearAndDestroy();
  while (aBadTemplates_.length() > 0) aBadTemplates_.removeLast();
  const RWCString soPath = pModelParameters()->filPrimersBadTemplatesFile_;
  FILE* pFile = pOpenListFile(soPath, "bad templates file",
                              "will assume that any template in this assembly is fair game to be chosen for a primer\n");
  if (!pFile) return;
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  apBadTemplatePatterns_.increaseButNotDecreaseMaxLength(200);
  aBadTemplates_.increaseButNotDecreaseMaxLength(200);
  RWCString soLine;
  long nLine = 0;
  while (bReadNextWholeLine(soLine, pFile)) {
    ++nLine;
    stripTrailing(soLine);
    if (soLine.index("*") < 0) {
      aBadTemplates_.append(soLine);
      continue;
    }
    // a line that gives no pattern is reported and passed over
    if (RWCRegexp* p = pNewPatternOfLineOrNull(soLine, soPath, nLine)) apBadTemplatePatterns_.append(p);
  }
  printf("found %d templates with *'s and %d templates without *'s in the bad templates file %s\n",
         (int)apBadTemplatePatterns_.length(), (int)aBadTemplates_.length(), soPath.data());
  aBadTemplates_.resort();
}

// Library names are trimmed at both ends and kept in file order. bIsThisLibraryOKNotBad searches
// them linearly.
void Assembly::setBadLibraryArray() {
  while (aBadLibraries_.length() > 0) aBadLibraries_.removeLast();
  const RWCString soPath = pModelParameters()->filPrimersBadLibrariesFile_;
  FILE* pFile = pOpenListFile(soPath, "bad libraries file",
                              "will assume that any library in this assembly is fair game to be chosen for a primer\n");
  if (!pFile) return;
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);
  aBadLibraries_.increaseButNotDecreaseMaxLength(200);
  RWCString soLine;
  while (bReadNextWholeLine(soLine, pFile)) {
    stripTrailing(soLine);
    stripLeading(soLine);
    aBadLibraries_.append(soLine);
  }
  printf("found %d libraries in the bad libraries file %s\n", (int)aBadLibraries_.length(), soPath.data());
}

// A pattern marks a template bad only when its first match is non-empty. After that, a predecessor
// search on the sorted exact names decides; an empty list means every template is OK.
bool Assembly::bIsThisTemplateOKNotBad(const RWCString& soTemplateName) {
  for (int n = 0; n < apBadTemplatePatterns_.length(); ++n) {
    regmatch_t match;
    if (regexec(&apBadTemplatePatterns_[n]->regex_, soTemplateName.data(), 1, &match, 0) == 0 &&
        match.rm_eo > match.rm_so)
      return false;
  }
  if (aBadTemplates_.length() == 0) return true;
  const int n = aBadTemplates_.nFindIndexOfMatchOrPredecessor(soTemplateName);
  return !(n >= 0 && aBadTemplates_[n] == soTemplateName);
}

bool Assembly::bIsThisLibraryOKNotBad(const RWCString& soLibraryName) {
  for (int n = 0; n < aBadLibraries_.length(); ++n)
    if (aBadLibraries_[n] == soLibraryName) return false;
  return true;
}

void Assembly::flagAllSubclonesIfBadTemplateOrBadLibrary() {
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n)
    apTemplatesSortedByName_[n]->flagSubcloneIfBadTemplateOrBadLibrary();
}

// Each flag bit from 4 to 128 that is set for a template's span in a contig prints its label on
// that contig's line.
void Assembly::dumpTemplates() {
  FILE* pOut = pModelRunOutput();
  static const struct {
    int nBit;
    const char* szText;
  } aBits[] = {{4, "LEFT_CONS_POS_EQUAL_OR_FURTHER_LEFT "},  {8, "LEFT_CONS_POS_EQUAL_OR_FURTHER_RIGHT "},
               {16, "RIGHT_CONS_POS_EQUAL_OR_FURTHER_LEFT "}, {32, "RIGHT_CONS_POS_EQUAL_OR_FURTHER_RIGHT "},
               {64, "RIGHT_CONS_POS_EXACT "},                 {128, "LEFT_CONS_POS_EXACT "}};
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) {
    subcloneTTemplate* pSub = apTemplatesSortedByName_[n];
    pSub->dumpTemplate();
    fprintf(pOut, "%s with reads: \n", pSub->soTemplateName_.data());
    for (int r = 0; r < pSub->aReads_.length(); ++r) fprintf(pOut, "    %s\n", pSub->aReads_[r]->soGetName().data());
    for (int c = 0; c < pSub->aContigs_.length(); ++c) {
      fprintf(pOut, "in contig: %s from %d to %d ", pSub->aContigs_[c]->soGetName().data(), pSub->aUnpaddedLeft_[c],
              pSub->aUnpaddedRight_[c]);
      for (const auto& bit : aBits)
        if (pSub->aFlags_[c] & bit.nBit) fputs(bit.szText, pOut);
      fputc('\n', pOut);
    }
  }
}

// ---- libraries ----

void Assembly::assignLibrariesToSubcloneTTemplates() {
  // The default library is created once, with a mean and standard deviation of 0, and a template
  // with no library name gets it. Sorting by library name means each name is looked up once per
  // run. Names not in the list get a new library that is appended only after the loop. The list is
  // then re-sorted by name.
  sorvelParameters* pCP = pModelParameters();
  listOfLibraries* pList = pGetListOfLibraries();
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n)
    apTemplatesSortedByName_[n]->transferLibraryNameFromReadsToSubcloneTTemplate();
  if (!pCP->pDefaultLibrary_) {
    pCP->pDefaultLibrary_ = pNewLibrary("default", pCP->bPrimersAssumeTemplatesAreDoubleStrandedUnlessSpecified_);
    pCP->pDefaultLibrary_->nMeanInsertSize_ = 0;
    pCP->pDefaultLibrary_->nStdDevInsertSize_ = 0;
  }
  templatesSortedByLibrary aByLibrary(apTemplatesSortedByName_.length(), "templatesSortedByLibrary");
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) aByLibrary.append(apTemplatesSortedByName_[n]);
  aByLibrary.resort2();
  RWTPtrOrderedVector<library> aMissing(0, "missing libraries");
  RWCString soCurrent;
  library* pCurrent = nullptr;
  for (int n = 0; n < aByLibrary.length(); ++n) {
    subcloneTTemplate* pSub = aByLibrary[n];
    if (pSub->soLibraryName_.isNull()) {
      pSub->pLibrary_ = pCP->pDefaultLibrary_;
      continue;
    }
    if (!pCurrent || pSub->soLibraryName_ != soCurrent) {
      soCurrent = pSub->soLibraryName_;
      pCurrent = pList->pFindLibraryByName(soCurrent);
      if (!pCurrent) {
        pCurrent = pNewLibrary(soCurrent, !pCP->bPrimersAssumeTemplatesAreDoubleStrandedUnlessSpecified_);
        aMissing.append(pCurrent);
      }
    }
    pSub->pLibrary_ = pCurrent;
  }
  if (!pList->pFindLibraryByName("default")) pList->aLibraries_.append(pCP->pDefaultLibrary_);
  for (int n = 0; n < aMissing.length(); ++n) pList->aLibraries_.append(aMissing[n]);
  pList->sortLibrariesByName();
}

// The first pass sums every forward/reverse insert into its library, and
// finalProcessingOfInsertSize is then run on each library. The second pass starts from zero and,
// for libraries using forward/reverse pairs, keeps only inserts within three standard deviations
// of nMeanInsertSize_. For example, a mean of 3000 and a deviation of 400 keep 1800 to 4200. The
// squares are summed as doubles so large inserts cannot overflow.
void Assembly::calculateLibraryInsertSizeFromForwardReversePairs() {
  listOfLibraries* pList = pGetListOfLibraries();
  auto zero = [pList]() {
    for (int n = 0; n < pList->aLibraries_.length(); ++n) {
      library* pLib = pList->aLibraries_[n];
      pLib->dSumOfInsertSizes_ = pLib->dSumOfSquaresOfInsertSizes_ = 0.0;
      pLib->nNumberOfFwdRevPairs_ = 0;
    }
  };
  auto add = [](library* pLib, int nSize) {
    pLib->nNumberOfFwdRevPairs_ += 1;
    pLib->dSumOfInsertSizes_ += nSize;
    pLib->dSumOfSquaresOfInsertSizes_ += (double)nSize * nSize;
  };
  zero();
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) {
    subcloneTTemplate* pSub = apTemplatesSortedByName_[n];
    if (pSub->pLibrary_ && pSub->bCalculateInsertSizeFromForwardReversePair())
      add(pSub->pLibrary_, pSub->nInsertSizeFromFwdRevPair_);
  }
  for (int n = 0; n < pList->aLibraries_.length(); ++n) pList->aLibraries_[n]->finalProcessingOfInsertSize();
  zero();
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) {
    subcloneTTemplate* pSub = apTemplatesSortedByName_[n];
    library* pLib = pSub->pLibrary_;
    if (!pLib || !pSub->bCalculateInsertSizeFromForwardReversePair() || !pLib->bUsingFwdRevPairs_) continue;
    if (std::llabs((long long)pSub->nInsertSizeFromFwdRevPair_ - pLib->nMeanInsertSize_) <=
        3LL * pLib->nStdDevInsertSize_)
      add(pLib, pSub->nInsertSizeFromFwdRevPair_);
  }
  for (int n = 0; n < pList->aLibraries_.length(); ++n) {
    pList->aLibraries_[n]->finalProcessingOfInsertSize();
    pList->aLibraries_[n]->increasePrimersMaxInsertSizeOfASubcloneIfNecessary();
  }
}

// Every library's count is reset, then each template adds its number of reads to its library.
// Templates without a library add nothing.
void Assembly::countReadsInEachLibrary() {
  listOfLibraries* pList = pGetListOfLibraries();
  for (int n = 0; n < pList->aLibraries_.length(); ++n) pList->aLibraries_[n]->nNumberOfReads_ = 0;
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) {
    subcloneTTemplate* pSub = apTemplatesSortedByName_[n];
    if (pSub->pLibrary_) pSub->pLibrary_->nNumberOfReads_ += pSub->aReads_.length();
  }
}

// ---- mates of highlighted reads ----

void Assembly::areThereMatesOfHighlightedReadsInOtherContigsEtc(
    Contig* pContig, RWTPtrOrderedVector<LocatedFragment>& aHighlightedReadsInOtherContigs,
    int& nHighlightedReadsInOtherContigs,
    RWTPtrOrderedVector<LocatedFragment>& aMatesInOtherContigsOfHighlightedReadsInThisContig, int& nMatesInOtherContigs) {
  // The counts cover every matching read, but at most five examples of each kind are kept.
  emptyPointerVector(aHighlightedReadsInOtherContigs);
  emptyPointerVector(aMatesInOtherContigsOfHighlightedReadsInThisContig);
  aHighlightedReadsInOtherContigs.increaseButNotDecreaseMaxLength(5);
  aMatesInOtherContigsOfHighlightedReadsInThisContig.increaseButNotDecreaseMaxLength(5);
  nHighlightedReadsInOtherContigs = 0;
  nMatesInOtherContigs = 0;
  forEachRead(this, [&](LocatedFragment* pRead) {
    if (!pRead->bHighlighted_) return;
    if (pRead->pContig_ != pContig) {
      ++nHighlightedReadsInOtherContigs;
      if (aHighlightedReadsInOtherContigs.length() < 5) aHighlightedReadsInOtherContigs.append(pRead);
    }
    LocatedFragment* pMate = pRead->pMate_;
    // A mate is counted only for a highlighted read in pContig whose mate lies in another contig.
    if (pMate && pRead->pContig_ == pContig && pMate->pContig_ != pContig) {
      ++nMatesInOtherContigs;
      if (aMatesInOtherContigsOfHighlightedReadsInThisContig.length() < 5) {
        aMatesInOtherContigsOfHighlightedReadsInThisContig.append(pMate);
        fprintf(stderr, "a aMatesInOtherContigsOfHighlightedReadsInThisContig.length() = %d\n",
                (int)aMatesInOtherContigsOfHighlightedReadsInThisContig.length());
      }
    }
  });
}

// Every highlighted read's mate becomes highlighted. With bJustThisContig, a read in pContig whose
// mate lies in another contig is skipped.
void Assembly::highlightMatesOfHighlightedReads(Contig* pContig, bool bJustThisContig) {
  forEachRead(this, [&](LocatedFragment* pRead) {
    if (!pRead->bHighlighted_ || !pRead->pMate_) return;
    if (bJustThisContig && pRead->pContig_ == pContig && pRead->pMate_->pContig_ != pContig) return;
    pRead->pMate_->bHighlighted_ = true;
  });
}

// Each contig unhighlights its own reads.
void Assembly::unhighlightAllReads() {
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->unhighlightAllReads();
}
