#ifndef PHDBALLAHEAD_H
#define PHDBALLAHEAD_H

// Reading a phd ball ahead on several threads (see fileReadAhead.h).
//
// For each entry of a read of the assembly at the read's version, a thread
// runs the reading of its comment and DNA on a copy of the read, with
// exceptions kept quiet. Where that went without any fault, the reading
// thread gives the read the result (the stream moved past the DNA, the
// line counter and line buffer as reading the lines would have left them)
// instead of reading it again; everything else (an entry that failed, a
// version-1 entry, the lines after the DNA) it reads itself, with its
// messages. So everything observable stays as it is on one thread:
// messages, their order, counts and the reads. The results go into the
// reads later, on any thread, but before the reading thread reads anything
// more for the same read, and before the ball is done.
//
// What the threads ask of the assembly (finding a read by name, whether a
// chromatogram is present) they ask concurrently: an assembly that allows
// it says so (phdBallAssembly::bAnswersFromManyThreads).

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "fileReadAhead.h"
#include "rwcstring.h"
#include "sequence.h"

class LocatedFragment;
class phdBallAssembly;

// An entry of a chunk, and what reading its comment and DNA ahead gave.
struct aheadEntry {
  size_t nChunk = 0;
  size_t nEntry = 0;
  bool bLookedUp = false;  // its read was looked for by name:
  LocatedFragment* pFound = nullptr;  // and found (or not)
  bool bTaken = false;    // its comment and DNA were read without fault:
  LocatedFragment* pLocFrag = nullptr;  // for this read
  long lAfterDna = 0;     // where the reading stopped
  long nLinesRead = 0;    // lines read after the BEGIN_SEQUENCE line
  RWCString soLastLine;   // the last of them
  int nBases = 0;
  unsigned nKeys = 0;     // phdBallKey bits of the comment keys given
  RWCString soABIThumbprint, soOmbryVersion, soCallMethod, soChemistry, soDye;
  int nQualityLevels = 0;
  int nTraceArrayMinIndex = 0;
  int nTraceArrayMaxIndex = 0;
  size_t nQualitiesAt = 0;          // a quality for each padded base, in the chunk's pool
  std::unique_ptr<Sequence> pPeaks;  // holds the new peak positions when they are kept
  bool bDeferred = false;  // the read is yet to get the results
};

class phdBallAhead : public fileReadAhead {
 public:
  // Starts reading pBall ahead on up to nThreads threads; null when that is
  // not worth it or not allowed (the caller then reads the ball itself).
  static std::unique_ptr<phdBallAhead> pStart(phdBallAssembly& assembly, FILE* pBall,
                                              unsigned nThreads);
  ~phdBallAhead() override;

  // The entry whose BEGIN_SEQUENCE line the stream's last line was (it is
  // in the shared line buffer), when the threads read it.
  aheadEntry* pEntryOfLineJustRead();
  // From just after the BEGIN_SEQUENCE line of entry e, moves the stream to
  // the next entry and reads its first line, as the search for the next
  // BEGIN_SEQUENCE line would. False, with nothing done, where only that
  // search can tell (there is no next entry). Entries given out before are
  // gone afterwards.
  bool bMoveToNextEntry(const aheadEntry& e);
  // Gives pLocFrag what reading e's comment and DNA gives it and moves the
  // stream past them. False, with nothing done, when e was not read ahead
  // for this read.
  bool bApplyCommentAndDna(aheadEntry& e, LocatedFragment* pLocFrag, int& nBasesRead);
  // Call before anything is read for a read: it gets what it is still to
  // get from an earlier entry.
  void beforeReadingFor(LocatedFragment* pLocFrag);
  // Every read gets what it is still to get (also done on destruction).
  void finish();

  // How many entries were given to reads from their reading ahead, since
  // the program started (tests see that the parallel way was taken).
  static long nEntriesGivenAhead();

 private:
  // What reading ahead gave for the entries of a chunk.
  struct ballChunk {
    // what happens to the results once the reading thread is past the chunk
    enum { nInUse, nToApply, nApplying, nApplied };
    std::atomic<int> nState{nInUse};
    std::vector<aheadEntry> aEntries;  // one for each entry of the chunk
    std::vector<unsigned char> aQualities;
  };

  phdBallAhead(phdBallAssembly& assembly, int nFd, long lSize, size_t nChunkBytes, unsigned nThreads);
  void readEntriesAhead(size_t nChunk, unsigned nWorker, FILE* pChunkStream) override;
  void beforeReadingChunk(size_t nChunk, unsigned nWorker) override;
  void chunkPassed(size_t nChunk) override;
  void speculate(const chunk& c, ballChunk& b, aheadEntry& e, FILE* pChunkStream, LocatedFragment& scratch);
  void applyChunk(size_t nChunk, bool bWait);
  void applyEntry(aheadEntry& e, const ballChunk& b);

  phdBallAssembly& assembly_;
  std::vector<std::unique_ptr<ballChunk>> aBall_;
  std::vector<std::unique_ptr<LocatedFragment>> aScratch_;  // a copy of a read for each thread
  // Reads whose results were deferred, with the chunk they are in once the
  // reading thread has passed it: an open-addressing table, filled a chunk
  // at a time. Before it, a filter small enough to stay in the cache, asked
  // once an entry: most reads have one entry, and their bits are clear.
  struct deferredRead {
    LocatedFragment* pLocFrag = nullptr;
    size_t nChunk = 0;
  };
  std::vector<deferredRead> aDeferred_;
  size_t nDeferred_ = 0;
  std::vector<unsigned long long> aDeferredBits_;
  size_t nWordOf(const LocatedFragment* pLocFrag, unsigned long long& nBits) const;
  bool bMaybeDeferred(const LocatedFragment* pLocFrag) const;
  size_t nSlotOf(const LocatedFragment* pLocFrag) const;
  deferredRead& slotFor(LocatedFragment* pLocFrag);
  std::mutex appliedMutex_;
  std::condition_variable applied_;
  bool bFinished_ = false;
};

#endif
