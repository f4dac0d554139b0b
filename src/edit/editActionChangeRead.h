#ifndef EDITACTIONCHANGEREAD_H
#define EDITACTIONCHANGEREAD_H

// The edits that change one read, and what every edit keeps so that its
// undo gives back exactly what was there: the reads' tag lists with the end
// points of their tags, the tags the edit took out, and consensus bases.

#include <vector>

#include "editAction.h"
#include "ntide.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"
#include "vek_exception.h"

class Contig;
class LocatedFragment;
class tag;

// The tag lists of reads as they were before an edit. While the edit runs
// (a collecting object alive), tags that the read operations take out of a
// list are kept here rather than deleted; undo puts every list back with
// its tags' end points, deletes the tags the edit made, and gives up the
// tags it put back. Tags still taken out when the edit is destroyed (done)
// are deleted with it.
class savedReadTags {
 public:
  savedReadTags() = default;
  ~savedReadTags();
  savedReadTags(const savedReadTags&) = delete;
  savedReadTags& operator=(const savedReadTags&) = delete;

  // Forgets every saved list (before an edit is done again).
  void clear();
  // Saves the read's list (pointers and end points) as it is now.
  void save(LocatedFragment* pRead);
  int nReads() const { return int(aReads_.size()); }
  // The read's list as saved.
  const RWTPtrOrderedVector<tag>& aSavedTagsOf(int nRead) const { return aReads_[size_t(nRead)].aTags_; }
  // Gives every saved read its list back.
  void restore();

  // Alive while the edit changes reads.
  class collecting {
   public:
    explicit collecting(savedReadTags& saved);
    ~collecting();
    collecting(const collecting&) = delete;
    collecting& operator=(const collecting&) = delete;

   private:
    RWTPtrOrderedVector<tag>* pPrevious_;
  };

 private:
  struct savedRead {
    LocatedFragment* pRead_;
    RWTPtrOrderedVector<tag> aTags_;
    std::vector<int> aStarts_;
    std::vector<int> aEnds_;
  };
  std::vector<savedRead> aReads_;
  RWTPtrOrderedVector<tag> aTagsTakenOut_;
  void restoreRead(int nRead);
  void deleteTakenOutTagsNotIn(const std::vector<const tag*>& aKeep);
};

// Consensus bases of a padded range as they were before an edit; restore
// writes them back and rebuilds the position table when a column turns
// between pad and base.
class savedConsensus {
 public:
  void save(Contig* pContig, int nFirst, int nLast);
  void restore();
  void clear() { aNtides_.clear(); }

 private:
  Contig* pContig_ = nullptr;
  int nFirst_ = 0;
  std::vector<Ntide> aNtides_;
};

// The changed flags of a contig and of the open assembly as they are now;
// and the two given back: each flag that was clear is cleared again.
void rememberChangedFlags(Contig* pContig, bool& bContigWasChanged, bool& bAssemblyWasChanged);
void giveBackChangedFlags(Contig* pContig, bool bContigWasChanged, bool bAssemblyWasChanged);

// An edit of one read: the read, its contig and the open assembly are
// marked changed; undo clears each flag that was clear before.
class editActionChangeRead : public EditAction {
 public:
  LocatedFragment* pLocatedFragment_;
  bool bReadWasChanged_ = false;
  bool bContigWasChanged_ = false;
  bool bAssemblyWasChanged_ = false;

  explicit editActionChangeRead(LocatedFragment* pLocatedFragment);

  void setChangedIfNecessary() override;
  void undoSetChangedIfNecessary() override;

 protected:
  // "pLocatedFragment_" as a failed assertion when the read is missing.
  void assertRead() const;
  // The read's contig's name, the read's name, u(p).
  RWCString soContigName() const;
  RWCString soReadName() const;
  int nUnpadded(int nConsPos) const;
};

// A failed assertion (ProgramLogicError) naming the given condition text.
#define EDIT_ASSERT(condition, szText)                                          \
  do {                                                                          \
    if (!(condition)) throwFailedAssertion(vekBaseName(__FILE__), __LINE__, szText); \
  } while (0)

#endif
