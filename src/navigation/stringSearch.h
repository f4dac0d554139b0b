#ifndef STRINGSEARCH_H
#define STRINGSEARCH_H

// Finding a short base string in the assembly: in the unpadded consensus of
// every contig, or in the unpadded bases of every read (then optionally in
// the reads of a singlets FASTA file), on both strands, exactly or with a
// bounded number of substitutions, insertions and deletions. Every hit
// becomes a navigation entry handed at once to a sink (the navigator that
// shows the search). Progress lines and the alignment of each approximate
// hit go to standard output.

#include <functional>

#include "filename.h"
#include "rwcstring.h"

class Contig;
class LocatedFragment;
class gotoItem;

typedef std::function<void(gotoItem*)> searchHitSink;

const int nSearchMethodExact = 1;
const int nSearchMethodApproximate = 2;
// The approximate matcher holds one query position per bit of a 64-bit word.
const int nMaxApproximateQueryLength = 64;

// The query as searched: every white-space character and every '*'
// removed; with the approximate method cut to its first 64 characters.
void normaliseSearchQuery(const RWCString& soTyped, int nMethod, RWCString& soQuery, bool& bPadsRemoved,
                          bool& bCut);
// "Query string: <query>[ (pads removed )] (length: <n>)  (case insensitive) "
RWCString soSearchHeading(const RWCString& soQuery, bool bPadsRemoved);
// "Searching Contigs" or "Searching Reads in .screen File".
RWCString soSearchTitle(bool bSearchContigs);
// The errors allowed: length x per cent / 100, but at least 1 when the per
// cent is above 0.
int nSearchErrorBudget(int nQueryLength, int nPerCent);
// The singlets file of an ace file: its name without a part matching
// "\.fasta\.screen\..*$", followed by ".fasta.screen.singlets".
RWCString soDefaultSingletsFileName(const RWCString& soAceFileName);

// The whole search with a lower-case normalised query; an empty query
// finds nothing.
void doSearch(const RWCString& soQuery, const searchHitSink& sink, int nMethod, bool bSearchContigs, int nPerCent,
              const FileName& filSinglets);
void searchJustContigs(const RWCString& soQuery, const searchHitSink& sink, int nMethod, int nPerCent);
void searchAllReads(const RWCString& soQuery, const searchHitSink& sink, int nMethod, int nPerCent,
                    const FileName& filSinglets);
void searchReadsInSingletsFile(const RWCString& soQuery, const searchHitSink& sink, int nMethod, int nPerCent,
                               const FileName& filSinglets);

// One strand (the query or its reverse complement) of one text.
void searchContigForString(const RWCString& soQuery, const searchHitSink& sink, const char* szConsensus,
                           int nConsensusLength, Contig* pContig, int nMethod, bool bComplemented, int nPerCent);
// A read of a contig, or a singlet (pLocFrag null), on both strands.
void searchBothStrandsOfARead(LocatedFragment* pLocFrag, const RWCString& soReadName, const RWCString& soBases,
                              const RWCString& soQuery, const RWCString& soQueryComplemented,
                              const searchHitSink& sink, int nMethod, int nPerCent);

// The 0-based start of an approximate match that ends at nEnd with nErrors
// errors: the start of the best global alignment of the query with the
// text from there to nEnd (match +2, mismatch and gap -2), looking back at
// most query length + errors characters; of equal scores the one nearest
// the end; nEnd itself when none beats the query wholly against gaps.
int nFindStartOfAlignment(const char* szSubject, const char* szQuery, int nQueryLength, int nEnd, int nErrors);

#endif
