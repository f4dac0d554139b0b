// trindle (stand-in): finds the similar regions of DNA sequences.
//
//   trindle <query fasta> [<subject fasta>] [options]
//
// Every sequence of the query file is compared, on both strands, with every
// sequence of the subject file; with one file, the sequences of that file are
// compared with each other and each with itself (a region is never reported
// against itself). The output goes to standard output:
//
//   the command line (the program name and its arguments, one blank between
//   them), then for every alignment found
//
//   ALIGNMENT score %subs %dels %ins query qstart qend (qafter) subject sstart send (safter)
//   ALIGNMENT score %subs %dels %ins query qstart qend (qafter) C subject (sbefore) sstart send
//
// Positions are 1-based and unpadded; the query positions ascend; qafter is
// the number of query bases after the alignment. In the second form (the
// query matches the reverse complement of the subject) the two subject
// positions are those paired with the query start and the query end, so the
// first is the higher, and sbefore is the number of subject bases before
// the lower one. The percentages count substituted, deleted (subject bases
// the query lacks) and inserted (query bases the subject lacks) bases per
// 100 aligned query bases. With -discrep_lists every alignment line is
// followed by one line per difference:
//
//   DISCREPANCY <type> <query position> <bases>(0) <subject position>
//
// type S (substitution), I or I-n (n query bases inserted), D or D-n (n
// subject bases missing from the query), walking the alignment along the
// query (and so down the subject for a complemented alignment). For an
// insertion the query position is its first inserted base and the subject
// position the last subject base walked before it; for a deletion the query
// position is the last query base walked before it and the subject position
// its first missing base. With -alignments the aligned rows follow each
// alignment line. A log of the run goes to <query fasta>.log.
//
// Options: -minmatch N (shortest exact word that starts an alignment,
// default 14), -minscore N (lowest score reported, default 30), -masklevel N
// (an alignment is reported when at most N per cent of its query bases lie in
// higher-scoring alignments of the same query; default 80, 101 reports all),
// -tags, -discrep_lists, -alignments; -bandwidth N (default 30). The other
// options of the family's comparison program (-penalty, -gap_init,
// -gap_ext, -forcelevel, -repeat_screen, -gap1_only, -raw, -word_raw, ...)
// are accepted and do not change the result.
//
// Scores: a matching base +1, a mismatch -2, a gap base -3. Alignments grow
// from exact words of the shortest length by banded extension that stops
// once the score falls 60 below the best; the rows are then made by the
// system's banded global alignment of the two regions.
//
// The queries are aligned on as many threads as sorvel loads with (the
// variable SORVEL_THREADS, else the cores the program may use); the output
// is the same with any number.
//
// The exit status is 0 when the files were read, 2 for a usage error or a
// file that cannot be read.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>


#include "baseTables.h"
#include "getAlignmentBanded.h"
#include "orderedWork.h"
#include "rwcstring.h"
#include "vek_exception.h"
#include "xDropExtension.h"

namespace {

using namespace trindleAlignment;

const int nMaxWordOccurrences = 2000;

struct options {
  std::vector<std::string> aFiles;
  int nMinMatch = 14;
  int nMinScore = 30;
  int nMaskLevel = 80;
  int nBandWidth = 30;
  bool bDiscrepancyLists = false;
  bool bAlignments = false;
};

struct sequenceRecord {
  std::string soName;
  std::string soBases;  // lower case
};

struct alignment {
  int nQuery = 0;
  int nSubject = 0;
  bool bComplemented = false;
  // query positions (1-based, ascending) and the subject positions paired
  // with them
  int nQueryStart = 0, nQueryEnd = 0;
  int nSubjectAtQueryStart = 0, nSubjectAtQueryEnd = 0;
  int nScore = 0;
  int nSubstitutions = 0, nDeletions = 0, nInsertions = 0;
  std::string soQueryRow, soComparisonRow, soSubjectRow;  // walked along the query
};

[[noreturn]] void usageError(const std::string& soMessage) {
  std::cerr << "trindle: " << soMessage << "\n"
            << "usage: trindle <query fasta> [<subject fasta>] [-minmatch N] [-minscore N] [-masklevel N]\n"
            << "               [-bandwidth N] [-tags] [-discrep_lists] [-alignments]\n";
  exit(2);
}

bool bIsWholeNumber(const char* sz) {
  if (*sz == '-' || *sz == '+') ++sz;
  if (!*sz) return false;
  for (; *sz; ++sz)
    if (!isdigit(static_cast<unsigned char>(*sz))) return false;
  return true;
}

int nNumberOption(int argc, char** argv, int& i) {
  if (i + 1 >= argc || !bIsWholeNumber(argv[i + 1])) usageError(std::string(argv[i]) + " needs a whole number");
  errno = 0;
  const long l = strtol(argv[++i], nullptr, 10);
  if (errno || l < INT_MIN || l > INT_MAX) usageError(std::string(argv[i - 1]) + " is out of range");
  return static_cast<int>(l);
}

options parseOptions(int argc, char** argv) {
  options opt;
  // options that take a value but do not change what this program finds
  static const char* aszIgnoredWithValue[] = {"-penalty", "-gap_init", "-gap_ext", "-ins_gap_ext", "-del_gap_ext",
                                              "-forcelevel", "-repeat_screen", "-maxmatch", "-max_group_size",
                                              "-minmargin", "-indexwordsize", "-vector_bound", "-znm",
                                              "-word_raw_length", nullptr};
  for (int i = 1; i < argc; ++i) {
    const std::string so = argv[i];
    if (so.empty()) continue;
    if (so[0] != '-') {
      opt.aFiles.push_back(so);
      continue;
    }
    if (so == "-minmatch") {
      opt.nMinMatch = nNumberOption(argc, argv, i);
    } else if (so == "-minscore") {
      opt.nMinScore = nNumberOption(argc, argv, i);
    } else if (so == "-masklevel") {
      opt.nMaskLevel = nNumberOption(argc, argv, i);
    } else if (so == "-bandwidth") {
      opt.nBandWidth = std::max(1, std::min(nNumberOption(argc, argv, i), 1000));
    } else if (so == "-discrep_lists") {
      opt.bDiscrepancyLists = true;
    } else if (so == "-alignments") {
      opt.bAlignments = true;
    } else {
      bool bTakesValue = false;
      for (const char** p = aszIgnoredWithValue; *p; ++p)
        if (so == *p) bTakesValue = true;
      if (bTakesValue) {
        if (i + 1 >= argc) usageError(so + " needs a value");
        ++i;
      }
      // any other flag (-tags, -raw, -gap1_only, -word_raw, -screen ...) is
      // accepted as it is
    }
  }
  if (opt.aFiles.empty()) usageError("no input file");
  if (opt.aFiles.size() > 2) usageError("at most two input files");
  if (opt.nMinMatch < 1) usageError("-minmatch must be at least 1");
  return opt;
}

// The records of a FASTA file: the name is the header's first word, the
// bases every other line without white space, in lower case. The file is
// read whole and its lines found with memchr (a line at a time through a
// stream was a good part of a short run).
std::vector<sequenceRecord> readFasta(const std::string& soFile) {
  FILE* pFile = fopen(soFile.c_str(), "rb");
  if (!pFile) {
    std::cerr << "trindle: cannot open " << soFile << ": " << strerror(errno) << "\n";
    exit(2);
  }
  // the whole file, in one piece where its size is known
  std::string soText;
  struct stat st;
  if (fstat(fileno(pFile), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    soText.resize(size_t(st.st_size));
    soText.resize(fread(&soText[0], 1, soText.size(), pFile));
  }
  {
    std::vector<char> acBuffer(size_t(1) << 16);
    size_t n;
    while ((n = fread(acBuffer.data(), 1, acBuffer.size(), pFile)) > 0) soText.append(acBuffer.data(), n);
  }
  const bool bError = ferror(pFile) != 0;
  const int nError = errno;
  fclose(pFile);
  if (bError) {
    std::cerr << "trindle: cannot read " << soFile << ": " << strerror(nError) << "\n";
    exit(2);
  }
  std::vector<sequenceRecord> aRecords;
  bool bSpace[256];
  char acLower[256];
  for (int c = 0; c < 256; ++c) {
    bSpace[c] = isspace(c) != 0;
    acLower[c] = static_cast<char>(tolower(c));
  }
  const char* p = soText.data();
  const char* const pEnd = p + soText.size();
  while (p < pEnd) {
    const char* pNewline = static_cast<const char*>(memchr(p, '\n', size_t(pEnd - p)));
    const char* const pLineEnd = pNewline ? pNewline : pEnd;
    if (*p == '>') {
      // the header's first word
      const char* q = p + 1;
      while (q < pLineEnd && bSpace[static_cast<unsigned char>(*q)]) ++q;
      const char* r = q;
      while (r < pLineEnd && !bSpace[static_cast<unsigned char>(*r)]) ++r;
      sequenceRecord record;
      record.soName.assign(q, size_t(r - q));
      if (record.soName.empty()) record.soName = "unnamed";
      aRecords.push_back(std::move(record));
    } else if (aRecords.empty()) {
      for (const char* q = p; q < pLineEnd; ++q)
        if (!bSpace[static_cast<unsigned char>(*q)]) {
          std::cerr << "trindle: " << soFile << " is not a FASTA file (bases before the first header)\n";
          exit(2);
        }
    } else {
      std::string& soBases = aRecords.back().soBases;
      const size_t nBefore = soBases.size();
      soBases.resize(nBefore + size_t(pLineEnd - p));
      char* pOut = &soBases[nBefore];
      for (const char* q = p; q < pLineEnd; ++q) {
        const unsigned char u = static_cast<unsigned char>(*q);
        *pOut = acLower[u];
        pOut += bSpace[u] ? 0 : 1;
      }
      soBases.resize(size_t(pOut - soBases.data()));
    }
    p = pLineEnd + 1;
  }
  return aRecords;
}

char cComplement(char c) {
  switch (c) {
    case 'a': return 't';
    case 'c': return 'g';
    case 'g': return 'c';
    case 't': return 'a';
    default: return c;
  }
}

// cComplement of every character, looked up (a switch per base was a
// good part of complementing every query twice)
struct complementTable {
  char ac[256];
  complementTable() {
    for (int c = 0; c < 256; ++c) ac[c] = cComplement(static_cast<char>(c));
  }
};
const complementTable complements;

std::string soReverseComplement(const std::string& so) {
  std::string soOut(so.size(), '\0');
  char* pOut = &soOut[0] + so.size();
  for (const char c : so) *--pOut = complements.ac[static_cast<unsigned char>(c)];
  return soOut;
}

// Every word of length k of every subject, as (word, subject, 0-based start).
struct wordEntry {
  uint64_t ullWord;
  int nSubject;
  int nPos;
  bool operator<(const wordEntry& o) const {
    if (ullWord != o.ullWord) return ullWord < o.ullWord;
    if (nSubject != o.nSubject) return nSubject < o.nSubject;
    return nPos < o.nPos;
  }
};

// Calls f(start, word) for every word of length k made only of a, c, g, t.
template <class F>
void forEachWord(const std::string& so, int k, F f) {
  const uint64_t ullMask = k >= 32 ? ~0ULL : ((1ULL << (2 * k)) - 1);
  uint64_t ullWord = 0;
  int nValid = 0;
  for (int i = 0; i < static_cast<int>(so.size()); ++i) {
    const int n = nBaseCode(so[i]);
    if (n < 0) {
      nValid = 0;
      ullWord = 0;
      continue;
    }
    ullWord = ((ullWord << 2) | static_cast<uint64_t>(n)) & ullMask;
    if (++nValid >= k) f(i - k + 1, ullWord);
  }
}

// As forEachWord, with two looks ahead: pFar(word) 16 words before f
// sees the word and pNear(word) 8 words before, for a look-up whose second
// step reads where the first one leads.
template <class P, class Q, class F>
void forEachWordTwiceAhead(const std::string& so, int k, P pFar, Q pNear, F f) {
  const size_t nAhead = 16, nNear = 8;
  std::pair<int, uint64_t> aRing[nAhead];
  size_t nSeen = 0;
  forEachWord(so, k, [&](int nPos, uint64_t ullWord) {
    pFar(ullWord);
    if (nSeen >= nNear) pNear(aRing[(nSeen - nNear) % nAhead].second);
    std::pair<int, uint64_t>& slot = aRing[nSeen % nAhead];
    if (nSeen >= nAhead) f(slot.first, slot.second);
    slot = {nPos, ullWord};
    ++nSeen;
  });
  for (size_t n = nSeen > nAhead ? nSeen - nAhead : 0; n < nSeen; ++n)
    f(aRing[n % nAhead].first, aRing[n % nAhead].second);
}

// As forEachWord, and before f sees a word, pre(word) has seen the word 16
// places further on: a look-up of each word in a table larger than the
// caches can then ask for its place ahead of time.
template <class P, class F>
void forEachWordAhead(const std::string& so, int k, P pre, F f) {
  forEachWordTwiceAhead(so, k, pre, [](uint64_t) {}, f);
}

// The records in pieces of about nBases bases each (a piece holds whole
// records): the first record of each piece, and the end.
std::vector<int> anPieceStarts(const std::vector<sequenceRecord>& aRecords, size_t nBases) {
  std::vector<int> anStart = {0};
  size_t nBasesInPiece = 0;
  for (int n = 0; n < static_cast<int>(aRecords.size()); ++n) {
    nBasesInPiece += aRecords[size_t(n)].soBases.size() + 1;
    if (nBasesInPiece >= nBases || n + 1 == static_cast<int>(aRecords.size())) {
      anStart.push_back(n + 1);
      nBasesInPiece = 0;
    }
  }
  return anStart;
}

// as many threads as loading uses, but no more than there are pieces
unsigned nThreadsForPieces(size_t nPieces) {
  return nPieces > 1 ? std::min<unsigned>(nLoadSaveThreads(), unsigned(nPieces)) : 1;
}

// The words of length k of the queries, on both strands, for a quick
// question whether a word is one of them: a bit per leading 28 bits (or
// fewer), then, for words longer than 14 bases, the sorted words. For words
// of at most 14 bases the bits alone answer (2^28 bits, 32 MB).
class queryWords {
 public:
  queryWords(const std::vector<sequenceRecord>& aQueries, int k) {
    const int nBits = std::min(2 * k, 28);
    nShift_ = 2 * k - nBits;
    nLeading_ = (size_t(1) << nBits) / 64 + 1;
    // zeroed by the system as the threads first touch it
    pLeading_ = static_cast<uint64_t*>(calloc(nLeading_, sizeof(uint64_t)));
    if (!pLeading_) throw std::bad_alloc();
    // the queries in pieces of about 64 kB of bases, on several threads
    const std::vector<int> anPieceStart = anPieceStarts(aQueries, size_t(1) << 16);
    const size_t nPieces = anPieceStart.size() - 1;
    std::vector<std::vector<uint64_t>> aPieceWords(nPieces);
    const unsigned nThreads = nThreadsForPieces(nPieces);
    runInOrder(
        nPieces, nThreads - 1, nPieces,
        [&](size_t nPiece, unsigned) {
          for (int q = anPieceStart[nPiece]; q < anPieceStart[nPiece + 1]; ++q) {
            const sequenceRecord& r = aQueries[size_t(q)];
            for (int nStrand = 0; nStrand < 2; ++nStrand)
              forEachWordAhead(
                  nStrand == 0 ? r.soBases : soReverseComplement(r.soBases), k,
                  [&](uint64_t ullWord) { __builtin_prefetch(&pLeading_[(ullWord >> nShift_) / 64], 1); },
                  [&](int, uint64_t ullWord) {
                    const uint64_t ullLeading = ullWord >> nShift_;
                    __atomic_fetch_or(&pLeading_[ullLeading / 64], uint64_t(1) << (ullLeading % 64),
                                      __ATOMIC_RELAXED);
                    if (nShift_ > 0) aPieceWords[nPiece].push_back(ullWord);
                  });
          }
        },
        [&](size_t nPiece) {
          aWords_.insert(aWords_.end(), aPieceWords[nPiece].begin(), aPieceWords[nPiece].end());
          std::vector<uint64_t>().swap(aPieceWords[nPiece]);
        });
    std::sort(aWords_.begin(), aWords_.end());
    aWords_.erase(std::unique(aWords_.begin(), aWords_.end()), aWords_.end());
  }
  ~queryWords() { free(pLeading_); }
  queryWords(const queryWords&) = delete;
  queryWords& operator=(const queryWords&) = delete;
  void prefetch(uint64_t ullWord) const { __builtin_prefetch(&pLeading_[(ullWord >> nShift_) / 64]); }
  bool bHas(uint64_t ullWord) const {
    const uint64_t ullLeading = ullWord >> nShift_;
    if (!(pLeading_[ullLeading / 64] & (uint64_t(1) << (ullLeading % 64)))) return false;
    return nShift_ == 0 || std::binary_search(aWords_.begin(), aWords_.end(), ullWord);
  }

 private:
  int nShift_ = 0;
  size_t nLeading_ = 0;
  uint64_t* pLeading_ = nullptr;
  std::vector<uint64_t> aWords_;
};

class comparison {
 public:
  comparison(const options& opt, const std::vector<sequenceRecord>& aQueries,
             const std::vector<sequenceRecord>& aSubjects, bool bSelf)
      : opt_(opt), aQueries_(aQueries), aSubjects_(aSubjects), bSelf_(bSelf) {
    k_ = std::min(opt.nMinMatch, 32);
    size_t nMost = 0, nQueryBases = 0;
    for (const sequenceRecord& r : aSubjects) nMost += r.soBases.size();
    for (const sequenceRecord& r : aQueries) nQueryBases += r.soBases.size();
    if (!bSelf && nMost > 4 * nQueryBases) {
      // Few query bases against many subject bases (a vector against a run's
      // reads): only the words of the queries are ever looked up, so only
      // theirs are indexed, with every place of each, as many as the whole
      // index would hold.
      // The subjects are scanned in pieces of about 256 kb on several
      // threads, and the pieces' words appended in the subjects' order.
      const queryWords words(aQueries, k_);
      const std::vector<int> anPieceStart = anPieceStarts(aSubjects, size_t(1) << 18);
      const size_t nPieces = anPieceStart.size() - 1;
      std::vector<std::vector<wordEntry>> aPieceWords(nPieces);
      const unsigned nThreads = nThreadsForPieces(nPieces);
      runInOrder(
          nPieces, nThreads - 1, nPieces,
          [&](size_t nPiece, unsigned) {
            std::vector<wordEntry>& aWords = aPieceWords[nPiece];
            for (int s = anPieceStart[nPiece]; s < anPieceStart[nPiece + 1]; ++s)
              forEachWordAhead(
                  aSubjects[size_t(s)].soBases, k_, [&](uint64_t ullWord) { words.prefetch(ullWord); },
                  [&](int nPos, uint64_t ullWord) {
                    if (words.bHas(ullWord)) aWords.push_back({ullWord, s, nPos});
                  });
          },
          [&](size_t nPiece) {
            aIndex_.insert(aIndex_.end(), aPieceWords[nPiece].begin(), aPieceWords[nPiece].end());
            std::vector<wordEntry>().swap(aPieceWords[nPiece]);
          });
    } else {
      aIndex_.reserve(nMost);
      for (int s = 0; s < static_cast<int>(aSubjects.size()); ++s)
        forEachWord(aSubjects[s].soBases, k_, [&](int nPos, uint64_t ullWord) {
          aIndex_.push_back({ullWord, s, nPos});
        });
    }
    sortIndex();
    // where the words of each leading 20 bits (or fewer) begin, so that a
    // look-up searches only among those
    const int nPrefixBits = std::min(2 * k_, 20);
    nPrefixShift_ = 2 * k_ - nPrefixBits;
    anPrefixStart_.assign((size_t(1) << nPrefixBits) + 1, 0);
    for (const wordEntry& w : aIndex_) ++anPrefixStart_[size_t(w.ullWord >> nPrefixShift_) + 1];
    for (size_t n = 1; n < anPrefixStart_.size(); ++n) anPrefixStart_[n] += anPrefixStart_[n - 1];
    // a bit for each leading 24 bits (or fewer) that some word has, which
    // most look-ups need alone: finer than the starts above, so that few of
    // the words no subject has get as far as a search (at 20 bits most
    // leading parts were taken), and still small enough (2 MB) to stay
    // near in the caches
    const int nPresentBits = std::min(2 * k_, 24);
    nPresentShift_ = 2 * k_ - nPresentBits;
    aPrefixPresent_.assign(((size_t(1) << nPresentBits) + 63) / 64, 0);
    for (const wordEntry& w : aIndex_) {
      const uint64_t ullPresent = w.ullWord >> nPresentShift_;
      aPrefixPresent_[ullPresent / 64] |= uint64_t(1) << (ullPresent % 64);
    }
  }

  // All alignments of one query, in the order they are reported.
  std::vector<alignment> alignQuery(int q) {
    std::vector<alignment> aFound;
    const std::string& soQuery = aQueries_[q].soBases;
    const std::string soQueryReversed = soReverseComplement(soQuery);
    for (int nStrand = 0; nStrand < 2; ++nStrand) {
      const std::string& soStrand = nStrand == 0 ? soQuery : soQueryReversed;
      // regions already tried on this strand, per subject: query range and
      // diagonal range, so that each alignment is grown once
      // (only the subjects met, so that a query costs nothing per subject it
      // never meets)
      std::unordered_map<int, std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>> aTried;
      // the look-ups ask ahead for the index's places of the words to come:
      // first where a word's leading part starts, then its first entry
      auto prefetchStart = [&](uint64_t ullWord) {
        __builtin_prefetch(&aPrefixPresent_[(ullWord >> nPresentShift_) / 64]);
        __builtin_prefetch(&anPrefixStart_[ullWord >> nPrefixShift_]);
      };
      auto prefetchEntries = [&](uint64_t ullWord) {
        if (bPresent(ullWord)) __builtin_prefetch(aIndex_.data() + anPrefixStart_[ullWord >> nPrefixShift_]);
      };
      forEachWordTwiceAhead(soStrand, k_, prefetchStart, prefetchEntries, [&](int nQueryPos, uint64_t ullWord) {
        if (!bPresent(ullWord)) return;
        const uint64_t ullPrefix = ullWord >> nPrefixShift_;
        auto range = std::equal_range(aIndex_.begin() + long(anPrefixStart_[ullPrefix]),
                                      aIndex_.begin() + long(anPrefixStart_[ullPrefix + 1]), wordEntry{ullWord, -1, 0},
                                      [](const wordEntry& a, const wordEntry& b) { return a.ullWord < b.ullWord; });
        if (range.second - range.first > nMaxWordOccurrences) return;
        for (auto it = range.first; it != range.second; ++it) {
          const int s = it->nSubject;
          if (bSelf_ && s < q) continue;  // each pair of sequences once
          const int nDiagonal = it->nPos - nQueryPos;
          if (bSelf_ && s == q && nStrand == 0 && std::abs(nDiagonal) <= opt_.nBandWidth) continue;
          bool bTried = false;
          for (const auto& tried : aTried[s])
            if (tried.first.first <= nQueryPos && nQueryPos <= tried.first.second &&
                tried.second.first - opt_.nBandWidth <= nDiagonal && nDiagonal <= tried.second.second + opt_.nBandWidth) {
              bTried = true;
              break;
            }
          if (bTried) continue;
          alignment a;
          const bool bGrown = bGrowAlignment(soStrand, q, s, nQueryPos, it->nPos, nStrand == 1, a);
          // the tried region in the coordinates of this strand
          const int nLeft = nStrand == 0 ? a.nQueryStart - 1 : static_cast<int>(soQuery.size()) - a.nQueryEnd;
          const int nRight = nStrand == 0 ? a.nQueryEnd - 1 : static_cast<int>(soQuery.size()) - a.nQueryStart;
          const int nSubjectLeft = std::min(a.nSubjectAtQueryStart, a.nSubjectAtQueryEnd) - 1;
          const int nSubjectRight = std::max(a.nSubjectAtQueryStart, a.nSubjectAtQueryEnd) - 1;
          const int nDiagonal1 = nSubjectLeft - nLeft;
          const int nDiagonal2 = nSubjectRight - nRight;
          aTried[s].push_back({{std::min(nLeft, nQueryPos), std::max(nRight, nQueryPos)},
                               {std::min({nDiagonal1, nDiagonal2, nDiagonal}), std::max({nDiagonal1, nDiagonal2, nDiagonal})}});
          if (bGrown && bKeep(a)) aFound.push_back(a);
        }
      });
    }
    return applyMaskLevel(aFound);
  }

 private:
  const options& opt_;
  const std::vector<sequenceRecord>& aQueries_;
  const std::vector<sequenceRecord>& aSubjects_;
  bool bSelf_;
  int k_ = 14;
  std::vector<wordEntry> aIndex_;
  int nPrefixShift_ = 0;
  std::vector<size_t> anPrefixStart_;
  int nPresentShift_ = 0;
  std::vector<uint64_t> aPrefixPresent_;

  // whether some indexed word has the leading bits of this one
  bool bPresent(uint64_t ullWord) const {
    const uint64_t ullPresent = ullWord >> nPresentShift_;
    return aPrefixPresent_[ullPresent / 64] >> (ullPresent % 64) & 1;
  }

  // The words come in the order of subject and position, so a stable sort
  // by the word alone gives the order of wordEntry::operator<; by the word's
  // 2k bits, 16 at a time (linear, where a comparison sort of millions of
  // words was most of a run against a whole assembly).
  void sortIndex() {
    if (aIndex_.size() < 4096) {
      std::sort(aIndex_.begin(), aIndex_.end());
      return;
    }
    std::vector<wordEntry> aOther(aIndex_.size());
    std::vector<size_t> anCount(size_t(1) << 16);
    for (int nShift = 0; nShift < 2 * k_; nShift += 16) {
      std::fill(anCount.begin(), anCount.end(), 0);
      for (const wordEntry& w : aIndex_) ++anCount[(w.ullWord >> nShift) & 0xffff];
      size_t nSum = 0;
      for (size_t& n : anCount) {
        const size_t nHere = n;
        n = nSum;
        nSum += nHere;
      }
      for (const wordEntry& w : aIndex_) aOther[anCount[(w.ullWord >> nShift) & 0xffff]++] = w;
      aIndex_.swap(aOther);
    }
  }

  // Grows the alignment around the word at query position nQueryPos of this
  // strand and subject position nSubjectPos (0-based); false when the word
  // is shorter than -minmatch or the score below -minscore.
  bool bGrowAlignment(const std::string& soStrand, int q, int s, int nQueryPos, int nSubjectPos, bool bComplemented,
                      alignment& a) {
    const std::string& soSubject = aSubjects_[s].soBases;
    const int nQueryLength = static_cast<int>(soStrand.size());
    const int nSubjectLength = static_cast<int>(soSubject.size());
    // the whole exact match around the word
    int nWordStart = nQueryPos, nWordSubjectStart = nSubjectPos, nWordEnd = nQueryPos + k_;
    while (nWordStart > 0 && nWordSubjectStart > 0 && soStrand[nWordStart - 1] == soSubject[nWordSubjectStart - 1] &&
           nBaseCode(soStrand[nWordStart - 1]) >= 0) {
      --nWordStart;
      --nWordSubjectStart;
    }
    while (nWordEnd < nQueryLength && nSubjectPos + (nWordEnd - nQueryPos) < nSubjectLength &&
           soStrand[nWordEnd] == soSubject[nSubjectPos + (nWordEnd - nQueryPos)] && nBaseCode(soStrand[nWordEnd]) >= 0)
      ++nWordEnd;
    const int nWordLength = nWordEnd - nWordStart;
    const int nWordSubjectEnd = nWordSubjectStart + nWordLength;
    fillPlace(a, q, s, bComplemented, nWordStart, nWordEnd - 1, nWordSubjectStart, nWordSubjectEnd - 1);
    if (nWordLength < opt_.nMinMatch) return false;

    const extension right = extendWithXDrop([&](int i) { return soStrand[nWordEnd + i]; }, nQueryLength - nWordEnd,
                                            [&](int j) { return soSubject[nWordSubjectEnd + j]; },
                                            nSubjectLength - nWordSubjectEnd, opt_.nBandWidth);
    const extension left = extendWithXDrop([&](int i) { return soStrand[nWordStart - 1 - i]; }, nWordStart,
                                           [&](int j) { return soSubject[nWordSubjectStart - 1 - j]; },
                                           nWordSubjectStart, opt_.nBandWidth);
    const int nStart = nWordStart - left.nDown, nEnd = nWordEnd + right.nDown - 1;
    const int nSubjectStart = nWordSubjectStart - left.nAcross, nSubjectEnd = nWordSubjectEnd + right.nAcross - 1;
    fillPlace(a, q, s, bComplemented, nStart, nEnd, nSubjectStart, nSubjectEnd);

    // the rows, by the banded global alignment of the two regions
    const int nDownLength = nEnd - nStart + 1, nAcrossLength = nSubjectEnd - nSubjectStart + 1;
    // a column scores at most a match, so a region too short for -minscore
    // needs no rows
    if (std::min(nDownLength, nAcrossLength) * nMatchScore < opt_.nMinScore) return false;
    const int nBand = std::abs(nDownLength - nAcrossLength) + opt_.nBandWidth;
    RWCString soDown, soMiddle, soAcross;
    int nScore = 0;
    getAlignmentBanded(soStrand.data() + nStart, soSubject.data() + nSubjectStart, nDownLength, nAcrossLength,
                       nGapPenalty, nMatchScore, nMismatchPenalty, nBand, soDown, soMiddle, soAcross, nScore);
    a.nScore = nScore;
    a.soQueryRow = soDown.data();
    a.soComparisonRow = soMiddle.data();
    a.soSubjectRow = soAcross.data();
    if (bComplemented) {
      // walk along the query as given: reverse the columns and complement
      std::reverse(a.soQueryRow.begin(), a.soQueryRow.end());
      std::reverse(a.soComparisonRow.begin(), a.soComparisonRow.end());
      std::reverse(a.soSubjectRow.begin(), a.soSubjectRow.end());
      for (char& c : a.soQueryRow) c = cComplement(c);
      for (char& c : a.soSubjectRow) c = cComplement(c);
    }
    for (size_t c = 0; c < a.soQueryRow.size(); ++c) {
      if (a.soQueryRow[c] == '*')
        ++a.nDeletions;
      else if (a.soSubjectRow[c] == '*')
        ++a.nInsertions;
      else if (a.soQueryRow[c] != a.soSubjectRow[c])
        ++a.nSubstitutions;
    }
    return a.nScore >= opt_.nMinScore;
  }

  // The alignment's positions from 0-based ranges on the strand compared.
  void fillPlace(alignment& a, int q, int s, bool bComplemented, int nStart, int nEnd, int nSubjectStart,
                 int nSubjectEnd) const {
    a.nQuery = q;
    a.nSubject = s;
    a.bComplemented = bComplemented;
    if (!bComplemented) {
      a.nQueryStart = nStart + 1;
      a.nQueryEnd = nEnd + 1;
      a.nSubjectAtQueryStart = nSubjectStart + 1;
      a.nSubjectAtQueryEnd = nSubjectEnd + 1;
    } else {
      const int nLength = static_cast<int>(aQueries_[q].soBases.size());
      a.nQueryStart = nLength - nEnd;
      a.nQueryEnd = nLength - nStart;
      a.nSubjectAtQueryStart = nSubjectEnd + 1;
      a.nSubjectAtQueryEnd = nSubjectStart + 1;
    }
  }

  // Drops a region of a sequence found against itself.
  bool bKeep(const alignment& a) const {
    if (!bSelf_ || a.nQuery != a.nSubject || a.bComplemented) return true;
    return !(a.nQueryStart <= a.nSubjectAtQueryEnd && a.nSubjectAtQueryStart <= a.nQueryEnd &&
             a.nQueryStart == a.nSubjectAtQueryStart);
  }

  std::vector<alignment> applyMaskLevel(std::vector<alignment> aFound) const {
    std::stable_sort(aFound.begin(), aFound.end(),
                     [](const alignment& a, const alignment& b) { return a.nScore > b.nScore; });
    std::vector<alignment> aKept;
    for (const alignment& a : aFound) {
      // query bases of a inside higher-scoring kept alignments
      std::vector<std::pair<int, int>> aCovered;
      for (const alignment& b : aKept) {
        const int nFrom = std::max(a.nQueryStart, b.nQueryStart), nTo = std::min(a.nQueryEnd, b.nQueryEnd);
        if (nFrom <= nTo) aCovered.push_back({nFrom, nTo});
      }
      std::sort(aCovered.begin(), aCovered.end());
      long long llCovered = 0;
      int nReach = INT_MIN;
      for (const auto& c : aCovered) {
        const int nFrom = std::max(c.first, nReach + 1);
        if (c.second >= nFrom) llCovered += c.second - nFrom + 1;
        nReach = std::max(nReach, c.second);
      }
      const long long llLength = a.nQueryEnd - a.nQueryStart + 1;
      if (llCovered * 100 <= static_cast<long long>(opt_.nMaskLevel) * llLength) aKept.push_back(a);
    }
    std::stable_sort(aKept.begin(), aKept.end(), [](const alignment& a, const alignment& b) {
      if (a.nQueryStart != b.nQueryStart) return a.nQueryStart < b.nQueryStart;
      return a.nSubject < b.nSubject;
    });
    return aKept;
  }
};

void printAlignment(const alignment& a, const std::vector<sequenceRecord>& aQueries,
                    const std::vector<sequenceRecord>& aSubjects, const options& opt, FILE* pOut) {
  const sequenceRecord& query = aQueries[a.nQuery];
  const sequenceRecord& subject = aSubjects[a.nSubject];
  const double dQueryBases = a.nQueryEnd - a.nQueryStart + 1;
  const double dSubs = 100.0 * a.nSubstitutions / dQueryBases;
  const double dDels = 100.0 * a.nDeletions / dQueryBases;
  const double dIns = 100.0 * a.nInsertions / dQueryBases;
  const int nQueryAfter = static_cast<int>(query.soBases.size()) - a.nQueryEnd;
  if (!a.bComplemented) {
    const int nSubjectAfter = static_cast<int>(subject.soBases.size()) - a.nSubjectAtQueryEnd;
    fprintf(pOut, "ALIGNMENT %5d %5.2f %4.2f %4.2f  %s %d %d (%d)  %s %d %d (%d)\n", a.nScore, dSubs, dDels, dIns,
            query.soName.c_str(), a.nQueryStart, a.nQueryEnd, nQueryAfter, subject.soName.c_str(),
            a.nSubjectAtQueryStart, a.nSubjectAtQueryEnd, nSubjectAfter);
  } else {
    fprintf(pOut, "ALIGNMENT %5d %5.2f %4.2f %4.2f  %s %d %d (%d) C %s (%d) %d %d\n", a.nScore, dSubs, dDels, dIns,
            query.soName.c_str(), a.nQueryStart, a.nQueryEnd, nQueryAfter, subject.soName.c_str(),
            a.nSubjectAtQueryEnd - 1, a.nSubjectAtQueryStart, a.nSubjectAtQueryEnd);
  }
  if (opt.bDiscrepancyLists) {
    const int nSubjectStep = a.bComplemented ? -1 : 1;
    int nQueryPos = a.nQueryStart - 1;                          // last query base walked
    int nSubjectPos = a.nSubjectAtQueryStart - nSubjectStep;  // last subject base walked
    const size_t nColumns = a.soQueryRow.size();
    for (size_t c = 0; c < nColumns;) {
      const char cQuery = a.soQueryRow[c], cSubject = a.soSubjectRow[c];
      if (cQuery != '*' && cSubject != '*') {
        ++nQueryPos;
        nSubjectPos += nSubjectStep;
        if (cQuery != cSubject)
          fprintf(pOut, "DISCREPANCY S %d %c(0) %d\n", nQueryPos, toupper(static_cast<unsigned char>(cQuery)),
                  nSubjectPos);
        ++c;
        continue;
      }
      // a run of one kind of gap
      const bool bInsertion = cSubject == '*';
      size_t e = c;
      std::string soBases;
      while (e < nColumns && (bInsertion ? a.soSubjectRow[e] == '*' : a.soQueryRow[e] == '*')) {
        soBases += static_cast<char>(toupper(static_cast<unsigned char>(bInsertion ? a.soQueryRow[e] : a.soSubjectRow[e])));
        ++e;
      }
      const int nRun = static_cast<int>(e - c);
      const std::string soType = std::string(bInsertion ? "I" : "D") + (nRun > 1 ? "-" + std::to_string(nRun) : "");
      if (bInsertion)
        fprintf(pOut, "DISCREPANCY %s %d %s(0) %d\n", soType.c_str(), nQueryPos + 1, soBases.c_str(), nSubjectPos);
      else
        fprintf(pOut, "DISCREPANCY %s %d %s(0) %d\n", soType.c_str(), nQueryPos, soBases.c_str(),
                nSubjectPos + nSubjectStep);
      if (bInsertion)
        nQueryPos += nRun;
      else
        nSubjectPos += nSubjectStep * nRun;
      c = e;
    }
  }
  if (opt.bAlignments) {
    fputc('\n', pOut);
    for (size_t c = 0; c < a.soQueryRow.size(); c += 50) {
      fprintf(pOut, "  %s\n  %s\n  %s\n\n", a.soQueryRow.substr(c, 50).c_str(), a.soComparisonRow.substr(c, 50).c_str(),
              a.soSubjectRow.substr(c, 50).c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const options opt = parseOptions(argc, argv);
    std::string soCommandLine = "trindle";
    for (int i = 1; i < argc; ++i) soCommandLine += std::string(" ") + argv[i];

    const std::vector<sequenceRecord> aQueries = readFasta(opt.aFiles[0]);
    const bool bSelf = opt.aFiles.size() == 1;
    const std::vector<sequenceRecord> aSubjectsRead = bSelf ? std::vector<sequenceRecord>() : readFasta(opt.aFiles[1]);
    const std::vector<sequenceRecord>& aSubjects = bSelf ? aQueries : aSubjectsRead;

    printf("%s\n\n", soCommandLine.c_str());
    comparison compare(opt, aQueries, aSubjects, bSelf);
    // The alignments only read the score table from here on, so that the
    // queries can be aligned on several threads.
    setMatchMatrix(nMatchScore, nMismatchPenalty);
    // Queries in pieces of about 16 kB of bases (small enough that the
    // threads end close together), aligned on the threads, their output
    // written in the queries' order.
    const std::vector<int> anPieceStart = anPieceStarts(aQueries, size_t(1) << 14);
    const size_t nPieces = anPieceStart.size() - 1;
    std::vector<std::string> aOutput(nPieces);
    std::vector<long long> allAlignments(nPieces, 0);
    const unsigned nThreads = nThreadsForPieces(nPieces);
    long long llAlignments = 0;
    bool bWritten = true;
    runInOrder(
        nPieces, nThreads - 1, 4 * size_t(nThreads),
        [&](size_t nPiece, unsigned) {
          char* pBuffer = nullptr;
          size_t nSize = 0;
          FILE* pPiece = open_memstream(&pBuffer, &nSize);
          if (!pPiece) throw std::runtime_error("cannot make room for the output");
          long long llHere = 0;
          for (int q = anPieceStart[nPiece]; q < anPieceStart[nPiece + 1]; ++q) {
            for (const alignment& a : compare.alignQuery(q)) {
              printAlignment(a, aQueries, aSubjects, opt, pPiece);
              ++llHere;
            }
          }
          const bool bOk = !ferror(pPiece);
          fclose(pPiece);
          if (bOk) aOutput[nPiece].assign(pBuffer, nSize);
          free(pBuffer);
          if (!bOk) throw std::runtime_error("cannot make room for the output");
          allAlignments[nPiece] = llHere;
        },
        [&](size_t nPiece) {
          if (fwrite(aOutput[nPiece].data(), 1, aOutput[nPiece].size(), stdout) != aOutput[nPiece].size())
            bWritten = false;
          std::string().swap(aOutput[nPiece]);
          llAlignments += allAlignments[nPiece];
        });
    if (!bWritten || fflush(stdout) != 0 || ferror(stdout)) {
      std::cerr << "trindle: cannot write the output: " << strerror(errno) << "\n";
      return 2;
    }

    const std::string soLog = opt.aFiles[0] + ".log";
    FILE* pLog = fopen(soLog.c_str(), "w");
    if (pLog) {
      fprintf(pLog, "%s\n%zu query sequences, %zu subject sequences, %lld alignments\n", soCommandLine.c_str(),
              aQueries.size(), aSubjects.size(), llAlignments);
      if (fclose(pLog) != 0) std::cerr << "trindle: cannot write " << soLog << "\n";
    } else {
      std::cerr << "trindle: cannot write " << soLog << ": " << strerror(errno) << "\n";
    }
    return 0;
  } catch (const ExceptionBase& e) {
    std::cerr << "trindle: " << e.soMessage_.data() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "trindle: " << e.what() << "\n";
    return 2;
  }
}
