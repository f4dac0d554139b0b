/*
 * Implements the shared phd-reader helpers: a growable line buffer whose slow path reads with
 * fgets in pieces until a newline or end of file, the per-thread reader state, the process-wide
 * hook table, the parameter-object lookup, two message layouts and the normalising of TIME: lines.
 * grow keeps the text already held, which lets bReadByParts extend one line across several fgets
 * calls. The peak-position decision reads the parameter object, so that object must exist before
 * it is asked.
 */
#include "phdReaderState.h"

#include <cctype>
#include <cstring>
#include <string>

#include "bIsNumeric.h"
#include "locatedFragment.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// sz() hands out this one-byte NUL string while no buffer has been allocated, so a buffer that has
// read nothing reads as empty.
char phdLineBuffer::szEmpty_[1] = {0};

void phdLineBuffer::grow(size_t nAtLeast) {
  // Starts at 512 bytes, or the current capacity, and adds half plus one until nAtLeast fits; e.g.
  // from 512 to reach 600 gives 512 + 257 = 769.
  size_t nNew = nCapacity_ ? nCapacity_ : 512;
  while (nNew < nAtLeast) nNew += nNew / 2 + 1;
  char* szNew = new char[nNew];
  // Copies what is held and terminates it again, so a line being read in parts keeps its head
  // across the growth.
  if (nLength_) memcpy(szNew, sz_, nLength_);
  szNew[nLength_] = 0;
  delete[] sz_;
  sz_ = szNew;
  nCapacity_ = nNew;
}

bool phdLineBuffer::bReadByParts(FILE* pFile) {
  // fgets needs room for at least one byte and its terminator; 512 matches the size grow starts
  // from.
  if (nCapacity_ < 512) grow(512);
  // fgets leaves the buffer as it was when nothing is left to read, so the
  // last line stays for the messages that quote it
  if (!fgets(sz_, (int)nCapacity_, pFile)) return false;
  size_t n = strlen(sz_);
  // A full buffer whose last byte is not a newline means fgets stopped for lack of room, so the
  // length is kept for grow to copy and the rest is read after it. E.g. capacity 512 and a
  // 700-byte line: the first fgets gives 511 bytes, grow reaches 769, and the second call has 258
  // bytes of room for the remaining 189.
  while (n == nCapacity_ - 1 && sz_[n - 1] != '\n') {
    nLength_ = n;
    grow(nCapacity_ + 1);
    // A failing fgets here is end of file inside a line with no newline; what was gathered still
    // counts as the line.
    if (!fgets(sz_ + n, (int)(nCapacity_ - n), pFile)) break;
    n += strlen(sz_ + n);
  }
  nLength_ = n;
  return true;
}

bool phdLineBuffer::bIsExactly(const char* szKey) const {
  const size_t n = strlen(szKey);
  // The length must include the newline, so a longer line with the same start, or the key with no
  // newline at end of file, does not match.
  return nLength_ == n + 1 && strncmp(sz(), szKey, n) == 0 && sz()[n] == '\n';
}

void phdLineBuffer::set(const char* sz) {
  const size_t n = strlen(sz);
  if (nCapacity_ < n + 1) grow(n + 1);
  memcpy(sz_, sz, n + 1);
  nLength_ = n;
}

phdReaderState& getPhdReaderState() {
  // one per thread: threads reading a ball ahead each keep their own
  static thread_local phdReaderState state;
  return state;
}

phdReaderHooks& getPhdReaderHooks() {
  // One table for the whole process, unlike the reader state: the layers that install the calls
  // and every reading thread share it.
  static phdReaderHooks hooks;
  return hooks;
}

sorvelParameters* pGetPhdReaderParameters() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (!pCP) throw ProgramLogicError("the phd readers need the parameter object, which is not made yet");
  return pCP;
}

RWCString soLocatedReport(const char* szSource, int nSourceLine, const char* szIntro,
                          const RWCString& soFile, long nLine, const char* szCurrentLine,
                          const RWCString& soMessage, bool bRepeatLine) {
  RWCString so = "Error detected from source file ";
  so += szSource;
  so += " at " + RWCString((long)nSourceLine) + "\n";
  so += szIntro + soFile + " at line " + RWCString(nLine) + ": \n";
  so += szCurrentLine;
  so += "\n" + soMessage + "\n";
  if (bRepeatLine) so += szCurrentLine;
  return so;
}

RWCString soProblemReport(const char* szIntro, const RWCString& soFile, long nLine,
                          const char* szSource, int nSourceLine, const RWCString& soMessage) {
  RWCString so = szIntro + soFile + " at line " + RWCString(nLine) + " detected from source file ";
  so += szSource;
  so += " at line " + RWCString((long)nSourceLine) + "\n" + soMessage + "\n";
  return so;
}

RWCString soNormalisedPhdTime(const char* szLine, const char* szSource, int nSourceLine) {
  // the keyword, then the first six words after it, split at white space;
  // missing words are empty (a word run into the keyword is the first)
  while (*szLine && isspace((unsigned char)*szLine)) ++szLine;
  // The assertion is given the caller's source file and line rather than this function's.
  VEK_ASSERT_AT(strncmp(szLine, "TIME:", 5) == 0, szSource, nSourceLine);
  // Room for the keyword and six words; words beyond the sixth are never looked at.
  const int nMaxWords = 7;
  const char* apWord[nMaxWords];
  size_t anLength[nMaxWords];
  apWord[0] = szLine;
  anLength[0] = 5;
  int nWords = 1;
  for (const char* p = szLine + 5; nWords < nMaxWords;) {
    while (*p && isspace((unsigned char)*p)) ++p;
    if (!*p) break;
    apWord[nWords] = p;
    while (*p && !isspace((unsigned char)*p)) ++p;
    anLength[nWords] = size_t(p - apWord[nWords]);
    ++nWords;
  }
  auto soWord = [&](int n) { return n < nWords ? RWCString(apWord[n], anLength[n]) : RWCString(); };
  // The year is word 5 unless that word is not numeric, then word 6. E.g. for a b c d 99 and for a
  // b c d XYZ 99 the result is a b c d 99; a missing word stays empty, so the four separating
  // spaces are always there.
  int nYear = 5;
  if (!bIsNumeric(soWord(nYear))) nYear = 6;
  std::string so;
  for (int n : {1, 2, 3, 4, nYear}) {
    if (n != 1) so += ' ';
    if (n < nWords) so.append(apWord[n], anLength[n]);
  }
  return RWCString(so.data(), so.size());
}

bool bStorePeakPositions(const std::function<bool()>& fnChromatPresent) {
  // Compared in lower case: never and always decide alone; any other setting asks
  // fnChromatPresent, which is called only then.
  RWCString so = pGetPhdReaderParameters()->soStoreTracePeakPositions_.returnToLower();
  if (so == "never") return false;
  if (so == "always") return true;
  return fnChromatPresent();
}

bool bReadHasChromatogram(const LocatedFragment* pLocFrag) {
  const RWCString& so = pLocFrag->soChromatFilename_;
  return !(so.isNull() || so == "none" || so == "no_chromat");
}
