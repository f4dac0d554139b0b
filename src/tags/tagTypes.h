#ifndef TAGTYPES_H
#define TAGTYPES_H

// The one process-wide table of tag types: their colours, where tags of each
// type may stand, whether the user may add them, the declared fields of
// user-defined types; the factories of the tags the user makes; the list of
// hidden types.

#include "rwcstring.h"
#include "rwtptrsortedvector.h"
#include "tagType.h"

class Contig;
class FileName;
class LocatedFragment;
class sorvelResources;
class tag;

class tagTypes {
 public:
  RWTPtrSortedVector<tagType> dapTagTypes_;
  RWCString soTagTypesToHide_;
  bool bShowAllTags_ = true;

  static tagTypes* pGlobalTagTypes_;
  static bool bTagTypesCreated_;

  // Makes the empty table, publishes it and installs the model's lookups.
  // A second construction ends the process with status 255.
  tagTypes();
  tagTypes(const tagTypes&) = delete;
  tagTypes& operator=(const tagTypes&) = delete;

  void assignValidTagType(const RWCString& soName, const RWCString& soColor,
                          tagType::readOrConsensusType eReadOrConsensus, bool bUserCanAdd);
  // Inserts a type in name order, beside any type of the same name.
  void insertTagType(tagType* pType);

  bool bIsAValidTagType(const RWCString& soName) const;
  tagType* pGetTagType(const RWCString& soName) const;
  GuiColorText* pGetGuiColorTextForTagType(const RWCString& soName) const;
  GuiColorText* pGetGuiColorTextForTag(tag* pTag) const;
  GuiColorText* pGetGuiColorTextForTagsOverlap() const;

  tag* pCreateReadTag(const RWCString& soType, const RWCString& soComment, int nPaddedStart, int nPaddedEnd,
                      LocatedFragment* pLocFrag, bool bWriteToPhdFile, bool& bUserCancelled);
  tag* pCreateConsensusTag(const RWCString& soType, const RWCString& soComment, int nPaddedStart, int nPaddedEnd,
                           Contig* pContig, bool bNoTrans, bool& bUserCancelled,
                           const RWCString& soNewContigName);
  tag* pDuplicateTag(tag* pTag);

  void getColumnHeadingsForNavigatorBox(const RWCString& soTagType, RWCString& soFirstLine,
                                        RWCString& soSecondLine) const;

  bool bAreTagsOfThisTypeHidden(const RWCString& soName) const;
  void setTagTypesToHide(const char* szTagTypes);

  // Ends the process with status 255 when a pointer field names no type.
  void checkingAfterStoringAllTagTypes() const;
};

// Whether the process-wide table holds a type of exactly this name.
bool bIsARegisteredTagType(const RWCString& soName);

// Fills the table at start-up from the settings record: built-in and custom
// types, the tag-types file, the tear type, the hidden list.
void saveTagTypes(sorvelResources* pResources);

// Reads the tag-types file (nothing for an empty name) into the table.
void saveTagTypesFromFile(const FileName& filTagTypes);

// The type of tear tags, added last.
void addTearTagType();

#endif
