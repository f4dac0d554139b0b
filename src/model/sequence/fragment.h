#ifndef FRAGMENT_H
#define FRAGMENT_H

// One sequencing read: its padded bases (the Sequence part), its file names,
// phd comment items, tags, whole-read items, a kept copy of the base caller's
// calls, its template and read-type information and a few flags.

#include <climits>
#include <cstdio>
#include <iosfwd>
#include <memory>

#include "rwtptrorderedvector.h"
#include "sequence.h"

class tag;
class wholeReadItem;
class TraceFile;
class LocatedFragment;
class subcloneTTemplate;
class FileName;
class phdVersionCache;

const int nReadOrderInAlignedReadsWindowNotYetSet = -2;

class Fragment : public Sequence {
 public:
  RWCString soChromatFilename_;
  RWCString soPHDFilename_;
  RWCString soPhdBallFilename_;
  RWCString soPHDTimeStamp_;
  // What the ace file's DS line held besides the items the program uses
  // (other writers' items, such as TEMPLATE: or CHEM:): those before the
  // first item it uses, those after it but before TIME:, and those after
  // the time; and its TIME text as written where that differs from the time
  // kept (a time zone, two blanks). A save writes them back in their places.
  // Null for a line without any of these (most reads).
  struct dsLineExtras {
    RWCString soItemsBefore, soItemsBeforeTime, soItemsAfter, soTimeAsRead;
  };
  std::unique_ptr<dsLineExtras> pDSExtras_;
  RWCString soABIThumbprint_;
  RWCString soOmbryVersion_;
  RWCString soCallMethod_;
  int nQualityLevels_;
  RWCString soDye_;
  RWCString soChemistry_;
  RWTPtrOrderedVector<tag> aTags_;
  RWTPtrOrderedVector<wholeReadItem> aWholeReadItems_;
  bool bPHDHasTraceArrayIndexes_;
  // The peak positions were made up with made-up traces (the read had none):
  // they place the bases in those traces but are never written to a file.
  bool bPeakPositionsMadeUp_;
  TraceFile* pTraceFile_;
  Sequence* pSeqOmbryCalledBases_;
  LocatedFragment* pMate_;
  RWCString soLibrary_;
  RWCString soTemplateName_;
  RWCString soTemplateType_;
  subcloneTTemplate* pSubcloneTemplate_;
  int nReadType_;
  int nPrimerType_;
  bool bPHDRead_;
  bool bOmbryCallsRead_;
  bool bFakeRead_;
  int nReadOrderInAlignedReadsWindow_;
  int nVersion_;
  float fAverageBaseQuality_;
  bool bTemplateNameFromWRItem_;
  bool bTemplateTypeFromWRItem_;
  bool bComplemented_;
  bool bLibraryDuplicate_;
  bool bReadOnly_;
  bool bHighlighted_;

  Fragment(const RWCString& soName, bool bComplemented);
  ~Fragment();
  // Reads are always handled through pointers: copying is refused.
  Fragment(const Fragment&);
  Fragment& operator=(const Fragment&);

  bool bIsComplemented() const { return bComplemented_; }

  // Sets nReadOrderInAlignedReadsWindow_ from the read-order file: the index
  // of the first of its patterns that matches the name, or INT_MAX.
  void findReadOrderInAlignedReadsWindowFromFile();

  // traces
  void readTraces(bool bFlag);
  void fixFragmentPointPositions(TraceFile* pTraceFile);
  void checkPointPositions();
  void getRangeOfOmbryCalledPositions(int nPointLeft, int nPointRight, int& nFirst, int& nLast,
                                      bool& bNone) const;

  // the base caller's calls
  bool bHasChromatogram() const;
  void makeCopyOfOmbryCallsIfNecessary();
  int nGetNumberOfOmbryCalledBases() const;

  // phd file, phd-ball entry and FASTA; a save passes one cache of the phd
  // directory's versions for all its reads
  void writePHD(const FileName& filName);
  void writePHDAndMore(phdVersionCache* pCache = nullptr);
  // The tags of a phd-ball entry and, through the stream, of the read's own
  // phd file: the two differ in how floating field values are written.
  void writeTagsToPhdFile(FILE* pFile);
  void writeTagsToPhdFile(std::ostream& os);
  void writeWholeReadItemsToPhdFile(FILE* pFile);
  void writeTemplateWholeReadItem(FILE* pFile);
  void writePrimerWholeReadItem(FILE* pFile);
  void writeReadToPhdBall(FILE* pFile);
  void writeReadToFasta(FILE* pBases, FILE* pQualities, bool bUseOmbryCalls);
  // version 1 of the read's phd file, in the phd directory
  FileName filGetPHDFilenameForOmbryCalls() const;

  // tags
  void addTag(tag* pTag);
  tag* removeTag(tag* pTag);
  static int compareTags(tag const** ppTag1, tag const** ppTag2);
  void sortTags();
  bool bTagsAreSorted();
  void dumpTags();
  int nGetNumberOfReadTagsToWriteToAceFile() const;

  // positions in the read's own direction
  int nUnorientedPaddedFromOrientedUnpadded(int nOrientedUnpadded);
  int nOrientedUnpaddedFromUnorientedPadded(int nPadded);

  // read kinds
  void setDefaultTemplateNameIfNecessary();
  const RWCString& soGetTemplateName();
  bool bIsDyePrimerNotDyeTerminator() const;
  bool bIsWholeCloneTemplateNotSubcloneTemplate();
  void setReadTypeFromReadName();
  bool bIsForwardNotReverseRead();
  bool bIsWalkingNotUniversalPrimerRead();
  bool bIsUniversalPrimerRead();
  bool bIsAShortRead() const;
  bool bIsAnUnpairedShortRead();
  int nGetNumberOfVectorBasesInRead() const;
  void setAverageBaseQuality();
};

#endif
