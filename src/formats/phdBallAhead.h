#ifndef PHDBALLAHEAD_H
#define PHDBALLAHEAD_H

// Reading a phd ball ahead on several threads (see fileReadAhead.h).
//
// For each entry of a read of the assembly at the read's version, a thread
// runs the reading of its comment and DNA on a copy of the read, with
// exceptions kept quiet, and then of the lines after the DNA, where they
// hold nothing but template and primer items (which only set fields of the
// read). Where that went without any fault, the reading thread gives the
// read the result (the stream moved past what was read, the line counter
// and line buffers as reading the lines would have left them) instead of
// reading it again; everything else (an entry that failed, a version-1
// entry, other lines after the DNA) it reads itself, with its messages.
// So everything observable stays as it is on one thread: messages, their
// order, counts and the reads. The results, kept in blocks of their chunk
// (qualities, texts), go into the reads later, on any thread, but before
// the reading thread reads anything more for the same read, and before the
// ball is done.
//
// What the threads ask of the assembly (finding a read by name, whether a
// chromatogram is present) they ask concurrently: an assembly that allows
// it says so (phdBallAssembly::bAnswersFromManyThreads).

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fileReadAhead.h"
#include "phdReaderState.h"
#include "readWholeReadItem.h"
#include "rwcstring.h"
#include "sequence.h"

class LocatedFragment;
class phdBallAssembly;

// Text an entry read ahead keeps: bytes of its chunk's text block, with a
// NUL after them.
struct aheadText {
  size_t nAt = 0;
  size_t nLength = 0;
};

// Peak positions read ahead, until they are exchanged with a read's.
struct aheadPeaks {
  char cKind = 'n';
  RWTValOrderedVector<short>* pLittle = nullptr;
  RWTValOrderedVector<int>* pBig = nullptr;
  aheadPeaks() = default;
  aheadPeaks(aheadPeaks&& other) noexcept : cKind(other.cKind), pLittle(other.pLittle), pBig(other.pBig) {
    other.cKind = 'n';
    other.pLittle = nullptr;
    other.pBig = nullptr;
  }
  aheadPeaks& operator=(aheadPeaks&&) = delete;
  ~aheadPeaks() {
    delete pLittle;
    delete pBig;
  }
  // exchanges these with the sequence's own
  void swapWith(Sequence& seq) {
    std::swap(cKind, seq.cWhichPeakPositionsAreUsed_);
    std::swap(pLittle, seq.pLittlePeakPositions_);
    std::swap(pBig, seq.pBigPeakPositions_);
  }
};

// The fields of a read that the template and primer items of an entry's
// last part set (aheadEntry::nTrailerKeys).
enum aheadTrailerKey {
  aheadTrailerPrimer = 1,
  aheadTrailerTemplateName = 2,
  aheadTrailerTemplateType = 4,
  aheadTrailerLibrary = 8
};

// An entry of a chunk, and what reading it ahead gave.
struct aheadEntry {
  size_t nChunk = 0;
  size_t nEntry = 0;
  bool bLookedUp = false;  // its read was looked for by name:
  LocatedFragment* pFound = nullptr;  // and found (or not)
  int nVersion = 1;          // the version word, as the reading thread reads it
  bool bVersionBad = false;  // (one that is not a number)
  bool bTaken = false;    // its comment and DNA were read without fault:
  LocatedFragment* pLocFrag = nullptr;  // for this read
  long lAfterDna = 0;     // where the reading stopped
  long nLinesRead = 0;    // lines read after the BEGIN_SEQUENCE line
  aheadText lastLine;     // the last of them
  int nBases = 0;
  unsigned nKeys = 0;     // phdBallKey bits of the comment keys given
  aheadText abiThumbprint, ombryVersion, callMethod, chemistry, dye;
  int nQualityLevels = 0;
  int nTraceArrayMinIndex = 0;
  int nTraceArrayMaxIndex = 0;
  size_t nQualitiesAt = 0;  // a quality for each padded base, in the chunk's pool
  aheadPeaks peaks;         // the new peak positions, when they are kept
  // The lines after the DNA through the next entry's first line, read
  // ahead too where they held nothing but template and primer items, and
  // the next entry starts in the same chunk.
  bool bTrailerTaken = false;
  long lNextEntry = 0;     // the next entry's first line
  long nTrailerLines = 0;  // lines after the DNA before it
  unsigned nTrailerKeys = 0;  // aheadTrailerKey bits of the fields set
  int nPrimerType = 0;
  aheadText templateName, templateType, library;
  bool bItemLine = false;  // the item reader's last line, when it read any
  aheadText itemLine;
  bool bTrailerGiven = false;  // the reading thread passed the lines so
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
  // Right after bApplyCommentAndDna gave e: moves the stream past the lines
  // that follow the DNA and reads the next entry's first line (bLineRead
  // tells whether it could), as reading them would; the read gets their
  // fields with the rest. False, with nothing done, when they were not read
  // ahead.
  bool bPassTrailer(aheadEntry& e, bool& bLineRead);
  // Call before anything is read for a read: it gets what it is still to
  // get from an earlier entry.
  void beforeReadingFor(LocatedFragment* pLocFrag);
  // Every read gets what it is still to get (also done on destruction).
  void finish();

  // How many entries were given to reads from their reading ahead, since
  // the program started (tests see that the parallel way was taken).
  static long nEntriesGivenAhead();
  // and how many of them had the lines after their DNA passed so
  static long nTrailersPassedAhead();
  // and how many bytes of the balls the reading thread read from the files
  // itself, besides what the chunks held
  static long nBytesReadOutsideChunks();

 private:
  // What reading ahead gave for the entries of a chunk.
  struct ballChunk {
    // what happens to the results once the reading thread is past the chunk
    enum { nInUse, nToApply, nApplying, nApplied };
    std::atomic<int> nState{nInUse};
    std::vector<aheadEntry> aEntries;  // one for each entry of the chunk
    std::vector<unsigned char> aQualities;
    std::string sText;  // the entries' aheadText
  };

  phdBallAhead(phdBallAssembly& assembly, int nFd, long lSize, size_t nChunkBytes, unsigned nThreads);
  void readEntriesAhead(size_t nChunk, unsigned nWorker, FILE* pChunkStream) override;
  void beforeReadingChunk(size_t nChunk, unsigned nWorker) override;
  void chunkPassed(size_t nChunk) override;
  void speculate(const chunk& c, ballChunk& b, aheadEntry& e, FILE* pChunkStream, LocatedFragment& scratch);
  void speculateTrailer(const chunk& c, ballChunk& b, aheadEntry& e, FILE* pChunkStream, LocatedFragment& scratch);
  void applyChunk(size_t nChunk, bool bWait);
  void applyEntry(aheadEntry& e, const ballChunk& b);

  phdBallAssembly& assembly_;
  std::vector<std::unique_ptr<ballChunk>> aBall_;
  std::vector<std::unique_ptr<LocatedFragment>> aScratch_;  // a copy of a read for each thread
  std::unique_ptr<wholeReadItemReaderKept[]> aItemReaders_;  // each thread's item reader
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
