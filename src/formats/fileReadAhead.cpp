#include "fileReadAhead.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "phdReaderState.h"
#include "vek_exception.h"

namespace {

std::atomic<size_t> nChunkBytesAsked{0};
std::atomic<bool> bReadTakenChunksHere{true};

const size_t nReadingStreamBuffer = 1 << 10;

// A read-only stream over bytes that a function hands out by offset. Offsets
// are those of the file, so ftell and fseek work in the file's terms.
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
  if (nBuffer) setvbuf(pFile, nullptr, _IOFBF, nBuffer);
  __fsetlocking(pFile, FSETLOCKING_BYCALLER);
  return pFile;
}

// The stream over a chunk that a thread reads entries from: its buffer is
// the chunk's bytes, [lStart, lEnd) of the file, filled from themselves, and
// refilled only when the stream is at the chunk's start. A move within the
// chunk that the buffer cannot make goes back to the start and on from there.
struct chunkStreamOnThisThread {
  chunkStreamOnThisThread(FILE* p, long l);
  ~chunkStreamOnThisThread();
  chunkStreamOnThisThread(const chunkStreamOnThisThread&) = delete;
  chunkStreamOnThisThread& operator=(const chunkStreamOnThisThread&) = delete;
  FILE* pStream;
  long lStart;
  chunkStreamOnThisThread* pBefore;
};
thread_local chunkStreamOnThisThread* pCurrentChunkStream = nullptr;

chunkStreamOnThisThread::chunkStreamOnThisThread(FILE* p, long l)
    : pStream(p), lStart(l), pBefore(pCurrentChunkStream) {
  pCurrentChunkStream = this;
}
chunkStreamOnThisThread::~chunkStreamOnThisThread() { pCurrentChunkStream = pBefore; }

// Fills a chunk's stream from the chunk's start (the whole chunk).
bool bRefillChunkStream(FILE* pFile, long lStart) {
  if (fseek(pFile, lStart, SEEK_SET) != 0) return false;
  const int c = getc_unlocked(pFile);
  return c != EOF && ungetc(c, pFile) == c;
}

ssize_t nPread(int nFd, char* p, size_t n, long lOffset) {
  for (;;) {
    const ssize_t nRead = pread(nFd, p, n, lOffset);
    if (nRead >= 0 || errno != EINTR) return nRead;
  }
}

// The newlines among n bytes.
long nCountNewlines(const char* p, size_t n) {
  long nLines = 0;
  for (const char* pEnd = p + n; (p = static_cast<const char*>(memchr(p, '\n', size_t(pEnd - p)))) != nullptr; ++p)
    ++nLines;
  return nLines;
}

// The first place among the n bytes at p where sKey (a newline, then the
// key) is; null when it is nowhere. The key's lines are far apart: its first
// three bytes are looked for 16 places at a time.
const char* pFindKey(const char* p, size_t n, const std::string& sKey) {
  const size_t nKey = sKey.size();
  if (n < nKey) return nullptr;
  size_t i = 0;
#ifdef __SSE2__
  if (nKey >= 3) {
    const __m128i v0 = _mm_set1_epi8(sKey[0]);
    const __m128i v1 = _mm_set1_epi8(sKey[1]);
    const __m128i v2 = _mm_set1_epi8(sKey[2]);
    for (; i + 16 + nKey <= n; i += 16) {
      unsigned nCandidates =
          unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), v0))) &
          unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1)), v1))) &
          unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 2)), v2)));
      for (; nCandidates; nCandidates &= nCandidates - 1) {
        const size_t nAt = i + size_t(__builtin_ctz(nCandidates));
        if (memcmp(p + nAt + 3, sKey.data() + 3, nKey - 3) == 0) return p + nAt;
      }
    }
  }
#endif
  return static_cast<const char*>(memmem(p + i, n - i, sKey.data(), nKey));
}

// The offsets of the lines among the n bytes at p (at lFirst in the file)
// that start with sKey (a newline, then the key); a line at p itself does
// not count. bNul tells whether a NUL byte is among them.
void findKeyLines(const char* p, size_t n, long lFirst, const std::string& sKey, std::vector<long>& aStarts,
                  bool& bNul) {
  if (memchr(p, 0, n)) bNul = true;
  const char cFirst = sKey[1];
  const size_t nKey = sKey.size() - 1;
  auto check = [&](size_t nAt) {
    if (nAt + nKey <= n && memcmp(p + nAt, sKey.data() + 1, nKey) == 0) aStarts.push_back(lFirst + long(nAt));
  };
  // Where the key's first letter is rare (the B of a phd ball's entries)
  // it is looked for directly, and the line start checked; where it turns
  // out to be common (a base letter), the newlines followed by it are.
  size_t nFrom = 1;  // candidates before it are done
  for (size_t nSeen = 0; nSeen <= 64 + nFrom / 64; ++nSeen) {
    const void* q = nFrom < n ? memchr(p + nFrom, cFirst, n - nFrom) : nullptr;
    if (!q) return;
    const size_t nAt = size_t(static_cast<const char*>(q) - p);
    if (p[nAt - 1] == '\n') check(nAt);
    nFrom = nAt + 1;
  }
  size_t i = nFrom - 1;  // candidates follow newlines at i and after
#ifdef __SSE2__
  // a newline, and the key's first letter after it, found 16 at a time
  const __m128i vNewline = _mm_set1_epi8('\n');
  const __m128i vFirst = _mm_set1_epi8(cFirst);
  for (; i + 17 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    unsigned nCandidates = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vNewline))) &
                           unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(w, vFirst)));
    for (; nCandidates; nCandidates &= nCandidates - 1) check(i + size_t(__builtin_ctz(nCandidates)) + 1);
  }
#endif
  for (; i < n; ++i)
    if (p[i] == '\n' && i + 1 < n && p[i + 1] == cFirst) check(i + 1);
}

}  // namespace

struct fileReadAhead::buffer {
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
  // before lFrom - 1) where a line starts with the key (sKey: a newline,
  // then the key), reading on as needed; lFileSize when there is none.
  // bError when the file could not be read to its end.
  long lEntryStartFrom(const std::string& sKey, long lFrom, int nFd, long lFileSize, size_t nStep, bool& bError) {
    if (lFrom >= lFileSize) return lFileSize;
    long lSearch = lFrom - 1;
    for (;;) {
      if (lEnd() - lSearch >= long(sKey.size())) {
        const char* p = pFindKey(pAt(lSearch), size_t(lEnd() - lSearch), sKey);
        if (p) return long(p - a.get()) + lFirst + 1;
        lSearch = lEnd() - long(sKey.size()) + 1;
      }
      if (!bReadMore(nFd, lFileSize, nStep)) {
        if (lEnd() < lFileSize) bError = true;
        return lFileSize;
      }
    }
  }
};

const char* fileReadAhead::chunk::pAt(long lOffset) const { return pBytes->pAt(lOffset); }

void fileReadAhead::setReadTakenChunksHere(bool b) { bReadTakenChunksHere = b; }

void fileReadAhead::setChunkBytes(size_t n) {
  nChunkBytesAsked = n;
  // chunks asked for are used whatever the file's size
  setLeastBytesForThreads(n ? 0 : nDefaultLeastBytesForThreads);
}

size_t fileReadAhead::nChunkBytesFor(long lSize, unsigned nThreads) {
  if (nThreads < 2 || lSize <= 0 || size_t(lSize) < nLeastBytesForThreads()) return 0;
  size_t nChunkBytes = nChunkBytesAsked;
  if (!nChunkBytes)
    nChunkBytes = std::min<size_t>(1 << 19, std::max<size_t>(1 << 16, size_t(lSize) / (4 * nThreads)));
  return (size_t(lSize) + nChunkBytes - 1) / nChunkBytes >= 2 ? nChunkBytes : 0;
}

fileReadAhead::fileReadAhead(int nFd, long lSize, size_t nChunkBytes, const char* szKey)
    : nFd_(nFd), lSize_(lSize), nChunkBytes_(nChunkBytes), sKey_(std::string("\n") + szKey) {
  const size_t nChunks = (size_t(lSize) + nChunkBytes - 1) / nChunkBytes;
  for (size_t n = 0; n < nChunks; ++n) aChunks_.emplace_back(new chunk);
  pStream_ = pOpenStream([this](long lOffset, char* p, size_t n) { return nReadForStream(lOffset, p, n); }, 0,
                         nReadingStreamBuffer);
  if (!pStream_) throw SysRequestFailed("could not make a stream over a file read ahead", true);
}

fileReadAhead::~fileReadAhead() {
  stop();
  if (pStream_) fclose(pStream_);
}

void fileReadAhead::start(unsigned nThreads, size_t nAheadPerThread, bool bKeepBytes, bool bReadTakenHere) {
  // the reading thread is one of them
  unsigned nWorkers = nThreads > 1 ? nThreads - 1 : 1;
  if (nWorkers > aChunks_.size()) nWorkers = unsigned(aChunks_.size());
  // a few chunks more than threads, so that none waits
  nAhead_ = size_t(nWorkers) * nAheadPerThread + 2;
  bKeepBytes_ = bKeepBytes;
  pWork_.reset(new orderedWork(aChunks_.size(), nWorkers, nAhead_,
                               [this](size_t nChunk, unsigned nWorker) { readChunk(nChunk, nWorker); }));
  if (bReadTakenHere && bReadTakenChunksHere) pWork_->takeInsteadOfRunning();
}

void fileReadAhead::stop() {
  if (!pWork_) return;
  pWork_.reset();
  // what the threads read but the reading thread did not wait for is not used
  for (size_t n = nWaited_; n < aChunks_.size(); ++n) aChunks_[n]->bKnown = false;
  nWaited_ = aChunks_.size();
}

std::unique_ptr<fileReadAhead::buffer> fileReadAhead::pTakeBuffer() {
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

void fileReadAhead::giveBackBuffer(std::unique_ptr<buffer> p) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(buffersMutex_);
  aFreeBuffers_.push_back(std::move(p));
}

bool fileReadAhead::bMoveStreamTo(FILE* pFile, long lTo) {
  const long lNow = ftell(pFile);
  size_t nUnread = 0;
  pUnreadInStreamBuffer(pFile, nUnread);
  if (lNow >= 0 && lTo - lNow <= long(nUnread) && lNow - lTo <= long(nReadInStreamBuffer(pFile))) {
    moveInStreamBuffer(pFile, lTo - lNow);
    return true;
  }
  const chunkStreamOnThisThread* pChunk = pCurrentChunkStream;
  if (pChunk && pChunk->pStream == pFile) {
    // from the chunk's start, which the buffer then holds whole
    if (lTo < pChunk->lStart || !bRefillChunkStream(pFile, pChunk->lStart)) return false;
    pUnreadInStreamBuffer(pFile, nUnread);
    if (lTo - pChunk->lStart > long(nUnread)) return false;
    moveInStreamBuffer(pFile, lTo - pChunk->lStart);
    return true;
  }
  return fseek(pFile, lTo, SEEK_SET) == 0;
}

void fileReadAhead::readChunk(size_t nChunk, unsigned nWorker, bool bReadEntries) {
  beforeReadingChunk(nChunk, nWorker);
  workingAheadInThisThread quiet;
  // the reading thread itself may read a chunk ahead while it waits
  phdReaderStateSetAside aside;
  chunk& c = *aChunks_[nChunk];
  // The chunk runs from the first entry at or after its nominal start (the
  // file's start for the first) to the next chunk's start: both threads
  // find the same place.
  const long lNominal = long(nChunk * nChunkBytes_);
  const long lNextNominal = lNominal + long(nChunkBytes_);
  if (nChunk && c.bNoEntryStarts.load(std::memory_order_relaxed)) {
    c.lStart = c.lEnd = std::min(lSize_, lNextNominal);
    c.bEmpty = true;
    c.bKnown = true;
    return;
  }
  std::unique_ptr<buffer> pBytes = pTakeBuffer();
  buffer& b = *pBytes;
  b.lFirst = nChunk ? lNominal - 1 : 0;
  const size_t nStep = nChunkBytes_ / 4 + 4096;
  // the next entry mostly starts soon after the next chunk's nominal start
  b.bReadMore(nFd_, lSize_, nChunkBytes_ + std::min<size_t>(nStep, 1 << 14));
  bool bError = false;
  if (nChunk) {
    // Where no entry starts before the next chunk's nominal start, this one
    // is empty: that is told from the bytes at hand, without reading on
    // through the entry that runs through it (a contig of an ace file may
    // be many chunks long).
    const long lWindowEnd = std::min(lSize_, lNextNominal - 1 + long(sKey_.size()));
    if (b.lEnd() >= lWindowEnd &&
        (lWindowEnd - (lNominal - 1) < long(sKey_.size()) ||
         !pFindKey(b.pAt(lNominal - 1), size_t(lWindowEnd - (lNominal - 1)), sKey_))) {
      giveBackBuffer(std::move(pBytes));
      c.lStart = c.lEnd = std::min(lSize_, lNextNominal);
      c.bEmpty = true;
      c.bKnown = true;
      return;
    }
  }
  const long lStart = nChunk ? b.lEntryStartFrom(sKey_, lNominal, nFd_, lSize_, nStep, bError) : 0;
  const long lEnd = std::max(lStart, b.lEntryStartFrom(sKey_, lNextNominal, nFd_, lSize_, nStep, bError));
  if (bError || b.lEnd() < lEnd) {
    giveBackBuffer(std::move(pBytes));
    return;
  }
  c.lStart = lStart;
  c.lEnd = lEnd;
  // No entry starts from the next chunk's nominal start to lEnd: the chunks
  // within that stretch are empty, which their threads need not read the
  // bytes to tell (where they have not started yet).
  for (size_t k = nChunk + 1; k < aChunks_.size(); ++k) {
    const long lKNextNominal = long((k + 1) * nChunkBytes_);
    if (lKNextNominal >= lEnd && lEnd < lSize_) break;
    aChunks_[k]->bNoEntryStarts.store(true, std::memory_order_relaxed);
  }
  if (lStart == lEnd) {
    giveBackBuffer(std::move(pBytes));
    c.bKnown = true;
    return;
  }

  // The entries: a chunk but the first starts with one, found through the
  // newline before it.
  bool bNul = false;
  if (nChunk == 0 && lEnd >= long(sKey_.size() - 1) && memcmp(b.pAt(0), sKey_.data() + 1, sKey_.size() - 1) == 0)
    c.aStarts.push_back(0);
  const long lScanFrom = nChunk ? lStart - 1 : 0;
  findKeyLines(b.pAt(lScanFrom), size_t(lEnd - lScanFrom), lScanFrom, sKey_, c.aStarts, bNul);
  c.bClean = !bNul;
  c.pBytes = std::move(pBytes);
  if (c.bClean && bReadEntries) {
    // The stream's buffer is the chunk's bytes themselves: it is filled
    // once, from where they are, and nothing is copied.
    char* const pFirst = const_cast<char*>(c.pAt(lStart));
    FILE* pChunkStream = pOpenStream(
        [pFirst, lStart, lEnd](long lOffset, char* p, size_t n) -> ssize_t {
          // only the whole chunk, into itself (see chunkStreamOnThisThread)
          if (lOffset != lStart || p != pFirst) return 0;
          return ssize_t(std::min(n, size_t(lEnd - lStart)));
        },
        lStart, 0);
    if (pChunkStream && setvbuf(pChunkStream, pFirst, _IOFBF, size_t(lEnd - lStart)) == 0 &&
        bRefillChunkStream(pChunkStream, lStart)) {
      const chunkStreamOnThisThread current(pChunkStream, lStart);
      readEntriesAhead(nChunk, nWorker, pChunkStream);
    }
    if (pChunkStream) fclose(pChunkStream);
    if (!bKeepBytes_) giveBackBuffer(std::move(c.pBytes));
  } else if (!c.bClean) {
    c.aStarts.clear();
  }
  c.bKnown = true;
}

fileReadAhead::chunk& fileReadAhead::waitForChunk(size_t nChunk) {
  while (nWaited_ <= nChunk) {
    try {
      pWork_->waitFor(nWaited_);
      if (pWork_->bTaken(nWaited_)) readChunk(nWaited_, pWork_->nThreads(), false);
    } catch (...) {
      aChunks_[nWaited_]->bKnown = false;  // it is read by the reading thread alone
    }
    ++nWaited_;
  }
  return *aChunks_[nChunk];
}

void fileReadAhead::advanceTo(size_t nChunk) {
  if (nChunk > aChunks_.size()) nChunk = aChunks_.size();
  while (nCursor_ < nChunk) {
    // The last chunk passed keeps its bytes: a seek of the stream to the
    // next chunk's entries starts at the block boundary before, which may
    // lie in it.
    if (nCursor_ > 0) giveBackBuffer(std::move(aChunks_[nCursor_ - 1]->pBytes));
    chunkPassed(nCursor_);
    ++nCursor_;
  }
  if (pWork_) pWork_->release(nCursor_);
}

ssize_t fileReadAhead::nReadForStream(long lOffset, char* p, size_t n) {
  do {
    for (size_t k = nCursor_ > 0 ? nCursor_ - 1 : 0; k < nWaited_; ++k) {
      const chunk& c = *aChunks_[k];
      if (!c.bKnown || !c.pBytes || lOffset < c.lStart || lOffset >= c.lEnd) continue;
      const size_t nCopy = std::min(n, size_t(c.lEnd - lOffset));
      memcpy(p, c.pAt(lOffset), nCopy);
      return ssize_t(nCopy);
    }
  } while (bWaitedForChunkAt(lOffset));
  lStreamBytesFromFile_ += long(n);
  return nPread(nFd_, p, n, lOffset);
}

bool fileReadAhead::bWaitedForChunkAt(long lOffset) {
  // The stream reads on from the end of the last chunk waited for (the
  // first line of the next entry ends the entry before) just before the
  // reading thread waits for the next chunk: where its bytes are kept, it
  // is waited for now and the stream reads them, not the file again.
  if (!pWork_ || !bKeepBytes_ || nWaited_ <= nCursor_ || nWaited_ >= aChunks_.size() ||
      nWaited_ >= nCursor_ + nAhead_)
    return false;
  // the end of the last chunk waited for that holds entries (those after
  // it hold none: the next one that does starts where it ends)
  size_t k = nWaited_ - 1;
  while (k > nCursor_ && aChunks_[k]->bKnown && aChunks_[k]->bEmpty) --k;
  const chunk& c = *aChunks_[k];
  if (!c.bKnown || c.bEmpty || lOffset != c.lEnd) return false;
  waitForChunk(nWaited_);
  return true;
}

bool fileReadAhead::bEntryOfLineJustRead(size_t nLineLength, size_t& nChunk, size_t& nEntry) {
  if (!pWork_) return false;
  const long lPosition = ftell(pStream_);
  if (lPosition < 0) return false;
  const long lLine = lPosition - long(nLineLength);
  while (nCursor_ < aChunks_.size()) {
    const chunk& c = waitForChunk(nCursor_);
    if (!c.bKnown) return false;
    if (lLine < c.lEnd) break;
    advanceTo(nCursor_ + 1);
  }
  if (nCursor_ >= aChunks_.size()) return false;
  chunk& c = *aChunks_[nCursor_];
  if (!c.bClean || lLine < c.lStart) return false;
  size_t n = c.nNextEntry;
  if (n >= c.aStarts.size() || c.aStarts[n] != lLine)
    n = size_t(std::lower_bound(c.aStarts.begin(), c.aStarts.end(), lLine) - c.aStarts.begin());
  if (n >= c.aStarts.size() || c.aStarts[n] != lLine) return false;
  c.nNextEntry = n + 1;
  nChunk = nCursor_;
  nEntry = n;
  return true;
}

bool fileReadAhead::bNextEntry(size_t nChunk, size_t nEntry, long& lNext, long& nLines) {
  if (!pWork_ || nChunk != nCursor_ || !aChunks_[nChunk]->pBytes) return false;
  const chunk& c = *aChunks_[nChunk];
  const long lFrom = c.aStarts[nEntry];
  if (nEntry + 1 < c.aStarts.size()) {
    lNext = c.aStarts[nEntry + 1];
    nLines = nCountNewlines(c.pAt(lFrom), size_t(lNext - lFrom));
    return true;
  }
  // the next entry starts the next chunk that holds any
  nLines = nCountNewlines(c.pAt(lFrom), size_t(c.lEnd - lFrom));
  const long lChunkEnd = c.lEnd;
  for (size_t k = nChunk + 1; k < aChunks_.size(); ++k) {
    advanceTo(k);
    const chunk& d = waitForChunk(k);
    if (d.bKnown && d.bEmpty) continue;
    if (!d.bKnown || d.lStart != lChunkEnd) return false;
    if (d.lStart < d.lEnd) {
      lNext = d.lStart;
      return true;
    }
  }
  return false;
}
