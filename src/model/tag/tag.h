#ifndef TAG_H
#define TAG_H

// An annotation on a read or on a consensus range. Positions are padded
// consensus positions of the tag's contig.

#include <cstdio>
#include <ostream>

#include "rwcstring.h"

class LocatedFragment;
class Contig;
class gotoItem;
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
  // time. A user-defined type is looked up in the tag-type table.
  tag(LocatedFragment* pLocFrag, Contig* pContig, const RWCString& soType,
      int nPaddedConsPosStart, int nPaddedConsPosEnd, bool bWriteToPhdFile,
      const RWCString& soComment, const RWCString& soSource, const RWCString& soDate,
      bool bNoTrans);
  tag(const tag&) = delete;
  tag& operator=(const tag&) = delete;
  // Also frees the user-defined field values.
  virtual ~tag();

  // by start, end, date, type, source
  virtual bool operator<(const tag& t) const;

  // tags are equal only to themselves
  bool operator==(const tag& t) const { return this == &t; }

  // ---- type-specific behaviour ----
  virtual void flipOrientation() {}
  virtual bool bTagHasExtraInformation();
  virtual void askUserForExtraTagInformation(bool& bUserCancelled);
  virtual RWCString soGetExtraInformationForNavigator(int nWidth);
  // A new navigation entry for the tag (the caller owns it): its contig,
  // its read (none for a consensus tag), its range and, as description, the
  // navigator text of width 50.
  virtual gotoItem* pGetGotoItemForThisTag();
  virtual bool bCheckTagExtraInformation() { return true; }
  virtual void changeTagExtraInformation() {}
  virtual void writeToPHDFileAnythingSpecialForThisTagType(std::ostream& os);
  virtual void writeToPHDFileAnythingSpecialForThisTagType(FILE* pFile);
  virtual void writeToAceFileAnythingSpecialForThisTagType(std::ostream& os);

  // ---- positions ----
  Contig* pGetContig() const;
  int nGetUnpaddedStart();
  int nGetUnpaddedEnd();
  bool bTagIsOnScreen(int nFrom, int nTo, int& nFirst, int& nLast) const;
  void adjustTagPosition(int nPaddedPos, int nShift);
  void complementSelf();

  // ---- changes typed by the user (unpadded consensus positions) ----
  bool bCheckTag(int nUnpaddedStart, int nUnpaddedEnd);
  void changeTag(int nUnpaddedStart, int nUnpaddedEnd);
  void changeTagComment(const RWCString& soComment);

  RWCString soGetBasicInformation();

  // The "search for string" of a matchElsewhere read tag: an exact search of
  // every read and of the singlets file for the read's bases under the tag.
  void matchElsewhereTagSearchForString();

  // ---- user-defined fields ----
  void dealWithPointerFields(RWCString& soErrors);
  void clearUserDefinedFields();
  void writeUserDefinedTagTypeFields(std::ostream& os);
  void writeUserDefinedTagTypeFields(FILE* pFile);

  // ---- records ----
  void writeTagToAceFile(std::ostream& os);
  void writeTagToPHDFile(std::ostream& os);
  void writeTagToPHDFile(FILE* pFile);

 private:
  void markChanged();
  void getUnpaddedReadPositionsForPhd(int& nStart, int& nEnd) const;
};

// The singlets file the tag searches read: the open assembly's ace file
// name less any "\.fasta\.screen\..*$" part, with ".fasta.screen.singlets".
RWCString soSingletsFileOfOpenAssembly();

// Cuts a navigator text to nWidth characters, ending it with "..." when cut.
RWCString soFitNavigatorText(const RWCString& so, int nWidth);

#endif
