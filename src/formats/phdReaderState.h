#ifndef PHDREADERSTATE_H
#define PHDREADERSTATE_H

// State and helpers shared by the readers of phd files and phd balls: a line
// buffer that reads every line whole (its newline kept), the process-wide
// line counter, the calls the readers make into the open assembly and the
// application (installed by those layers), and the message layouts.

#include <cstdio>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "filename.h"
#include "rwcstring.h"
#include "soFormat.h"

class LocatedFragment;
class GuiColorText;
class sorvelParameters;

class phdLineBuffer {
 public:
  phdLineBuffer() = default;
  phdLineBuffer(const phdLineBuffer&) = delete;
  phdLineBuffer& operator=(const phdLineBuffer&) = delete;
  ~phdLineBuffer() { delete[] sz_; }

  // Reads the next line, whatever its length, newline included. At the end
  // of the file returns false and keeps the last line read.
  bool bRead(FILE* pFile) { return bTakeFromStreamBuffer(pFile) || bReadByParts(pFile); }

  char* sz() { return sz_ ? sz_ : szEmpty_; }
  const char* sz() const { return sz_ ? sz_ : szEmpty_; }
  size_t length() const { return nLength_; }
  bool bStartsWith(const char* szKey) const {
    const size_t n = strlen(szKey);
    return nLength_ >= n && memcmp(sz_, szKey, n) == 0;
  }
  // the line is exactly szKey followed by a newline
  bool bIsExactly(const char* szKey) const;
  void set(const char* sz);
  void swap(phdLineBuffer& other) {
    std::swap(sz_, other.sz_);
    std::swap(nCapacity_, other.nCapacity_);
    std::swap(nLength_, other.nLength_);
  }

 private:
  // Most lines lie whole in the stream's buffer: this takes such a line from
  // there with one scan, advancing the stream as getc_unlocked would byte by
  // byte. A line that runs past the buffer's end or holds a NUL byte is left
  // to bReadByParts.
  bool bTakeFromStreamBuffer(FILE* pFile) {
#ifdef __GLIBC__
    const char* pBegin = pFile->_IO_read_ptr;
    const char* pEnd = pFile->_IO_read_end;
    if (pBegin >= pEnd) return false;
#ifdef __SSE2__
    // a line of at most 16 bytes is found, checked and copied in one step
    if (pEnd - pBegin >= 16 && nCapacity_ >= 17) {
      const __m128i v = _mm_loadu_si128((const __m128i*)pBegin);
      const unsigned nNewlines = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
      if (nNewlines) {
        const unsigned nNuls = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
        const unsigned nFirst = unsigned(__builtin_ctz(nNewlines));
        if (!(nNuls & ((2u << nFirst) - 1))) {
          _mm_storeu_si128((__m128i*)sz_, v);
          nLength_ = nFirst + 1;
          sz_[nLength_] = 0;
          pFile->_IO_read_ptr += nLength_;
          return true;
        }
      }
    }
#endif
    const char* pNewline = (const char*)memchr(pBegin, '\n', size_t(pEnd - pBegin));
    if (!pNewline) return false;
    const size_t n = size_t(pNewline - pBegin) + 1;
    if (memchr(pBegin, 0, n)) return false;
    if (nCapacity_ < n + 1) grow(n + 1);
    memcpy(sz_, pBegin, n);
    sz_[n] = 0;
    nLength_ = n;
    pFile->_IO_read_ptr += n;
    return true;
#else
    (void)pFile;
    return false;
#endif
  }
  bool bReadByParts(FILE* pFile);
  void grow(size_t nAtLeast);
  char* sz_ = nullptr;
  size_t nCapacity_ = 0;
  size_t nLength_ = 0;
  static char szEmpty_[1];
};

// The unread bytes in a stream's buffer, for a scanner that takes plain lines
// straight from there (with skipInStreamBuffer after each); none where the
// C library keeps them out of reach.
inline const char* pUnreadInStreamBuffer(FILE* pFile, size_t& nUnread) {
#ifdef __GLIBC__
  nUnread = pFile->_IO_read_ptr < pFile->_IO_read_end ? size_t(pFile->_IO_read_end - pFile->_IO_read_ptr) : 0;
  return pFile->_IO_read_ptr;
#else
  (void)pFile;
  nUnread = 0;
  return nullptr;
#endif
}
// The bytes of a stream's buffer already read (those a move back within the
// buffer may go back over), and such a move (n bytes forward, or back for
// n below 0, within the buffer).
inline size_t nReadInStreamBuffer(FILE* pFile) {
#ifdef __GLIBC__
  return pFile->_IO_read_ptr > pFile->_IO_read_base && pFile->_IO_read_ptr <= pFile->_IO_read_end
             ? size_t(pFile->_IO_read_ptr - pFile->_IO_read_base)
             : 0;
#else
  (void)pFile;
  return 0;
#endif
}
inline void moveInStreamBuffer(FILE* pFile, long n) {
#ifdef __GLIBC__
  pFile->_IO_read_ptr += n;
#else
  (void)pFile;
  (void)n;
#endif
}
inline void skipInStreamBuffer(FILE* pFile, size_t n) { moveInStreamBuffer(pFile, long(n)); }

// The line buffer and line counter shared by the phd-ball, single phd file
// and tag readers (one file is read at a time on a thread; each thread has
// its own).
struct phdReaderState {
  phdLineBuffer line_;
  long nLine_ = 0;
  // Set for a ball read on a thread beside the assembly's loading: the
  // ball's name (else the one the parameter object holds) and where its
  // messages are held (else standard error). Such a read refuses, with
  // phdReadNeedsAssembly, what asks the open assembly.
  const RWCString* pBallBesideLoad_ = nullptr;
  std::ostream* pMessages_ = nullptr;
  bool bRead(FILE* pFile) {
    if (!line_.bRead(pFile)) return false;
    ++nLine_;
    return true;
  }
};
phdReaderState& getPhdReaderState();

// What a ball read beside the assembly's loading throws where it would need
// the assembly.
struct phdReadNeedsAssembly {};

// What a ball read ends with when it is told to stop.
struct phdReadStopped {};

// Keeps the thread's reader state aside while it lives: work done for
// another reader on this thread (a chunk read ahead by the reading thread
// itself) leaves the reading thread's line and line counter as they were.
class phdReaderStateSetAside {
 public:
  phdReaderStateSetAside() { swapWithThreads(); }
  ~phdReaderStateSetAside() { swapWithThreads(); }
  phdReaderStateSetAside(const phdReaderStateSetAside&) = delete;
  phdReaderStateSetAside& operator=(const phdReaderStateSetAside&) = delete;

 private:
  void swapWithThreads() {
    phdReaderState& st = getPhdReaderState();
    st.line_.swap(kept_.line_);
    std::swap(st.nLine_, kept_.nLine_);
  }
  phdReaderState kept_;
};

// Calls into the open assembly and the application. Uninstalled calls do
// nothing (or, for the BAM lists, report that the assembly has none).
struct phdReaderHooks {
  // registers an experiment id of a read with the assembly of its contig
  void (*pfnAddExpid)(LocatedFragment* pLocFrag, int nExpid) = nullptr;
  // BAM files of the open assembly: the count, -1 when it names none
  int (*pfnGetNumberOfBamFiles)() = nullptr;
  RWCString (*pfnGetBamFileID)(int nIndex) = nullptr;
  bool (*pfnBamColorsExist)() = nullptr;
  GuiColorText* (*pfnGetBamFileColor)(int nIndex) = nullptr;
  // the colour record for a read-prefix colour name; an empty name asks for
  // the default record
  GuiColorText* (*pfnGetReadPrefixColor)(const RWCString& soColor) = nullptr;
};
phdReaderHooks& getPhdReaderHooks();

// The run's parameter object; refused when there is none.
sorvelParameters* pGetPhdReaderParameters();

// Gives the model the phd readers it calls through its services.
void installPhdReaderServices();

// Message layouts.
// "Error detected from source file <src> at <n>\n<szIntro><file> at line
// <line>: \n<current line>\n<message>\n", optionally the line once more.
RWCString soLocatedReport(const char* szSource, int nSourceLine, const char* szIntro,
                          const RWCString& soFile, long nLine, const char* szCurrentLine,
                          const RWCString& soMessage, bool bRepeatLine = false);
// "<szIntro><file> at line <line> detected from source file <src> at line
// <n>\n<message>\n"
RWCString soProblemReport(const char* szIntro, const RWCString& soFile, long nLine,
                          const char* szSource, int nSourceLine, const RWCString& soMessage);

// The five words of a TIME: line after the keyword, the year taken from the
// sixth word when the fifth is a time-zone name. Throws the failed
// assertion on the keyword when the first word is not exactly "TIME:".
RWCString soNormalisedPhdTime(const char* szLine, const char* szSource, int nSourceLine);

// Whether trace peak positions are kept, by the setting
// sorvel.storeTracePeakPositions; fnChromatPresent answers for
// "whenChromatAvailable" whether the read's chromatogram is present.
bool bStorePeakPositions(const std::function<bool()>& fnChromatPresent);

// A read has a chromatogram unless its name is empty, "none" or "no_chromat".
bool bReadHasChromatogram(const LocatedFragment* pLocFrag);

#endif
