#ifndef PHDBALLAHEAD_H
#define PHDBALLAHEAD_H

// Reading a phd ball ahead on several threads.
//
// The ball is cut into chunks at the starts of its entries (lines that
// begin with BEGIN_SEQUENCE). Threads read the chunks and, for each entry of
// a read of the assembly at the read's version, run the reading of its
// comment and DNA on a copy of the read, with exceptions kept quiet. The
// reading thread still goes through the ball in file order, with the
// stream this object gives it, which holds the same bytes as the file.
// Where a chunk thread read an entry without any fault, the reading thread
// gives the read that result and moves its stream past the DNA, with the
// line counter and line buffer as reading the lines would have left them;
// everything else (an entry that failed, a version-1 entry, the lines after
// the DNA) it reads itself, with its messages. So everything observable
// stays as it is on one thread: messages, their order, counts and the reads.
//
// What the chunk threads ask of the assembly (finding a read by name,
// whether a chromatogram is present) they ask concurrently: an assembly
// that allows it says so (phdBallAssembly::bAnswersFromManyThreads).

#include <sys/types.h>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "orderedWork.h"
#include "rwcstring.h"
#include "sequence.h"

class LocatedFragment;
class phdBallAssembly;

// An entry of a chunk, and what reading its comment and DNA ahead gave.
struct aheadEntry {
  size_t nChunk = 0;
  long lStart = 0;        // offset of its BEGIN_SEQUENCE line
  long nLinesBefore = 0;  // lines of its chunk before that line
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

class phdBallAhead {
 public:
  // Starts reading pBall ahead on up to nThreads threads; null when that is
  // not worth it or not allowed (the caller then reads the ball itself).
  static std::unique_ptr<phdBallAhead> pStart(phdBallAssembly& assembly, FILE* pBall,
                                              unsigned nThreads);
  ~phdBallAhead();
  phdBallAhead(const phdBallAhead&) = delete;
  phdBallAhead& operator=(const phdBallAhead&) = delete;

  // The stream to read the ball from, at its start.
  FILE* pStream() const { return pStream_; }
  // The entry whose BEGIN_SEQUENCE line the stream's last line was (it is
  // in the shared line buffer), when the chunk threads know it.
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

  // The chunk size in bytes; 0 (the default) chooses it by the ball's size.
  // Tests make chunks small so that entries cross them.
  static void setChunkBytes(size_t n);
  // How many entries were given to reads from their reading ahead, since
  // the program started (tests see that the parallel way was taken).
  static long nEntriesGivenAhead();

  // internal
  struct chunk;
  struct buffer;

 private:
  phdBallAhead(phdBallAssembly& assembly, int nFd, long lSize, size_t nChunkBytes, unsigned nThreads);
  void readChunk(size_t nChunk, unsigned nWorker);
  void speculate(chunk& c, aheadEntry& e, FILE* pChunkStream, LocatedFragment& scratch);
  chunk& waitForChunk(size_t nChunk);
  void advanceTo(size_t nChunk);
  void applyChunk(size_t nChunk, bool bWait);
  void applyEntry(aheadEntry& e, const chunk& c);
  ssize_t nReadForStream(long lOffset, char* p, size_t n);
  std::unique_ptr<buffer> pTakeBuffer();
  void giveBackBuffer(std::unique_ptr<buffer> p);

  phdBallAssembly& assembly_;
  const int nFd_;
  const long lSize_;
  const size_t nChunkBytes_;
  const size_t nAhead_;  // chunks read beyond the reading thread's
  std::vector<std::unique_ptr<chunk>> aChunks_;
  std::vector<std::unique_ptr<LocatedFragment>> aScratch_;  // one copy of a read for each thread
  std::mutex buffersMutex_;
  std::vector<std::unique_ptr<buffer>> aFreeBuffers_;
  size_t nCursor_ = 0;  // the reading thread's chunk; those before it are released
  size_t nWaited_ = 0;  // the chunks before it are read
  FILE* pStream_ = nullptr;
  // Reads whose results were deferred, with where they are (chunk and
  // entry): an open-addressing table, as it is asked once an entry.
  struct deferredRead {
    LocatedFragment* pLocFrag = nullptr;
    unsigned nChunk = 0;
    unsigned nEntry = 0;
  };
  std::vector<deferredRead> aDeferred_;
  size_t nDeferred_ = 0;
  // a bit for each hash of a deferred read, small enough to stay in the
  // cache: most reads are asked for once, and their bit is clear
  std::vector<unsigned long long> aDeferredBits_;
  size_t nBitOf(const LocatedFragment* pLocFrag) const;
  deferredRead& slotFor(LocatedFragment* pLocFrag);
  std::mutex appliedMutex_;
  std::condition_variable applied_;
  bool bFinished_ = false;
  std::unique_ptr<orderedWork> pWork_;  // last: its threads end before the rest goes

  friend struct streamSourceAccess;
};

#endif
