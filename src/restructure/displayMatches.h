#ifndef DISPLAYMATCHES_H
#define DISPLAYMATCHES_H

// The list of potential joins read from a file of sequence matches (the
// block between "printPotentialJoins {" and "} printPotentialJoins" that the
// potential-join report writes), shown in the "Sequence Matches" window of
// the -displayMatches start-up and worked through by -makeJoins. The list
// stays true while the user edits: complementing a contig turns its matches,
// and a join drops the matches between the two joined contigs and carries
// their matches with third contigs through the join on consensus tags.

#include "filename.h"
#include "oligoTag.h"
#include "rwtptrorderedvector.h"

class Contig;
class compareContigs;
class seqMatch;
class displayMatches;

// A match parked on a consensus tag of one of its contigs while a join
// runs; the tag's own range is this side's region, its comment the
// match's comment.
class parkedSeqMatchTag : public seqMatchTag {
 public:
  using seqMatchTag::seqMatchTag;
  Contig* pOtherContig_ = nullptr;
  int nOtherStart_ = 0;  // start <= end
  int nOtherEnd_ = 0;
  int nScoreOfMatch_ = 0;
  float fPercentSimilarityOfMatch_ = 0.0f;
  unsigned char ucThisContigEnd_ = 0;
  unsigned char ucOtherContigEnd_ = 0;
  bool bMatchComplemented_ = false;
};

// What the list does with its window, which the window library implements.
class displayMatchesWindowLayer {
 public:
  virtual ~displayMatchesWindowLayer() {}
  virtual void loadWindowWithSeqMatches() = 0;
  virtual void raiseWindow() = 0;
};

// Installed by the window library: makes and shows the list window, which
// then owns the list.
extern displayMatchesWindowLayer* (*pfnMakeChoiceOfSeqMatches2Window)(displayMatches* pDisplayMatches);

class displayMatches {
 public:
  RWTPtrOrderedVector<seqMatch> aMatches_;
  FileName filMatches_;
  displayMatchesWindowLayer* pChoiceOfSeqMatches2_ = nullptr;
  RWTPtrOrderedVector<parkedSeqMatchTag> aSeqMatchTags_;

  explicit displayMatches(const FileName& filMatches);
  // Clears the application's pointer to the list; deletes the matches.
  ~displayMatches();
  displayMatches(const displayMatches&) = delete;
  displayMatches& operator=(const displayMatches&) = delete;

  // Reads the file, opens the list window and registers the list with the
  // application.
  void doIt();
  // Reads the matches of the file; a bad line throws InputDataError naming
  // it (the matches read before it stay in the list).
  void readFile();
  // After the contig was complemented: every match of it turned.
  void complementContig(Contig* pContig);
  // Before a join of the comparison's two contigs: the matches between them
  // are dropped, the others of either parked on tags.
  void prepareForJoin(const compareContigs* pCompareContigs);
  // After the join: the parked matches come back, on the joined contig.
  void processListAfterJoin(compareContigs* pCompareContigs);
  // A join that stopped: the parked matches come back where they were.
  void restoreParkedMatches();
  // A contig is being destroyed (torn, its reads removed, reassembled):
  // its matches leave the list, each with a line on standard error. A join
  // has dealt with the matches of its contigs before it destroys them.
  void forgetContig(Contig* pContig);
  // A parked tag the join deleted (its region fell off the joined contig):
  // its match is dropped, with a line on standard error.
  void forgetParkedTag(tag* pTag);

 private:
  void refreshWindow();
};

#endif
