/*
 * Turns one reads-list line into a targetedRead (read name, then optionally contig, start and
 * end), and gives the order in which such records are sorted.
 */
#include "targetedRead.h"

#include <cstring>

#include "bIsNumericAndConvert.h"
#include "vek_exception.h"

targetedRead::targetedRead(const RWCString& soLine) {
  size_t nPos = 0;
  soReadName_ = soLine.soGetNextToken(nPos);
  soContig_ = soLine.soGetNextToken(nPos);
  // A line with only a read name leaves the record untargeted: the flag stays true and start and
  // end stay 0.
  if (soContig_.isNull()) return;
  bContigStartEndNull_ = false;
  const RWCString soStart = soLine.soGetNextToken(nPos);
  // Once a contig is given, start and end must both be numeric; the thrown message quotes the
  // whole line.
  if (!bIsNumericAndConvert(soStart, n1UnpaddedStart_))
    throw InputDataError("in line: " + soLine +
                         " should be of form (read name) (contig) (start) (end) but (start) is not numeric\n(File "
                         "'targetedRead.cpp', line " +
                         RWCString(long(__LINE__)) + ")");
  const RWCString soEnd = soLine.soGetNextToken(nPos);
  if (!bIsNumericAndConvert(soEnd, n1UnpaddedEnd_))
    throw InputDataError("in line: " + soLine +
                         " should be of form (read name) (contig) (start) (end) but (end) is not numeric\n(File "
                         "'targetedRead.cpp', line " +
                         RWCString(long(__LINE__)) + ")");
}

int nCompareTargetedReadsByTarget(const targetedRead* p1, const targetedRead* p2) {
  if (p1->bContigStartEndNull_ && p2->bContigStartEndNull_) return 0;
  if (p1->bContigStartEndNull_) return -1;
  if (p2->bContigStartEndNull_) return 1;
  // Contig names compare byte by byte, so "Contig10" sorts before "Contig2".
  const int n = strcmp(p1->soContig_.data(), p2->soContig_.data());
  if (n != 0) return n < 0 ? -1 : 1;
  if (p1->n1UnpaddedStart_ != p2->n1UnpaddedStart_) return p1->n1UnpaddedStart_ < p2->n1UnpaddedStart_ ? -1 : 1;
  if (p1->n1UnpaddedEnd_ != p2->n1UnpaddedEnd_) return p1->n1UnpaddedEnd_ < p2->n1UnpaddedEnd_ ? -1 : 1;
  return 0;
}
