#ifndef SORTEDLINES_H
#define SORTEDLINES_H

// Text lines put in the order of whole-line comparison (byte by byte, a
// shorter line before a longer one it begins), with memory bounded by a
// budget: lines are gathered in memory and, once the budget is used, sorted
// in runs written to a temporary file in a chosen directory; reading merges
// the runs with the lines still held at the end, which stay in memory as the
// last run and are never written. Lines are sorted by a 16-byte key taken from their start and
// compared further only when the keys are equal. The temporary file is removed
// from its directory as soon as it is made, so nothing is left behind
// whatever way the run ends.

#include <cstddef>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class sortedLines {
 public:
  sortedLines(const std::string& soDirectory, size_t nBudgetBytes);
  ~sortedLines();
  sortedLines(const sortedLines&) = delete;
  sortedLines& operator=(const sortedLines&) = delete;

  // Forgets every line (the temporary file too).
  void clear();
  // Adds one line, as it is (its line end, if any, is part of it).
  void add(const char* p, size_t n);
  void add(const std::string& so) { add(so.data(), so.size()); }
  // The lines added since the last clear.
  size_t size() const { return nLines_; }
  // Sorts what is held; called once after the last add, before reading.
  void finish();
  // Whether any run went to the temporary file.
  bool bSpilled() const { return !aRuns_.empty(); }

  // One pass over the lines in order; several may be open at once.
  class reader {
   public:
    virtual ~reader() {}
    // The next line, false after the last.
    virtual bool bNext(std::string& soLine) = 0;
  };
  std::unique_ptr<reader> pRead() const;

  struct entry {
    uint64_t lKey, lKey2;  // bytes 0 to 7 and 8 to 15, most significant first
    uint32_t nOffset;
    uint32_t nLength;
  };
  struct run {
    uint64_t lStart;  // in the temporary file
    uint64_t lBytes;
  };

 private:
  void sortHeld();
  void writeRun();
  static const size_t nMostRuns = 64;

  std::string soDirectory_;
  size_t nBudget_;
  size_t nLines_ = 0;
  std::vector<char> aText_;
  std::vector<entry> aEntries_;
  int nFile_ = -1;
  uint64_t lFileSize_ = 0;
  std::vector<run> aRuns_;
  bool bFinished_ = false;
};

// A pass over sorted lines, optionally followed by one more line, that
// looks at the current line and the one after it and can go to the first
// line not less than a text. Texts asked for in increasing order cost one
// pass in all; a smaller text is looked for among the last lines passed,
// and only when it lies before them does the pass start again.
class sortedLinesCursor {
 public:
  sortedLinesCursor(const sortedLines& lines, const char* szLast) : lines_(lines), szLast_(szLast) { restart(); }
  // Whether the line at the current index + k (k 0 or 1) exists.
  bool bHas(int k) {
    fill(k);
    return nIndex_ + k < nEnd_;
  }
  const std::string& line(int k) {
    fill(k);
    return aRing_[(size_t)((nIndex_ + k) % nRing)];
  }
  long nIndex() const { return nIndex_; }
  long nRestarts() const { return nRestarts_; }
  void advance() {
    if (bHas(0)) ++nIndex_;
  }
  // Goes to the first line not less than so (past the end when none).
  void seek(const std::string& so) {
    if (bSought_ && so < soLastSought_) {
      while (nIndex_ > nBase_ && !(line(-1) < so)) --nIndex_;
      if (nIndex_ == nBase_ && nBase_ > 0 && !(line(0) < so)) {
        // what is wanted may lie before the lines kept
        restart();
        ++nRestarts_;
      }
    }
    bSought_ = true;
    soLastSought_ = so;
    while (bHas(0) && line(0) < so) advance();
  }

 private:
  static const long nRing = 64;  // the lines kept, those passed and those ahead
  void restart() {
    pReader_ = lines_.pRead();
    bLastGiven_ = szLast_ == nullptr;
    nBase_ = nEnd_ = nIndex_ = 0;
  }
  void fill(int k) {
    while (nEnd_ <= nIndex_ + k) {
      std::string& so = aRing_[(size_t)(nEnd_ % nRing)];
      if (pReader_->bNext(so)) {
      } else if (!bLastGiven_) {
        so = szLast_;
        bLastGiven_ = true;
      } else {
        return;
      }
      ++nEnd_;
      if (nEnd_ - nBase_ > nRing) ++nBase_;
    }
  }
  const sortedLines& lines_;
  const char* szLast_;
  std::unique_ptr<sortedLines::reader> pReader_;
  bool bLastGiven_ = true;
  std::string aRing_[nRing];
  long nBase_ = 0, nEnd_ = 0, nIndex_ = 0;  // lines nBase_ to nEnd_ - 1 are held
  long nRestarts_ = 0;
  bool bSought_ = false;
  std::string soLastSought_;
};


// One pass over sorted lines, optionally followed by one more line, shared
// by several cursors that each look at lines near their own place (as a
// sortedLinesCursor does): the lines from a little behind the hindmost
// cursor to the foremost are read once and held once. A cursor that would
// make the lines held exceed the budget, or that looks for a text before
// the lines held, goes on with a pass of its own (a sortedLinesCursor), so
// that memory stays bounded whatever the cursors ask for.
class sharedSortedLines {
 public:
  sharedSortedLines(const sortedLines& lines, const char* szLast, size_t nMostHeldBytes = 16u << 20)
      : lines_(lines), szLast_(szLast), nMostHeldBytes_(nMostHeldBytes), bLastGiven_(szLast == nullptr) {}
  sharedSortedLines(const sharedSortedLines&) = delete;
  sharedSortedLines& operator=(const sharedSortedLines&) = delete;

  // Keeps the lines from nIndex on held, and so where line() gave them,
  // until another pin; none are kept for LONG_MAX.
  void pin(long nIndex) { nPin_ = nIndex; }

  class cursor {
   public:
    explicit cursor(sharedSortedLines& shared);
    ~cursor();
    cursor(const cursor&) = delete;
    cursor& operator=(const cursor&) = delete;
    // as sortedLinesCursor's
    bool bHas(int k) {
      // most often the line is held already
      if (!pOwn_ && nIndex_ + k < shared_.nBase_ + (long)shared_.aLines_.size()) return true;
      return bHasFar(k);
    }
    const std::string& line(int k) {
      if (!pOwn_ && nIndex_ + k < shared_.nBase_ + (long)shared_.aLines_.size()) return shared_.at(nIndex_ + k);
      return lineFar(k);
    }
    long nIndex() const { return pOwn_ ? pOwn_->nIndex() : nIndex_; }
    void advance();
    void seek(const std::string& so);
    // Whether it goes on with a pass of its own (whose lines are held only
    // near it, whatever the pin).
    bool bOnItsOwn() const { return pOwn_ != nullptr; }

   private:
    friend class sharedSortedLines;
    bool bHasFar(int k);
    const std::string& lineFar(int k);
    void leave();
    // on with a pass of its own, at the same place or at the start
    void goOnAlone(bool bFromTheStart);
    sharedSortedLines& shared_;
    long nIndex_ = 0;
    std::unique_ptr<sortedLinesCursor> pOwn_;
  };

 private:
  enum fetched { bFetched, bNone, bTooMuch };
  // Reads as far as line nIndex.
  fetched fetch(long nIndex);
  const std::string& at(long nIndex) const { return aLines_[(size_t)(nIndex - nBase_)]; }
  static const long nKeepBehind = 64;  // lines held behind the hindmost cursor
  const sortedLines& lines_;
  const char* szLast_;
  size_t nMostHeldBytes_;
  std::unique_ptr<sortedLines::reader> pReader_;
  bool bLastGiven_;
  std::deque<std::string> aLines_;  // lines nBase_ to nBase_ + size - 1
  std::vector<std::string> aSpare_;  // lines let go, their room kept
  size_t nSpareBytes_ = 0;
  long nBase_ = 0;
  long nPin_ = LONG_MAX;
  size_t nHeldBytes_ = 0;
  std::vector<cursor*> aCursors_;  // those sharing the pass
};

#endif
