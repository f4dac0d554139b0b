#ifndef COMPARATIVEREADS_H
#define COMPARATIVEREADS_H

// Small read tests the comparative report's analyses share. Positions are
// padded consensus positions; a read's base at position p is its base
// number p minus the consensus position of its first base, counted from 0.

#include <cstdio>
#include <string>
#include <unordered_set>

#include "contig.h"
#include "locatedFragment.h"
#include "ntide.h"
#include "rwcstring.h"
#include "vekValOrderedVectorOfRWCString.h"

inline bool bIsInAlignedPartOfRead(const LocatedFragment* p, int nConsPos) {
  return !p->bWholeReadUnaligned_ && p->nAlignClipStart_ <= nConsPos && nConsPos <= p->nAlignClipEnd_;
}

inline bool bIsInHighQualitySegmentOfRead(const LocatedFragment* p, int nConsPos) {
  return !p->bNoHighQualitySegment_ && p->nQualityClipStart_ <= nConsPos && nConsPos <= p->nQualityClipEnd_;
}

inline Ntide ntReadBase(const LocatedFragment* p, int nConsPos) { return p->ntGetFragFromConsPos(nConsPos); }
inline char cReadBase(const LocatedFragment* p, int nConsPos) { return p->ntGetFragFromConsPos(nConsPos).cBase_; }
inline int nReadQuality(const LocatedFragment* p, int nConsPos) {
  return p->ntGetFragFromConsPos(nConsPos).ucQuality_;
}

// The quality with the edited markers counted as their values: 98 as 0 and
// 99 as 60.
inline int nEffectiveQuality(int nQuality) { return nQualityForArithmetic((unsigned char)nQuality); }

// The read's aligned high-quality segment cut to 1..L; false when it has
// none or it is empty.
inline bool bGetUsableRange(const LocatedFragment* p, int L, int& nStart, int& nEnd) {
  if (!p->bGetAlignedHighQualitySegment(nStart, nEnd)) return false;
  if (nStart < 1) nStart = 1;
  if (nEnd > L) nEnd = L;
  return nStart <= nEnd;
}

inline bool bNameContains(const LocatedFragment* p, const RWCString& so) { return p->soName_.bContains(so, 's'); }
inline bool bNameContains(const LocatedFragment* p, const char* sz) { return p->soName_.bContains(sz); }
inline bool bNameEndsWith(const LocatedFragment* p, const char* sz) { return p->soName_.bEndsWith(sz); }

// Whether the read's name contains one of the words of
// sorvel.autoReportPrintDiscrepantRegionsButIgnoreReadsContainingThis.
bool bIsIgnoredRead(const LocatedFragment* p);
// Whether the read's name contains sorvel.autoReportBackboneReadHasThisStringInIt.
bool bIsBackboneRead(const LocatedFragment* p);

// The read names of a good-read file, one per line, trailing white space
// removed, in file order, with an index for exact look-ups.
class goodReadList {
 public:
  vekValOrderedVectorOfRWCString aNames_;
  std::unordered_set<std::string> setNames_;
  bool bContains(const RWCString& soName) const { return setNames_.count(soName.data()) != 0; }
};
// The list of a file, read once per run (the file does not change while the
// report runs, and reading it for every contig would make the report
// quadratic in contigs). A file that cannot be opened is an input error
// "could not open " and the name.
const goodReadList& getGoodReadList(const RWCString& soFileName);
// Forgets the lists read so far (a new run of the sections reads them again).
void forgetGoodReadLists();

// A container name that lives as long as the process (containers keep only
// the pointer to their name).
const char* szLastingName(const RWCString& soName);

// The output file of the report.
FILE* pReportOut();

// The fixed good-read file of the sections that do not take theirs from
// sorvel.autoReportGoodHitReads: lib/goodReads.txt of the installation
// ($SORVEL_HOME, or the tree the running sorvel belongs to).
RWCString soFixedGoodReadFile();

// A failed assertion of an analysis, which ends the report run: the
// assertion's own text ("file:line Failed assertion 'expression' "), then a
// line that says which read and contig it is about.
[[noreturn]] void failAnalysisAssertion(const char* szSourceFile, int nLine, const char* szExpression,
                                        const RWCString& soAbout);

#endif
