#ifndef FIXCONTIGEND_H
#define FIXCONTIGEND_H

// The repair of one contig end: the reads that stick out past the end of
// the contig's high-quality segment are reassembled by the repair script
// into a small assembly; its best contig (the mini contig) is aligned to the
// end of the contig (the big contig) and, when the alignment is good enough,
// both are replaced by one joined contig under the big contig's name whose
// consensus runs further. A left end is repaired as the right end of the
// complemented contig.
//
// Everything that can refuse the repair (the script, the mini assembly, a
// read whose bases the assembler changed, the alignment, a changed column
// the reads do not favour) is decided before the big contig is changed: a
// refused end leaves the contig as it was.

#include <string>
#include <vector>

#include "compareContigs.h"
#include "filename.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Assembly;
class contigEndScriptRuns;
class Contig;
class LocatedFragment;
class paddedPieceOfRead;

class fixContigEnd {
 public:
  Contig* pBigContig_;
  int nWhichEnd_;  // 1 left, 2 right
  Contig* pMiniContig_ = nullptr;
  Assembly* pMiniAssembly_ = nullptr;
  int nLeftmostProtrudingReadStart_ = 0;
  RWTPtrOrderedVector<LocatedFragment> aProtrudingReads_;
  paddedPieceOfRead* pPaddedPieceOfReadBigC_ = nullptr;
  paddedPieceOfRead* pPaddedPieceOfReadMini_ = nullptr;
  RWCString soFileNameStem_;
  Contig* pNewContig_ = nullptr;
  RWTValOrderedVector<contigSegment> contigSegments_;
  int nNewAlignedRegionStart_ = 0;
  int nNewAlignedRegionEnd_ = 0;
  // set when a failure came after the big contig had begun to change: the
  // assembly must not be saved then
  bool bChangedWhenFailed_ = false;
  // the repair script failed (the end is left as it was)
  bool bScriptFailed_ = false;
  // the repair script could not be started at all (missing, not
  // executable): no end of the run can be repaired; the reason, for the user
  bool bScriptNotStarted_ = false;
  RWCString soScriptNotStartedReason_;
  // the runs of the script ahead of the ends' turns, when the caller has
  // them (none: the script runs at this end's turn)
  contigEndScriptRuns* pScriptRuns_ = nullptr;

  fixContigEnd(Contig* pContig, int nWhichEnd);
  ~fixContigEnd();
  fixContigEnd(const fixContigEnd&) = delete;
  fixContigEnd& operator=(const fixContigEnd&) = delete;

  // Repairs the end; pContig is then the contig that holds it (the joined
  // contig after a repair). Refusals are reported and return normally.
  void doIt(Contig*& pContig);
  void reportMessage(bool bCannotUse, const RWCString& soText);
  void openAceFileAndChooseContig(const FileName& filAce, bool& bError);
  int nOpenAceFileAndGetNumberOfContigs(const FileName& filAce);
  // false (reported) when a read of the mini contig is not a protruding
  // read of the big contig or does not hold that read's bases
  bool bMiniReadsAreTheBigContigsReads();
  // false (reported) when a consensus column the join would change is not
  // what the reads that will lie there favour: the reassembled reads, the
  // protruding reads the reassembly left out and the contig's other reads,
  // a pad counting as a vote, each inside its aligned region and weighed
  // by its quality (with -nophd: by number, and 2 reads or more); the new
  // base must weigh strictly more than anything else there
  bool bJoinIsHeldByItsReads();
  void moveMiniAssemblyIntoMainAssembly();
  void cleanUp();
  void alignMiniContigToBigContig(bool& bError);
  void addColumnsOfPadsToAlignContigs();
  bool bCheckAddColumnsOfPadsToAlignContigs();
  paddedPieceOfRead* pGetPaddedPieceOfRead(compareContigsTypes e);
  void createNewContig();

  // What the end would give the repair script if it were repaired now,
  // without a word in the log and leaving the contig as it was: false when
  // it would not run the script (too few protruding reads).
  bool bScriptRunAhead(std::vector<std::string>& aArgv, std::string& soFasta, std::string& soQual);
  static const char* szEndText(int nWhichEnd);
  static const char* szShortEndText(int nWhichEnd);

 private:
  // the join's steps of a comparison, run on the big and the mini contig
  compareContigs* pSegments_ = nullptr;
  void prepareSegmentSteps();
  // which contig supplies each segment of the join (true: the big one),
  // decided before the big contig changes and judged by
  // bJoinIsHeldByItsReads; the join uses these
  std::vector<bool> aJudgedSuppliers_;
  void judgeSegmentSuppliers();
  // the protruding reads and the leftmost start among them
  void findProtrudingReads();
  void setFileNameStem();
  // the FASTA and quality texts of the protruding reads
  void readsForScript(std::string& soFasta, std::string& soQual);
  std::vector<std::string> aScriptArguments() const;
  void writeReadsForScript(const RWCString& soFasta, const std::string& soFastaText, const RWCString& soQual,
                           const std::string& soQualText);
  long long llEffectiveQualitySum(Contig* pContig, int nUnpaddedStart, int nUnpaddedEnd);
};

// A contig name made safe for a file name: every character but letters,
// digits, '.', '-' and '_' becomes '_'.
RWCString soFileNameSafe(const RWCString& soName);

#endif
