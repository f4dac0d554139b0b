#include "sortedLines.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "rwcstring.h"
#include "vek_exception.h"

namespace {

// The first 8 bytes, most significant first, zeros past the end: keys
// compare as the lines' starts do.
inline uint64_t lKeyOf(const char* p, size_t n) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint64_t l = 0;
  if (n >= 8) std::memcpy(&l, p, 8);
  else std::memcpy(&l, p, n);
  return __builtin_bswap64(l);
#else
  unsigned char a[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  std::memcpy(a, p, n < 8 ? n : 8);
  uint64_t l = 0;
  for (unsigned char c : a) l = (l << 8) | c;
  return l;
#endif
}

// The key of the 8 bytes after the first 8.
inline uint64_t lKey2Of(const char* p, size_t n) { return n > 8 ? lKeyOf(p + 8, n - 8) : 0; }

inline int nCompare(const char* p1, size_t n1, const char* p2, size_t n2) {
  const int n = std::memcmp(p1, p2, std::min(n1, n2));
  if (n != 0) return n;
  return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

[[noreturn]] void throwTemporaryFileError(const std::string& soWhat) {
  throw SysRequestFailed(RWCString(soWhat.c_str()), true);
}

void writeAll(int nFile, const char* p, size_t n, uint64_t lOffset) {
  while (n > 0) {
    const ssize_t nDone = pwrite(nFile, p, n, (off_t)lOffset);
    if (nDone < 0) {
      if (errno == EINTR) continue;
      throwTemporaryFileError("could not write a temporary file of sorted lines");
    }
    p += nDone;
    n -= (size_t)nDone;
    lOffset += (uint64_t)nDone;
  }
}

// The lines held in memory, in order.
class heldReader : public sortedLines::reader {
 public:
  heldReader(const std::vector<char>& aText, const std::vector<sortedLines::entry>& aEntries)
      : aText_(aText), aEntries_(aEntries) {}
  bool bNext(std::string& soLine) override {
    if (n_ >= aEntries_.size()) return false;
    const sortedLines::entry& e = aEntries_[n_++];
    soLine.assign(aText_.data() + e.nOffset, e.nLength);
    return true;
  }

 private:
  const std::vector<char>& aText_;
  const std::vector<sortedLines::entry>& aEntries_;
  size_t n_ = 0;
};

// One run of the temporary file, read through its own buffer.
class runReader {
 public:
  runReader(int nFile, const sortedLines::run& r, size_t nBufferSize)
      : nFile_(nFile), lNext_(r.lStart), lEnd_(r.lStart + r.lBytes), nBufferSize_(nBufferSize) {}
  bool bNext(std::string& soLine) {
    uint32_t nLength = 0;
    // most often the whole record is in the buffer
    if (aBuffer_.size() - nAt_ >= sizeof nLength) {
      std::memcpy(&nLength, aBuffer_.data() + nAt_, sizeof nLength);
      if (aBuffer_.size() - nAt_ - sizeof nLength >= nLength) {
        soLine.assign(aBuffer_.data() + nAt_ + sizeof nLength, nLength);
        nAt_ += sizeof nLength + nLength;
        return true;
      }
    }
    if (!bTake(reinterpret_cast<char*>(&nLength), sizeof nLength)) return false;
    soLine.resize(nLength);
    if (nLength > 0 && !bTake(&soLine[0], nLength))
      throwTemporaryFileError("a temporary file of sorted lines ended early");
    return true;
  }

 private:
  bool bTake(char* p, size_t n) {
    while (n > 0) {
      if (nAt_ == aBuffer_.size()) {
        if (lNext_ >= lEnd_) return false;
        const size_t nWant = (size_t)std::min<uint64_t>(nBufferSize_, lEnd_ - lNext_);
        aBuffer_.resize(nWant);
        size_t nGot = 0;
        while (nGot < nWant) {
          const ssize_t nRead = pread(nFile_, aBuffer_.data() + nGot, nWant - nGot, (off_t)(lNext_ + nGot));
          if (nRead < 0 && errno == EINTR) continue;
          if (nRead <= 0) throwTemporaryFileError("could not read a temporary file of sorted lines");
          nGot += (size_t)nRead;
        }
        lNext_ += nWant;
        nAt_ = 0;
      }
      const size_t nCopy = std::min(n, aBuffer_.size() - nAt_);
      std::memcpy(p, aBuffer_.data() + nAt_, nCopy);
      nAt_ += nCopy;
      p += nCopy;
      n -= nCopy;
    }
    return true;
  }
  int nFile_;
  uint64_t lNext_, lEnd_;
  size_t nBufferSize_;
  std::vector<char> aBuffer_;
  size_t nAt_ = 0;
};

// The runs of the temporary file merged.
class mergingReader : public sortedLines::reader {
 public:
  // The runs of the file and, when pHeld is given, the sorted lines held in
  // memory after them (the last run, never written).
  mergingReader(int nFile, const std::vector<sortedLines::run>& aRuns, const heldReader* pHeld = nullptr) {
    // at most 16 MB of buffers however many runs there are
    const size_t nBuffer = std::max<size_t>(64 * 1024, std::min<size_t>(256 * 1024, (16u << 20) / aRuns.size()));
    for (const sortedLines::run& r : aRuns) aRuns_.emplace_back(nFile, r, nBuffer);
    if (pHeld) pHeld_.reset(new heldReader(*pHeld));
    const size_t nSources = aRuns_.size() + (pHeld_ ? 1 : 0);
    aLines_.resize(nSources);
    aKeys_.resize(nSources);
    for (size_t n = 0; n < nSources; ++n)
      if (bNextOf(n, aLines_[n])) {
        setKeys(n);
        aHeap_.push_back(n);
      }
    std::make_heap(aHeap_.begin(), aHeap_.end(), greater());
  }
  bool bNext(std::string& soLine) override {
    if (aHeap_.empty()) return false;
    // the least line is at the top; its run's next line takes its place
    // there and sinks to where it belongs
    const size_t n = aHeap_.front();
    soLine.swap(aLines_[n]);
    if (bNextOf(n, aLines_[n])) {
      setKeys(n);
    } else {
      aHeap_.front() = aHeap_.back();
      aHeap_.pop_back();
    }
    siftDownTop();
    return true;
  }

 private:
  // the next line of source n: a run of the file, or the held lines last
  bool bNextOf(size_t n, std::string& soLine) {
    return n < aRuns_.size() ? aRuns_[n].bNext(soLine) : pHeld_->bNext(soLine);
  }
  void siftDownTop() {
    const greaterLine bGreater = greater();
    const size_t nSize = aHeap_.size();
    size_t k = 0;
    while (true) {
      size_t nLeast = k;
      const size_t nLeft = 2 * k + 1, nRight = nLeft + 1;
      if (nLeft < nSize && bGreater(aHeap_[nLeast], aHeap_[nLeft])) nLeast = nLeft;
      if (nRight < nSize && bGreater(aHeap_[nLeast], aHeap_[nRight])) nLeast = nRight;
      if (nLeast == k) return;
      std::swap(aHeap_[k], aHeap_[nLeast]);
      k = nLeast;
    }
  }
  struct keys {
    uint64_t l, l2;  // bytes 0 to 7 and 8 to 15
  };
  void setKeys(size_t n) {
    const std::string& so = aLines_[n];
    aKeys_[n] = keys{lKeyOf(so.data(), so.size()), lKey2Of(so.data(), so.size())};
  }
  // a heap of the least line, by the keys of their first 16 bytes first;
  // equal lines come from the earlier run first
  struct greaterLine {
    const std::vector<std::string>* p;
    const std::vector<keys>* pKeys;
    bool operator()(size_t a, size_t b) const {
      const keys& ka = (*pKeys)[a];
      const keys& kb = (*pKeys)[b];
      if (ka.l != kb.l) return ka.l > kb.l;
      if (ka.l2 != kb.l2) return ka.l2 > kb.l2;
      const std::string& soA = (*p)[a];
      const std::string& soB = (*p)[b];
      // the first 16 bytes are equal unless one line is shorter
      const int n = soA.size() >= 16 && soB.size() >= 16
                        ? nCompare(soA.data() + 16, soA.size() - 16, soB.data() + 16, soB.size() - 16)
                        : nCompare(soA.data(), soA.size(), soB.data(), soB.size());
      return n != 0 ? n > 0 : a > b;
    }
  };
  greaterLine greater() const { return greaterLine{&aLines_, &aKeys_}; }
  std::vector<runReader> aRuns_;
  std::unique_ptr<heldReader> pHeld_;
  std::vector<std::string> aLines_;
  std::vector<keys> aKeys_;  // of aLines_
  std::vector<size_t> aHeap_;
};

}  // namespace

sortedLines::sortedLines(const std::string& soDirectory, size_t nBudgetBytes)
    : soDirectory_(soDirectory), nBudget_(std::max<size_t>(nBudgetBytes, 4096)) {}

sortedLines::~sortedLines() {
  if (nFile_ >= 0) ::close(nFile_);
}

void sortedLines::clear() {
  nLines_ = 0;
  std::vector<char>().swap(aText_);
  std::vector<entry>().swap(aEntries_);
  aRuns_.clear();
  if (nFile_ >= 0) ::close(nFile_);
  nFile_ = -1;
  lFileSize_ = 0;
  bFinished_ = false;
}

void sortedLines::add(const char* p, size_t n) {
  if (n > 0xffffffffu) throwTemporaryFileError("a line too long to sort");
  const size_t nCost = n + sizeof(entry);
  if (!aEntries_.empty() && aText_.size() + aEntries_.size() * sizeof(entry) + nCost > nBudget_) writeRun();
  if (aText_.capacity() == 0) aText_.reserve(nBudget_);
  if (aText_.size() + n > 0xffffffffu) writeRun();
  aEntries_.push_back({lKeyOf(p, n), lKey2Of(p, n), (uint32_t)aText_.size(), (uint32_t)n});
  aText_.insert(aText_.end(), p, p + n);
  ++nLines_;
}

void sortedLines::sortHeld() {
  const char* pText = aText_.data();
  std::sort(aEntries_.begin(), aEntries_.end(), [pText](const entry& a, const entry& b) {
    if (a.lKey != b.lKey) return a.lKey < b.lKey;
    if (a.lKey2 != b.lKey2) return a.lKey2 < b.lKey2;
    // the first 16 bytes are equal unless one line is shorter
    if (a.nLength >= 16 && b.nLength >= 16)
      return nCompare(pText + a.nOffset + 16, a.nLength - 16, pText + b.nOffset + 16, b.nLength - 16) < 0;
    return nCompare(pText + a.nOffset, a.nLength, pText + b.nOffset, b.nLength) < 0;
  });
}

void sortedLines::writeRun() {
  if (aEntries_.empty()) return;
  sortHeld();
  if (nFile_ < 0) {
    std::string soTemplate = (soDirectory_.empty() ? std::string(".") : soDirectory_) + "/.sorvelSortXXXXXX";
    nFile_ = mkstemp(&soTemplate[0]);
    if (nFile_ < 0) throwTemporaryFileError("could not make a temporary file " + soTemplate);
    // gone from the directory at once: the open file lives until it is closed
    ::unlink(soTemplate.c_str());
  }
  run r{lFileSize_, 0};
  std::vector<char> aOut;
  aOut.reserve(1 << 20);
  for (const entry& e : aEntries_) {
    const uint32_t nLength = e.nLength;
    const char* pLength = reinterpret_cast<const char*>(&nLength);
    aOut.insert(aOut.end(), pLength, pLength + sizeof nLength);
    aOut.insert(aOut.end(), aText_.data() + e.nOffset, aText_.data() + e.nOffset + e.nLength);
    if (aOut.size() >= (1 << 20)) {
      writeAll(nFile_, aOut.data(), aOut.size(), lFileSize_ + r.lBytes);
      r.lBytes += aOut.size();
      aOut.clear();
    }
  }
  writeAll(nFile_, aOut.data(), aOut.size(), lFileSize_ + r.lBytes);
  r.lBytes += aOut.size();
  lFileSize_ += r.lBytes;
  aRuns_.push_back(r);
  aText_.clear();
  aEntries_.clear();
}

void sortedLines::finish() {
  if (bFinished_) return;
  bFinished_ = true;
  // the lines still held are the last run: they stay in memory, sorted,
  // and are merged with the runs of the file from there, so that they are
  // never written nor read back
  sortHeld();
  if (aRuns_.empty()) return;
  aText_.shrink_to_fit();
  aEntries_.shrink_to_fit();
  // so many runs are first merged, some at a time, into longer ones
  // appended to the file, that a reading pass merges at most nMostRuns
  while (aRuns_.size() > nMostRuns) {
    std::vector<run> aSome(aRuns_.begin(), aRuns_.begin() + nMostRuns);
    mergingReader merged(nFile_, aSome);
    run r{lFileSize_, 0};
    std::vector<char> aOut;
    aOut.reserve(1 << 20);
    std::string so;
    auto flush = [&]() {
      writeAll(nFile_, aOut.data(), aOut.size(), lFileSize_ + r.lBytes);
      r.lBytes += aOut.size();
      aOut.clear();
    };
    while (merged.bNext(so)) {
      const uint32_t nLength = (uint32_t)so.size();
      const char* pLength = reinterpret_cast<const char*>(&nLength);
      aOut.insert(aOut.end(), pLength, pLength + sizeof nLength);
      aOut.insert(aOut.end(), so.begin(), so.end());
      if (aOut.size() >= (1 << 20)) flush();
    }
    flush();
    lFileSize_ += r.lBytes;
    aRuns_.erase(aRuns_.begin(), aRuns_.begin() + nMostRuns);
    aRuns_.push_back(r);
  }
}

std::unique_ptr<sortedLines::reader> sortedLines::pRead() const {
  if (!bFinished_) throw ProgramLogicError(RWCString("sortedLines read before finish"));
  const heldReader held(aText_, aEntries_);
  if (aRuns_.empty()) return std::unique_ptr<reader>(new heldReader(held));
  return std::unique_ptr<reader>(new mergingReader(nFile_, aRuns_, aEntries_.empty() ? nullptr : &held));
}

sharedSortedLines::cursor::cursor(sharedSortedLines& shared) : shared_(shared) {
  shared_.aCursors_.push_back(this);
}

sharedSortedLines::cursor::~cursor() { leave(); }

void sharedSortedLines::cursor::leave() {
  auto& a = shared_.aCursors_;
  a.erase(std::remove(a.begin(), a.end(), this), a.end());
}

void sharedSortedLines::cursor::goOnAlone(bool bFromTheStart) {
  leave();
  pOwn_.reset(new sortedLinesCursor(shared_.lines_, shared_.szLast_));
  if (!bFromTheStart)
    for (long n = 0; n < nIndex_; ++n) pOwn_->advance();
}

bool sharedSortedLines::cursor::bHasFar(int k) {
  if (!pOwn_) {
    const fetched f = shared_.fetch(nIndex_ + k);
    if (f != bTooMuch) return f == bFetched;
    goOnAlone(false);
  }
  return pOwn_->bHas(k);
}

const std::string& sharedSortedLines::cursor::lineFar(int k) {
  static const std::string soNone;
  const bool bThere = bHas(k);
  if (pOwn_) return pOwn_->line(k);
  return bThere ? shared_.at(nIndex_ + k) : soNone;
}

void sharedSortedLines::cursor::advance() {
  if (bHas(0) && !pOwn_) ++nIndex_;
  else if (pOwn_) pOwn_->advance();
}

void sharedSortedLines::cursor::seek(const std::string& so) {
  if (!pOwn_) {
    // back among the lines held as far as the first not less than so
    if (nIndex_ > shared_.nBase_ && !(shared_.at(nIndex_ - 1) < so)) {
      const auto itBase = shared_.aLines_.begin();
      nIndex_ = shared_.nBase_ + (std::lower_bound(itBase, itBase + (nIndex_ - shared_.nBase_), so) - itBase);
    }
    // what is wanted may lie before the lines held: a pass of its own looks from the start
    if (nIndex_ > 0 && nIndex_ == shared_.nBase_) goOnAlone(true);
  }
  if (pOwn_) {
    pOwn_->seek(so);
    return;
  }
  // (it may go on alone on the way, where it goes on looking)
  while (bHas(0) && line(0) < so) advance();
}

sharedSortedLines::fetched sharedSortedLines::fetch(long nIndex) {
  if (nIndex < nBase_ + (long)aLines_.size()) return bFetched;
  if (!pReader_) pReader_ = lines_.pRead();
  // the lines no cursor can look at again are let go
  long nFloor = nIndex;
  for (const cursor* p : aCursors_) nFloor = std::min(nFloor, p->nIndex_);
  nFloor -= nKeepBehind;
  nFloor = std::min(nFloor, nPin_);
  while (nBase_ < nFloor && !aLines_.empty()) {
    nHeldBytes_ -= aLines_.front().size();
    // its room is kept for a line to come, as far as a part of the budget
    if (nSpareBytes_ + aLines_.front().capacity() <= nMostHeldBytes_ / 4) {
      nSpareBytes_ += aLines_.front().capacity();
      aSpare_.push_back(std::move(aLines_.front()));
    }
    aLines_.pop_front();
    ++nBase_;
  }
  while (nBase_ + (long)aLines_.size() <= nIndex) {
    // a cursor far ahead of another goes on alone rather than hold what lies between
    if (nHeldBytes_ > nMostHeldBytes_ && aCursors_.size() > 1) return bTooMuch;
    std::string so;
    if (!aSpare_.empty()) {
      so.swap(aSpare_.back());
      aSpare_.pop_back();
      nSpareBytes_ -= so.capacity();
    }
    if (pReader_->bNext(so)) {
    } else if (!bLastGiven_) {
      so = szLast_;
      bLastGiven_ = true;
    } else {
      return bNone;
    }
    nHeldBytes_ += so.size();
    aLines_.push_back(std::move(so));
  }
  return bFetched;
}
