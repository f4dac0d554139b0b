/*
 * Keeps an assembly's contigs and the records hung off them, finds contigs and reads by name,
 * hands out new contig names, oligo names and tag IDs, and orders the contig list. Each
 * constructor installs the model and tag hooks, so contig and tag code reach an assembly through
 * the free functions at the top: either the assembly passed in, or the current one, or the one
 * being read. Lookups by name come in linear forms and in a binary-search form, which needs
 * prepareForGetContigByNameFast first. While a contigNamingBatch is open, the largest contig
 * number is cached; addContig and the removals keep that cache right, so repeated
 * soGetNewContigName calls need not rescan. The destructor frees template records before contigs
 * and reads, and each record only once.
 */
#include "assembly.h"
#include "contigNamingBatch.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <iostream>
#include <unordered_set>
#include <vector>

#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "contigEndPair.h"
#include "filGetCurrentDirectory.h"
#include "fwdRevPair.h"
#include "locatedFragment.h"
#include "modelHooks.h"
#include "nGetTrailingNumber.h"
#include "singletInfo.h"
#include "soAddCommas.h"
#include "subcloneTTemplate.h"
#include "tag.h"
#include "tagType.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Returned by pGetCurrentAssembly and preferred by the tag hooks; the destructor of the assembly
// it points to clears it.
Assembly* pCurrentAssembly = nullptr;

// written only when it was not yet set: threads that change contigs of an
// assembly already marked changed then only read it
void setChangedHook(Assembly* pAssembly) {
  if (!pAssembly->bChanged_) pAssembly->bChanged_ = true;
}
// Only marks the read-name index stale; the next pGetLocatedFragmentByName rebuilds it.
void readIndexStaleHook(Assembly* pAssembly) { pAssembly->setReadsSortedByReadNameOutOfDate(); }
void removeContigHook(Assembly* pAssembly, Contig* pContig) {
  // The quiet form reports a missing contig on stderr instead of throwing.
  pAssembly->removeContigQuietly(pContig);
}

// The assembly that tag IDs and oligo names belong to: the current one, or,
// while no assembly is current, the one being read.
Assembly* pAssemblyForTags() {
  return pCurrentAssembly ? pCurrentAssembly : Assembly::pAssemblyBeingRead_;
}

// Each tag hook does nothing, returns null or returns an empty name while neither the current
// assembly nor the one being read is set.
void findLargestTagIDSoFarHook(long nID) {
  if (Assembly* pAssembly = pAssemblyForTags()) pAssembly->findLargestTagIDSoFar(nID);
}

tag* findTagWithThisIDHook(long nID) {
  Assembly* pAssembly = pAssemblyForTags();
  return pAssembly ? pAssembly->pFindTagWithThisID(nID) : nullptr;
}

RWCString getNextOligoNameHook() {
  Assembly* pAssembly = pAssemblyForTags();
  return pAssembly ? pAssembly->soGetNextOligoName() : RWCString();
}

// Every construction writes the same pointers again, so the hooks do not depend on which assembly
// was built last; the assembly they act on is chosen at call time.
void installModelHooks() {
  modelHooks& hooks = getModelHooks();
  hooks.pfnSetAssemblyChanged = setChangedHook;
  hooks.pfnSetAssemblyReadIndexStale = readIndexStaleHook;
  hooks.pfnRemoveContigFromAssembly = removeContigHook;
  tagHooks& tags = getTagHooks();
  tags.pfnFindLargestTagIDSoFar = findLargestTagIDSoFarHook;
  tags.pfnFindTagWithThisID = findTagWithThisIDHook;
  tags.pfnGetNextOligoName = getNextOligoNameHook;
}

// The name without its first six characters when it is longer than six
// characters and begins with "Contig"; otherwise the whole name.
RWCString soAbbreviatedName(const RWCString& soName) {
  // Example: "Contig12" gives "12", "Contig" (only six characters) stays whole, and "Foo" stays
  // whole.
  if (soName.length() > 6 && soName.bStartsWith("Contig")) return soName.soGetRestOfString(6);
  return soName;
}

// Sort key of a contig name for the numeric-aware order. A name whose
// abbreviation is a number is keyed as "Contig" followed by the number in a
// fixed-width form that orders like the number (so Contig9 < Contig10 and
// Contig7 == Contig007); every other name is its own key, and the kinds
// never collide. Comparing keys byte-wise is a total order that agrees with
// the plain numeric order among numbered names and with name order among
// the others.
struct contigNameKey {
  bool bNumeric;
  RWCString soKey;
};

// Example: "Contig9" gives "Contig00000000009". For -5, adding ten billion gives
// "Contig-9999999995". '-' sorts below '0', so negatives come first, and the larger the offset
// value, the larger the negative. Ten digits hold every int, shifted or not.
contigNameKey keyForName(const RWCString& soName) {
  int nValue = 0;
  if (!bIsNumericMaybeWithWhitespace(soAbbreviatedName(soName), nValue)) return {false, soName};
  char szKey[40];
  if (nValue >= 0)
    snprintf(szKey, sizeof(szKey), "Contig0%010d", nValue);
  else  // negatives first, more negative smaller
    snprintf(szKey, sizeof(szKey), "Contig-%010lld", (long long)nValue + 10000000000LL);
  return {true, RWCString(szKey)};
}

// Keys equal in kind and text, as for Contig7 and Contig007, compare 0, which the stable sorts
// leave in their order. Equal text of different kinds puts the numeric one first.
int nCompareKeys(const contigNameKey& k1, const contigNameKey& k2) {
  const int n = strcmp(k1.soKey.data(), k2.soKey.data());
  if (n != 0) return n < 0 ? -1 : 1;
  if (k1.bNumeric == k2.bNumeric) return 0;
  return k1.bNumeric ? -1 : 1;
}

// Sorts a contig pointer vector with a comparison, keeping equal contigs in
// their order.
void stableSortContigs(RWTPtrOrderedVector<Contig>& v, int (*pCompare)(Contig**, Contig**)) {
  // Fewer than two entries return before &v[0] is taken.
  const int nLength = v.length();
  if (nLength < 2) return;
  Contig** pp = &v[0];
  // The comparison takes Contig**, so it is handed the addresses of the lambda's own copies of the
  // pointers.
  std::stable_sort(pp, pp + nLength, [pCompare](Contig* a, Contig* b) { return pCompare(&a, &b) < 0; });
}

}  // namespace

// The numeric-aware order, chosen by a non-const Contig** argument.
int nCompareContigsByName(Contig** ppContig1, Contig** ppContig2) {
  return nCompareKeys(keyForName((*ppContig1)->soGetName()), keyForName((*ppContig2)->soGetName()));
}

// Unlike the overload above, a plain byte-wise name order, so Contig10 sorts before Contig9. The
// fast-lookup list is sorted with it, and its binary search compares names the same way.
int nCompareContigsByName(const Contig** ppContig1, const Contig** ppContig2) {
  const RWCString& s1 = (*ppContig1)->soGetName();
  const RWCString& s2 = (*ppContig2)->soGetName();
  if (s1 < s2) return -1;
  if (s1 > s2) return 1;
  return 0;
}

// Ascending read count, ties broken by the numeric-aware name order.
int nCompareContigsByNumberOfReads(Contig** ppContig1, Contig** ppContig2) {
  const int n1 = (*ppContig1)->nGetNumberOfFragsInContig();
  const int n2 = (*ppContig2)->nGetNumberOfFragsInContig();
  if (n1 < n2) return -1;
  if (n1 > n2) return 1;
  return nCompareContigsByName(ppContig1, ppContig2);
}

// ---- construction ----

Assembly::Assembly(const FileName& filAceFile, bool bMakeGlobal, bool bSkipFileOfPhdFiles)
    : soAceFileName_(filAceFile),
      dapContigs_(0, "Assembly::dapContigs_"),
      apWholeAssemblyItems_(0, "Assembly::apWholeAssemblyItems_"),
      apBadTemplatePatterns_(0, "Assembly::apBadTemplatePatterns_"),
      aBadTemplates_(64, "Assembly::aBadTemplates_"),
      aBadLibraries_(0, "Assembly::aBadLibraries_"),
      aPelorunDebugUniversalPrimerTemplates_(0, "Assembly::aPelorunDebugUniversalPrimerTemplates_"),
      aPelorunDebugUniversalPrimerIsForward_(0, "Assembly::aPelorunDebugUniversalPrimerIsForward_"),
      aPelorunDebugCustomPrimers_(0, "Assembly::aPelorunDebugCustomPrimers_"),
      apTemplatesSortedByName_(0, "Assembly::apTemplatesSortedByName_"),
      apExpidAndLocatedFragment_(0, "Assembly::apExpidAndLocatedFragment_"),
      aSingletReadNames_(0, "Assembly::aSingletReadNames_"),
      aSingletPhdFiles_(0, "Assembly::aSingletPhdFiles_"),
      apSinglets_(0, "Assembly::apSinglets_"),
      apScaffoldStartContigs_(0, "Assembly::apScaffoldStartContigs_"),
      aScaffoldIsCircular_(0, "Assembly::aScaffoldIsCircular_"),
      apRealContigs_(0, "Assembly::apRealContigs_"),
      aChromatDirectoryFiles_(64, "Assembly::aChromatDirectoryFiles_"),
      apRetiredTemplates_(0, "Assembly::apRetiredTemplates_") {
  // initialiseMembers resets bSkipFileOfPhdFiles_ to false, so the argument must be stored after
  // it.
  initialiseMembers();
  bSkipFileOfPhdFiles_ = bSkipFileOfPhdFiles;
  installModelHooks();
  // With bMakeGlobal false, whatever assembly was current stays current.
  if (bMakeGlobal) setCurrentAssembly(this);
}

void Assembly::initialiseMembers() {
  // sortContigsByName sets 'n' and sortContigsByNumberOfReads sets 'u'.
  cContigOrder_ = 'k';
  nNumberOfReads_ = 0;
  bChanged_ = false;
  bAppendToEditHistoryFile_ = false;
  pEditHistoryFile_ = nullptr;
  nLastUsedOligoNumber_ = 0;
  nHighestTagID_ = 0;
  bReadOnly_ = false;
  pReadsSortedByTemplateName_ = nullptr;
  // Starts stale so that the first read lookup builds the index.
  bReadsSortedByReadNameOutOfDate_ = true;
  pReadsSortedByReadName_ = nullptr;
  pChosenExperiments_ = nullptr;
  pChosenPrimersForPelorunPCR_ = nullptr;
  pForwardUniversalPrimerPelorunExpTags_ = nullptr;
  pReverseUniversalPrimerPelorunExpTags_ = nullptr;
  pSingletsSortedByTemplateName_ = nullptr;
  pModelRead_ = nullptr;
  pContigEndPairArray_ = nullptr;
  bReadLengthStatisticsFound_ = false;
  dReadLengthMean_ = 0;
  dReadLengthStandardDeviation_ = 0;
  pFilteredInconsistentFwdRevPairs_ = nullptr;
  bHighestContigEndPairIDSet_ = false;
  nHighestContigEndPairID_ = 0;
  paContigsSortedByName_ = nullptr;
  paBamFiles_ = nullptr;
  paBamFileIDs_ = nullptr;
  paGctForBamFiles_ = nullptr;
  nNumberOfInconsistentFwdRevPairs_ = 1;
  bSkipFileOfPhdFiles_ = false;
}

// The tag hooks fall back to it while no assembly is current.
Assembly* Assembly::pAssemblyBeingRead_ = nullptr;

Assembly::~Assembly() {
  // Both globals are cleared so that no hook reaches this assembly after it is gone.
  if (pCurrentAssembly == this) pCurrentAssembly = nullptr;
  if (pAssemblyBeingRead_ == this) pAssemblyBeingRead_ = nullptr;
  // The template records: the per-contig copies, then the records of the
  // last build and of earlier ones (told apart without following any read).
  std::unordered_set<const subcloneTTemplate*> aMainRecords;
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) aMainRecords.insert(apTemplatesSortedByName_[n]);
  for (int c = 0; c < dapContigs_.length(); ++c) {
    RWTPtrOrderedVector<subcloneTTemplate>& a = dapContigs_[c]->aSubcloneTemplates_;
    for (int n = 0; n < a.length(); ++n)
      if (!aMainRecords.count(a[n])) delete a[n];
    // Emptied without destroying, so the records just freed are not reached again through this
    // list.
    a.nCurrentLength_ = 0;
  }
  apTemplatesSortedByName_.clearAndDestroy();
  apRetiredTemplates_.clearAndDestroy();
  apBadTemplatePatterns_.clearAndDestroy();
  if (pContigEndPairArray_) {
    // Each pair's template list is freed before the pairs themselves.
    for (int n = 0; n < pContigEndPairArray_->length(); ++n) delete (*pContigEndPairArray_)[n]->pTemplates_;
    pContigEndPairArray_->clearAndDestroy();
    delete pContigEndPairArray_;
  }
  if (pFilteredInconsistentFwdRevPairs_) {
    pFilteredInconsistentFwdRevPairs_->clearAndDestroy();
    delete pFilteredInconsistentFwdRevPairs_;
  }
  // The contigs leave the list before they go, so that their destructors
  // find nothing to remove.
  while (dapContigs_.length() > 0) {
    Contig* pContig = dapContigs_.removeLast();
    pContig->pAssembly_ = nullptr;
    // the contig's list of orientation items points into its reads' items,
    // which go with the reads
    while (pContig->aContigWholeReadItems_.length() > 0) pContig->aContigWholeReadItems_.removeLast();
    for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) delete pContig->apLocatedFragment_[n];
    pContig->aConsensusTags_.clearAndDestroy();
    delete pContig;
  }
  apWholeAssemblyItems_.clearAndDestroy();
  // The index only points at reads, which were deleted with their contigs above.
  delete pReadsSortedByReadName_;
  delete pReadsSortedByTemplateName_;
  // the singlet records, which apSinglets_ only points into
  if (pSingletsSortedByTemplateName_) pSingletsSortedByTemplateName_->clearAndDestroy();
  delete pSingletsSortedByTemplateName_;
  delete paContigsSortedByName_;
  delete paBamFiles_;
  delete paBamFileIDs_;
  delete paGctForBamFiles_;
  if (pEditHistoryFile_) fclose(pEditHistoryFile_);
}

Assembly* Assembly::pGetCurrentAssembly() { return pCurrentAssembly; }
void Assembly::setCurrentAssembly(Assembly* pAssembly) { pCurrentAssembly = pAssembly; }

// ---- contigs ----

namespace {
// the open naming batch: its assembly, and the largest contig number there
// (-1 when it must be looked for)
struct namingBatchState {
  // pAssembly and nDepth are set by the outermost batch; nLargest is -1 until a name request fills
  // it.
  Assembly* pAssembly = nullptr;
  int nDepth = 0;
  int nLargest = -1;
};
// One state for the whole program; nested batches on the same assembly share it through nDepth.
namingBatchState theNamingBatch;

bool bNamingBatchOpenFor(const Assembly* pAssembly) {
  return theNamingBatch.nDepth > 0 && theNamingBatch.pAssembly == pAssembly;
}

void noteContigRemovedFromBatch(const Assembly* pAssembly, const Contig* pContig) {
  // Only a removal at or above the cached largest can lower it. With a cache of 12, removing
  // Contig12 drops it to -1, while removing Contig5 keeps 12.
  if (bNamingBatchOpenFor(pAssembly) && theNamingBatch.nLargest >= 0 &&
      nGetTrailingNumber(pContig->soGetName()) >= theNamingBatch.nLargest)
    theNamingBatch.nLargest = -1;
}
}  // namespace

contigNamingBatch::contigNamingBatch(Assembly* pAssembly) : pAssembly_(pAssembly) {
  // A null assembly leaves pAssembly_ null, so the destructor does nothing.
  if (!pAssembly) return;
  if (theNamingBatch.nDepth > 0 && theNamingBatch.pAssembly != pAssembly) {
    pAssembly_ = nullptr;  // another assembly's batch is open: this one looks each time
    return;
  }
  // Only the outermost batch claims the state and clears the cache; inner ones just deepen it.
  if (theNamingBatch.nDepth++ == 0) {
    theNamingBatch.pAssembly = pAssembly;
    theNamingBatch.nLargest = -1;
  }
}

contigNamingBatch::~contigNamingBatch() {
  // Only batches that raised the depth lower it, since the others hold a null pAssembly_.
  if (pAssembly_ && --theNamingBatch.nDepth == 0) theNamingBatch.pAssembly = nullptr;
}


void Assembly::addContig(Contig* pContig) {
  pContig->pAssembly_ = this;
  dapContigs_.append(pContig);
  // An unknown cache (-1) is left unknown, so the next name request rescans. Example: a cache of
  // 12 and an added Contig20 give 20.
  if (bNamingBatchOpenFor(this) && theNamingBatch.nLargest >= 0)
    theNamingBatch.nLargest = std::max(theNamingBatch.nLargest, nGetTrailingNumber(pContig->soGetName()));
}

// Linear and exact; among duplicate names the first in list order wins.
Contig* Assembly::pGetContigByName(const RWCString& soName) {
  for (int n = 0; n < dapContigs_.length(); ++n)
    if (dapContigs_[n]->soGetName() == soName) return dapContigs_[n];
  return nullptr;
}

Contig* Assembly::pGetContigByNameCaseInsensitive(const RWCString& soName) {
  // Both sides are lowered, the contig names again at every call.
  const RWCString soLower = soName.returnToLower();
  for (int n = 0; n < dapContigs_.length(); ++n)
    if (dapContigs_[n]->soGetName().returnToLower() == soLower) return dapContigs_[n];
  return nullptr;
}

Contig* Assembly::pGetContigByAbbreviatedName(const RWCString& soText) {
  // Text "12" finds Contig12, but also a contig named plain "12".
  for (int n = 0; n < dapContigs_.length(); ++n)
    if (soAbbreviatedName(dapContigs_[n]->soGetName()) == soText) return dapContigs_[n];
  return nullptr;
}

static RWCString soContigPrefixedKey(const RWCString& soText) {
  // Examples: "contig5", "CONTIG5" and "5" all become "Contig5".
  if (soText.bStartsWithCaseInsensitive("contig")) return RWCString("Contig") + soText.soGetRestOfString(6);
  return RWCString("Contig") + soText;
}

Contig* Assembly::pGetContigByVariousNames(const RWCString& soText) {
  // The prefixed form is tried first, so "5" finds Contig5 even when a contig is named plain "5".
  if (Contig* pContig = pGetContigByName(soContigPrefixedKey(soText))) return pContig;
  return pGetContigByName(soText);
}

Contig* Assembly::pGetContigByVariousNamesCaseInsensitive(const RWCString& soText) {
  if (Contig* pContig = pGetContigByNameCaseInsensitive(soContigPrefixedKey(soText))) return pContig;
  return pGetContigByNameCaseInsensitive(soText);
}

// The name order of the list below, with the very type the list calls its
// comparison through (a call through a cast function pointer is undefined).
static int nCompareContigSlotsByName(const void* p1, const void* p2) {
  const Contig* pContig1 = *static_cast<Contig* const*>(p1);
  const Contig* pContig2 = *static_cast<Contig* const*>(p2);
  return nCompareContigsByName(&pContig1, &pContig2);
}

// Searches in pGetContigByNameFast see only this copy, so it must be built again after contigs are
// added, removed or renamed.
void Assembly::prepareForGetContigByNameFast() {
  delete paContigsSortedByName_;
  paContigsSortedByName_ = new vekPtrOrderedVector2<Contig>(
      dapContigs_.length(), "Assembly::paContigsSortedByName_", nCompareContigSlotsByName);
  for (int n = 0; n < dapContigs_.length(); ++n) paContigsSortedByName_->append(dapContigs_[n]);
  paContigsSortedByName_->resort();
  // Checks the result with the same byte-wise order, reporting every inversion on stderr before
  // the assertion.
  bool bOk = true;
  for (int n = 0; n + 1 < paContigsSortedByName_->length(); ++n) {
    const RWCString& s1 = (*paContigsSortedByName_)[n]->soGetName();
    const RWCString& s2 = (*paContigsSortedByName_)[n + 1]->soGetName();
    if (s1 > s2) {
      std::cerr << "out of order " << n << " " << s1 << "  and " << n + 1 << " " << s2 << std::endl;
      bOk = false;
    }
  }
  VEK_ASSERT(bOk);
}

Contig* Assembly::pGetContigByNameFast(const RWCString& soName) {
  // Returns null until prepareForGetContigByNameFast has built the list.
  if (!paContigsSortedByName_ || paContigsSortedByName_->length() == 0) return nullptr;
  const vekPtrOrderedVector2<Contig>& a = *paContigsSortedByName_;
  int nLow = 0, nHigh = a.length() - 1;
  if (a[nHigh]->soGetName() < soName) return nullptr;
  // Past this point a[nLow] < soName <= a[nHigh] holds, so nHigh ends on the first name not below
  // soName.
  if (soName <= a[0]->soGetName())
    nHigh = 0;
  else {
    // Example: names A, C, E, G and soName E. Mid 1 (C) moves nLow to 1, mid 2 (E) moves nHigh to
    // 2, then the loop stops and a[2] matches. With duplicates, the first of them is returned.
    while (nHigh - nLow > 1) {
      const int nMid = (nLow + nHigh) / 2;
      if (a[nMid]->soGetName() < soName)
        nLow = nMid;
      else
        nHigh = nMid;
    }
  }
  return a[nHigh]->soGetName() == soName ? a[nHigh] : nullptr;
}

// Afterwards fast lookups return null until the list is prepared again.
void Assembly::freeContigsSortedByName() {
  delete paContigsSortedByName_;
  paContigsSortedByName_ = nullptr;
}

int Assembly::nGetContigIndexByContig(Contig* pContig) { return dapContigs_.index(pContig); }

// ---- reads ----

LocatedFragment* Assembly::pGetLocatedFragmentByName(const RWCString& soName) {
  // Rebuilt lazily, whenever a hook or setter has marked it stale.
  if (bReadsSortedByReadNameOutOfDate_ || !pReadsSortedByReadName_) setUpReadsSortedByReadName();
  return pReadsSortedByReadName_->pFindReadByName(soName);
}

void Assembly::setUpReadsSortedByReadName() {
  delete pReadsSortedByReadName_;
  pReadsSortedByReadName_ = nullptr;
  // the declared count only sizes the first allocation; the data decide
  size_t nReads = 0;
  for (int n = 0; n < dapContigs_.length(); ++n) nReads += dapContigs_[n]->nGetNumberOfFragsInContig();
  pReadsSortedByReadName_ =
      new readsSortedByReadName(nReads, (char*)"Assembly::pReadsSortedByReadName_");
  for (int n = 0; n < dapContigs_.length(); ++n) {
    Contig* pContig = dapContigs_[n];
    for (int m = 0; m < pContig->apLocatedFragment_.length(); ++m)
      pReadsSortedByReadName_->append(pContig->apLocatedFragment_[m]);
  }
  // pFindReadByName searches the list, so it must be sorted before use.
  pReadsSortedByReadName_->resort();
  bReadsSortedByReadNameOutOfDate_ = false;
}

bool Assembly::bAreThereDuplicateReads() {
  size_t nReads = 0;
  for (int n = 0; n < dapContigs_.length(); ++n) nReads += dapContigs_[n]->nGetNumberOfFragsInContig();
  // A separate list, so the cached index is neither rebuilt nor marked fresh.
  readsSortedByReadName aAll(nReads, (char*)"Assembly::bAreThereDuplicateReads");
  aAll.fGrowthFactor_ = 1;
  for (int n = 0; n < dapContigs_.length(); ++n) {
    Contig* pContig = dapContigs_[n];
    for (int m = 0; m < pContig->apLocatedFragment_.length(); ++m) aAll.append(pContig->apLocatedFragment_[m]);
  }
  std::cerr << "please wait while sorting reads...";
  aAll.resort();
  std::cerr << "done" << std::endl;
  bool bFound = false;
  // Duplicates end up adjacent after sorting. Every adjacent pair is reported, so three reads of
  // one name give two messages.
  for (int n = 0; n + 1 < aAll.length(); ++n) {
    LocatedFragment* p1 = aAll[n];
    LocatedFragment* p2 = aAll[n + 1];
    if (p1->soGetName() == p2->soGetName()) {
      std::cerr << "There are 2 reads with the same name: " << p1->soGetName() << "\nOne is in contig "
                << p1->pContig_->soGetName() << " (" << p1->nGetAlignStartUnpadded() << ", "
                << p1->nGetAlignEndUnpadded() << ") \nThe other is in contig " << p2->pContig_->soGetName() << " ("
                << p2->nGetAlignStartUnpadded() << ", " << p2->nGetAlignEndUnpadded()
                << ") \nThis will really mess up sorvel." << std::endl;
      bFound = true;
    }
  }
  return bFound;
}

void Assembly::throwErrorIfThereAreDuplicateReads() {
  // The message carries this file's base name and line.
  if (bAreThereDuplicateReads())
    throw InputDataError(RWCString("Fatal:  there are duplicate reads.\n(File '") + vekBaseName(__FILE__) +
                         "', line " + __LINE__ + ")");
}

// ---- naming ----

RWCString Assembly::soGetNewContigName() {
  // Starting at 0, an assembly without numbered contigs gets "Contig1". Contig3, Contig12 and Foo
  // give "Contig13".
  int nLargest = 0;
  if (bNamingBatchOpenFor(this) && theNamingBatch.nLargest >= 0) {
    nLargest = theNamingBatch.nLargest;
  } else {
    for (int n = 0; n < dapContigs_.length(); ++n)
      nLargest = std::max(nLargest, nGetTrailingNumber(dapContigs_[n]->soGetName()));
    // The scan result is cached only while this assembly's batch is open. The name is not
    // reserved, so two calls without an addContig between them give the same name.
    if (bNamingBatchOpenFor(this)) theNamingBatch.nLargest = nLargest;
  }
  char szName[40];
  snprintf(szName, sizeof(szName), "Contig%d", nLargest + 1);
  return RWCString(szName);
}

RWCString Assembly::soGetNextOligoName() {
  // Raised before use, so the first name carries 1.
  ++nLastUsedOligoNumber_;
  return soGetOligoNameFromOligoNumber(nLastUsedOligoNumber_);
}

RWCString Assembly::soGetOligoNameFromOligoNumber(int nOligoNumber) {
  // The first part of the ace file name and the number, joined by a dot.
  return soGetFirstPartOfAceFileName() + "." + RWCString(long(nOligoNumber));
}

void Assembly::perhapsIncreaseLastUsedOligoNumber(const RWCString& soOligoName) {
  const int nNumber = FileName(soOligoName).nGetVersion();
  // Only raises the counter, so later names never repeat a number already in use.
  if (nNumber > nLastUsedOligoNumber_) nLastUsedOligoNumber_ = nNumber;
}

RWCString Assembly::soGetFirstPartOfAceFileName() const { return soAceFileName_.soGetProjectFromAceFilename(); }

FileName Assembly::filGetAceFileFullPathname() const {
  // A name in the current directory is made absolute.
  if (soAceFileName_.soGetDirectory() == "./")
    return FileName(filGetCurrentDirectory() + "/" + soAceFileName_);
  return soAceFileName_;
}

FileName Assembly::filGetReadListFilename() const {
  return FileName(soGetFirstPartOfAceFileName() + "_read_list.txt");
}

// ---- not-editable state ----

void Assembly::setReadOnly(const RWCString& soReason) {
  soReadOnlyReason_ = soReason;
  bReadOnly_ = true;
}

// ---- contig order ----

void Assembly::sortContigsByName() {
  // the order of nCompareContigsByName, with each name's key made once
  // rather than at every comparison
  const int nLength = dapContigs_.length();
  // Each key is made once; a permutation of indexes is sorted stably, then applied through a copy
  // so that no slot is read after being overwritten.
  std::vector<contigNameKey> aKeys;
  aKeys.reserve(size_t(nLength));
  for (int n = 0; n < nLength; ++n) aKeys.push_back(keyForName(dapContigs_[n]->soGetName()));
  std::vector<int> anOrder(static_cast<size_t>(nLength));
  for (int n = 0; n < nLength; ++n) anOrder[size_t(n)] = n;
  std::stable_sort(anOrder.begin(), anOrder.end(),
                   [&aKeys](int n1, int n2) { return nCompareKeys(aKeys[size_t(n1)], aKeys[size_t(n2)]) < 0; });
  std::vector<Contig*> apSorted;
  apSorted.reserve(size_t(nLength));
  for (int n : anOrder) apSorted.push_back(dapContigs_[n]);
  for (int n = 0; n < nLength; ++n) dapContigs_[n] = apSorted[size_t(n)];
  // Checks the permutation just applied against the same keys.
  for (int n = 0; n + 1 < nLength; ++n)
    VEK_ASSERT(nCompareKeys(aKeys[size_t(anOrder[size_t(n)])], aKeys[size_t(anOrder[size_t(n + 1)])]) <= 0);
  cContigOrder_ = 'n';
}

void Assembly::sortContigsByNumberOfReads() {
  // Stable, so contigs with equal counts and equal keys keep their order.
  stableSortContigs(dapContigs_, nCompareContigsByNumberOfReads);
  for (int n = 0; n + 1 < dapContigs_.length(); ++n) {
    Contig* pContigA = dapContigs_[n];
    Contig* pContigB = dapContigs_[n + 1];
    VEK_ASSERT(pContigA->nGetNumberOfFragsInContig() <= pContigB->nGetNumberOfFragsInContig());
  }
  cContigOrder_ = 'u';
}

static RWCString soRemoveContigFailure(Contig* pContig) {
  return RWCString("Assembly::removeContig tried to remove ") + RWCString(long(uintptr_t(pContig))) +
         " but found " + RWCString(0L);
}

// by identity: a new contig may already carry the name of the one it replaces
void Assembly::removeContig(Contig* pContig) {
  // Found by pointer; on success the copied templates are retired and the naming cache is checked.
  const int nIndex = dapContigs_.indexByPointers(pContig);
  if (nIndex >= 0) {
    dapContigs_.removeAt(size_t(nIndex));
    retireTemplateCopiesOfContig(pContig);
    noteContigRemovedFromBatch(this, pContig);
    return;
  }
  // A contig not in the list is reported on stderr and then thrown as InputDataError.
  const RWCString soError = soRemoveContigFailure(pContig);
  std::cerr << soError << std::endl;
  throw InputDataError(soError + "\n(File '" + vekBaseName(__FILE__) + "', line " + __LINE__ + ")");
}

// Same steps as removeContig, but a miss is only reported, so it can run from the hook.
void Assembly::removeContigQuietly(Contig* pContig) noexcept {
  const int nIndex = dapContigs_.indexByPointers(pContig);
  if (nIndex >= 0) {
    dapContigs_.removeAt(size_t(nIndex));
    retireTemplateCopiesOfContig(pContig);
    noteContigRemovedFromBatch(this, pContig);
    return;
  }
  std::cerr << soRemoveContigFailure(pContig) << std::endl;
}

void Assembly::retireTemplateCopiesOfContig(Contig* pContig) noexcept {
  RWTPtrOrderedVector<subcloneTTemplate>& a = pContig->aSubcloneTemplates_;
  for (int n = 0; n < a.length(); ++n)
    if (a[n]->bCopyForAnotherContig_) apRetiredTemplates_.append(a[n]);
  a.nCurrentLength_ = 0;
}

// ---- tag IDs ----

void Assembly::findLargestTagIDSoFar(long nID) {
  // The no-ID marker is ignored, so it never becomes the highest ID.
  if (nID == nNoTagID) return;
  if (nID > nHighestTagID_) nHighestTagID_ = nID;
}

// Linear: each contig's consensus tags, then each of its reads' tags; the first match wins, and
// null means no tag has the ID.
tag* Assembly::pFindTagWithThisID(long nID) {
  for (int n = 0; n < dapContigs_.length(); ++n) {
    Contig* pContig = dapContigs_[n];
    for (int t = 0; t < pContig->aConsensusTags_.length(); ++t)
      if (pContig->aConsensusTags_[t]->nID_ == nID) return pContig->aConsensusTags_[t];
    for (int m = 0; m < pContig->apLocatedFragment_.length(); ++m) {
      LocatedFragment* pLocFrag = pContig->apLocatedFragment_[m];
      for (int t = 0; t < pLocFrag->aTags_.length(); ++t)
        if (pLocFrag->aTags_[t]->nID_ == nID) return pLocFrag->aTags_[t];
    }
  }
  return nullptr;
}

void Assembly::lookForCloneEndTags3(RWTPtrOrderedVector<tag>* pTags) {
  // each contig's read tags, then its consensus tags
  for (int n = 0; n < dapContigs_.length(); ++n) dapContigs_[n]->lookForCloneEndTags2(pTags);
}

// ---- per-contig bulk operations ----

void Assembly::setAllPaddedPositionsArrays() {
  for (int n = 0; n < dapContigs_.length(); ++n) dapContigs_[n]->setPaddedPositionsArray();
}

void Assembly::fixReadListsAllContigs() {
  for (int n = 0; n < dapContigs_.length(); ++n) dapContigs_[n]->fixReadLists();
}

void Assembly::setNumberOfReadsInAssemblyAccurate() {
  long nReads = 0;
  for (int n = 0; n < dapContigs_.length(); ++n) nReads += dapContigs_[n]->nGetNumberOfFragsInContig();
  // Summed as a long and capped at INT32_MAX, so the int cannot overflow.
  nNumberOfReads_ = int(std::min<long>(nReads, INT32_MAX));
}

void Assembly::throwErrorIfReadsAreNotOnConsensus() {
  // If one contig's check throws, later contigs are not checked.
  for (int n = 0; n < dapContigs_.length(); ++n) ::throwErrorIfReadsAreNotOnConsensus(dapContigs_[n]);
}

void throwErrorIfReadsAreNotOnConsensus(Contig* pContig) { pContig->throwErrorIfReadsAreNotOnConsensus(); }
