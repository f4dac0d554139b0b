#ifndef TAGSNPS_H
#define TAGSNPS_H

// The batch mode -tagSNPs: the "polymorphism" tags of SNP reads, aligned to
// the assembly by the add-reads script, are copied (with the SNP read's base
// at each tag's start) onto the read that stands for the genome region; the
// SNP reads are then removed again.

#include "filename.h"
#include "rwtptrorderedvector.h"

class addNewReads;
class LocatedFragment;
class tag;

class tagSNPs {
 public:
  addNewReads* pAddNewReads_ = nullptr;
  FileName filAceFile_;
  FileName filNewAceFile_;
  FileName filFofOfSNPReads_;
  FileName filAlignments_;
  LocatedFragment* pLocFragToTag_ = nullptr;

  ~tagSNPs();
  tagSNPs(const FileName& filAceFile, const FileName& filNewAceFile, const FileName& filFofOfSNPReads);
  void doIt();
  void runAddReads2Sorvel();
  void parseAlignmentsAndAddNewReads();
  LocatedFragment* pGetLocFragToTag();
  void tagRead();
  void transferTag(tag* pTag);
  void removeAllNewReads();
  void saveAssembly();
};

// How -autoEdit takes its fake read out again: the remove-reads operation
// lives in a higher layer, which installs it here. Without it the reads are
// simply taken out of their contigs and deleted (as -tagSNPs always does).
typedef void (*removeReadsWithoutDialogFunction)(const RWTPtrOrderedVector<LocatedFragment>& aReads);
void setRemoveReadsForTagSNPs(removeReadsWithoutDialogFunction pfn);
// The removal, through the installed operation when there is one.
void removeReadsWithoutDialog(const RWTPtrOrderedVector<LocatedFragment>& aReads);

#endif
