#include "phdBallAhead.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bIsNumeric.h"
#include "locatedFragment.h"
#include "nAToIWithError.h"
#include "phdReaderState.h"
#include "readPhdBall.h"
#include "readWholeReadItem.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

std::atomic<long> nGivenAhead{0};
std::atomic<long> nTrailersPassed{0};
std::atomic<long> nOutsideChunks{0};

aheadText keepText(std::string& sText, const char* p, size_t n) {
  aheadText t;
  t.nAt = sText.size();
  t.nLength = n;
  sText.append(p, n);
  sText.push_back(0);
  return t;
}

aheadText keepText(std::string& sText, const RWCString& so) { return keepText(sText, so.data(), so.length()); }

}  // namespace

long phdBallAhead::nEntriesGivenAhead() { return nGivenAhead; }
long phdBallAhead::nTrailersPassedAhead() { return nTrailersPassed; }
long phdBallAhead::nBytesReadOutsideChunks() { return nOutsideChunks; }

std::unique_ptr<phdBallAhead> phdBallAhead::pStart(phdBallAssembly& assembly, FILE* pBall,
                                                   unsigned nThreads) {
  if (nThreads < 2 || !sorvelParameters::pGlobalSorvelParameters_ ||
      !assembly.bAnswersFromManyThreads())
    return nullptr;
  const int nFd = fileno(pBall);
  struct stat st;
  if (nFd < 0 || fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const size_t nChunkBytes = nChunkBytesFor(long(st.st_size), nThreads);
  if (!nChunkBytes) return nullptr;
  return std::unique_ptr<phdBallAhead>(new phdBallAhead(assembly, nFd, long(st.st_size), nChunkBytes, nThreads));
}

phdBallAhead::phdBallAhead(phdBallAssembly& assembly, int nFd, long lSize, size_t nChunkBytes,
                           unsigned nThreads)
    : fileReadAhead(nFd, lSize, nChunkBytes, "BEGIN_SEQUENCE"), assembly_(assembly) {
  for (size_t n = 0; n < nChunks(); ++n) aBall_.emplace_back(new ballChunk);
  for (unsigned n = 0; n < nThreads; ++n)
    aScratch_.emplace_back(new LocatedFragment(RWCString(), false, nullptr, 1));
  aItemReaders_.reset(new wholeReadItemReaderKept[nThreads]);
  // sized by the reads the assembly declares; the table grows past them
  size_t nSlots = 64;
  while (nSlots < 2 * size_t(std::max(0, assembly.nGetNumberOfReads()))) nSlots *= 2;
  aDeferred_.resize(nSlots);
  aDeferredBits_.resize(nSlots / 8);  // a power of 2 words, 16 bits a read
  // A few chunks ahead for each thread, so that one held up for a moment
  // (the machine busy with other work) holds up nobody. Reading an entry
  // ahead and giving the read the results costs more than reading it in
  // order: a chunk the reading thread would read ahead itself, it reads
  // in order instead.
  start(nThreads, 4, true, true);
}

phdBallAhead::~phdBallAhead() { finish(); }

void phdBallAhead::beforeReadingChunk(size_t nChunk, unsigned) {
  // This task could only start once the reading thread was past the chunk
  // nAhead() before: its results go into their reads here.
  if (nChunk >= nAhead()) applyChunk(nChunk - nAhead(), false);
}

void phdBallAhead::readEntriesAhead(size_t nChunk, unsigned nWorker, FILE* pChunkStream) {
  const chunk& c = chunkAt(nChunk);
  ballChunk& b = *aBall_[nChunk];
  b.aEntries.resize(c.aStarts.size());
  b.aQualities.reserve(size_t(c.lEnd - c.lStart) / 8);
  b.sText.reserve(64 * c.aStarts.size());
  LocatedFragment& scratch = *aScratch_[nWorker];
  // The item reader works with this worker's line and state, so that the
  // reading thread's, when it reads a chunk itself while it waits for one
  // (perhaps in the middle of an item that runs on into it), stay as they
  // were.
  const wholeReadItemReaderSetAside aside(aItemReaders_[nWorker]);
  for (size_t n = 0; n < b.aEntries.size(); ++n) {
    aheadEntry& e = b.aEntries[n];
    e.nChunk = nChunk;
    e.nEntry = n;
    speculate(c, b, e, pChunkStream, scratch);
  }
}

void phdBallAhead::chunkPassed(size_t nChunk) {
  ballChunk& b = *aBall_[nChunk];
  // The reads still to get results from the chunk go into the table, all
  // at once so that the cache misses overlap.
  size_t nDeferredHere = 0;
  for (const aheadEntry& e : b.aEntries)
    if (e.bDeferred) {
      ++nDeferredHere;
      __builtin_prefetch(&aDeferred_[nSlotOf(e.pLocFrag)], 1);
    }
  if (!nDeferredHere) {
    std::vector<aheadEntry>().swap(b.aEntries);
    std::vector<unsigned char>().swap(b.aQualities);
    std::string().swap(b.sText);
    b.nState = ballChunk::nApplied;
    return;
  }
  if (2 * (nDeferred_ + nDeferredHere) > aDeferred_.size()) {
    // (more reads than the assembly declared) a power of 2 again
    size_t nSlots = 2 * aDeferred_.size();
    while (nSlots < 4 * (nDeferred_ + nDeferredHere)) nSlots *= 2;
    std::vector<deferredRead> aOld(nSlots);
    aOld.swap(aDeferred_);
    for (const deferredRead& d : aOld)
      if (d.pLocFrag) slotFor(d.pLocFrag) = d;
  }
  for (const aheadEntry& e : b.aEntries) {
    if (!e.bDeferred) continue;
    deferredRead& d = slotFor(e.pLocFrag);
    if (!d.pLocFrag) ++nDeferred_;
    d.pLocFrag = e.pLocFrag;
    d.nChunk = nChunk;
  }
  b.nState = ballChunk::nToApply;
}

void phdBallAhead::finish() {
  if (bFinished_) return;
  bFinished_ = true;
  // the threads end first: what they read ahead beyond the reading thread goes
  stop();
  advanceTo(nChunks());
  for (size_t n = 0; n < nChunks(); ++n) applyChunk(n, true);
  nOutsideChunks += lStreamBytesFromFile();
}

aheadEntry* phdBallAhead::pEntryOfLineJustRead() {
  size_t nChunk = 0, nEntry = 0;
  if (!bEntryOfLineJustRead(getPhdReaderState().line_.length(), nChunk, nEntry)) return nullptr;
  ballChunk& b = *aBall_[nChunk];
  if (nEntry >= b.aEntries.size()) return nullptr;
  // The next entry's read and its word of the filter are mostly not in the
  // cache: they are asked for now, to be there when that entry comes.
  if (nEntry + 1 < b.aEntries.size()) {
    if (const LocatedFragment* pNext = b.aEntries[nEntry + 1].pFound) {
      unsigned long long nBits = 0;
      __builtin_prefetch(pNext);
      __builtin_prefetch(&aDeferredBits_[nWordOf(pNext, nBits)], 1);
    }
  }
  return &b.aEntries[nEntry];
}

bool phdBallAhead::bMoveToNextEntry(const aheadEntry& e) {
  long lNext = 0, nLines = 0;
  if (!bNextEntry(e.nChunk, e.nEntry, lNext, nLines)) return false;
  if (fseek(pStream(), lNext, SEEK_SET) != 0) return false;
  phdReaderState& st = getPhdReaderState();
  st.nLine_ += nLines - 1;
  return st.bRead(pStream());
}

void phdBallAhead::speculate(const chunk& c, ballChunk& b, aheadEntry& e, FILE* pChunkStream,
                             LocatedFragment& scratch) {
  const long lStart = c.aStarts[e.nEntry];
  const char* pLine = c.pAt(lStart);
  const char* pNewline = static_cast<const char*>(memchr(pLine, '\n', size_t(c.lEnd - lStart)));
  if (!pNewline) return;
  const RWCString soLine(pLine, size_t(pNewline + 1 - pLine));
  // the entry's read, as the reading thread finds it
  RWCString soName, soVersion;
  splitBeginSequenceLine(soLine.data(), soName, soVersion);
  LocatedFragment* pLocFrag = assembly_.pGetLocatedFragmentByName(soName);
  if (!pLocFrag && sorvelParameters::pGlobalSorvelParameters_->bMaybeConvertSlashesToDotsInPhdBallReadNames_ &&
      soName.bContainsChar('/')) {
    soName.translate("/", ".");
    pLocFrag = assembly_.pGetLocatedFragmentByName(soName);
  }
  int nVersion = 1;
  e.bVersionBad =
      !soVersion.isNull() && (!bIsNumeric(soVersion) || nAToIWithError(soVersion.data(), nVersion) != 1);
  e.nVersion = nVersion;
  e.bLookedUp = true;
  e.pFound = pLocFrag;
  if (!pLocFrag || e.bVersionBad || nVersion != pLocFrag->nVersion_) return;
  // a read of pads only gets a warning from the reading thread
  const int nPadded = pLocFrag->length();
  const Ntide* aRead = pLocFrag->pNtides();
  int nFirstBase = 0;
  while (nFirstBase < nPadded && aRead[nFirstBase].bIsPad()) ++nFirstBase;
  if (nFirstBase == nPadded) return;

  // A copy of what the reading of the comment and DNA looks at in the read:
  // its name, orientation, time stamp, chromatogram and bases. Nothing of
  // the read that the reading thread changes meanwhile is looked at.
  scratch.soName_ = pLocFrag->soName_;
  scratch.bComplemented_ = pLocFrag->bComplemented_;
  scratch.soPHDTimeStamp_ = pLocFrag->soPHDTimeStamp_;
  scratch.soChromatFilename_ = pLocFrag->soChromatFilename_;
  scratch.nTraceArrayMinIndex_ = 0;
  scratch.nTraceArrayMaxIndex_ = 0;
  scratch.bPHDHasTraceArrayIndexes_ = false;
  {
    aheadPeaks none;
    none.swapWith(scratch);  // and the scratch read's go
  }
  scratch.nCurrentLength_ = 0;
  scratch.increaseCurrentLength(size_t(nPadded), Ntide());
  Ntide* aCopy = &scratch[1];
  for (int n = 0; n < nPadded; ++n) aCopy[n].cBase_ = aRead[n].cBase_;

  if (!bMoveStreamTo(pChunkStream, lStart + long(soLine.length()))) return;
  phdReaderState& st = getPhdReaderState();
  st.nLine_ = 0;
  int nBases = 0;
  unsigned nKeys = 0;
  try {
    processCommentAndDna(assembly_, &scratch, pChunkStream, nBases, nKeys);
  } catch (...) {
    return;  // the reading thread reads it again, with its messages
  }
  // without TRACE_ARRAY_MAX_INDEX the peaks depend on what the read held
  // before, which only the reading thread knows
  if (!scratch.bPHDHasTraceArrayIndexes_) return;
  const long lAfterDna = ftell(pChunkStream);
  if (lAfterDna < 0) return;

  e.bTaken = true;
  e.pLocFrag = pLocFrag;
  e.lAfterDna = lAfterDna;
  e.nLinesRead = st.nLine_;
  e.lastLine = keepText(b.sText, st.line_.sz(), st.line_.length());
  e.nBases = nBases;
  e.nKeys = nKeys;
  if (nKeys & phdBallKeyABIThumbprint) e.abiThumbprint = keepText(b.sText, scratch.soABIThumbprint_);
  if (nKeys & phdBallKeyOmbryVersion) e.ombryVersion = keepText(b.sText, scratch.soOmbryVersion_);
  if (nKeys & phdBallKeyCallMethod) e.callMethod = keepText(b.sText, scratch.soCallMethod_);
  if (nKeys & phdBallKeyQualityLevels) e.nQualityLevels = scratch.nQualityLevels_;
  if (nKeys & phdBallKeyChemistry) e.chemistry = keepText(b.sText, scratch.soChemistry_);
  if (nKeys & phdBallKeyDye) e.dye = keepText(b.sText, scratch.soDye_);
  e.nTraceArrayMinIndex = scratch.nTraceArrayMinIndex_;
  e.nTraceArrayMaxIndex = scratch.nTraceArrayMaxIndex_;
  e.nQualitiesAt = b.aQualities.size();
  b.aQualities.resize(e.nQualitiesAt + size_t(nPadded));
  unsigned char* pQuality = b.aQualities.data() + e.nQualitiesAt;
  for (int n = 0; n < nPadded; ++n) pQuality[n] = aCopy[n].ucQuality_;
  if (scratch.cWhichPeakPositionsAreUsed_ != 'n') e.peaks.swapWith(scratch);
  speculateTrailer(c, b, e, pChunkStream, scratch);
}

void phdBallAhead::speculateTrailer(const chunk& c, ballChunk& b, aheadEntry& e, FILE* pChunkStream,
                                    LocatedFragment& scratch) {
  // only up to a next entry in this chunk
  if (e.nEntry + 1 >= c.aStarts.size()) return;
  const long lNext = c.aStarts[e.nEntry + 1];
  phdReaderState& st = getPhdReaderState();
  const long nLinesBefore = st.nLine_;
  // what the items set is told by what they leave here
  scratch.nPrimerType_ = -1;
  scratch.bTemplateNameFromWRItem_ = false;
  scratch.bTemplateTypeFromWRItem_ = false;
  scratch.soLibrary_ = "";
  phdLineBuffer& itemLine = getWholeReadItemLine();
  itemLine.set("");
  try {
    wholeReadItemsIntoFieldsOnly fieldsOnly;
    // the lines the reading thread would read, as processMiscReadStuff does
    for (;;) {
      if (!st.bRead(pChunkStream)) return;
      if (st.line_.bStartsWith("BEGIN_SEQUENCE")) break;
      if (st.line_.bIsExactly("BEGIN_TAG")) return;
      if (st.line_.bStartsWith("WR{")) {
        wholeReadItem* pItem = nullptr;
        readWholeReadItem(pChunkStream, FileName(pGetPhdReaderParameters()->filFileOfPhdFilesBeingRead_), &scratch,
                          pItem);
        if (pItem) return;  // (none is made for the items allowed)
      }
    }
  } catch (...) {
    return;  // the reading thread reads them again, with its messages
  }
  const long lAfter = ftell(pChunkStream);
  if (lAfter < 0 || lAfter - long(st.line_.length()) != lNext) return;
  e.bTrailerTaken = true;
  e.lNextEntry = lNext;
  e.nTrailerLines = st.nLine_ - nLinesBefore - 1;
  if (scratch.nPrimerType_ != -1) {
    e.nTrailerKeys |= aheadTrailerPrimer;
    e.nPrimerType = scratch.nPrimerType_;
  }
  if (scratch.bTemplateNameFromWRItem_) {
    e.nTrailerKeys |= aheadTrailerTemplateName;
    e.templateName = keepText(b.sText, scratch.soTemplateName_);
  }
  if (scratch.bTemplateTypeFromWRItem_) {
    e.nTrailerKeys |= aheadTrailerTemplateType;
    e.templateType = keepText(b.sText, scratch.soTemplateType_);
  }
  if (!scratch.soLibrary_.isNull()) {
    e.nTrailerKeys |= aheadTrailerLibrary;
    e.library = keepText(b.sText, scratch.soLibrary_);
  }
  if (itemLine.length()) {
    e.bItemLine = true;
    e.itemLine = keepText(b.sText, itemLine.sz(), itemLine.length());
  }
}

void phdBallAhead::applyChunk(size_t nChunk, bool bWait) {
  ballChunk& b = *aBall_[nChunk];
  int nExpected = ballChunk::nToApply;
  if (b.nState.compare_exchange_strong(nExpected, ballChunk::nApplying)) {
    for (aheadEntry& e : b.aEntries)
      if (e.bDeferred) applyEntry(e, b);
    std::vector<aheadEntry>().swap(b.aEntries);
    std::vector<unsigned char>().swap(b.aQualities);
    std::string().swap(b.sText);
    {
      std::lock_guard<std::mutex> lock(appliedMutex_);
      b.nState = ballChunk::nApplied;
    }
    applied_.notify_all();
    return;
  }
  if (!bWait) return;
  std::unique_lock<std::mutex> lock(appliedMutex_);
  applied_.wait(lock, [&] { return b.nState == ballChunk::nApplied || b.nState == ballChunk::nInUse; });
}
size_t phdBallAhead::nSlotOf(const LocatedFragment* pLocFrag) const {
  return size_t((reinterpret_cast<uintptr_t>(pLocFrag) >> 4) * 0x9E3779B97F4A7C15ULL) & (aDeferred_.size() - 1);
}

phdBallAhead::deferredRead& phdBallAhead::slotFor(LocatedFragment* pLocFrag) {
  const size_t nMask = aDeferred_.size() - 1;
  size_t n = nSlotOf(pLocFrag);
  while (aDeferred_[n].pLocFrag && aDeferred_[n].pLocFrag != pLocFrag) n = (n + 1) & nMask;
  return aDeferred_[n];
}
// The filter's word for a read, and the two bits of the read in it.
size_t phdBallAhead::nWordOf(const LocatedFragment* pLocFrag, unsigned long long& nBits) const {
  const uint64_t u = uint64_t(reinterpret_cast<uintptr_t>(pLocFrag) >> 4) * 0xC2B2AE3D27D4EB4FULL;
  nBits = (1ULL << ((u >> 52) & 63)) | (1ULL << ((u >> 58) & 63));
  return size_t(u >> 20) & (aDeferredBits_.size() - 1);
}

bool phdBallAhead::bMaybeDeferred(const LocatedFragment* pLocFrag) const {
  unsigned long long nBits = 0;
  const size_t nWord = nWordOf(pLocFrag, nBits);
  return (aDeferredBits_[nWord] & nBits) == nBits;
}

void phdBallAhead::beforeReadingFor(LocatedFragment* pLocFrag) {
  if (!bMaybeDeferred(pLocFrag)) return;
  // deferred in the reading thread's chunk, or in one it has passed
  ballChunk& b = *aBall_[nCursor() < nChunks() ? nCursor() : nChunks() - 1];
  for (aheadEntry& e : b.aEntries) {
    if (e.bDeferred && e.pLocFrag == pLocFrag && e.nChunk == nCursor()) {
      applyEntry(e, b);
      e.bDeferred = false;
    }
  }
  const deferredRead& d = slotFor(pLocFrag);
  if (d.pLocFrag && d.nChunk < nCursor()) applyChunk(d.nChunk, true);
}

bool phdBallAhead::bApplyCommentAndDna(aheadEntry& e, LocatedFragment* pLocFrag, int& nBasesRead) {
  if (!e.bTaken || e.pLocFrag != pLocFrag || e.nChunk != nCursor()) return false;
  const ballChunk& b = *aBall_[e.nChunk];
  if (e.nQualitiesAt + size_t(pLocFrag->length()) > b.aQualities.size()) return false;
  if (fseek(pStream(), e.lAfterDna, SEEK_SET) != 0) return false;
  phdReaderState& st = getPhdReaderState();
  st.nLine_ += e.nLinesRead;
  st.line_.set(b.sText.data() + e.lastLine.nAt);
  nBasesRead = e.nBases;
  // The read gets the rest later, on some thread: nothing the reading
  // thread does before it reads for this read again looks at it.
  e.bDeferred = true;
  ++nGivenAhead;
  unsigned long long nBits = 0;
  const size_t nWord = nWordOf(pLocFrag, nBits);
  aDeferredBits_[nWord] |= nBits;
  return true;
}
bool phdBallAhead::bPassTrailer(aheadEntry& e, bool& bLineRead) {
  if (!e.bTrailerTaken || e.nChunk != nCursor()) return false;
  const ballChunk& b = *aBall_[e.nChunk];
  if (fseek(pStream(), e.lNextEntry, SEEK_SET) != 0) return false;
  phdReaderState& st = getPhdReaderState();
  st.nLine_ += e.nTrailerLines;
  if (e.bItemLine) getWholeReadItemLine().set(b.sText.data() + e.itemLine.nAt);
  e.bTrailerGiven = true;
  ++nTrailersPassed;
  bLineRead = st.bRead(pStream());
  return true;
}

void phdBallAhead::applyEntry(aheadEntry& e, const ballChunk& b) {
  LocatedFragment* pLocFrag = e.pLocFrag;
  pLocFrag->bPHDRead_ = true;
  const char* const szText = b.sText.data();
  if (e.nKeys & phdBallKeyABIThumbprint) pLocFrag->soABIThumbprint_ = szText + e.abiThumbprint.nAt;
  if (e.nKeys & phdBallKeyOmbryVersion) pLocFrag->soOmbryVersion_ = szText + e.ombryVersion.nAt;
  if (e.nKeys & phdBallKeyCallMethod) pLocFrag->soCallMethod_ = szText + e.callMethod.nAt;
  if (e.nKeys & phdBallKeyQualityLevels) pLocFrag->nQualityLevels_ = e.nQualityLevels;
  if (e.nKeys & phdBallKeyChemistry) pLocFrag->soChemistry_ = szText + e.chemistry.nAt;
  if (e.nKeys & phdBallKeyDye) pLocFrag->soDye_ = szText + e.dye.nAt;
  pLocFrag->nTraceArrayMinIndex_ = e.nTraceArrayMinIndex;
  pLocFrag->nTraceArrayMaxIndex_ = e.nTraceArrayMaxIndex;
  pLocFrag->bPHDHasTraceArrayIndexes_ = true;
  if (e.peaks.cKind != 'n') {
    e.peaks.swapWith(*pLocFrag);
    aheadPeaks former(std::move(e.peaks));  // the read's former peaks go
  }
  const int nPadded = pLocFrag->length();
  const unsigned char* pQuality = b.aQualities.data() + e.nQualitiesAt;
  Ntide* aNtide = &(*pLocFrag)[1];
  for (int n = 0; n < nPadded; ++n) aNtide[n].ucQuality_ = pQuality[n];
  if (!e.bTrailerGiven) return;
  // what the template and primer items set, in the order they set it
  if (e.nTrailerKeys & aheadTrailerPrimer) {
    pLocFrag->nReadType_ = e.nPrimerType;
    pLocFrag->nPrimerType_ = e.nPrimerType;
  }
  if (e.nTrailerKeys & aheadTrailerTemplateName) {
    pLocFrag->soTemplateName_ = szText + e.templateName.nAt;
    pLocFrag->bTemplateNameFromWRItem_ = true;
  }
  if (e.nTrailerKeys & aheadTrailerTemplateType) {
    pLocFrag->soTemplateType_ = szText + e.templateType.nAt;
    pLocFrag->bTemplateTypeFromWRItem_ = true;
  }
  if (e.nTrailerKeys & aheadTrailerLibrary) pLocFrag->soLibrary_ = szText + e.library.nAt;
}
