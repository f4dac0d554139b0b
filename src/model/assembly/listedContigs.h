#ifndef LISTEDCONTIGS_H
#define LISTEDCONTIGS_H

// A list of contigs as a window showed it, for finding the contigs again
// when the user acts on the list later: a join, tear, removal or
// reassembly may have destroyed some of them in the meantime, and a later
// contig may have taken the name or the address of one that went. Each
// entry keeps the contig's name (for messages) and its serial number,
// which no other contig of the process gets.

#include <vector>

#include "rwcstring.h"

class Assembly;
class Contig;

class listedContigs {
 public:
  struct entry {
    RWCString soName_;
    long lSerialNumber_;
  };

  void clear() { aEntries_.clear(); }
  void append(const Contig* pContig);
  int length() const { return static_cast<int>(aEntries_.size()); }

  // The contigs of the entries at those indexes (counting from 0), in that
  // order, into aFound: the very contig each entry was made from. The name
  // of an entry whose contig is no longer in the assembly goes into aGone
  // instead; an index outside the list is passed over. One pass over the
  // assembly's contigs.
  void findAgain(Assembly* pAssembly, const std::vector<int>& aIndexes, std::vector<Contig*>& aFound,
                 std::vector<RWCString>& aGone) const;

 private:
  std::vector<entry> aEntries_;
};

#endif
