#ifndef FILEREADAHEAD_H
#define FILEREADAHEAD_H

// Reading a text file ahead on several threads, for a reader that goes
// through it in order on its own thread.
//
// The file is cut into chunks at lines that start with a key: the first
// lines of its entries (BEGIN_SEQUENCE in a phd ball, CO in an ace file).
// Threads read the chunks, find their entries and read them ahead (what
// that means is up to the reader, readEntriesAhead). The reading thread
// reads the file through pStream(), which holds the same bytes; it finds
// the entry whose first line it has just read, and it can move past what
// was read ahead, with the line counter kept as reading the lines would
// have. Chunks with a NUL byte are read by the reading thread alone: the
// readers' lines may not end at their newlines there.

#include <sys/types.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orderedWork.h"

class fileReadAhead {
 public:
  // The bytes [lFirst, lFirst + nSize) of the file.
  struct buffer;

  struct chunk {
    bool bKnown = false;  // read: the fields below hold
    long lStart = 0;      // the chunk is the bytes [lStart, lEnd) of the file
    long lEnd = 0;
    bool bClean = false;  // no NUL byte
    // No entry starts in it (the one before goes on through it); lStart and
    // lEnd are then both its nominal end, not where the next entry starts.
    bool bEmpty = false;
    std::vector<long> aStarts;       // its entries' first lines, in order (when clean)
    size_t nNextEntry = 0;           // where the reading thread looks first
    std::unique_ptr<buffer> pBytes;  // until the reading thread has passed the chunk after it
    // found by the thread of a chunk before it: no entry starts in it
    std::atomic<bool> bNoEntryStarts{false};
    const char* pAt(long lOffset) const;
  };

  virtual ~fileReadAhead();
  fileReadAhead(const fileReadAhead&) = delete;
  fileReadAhead& operator=(const fileReadAhead&) = delete;

  // The chunk size for a file of lSize bytes on nThreads threads, or 0 when
  // reading ahead is not worth it.
  static size_t nChunkBytesFor(long lSize, unsigned nThreads);
  // The chunk size in bytes; 0 (the default) chooses it by the file's size,
  // and leaves small files to one thread. Tests make chunks small so that
  // entries cross them (and small files are read ahead, and saved on
  // threads, too).
  static void setChunkBytes(size_t n);
  // Whether the reading thread reads in order the chunks it would read
  // ahead itself (for readers that ask for it; the default). Tests turn it
  // off where they count what was read ahead, which then does not depend
  // on how the threads happen to run.
  static void setReadTakenChunksHere(bool b);

  // The stream to read the file from, at its start.
  FILE* pStream() const { return pStream_; }
  // The entry (chunk and index) whose first line, of nLineLength bytes, is
  // the last line read from the stream; false when no thread read it.
  bool bEntryOfLineJustRead(size_t nLineLength, size_t& nChunk, size_t& nEntry);
  // From just after the first line of entry nEntry of chunk nChunk (the
  // reading thread's chunk): the next entry's offset and the lines from
  // that first line's start to it. False when only reading on can tell.
  // The chunks before the next entry's are passed.
  bool bNextEntry(size_t nChunk, size_t nEntry, long& lNext, long& nLines);
  size_t nCursor() const { return nCursor_; }
  // The bytes the stream asked of the file itself (not of a chunk).
  long lStreamBytesFromFile() const { return lStreamBytesFromFile_; }
  const chunk& chunkAt(size_t n) const { return *aChunks_[n]; }

 protected:
  fileReadAhead(int nFd, long lSize, size_t nChunkBytes, const char* szKey);
  // Starts the threads; made objects call it once they are complete. The
  // threads read at most nAheadPerThread chunks each beyond the reading
  // thread's (a few: the bytes of each are held until it passes them). With
  // bKeepBytes false a chunk's bytes go once its entries are read ahead, and
  // the stream reads them from the file again (a reader that moves past
  // nearly all of an entry read ahead).
  // With bReadTakenHere, a chunk the reading thread would read ahead itself
  // while it waits (the threads being busy) it only cuts into entries, and
  // reads them in order (for a reader whose reading ahead costs more than
  // reading in order).
  void start(unsigned nThreads, size_t nAheadPerThread = 1, bool bKeepBytes = true, bool bReadTakenHere = false);
  // Ends the threads (the tasks under way finish first); made objects call
  // it before they go.
  void stop();
  // On a thread: reads the entries of a chunk ahead; pChunkStream holds the
  // chunk's bytes (and no more), at no particular place. It is moved with
  // bMoveStreamTo (a seek elsewhere than to the chunk's start finds nothing).
  virtual void readEntriesAhead(size_t nChunk, unsigned nWorker, FILE* pChunkStream) = 0;
  // On a thread, as it takes a chunk.
  virtual void beforeReadingChunk(size_t nChunk, unsigned nWorker) {}
  // On the reading thread, once it has passed a chunk (its bytes go when it
  // passes the next one).
  virtual void chunkPassed(size_t nChunk) {}

  chunk& waitForChunk(size_t nChunk);
  void advanceTo(size_t nChunk);
  size_t nChunks() const { return aChunks_.size(); }
  size_t nAhead() const { return nAhead_; }
  bool bStopped() const { return !pWork_; }
  // Moves a stream within its buffer where it can (a seek empties the
  // buffer and reads it again), else seeks.
  static bool bMoveStreamTo(FILE* pFile, long lTo);

 private:
  void readChunk(size_t nChunk, unsigned nWorker, bool bReadEntries = true);
  ssize_t nReadForStream(long lOffset, char* p, size_t n);
  // Waits for the next chunk where the stream reads from its start.
  bool bWaitedForChunkAt(long lOffset);
  std::unique_ptr<buffer> pTakeBuffer();
  void giveBackBuffer(std::unique_ptr<buffer> p);

  const int nFd_;
  const long lSize_;
  const size_t nChunkBytes_;
  const std::string sKey_;  // a newline, then the key
  size_t nAhead_ = 1;
  bool bKeepBytes_ = true;
  std::vector<std::unique_ptr<chunk>> aChunks_;
  std::mutex buffersMutex_;
  std::vector<std::unique_ptr<buffer>> aFreeBuffers_;
  size_t nCursor_ = 0;  // the reading thread's chunk; it has passed those before
  size_t nWaited_ = 0;  // the chunks before it are read
  FILE* pStream_ = nullptr;
  long lStreamBytesFromFile_ = 0;
  std::unique_ptr<orderedWork> pWork_;
};

#endif
