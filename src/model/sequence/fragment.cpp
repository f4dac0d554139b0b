/*
 * Gives a read its behaviour: loading its chromatogram through the model hooks and lining the
 * read's peak positions up with the trace's points, keeping a copy of the base caller's calls,
 * owning and ordering its tags, converting between padded positions and the read's own
 * orientation, and classing the read from its name and chemistry. The read owns its trace file,
 * tags, whole-read items and copy of the calls, and frees them when it is destroyed. Template
 * name, template type and read type are worked out on first use and stored in fields, so a first
 * call may change the object.
 */
#include "fragment.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "modelHooks.h"
#include "modelSettings.h"
#include "readTypes.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

Fragment::Fragment(const RWCString& soName, bool bComplemented)
    : Sequence(soName),
      nQualityLevels_(0),
      aTags_(0, (char*)"LocatedFragment.aTags_"),
      aWholeReadItems_(0, (char*)"LocatedFragment.aWholeReadItems_"),
      bPHDHasTraceArrayIndexes_(false),
      bPeakPositionsMadeUp_(false),
      pTraceFile_(nullptr),
      pSeqOmbryCalledBases_(nullptr),
      pMate_(nullptr),
      pSubcloneTemplate_(nullptr),
      nReadType_(0),
      nPrimerType_(0),
      bPHDRead_(false),
      bOmbryCallsRead_(false),
      bFakeRead_(false),
      nReadOrderInAlignedReadsWindow_(nReadOrderInAlignedReadsWindowNotYetSet),
      nVersion_(0),
      fAverageBaseQuality_(-666.0f),
      bTemplateNameFromWRItem_(false),
      bTemplateTypeFromWRItem_(false),
      bComplemented_(bComplemented),
      bLibraryDuplicate_(false),
      bReadOnly_(false),
      bHighlighted_(false) {
  setContainerName("read sequence");
}

Fragment::~Fragment() {
  // The trace file is freed only through the hook; without that hook the pointer is only cleared.
  if (pTraceFile_ && getModelHooks().pfnDeleteTraceFile)
    getModelHooks().pfnDeleteTraceFile(pTraceFile_);
  pTraceFile_ = nullptr;
  aTags_.clearAndDestroy();
  // and its whole-read items (whoever deletes a read that a contig still
  // holds takes them out of that contig's list first)
  aWholeReadItems_.clearAndDestroy();
  // the read owns its copy of the base caller's calls
  delete pSeqOmbryCalledBases_;
  pSeqOmbryCalledBases_ = nullptr;
}

// Copying and assignment fail an assertion at run time, because the read owns pointers that its
// destructor frees.
Fragment::Fragment(const Fragment&) : Sequence() { VEK_ASSERT(false); }

Fragment& Fragment::operator=(const Fragment&) {
  VEK_ASSERT(false);
  return *this;
}

// ---- traces ----

void Fragment::readTraces(bool bFlag) {
  // A read-only read refuses to load traces before any other check is made.
  if (bReadOnly_) {
    RWCString soError = RWCString("Read ") + soName_ +
                        " is marked as read-only (possibly because the phd file is missing) so you "
                        "cannot bring up the trace for it";
    throw InputDataError(soError.data());
  }
  // A trace is loaded only while none is held, so this path never adjusts the peak positions a
  // second time for a trace already loaded.
  if (pTraceFile_) return;
  modelHooks& hooks = getModelHooks();
  if (!hooks.pfnMakeTraceFile) {
    RWCString soError = RWCString("Read ") + soName_ +
                        ": chromatograms cannot be read in this program";
    throw InputDataError(soError.data());
  }
  // If making the trace throws, pTraceFile_ is still null; if fixing the positions throws, the
  // trace already made is freed here. In either case the error is thrown again as an
  // InputDataError that keeps the message and the already-shown flag.
  try {
    pTraceFile_ = hooks.pfnMakeTraceFile(this, bFlag);
    fixFragmentPointPositions(pTraceFile_);
  } catch (ExceptionBase& e) {
    if (pTraceFile_ && hooks.pfnDeleteTraceFile) hooks.pfnDeleteTraceFile(pTraceFile_);
    pTraceFile_ = nullptr;
    InputDataError idError(e.soMessage_);
    idError.bAlreadyShown_ = e.bAlreadyShown_;
    throw idError;
  }
}

static int nNumberOfPoints(TraceFile* pTraceFile) {
  // The point count comes only through a hook; calling this without one fails the assertion.
  VEK_ASSERT(getModelHooks().pfnGetNumberOfPoints);
  return getModelHooks().pfnGetNumberOfPoints(pTraceFile);
}

void Fragment::fixFragmentPointPositions(TraceFile* pTraceFile) {
  const int nPoints = nNumberOfPoints(pTraceFile);
  // When the phd file recorded its own index range, the trace must span exactly 0 to that maximum.
  // The positions are then only checked, never shifted.
  if (bPHDHasTraceArrayIndexes_) {
    if (nTraceArrayMaxIndex_ + 1 != nPoints || nTraceArrayMinIndex_ != 0) {
      RWCString soError =
          RWCString("There is an inconsistency between the phd file and the chromatogram file for read ") +
          soName_ + " (phd file " + soPHDFilename_ +
          " ).  The phd says the maximum point position is " + nTraceArrayMaxIndex_ +
          " while the tracefile says it is " + (nPoints - 1) +
          ". The phd file says the minimum point position is " + nTraceArrayMinIndex_ +
          " while the tracefile says it is 0.  I suspect what has happened is that while you "
          "weren't looking, someone overwrote the original chromatogram file with a new one.  "
          "Check the file dates on the chromatogram file and the phd file.  Re-ombryding and "
          "re-assembling will fix this problem this time.  To prevent this from happening again, "
          "find out who/why the chromatogram was switched.\n";
      throw InputDataError(soError.data());
    }
    checkPointPositions();
    return;
  }
  // Otherwise the range is taken from the trace, both for the read and for its copy of the calls.
  nTraceArrayMaxIndex_ = nPoints - 1;
  nTraceArrayMinIndex_ = 0;
  if (pSeqOmbryCalledBases_) {
    pSeqOmbryCalledBases_->nTraceArrayMaxIndex_ = nPoints - 1;
    pSeqOmbryCalledBases_->nTraceArrayMinIndex_ = 0;
  }
  if (bComplemented_) {
    // A complemented read is shifted by min + max, which is the number of points minus 1. A stored
    // position must therefore lie between -max and 0 to land in range: with 1000 points, -100
    // becomes 899.
    const int nShift = nTraceArrayMinIndex_ + nTraceArrayMaxIndex_;
    const int nLength = length();
    for (int i = 1; i <= nLength; ++i) {
      const int nOld = nGetPointPos(i);
      const int nNew = nOld + nShift;
      if (nNew < 0 || nNew > nTraceArrayMaxIndex_) {
        RWCString soError = RWCString("bad peak position = ") + nNew +
                            " for base at padded read position (left to right if complemented) " + i +
                            " in fragment " + soName_ + "\n nTraceArrayMinIndex_ = " +
                            nTraceArrayMinIndex_ + " nTraceArrayMaxIndex_ = " + nTraceArrayMaxIndex_ +
                            " peak position before complementing = " + nOld +
                            " pTraceFile_->nGetNumberOfPoints() = " + nPoints + "\n";
        throw InputDataError(soError.data());
      }
      setPointPos(i, nNew);
    }
    // The copy of the calls is shifted too, unless its marker is 'n'. Its new values are not
    // range-checked here.
    if (pSeqOmbryCalledBases_ && pSeqOmbryCalledBases_->cWhichPeakPositionsAreUsed_ != 'n') {
      const int nCalls = pSeqOmbryCalledBases_->length();
      for (int i = 1; i <= nCalls; ++i)
        pSeqOmbryCalledBases_->setPointPos(i, pSeqOmbryCalledBases_->nGetPointPos(i) + nShift);
    }
  }
  checkPointPositions();
}

void Fragment::checkPointPositions() {
  const int nLength = length();
  // Every padded position from 1 to length must have a peak between 0 and nTraceArrayMaxIndex_;
  // the first one outside that range throws.
  for (int i = 1; i <= nLength; ++i) {
    const int nPeak = nGetPointPos(i);
    if (nPeak < 0 || nPeak > nTraceArrayMaxIndex_) {
      // Without a trace, the count shown in the message is derived from the stored maximum.
      const int nPoints = pTraceFile_ ? nNumberOfPoints(pTraceFile_) : nTraceArrayMaxIndex_ + 1;
      RWCString soError = RWCString("Bad point position ") + nPeak + " at padded position " + i +
                          " in fragment " + soName_ + "\nnTraceArrayMaxIndex_ = " +
                          nTraceArrayMaxIndex_ + " pTraceFile_->nGetNumberOfPoints() = " + nPoints +
                          "\n";
      throw InputDataError(soError.data());
    }
  }
}

void Fragment::getRangeOfOmbryCalledPositions(int nPointLeft, int nPointRight, int& nFirst,
                                              int& nLast, bool& bNone) const {
  // Looks points up in the copy of the base caller's calls when one is held, and in the read's own
  // bases otherwise.
  const Sequence* pSeq = pSeqOmbryCalledBases_ ? pSeqOmbryCalledBases_ : this;
  pSeq->getIndexRangeFromPointPositions(nPointLeft, nPointRight, nFirst, nLast, bNone);
}

// ---- the base caller's calls ----

bool Fragment::bHasChromatogram() const {
  // An empty name, "none" and "no_chromat" all mean the read has no chromatogram.
  return !(soChromatFilename_.length() == 0 || soChromatFilename_ == "none" ||
           soChromatFilename_ == "no_chromat");
}

void Fragment::makeCopyOfOmbryCallsIfNecessary() {
  // The copy is made at most once, and only for a read with a chromatogram; the destructor deletes
  // it.
  if (pSeqOmbryCalledBases_ == nullptr && bHasChromatogram())
    pSeqOmbryCalledBases_ = pSeqMakeCopyOfOmbryCalls();
}

int Fragment::nGetNumberOfOmbryCalledBases() const {
  return pSeqOmbryCalledBases_ ? pSeqOmbryCalledBases_->length() : length();
}

// ---- tags ----

void Fragment::addTag(tag* pTag) { aTags_.append(pTag); }

tag* Fragment::removeTag(tag* pTag) {
  tag* pReturnedTag = nullptr;
  // Tags are matched by pointer, not by value, and a tag missing from the list fails the
  // assertion. The removed tag is out of the list the destructor destroys, so the caller now holds
  // it.
  const int nIndex = aTags_.indexByPointers(pTag);
  if (nIndex >= 0) pReturnedTag = aTags_.removeAt(nIndex);
  VEK_ASSERT(pReturnedTag);
  return pReturnedTag;
}

int Fragment::compareTags(tag const** ppTag1, tag const** ppTag2) {
  // Two tags compare equal when neither is less than the other, so only operator< is needed.
  if (**ppTag1 < **ppTag2) return -1;
  if (**ppTag2 < **ppTag1) return 1;
  return 0;
}

void Fragment::sortTags() {
  std::vector<tag*> aSorted;
  const int nTags = aTags_.length();
  aSorted.reserve(nTags);
  for (int n = 0; n < nTags; ++n) aSorted.push_back(aTags_[n]);
  // The stable sort keeps equal tags in their current order. The lambda copies the pointers to
  // locals because compareTags takes pointers to pointers.
  std::stable_sort(aSorted.begin(), aSorted.end(), [](const tag* p1, const tag* p2) {
    const tag* a = p1;
    const tag* b = p2;
    return compareTags(&a, &b) < 0;
  });
  for (int n = 0; n < nTags; ++n) aTags_[n] = aSorted[n];
  // The result is checked again, and a failure is thrown as a ProgramLogicError.
  if (!bTagsAreSorted()) {
    RWCString soError = RWCString("File '") + "fragment.cpp" + "', line " + __LINE__ +
                        " Fragment :: sortTags didn't work";
    throw ProgramLogicError(soError.data());
  }
}

bool Fragment::bTagsAreSorted() {
  const int nTags = aTags_.length();
  if (nTags < 2) return true;
  bool bSorted = true;
  // Prints every neighbouring pair that is out of order instead of stopping at the first; equal
  // neighbours count as sorted.
  for (int i = 0; i < nTags - 1; ++i) {
    if (*aTags_[i + 1] < *aTags_[i]) {
      std::cout << "Elements " << i << " and " << i + 1 << " are out of order." << std::endl;
      bSorted = false;
    }
  }
  return bSorted;
}

void Fragment::dumpTags() {
  const int nTags = aTags_.length();
  std::cout << "number of tags = " << nTags << std::endl;
  if (nTags < 2) return;
  bool bAnyOutOfOrder = false;
  for (int i = 0; i < nTags - 1; ++i) {
    tag* p1 = aTags_[i];
    tag* p2 = aTags_[i + 1];
    // Unlike bTagsAreSorted, this also reports neighbours that are equal.
    if (!(*p1 < *p2)) {
      bAnyOutOfOrder = true;
      std::cout << "tags out of order, tag indices: " << i << " " << i + 1
                << " start: " << p1->nPaddedConsPosStart_ << " " << p2->nPaddedConsPosStart_
                << " ends: " << p1->nPaddedConsPosEnd_ << " " << p2->nPaddedConsPosEnd_ << std::endl;
    }
  }
  // The full list is printed only when some pair was reported.
  if (!bAnyOutOfOrder) return;
  for (int i = 0; i < nTags; ++i) {
    tag* p = aTags_[i];
    std::cout << "tag " << i << " at " << (void*)p << " start, end = " << p->nPaddedConsPosStart_
              << " " << p->nPaddedConsPosEnd_ << " type: " << p->soType_.data() << std::endl;
  }
}

int Fragment::nGetNumberOfReadTagsToWriteToAceFile() const {
  int nCount = 0;
  for (int n = 0; n < aTags_.length(); ++n)
    if (!aTags_[n]->bWriteToPhdFile_) ++nCount;
  return nCount;
}

// ---- positions in the read's own direction ----

int Fragment::nUnorientedPaddedFromOrientedUnpadded(int nOrientedUnpadded) {
  // Oriented positions count from the read's own start. A complemented read is flipped in unpadded
  // space before the padding is added back.
  int nUnpadded = nOrientedUnpadded;
  if (bComplemented_) nUnpadded = nComplementUnpaddedIndex(nUnpadded);
  return nPaddedIndex(nUnpadded);
}

int Fragment::nOrientedUnpaddedFromUnorientedPadded(int nPadded) {
  // Works in the reverse order: the pads are removed first, then a complemented read is flipped.
  int nUnpadded = nUnpaddedIndex(nPadded);
  if (bComplemented_) nUnpadded = nComplementUnpaddedIndex(nUnpadded);
  return nUnpadded;
}

// ---- read kinds ----

void Fragment::setDefaultTemplateNameIfNecessary() {
  if (soTemplateName_.length() != 0) return;
  // The template name defaults to the read name up to its first dot: "abc.r1" gives "abc", a name
  // with no dot is used whole, and a leading dot leaves the name empty, so later calls try again.
  const int nDot = soName_.index(".", 0);
  if (nDot < 0)
    soTemplateName_ = soName_;
  else if (nDot > 0)
    soTemplateName_ = RWCString(soName_(0, nDot));
}

const RWCString& Fragment::soGetTemplateName() {
  setDefaultTemplateNameIfNecessary();
  return soTemplateName_;
}

bool Fragment::bIsDyePrimerNotDyeTerminator() const {
  // A chemistry of "prim" or "term" decides. Otherwise the letter after the last dot decides:
  // "abc.s1" counts as dye primer and "abc.x1" does not. A name with no dot, or one ending in a
  // dot, counts as dye primer.
  if (soChemistry_ == "prim") return true;
  if (soChemistry_ == "term") return false;
  const int nDot = soName_.last('.');
  if (nDot < 0 || nDot == (int)soName_.length() - 1) return true;
  const char c = soName_[nDot + 1];
  return c == 's' || c == 'r' || c == 'f';
}

bool Fragment::bIsWholeCloneTemplateNotSubcloneTemplate() {
  // When no template type is stored yet, it is worked out from "_BAC" or "_bac" in the name and
  // stored as "bac" or "not_bac". A stored type of "cos" also counts as whole clone.
  if (soTemplateType_.length() == 0) {
    const bool bBac = soName_.index("_BAC", 0) >= 0 || soName_.index("_bac", 0) >= 0;
    soTemplateType_ = bBac ? "bac" : "not_bac";
    return bBac;
  }
  return soTemplateType_ == "bac" || soTemplateType_ == "cos";
}

void Fragment::setReadTypeFromReadName() { nReadType_ = nGetReadTypeFromReadName(soName_); }

bool Fragment::bIsForwardNotReverseRead() {
  // Read type 0 means not yet worked out. The type is taken from the name on first use, and again
  // on every call while the name gives 0.
  if (nReadType_ == 0) setReadTypeFromReadName();
  return nReadType_ == 1;
}

bool Fragment::bIsWalkingNotUniversalPrimerRead() {
  if (nReadType_ == 0) setReadTypeFromReadName();
  return nReadType_ == 4;
}

bool Fragment::bIsUniversalPrimerRead() {
  if (nReadType_ == 0) setReadTypeFromReadName();
  // Types 1 and 2 both count as universal primer reads.
  return nReadType_ == 1 || nReadType_ == 2;
}

bool Fragment::bIsAShortRead() const { return soChemistry_ == "solexa" || soChemistry_ == "454"; }

// Only a "454" read can be unpaired here, and only when its type is not a universal primer type.
bool Fragment::bIsAnUnpairedShortRead() { return soChemistry_ == "454" && !bIsUniversalPrimerRead(); }

int Fragment::nGetNumberOfVectorBasesInRead() const {
  int nCount = 0;
  const int nLength = length();
  for (int n = 1; n <= nLength; ++n)
    if ((*this)[n].cBase_ == 'x') ++nCount;
  return nCount;
}

void Fragment::setAverageBaseQuality() {
  const int nLength = length();
  // An empty read averages 0 instead of dividing by zero.
  if (nLength == 0) {
    fAverageBaseQuality_ = 0.0f;
    return;
  }
  long lSum = 0;
  // Each quality goes through nQualityForArithmetic; the total is summed in a long and divided as
  // a double, so qualities of 20 and 30 give 25.0.
  for (int n = 1; n <= nLength; ++n) lSum += nQualityForArithmetic((*this)[n].ucQuality_);
  fAverageBaseQuality_ = (float)((double)lSum / nLength);
}

void Fragment::findReadOrderInAlignedReadsWindowFromFile() {
  nReadOrderInAlignedReadsWindow_ = nModelReadOrderOfName(soName_);
}
