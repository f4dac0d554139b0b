#ifndef SHALLOWERDEPTH_H
#define SHALLOWERDEPTH_H

// The batch mode -shallowerDepth: thins a deep assembly to a target read
// depth per position, keeping in each column enough reads to show every
// allele that high-quality reads show there (and, by the setting, the mate
// of every kept read), and dropping reads that duplicate a better read. It
// writes depth histograms before and after, the kept reads into new phd
// balls, and a new numbered ace file.

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "filename.h"

class Contig;
class LocatedFragment;
class commandLineOptions;
class safeOutputFile;

// The run header at the top of the output file: the shared header of the
// batch modes (the ace file, the date of the run, the version and the
// settings changed from their defaults), installed by the program.
extern void (*pfnPrintShallowerDepthRunHeader)(const RWCString& soAceFileName, const RWCString& soID);

class shallowerDepth {
 public:
  FileName filAceFile_;
  FileName filNewAceFile_;
  // entry d: padded positions of depth d, before and after thinning
  std::vector<long long> aHistogramOfOriginalDepth_;
  std::vector<long long> aHistogramOfRevisedDepth_;
  std::vector<LocatedFragment*> aReadsSortedByPosition_;
  std::vector<LocatedFragment*> aDesiredReadsOneContig2_;
  std::vector<LocatedFragment*> aDesiredReadsOneContig3_;
  std::vector<LocatedFragment*> aMatesInOtherContigs_;
  // per allele (a, c, g, t, -, pad) and padded position: first counts of
  // high-quality bases, then the number of reads still wanted
  std::vector<int> aReadDepthArraysByBase_[6];
  // the phd balls this run writes (named once all are written) and their
  // names, removed again when the run fails before its ace file is saved
  std::vector<std::unique_ptr<safeOutputFile>> aBalls_;
  std::vector<FileName> aBallsWritten_;
  // the reads kept so far (the read's mark)
  std::unordered_set<const LocatedFragment*> aMarked_;
  // mates waiting in aMatesInOtherContigs_, by their contig, in order
  std::unordered_map<const Contig*, std::vector<LocatedFragment*>> aMatesByContig_;

  shallowerDepth(const FileName& filAceFile, const FileName& filNewAceFile);
  ~shallowerDepth();
  void doIt();
  void doItMore();
  void setTargetDepthForEachPositionEachAllele(Contig* pContig);
  void makeOneContigShallower(Contig* pContig);
  void decrementAlleleArrays(LocatedFragment* pLocFrag);
  void addMatesToChosenReadsInOtherContigs(Contig* pContig);
  void assignRemainingMates();
  void addToHistogramOfDepthOfCoverage(Contig* pContig, bool bOriginal);
  void printHistogramsOfDepthOfCoverage();
  void writeNewPhdBalls();

 private:
  bool bMarked(const LocatedFragment* p) const { return aMarked_.count(p) != 0; }
  void choose(LocatedFragment* p);
};

// Whether the two reads show different bases, both high quality, at a
// position of pRead2 inside pRead1's trimmed range.
bool bDoReadsHaveAnyHighQualityDiscrepancies(LocatedFragment* pRead1, LocatedFragment* pRead2);

void runShallowerDepth(const commandLineOptions& options);

#endif
