#ifndef TAGTYPE_H
#define TAGTYPE_H

// The records of tag types as the tags and their readers see them: a tag
// type (name, colour, where it may stand, whether the user may add it), a
// user-defined type with its declared fields, and one declared field. The
// table that holds them lives above the model; the model reaches it, and
// the open assembly, through tagHooks.

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class GuiColorText;
class tag;
class userDefinedTagField;

class tagType {
 public:
  enum readOrConsensusType { onReads = 1, onConsensus = 2, onReadsAndConsensus = 3 };

  RWCString soName_;
  RWCString soColor_;
  GuiColorText* pGuiColorText_;
  readOrConsensusType eReadOrConsensus_;
  bool bUserCanAdd_;

  tagType(const RWCString& soName, const RWCString& soColor, GuiColorText* pGuiColorText,
          readOrConsensusType eReadOrConsensus, bool bUserCanAdd)
      : soName_(soName), soColor_(soColor), pGuiColorText_(pGuiColorText),
        eReadOrConsensus_(eReadOrConsensus), bUserCanAdd_(bUserCanAdd) {}
  tagType(const tagType&) = delete;
  tagType& operator=(const tagType&) = delete;

  // Types live as long as the process once they are in the table.
  virtual ~tagType() = default;

  virtual bool bIsAUserDefinedTagType() const { return false; }

  // by name, byte-wise and case-sensitive
  bool operator==(const tagType& t) const { return soName_ == t.soName_; }
  bool operator<(const tagType& t) const { return soName_ < t.soName_; }
};

class userDefinedTagFieldType {
 public:
  enum { eInteger = 1, eFloating = 2, eString = 4, ePointer = 8 };
  enum { nExactlyOne = 1, nZeroOrOne = 2, nAnyNumber = 3, nOneOrMore = 4 };

  RWCString soFieldName_;
  int eFieldType_ = 0;
  int nRepeatCode_ = nExactlyOne;
  RWCString soPointerToWhichTagType_;
  int nCopiesFound_ = 0;

  // Checks a value the user typed; a good one is appended to pTag's fields.
  bool bIsOK(const RWCString& soValue, tag* pTag, RWCString& soErrorMessage);
  // nCopiesFound_ against nRepeatCode_; a failure replaces soErrorMessage.
  bool bFoundCorrectNumberOfCopies(RWCString& soErrorMessage);
};

class userDefinedTagType : public tagType {
 public:
  RWTPtrOrderedVector<userDefinedTagFieldType> aUserDefinedTagFieldType_;
  RWTPtrOrderedVector<GuiColorText> apGuiColorTexts_;

  userDefinedTagType(const RWCString& soName, const RWCString& soColor,
                     GuiColorText* pGuiColorText, readOrConsensusType eReadOrConsensus,
                     bool bUserCanAdd)
      : tagType(soName, soColor, pGuiColorText, eReadOrConsensus, bUserCanAdd),
        aUserDefinedTagFieldType_(0, "userDefinedTagType::aUserDefinedTagFieldType_"),
        apGuiColorTexts_(0, "userDefinedTagType::apGuiColorTexts_") {}

  bool bIsAUserDefinedTagType() const override { return true; }

  // True when every declared field occurs as often as its repeat code
  // allows; otherwise false with the first refusal's text.
  bool bCorrectNumberOfEachField(RWTPtrOrderedVector<userDefinedTagField>* pFields,
                                 RWCString& soError);
};

// Calls from the tags into the tag-type table and the open assembly. The
// table installs the first three when it is made, the assembly the others;
// with a hook missing the tag code behaves as if nothing were found.
struct tagHooks {
  tagType* (*pfnGetTagType)(const RWCString& soName) = nullptr;
  bool (*pfnIsAValidTagType)(const RWCString& soName) = nullptr;
  // name of the tag-types file, for messages about field lines
  RWCString (*pfnFileOfTagTypes)() = nullptr;

  tag* (*pfnFindTagWithThisID)(long nID) = nullptr;
  void (*pfnFindLargestTagIDSoFar)(long nID) = nullptr;
  // the open assembly's next oligo name (raises its last used number)
  RWCString (*pfnGetNextOligoName)() = nullptr;
  // the form in which the user fills in a new tag's fields
  void (*pfnAskUserForExtraTagInformation)(tag* pTag, bool& bUserCancelled) = nullptr;
  // closes the information window of a tag that is being destroyed
  void (*pfnCloseTagInfoWindow)(tag* pTag) = nullptr;
  // colour record of a tag type; null in batch runs
  GuiColorText* (*pfnMakeGuiColorText)(const char* szForeground, const char* szBackground) = nullptr;
  // Adds a type that a file's tags use but the table lacks, in the colour
  // the table gives such types; where its tags may stand as given.
  tagType* (*pfnAddTagTypeFoundInFile)(const RWCString& soName, bool bOnReads, bool bOnConsensus) = nullptr;
  // Told after a type was added to the table, so that a window listing the
  // types shows it.
  void (*pfnTagTypesChanged)() = nullptr;
};

tagHooks& getTagHooks();

tagType* pLookUpTagType(const RWCString& soName);
bool bLookUpValidTagType(const RWCString& soName);

// The colour of a type added because a file's tags use it.
extern const char* const szColorOfTagTypeFoundInFile;

#endif
