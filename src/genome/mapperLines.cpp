/*
 * Parses and cross-checks the two read mappers' outputs that the comparison reads: SAM lines into
 * bwaLine, and pair lines (a read name followed by six-field alignment records) into
 * tarvexPairLine. Lines are split into words with a 64-byte white-space mask, into string_view
 * vectors that each thread keeps and reuses from line to line. Pair records are decoded into
 * padded read and genome columns, from which come a CIGAR, the unpadded bases and qualities, and a
 * pair category. SAM lines give the flags, position, CIGAR, tags, genomic coordinate and pair
 * category. readAlignments checks that the two lines of one mate hold the same read and derives
 * the high-quality and clipping bounds. Malformed input throws badMapperLine, which carries the
 * offending lines.
 */
#include "mapperLines.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "cigarStrings.h"
#include "genomeFiles.h"
#include "mapperReference.h"
#include "soDecodeTarvexBases.h"
#include "vek_exception.h"

// The exception text is soWhat followed by the source marker, while the bare text and both lines
// are kept separately so callers can print them.
badMapperLine::badMapperLine(const std::string& soWhat, const std::string& soSamLine, const std::string& soPairLine,
                             int nLine)
    : InputDataError(RWCString((soWhat + "\n(File 'compareTarvex', line " + std::to_string(nLine) + ")").c_str())),
      soWhat_(soWhat),
      soSamLine_(soSamLine),
      soPairLine_(soPairLine) {}

namespace {

const char szSource[] = "compareTarvex";

// A decimal number, as much of it as there is (an empty or non-numeric text
// is 0), held within 64 bits.
int64_t lNumber(const std::string& so) {
  errno = 0;
  // strtoll stops at the first non-digit and saturates at the 64-bit limits on overflow; errno is
  // reset but not read here.
  const long long ll = std::strtoll(so.c_str(), nullptr, 10);
  return ll;
}

// The same for a word of a line: the word ends the line or is followed by
// white space, where the number ends too.
int64_t lNumberOfWord(std::string_view so) {
  if (so.empty()) return 0;
  // a word of at most 18 digits is read here, anything else as strtoll reads it
  if (so.size() <= 18) {
    int64_t l = 0;
    size_t n = 0;
    // The unsigned subtraction makes every byte below '0' wrap to a large value, so a single
    // compare tests for a digit; "123" returns 123, while "12a" stops at 2 and falls through to
    // strtoll, which gives 12.
    for (; n < so.size() && (unsigned char)(so[n] - '0') <= 9; ++n) l = l * 10 + (so[n] - '0');
    if (n == so.size()) return l;
  }
  return std::strtoll(so.data(), nullptr, 10);
}

// Tab through carriage return are the five codes '\t'..'\r'; unsigned wrap-around turns that range
// test into one compare, since '\n' gives 1 but '!' gives 24.
inline bool bWhite(char c) { return c == ' ' || (unsigned char)(c - '\t') <= (unsigned char)('\r' - '\t'); }

// bWhite of every byte
struct whiteTable {
  bool ab[256];
  whiteTable() {
    for (int c = 0; c < 256; ++c) ab[c] = bWhite((char)c);
  }
};
// Built once before main, for the mask without SSE2.
const whiteTable white;

// Bit k set when byte k of the 64 at p is white space.
inline uint64_t lWhiteMask(const char* p) {
#ifdef __SSE2__
  // Reads exactly 64 bytes from p, so the caller must have 64 readable bytes there; forEachWord
  // pads the last block to ensure it.
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i range = _mm_set1_epi8('\r' - '\t');
  uint64_t l = 0;
  for (int n = 0; n < 4; ++n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * n));
    // tab to carriage return: v - tab no more than their distance, unsigned
    const __m128i d = _mm_sub_epi8(v, tab);
    // min_epu8(d, range) equals d exactly when d <= range as unsigned bytes, which is the
    // tab-to-carriage-return range; blanks are compared for separately.
    const __m128i w = _mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(_mm_min_epu8(d, range), d));
    // Each 16-byte block gives 16 mask bits, shifted to its place among the 64.
    l |= (uint64_t)(uint16_t)_mm_movemask_epi8(w) << (16 * n);
  }
  return l;
#else
  uint64_t l = 0;
  for (int n = 0; n < 64; ++n)
    if (white.ab[(unsigned char)p[n]]) l |= uint64_t(1) << n;
  return l;
#endif
}

// Hands the white-space separated words of the nSize bytes at p, in order,
// to take(start, length) until it returns false. The bytes are looked at 64
// at a time, as a mask of their white space whose changes are the words'
// starts and ends.
template <class Take>
void forEachWord(const char* p, size_t nSize, Take take) {
  // bInWord and nStart carry over from block to block, so a word crossing a 64-byte boundary is
  // handed over whole.
  bool bInWord = false;
  size_t nStart = 0;
  char aTail[64];
  for (size_t nBase = 0; nBase < nSize; nBase += 64) {
    uint64_t lWhite;
    if (nSize - nBase >= 64) {
      lWhite = lWhiteMask(p + nBase);
    } else {
      // the last bytes, followed by blanks, which end a word there
      std::memset(aTail, ' ', sizeof aTail);
      std::memcpy(aTail, p + nBase, nSize - nBase);
      lWhite = lWhiteMask(aTail);
    }
    // the bits looked for: white space in a word, anything else outside one
    uint64_t lLook = bInWord ? lWhite : ~lWhite;
    uint64_t lFrom = ~uint64_t(0);
    while (uint64_t m = lLook & lFrom) {
      const int k = __builtin_ctzll(m);
      if (bInWord) {
        if (!take(nStart, nBase + (size_t)k - nStart)) return;
        lLook = ~lWhite;
      } else {
        nStart = nBase + (size_t)k;
        lLook = lWhite;
      }
      bInWord = !bInWord;
      // Bits below k are masked off so the next search starts at k, and k itself is clear in the
      // new lLook, so the loop moves forward.
      lFrom = ~uint64_t(0) << k;  // bit k is clear in the new lLook
    }
  }
  // Reached with a word open only when the last 64 bytes fill a whole block and end inside a word;
  // take's result no longer matters here.
  if (bInWord) take(nStart, nSize - nStart);
}

// The white-space separated words of a line, as views into it, the first
// nMost of them; the vector is reused from line to line.
void splitWordViews(const std::string& soLine, std::vector<std::string_view>& aWords, size_t nMost = (size_t)-1) {
  // The views point into soLine's buffer and are valid only while soLine is unchanged.
  aWords.clear();
  // When take returns false after the nMost-th word, the rest of the line is not scanned at all.
  if (nMost == 0) return;
  const char* p = soLine.data();
  forEachWord(p, soLine.size(), [&](size_t nStart, size_t nLength) {
    aWords.emplace_back(p + nStart, nLength);
    return aWords.size() < nMost;
  });
}

int nClampedInt(int64_t l) {
  // Keeps a 64-bit count within int for fields such as mapping quality and tag values.
  return (int)std::max<int64_t>(-2000000000LL, std::min<int64_t>(2000000000LL, l));
}

// The whole text is a decimal number.
bool bWholeNumber(const std::string& so, int64_t& l) {
  // Accepts an optional sign and then digits only; errno catches a value beyond 64 bits.
  if (so.empty()) return false;
  size_t n = so[0] == '-' || so[0] == '+' ? 1 : 0;
  if (n >= so.size()) return false;
  for (size_t k = n; k < so.size(); ++k)
    if (!std::isdigit((unsigned char)so[k])) return false;
  errno = 0;
  l = std::strtoll(so.c_str(), nullptr, 10);
  return errno == 0;
}

bool bWholeNumberWord(std::string_view so, int64_t& l) {
  if (so.empty()) return false;
  size_t n = so[0] == '-' || so[0] == '+' ? 1 : 0;
  if (n >= so.size()) return false;
  for (size_t k = n; k < so.size(); ++k)
    if (!std::isdigit((unsigned char)so[k])) return false;
  // up to 18 digits cannot overflow: read here, the rest as strtoll reads them
  if (so.size() - n <= 18) {
    int64_t lValue = 0;
    for (size_t k = n; k < so.size(); ++k) lValue = lValue * 10 + (so[k] - '0');
    l = so[0] == '-' ? -lValue : lValue;
    return true;
  }
  errno = 0;
  // Reading from data() is bounded because a word here is followed by white space or the end of
  // the line.
  l = std::strtoll(so.data(), nullptr, 10);  // the word is followed by white space or the end
  return errno == 0;
}

bool bIsNumeric(const std::string& so) {
  // Only a leading '-' is taken as a sign here, unlike bWholeNumber, which also accepts '+'.
  size_t n = !so.empty() && so[0] == '-' ? 1 : 0;
  if (n == 1 && so.size() == 1) return false;
  for (; n < so.size(); ++n)
    if (!std::isdigit((unsigned char)so[n])) return false;
  return true;
}

// The first word of a line: the read's name in both mappers' lines.
std::string soNameOf(const std::string& soLine) {
  std::string soName;
  // Returning false after the first word stops the scan, so only the name is copied.
  forEachWord(soLine.data(), soLine.size(), [&](size_t nStart, size_t nLength) {
    soName.assign(soLine, nStart, nLength);
    return false;
  });
  return soName;
}

[[noreturn]] void refusePairLine(const std::string& soLine, const std::string& soWhat, int nLine) {
  // The pair line fills the pair slot of badMapperLine and the SAM slot stays empty; refuseSamLine
  // does the reverse.
  throw badMapperLine("the pair line of read " + soNameOf(soLine) + " " + soWhat, "", soLine, nLine);
}

[[noreturn]] void refuseSamLine(const std::string& soLine, const std::string& soWhat, int nLine) {
  throw badMapperLine("the SAM line of read " + soNameOf(soLine) + " " + soWhat, soLine, "", nLine);
}

int64_t lRecordNumber(std::string_view soField, const std::string& soLine) {
  int64_t l = 0;
  // Every numeric field of a record must be a whole number that fits in 64 bits, or the pair line
  // is refused.
  if (!bWholeNumberWord(soField, l)) refusePairLine(soLine, "has the field " + std::string(soField) +
                                                                ", which is not a number, where a number belongs", 50);
  return l;
}

// The CIGAR of the alignment columns: a first or last run of read-only
// columns is a soft clip.
std::string soCigarOfColumns(const std::string& soRead, const std::string& soGenome, int& nLeadingClip) {
  struct run {
    char c;
    int n;
  };
  thread_local std::vector<run> aRuns;  // reused by each thread
  aRuns.clear();
  // With no pads in either string the CIGAR is just a count of matches, built without the runs.
  if (soRead.size() == soGenome.size() && !std::memchr(soRead.data(), '-', soRead.size()) &&
      !std::memchr(soGenome.data(), '-', soGenome.size())) {
    // no pads: every column is a match
    nLeadingClip = 0;
    return std::to_string(soRead.size()) + 'M';
  }
  for (size_t n = 0; n < soRead.size(); ++n) {
    const bool bRead = soRead[n] != '-', bGenome = soGenome[n] != '-';
    char c;
    if (bRead && bGenome) c = 'M';
    else if (bRead) c = 'I';
    else if (bGenome) c = 'D';
    else throwFailedAssertion(szSource, 70, "false");
    if (aRuns.empty() || aRuns.back().c != c) aRuns.push_back({c, 0});
    ++aRuns.back().n;
  }
  // No columns at all give "0M".
  if (aRuns.empty()) aRuns.push_back({'M', 0});
  nLeadingClip = 0;
  if (aRuns.front().c == 'I') {
    aRuns.front().c = 'S';
    nLeadingClip = aRuns.front().n;
  }
  if (aRuns.back().c == 'I') aRuns.back().c = 'S';
  std::string soCigar;
  for (const run& r : aRuns) {
    soCigar += std::to_string(r.n);
    soCigar += r.c;
  }
  return soCigar;
}

char cTarvexPairCategory(const tarvexMate& m1, const tarvexMate& m2) {
  const int64_t S1 = m1.lUnclippedStart, S2 = m2.lUnclippedStart;
  // A mate's span on the genome is its unclipped start plus the genome's non-pad columns, minus
  // one.
  const int64_t E1 = S1 + nGetNumberOfNonPads(m1.soPaddedGenome) - 1;
  const int64_t E2 = S2 + nGetNumberOfNonPads(m2.soPaddedGenome) - 1;
  bool bConsistent;
  // Overlapping mates are consistent when their strands differ; separate mates only when the one
  // with the smaller coordinate is forward and the other reverse.
  if (S1 <= E2 && S2 <= E1) {
    bConsistent = m1.bComplemented != m2.bComplemented;
  } else {
    const bool bMate1Smaller = m1.lGenomic < m2.lGenomic;
    const tarvexMate& smaller = bMate1Smaller ? m1 : m2;
    const tarvexMate& other = bMate1Smaller ? m2 : m1;
    bConsistent = !smaller.bComplemented && other.bComplemented;
  }
  if (!bConsistent) return 'i';
  // With mate 1 forward at 1000 and mate 2 reverse ending at 1299, the insert is 1299 - 1000 + 1 =
  // 300: 'r' when at least both spans, 's' when shorter, 'i' above 1000 or at 0 or below.
  const int64_t lInsert = m1.bComplemented ? E1 - S2 + 1 : E2 - S1 + 1;
  if (lInsert > 1000 || lInsert <= 0) return 'i';
  return lInsert >= std::max(m1.lSpan, m2.lSpan) ? 'r' : 's';
}

}  // namespace

namespace {
// As made, but keeping the room of its texts.
void resetMate(tarvexMate& m) {
  m.soChromosome.clear();
  m.lChrPos = 0;
  m.lGenomic = 0;
  m.bComplemented = false;
  m.nMappingScore = 0;
  m.soPaddedRead.clear();
  m.soPaddedQualities.clear();
  m.soPaddedGenome.clear();
  m.soCigar.clear();
  m.lUnclippedStart = 0;
  m.cPairCategory = 'u';
  m.soRead.clear();
  m.soQualities.clear();
  m.lSpan = 0;
  m.bHasRecord = false;
}
}  // namespace

namespace {
// Whether a SAM CIGAR is made of lengths of 1 or more with the operations
// M, I, D and S, and the number of read bases it covers.
bool bCigarOfMatchesClipsAndIndels(const std::string& soCigar, int64_t& lReadBases) {
  lReadBases = 0;
  if (soCigar.empty()) return false;
  int64_t lLength = 0;
  bool bDigits = false;
  for (const char c : soCigar) {
    if (c >= '0' && c <= '9') {
      lLength = lLength * 10 + (c - '0');
      if (lLength > 1000000) return false;  // no read is anywhere near this long
      bDigits = true;
      continue;
    }
    if (!bDigits || lLength == 0 || (c != 'M' && c != 'I' && c != 'D' && c != 'S')) return false;
    if (c != 'D') lReadBases += lLength;
    lLength = 0;
    bDigits = false;
  }
  return !bDigits;
}

// The genomic coordinate of a SAM line and that of its unclipped start.
void setGenomic(bwaLine& line, const std::string& soLine) {
  if (line.bMapped) {
    // bFindGenomic turns chromosome and position into one genomic coordinate; when that fails, a
    // second lookup at position 1 tells an unknown chromosome from a position past the
    // chromosome's end, so the right message is given.
    if (!bFindGenomic(line.soChromosome, line.lPosition, line.lGenomic)) {
      int64_t lFirst = 0;
      if (!bFindGenomic(line.soChromosome, 1, lFirst))
        refuseSamLine(soLine, "places it on chromosome " + line.soChromosome +
                                  ", but couldn't find chromosome " + line.soChromosome +
                                  " in the read mapper's chromosome table",
                      170);
      refuseSamLine(soLine, "places it at position " + std::to_string(line.lPosition) + " of chromosome " +
                                line.soChromosome + ", beyond the chromosome's end in the read mapper's "
                                "chromosome table",
                    172);
    }
    line.lUnclippedStart = line.lGenomic;
    size_t nPos = 0;
    char c;
    int n;
    // Only a soft clip at the very start of the CIGAR moves the unclipped start back.
    if (bMoreTokens(line.soCigar, nPos, c, n) && c == 'S') line.lUnclippedStart -= n;
  } else {
    // Unmapped reads get -1 for both coordinates.
    line.lGenomic = line.lUnclippedStart = -1;
  }
}
}  // namespace

void parseTarvexLinePlaces(const std::string& soLine, std::string& soName, bool abPlaced[2]) {
  thread_local std::vector<std::string_view> aTokens;  // reused by each thread
  // the name and the places of the first two records are most often all
  // that is wanted: the words after them are split only when not
  const size_t nFirstWords = 11;
  splitWordViews(soLine, aTokens, nFirstWords);
  soName.clear();
  abPlaced[0] = abPlaced[1] = false;
  if (aTokens.empty()) return;
  soName.assign(aTokens[0]);
  bool abHasRecord[2] = {false, false};
  for (size_t i = 1;; i += 6) {
    if (i + 3 >= aTokens.size()) {
      // a mate's first record may lie further on
      if (aTokens.size() < nFirstWords || (abHasRecord[0] && abHasRecord[1])) break;
      if (aTokens.size() == nFirstWords) splitWordViews(soLine, aTokens);
      if (i + 3 >= aTokens.size()) break;
    }
    if (abHasRecord[0] && abHasRecord[1]) break;
    const int64_t lStart = lRecordNumber(aTokens[i + 1], soLine);
    const int64_t lEnd = lRecordNumber(aTokens[i + 2], soLine);
    // The record whose smaller read end is 1 belongs to mate 1 (index 0); any other belongs to
    // mate 2, and later records of a mate already seen are skipped.
    const int nMate = std::min(lStart, lEnd) == 1 ? 0 : 1;
    if (abHasRecord[nMate]) continue;
    abHasRecord[nMate] = true;
    const std::string soRefPos(aTokens[i + 3]);
    if (soRefPos == "0") continue;
    const size_t nColon = soRefPos.find(':');
    // A "chromosome:position" place is judged by the number after the colon; a mate is placed when
    // its position is above 0, and "0" leaves it unplaced.
    if (nColon != std::string::npos) abPlaced[nMate] = lNumber(soRefPos.substr(nColon + 1)) > 0;
    else abPlaced[nMate] = lNumber(soRefPos) > 0;
  }
}

namespace {
// The encoded characters whose column is a pad in both the read and the
// genome, as the decoding gives them.
struct padTable {
  bool ab[256];
  int nPads = 0;     // how many characters there are
  char cOnly = 0;    // the character, when there is one
  padTable() {
    std::string soRead, soGenome;
    for (int c = 0; c < 256; ++c) {
      const char ch = (char)c;
      // Each byte value is decoded alone to see whether it gives a column padded on both sides.
      decodeTarvexBases(&ch, 1, soRead, soGenome);
      ab[c] = soRead[0] == '-' && soGenome[0] == '-';
      if (ab[c]) {
        ++nPads;
        cOnly = ch;
      }
    }
  }
  bool bAnyIn(const char* p, size_t n) const {
    // (a missing word has no characters, and no place: memchr may not be
    // given it)
    if (nPads == 0 || n == 0) return false;
    // With exactly one such byte value, one memchr over the word replaces the per-byte lookup.
    if (nPads == 1) return std::memchr(p, cOnly, n) != nullptr;
    for (size_t k = 0; k < n; ++k)
      if (ab[(unsigned char)p[k]]) return true;
    return false;
  }
};
const padTable padOnBothSides;
}  // namespace

void parseTarvexLine(const std::string& soLine, tarvexPairLine& pair, bool bPlacesOnly) {
  pair.soName.clear();
  pair.nNumberOfMappedReads = 0;
  resetMate(pair.aMate[0]);
  resetMate(pair.aMate[1]);
  thread_local std::vector<std::string_view> aTokens;  // reused by each thread
  // Unlike parseTarvexLinePlaces, the whole line is split, since every record is checked.
  splitWordViews(soLine, aTokens);
  if (aTokens.empty()) return;
  pair.soName.assign(aTokens[0]);
  auto token = [&](size_t n) -> std::string_view { return n < aTokens.size() ? aTokens[n] : std::string_view(); };
  for (size_t i = 1; i < aTokens.size(); i += 6) {
    // Every record needs its six fields: score, read start, read end, position, encoded alignment
    // and qualities.
    if (i + 5 >= aTokens.size())
      refusePairLine(soLine,
                     "ends within an alignment record: after the name, each record has 6 fields (mapping score, "
                     "read start, read end, position, alignment and qualities), but the line has " +
                         std::to_string(aTokens.size() - 1) + " fields",
                     120);
    const int64_t lScore = lRecordNumber(token(i), soLine);
    const int64_t lStart = lRecordNumber(token(i + 1), soLine);
    const int64_t lEnd = lRecordNumber(token(i + 2), soLine);
    const std::string soRefPos(token(i + 3));
    tarvexMate& m = pair.aMate[std::min(lStart, lEnd) == 1 ? 0 : 1];
    if (m.bHasRecord) continue;
    m.bHasRecord = true;
    // A record whose start exceeds its end is on the reverse strand: start 100 and end 1 give a
    // complemented mate 1 with a span of 100.
    m.bComplemented = lStart > lEnd;
    m.lSpan = (lStart > lEnd ? lStart - lEnd : lEnd - lStart) + 1;
    m.nMappingScore = nClampedInt(lScore);
    // Numbered from 1 for the messages.
    const int nMate = std::min(lStart, lEnd) == 1 ? 1 : 2;
    if (soRefPos == "0") {
      m.soChromosome.clear();
      m.lChrPos = 0;
      m.lGenomic = 0;
    } else {
      // a genomic coordinate (the chromosome:position form is not compared)
      int64_t lGenomic = 0;
      // Only the plain genomic form is accepted here: digits without a sign, fitting in 64 bits,
      // from 1 up, and then within a chromosome of the mapper's table.
      if (!bIsNumeric(soRefPos) || soRefPos[0] == '-' || !bWholeNumber(soRefPos, lGenomic) || lGenomic < 1)
        refusePairLine(soLine,
                       "gives mate " + std::to_string(nMate) + " the position " + soRefPos +
                           ", which is not a genomic coordinate (a number from 1 on, or 0 for a mate not placed)",
                       140);
      if (!bIsOnTableChromosome(lGenomic))
        refusePairLine(soLine,
                       "gives mate " + std::to_string(nMate) + " the position " + soRefPos +
                           ", which lies on no chromosome of the read mapper's chromosome table",
                       142);
      ++pair.nNumberOfMappedReads;
      m.lGenomic = lGenomic;
      // lChrPos is set to -1 when a genomic coordinate was given.
      m.lChrPos = -1;
      m.soChromosome.clear();
    }
    // the encoded alignment as far as a first NUL, like any C string
    const std::string_view soEncoded = token(i + 4);
    const size_t nNul = soEncoded.find('\0');
    const size_t nEncoded = nNul == std::string_view::npos ? soEncoded.size() : nNul;
    // no column may be a pad on both sides, which only some characters decode to
    if (padOnBothSides.bAnyIn(soEncoded.data(), nEncoded))
      refusePairLine(soLine, "has a column of mate " + std::to_string(nMate) +
                                 "'s alignment that is a gap in both the read and the genome", 70);
    // Each alignment column needs exactly one quality character.
    if (token(i + 5).size() != nEncoded)
      refusePairLine(soLine, "has " + std::to_string(nEncoded) + " alignment columns of mate " +
                                 std::to_string(nMate) + " but " + std::to_string(token(i + 5).size()) +
                                 " qualities: each column has one",
                     300);
    // Placement-only parsing still validates each record but skips decoding and everything derived
    // from it.
    if (bPlacesOnly) continue;
    decodeTarvexBases(soEncoded.data(), nEncoded, m.soPaddedRead, m.soPaddedGenome);
    if (m.soPaddedRead.size() != m.soPaddedGenome.size())
      throwFailedAssertion(szSource, 150, "soReadBases.length() == soGenomicBases.length()");
    int nLeadingClip = 0;
    m.soCigar = soCigarOfColumns(m.soPaddedRead, m.soPaddedGenome, nLeadingClip);
    m.soPaddedQualities.assign(token(i + 5));
    // The unclipped start lies before the genomic coordinate by the leading soft clip.
    m.lUnclippedStart = m.lGenomic - nLeadingClip;
  }
  tarvexMate& m1 = pair.aMate[0];
  tarvexMate& m2 = pair.aMate[1];
  // A mate counts as unmapped only when both its coordinate and its chromosome position are 0.
  const bool bUnmapped1 = m1.lGenomic == 0 && m1.lChrPos == 0;
  const bool bUnmapped2 = m2.lGenomic == 0 && m2.lChrPos == 0;
  if (!bUnmapped1 && !bUnmapped2) {
    if (m1.lGenomic == 0 && m2.lChrPos == 0) throwFailedAssertion(szSource, 165, "nChrPos2 != 0");
    if (m1.lGenomic != 0 && m2.lGenomic == 0) throwFailedAssertion(szSource, 167, "lGenomic2 != 0");
  }
  if (!m1.soChromosome.empty()) throwFailedAssertion(szSource, 170, "soChromosome1.bIsNull()");
  if (!m2.soChromosome.empty()) throwFailedAssertion(szSource, 171, "soChromosome2.bIsNull()");
  const int64_t G1 = m1.lGenomic, G2 = m2.lGenomic;
  // The category comes from cTarvexPairCategory only when both mates are placed; otherwise it is
  // set directly from which mates are placed.
  if (bPlacesOnly) {
    // no pair categories
  } else if (G1 <= 0 && G2 <= 0) {
    m1.cPairCategory = m2.cPairCategory = 'u';
  } else if (G1 <= 0) {
    m1.cPairCategory = 'i';
    m2.cPairCategory = 'u';
  } else if (G2 <= 0) {
    m1.cPairCategory = 'u';
    m2.cPairCategory = 'i';
  } else {
    m1.cPairCategory = m2.cPairCategory = cTarvexPairCategory(m1, m2);
  }
  // The number of placed mates counted while parsing must agree with the number of nonzero
  // coordinates.
  const int nMapped2 = (G1 != 0 ? 1 : 0) + (G2 != 0 ? 1 : 0);
  if (pair.nNumberOfMappedReads != nMapped2)
    throwFailedAssertion(szSource, 190, "nNumberOfMappedReads == nNumberOfMappedReads2");
  if (bPlacesOnly) return;
  // Removes the pad columns from each read together with their qualities, and turns each base with
  // quality '!' into N: padded "AC-G" with qualities "I!#I" gives "ANG" with "I!I".
  for (tarvexMate& m : pair.aMate) {
    const size_t nColumns = m.soPaddedRead.size(), nQualities = m.soPaddedQualities.size();
    m.soRead.resize(nColumns);
    m.soQualities.resize(nColumns);
    const char* pRead = m.soPaddedRead.data();
    const char* pQualities = m.soPaddedQualities.data();
    size_t nBases = 0, nWithQuality = 0;
    // The fast path applies when there are no pads and every column has a quality, so bases and
    // qualities are copied whole and only the '!' positions are rewritten.
    if (nQualities >= nColumns && !std::memchr(pRead, '-', nColumns)) {
      // no pads and a quality for every column: the read as it is, with N
      // for each base of quality '!'
      std::memcpy(&m.soRead[0], pRead, nColumns);
      std::memcpy(&m.soQualities[0], pQualities, nColumns);
      const char* pEnd = pQualities + nColumns;
      for (const char* p = pQualities; (p = static_cast<const char*>(std::memchr(p, '!', (size_t)(pEnd - p))));
           ++p)
        m.soRead[(size_t)(p - pQualities)] = 'N';
      nBases = nWithQuality = nColumns;
    }
    for (size_t n = nBases; n < nColumns; ++n) {
      if (pRead[n] == '-') continue;
      const bool bHasQuality = n < nQualities;
      m.soRead[nBases++] = bHasQuality && pQualities[n] == '!' ? 'N' : pRead[n];
      if (bHasQuality) m.soQualities[nWithQuality++] = pQualities[n];
    }
    m.soRead.resize(nBases);
    m.soQualities.resize(nWithQuality);
    // qualities beyond the alignment columns stay, so that the lengths disagree
    if (m.soPaddedQualities.size() > m.soPaddedRead.size())
      m.soQualities += m.soPaddedQualities.substr(m.soPaddedRead.size());
  }
}

std::string soGetTarvexLineWithChromosomePositions(const std::string& soLine, int64_t lGenomic1,
                                                   int64_t lGenomic2) {
  std::string so = soLine;
  // A trailing line feed is dropped so the appended fields stay on the line.
  if (!so.empty() && so.back() == '\n') so.pop_back();
  for (int64_t lGenomic : {lGenomic1, lGenomic2}) {
    std::string soChromosome = "unmap";
    int64_t lPosition = 0;
    // For each mate " chromosome position" is appended, or " unmap 0" when the coordinate is 0 or
    // below.
    if (lGenomic > 0) genomicToChrAndChrPos(lGenomic, soChromosome, lPosition);
    so += " " + soChromosome + " " + std::to_string(lPosition);
  }
  return so;
}

bool bBwaLineHasFwdOrRevNotBoth(const std::string& soLine) {
  return bBwaLineHasFwdOrRevNotBoth(soLine.data(), soLine.size());
}

namespace {

// The first two words of the first nSize characters; how many there are.
size_t nFirstTwoWords(const char* p, size_t nSize, std::string_view aWords[2]) {
  size_t nWords = 0;
  forEachWord(p, nSize, [&](size_t nStart, size_t nLength) {
    aWords[nWords++] = std::string_view(p + nStart, nLength);
    // Stops after the second word, so a long line is not scanned past its flag.
    return nWords < 2;
  });
  return nWords;
}

}  // namespace

bool bBwaLineHasFwdOrRevNotBoth(const char* p, size_t nLength) {
  // the second word within the first 4096 characters
  const size_t nSize = std::min<size_t>(nLength, 4096);
  std::string_view aWords[2];
  const size_t nWords = nFirstTwoWords(p, nSize, aWords);
  int64_t lFlag = 0;
  bool bNumber = false;
  if (nWords == 2) {
    // a word cut at the limit is a number only as far as it goes
    const std::string soWord(aWords[1]);
    bNumber = bWholeNumber(soWord, lFlag);
  }
  if (!bNumber) {
    const std::string soLine(p, nLength);
    if (nWords < 2) refuseSamLine(soLine, "has no flag after the read's name", 220);
    refuseSamLine(soLine, "has the flag " + std::string(aWords[1]) + ", which is not a number", 220);
  }
  // True when exactly one of the first-in-pair (0x40) and second-in-pair (0x80) bits is set: flag
  // 99 has only 0x40 and gives true, while 0xC0 gives false.
  return ((lFlag & 0x40) != 0) != ((lFlag & 0x80) != 0);
}

namespace {
void parseBwaLineFields(const std::string& soLine, bwaLine& line, bool bParseUnmapped, bool bPlaceOnly) {
  // as made, keeping the room of its texts
  line.bMapped = false;
  line.nMappingQuality = 0;
  line.soChromosome.clear();
  line.lPosition = 0;
  line.bComplemented = false;
  line.soReadName.clear();
  line.nMate = 3;
  line.soCigar.clear();
  line.soBases.clear();
  line.soQualities.clear();
  line.nXM = -1;
  line.soMD.clear();
  line.lGenomic = -1;
  line.lUnclippedStart = -1;
  line.nNM = -1;
  line.cPairCategory = 'u';
  line.nReadLength = 0;
  thread_local std::vector<std::string_view> aTokens;  // reused by each thread
  // Placement-only parsing needs just the first six words, up to the CIGAR.
  splitWordViews(soLine, aTokens, bPlaceOnly ? 6 : (size_t)-1);
  auto token = [&](size_t n) -> std::string_view { return n < aTokens.size() ? aTokens[n] : std::string_view(); };
  line.soReadName.assign(token(0));
  // The flag is read leniently: a non-numeric flag reads as 0, which makes the read mapped and
  // neither mate.
  const int64_t lFlag = lNumberOfWord(token(1));
  line.bComplemented = (lFlag & 0x10) != 0;
  // Mate 3 means neither pair bit is set; such a line is printed to the mapper output stream and
  // parsing goes on.
  line.nMate = (lFlag & 0x40) ? 1 : (lFlag & 0x80) ? 2 : 3;
  if (line.nMate == 3) std::fprintf(pMapperOut(), "not 1st or 2nd read in a pair %s", soLine.c_str());
  line.bMapped = (lFlag & 0x4) == 0;
  if (!line.bMapped) {
    line.soChromosome.clear();
    line.lPosition = 0;
    line.nMappingQuality = 0;
    // Unmapped reads stop here unless bParseUnmapped asks for their bases and qualities too.
    if (!bParseUnmapped) return;
  }
  if (aTokens.size() < (bPlaceOnly ? 6u : 11u))
    refuseSamLine(soLine, "has " + std::to_string(aTokens.size()) +
                              " fields, but a SAM line has at least 11 (QNAME, FLAG, RNAME, POS, MAPQ, CIGAR, RNEXT, "
                              "PNEXT, TLEN, SEQ and QUAL)",
                  210);
  line.soChromosome.assign(token(2));
  line.lPosition = lNumberOfWord(token(3));
  line.nMappingQuality = nClampedInt(lNumberOfWord(token(4)));
  line.soCigar.assign(token(5));
  int64_t lCigarLength = 0;
  if (line.bMapped) {
    int64_t lPosition = 0;
    // A mapped read must have a position from 1 on and a CIGAR of positive-length M, I, D and S
    // runs; lCigarLength keeps its read-base count for the check against the bases below.
    if (!bWholeNumberWord(token(3), lPosition) || lPosition < 1)
      refuseSamLine(soLine, "gives the mapped read the position " + std::string(token(3)) +
                                ", which is not a position on a chromosome (a number from 1 on)",
                    212);
    if (!bCigarOfMatchesClipsAndIndels(line.soCigar, lCigarLength))
      refuseSamLine(soLine, "gives the mapped read the CIGAR " + line.soCigar +
                                ", which is not a series of lengths with the operations M, I, D and S",
                    214);
  }
  convertTerminalIToS(line.soCigar);
  if (bPlaceOnly) {
    line.nReadLength = nGetReadLengthFromCigar(line.soCigar);
    setGenomic(line, soLine);
    return;
  }
  // TLEN drives the pair category; it is read leniently, so a non-numeric TLEN gives 0 and the
  // category 'i'.
  const int64_t T = lNumberOfWord(token(8));
  line.nReadLength = nGetReadLengthFromCigar(line.soCigar);
  const int64_t L = line.nReadLength;
  const bool bOwn = (lFlag & 0x10) != 0, bMate = (lFlag & 0x20) != 0;
  const int64_t lAbsT = T < 0 ? -T : T;
  // A mate reported unmapped (0x8) gives 'u'. Otherwise the strands must fit: when |TLEN| is at
  // most the read length they must differ, and otherwise the leftmost read (TLEN > 0) must be
  // forward with its mate reverse. Flag 99 with TLEN 300 and length 100 is consistent and gives
  // 'r' since 300 >= 100; an inconsistent pair, |TLEN| above 1000 or TLEN 0 give 'i'.
  if (lFlag & 0x8) {
    line.cPairCategory = 'u';
  } else {
    bool bConsistent;
    if (lAbsT <= L) bConsistent = bOwn != bMate;
    else if (T > 0) bConsistent = !bOwn && bMate;
    else bConsistent = bOwn && !bMate;
    if (!bConsistent || lAbsT > 1000 || T == 0) line.cPairCategory = 'i';
    else line.cPairCategory = lAbsT >= L ? 'r' : 's';
  }
  line.soBases.assign(token(9));
  // most reads are in upper case already: they are looked at in one sweep first
  bool bAnyToRaise = false;
  // Bytes of 0x80 and above are passed to toupper too, so their handling follows the current
  // locale.
  for (const char c : line.soBases) bAnyToRaise |= (c >= 'a' && c <= 'z') || (unsigned char)c >= 0x80;
  if (bAnyToRaise)
    for (char& c : line.soBases)
      if ((c >= 'a' && c <= 'z') || (unsigned char)c >= 0x80) c = (char)std::toupper((unsigned char)c);
  line.soQualities.assign(token(10));
  if (line.soQualities.size() != line.soBases.size())
    refuseSamLine(soLine, "has " + std::to_string(line.soBases.size()) + " bases but " +
                              std::to_string(line.soQualities.size()) + " qualities",
                  216);
  // For a mapped read the CIGAR must cover exactly the bases given.
  if (line.bMapped && lCigarLength != (int64_t)line.soBases.size())
    refuseSamLine(soLine, "has the CIGAR " + std::string(token(5)) + " of " + std::to_string(lCigarLength) +
                              " read bases, but the read has " + std::to_string(line.soBases.size()),
                  218);
  // Tags are matched by their five-character prefix including the type, so "XM:i:" but not
  // "XM:Z:"; a tag given twice keeps its last value.
  auto bTag = [](std::string_view so, const char* szTag) {
    return so.size() >= 5 && std::memcmp(so.data(), szTag, 5) == 0;
  };
  for (size_t n = 11; n < aTokens.size(); ++n) {
    const std::string_view so = aTokens[n];
    if (bTag(so, "XM:i:")) line.nXM = nClampedInt(lNumberOfWord(so.substr(5)));
    else if (bTag(so, "MD:Z:")) line.soMD.assign(so.substr(5));
    else if (bTag(so, "NM:i:")) line.nNM = nClampedInt(lNumberOfWord(so.substr(5)));
  }
  // Runs last because the unclipped start needs the CIGAR.
  setGenomic(line, soLine);
}
}  // namespace

void parseBwaLine(const std::string& soLine, bwaLine& line, bool bParseUnmapped) {
  parseBwaLineFields(soLine, line, bParseUnmapped, false);
}

void parseBwaLinePlace(const std::string& soLine, bwaLine& line) { parseBwaLineFields(soLine, line, false, true); }

// Reads only the name and flag, without any checks; a missing flag reads as 0, giving mate 3 and a
// mapped read.
void parseBwaLineNameAndFlag(const std::string& soLine, bwaLine& line) {
  const char* p = soLine.data();
  const size_t nSize = soLine.size();
  std::string_view aWords[2];
  nFirstTwoWords(p, nSize, aWords);
  line.soReadName.assign(aWords[0]);
  const int64_t lFlag = lNumberOfWord(aWords[1]);
  line.bComplemented = (lFlag & 0x10) != 0;
  line.nMate = (lFlag & 0x40) ? 1 : (lFlag & 0x80) ? 2 : 3;
  if (line.nMate == 3) std::fprintf(pMapperOut(), "not 1st or 2nd read in a pair %s", soLine.c_str());
  line.bMapped = (lFlag & 0x4) == 0;
}

readAlignments::readAlignments(const std::string& soBwaReadBases, const std::string& soTvxReadBases,
                               const std::string& soBwaReadQualities, const std::string& soTvxReadQualities,
                               const std::string& soBwaCigar, const std::string& soTvxCigar, int64_t lBwaGenomic,
                               int64_t lTvxGenomic, int64_t lBwaGenomicUnclipped, int64_t lTvxGenomicUnclipped,
                               const std::string& soBwaLine, const std::string& soTvxLine, bool bBwaComplemented,
                               bool bTvxComplemented, bool bRelaxChecking)
    : soBwaReadBases_(soBwaReadBases),
      soTvxReadBases_(soTvxReadBases),
      soBwaReadQualities_(soBwaReadQualities),
      soTvxReadQualities_(soTvxReadQualities),
      soBwaCigar_(soBwaCigar),
      soTvxCigar_(soTvxCigar),
      lBwaGenomic_(lBwaGenomic),
      lTvxGenomic_(lTvxGenomic),
      lBwaGenomicUnclipped_(lBwaGenomicUnclipped),
      lTvxGenomicUnclipped_(lTvxGenomicUnclipped),
      soBwaLine_(soBwaLine),
      soTvxLine_(soTvxLine),
      bBwaComplemented_(bBwaComplemented),
      bTvxComplemented_(bTvxComplemented) {
  // Each side must have one quality per base before the two sides are compared.
  if (soTvxReadBases_.size() != soTvxReadQualities_.size())
    refusePairLine(soTvxLine_, "has a mate of " + std::to_string(soTvxReadBases_.size()) + " bases but " +
                                   std::to_string(soTvxReadQualities_.size()) + " qualities", 300);
  if (soBwaReadBases_.size() != soBwaReadQualities_.size())
    refuseSamLine(soBwaLine_, "has " + std::to_string(soBwaReadBases_.size()) + " bases but " +
                                  std::to_string(soBwaReadQualities_.size()) + " qualities", 302);
  if (soTvxReadBases_.find('-') != std::string::npos)
    throwFailedAssertion(szSource, 304, "!soTvxReadBases_.bContainsChar( '-' )");
  // the two lines of one mate, which disagree on what the read is
  auto refuseBoth = [&](const std::string& soWhat, int nLine) {
    throw badMapperLine("read " + soNameOf(soBwaLine_) + " " + soWhat, soBwaLine_, soTvxLine_, nLine);
  };
  // The bases and qualities of the two lines are compared only when both lines give the read on
  // the same strand and neither is empty.
  if (bBwaComplemented_ == bTvxComplemented_ && !soBwaReadBases_.empty() && !soTvxReadBases_.empty()) {
    if (soBwaReadBases_ != soTvxReadBases_) {
      bool bOk = soBwaReadBases_.size() == soTvxReadBases_.size();
      for (size_t n = 0; bOk && n < soBwaReadBases_.size(); ++n) {
        const char b = soBwaReadBases_[n], t = soTvxReadBases_[n];
        // An X on either side matches any base; with bRelaxChecking, tarvex quality '!' or base N
        // is accepted too.
        if (b == t || b == 'X' || t == 'X') continue;
        if (bRelaxChecking && (soTvxReadQualities_[n] == '!' || t == 'N')) continue;
        bOk = false;
      }
      if (!bOk) {
        std::fprintf(pMapperMessages(), "difference between bwa and tarvex read bases\n%s\n%s\nbwa line: %s\ntvx line: %s\n",
                     soBwaReadBases_.c_str(), soTvxReadBases_.c_str(), soBwaLine_.c_str(), soTvxLine_.c_str());
        std::fflush(pMapperMessages());
        if (soBwaReadBases_.size() != soTvxReadBases_.size())
          refuseBoth("has " + std::to_string(soBwaReadBases_.size()) + " bases on its SAM line but " +
                         std::to_string(soTvxReadBases_.size()) + " on its pair line: the two files are not of the "
                         "same reads",
                     320);
        refuseBoth("has other bases on its SAM line than on its pair line: the two files are not of the same reads",
                   320);
      }
    }
    if (soBwaReadQualities_ != soTvxReadQualities_) {
      if (soTvxReadQualities_.size() != soBwaReadQualities_.size())
        refuseBoth("has " + std::to_string(soBwaReadQualities_.size()) + " qualities on its SAM line but " +
                       std::to_string(soTvxReadQualities_.size()) + " on its pair line: the two files are not of the "
                       "same reads",
                   325);
      for (size_t n = 0; n < soBwaReadQualities_.size(); ++n) {
        const char b = soBwaReadQualities_[n], t = soTvxReadQualities_[n];
        if (b == t) continue;
        // Quality differences are ignored where the SAM base is N or X, and with bRelaxChecking
        // where tarvex's quality is '!'.
        if (soBwaReadBases_[n] == 'N' || soBwaReadBases_[n] == 'X') continue;
        if (bRelaxChecking && t == '!') continue;
        std::fprintf(pMapperMessages(),
                     "bad disagreement point A at n = %d bwa: %c %d tvx: %c %d\n"
                     "difference between bwa and tarvex read qualities\nbwa: %s\ntvx: %s\n"
                     "bwa line: %s\ntvx line: %s\n",
                     (int)n, b, (int)(unsigned char)b, t, (int)(unsigned char)t, soBwaReadQualities_.c_str(),
                     soTvxReadQualities_.c_str(), soBwaLine_.c_str(), soTvxLine_.c_str());
        std::fflush(pMapperMessages());
        refuseBoth("has other qualities on its SAM line than on its pair line: the two files are not of the same "
                   "reads",
                   340);
      }
    }
  }
  getQualityUnclipped(soBwaReadQualities_, n1HighQualityLeftBwa_, n1HighQualityRightBwa_);
  // A left end of -1 from getQualityUnclipped means there is no high-quality segment; "big enough"
  // means more than 40 bases.
  bHasHighQuality_ = n1HighQualityLeftBwa_ != -1;
  bHasBigEnoughHighQuality_ = bHasHighQuality_ && n1HighQualityRightBwa_ - n1HighQualityLeftBwa_ + 1 > 40;
  getQualityUnclipped(soTvxReadQualities_, n1HighQualityLeftTvx_, n1HighQualityRightTvx_);
  const bool bBwaHasX = soBwaReadBases_.find('X') != std::string::npos;
  // Copies tarvex's segment into SAM coordinates, mirrored when the strands differ: with 100
  // bases, tarvex 5..60 becomes 100 - 60 + 1 = 41 to 100 - 5 + 1 = 96.
  auto takeTvxSegment = [&]() {
    if (bBwaComplemented_ == bTvxComplemented_) {
      n1HighQualityLeftBwa_ = n1HighQualityLeftTvx_;
      n1HighQualityRightBwa_ = n1HighQualityRightTvx_;
    } else {
      const int L = (int)soTvxReadBases_.size();
      n1HighQualityLeftBwa_ = L - n1HighQualityRightTvx_ + 1;
      n1HighQualityRightBwa_ = L - n1HighQualityLeftTvx_ + 1;
    }
    if (!(1 <= n1HighQualityLeftBwa_)) throwFailedAssertion(szSource, 360, "1 <= n1HighQualityLeftBwa_");
    if (!(n1HighQualityLeftBwa_ <= n1HighQualityRightBwa_))
      throwFailedAssertion(szSource, 362, "n1HighQualityLeftBwa_ <= n1HighQualityRightBwa_");
    if (!(n1HighQualityRightBwa_ <= (int)soBwaReadBases_.size()))
      throwFailedAssertion(szSource, 364, "n1HighQualityRightBwa_ <= soBwaReadBases_.length()");
  };
  const bool bTvxHas = n1HighQualityLeftTvx_ != -1;
  // A SAM read with X bases and no segment of its own takes tarvex's segment; any other case where
  // only one side has a segment fails an assertion.
  if (!bHasHighQuality_ && bTvxHas && bBwaHasX) {
    takeTvxSegment();
    bHasHighQuality_ = true;
  } else if (bHasHighQuality_ != bTvxHas) {
    std::fprintf(pMapperMessages(),
                 "bwa/tarvex, only one has high quality segment. \n"
                 "n1HighQualityLeftBwa_ = %d n1HighQualityRightBwa_ = %d\n"
                 "n1HighQualityLeftTvx_ = %d n1HighQualityRightTvx_ = %d\nbwa line: %s\ntvx line: %s\n",
                 n1HighQualityLeftBwa_, n1HighQualityRightBwa_, n1HighQualityLeftTvx_, n1HighQualityRightTvx_,
                 soBwaLine_.c_str(), soTvxLine_.c_str());
    std::fflush(pMapperMessages());
    throwFailedAssertion(szSource, 375, "bHasHighQuality_ == ( n1HighQualityLeftTvx_ != -1 )");
  }
  if (bHasHighQuality_) {
    // Segments of different lengths are tolerated only when the SAM read has X bases, and then
    // tarvex's segment replaces the SAM one.
    if (n1HighQualityRightBwa_ - n1HighQualityLeftBwa_ != n1HighQualityRightTvx_ - n1HighQualityLeftTvx_) {
      if (!bBwaHasX) {
        std::fprintf(pMapperMessages(),
                     "high quality segments of bwa: %d to %d\n                         tvx: %d to %d\n"
                     "bwa: %stvx: %s",
                     n1HighQualityLeftBwa_, n1HighQualityRightBwa_, n1HighQualityLeftTvx_, n1HighQualityRightTvx_,
                     soBwaLine_.c_str(), soTvxLine_.c_str());
        std::fflush(pMapperMessages());
        throwFailedAssertion(szSource, 385, "false");
      }
      takeTvxSegment();
    }
    soNewBwaCigar_ = soGetQualityClippedNewCigar(n1HighQualityLeftBwa_, n1HighQualityRightBwa_, soBwaCigar_);
    soNewTvxCigar_ = soGetQualityClippedNewCigar(n1HighQualityLeftTvx_, n1HighQualityRightTvx_, soTvxCigar_);
  }
  int nLeft = 0, nRight = 0;
  // The unclipped bounds are 1-based and run from one past the left clip count to the read length
  // minus the right clip count: 100 bases with clips of 3 and 5 give 4..95.
  getClipping(soBwaCigar_, nLeft, nRight);
  n1BwaUnclippedLeft_ = nLeft + 1;
  n1BwaUnclippedRight_ = (int)soBwaReadBases_.size() - nRight;
  getClipping(soTvxCigar_, nLeft, nRight);
  n1TvxUnclippedLeft_ = nLeft + 1;
  n1TvxUnclippedRight_ = (int)soTvxReadBases_.size() - nRight;
}
