#include "phdBallAhead.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "bIsNumeric.h"
#include "locatedFragment.h"
#include "nAToIWithError.h"
#include "phdReaderState.h"
#include "readPhdBall.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

std::atomic<size_t> nChunkBytesAsked{0};
std::atomic<long> nGivenAhead{0};

const char szEntryStart[] = "\nBEGIN_SEQUENCE";  // an entry's first line, after the newline before it
const size_t nEntryStartLength = sizeof(szEntryStart) - 1;

const size_t nChunkStreamBuffer = 1 << 16;
const size_t nReadingStreamBuffer = 1 << 10;

// A read-only stream over bytes that a function hands out by offset. Offsets
// are those of the ball, so ftell and fseek work in the ball's terms.
struct streamCookie {
  std::function<ssize_t(long, char*, size_t)> fnRead;
  long lOffset;
};

ssize_t cookieRead(void* p, char* pTo, size_t n) {
  streamCookie* pCookie = static_cast<streamCookie*>(p);
  const ssize_t nRead = pCookie->fnRead(pCookie->lOffset, pTo, n);
  if (nRead > 0) pCookie->lOffset += nRead;
  return nRead;
}

int cookieSeek(void* p, off64_t* pOffset, int nWhence) {
  streamCookie* pCookie = static_cast<streamCookie*>(p);
  long lNew = 0;
  if (nWhence == SEEK_SET)
    lNew = long(*pOffset);
  else if (nWhence == SEEK_CUR)
    lNew = pCookie->lOffset + long(*pOffset);
  else
    return -1;
  if (lNew < 0) return -1;
  pCookie->lOffset = lNew;
  *pOffset = lNew;
  return 0;
}

int cookieClose(void* p) {
  delete static_cast<streamCookie*>(p);
  return 0;
}

FILE* pOpenStream(std::function<ssize_t(long, char*, size_t)> fnRead, long lOffset, size_t nBuffer) {
  streamCookie* pCookie = new streamCookie{std::move(fnRead), lOffset};
  cookie_io_functions_t functions;
  functions.read = cookieRead;
  functions.write = nullptr;
  functions.seek = cookieSeek;
  functions.close = cookieClose;
  FILE* pFile = fopencookie(pCookie, "r", functions);
  if (!pFile) {
    delete pCookie;
    return nullptr;
  }
  setvbuf(pFile, nullptr, _IOFBF, nBuffer);
  __fsetlocking(pFile, FSETLOCKING_BYCALLER);
  return pFile;
}

ssize_t nPread(int nFd, char* p, size_t n, long lOffset) {
  for (;;) {
    const ssize_t nRead = pread(nFd, p, n, lOffset);
    if (nRead >= 0 || errno != EINTR) return nRead;
  }
}

// The newlines among n bytes; bNul tells whether a NUL byte is among them.
long nCountNewlines(const char* p, size_t n, bool& bNul) {
  long nLines = 0;
  unsigned nNuls = 0;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i vNewline = _mm_set1_epi8('\n');
  const __m128i vZero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    nLines += __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vNewline))));
    nNuls |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vZero)));
  }
#endif
  for (; i < n; ++i) {
    nLines += p[i] == '\n';
    nNuls |= p[i] == 0;
  }
  if (nNuls) bNul = true;
  return nLines;
}

// Moves a stream forward within its buffer where it can: a seek empties
// the buffer and reads it again.
bool bMoveStreamTo(FILE* pFile, long lTo) {
  const long lNow = ftell(pFile);
  size_t nUnread = 0;
  pUnreadInStreamBuffer(pFile, nUnread);
  if (lNow >= 0 && lTo >= lNow && lTo - lNow <= long(nUnread)) {
    skipInStreamBuffer(pFile, size_t(lTo - lNow));
    return true;
  }
  return fseek(pFile, lTo, SEEK_SET) == 0;
}

}  // namespace

// Bytes of the ball: [lFirst, lFirst + nSize).
struct phdBallAhead::buffer {
  std::unique_ptr<char[]> a;
  size_t nCapacity = 0;
  size_t nSize = 0;
  long lFirst = 0;

  const char* pAt(long lOffset) const { return a.get() + (lOffset - lFirst); }
  long lEnd() const { return lFirst + long(nSize); }
  void reserve(size_t n) {
    if (n <= nCapacity) return;
    const size_t nNew = std::max(n, nCapacity + nCapacity / 2);
    std::unique_ptr<char[]> aNew(new char[nNew]);
    if (nSize) memcpy(aNew.get(), a.get(), nSize);
    a = std::move(aNew);
    nCapacity = nNew;
  }
  // Reads up to nWanted more bytes of the file (of lFileSize bytes); false
  // when nothing more can be read.
  bool bReadMore(int nFd, long lFileSize, size_t nWanted) {
    long lFrom = lEnd();
    if (lFrom >= lFileSize) return false;
    size_t n = std::min(nWanted, size_t(lFileSize - lFrom));
    reserve(nSize + n);
    const size_t nBefore = nSize;
    while (n > 0) {
      const ssize_t nRead = nPread(nFd, a.get() + nSize, n, lFrom);
      if (nRead <= 0) break;
      nSize += size_t(nRead);
      lFrom += nRead;
      n -= size_t(nRead);
    }
    return nSize > nBefore;
  }
  // The first offset at or after lFrom (above 0; the buffer starts at or
  // before lFrom - 1) where a line starts with BEGIN_SEQUENCE, reading on as needed; lFileSize
  // when there is none. bError when the file could not be read to its end.
  long lEntryStartFrom(long lFrom, int nFd, long lFileSize, size_t nStep, bool& bError) {
    if (lFrom >= lFileSize) return lFileSize;
    long lSearch = lFrom - 1;
    for (;;) {
      if (lEnd() - lSearch >= long(nEntryStartLength)) {
        const void* p = memmem(pAt(lSearch), size_t(lEnd() - lSearch), szEntryStart, nEntryStartLength);
        if (p) return long(static_cast<const char*>(p) - a.get()) + lFirst + 1;
        lSearch = lEnd() - long(nEntryStartLength) + 1;
      }
      if (!bReadMore(nFd, lFileSize, nStep)) {
        if (lEnd() < lFileSize) bError = true;
        return lFileSize;
      }
    }
  }
};

struct phdBallAhead::chunk {
  // what happens to the results once the reading thread is past the chunk
  enum { nInUse, nToApply, nApplying, nApplied };
  std::atomic<int> nState{nInUse};
  bool bKnown = false;  // read: the fields below hold
  long lStart = 0;      // the chunk is the bytes [lStart, lEnd) of the ball
  long lEnd = 0;
  bool bClean = false;  // no NUL byte, so its lines are those the readers see
  long nNewlines = 0;
  std::unique_ptr<buffer> pBytes;
  std::vector<aheadEntry> aEntries;  // read ahead, in file order
  size_t nNextEntry = 0;  // where the reading thread looks first
  std::vector<unsigned char> aQualities;
};

void phdBallAhead::setChunkBytes(size_t n) { nChunkBytesAsked = n; }

long phdBallAhead::nEntriesGivenAhead() { return nGivenAhead; }

std::unique_ptr<phdBallAhead> phdBallAhead::pStart(phdBallAssembly& assembly, FILE* pBall,
                                                   unsigned nThreads) {
  if (nThreads < 2 || !sorvelParameters::pGlobalSorvelParameters_ ||
      !assembly.bAnswersFromManyThreads())
    return nullptr;
  const int nFd = fileno(pBall);
  struct stat st;
  if (nFd < 0 || fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const long lSize = long(st.st_size);
  size_t nChunkBytes = nChunkBytesAsked;
  if (!nChunkBytes) nChunkBytes = std::min<size_t>(1 << 20, std::max<size_t>(1 << 16, size_t(lSize) / (4 * nThreads)));
  const size_t nChunks = (size_t(lSize) + nChunkBytes - 1) / nChunkBytes;
  if (nChunks < 2) return nullptr;
  return std::unique_ptr<phdBallAhead>(
      new phdBallAhead(assembly, nFd, lSize, nChunkBytes, unsigned(std::min<size_t>(nThreads, nChunks))));
}

phdBallAhead::phdBallAhead(phdBallAssembly& assembly, int nFd, long lSize, size_t nChunkBytes,
                           unsigned nThreads)
    : assembly_(assembly), nFd_(nFd), lSize_(lSize), nChunkBytes_(nChunkBytes), nAhead_(2 * size_t(nThreads)) {
  const size_t nChunks = (size_t(lSize) + nChunkBytes - 1) / nChunkBytes;
  for (size_t n = 0; n < nChunks; ++n) aChunks_.emplace_back(new chunk);
  for (unsigned n = 0; n < nThreads; ++n)
    aScratch_.emplace_back(new LocatedFragment(RWCString(), false, nullptr, 1));
  size_t nSlots = 1024;
  while (nSlots < 2 * size_t(std::max(0, assembly.nGetNumberOfReads()))) nSlots *= 2;
  aDeferred_.resize(nSlots);
  aDeferredBits_.resize(nSlots / 16);  // 4 bits a slot
  pStream_ = pOpenStream([this](long lOffset, char* p, size_t n) { return nReadForStream(lOffset, p, n); }, 0,
                         nReadingStreamBuffer);
  if (!pStream_) throw SysRequestFailed("could not make a stream over the phd ball", true);
  pWork_.reset(new orderedWork(nChunks, nThreads, nAhead_,
                               [this](size_t nChunk, unsigned nWorker) { readChunk(nChunk, nWorker); }));
}

phdBallAhead::~phdBallAhead() {
  finish();
  if (pStream_) fclose(pStream_);
}

std::unique_ptr<phdBallAhead::buffer> phdBallAhead::pTakeBuffer() {
  {
    std::lock_guard<std::mutex> lock(buffersMutex_);
    if (!aFreeBuffers_.empty()) {
      std::unique_ptr<buffer> p = std::move(aFreeBuffers_.back());
      aFreeBuffers_.pop_back();
      p->nSize = 0;
      return p;
    }
  }
  return std::unique_ptr<buffer>(new buffer);
}

void phdBallAhead::giveBackBuffer(std::unique_ptr<buffer> p) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(buffersMutex_);
  aFreeBuffers_.push_back(std::move(p));
}

void phdBallAhead::readChunk(size_t nChunk, unsigned nWorker) {
  // This task could only start once the reading thread was past the chunk
  // nAhead_ before: its results go into their reads here.
  if (nChunk >= nAhead_) applyChunk(nChunk - nAhead_, false);
  quietExceptionsInThisThread quiet;
  chunk& c = *aChunks_[nChunk];
  std::unique_ptr<buffer> pBytes = pTakeBuffer();
  buffer& b = *pBytes;
  const long lNominal = long(nChunk * nChunkBytes_);
  const long lNextNominal = lNominal + long(nChunkBytes_);
  b.lFirst = nChunk ? lNominal - 1 : 0;
  const size_t nStep = nChunkBytes_ / 4 + 4096;
  b.bReadMore(nFd_, lSize_, nChunkBytes_ + nStep);
  bool bError = false;
  const long lStart = nChunk ? b.lEntryStartFrom(lNominal, nFd_, lSize_, nStep, bError) : 0;
  const long lEnd = std::max(lStart, b.lEntryStartFrom(lNextNominal, nFd_, lSize_, nStep, bError));
  if (bError || b.lEnd() < lEnd) {
    giveBackBuffer(std::move(pBytes));
    return;
  }
  c.lStart = lStart;
  c.lEnd = lEnd;
  if (lStart == lEnd) {
    giveBackBuffer(std::move(pBytes));
    c.bKnown = true;
    return;
  }

  // the entries: lines that start with BEGIN_SEQUENCE; a chunk but the
  // first starts with one
  bool bNul = false;
  long nLines = 0;
  long lCounted = lStart;
  long lEntry = -1;
  if (nChunk > 0 ||
      (lEnd >= long(nEntryStartLength - 1) && memcmp(b.pAt(0), szEntryStart + 1, nEntryStartLength - 1) == 0))
    lEntry = lStart;
  c.aQualities.reserve(size_t(lEnd - lStart) / 8);
  for (;;) {
    if (lEntry < 0) {
      // the newline before an entry lies at or after lCounted
      const void* p = lEnd - lCounted >= long(nEntryStartLength)
                          ? memmem(b.pAt(lCounted), size_t(lEnd - lCounted), szEntryStart, nEntryStartLength)
                          : nullptr;
      lEntry = p ? long(static_cast<const char*>(p) - b.pAt(lCounted)) + lCounted + 1 : lEnd;
    }
    nLines += nCountNewlines(b.pAt(lCounted), size_t(lEntry - lCounted), bNul);
    lCounted = lEntry;
    if (lEntry >= lEnd) break;
    aheadEntry e;
    e.nChunk = nChunk;
    e.lStart = lEntry;
    e.nLinesBefore = nLines;
    c.aEntries.push_back(std::move(e));
    lEntry = -1;
  }
  c.nNewlines = nLines;
  c.bClean = !bNul;
  c.pBytes = std::move(pBytes);
  if (c.bClean) {
    const buffer* pChunkBytes = c.pBytes.get();
    const long lChunkEnd = lEnd;
    FILE* pChunkStream = pOpenStream(
        [pChunkBytes, lChunkEnd](long lOffset, char* p, size_t n) -> ssize_t {
          // a seek may read from a block boundary before the chunk: those
          // bytes are passed over, and any before the buffer are not there
          if (lOffset >= lChunkEnd || lOffset < pChunkBytes->lFirst) return 0;
          const size_t nCopy = std::min(n, size_t(lChunkEnd - lOffset));
          memcpy(p, pChunkBytes->pAt(lOffset), nCopy);
          return ssize_t(nCopy);
        },
        lStart, nChunkStreamBuffer);
    if (pChunkStream) {
      LocatedFragment& scratch = *aScratch_[nWorker];
      for (aheadEntry& e : c.aEntries) speculate(c, e, pChunkStream, scratch);
      fclose(pChunkStream);
    }
  } else {
    c.aEntries.clear();
  }
  c.bKnown = true;
}

void phdBallAhead::speculate(chunk& c, aheadEntry& e, FILE* pChunkStream, LocatedFragment& scratch) {
  const char* pLine = c.pBytes->pAt(e.lStart);
  const char* pNewline = static_cast<const char*>(memchr(pLine, '\n', size_t(c.lEnd - e.lStart)));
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
  e.bLookedUp = true;
  e.pFound = pLocFrag;
  if (!pLocFrag) return;
  int nVersion = 1;
  if (!soVersion.isNull() && (!bIsNumeric(soVersion) || nAToIWithError(soVersion.data(), nVersion) != 1)) return;
  if (nVersion != pLocFrag->nVersion_) return;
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
    Sequence noPeaks;
    scratch.swapPeakPositions(noPeaks);
  }
  scratch.nCurrentLength_ = 0;
  scratch.increaseCurrentLength(size_t(nPadded), Ntide());
  Ntide* aCopy = &scratch[1];
  for (int n = 0; n < nPadded; ++n) aCopy[n].cBase_ = aRead[n].cBase_;

  if (!bMoveStreamTo(pChunkStream, e.lStart + long(soLine.length()))) return;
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
  e.soLastLine = st.line_.sz();
  e.nBases = nBases;
  e.nKeys = nKeys;
  if (nKeys & phdBallKeyABIThumbprint) e.soABIThumbprint = scratch.soABIThumbprint_;
  if (nKeys & phdBallKeyOmbryVersion) e.soOmbryVersion = scratch.soOmbryVersion_;
  if (nKeys & phdBallKeyCallMethod) e.soCallMethod = scratch.soCallMethod_;
  if (nKeys & phdBallKeyQualityLevels) e.nQualityLevels = scratch.nQualityLevels_;
  if (nKeys & phdBallKeyChemistry) e.soChemistry = scratch.soChemistry_;
  if (nKeys & phdBallKeyDye) e.soDye = scratch.soDye_;
  e.nTraceArrayMinIndex = scratch.nTraceArrayMinIndex_;
  e.nTraceArrayMaxIndex = scratch.nTraceArrayMaxIndex_;
  e.nQualitiesAt = c.aQualities.size();
  c.aQualities.resize(e.nQualitiesAt + size_t(nPadded));
  unsigned char* pQuality = c.aQualities.data() + e.nQualitiesAt;
  for (int n = 0; n < nPadded; ++n) pQuality[n] = aCopy[n].ucQuality_;
  if (scratch.cWhichPeakPositionsAreUsed_ != 'n') {
    e.pPeaks.reset(new Sequence());
    e.pPeaks->swapPeakPositions(scratch);
  }
}

phdBallAhead::chunk& phdBallAhead::waitForChunk(size_t nChunk) {
  while (nWaited_ <= nChunk) {
    try {
      pWork_->waitFor(nWaited_);
    } catch (...) {
      aChunks_[nWaited_]->bKnown = false;  // an entry of it is read by the reading thread alone
    }
    ++nWaited_;
  }
  return *aChunks_[nChunk];
}

// Moves the reading thread's chunk on. The bytes of the chunks before it go;
// what was read ahead in them goes once it is in the reads.
void phdBallAhead::advanceTo(size_t nChunk) {
  while (nCursor_ < nChunk) {
    chunk& c = *aChunks_[nCursor_];
    giveBackBuffer(std::move(c.pBytes));
    bool bAnyDeferred = false;
    for (const aheadEntry& e : c.aEntries) bAnyDeferred = bAnyDeferred || e.bDeferred;
    if (bAnyDeferred) {
      c.nState = chunk::nToApply;
    } else {
      std::vector<aheadEntry>().swap(c.aEntries);
      std::vector<unsigned char>().swap(c.aQualities);
      c.nState = chunk::nApplied;
    }
    ++nCursor_;
  }
  pWork_->release(nCursor_);
}

// Gives the reads the results the reading thread deferred in a chunk it is
// past, unless another thread does or did; with bWait, returns only once
// they are given.
void phdBallAhead::applyChunk(size_t nChunk, bool bWait) {
  chunk& c = *aChunks_[nChunk];
  int nExpected = chunk::nToApply;
  if (c.nState.compare_exchange_strong(nExpected, chunk::nApplying)) {
    for (aheadEntry& e : c.aEntries)
      if (e.bDeferred) applyEntry(e, c);
    std::vector<aheadEntry>().swap(c.aEntries);
    std::vector<unsigned char>().swap(c.aQualities);
    {
      std::lock_guard<std::mutex> lock(appliedMutex_);
      c.nState = chunk::nApplied;
    }
    applied_.notify_all();
    return;
  }
  if (!bWait) return;
  std::unique_lock<std::mutex> lock(appliedMutex_);
  applied_.wait(lock, [&] { return c.nState == chunk::nApplied || c.nState == chunk::nInUse; });
}

void phdBallAhead::finish() {
  if (bFinished_) return;
  bFinished_ = true;
  // the threads end first: chunks they are reading go with the rest
  pWork_.reset();
  for (size_t n = nWaited_; n < aChunks_.size(); ++n) aChunks_[n]->bKnown = false;
  nWaited_ = aChunks_.size();
  while (nCursor_ < aChunks_.size()) {
    chunk& c = *aChunks_[nCursor_];
    giveBackBuffer(std::move(c.pBytes));
    if (c.nState == chunk::nInUse) c.nState = chunk::nToApply;
    ++nCursor_;
  }
  for (size_t n = 0; n < aChunks_.size(); ++n) applyChunk(n, true);
}

phdBallAhead::deferredRead& phdBallAhead::slotFor(LocatedFragment* pLocFrag) {
  const size_t nMask = aDeferred_.size() - 1;
  size_t n = size_t((reinterpret_cast<uintptr_t>(pLocFrag) >> 4) * 0x9E3779B97F4A7C15ULL) & nMask;
  while (aDeferred_[n].pLocFrag && aDeferred_[n].pLocFrag != pLocFrag) n = (n + 1) & nMask;
  return aDeferred_[n];
}

size_t phdBallAhead::nBitOf(const LocatedFragment* pLocFrag) const {
  return size_t(((reinterpret_cast<uintptr_t>(pLocFrag) >> 4) * 0xC2B2AE3D27D4EB4FULL) >> 20) &
         (aDeferredBits_.size() * 64 - 1);
}

void phdBallAhead::beforeReadingFor(LocatedFragment* pLocFrag) {
  const size_t nBit = nBitOf(pLocFrag);
  if (!(aDeferredBits_[nBit / 64] & (1ULL << (nBit % 64)))) return;
  deferredRead& d = slotFor(pLocFrag);
  if (!d.pLocFrag) return;
  if (d.nChunk < nCursor_) {
    applyChunk(d.nChunk, true);
    return;
  }
  chunk& c = *aChunks_[d.nChunk];
  aheadEntry& e = c.aEntries[d.nEntry];
  if (e.bDeferred) {
    applyEntry(e, c);
    e.bDeferred = false;
  }
}

ssize_t phdBallAhead::nReadForStream(long lOffset, char* p, size_t n) {
  for (size_t k = nCursor_; k < nWaited_; ++k) {
    const chunk& c = *aChunks_[k];
    if (!c.bKnown || !c.pBytes || lOffset < c.lStart || lOffset >= c.lEnd) continue;
    const size_t nCopy = std::min(n, size_t(c.lEnd - lOffset));
    memcpy(p, c.pBytes->pAt(lOffset), nCopy);
    return ssize_t(nCopy);
  }
  return nPread(nFd_, p, n, lOffset);
}

aheadEntry* phdBallAhead::pEntryOfLineJustRead() {
  const long lPosition = ftell(pStream_);
  if (lPosition < 0) return nullptr;
  const long lLine = lPosition - long(getPhdReaderState().line_.length());
  while (nCursor_ < aChunks_.size()) {
    const chunk& c = waitForChunk(nCursor_);
    if (!c.bKnown) return nullptr;
    if (lLine < c.lEnd) break;
    advanceTo(nCursor_ + 1);
  }
  if (nCursor_ >= aChunks_.size()) return nullptr;
  chunk& c = *aChunks_[nCursor_];
  if (!c.bClean || lLine < c.lStart) return nullptr;
  size_t n = c.nNextEntry;
  if (n >= c.aEntries.size() || c.aEntries[n].lStart != lLine)
    n = size_t(std::lower_bound(c.aEntries.begin(), c.aEntries.end(), lLine,
                                [](const aheadEntry& e, long l) { return e.lStart < l; }) -
               c.aEntries.begin());
  if (n >= c.aEntries.size() || c.aEntries[n].lStart != lLine) return nullptr;
  c.nNextEntry = n + 1;
  return &c.aEntries[n];
}

bool phdBallAhead::bMoveToNextEntry(const aheadEntry& e) {
  if (e.nChunk != nCursor_) return false;
  const chunk& c = *aChunks_[e.nChunk];
  const size_t nIndex = size_t(&e - c.aEntries.data());
  long lNext = -1;
  long nLines = 0;
  if (nIndex + 1 < c.aEntries.size()) {
    lNext = c.aEntries[nIndex + 1].lStart;
    nLines = c.aEntries[nIndex + 1].nLinesBefore - e.nLinesBefore;
  } else {
    // the next entry starts the next chunk that holds any
    nLines = c.nNewlines - e.nLinesBefore;
    for (size_t k = e.nChunk + 1; k < aChunks_.size() && lNext < 0; ++k) {
      advanceTo(k);
      const chunk& d = waitForChunk(k);
      if (!d.bKnown || d.lStart != c.lEnd) return false;
      if (d.lStart < d.lEnd) lNext = d.lStart;
    }
    if (lNext < 0) return false;
  }
  if (fseek(pStream_, lNext, SEEK_SET) != 0) return false;
  phdReaderState& st = getPhdReaderState();
  st.nLine_ += nLines - 1;
  return st.bRead(pStream_);
}

bool phdBallAhead::bApplyCommentAndDna(aheadEntry& e, LocatedFragment* pLocFrag, int& nBasesRead) {
  if (!e.bTaken || e.pLocFrag != pLocFrag || e.nChunk != nCursor_) return false;
  const chunk& c = *aChunks_[e.nChunk];
  if (e.nQualitiesAt + size_t(pLocFrag->length()) > c.aQualities.size()) return false;
  if (fseek(pStream_, e.lAfterDna, SEEK_SET) != 0) return false;
  phdReaderState& st = getPhdReaderState();
  st.nLine_ += e.nLinesRead;
  st.line_.set(e.soLastLine.data());
  nBasesRead = e.nBases;
  // The read gets the rest later, on some thread: nothing the reading
  // thread does before it reads for this read again looks at it.
  e.bDeferred = true;
  ++nGivenAhead;
  if (2 * (nDeferred_ + 1) > aDeferred_.size()) {
    std::vector<deferredRead> aOld(std::max<size_t>(1024, 2 * aDeferred_.size()));
    aOld.swap(aDeferred_);
    for (const deferredRead& d : aOld)
      if (d.pLocFrag) slotFor(d.pLocFrag) = d;
  }
  deferredRead& d = slotFor(pLocFrag);
  if (!d.pLocFrag) ++nDeferred_;
  const size_t nBit = nBitOf(pLocFrag);
  aDeferredBits_[nBit / 64] |= 1ULL << (nBit % 64);
  d.pLocFrag = pLocFrag;
  d.nChunk = unsigned(e.nChunk);
  d.nEntry = unsigned(&e - c.aEntries.data());
  return true;
}

void phdBallAhead::applyEntry(aheadEntry& e, const chunk& c) {
  LocatedFragment* pLocFrag = e.pLocFrag;
  pLocFrag->bPHDRead_ = true;
  if (e.nKeys & phdBallKeyABIThumbprint) pLocFrag->soABIThumbprint_ = e.soABIThumbprint;
  if (e.nKeys & phdBallKeyOmbryVersion) pLocFrag->soOmbryVersion_ = e.soOmbryVersion;
  if (e.nKeys & phdBallKeyCallMethod) pLocFrag->soCallMethod_ = e.soCallMethod;
  if (e.nKeys & phdBallKeyQualityLevels) pLocFrag->nQualityLevels_ = e.nQualityLevels;
  if (e.nKeys & phdBallKeyChemistry) pLocFrag->soChemistry_ = e.soChemistry;
  if (e.nKeys & phdBallKeyDye) pLocFrag->soDye_ = e.soDye;
  pLocFrag->nTraceArrayMinIndex_ = e.nTraceArrayMinIndex;
  pLocFrag->nTraceArrayMaxIndex_ = e.nTraceArrayMaxIndex;
  pLocFrag->bPHDHasTraceArrayIndexes_ = true;
  if (e.pPeaks) {
    pLocFrag->swapPeakPositions(*e.pPeaks);
    e.pPeaks.reset();  // with the read's former peaks
  }
  const int nPadded = pLocFrag->length();
  const unsigned char* pQuality = c.aQualities.data() + e.nQualitiesAt;
  Ntide* aNtide = &(*pLocFrag)[1];
  for (int n = 0; n < nPadded; ++n) aNtide[n].ucQuality_ = pQuality[n];
}
