#ifndef PELORUNEXPTAG_H
#define PELORUNEXPTAG_H

// A consensus tag of type "pelorunExp": one experiment (a new read to be
// made) that the automatic finishing chose, recorded in the ace file. Its
// text holds the record's data lines as read and is written back unchanged;
// the fields below are what the reader found in those lines.

#include "rwtvalorderedvector.h"
#include "tag.h"

class tagLineSource;

class pelorunExpTag : public tag {
 public:
  // the purposes and primer kinds of an experiment
  enum { nPurposeWeak = 1, nPurposeSingleSubclone = 2, nPurposeExtendContig = 3, nPurposeFlankGap = 4 };
  enum { nUnivFwd = 1, nUnivRev = 2, nPcrEnd = 3, nCustomPrimer = 4 };

  RWCString soCustomPrimer_;
  RWTValOrderedVector<RWCString> aTemplateNames_;
  RWTValOrderedVector<int> aExpID_;
  // false: the top strand of the contig as the assembler made it ("U")
  bool bComplementedWithRespectToWayQuelpCreatedContig_ = false;
  int nHighQualityStart_ = 0;
  int nHighQualityEnd_ = 0;
  // of the read's start from the tag's position
  int nOffset_ = 0;
  double dErrorsFixed_ = -1.0;
  int nSingleSubcloneBasesFixed_ = -1;
  int nPrimerKind_ = 0;
  int nPurpose_ = 0;
  int nExtensionLength_ = -1;
  int nOriginalSingleSubcloneBases_ = -1;
  double dOriginalConsensusErrors_ = -1.0;

  pelorunExpTag(Contig* pContig, int nPaddedStart, int nPaddedEnd, const RWCString& soSource,
                const RWCString& soDate);
  ~pelorunExpTag() override = default;
  // Carried into a contig of the other orientation: the strand flag and the
  // first data line ("U" or "C"), which the ace file gets back, both turn.
  void flipOrientation() override;
};

// Reads the body of a CT{ block of type "pelorunExp", after its tag line,
// through its end line, and returns the new tag (not yet attached). Every
// fault of the block throws InputDataError; the block's lines are read to
// its end line first whenever that line is there.
pelorunExpTag* createPelorunExpTag(tagLineSource& source, Contig* pContig, int nPaddedStart,
                                   int nPaddedEnd, const RWCString& soSource,
                                   const RWCString& soDate);

#endif
