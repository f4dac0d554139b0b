// The regions file of the BAM-to-ace conversion: the sequence block
// ("BEGIN_SEQ_FASTA", one line per sequence name and FASTA file,
// "END_SEQ_FASTA"), then one line per region with optional tag groups. The
// regions are sorted by sequence name and start and close ones merged.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "bam2Ace.h"
#include "fopenForReading.h"
#include "bReadLongLine.h"
#include "bamView.h"
#include "soFormat.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "tagTypes.h"
#include "vek_exception.h"

// Same as READS_NOTE but naming this file in region-file errors.
#define REGIONS_NOTE soBamViewSourceNote("bam2AceRegions.cpp", __LINE__)

namespace {

// The whitespace-separated words of a line with where each one ends.
struct word {
  RWCString so;
  // Index one past the word's last character, used to take the rest of a line after the third
  // word.
  size_t nEnd;
};

// Words are split on isspace; "chr1  5 9" gives chr1, 5 and 9 with ends 4, 7 and 9.
std::vector<word> aWordsOf(const RWCString& soLine) {
  std::vector<word> a;
  const char* p = soLine.data();
  const size_t nLength = static_cast<size_t>(soLine.length());
  size_t n = 0;
  while (n < nLength) {
    while (n < nLength && isspace(static_cast<unsigned char>(p[n]))) ++n;
    const size_t nStart = n;
    while (n < nLength && !isspace(static_cast<unsigned char>(p[n]))) ++n;
    if (n > nStart) a.push_back({RWCString(p + nStart, n - nStart), n});
  }
  return a;
}

// Digits, optionally after one minus sign, that fit an int; the empty text
// is 0.
bool bIsIntegerText(const RWCString& so, int& nValue) {
  nValue = 0;
  if (so.isNull()) return true;
  const char* p = so.data();
  if (*p == '-') ++p;
  if (!*p) return false;
  for (const char* q = p; *q; ++q)
    if (*q < '0' || *q > '9') return false;
  errno = 0;
  // The digit check above leaves only overflow for strtol to catch; ERANGE and values beyond int
  // are both refused.
  const long l = strtol(so.data(), nullptr, 10);
  if (errno == ERANGE || l < INT_MIN || l > INT_MAX) return false;
  nValue = static_cast<int>(l);
  return true;
}

// Digits (after an optional minus sign) that make a number no position can
// be.
bool bIsOutOfRangeInteger(const RWCString& so) {
  int nValue = 0;
  if (so.isNull() || bIsIntegerText(so, nValue)) return false;
  const char* p = so.data();
  if (*p == '-') ++p;
  if (!*p) return false;
  for (const char* q = p; *q; ++q)
    if (*q < '0' || *q > '9') return false;
  return true;
}

RWCString soOutOfRange(const RWCString& soWhat, const RWCString& so) {
  return soWhat + " " + so + " is out of range: positions go up to " + RWCString(static_cast<long>(INT_MAX));
}

RWCString soTrimmed(const RWCString& so) { return RWCString(so.stripWhitespace(RWCString::both)); }

}  // namespace

// The file is closed and pRegionsFile_ cleared on any exception from readRegions as well as on
// success.
void bam2Ace::readRegionsFile() {
  pRegionsFile_ = fopenForReading(filRegionsFile_.data());
  if (!pRegionsFile_)
    throw InputDataError("could not open file " + filRegionsFile_ + " due to error " +
                         soGetErrno() +
                         soBamViewOpenFailureNote("bam2AceRegions.cpp", __LINE__));
  try {
    readRegions();
  } catch (...) {
    fclose(pRegionsFile_);
    pRegionsFile_ = nullptr;
    throw;
  }
  fclose(pRegionsFile_);
  pRegionsFile_ = nullptr;
}

void bam2Ace::readRegions() {
  RWCString soLine;
  bool bFound = false;
  // Every line before BEGIN_SEQ_FASTA is skipped; reaching the end without it is an error.
  while (bReadLongLine2(soLine, pRegionsFile_))
    if (soLine.bStartsWith("BEGIN_SEQ_FASTA")) {
      bFound = true;
      break;
    }
  if (!bFound)
    throw InputDataError("looking in " + filRegionsFile_ +
                         " for BEGIN_SEQ_FASTA but couldn't find it\n");

  aSequencesAndFastaFiles_.clear();
  bool bRegionsFollow = false;
  // Sequence lines are kept whole, not split. If the file ends before END_SEQ_FASTA,
  // bRegionsFollow stays false, no region lines are read and no error is raised.
  while (bReadLongLine2(soLine, pRegionsFile_)) {
    if (soLine.bStartsWith("END_SEQ_FASTA")) {
      bRegionsFollow = true;
      break;
    }
    if (aWordsOf(soLine).size() < 2) {
      RWCString soMessage = "line should be of form (seq) (fasta filename) but instead is " + soLine;
      if (soMessage.cGetLastChar() != '\n') soMessage += "\n";
      throw InputDataError(soMessage);
    }
    aSequencesAndFastaFiles_.push_back(soLine);
  }
  // Sorted by the byte order of the whole line, so effectively by sequence name first.
  std::sort(aSequencesAndFastaFiles_.begin(), aSequencesAndFastaFiles_.end(),
            [](const RWCString& a, const RWCString& b) { return strcmp(a.data(), b.data()) < 0; });

  aRegions_.clear();
  while (bRegionsFollow && bReadLongLine2(soLine, pRegionsFile_)) {
    soLine.stripTrailingWhitespaceFast();
    if (soLine.isNull()) continue;
    const std::vector<word> aWords = aWordsOf(soLine);
    // Missing start or end fields become empty text, which bIsIntegerText turns into 0 and the
    // range tests below reject.
    RWCString soStart = aWords.size() > 1 ? aWords[1].so : RWCString();
    RWCString soEnd = aWords.size() > 2 ? aWords[2].so : RWCString();
    // Commas are removed first, so "1,000" reads as 1000.
    soStart.removeAllCommas();
    soEnd.removeAllCommas();
    int n1Start = 0, n1End = 0;
    // The out-of-range tests come before the numeric tests so that an overlong number gets its own
    // message instead of "not numeric".
    if (bIsOutOfRangeInteger(soStart))
      throw InputDataError("line should be of form (seq) (start) (end) but " + soOutOfRange("start", soStart) +
                           ": " + soLine + REGIONS_NOTE);
    if (bIsOutOfRangeInteger(soEnd))
      throw InputDataError("line should be of form (seq) (start) (end) but " + soOutOfRange("end", soEnd) + ": " +
                           soLine + REGIONS_NOTE);
    if (!bIsIntegerText(soStart, n1Start))
      throw InputDataError(
          "line should be of form (seq) (start) (end) but start is not numeric: " + soLine +
          REGIONS_NOTE);
    if (!bIsIntegerText(soEnd, n1End))
      throw InputDataError("line should be of form (seq) (start) (end) but end is not numeric: " +
                           soLine + REGIONS_NOTE);
    if (n1End < n1Start)
      throw InputDataError(
          "line should be of form (seq) (start) (end) and start must be <= end in line: " +
          soLine + REGIONS_NOTE);
    if (n1Start < 1)
      throw InputDataError(
          "line should be of form (seq) (start) (end) and start must be >= 1 in line: " + soLine +
          REGIONS_NOTE);

    std::unique_ptr<region> pRegion(new region);
    pRegion->soSequenceName_ = aWords[0].so;
    pRegion->n1Start_ = n1Start;
    pRegion->n1End_ = n1End;
    // Everything after the third word is kept as raw tag text, re-parsed by aTagGroupsOf later.
    if (aWords.size() > 3) pRegion->soTags_ = soTrimmed(soLine.soGetRestOfString(aWords[2].nEnd));

    const std::vector<word> aTagWords = aWordsOf(pRegion->soTags_);
    // Tags come in groups of four words: "tag:", type, start and end.
    for (size_t n = 0; n < aTagWords.size(); n += 4) {
      if (aTagWords[n].so != "tag:")
        throw InputDataError(soLine +
                             "line should be of form (seq) (start) (end) tag: (tag type) (start "
                             "pos) (end pos) but tag: is missing and instead is " +
                             aTagWords[n].so + REGIONS_NOTE);
      if (n + 3 >= aTagWords.size())
        throw InputDataError("line " + soLine +
                             " should be of form (seq) (start) (end) tag: (tag type) (start pos) "
                             "(end pos) but not all fields are present" +
                             REGIONS_NOTE);
      int n1TagStart = 0, n1TagEnd = 0;
      // Field n+2 fills the start and field n+3 fills the end.
      for (size_t nField = n + 2; nField <= n + 3; ++nField) {
        const RWCString& so = aTagWords[nField].so;
        if (bIsOutOfRangeInteger(so))
          throw InputDataError("line " + soLine + " has a tag " + soOutOfRange("position", so) + REGIONS_NOTE);
        if (!bIsIntegerText(so, nField == n + 2 ? n1TagStart : n1TagEnd))
          throw InputDataError("line " + soLine +
                               " should be of form (seq) (start) (end) tag: (tag type) (start "
                               "pos) (end pos) but " +
                               so + " is not numeric" + REGIONS_NOTE);
      }
      if (!bIsARegisteredTagType(aTagWords[n + 1].so))
        throw InputDataError("line " + soLine + " has unrecognized tag type " +
                             aTagWords[n + 1].so + REGIONS_NOTE);
      // A consensus tag must cover at least its start position.
      if (n1TagEnd < n1TagStart)
        throw InputDataError("line " + soLine + " has a tag from " + aTagWords[n + 2].so + " to " +
                             aTagWords[n + 3].so + " but a tag must not end before it starts" +
                             REGIONS_NOTE);
    }
    aRegions_.push_back(std::move(pRegion));
  }

  // Stable, so regions with the same name and start keep their file order.
  std::stable_sort(aRegions_.begin(), aRegions_.end(),
                   [](const std::unique_ptr<region>& a, const std::unique_ptr<region>& b) {
                     const int n = strcmp(a->soSequenceName_.data(), b->soSequenceName_.data());
                     return n != 0 ? n < 0 : a->n1Start_ < b->n1Start_;
                   });

  const int nCoalesce = sorvelParameters::pGlobalSorvelParameters_->nBam2AceCoalesceRegionsIfThisClose_;
  // Walking backward lets the erase of n+1 leave unvisited indexes alone, and lets a merged region
  // at n merge again with n-1.
  for (long n = static_cast<long>(aRegions_.size()) - 2; n >= 0; --n) {
    region* pLeft = aRegions_[static_cast<size_t>(n)].get();
    region* pRight = aRegions_[static_cast<size_t>(n) + 1].get();
    if (pLeft->soSequenceName_ != pRight->soSequenceName_) continue;
    const bool bOverlap = pLeft->n1Start_ <= pRight->n1End_ && pRight->n1Start_ <= pLeft->n1End_;
    // Merged when overlapping or when the gap is at most nCoalesce: with 10, 100-200 and 205-300
    // (gap 5) become 100-300.
    if (!bOverlap && static_cast<long>(pRight->n1Start_) - pLeft->n1End_ > nCoalesce) continue;
    const int n1Start = std::min(pLeft->n1Start_, pRight->n1Start_);
    const int n1End = std::max(pLeft->n1End_, pRight->n1End_);
    writeLogLine(soFormat("merging regions %d-%d and %d-%d on %s to form %d-%d\n", pLeft->n1Start_,
                          pLeft->n1End_, pRight->n1Start_, pRight->n1End_,
                          pLeft->soSequenceName_.data(), n1Start, n1End));
    pLeft->n1Start_ = n1Start;
    pLeft->n1End_ = n1End;
    // Tag text of both regions is joined, so the merged region keeps every tag.
    pLeft->soTags_ = soTrimmed(pLeft->soTags_ + " " + pRight->soTags_);
    aRegions_.erase(aRegions_.begin() + n + 1);
  }

  // A consensus tag must touch its contig (a tag reaching beyond it is cut
  // at its ends when written).
  for (const std::unique_ptr<region>& pRegion : aRegions_) {
    // Checked after merging, against the merged spans; a tag must share at least one position with
    // its region.
    for (const regionTag& t : aTagGroupsOf(pRegion->soTags_))
      if (t.n1End < pRegion->n1Start_ || t.n1Start > pRegion->n1End_)
        throw InputDataError("tag " + t.soType + " from " + RWCString(long(t.n1Start)) + " to " +
                             RWCString(long(t.n1End)) + " lies outside its region " +
                             pRegion->soSequenceName_ + " " + RWCString(long(pRegion->n1Start_)) +
                             "-" + RWCString(long(pRegion->n1End_)) + REGIONS_NOTE);
  }
}

// Parses tag text already checked by readRegions into groups of four words; an incomplete trailing
// group is ignored.
std::vector<regionTag> aTagGroupsOf(const RWCString& soTags) {
  std::vector<regionTag> a;
  const std::vector<word> aWords = aWordsOf(soTags);
  for (size_t n = 0; n + 3 < aWords.size(); n += 4) {
    VEK_ASSERT(aWords[n].so == "tag:");
    regionTag t;
    t.soType = aWords[n + 1].so;
    VEK_ASSERT(bIsIntegerText(aWords[n + 2].so, t.n1Start));
    VEK_ASSERT(bIsIntegerText(aWords[n + 3].so, t.n1End));
    a.push_back(t);
  }
  return a;
}
