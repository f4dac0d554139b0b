#ifndef LOCATEDFRAGMENT_H
#define LOCATEDFRAGMENT_H

// A read placed in a contig. Consensus position c holds read position
// c - nAlignStart_ + 1. A complemented read is held reverse-complemented, in
// the contig's orientation.

#include "fragment.h"

class Contig;
class GuiColorText;
class gotoList;
template <class T> class VEKValOrderedOffsetVector;
template <class T> class vekValVector;

// Positions read from an ace file lie within this distance of position 1,
// so that a read's end (start + length - 1) and the positions computed from
// it stay far inside an int.
const long nLargestPositionInFiles = 1000000000;
inline bool bPositionFitsFiles(long n) { return n >= -nLargestPositionInFiles && n <= nLargestPositionInFiles; }
// the end of a message about a position that does not
const char szOutsideFilePositions[] = " is outside -1000000000 to 1000000000";

class LocatedFragment : public Fragment {
 public:
  Contig* pContig_;
  RWCString soReadPrefix_;
  GuiColorText* pReadPrefixColor_;
  RWCString soReadPrefixColorName_;  // the colour the prefix is drawn in
  int nAlignStart_;
  int nQualityClipStart_;
  int nQualityClipEnd_;
  int nAlignClipStart_;
  int nAlignClipEnd_;
  int nVectorInsertJunction_;
  bool bVectorInsertJunctionSearched_;
  bool bVectorInsertJunctionFound_;
  unsigned char ucMappingQuality_;
  RWCString soBamFileID_;             // the BAM file a "bam" whole-read item names
  GuiColorText* pBamColor_ = nullptr;  // that file's colour; not owned
  bool bFakeTraces_;
  bool bChanged_;
  bool bNoHighQualitySegment_;
  bool bWholeReadUnaligned_;
  // the mean error rate of the read's potential high-quality window, set
  // when its template's error rate is computed; 1.0 until then
  float fErrorRate_ = 1.0f;

  // The maker sets the bases afterwards and then the clip ranges, which
  // start as -666 (not set).
  LocatedFragment(const RWCString& soName, bool bComplemented, Contig* pContig, int nAlignStart);

  int nGetAlignStart() const { return nAlignStart_; }
  int nGetAlignEnd() const { return nAlignStart_ + length() - 1; }
  int nGetAlignClipStart() const { return nAlignClipStart_; }
  int nGetAlignClipEnd() const { return nAlignClipEnd_; }
  int nGetFragIndexFromConsPos(int nConsPos) const { return nConsPos - nAlignStart_ + 1; }
  Ntide& ntGetFragFromConsPos(int nConsPos) { return (*this)[nConsPos - nAlignStart_ + 1]; }
  const Ntide ntGetFragFromConsPos(int nConsPos) const { return (*this)[nConsPos - nAlignStart_ + 1]; }

  // positions
  int nOrientedUnpaddedFragPosFromConsPos(int nConsPos) const;
  int nGetAlignStartUnpadded();
  int nGetAlignEndUnpadded();
  int nGetAlignClipStartUnpadded();
  int nGetAlignClipEndUnpadded();
  int nGetHighQualityStartUnpadded();
  int nGetHighQualityEndUnpadded();
  int nGetAlignedLengthUnpadded();
  int nGetCenterOfAlignedRegionUnpadded();
  int nGetStartUnclippedFragPos() const;
  int nGetEndUnclippedFragPos() const;

  // trace points
  int nGetLeftPointBoundaryForBase(int nConsPos) const;
  void getPointRangeForBase(int nConsPos, int& nLeft, int& nRight) const;
  int nConsensusPositionFromPoint(int nPoint) const;
  void getRangeOfConsensusPositions(int nPointLeft, int nPointRight, int& nConsPos1,
                                    int& nConsPos2, bool& bNone) const;

  // complementing with the contig
  void complementLocatedFragmentAndMaybeTraces(bool bTraces);
  void complementLocatedFragment() { complementLocatedFragmentAndMaybeTraces(true); }
  void complementLocatedFragmentButNotTraces() { complementLocatedFragmentAndMaybeTraces(false); }

  // qualities
  void makeHighQuality(int nConsPos1, int nConsPos2);
  void makeLowQuality(int nConsPos1, int nConsPos2);
  void makeLowQualityToRight(int nConsPos);
  void makeLowQualityToLeft(int nConsPos);

  // bases
  void overstrikeNtide(int nConsPos, Ntide nt, bool bAddEditTag);
  void overstrikeNtideButLeaveOldPointPosition(int nConsPos, char cBase, unsigned char ucQuality,
                                               bool bAddEditTag);
  void changeToXs(int nConsPos1, int nConsPos2);
  void changeToNs(int nConsPos1, int nConsPos2);
  void changeToNsToRight(int nConsPos);
  void changeToNsToLeft(int nConsPos);

  // other state
  void setChanged();
  void setBadPHDFile();
  void extendAlignedRegion(int nConsPos);
  void adjustQualAndAlignClippingWhenInsertColumnOfPads(int nConsPos);
  void adjustQualAndAlignClippingWhenRemoveColumnOfPads(int nConsPos);

  // tags and moves
  void adjustAllTags(int nConsPos, int nDelta);
  void moveTagsToRight(int nConsPos) { adjustAllTags(nConsPos, 1); }
  void moveTagsToLeft(int nConsPos) { adjustAllTags(nConsPos, -1); }
  void transferTagsToNewContig(Contig* pNewContig, int nOffset);
  void moveReadAndReadTagsToNewContig(Contig* pNewContig, int nOffset);

  // read kinds and texts
  unsigned char ucGetReadType() const;
  int nGetStrandAndChemistry() const;
  RWCString soGetPartOfReadUpperOrLower(int nConsPos1, int nConsPos2) const;
  RWCString soGetPartOfReadLower(int nConsPos1, int nConsPos2) const;
  bool bIsWithinACompressionOrG_dropoutTag(int nConsPos) const;

  // edit tags. A tag these operations take out of the read's list goes to
  // pTagsTakenOut_ when it is set (an edit action that may put the tag back
  // at undo holds it there); otherwise it is deleted.
  static RWTPtrOrderedVector<tag>* pTagsTakenOut_;
  void disposeOfTagTakenOut(tag* pTag);
  void addEditTag(bool bOldWasPad, bool bNewIsPad, int nConsPos);
  void addWideEditTag(int nConsPos1, int nConsPos2);
  void consolidateEditTags();
  void fixEndPointsOfTagsNotOnAPad(int nConsPos);
  void removeAnyTagsJustOnThisBase(int nConsPos);
  bool bThereIsAnEditTagCoveringThisBase(tag*& pTag, int nConsPos);
  bool bThereIsAnEditTagCoveringThisBaseButNotEndingHere(int nConsPos);
  int nGetConsPosOfPriorBaseNotAPad(int nConsPos, bool& bError) const;
  int nGetConsPosOfNextBaseNotAPad(int nConsPos, bool& bError) const;
  int nGetConsPosOfPriorBaseNotAPad(int nConsPos) const;
  int nGetConsPosOfNextBaseNotAPad(int nConsPos) const;

  // a contig of this read alone, trimming, quality transfer, insertion
  Contig* pMakeAContigOutOfThisRead();
  void trimBackAlignedRegion(int nConsPosLeft, int nConsPosRight);
  void transferQualityValues(LocatedFragment* pTargetRead);
  void insertNtideAtConsPos(int nConsPos, const Ntide& nt);
  void insertNtideWithoutPeakAtConsPos(int nConsPos, const Ntide& nt);
  void fixTagCoordinates();

  // the base caller's calls from version 1 of the phd file
  void readPHDFileAndSetQualitiesAndPeakPositions();
  void readOmbryCalls(RWCString& soTime, RWCString& soThumbprint, RWCString& soOmbryVersion,
                      RWCString& soCallMethod, RWCString& soChemistry, RWCString& soDye,
                      int& nQualityLevels, bool bCallsOnly);
  void readOmbryCalls();
  void readPHDFileForAddedRead();

  // regions and checks: fake and chimeric reads, the high-quality segment,
  // unaligned high-quality parts, serious discrepancies, windows of pads
  bool bIsAFakeRead();
  void calculateHighQualitySegmentOfRead();
  bool bGetUserDefinedHighQualitySegment(double dAmountToSubtract, int& nUnpaddedStart,
                                         int& nUnpaddedEnd);
  int nGetHighQualitySegmentLengthSortOfUnpadded();
  bool bGetAlignedHighQualitySegment(int& nStart, int& nEnd) const;
  bool bIsInAlignedPartOfReadAndNotTooCloseToUnalignedPart(int nConsPos) const;
  void addUnalignedHighQualityRegionsToList(gotoList* pList, bool bIncludeWhollyUnalignedReads);
  void maybeAddUnalignedHighQualityRegion(int nConsPosStart, int nConsPosEnd, gotoList* pList);
  int nUnpaddedBasesNotInChimeraTag(int nConsPosStart, int nConsPosEnd) const;
  bool bUnalignedHighQualityRegionTooLong(bool bIncludeWhollyUnalignedReads);
  bool bHasSeriousHighQualityDiscrepancies() const;
  bool bIsChimeric() const;
  float fGetAverageQualityInWindow(int nConsPos, int nWindow) const;
  int nUnpaddedConsPosFromOrientedUnpaddedFragPos(int nOrientedUnpadded);
  void findNextWindowOfPads(int nConsPos, int nNumberOfPads, int& nWindowStart,
                            bool& bNotFound) const;
  void findPrevWindowOfPads(int nConsPos, int nNumberOfPads, int& nWindowStart,
                            bool& bNotFound) const;
  bool bOKToShowThisTraceInShowAllTraces(int nConsPos) const;

  // vector and insert junctions
  void findVectorInsertJunctionsInUniversalPrimerRead(int& nInsertStart, int& nInsertEnd,
                                                      bool& bInsertEndFound);
  bool bFoundVectorInsertJunctionForUniversalPrimerRead(int& nJunction);
  void findVectorInsertJunctionInWalkingRead(bool& bFound, int& nJunction);
  int nGetFirstBaseOfInsertUnpadded();
  void getFromStartOfInsertToEndOfContig(int& nUnpaddedStart, int& nUnpaddedEnd);
  void zeroErrorProbabilitiesWhereChoseMinilibrary();
  void convertVectorTagsToXs();
  bool bThereIsHighQualitySegmentOffConsensus(int nWhichEnd, int& nLength, int& nStart, int& nEnd);
  bool bDoesEitherEndOfVectorMatchThisPartOfRead(int nWhichEnd, const RWCString& soLeftEndOfVector,
                                                  const RWCString& soRightEndOfVector, int nStart,
                                                  int nEnd, int& nWhichEndOfVector);

  // reads near contig ends and read pairs
  bool bIsReadNearEndOfContigAndPointingOut(int& nWhichEnd);
  bool bIsReadNearEndOfContig(int& nWhichEnd);
  int nHowFarIsReadFromEndOfHighQualitySegment(bool& bOK);
  bool bIsFwdRevPairInSameEndOfSameContig(LocatedFragment* pOtherRead);
  bool bIsThisReadFromTheSameTemplate(LocatedFragment* pOtherRead);

  // single signal: per padded consensus position 's' (one peak), 'm' (an
  // uncalled peak under the called one) or 'u' (not known), from the base
  // caller's poly file; and the relative areas of the uncalled peaks
  bool bGetSingleSignalBasesConsensusLength(VEKValOrderedOffsetVector<char>*& pSingleSignal);
  bool bGetSingleSignalRelativeAreas(vekValVector<float>*& pRelativeAreas);
  // The codes one poly file gives the read, written into a code vector of
  // the contig's padded length (entries it says nothing about are left).
  void setSingleSignalCodesFromPolyFile(const RWCString& soPoly,
                                        VEKValOrderedOffsetVector<char>& aCodes);

 private:
  tag* pMakeEditTag(int nConsPos1, int nConsPos2);
  // overwrites one base; returns whether the consensus changed between pad
  // and base there (so its position table must be rebuilt)
  bool bOverstrikeOne(int nConsPos, const Ntide& nt, bool bAddEditTag);
  void changeRange(int nConsPos1, int nConsPos2, char cBase);
  void setQualityRange(int nConsPos1, int nConsPos2, unsigned char ucQuality);
};

#endif
