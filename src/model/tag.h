#ifndef TAG_H
#define TAG_H

// An annotation on a read or on a consensus range. Positions are padded
// consensus positions of the tag's contig.

#include "rwcstring.h"

class LocatedFragment;
class Contig;
class guiPopupTagInfo;
class userDefinedTagType;
class userDefinedTagField;
template <class T> class RWTPtrOrderedVector;

class tag {
 public:
  bool bReadTag_;
  LocatedFragment* pLocFrag_;
  Contig* pContig_;
  RWCString soType_;
  RWCString soSource_;
  bool bCoordinatesAreUnpaddedRead_;
  int nPaddedConsPosStart_;
  int nPaddedConsPosEnd_;
  RWCString soDate_;
  bool bWriteToPhdFile_;
  guiPopupTagInfo* pGuiPopupTagInfo_;
  bool bNoTrans_;
  RWCString soMiscData_;
  RWCString soComment_;
  long nID_;
  RWTPtrOrderedVector<userDefinedTagField>* pArrayOfUserDefinedTagFields_;
  userDefinedTagType* pUserDefinedTagType_;

  // A read tag passes its read (the contig is then the read's); a consensus
  // tag passes a null read and its contig. An empty date becomes the current
  // time.
  tag(LocatedFragment* pLocFrag, Contig* pContig, const RWCString& soType,
      int nPaddedConsPosStart, int nPaddedConsPosEnd, bool bWriteToPhdFile,
      const RWCString& soComment, const RWCString& soSource, const RWCString& soDate,
      bool bNoTrans);
  tag(const tag&) = delete;
  tag& operator=(const tag&) = delete;
  virtual ~tag();

  // by start, end, date, type, source
  virtual bool operator<(const tag& t) const;

  // tags are equal only to themselves
  bool operator==(const tag& t) const { return this == &t; }

  Contig* pGetContig() const;
  void adjustTagPosition(int nPaddedPos, int nShift);
  void complementSelf();
};

#endif
