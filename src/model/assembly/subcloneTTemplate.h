#ifndef SUBCLONETTEMPLATE_H
#define SUBCLONETTEMPLATE_H

// One subclone template: the reads sequenced from it, its library, where its
// insert lies in each contig that holds one of its universal-primer reads,
// and whether it may be used for finishing. The assembly builds the records
// when it groups its reads (Assembly::setContigTemplateArrays) and gives
// each contig a record per template lying in it (Contig::aSubcloneTemplates_).

#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class Contig;
class LocatedFragment;
class library;

// bits of aFlags_
const int LEFT_CONS_POS_SET = 1;
const int RIGHT_CONS_POS_SET = 2;
const int LEFT_FROM_WALKING_READ_END = 4;
const int RIGHT_FROM_WALKING_READ_END = 0x20;
const int RIGHT_EXACT = 0x40;
const int LEFT_EXACT = 0x80;

class subcloneTTemplate {
 public:
  RWCString soTemplateName_;
  RWCString soLibraryName_;  // empty when no read names one
  library* pLibrary_ = nullptr;  // not owned: the libraries live in the parameter object's list
  RWTPtrOrderedVector<LocatedFragment> aReads_;
  bool bOKToUse_ = true;
  // the record of a further contig of the template, owned by the assembly
  // (the template's own record is in its list of templates)
  bool bCopyForAnotherContig_ = false;
  bool bInBadTemplatesFile_ = false;
  bool bInBadLibrariesFile_ = false;
  bool bShortInsert_ = false;
  bool bReadsInconsistent_ = false;
  bool bReadsTooFarApartForInsert_ = false;
  bool bUnalignedHighQualityRegion_ = false;
  bool bHighQualityDiscrepancies_ = false;
  bool bChimeric_ = false;
  bool bConflictsWithGapNeighbor_ = false;
  bool bDoNotShowFwdRevPair_ = false;
  bool bInsertSizeFromFwdRevPair_ = false;
  int nInsertSizeFromFwdRevPair_ = -1;
  bool bUsedForAnExperiment_ = false;
  RWTPtrOrderedVector<Contig> aContigs_;
  RWTValOrderedVector<int> aUnpaddedLeft_;
  RWTValOrderedVector<int> aUnpaddedRight_;
  RWTValOrderedVector<int> aFlags_;
  bool bHasForwardReversePair_ = false;
  Contig* pContig_ = nullptr;
  int nUnpaddedStart_ = -1;
  int nUnpaddedEnd_ = -1;
  bool bExactStart_ = false;
  bool bExactEnd_ = false;
  bool bTopStrand_ = false;
  bool bBottomStrand_ = false;
  bool bErrorRateCalculated_ = false;
  double dErrorRate_ = 1.0;

  // An empty record (a search key, or a record spanning a whole contig).
  subcloneTTemplate();
  // an empty record of that name
  explicit subcloneTTemplate(const RWCString& soTemplateName);
  // The record of the read's template, holding that read, made the read's
  // template and appended to the current assembly's list of templates.
  explicit subcloneTTemplate(LocatedFragment* pRead);
  // A per-contig copy: every field of the record.
  subcloneTTemplate(const subcloneTTemplate& other);
  subcloneTTemplate& operator=(const subcloneTTemplate&) = delete;
  // Every field back to that of a new record of the read's template, the
  // read its only read (a rebuild reuses the record of the same name, so
  // that earlier pointers to it stay valid).
  void resetForRead(LocatedFragment* pRead);

  // ---- building, in the order the assembly calls them ----
  void transferLibraryNameFromReadsToSubcloneTTemplate();
  void processingAfterAllReadsAdded();
  void processingAfterAddedAllTemplatesInThisLibrary();
  void flagSubcloneIfBadTemplateOrBadLibrary();
  void determineIfOKToUseTemplate();
  void setLeftUnpaddedExact(int nUnpaddedPos, int nContig);
  void setRightUnpaddedExact(int nUnpaddedPos, int nContig);
  void figureOutWhichStrandsTheTemplateHas(Contig* pContig);
  void calculateErrorRateIfNecessary();
  // one report line on the report stream
  void dumpTemplate();

  // ---- read pairs ----
  bool bTemplateHasForwardReversePair();
  bool bReadsAreConsistent();
  bool bIsForwardReversePairConsistent(LocatedFragment* pFwdRead, LocatedFragment* pRevRead, char& cProblem);
  bool bIsSameContigFwdRevPairTooFarApart(LocatedFragment* pLocFrag1, LocatedFragment* pLocFrag2);
  bool bIsGapSpanningFwdRevPairTooFarApart(LocatedFragment* pRead1, LocatedFragment* pRead2, bool& bCannotTell);
  bool bHasAlignedForwardReversePair(LocatedFragment*& pFwdRead, LocatedFragment*& pRevRead);
  bool bHasForwardReversePairSortByContigName(LocatedFragment*& pRead1, LocatedFragment*& pRead2);
  bool bHasForwardReversePairInSameContig(LocatedFragment*& pFwdRead, LocatedFragment*& pRevRead);
  // A forward and a reverse read that lie consistently (true, cProblem 'n');
  // otherwise, when the template has both kinds (bHasFwdRevPair), the best
  // pair and its problem code.
  bool bHasAConsistentFwdRevPair(LocatedFragment*& pFwdRead, LocatedFragment*& pRevRead, bool& bHasFwdRevPair,
                                 char& cProblem);
  bool bCalculateInsertSizeFromForwardReversePair();
  void markTemplateBadIfInsertSeemsTooBig();
  bool bHasAnotherReadInADifferentContig(LocatedFragment* pRead, LocatedFragment*& pOther);
  bool bHasAnotherReadInADifferentContig2(LocatedFragment* pRead, RWTPtrOrderedVector<LocatedFragment>* pList);
  bool bHasAnotherUnivPrimerReadInADifferentContig(LocatedFragment* pRead, LocatedFragment*& pOther);

 private:
  int nFindContig(Contig* pContig) const;
  int nAppendContig(Contig* pContig);
};

#endif
