#ifndef EARLIERCUSTOMPRIMERREADS_H
#define EARLIERCUSTOMPRIMERREADS_H

// The pelorunExp tags that earlier rounds of automatic finishing left on a
// contig for custom-primer reads, by the strand flag they were written with
// and by their start, so that asking whether a candidate read was tried
// near its place looks only at the tags near it, not at every consensus
// tag of the contig. Made from the contig's tags on first use; made again
// when the contig's tags or length have changed since.

#include <vector>

class Contig;
class pelorunExpTag;

class earlierCustomPrimerReads {
 public:
  // The first tag in the contig's list of consensus tags that is a
  // custom-primer pelorunExp tag written with the strand flag
  // bComplemented and lying within nLow..nHigh (padded; its start at or
  // after nLow, its end at or before nHigh); null for none.
  pelorunExpTag* pFirstWithin(Contig* pContig, bool bComplemented, int nLow, int nHigh);

 private:
  struct entry {
    int nStart;
    int nEnd;
    int nIndex;  // in the contig's list of consensus tags
    pelorunExpTag* pTag;
  };
  void make(Contig* pContig);

  Contig* pContig_ = nullptr;
  int nTags_ = -1;
  int nLength_ = -1;
  // by strand flag, sorted by start (then by place in the list)
  std::vector<entry> aByStart_[2];
  // the few whose end lies before their start, which no start order finds
  std::vector<entry> aReversed_[2];
};

#endif
