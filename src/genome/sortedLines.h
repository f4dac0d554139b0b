#ifndef SORTEDLINES_H
#define SORTEDLINES_H

// Text lines put in the order of whole-line comparison (byte by byte, a
// shorter line before a longer one it begins), with memory bounded by a
// budget: lines are gathered in memory and, once the budget is used, sorted
// in runs written to a temporary file in a chosen directory; reading merges
// the runs. Lines are sorted by an 8-byte key taken from their start and
// compared whole only when the keys are equal. The temporary file is removed
// from its directory as soon as it is made, so nothing is left behind
// whatever way the run ends.

#include <cstddef>
#include <cstdint>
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
    uint64_t lKey;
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

#endif
