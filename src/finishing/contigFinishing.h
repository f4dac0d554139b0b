#ifndef CONTIGFINISHING_H
#define CONTIGFINISHING_H

// The per-contig engine of automatic finishing: the error model of a contig
// (one error probability per unpadded position, extended into the assumed
// gaps on both sides), the tags that limit finishing, the candidate
// universal-primer reads, the expected errors a read fixes, and the greedy
// choice by errors fixed per dollar. One object per contig, made by the run
// for every contig and kept for the whole run.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "earlierCustomPrimerReads.h"
#include "primersOfSites.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Assembly;
class Contig;
class contigEndPair;
class LocatedFragment;
class experiment;
class singleSubcloneChoice;
class weakRegionChoice;
class subcloneTTemplate;
class tag;
struct primerType;

// An array over the positions 1-N .. L+N of a contig's error model.
template <class T>
class offsetArray {
 public:
  void create(int nFirst, int nLast, T value) {
    nFirst_ = nFirst;
    a_.assign(size_t(nLast - nFirst + 1), value);
  }
  T& operator[](int n) { return a_[size_t(n - nFirst_)]; }
  const T& operator[](int n) const { return a_[size_t(n - nFirst_)]; }
  int nFirst() const { return nFirst_; }
  int nLast() const { return nFirst_ + int(a_.size()) - 1; }
  int length() const { return int(a_.size()); }
  bool bEmpty() const { return a_.empty(); }
  bool bSameShape(const offsetArray& o) const { return nFirst_ == o.nFirst_ && a_.size() == o.a_.size(); }

 private:
  int nFirst_ = 1;
  std::vector<T> a_;
};

// The quality distribution of one chosen read at one position: entry q is
// the probability that its quality there is q or less. The 91 entries are
// kept once in the contig's distributionStore (most reads at a base share
// the model read's distribution at their position), never changed once
// stored: a list of distributions is copied (saved and restored) as
// pointers.
class distribution {
 public:
  const float* fQualities_ = nullptr;
  subcloneTTemplate* pSubcloneTemplate_ = nullptr;
  bool bTopStrandNotBottomStrand_ = true;
  // known to rise (or stay) from 0 to 1 with the quality, as a cumulative
  // distribution does: the medians of products of such ones are found by
  // halving
  bool bOrdered_ = false;
};

// 0 <= a[0] <= a[1] <= ... <= a[90] <= 1
bool bOrderedDistribution(const float* a);

// Where the distributions of a contig's chosen reads are kept while its
// search runs: one copy of each position's model distribution, and the
// lowered ones made when a read's template is a chosen read's at a base.
class distributionStore {
 public:
  // the model read's distribution at position p (from 0), the same storage
  // every time for one model's table of distributions
  const float* pModelDistribution(const void* pModel, int p, const float* pValues);
  // whether the model read's distribution at position p is ordered
  bool bModelOrdered(const void* pModel, int p, const float* pValues);
  // a new distribution holding these values
  const float* pStore(const float* pValues);
  // every model position's distribution and order worked out (pValues(p)
  // its values), so that from now on the two above only read
  template <class Values>
  void fillModel(const void* pModel, int nPositions, Values pValues) {
    if (pModel == pModel_ && nFilled_ >= nPositions) return;
    for (int p = 0; p < nPositions; ++p) {
      pModelDistribution(pModel, p, pValues(p));
      bModelOrdered(pModel, p, pValues(p));
    }
    nFilled_ = nPositions;
  }
  // Room in a base's list for n entries in all, the list the caller's own
  // to change (a list shared with a saved copy is copied first).
  void makeRoom(class distributionList& a, size_t n);
  // A list about to be dropped: its run, unless shared, free for another.
  void forget(const class distributionList& a);
  void clear();

 private:
  void useModel(const void* pModel);
  // the runs of list entries: bump-allocated in blocks, a run outgrown kept
  // for another list of its size
  static const size_t nListBlock = size_t(1) << 14;
  std::vector<std::unique_ptr<distribution[]>> aListBlocks_;
  size_t nListUsedInLastBlock_ = nListBlock;
  std::vector<std::unique_ptr<distribution[]>> aLongListBlocks_;
  std::vector<std::vector<distribution*>> aFreeRuns_;  // by log2 of the size
  int nFilled_ = 0;  // of the model's positions
  static const int nBlock = 256;
  std::vector<std::unique_ptr<std::array<float, 91>[]>> aBlocks_;
  int nUsedInLastBlock_ = nBlock;
  const void* pModel_ = nullptr;
  std::vector<const float*> aModel_;
  std::vector<signed char> aModelOrdered_;  // -1 not yet known
};

// The distributions of the chosen reads at one base: a run of entries kept
// by the contig's distributionStore. A copy of a list (a saved state) shares
// its run: both are marked shared, and the one changed first is copied to a
// run of its own then (distributionStore::makeRoom), so saving and restoring
// copy no entries.
class distributionList {
 public:
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const distribution& operator[](size_t i) const { return p_[i]; }
  distribution& operator[](size_t i) { return p_[i]; }
  const distribution* begin() const { return p_; }
  const distribution* end() const { return p_ + n_; }
  distribution* begin() { return p_; }
  distribution* end() { return p_ + n_; }
  // room must have been made for it
  void push_back(const distribution& d) { p_[n_++] = d; }
  void markShared() { bShared_ = true; }

 private:
  friend class distributionStore;
  distribution* p_ = nullptr;
  unsigned n_ = 0;
  unsigned char nLogCapacity_ = 0;  // capacity 1 << nLogCapacity_ when p_ is set
  bool bShared_ = false;
};

// Per position, the distributions of the reads chosen so far that cover it.
using bigArrayOfLittleArraysOfDistributions = offsetArray<distributionList>;

void multiplyDistributions(float* a, const float* b);
void multiplyDistributionWithMinimum(float* a, const float* b, const float* c);
void makeDistributionAllOnes(float* a);
void assignDistributions(float* a, const float* b);

class contigFinishing;

// While one of these lives, the errors-fixed computations of its contig keep
// what does not change from one candidate to the next (the error model
// changes only by applying a chosen read, which forgets the bases it
// touched). Open it around a batch of candidates; another contig's batch
// cannot be open at the same time.
class errorsFixedReuse {
 public:
  explicit errorsFixedReuse(contigFinishing* pFinishing);
  ~errorsFixedReuse();
  errorsFixedReuse(const errorsFixedReuse&) = delete;
  errorsFixedReuse& operator=(const errorsFixedReuse&) = delete;

 private:
  contigFinishing* pFinishing_;
};

class contigFinishing {
 public:
  explicit contigFinishing(Contig* pContig);
  ~contigFinishing();
  contigFinishing(const contigFinishing&) = delete;
  contigFinishing& operator=(const contigFinishing&) = delete;

  Contig* pContig_;
  int N_ = 1000;  // assumed bases of each gap
  int L_ = 0;     // unpadded length

  offsetArray<double> pUnpaddedErrorProbabilities_;
  offsetArray<double> pOriginalUnpaddedErrorProbabilities_;
  offsetArray<double> pSavedUnpaddedErrorProbabilities_;
  offsetArray<double> pCumulativeErrors_;
  offsetArray<unsigned char> pUnpaddedReadsThatCouldImproveQualities_;
  offsetArray<unsigned char> pOriginalUnpaddedReadsThatCouldImproveQualities_;
  offsetArray<unsigned char> pSavedUnpaddedReadsThatCouldImproveQualities_;
  bigArrayOfLittleArraysOfDistributions pDistributionsOfChosenReads_;
  bigArrayOfLittleArraysOfDistributions pSavedDistributionsOfChosenReads_;
  distributionStore theDistributionStore_;
  std::vector<bool> pUnpaddedLocationsOfRuns_;   // 1..L at element p-1
  std::vector<bool> pUnpaddedLocationsOfStops_;

  double dTargetNumberOfErrors_ = 0.0;
  double dExpectedNumberOfErrorsInConsensus_ = 0.0;
  double dExpectedNumberOfErrorsInExtendedContig_ = 0.0;
  // the consensus high-quality segment as computed, and the working copy
  // that chosen experiments widen
  int nHighQualitySegmentStart_ = -1;
  int nHighQualitySegmentEnd_ = -1;
  int nWorkingHighQualitySegmentStart_ = -1;
  int nWorkingHighQualitySegmentEnd_ = -1;
  std::unique_ptr<subcloneTTemplate> pFakeWholeCloneTemplate_;
  RWTPtrOrderedVector<experiment> aExperimentCandidates_;
  RWTPtrOrderedVector<experiment> aChosenExperiments_;
  RWTPtrOrderedVector<experiment> aChosenUniversalPrimerExperiments_;
  // the custom-primer reads earlier rounds tagged, which are not tried again
  earlierCustomPrimerReads earlierCustomPrimerReads_;

  bool bCheckedTagsToNotExtend_ = false;
  bool bDoNotExtendLeft_ = false;
  bool bDoNotExtendRight_ = false;
  bool bCheckedTagsToNotDoPCR_ = false;
  bool bDoNotDoPCRLeft_ = false;
  bool bDoNotDoPCRRight_ = false;
  bool bLeftEndExtendedByReads_ = false;
  bool bRightEndExtendedByReads_ = false;

  // ---- the error model ----
  void setUnpaddedErrorProbabilitiesAndMore();
  // Those of every contig of the assembly, on the run's threads, with the
  // lines each contig writes in the order of the contigs.
  static void setUnpaddedErrorProbabilitiesAndMoreInAllContigs(Assembly* pAssembly);
  void setUnpaddedErrorProbabilities();
  void setUpForCreatingExperimentsList();
  // Frees the arrays only the contig's search uses.
  void releaseSearchState();
  void setTargetNumberOfErrorsForThisContig();
  void setExpectedNumberOfErrorsForThisContig();
  void recalculateCurrentExpectedNumberOfErrorsForThisContig(double& dConsensus, double& dExtendedContig);
  bool bStillTooManyExpectedErrors() const { return dExpectedNumberOfErrorsInExtendedContig_ > dTargetNumberOfErrors_; }
  void adjustExpectedNumberOfErrors(experiment* pExp);
  void createCumulativeErrorArray();
  double dGetInitialMaxErrorsFixed(int nStart, int nEnd) const;
  double dGetInitialMaxErrorsFixed2(int nStart, bool bTopStrand) const;
  double dGetOriginalConsensusErrors(int nStart, int nEnd) const;
  void setUnpaddedReadsThatCouldImproveQualities();
  void createFakeSubcloneTTemplatesForWholeCloneReads();

  // ---- tags that limit finishing ----
  void setErrorsToZeroWithinDoNotFinishTags();
  void handleTagsToNotExtendContig();
  void determineIfTagsPreventExtendingContig();
  void lookForCloneEndTags();
  void dealWithCloneEndTag(tag* pTag);
  void determineIfTagsPreventPCR();

  // ---- the per-contig driver and the candidates ----
  void batchFindFinishingReads();
  void createUniversalPrimerExperimentCandidatesList();
  void createExperimentsWithResequencingUniversalPrimers();
  // the candidate of a resequencing read that fixes dFixed errors, if that
  // is enough
  void createExperimentWithResequencingUniversalPrimer(LocatedFragment* pRead, subcloneTTemplate* pTemplate,
                                                       double dFixed);
  void createExperimentsWithFirstForwardsOrFirstReverses();
  void createCustomPrimerExperimentCandidatesList();
  void createExperimentsWithCustomPrimers();
  bool bCustomPrimerQualityTest(int nStart, bool bTopStrand);
  // The primer a custom-primer read at a site would use, with its templates
  // (null for none): the primer tests and the templates depend only on the
  // consensus and the templates, so the search for weak regions and the one
  // for single-subclone regions of a contig look at a site once.
  primerType* pFindPrimerForSite(unsigned char ucCode, bool bTopStrand, int nStart, bool bWholeClone, bool& bDebug);
  primersOfSites aPrimersOfSites_;
  std::vector<int> aCandidateOrder_;  // (working array of pFindPrimerForSite)
  // The primers of sites that pFindPrimerForSite is about to be asked for,
  // in that order, looked for on several threads where that pays while the
  // caller goes on: keepPrimersAhead(n) waits for those of the first n sites
  // and keeps them, so that pFindPrimerForSite finds them. Null where the
  // sites are left to pFindPrimerForSite.
  struct primerSite {
    int nStart;
    bool bTopStrand;
    bool bWholeClone;
  };
  class primerSearchAhead;
  // (those of the weak-region search do not wait for the early search of
  // the single-subclone sites)
  std::shared_ptr<primerSearchAhead> pLookForPrimersAhead(const std::vector<primerSite>& aSites,
                                                          bool bForWeakRegions = false);
  void keepPrimersAhead(primerSearchAhead* pAhead, size_t nSites);
  void forgetPrimersOfSites();
  // The primers of the sites the contig's searches are likely to ask for,
  // looked for on the run's threads while the contig's reads with universal
  // primers are chosen: those of the single-subclone search from the start
  // of the contig's turn, those of the weak-region search once the first
  // reads are chosen. pLookForPrimersAhead then keeps those of its sites
  // and looks only for the rest. Nothing is started where the sites would
  // be left to pFindPrimerForSite.
  class primerSearchEarly;
  struct endSearchEarly {
    void operator()(primerSearchEarly* p) const;
  };
  std::vector<std::unique_ptr<primerSearchEarly, endSearchEarly>> apSearchEarly_;
  bool bReadyToLookForPrimersEarly(bool bWeakRegions);
  void lookForPrimersEarly();
  void lookForWeakRegionPrimersEarly();
  void startEarlySearch(std::unique_ptr<primerSearchEarly, endSearchEarly> pEarly);
  void keepPrimersFoundEarly(const std::vector<primerSite>& aSites, bool bForWeakRegions);
  // stops the early searches (the searches under way end first)
  void endEarlySearch();
  void maybeCreateExperimentWithCustomPrimer(unsigned char ucCode, bool bTopStrand, int nStart, bool bWholeClone,
                                             bool bForSingleSubcloneRegions);
  void createExperimentWithCustomPrimer(primerType* pPrimer, unsigned char ucCode, bool bTopStrand, int nStart,
                                        bool bWholeClone, bool bForSingleSubcloneRegions, double dErrorsFixed);

  // ---- errors fixed ----
  double dGetErrorsFixedForSubcloneRead(subcloneTTemplate** apTemplates, int nTemplates, bool bTopStrand,
                                        int nStart, bool bUniversalPrimerRead, bool bApply, bool bJustConsensus,
                                        bool bFindWindow);
  // A new read to score: its templates and where it starts.
  struct readToScore {
    subcloneTTemplate* apTemplates[5] = {};
    int nTemplates = 0;
    int nStart = 0;
    double dErrorsFixed = 0.0;
  };
  // The errors each of these reads on one strand fixes in the extended
  // contig (not applied, no window): the very numbers
  // dGetErrorsFixedForSubcloneRead gives each alone, worked out in one walk
  // over the bases.
  void scoreReadsOnOneStrand(bool bTopStrand, std::vector<readToScore>& aReads);
  // A universal-primer read on one template, and what it fixes: the very
  // number dGetErrorsFixedForSubcloneRead gives it alone (not applied, no
  // window).
  struct universalReadToScore {
    subcloneTTemplate* pTemplate = nullptr;
    bool bTopStrand = true;
    int nStart = 0;
    bool bJustConsensus = false;
    double dErrorsFixed = 0.0;
  };
  // the reads scored, on several threads where there are many
  void scoreUniversalReads(std::vector<universalReadToScore>& aReads);
  // whether a resequencing read of the template may fix enough to be
  // scored, and the read to score
  bool bResequencingReadToScore(LocatedFragment* pRead, subcloneTTemplate* pTemplate, universalReadToScore& r);
  double dGetErrorsFixedForCustomPrimerSubcloneRead(primerType* pPrimer, bool bTopStrand, int nStart, bool bApply,
                                                    bool bJustConsensus, bool bFindWindow);
  double dGetErrorsFixedForWholeCloneRead(bool bTopStrand, int nStart, bool bApply, bool bJustConsensus,
                                          bool bFindWindow);
  // the computation for the experiment's kind
  double dGetErrorsFixedForExperiment(experiment* pExp, bool bApply, bool bJustConsensus, bool bFindWindow);
  void setVariousErrorData(experiment* pExp);
  void calculateErrorsFixedJustInConsensus(experiment* pExp);
  void adjustErrorsFixed(experiment* pExp);
  // The most errors the experiment's read can fix: those expected now at
  // the bases it covers (in the consensus only, or also in the gaps).
  double dGetMostErrorsFixedByExperiment(const experiment* pExp, bool bJustConsensus) const;
  // The bases of the error model the experiment's read covers; false for none.
  bool bGetBasesOfExperimentRead(const experiment* pExp, bool bJustConsensus, int& nLeft, int& nRight) const;
  void adjustConsensusDistributionsAndArrays(experiment* pExp);
  // Applies a chosen read to the error model and returns the errors it
  // fixed (with its window of most errors fixed too, found on the way,
  // when asked); what is worth telling about it comes from
  // reportAppliedRead, so that it can be told after the read is printed.
  double dApplyChosenRead(experiment* pExp, bool bFindWindow);
  void reportAppliedRead(experiment* pExp, double dFixed);
  void findWindowOfMostErrorsFixed(experiment* pExp);
  void recalculateConsensusUsingAllChosenUniversalPrimerExperiments();
  void recalculateErrorsFixedOfExperimentCandidates();
  void determineLocationsOfRunsAndStops();
  bool bDoesRegionCrossARunOrStop(int nStart, int nEnd, bool& bRun, bool& bStop) const;
  void determineWhetherThisExperimentNeedsSpecialChemistry(experiment* pExp);

  // ---- contig ends and gaps ----
  void dealWithContigEnds();
  void dealWithOneContigEnd(int nWhichGap);
  void findNeighborForOneGap(contigEndPair*& pPair, int nWhichGap, int& nMostLinks);
  bool bWillThisTemplateWorkForFlankingThisGap(subcloneTTemplate* pTemplate, int nWhichGap, int& nReadTypeToSuggest);
  void pelorunCallReversesToFlankGapsOnOneEnd2(int nWhichGap, int nHowMany);
  void suggestMinilibrary(contigEndPair* pPair);
  void zeroErrorProbabilitiesWhereChoseMinilibrary(contigEndPair* pPair);
  void nearGapsSuggestEachMissingReadOfReadPairs();
  void suggestEachMissingReadOfReadPairsOnOneEnd(int nWhichGap);

  // ---- single-subclone regions ----
  std::vector<int> aSingleSubcloneCodes_;                 // 1..L at element p (element 0 unused)
  std::vector<const RWCString*> aTemplateOfSingleSubcloneBase_;  // the template of a code-1 position
  // the same template as a number (0 for none): equal numbers, equal names
  std::vector<int> aTemplateNumberOfSingleSubcloneBase_;
  std::unordered_map<std::string, int> aSingleSubcloneTemplateNumbers_;
  int nSingleSubcloneTemplateNumber(const RWCString& soName);
  std::vector<int> aCumulativeSingleSubcloneArray_;       // 0..L
  // From when the single-subclone candidates are made, a template's count
  // of bases is worked out from these, kept up to date as codes change:
  // the positions of code 0 or of code 1 with a template counted in a
  // Fenwick tree (1..L), and the code-1 positions of each template number,
  // ascending.
  bool bSingleSubcloneCountsReady_ = false;
  std::vector<int> aSingleSubcloneCountTree_;
  std::vector<std::vector<int>> aSingleSubclonePositionsOfNumber_;
  void setSingleSubcloneCounts();
  void forgetSingleSubcloneCounts();
  // the positions 1..u of code 0 or of code 1 with a template
  int nSingleSubcloneCountTo(int u) const;
  // after position u changed from counting (or not) and from being a
  // code-1 position of that template number (0 for none)
  void updateSingleSubcloneCounts(int u, bool bCountedBefore, int nNumberBefore);
  void setSingleSubcloneCodesFromTheContig();
  void markSingleSubcloneBase(int nPos, const RWCString* pTemplateName, int nTemplateNumber);
  void coverSingleSubcloneRegions();
  void pelorunFindSingleSubcloneRegionsFromSuggestedExperiments();
  void pelorunSetCumulativeSingleSubcloneArray();
  void pelorunCreateCandidateExperimentsToCoverSingleSubcloneRegions();
  void orderTemplatesAndSetSingleSubcloneValues(experiment* pExp);
  void pelorunChooseSingleSubcloneExperiments();
  experiment* pGetBestSingleSubcloneExperiment(singleSubcloneChoice& choice);
  void findWindowOfMostSingleSubcloneBasesFixed(experiment* pExp);
  void pelorunAdjustSingleSubcloneArrays(experiment* pExp);
  void adjustSingleSubcloneRegionsInRemainingExperiments(experiment* pExp, singleSubcloneChoice& choice);
  void adjustSingleSubcloneBasesFixedByExperiment(experiment* pExp);
  bool bGetLikelyAlignedRegionOnContig(experiment* pExp, int& nStart, int& nEnd);
  bool bGetLikelyAlignedRegionOnContig2(int nPos, bool bTopStrand, int& nStart, int& nEnd);
  int nCountSingleSubcloneBases() const;
  void pelorunPrintSingleSubcloneRegions();

  // ---- choosing ----
  void chooseExperimentsToCoverLowQualityRegionsAndGaps(bool bUniversalPrimerReads);
  void chooseExperimentsToCoverLowQualityRegionsAndGaps2(bool bUniversalPrimerReads);
  // the best candidate (its index in nIndex), null for none
  experiment* pGetBestExperimentCandidate(weakRegionChoice& choice, int& nIndex);
  experiment* pGetBestExperimentCandidateButMightHaveBeenTriedBefore(weakRegionChoice& choice, int& nIndex);
  bool bThereIsAnotherSubcloneCustomPrimerReadTooCloseOnTheSameStrand(experiment* pExp);
  bool bThereIsAnotherWholeCloneCustomPrimerReadTooCloseOnTheSameStrand(experiment* pExp);
  // whether a chosen custom-primer read of the kind on the strand starts
  // less than nLimit bases from nStart
  bool bChosenCustomPrimerReadStartsWithin(bool bWholeClone, bool bTopStrand, int nStart, int nLimit);
  // the starts of the chosen custom-primer reads by [whole clone][top
  // strand], for the first nChosenReadsIndexed_ chosen experiments (the
  // list only grows)
  std::set<int> aChosenCustomPrimerReadStarts_[2][2];
  int nChosenReadsIndexed_ = 0;
  void possiblyUpdateContigHighQualitySegment(experiment* pExp);
  void adjustRemainingExperimentCandidates(experiment* pExp);
  // the available candidates the chosen read overlaps, scored anew
  void rescoreCandidatesOverlapping(experiment* pExp);
  void rescoreCandidatesOverlapping(experiment* pExp, weakRegionChoice& choice);
  void printWorstRemainingRegion();
  void warnUserIfCouldNotExtendContig();
  void saveStateOfConsensus();
  void restoreStateOfConsensus();
  void clearExperimentCandidatesList();
  void chooseExperimentsToCoverLowQualityRegionsAndGapsFor9_66();

  // The errors per megabase of the consensus, -1 when no base counts.
  static double dGetExpectedNumberOfErrorsPerMegabaseForConsensus(Contig* pContig);

  // the finishing state of a contig, made on first use
  static contigFinishing* pGet(Contig* pContig);
  static void forgetAll();

 private:
  static std::map<Contig*, std::unique_ptr<contigFinishing>>& aAll();
};

#endif
