#ifndef TAGRECORDS_H
#define TAGRECORDS_H

// Readers of the tag records that the tag writers emit: RT{ and CT{ blocks
// of ace files and BEGIN_TAG blocks of phd files and phd balls. Each reads
// one block from the line after its first line through its last line and
// returns the new tag; the caller attaches it to its read or contig. Every
// fault throws InputDataError through the line source; a block that fails
// makes no tag.

#include <functional>
#include <vector>

#include "rwcstring.h"

class Assembly;
class Contig;
class LocatedFragment;
class tag;
class tagLineSource;

// The read of an RT{ block: the read under which it stands (its name must
// match), or, with none, the read found by name (null: not in the assembly).
tag* pReadAceReadTag(tagLineSource& source, LocatedFragment* pReadUnder,
                     const std::function<LocatedFragment*(const RWCString&)>& findRead);

// A CT{ block: an oligoTag for type "oligo", a pelorunExpTag for type
// "pelorunExp", a plain tag otherwise.
tag* pReadAceConsensusTag(tagLineSource& source,
                          const std::function<Contig*(const RWCString&)>& findContig);

// Adds to the tag-type table every type that the assembly's tags use but the
// table lacks (other assemblers write types of their own), so that those
// tags are shown, hidden and written back like any other, and says once
// which types were added and how many tags of each there are. Returns that
// text (empty when nothing was added). Does nothing without a table.
RWCString soRegisterTagTypesFoundInFile(Assembly* pAssembly);

// The highest number at the end of an oligo name met by the consensus-tag
// reader; the ace reader resets it before a file and keeps it afterwards.
extern int nHighestOligoNumber;
void adjustHighestOligoNumber(const RWCString& soOligoName);

// Unpadded read positions, counted in the direction of sequencing, to padded
// consensus positions, for one read; built once per read before its tags.
class phdTagPositionTable {
 public:
  void build(LocatedFragment* pRead, int nNumberOfUnpaddedBases);
  int nGetPaddedConsPos(int nUnpaddedPos) const;

 private:
  LocatedFragment* pRead_ = nullptr;
  int nNumberOfUnpaddedBases_ = 0;
  bool bReadComplemented_ = false;
  std::vector<int> aPaddedFromUnpadded_;
};

// A BEGIN_TAG block, read after its BEGIN_TAG line. The record's positions
// must lie within 1..nLimit. With a table they become padded consensus
// positions; without one (a read being added) they are kept as read
// positions and the tag is marked so.
tag* pReadPhdTag(tagLineSource& source, LocatedFragment* pRead, int nLimit,
                 const phdTagPositionTable* pTable);

#endif
