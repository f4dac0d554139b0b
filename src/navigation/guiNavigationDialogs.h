#ifndef GUINAVIGATIONDIALOGS_H
#define GUINAVIGATIONDIALOGS_H

// The dialogs of the main window's Navigate menu that search the whole
// assembly and show the result in a navigator: highly discrepant positions,
// regions of high or low read depth, oligo tags by name, tag comments, and
// the tags of chosen types in all contigs. Each dialog is made with new by
// its menu item and deletes itself.

#include <X11/Intrinsic.h>

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class gotoItem;

class guiNavigateByHighlyDiscrepantPositions {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widSearchButton_ = nullptr;
  Widget widSaveButton_ = nullptr;
  Widget widMinDiscrepantReads_ = nullptr;
  Widget widMaxDepthOfCoverage_ = nullptr;
  Widget widIgnoreBasesBelowThisQuality_ = nullptr;
  Widget widJustListIndelsRadio_ = nullptr;
  Widget widJustListIndelsTrue_ = nullptr;
  Widget widIgnoreOtherReadsRadio_ = nullptr;
  Widget widIgnoreOtherReadsTrue_ = nullptr;
  Widget widIgnoreIfListedBasesRadio_ = nullptr;
  Widget widIgnoreIfListedBasesTrue_ = nullptr;
  Widget widIgnoreIfTheseBases_ = nullptr;

  guiNavigateByHighlyDiscrepantPositions() = default;
  ~guiNavigateByHighlyDiscrepantPositions();
  guiNavigateByHighlyDiscrepantPositions(const guiNavigateByHighlyDiscrepantPositions&) = delete;
  guiNavigateByHighlyDiscrepantPositions& operator=(const guiNavigateByHighlyDiscrepantPositions&) = delete;

  void createWindow();
  // Copies the fields into the parameters; the first field that is not a
  // number is reported and it and all later fields keep their values.
  void fetchUserInput();
  // Searches every contig, opens the navigator and destroys the dialog.
  void userClickedSearch();
  // Appends the values that differ from those loaded at start-up to the
  // project's settings file, after asking.
  void saveChangesToSorvelrc();
};

// The navigator's "Quelp No Overlap" button.
void cbTellQuelpNotToOverlapReadsDiscrepantAtThisLocation(const gotoItem* pItem, void* pNavigator);

class guiNavigateByReadDepth {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widQuality_ = nullptr;
  Widget widDepth_ = nullptr;
  Widget widHighNotLow_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widSearchButton_ = nullptr;

  guiNavigateByReadDepth() = default;
  ~guiNavigateByReadDepth();
  guiNavigateByReadDepth(const guiNavigateByReadDepth&) = delete;
  guiNavigateByReadDepth& operator=(const guiNavigateByReadDepth&) = delete;

  void createWindow();
  // Checks and stores the values, opens the navigator and deletes the
  // dialog; a value that is not a number is reported and nothing is searched.
  void userClickedSearch();
};

class guiSearchForOligoTags {
 public:
  Widget widText_ = nullptr;
  Widget widPopupShell_ = nullptr;
  guiSearchForOligoTags() = default;
  ~guiSearchForOligoTags();
  guiSearchForOligoTags(const guiSearchForOligoTags&) = delete;
  guiSearchForOligoTags& operator=(const guiSearchForOligoTags&) = delete;
  void createWindow();
  void userPushedSearchButton();
};

class guiSearchForTagsByComment {
 public:
  Widget widText_ = nullptr;
  Widget widPopupShell_ = nullptr;
  guiSearchForTagsByComment() = default;
  ~guiSearchForTagsByComment();
  guiSearchForTagsByComment(const guiSearchForTagsByComment&) = delete;
  guiSearchForTagsByComment& operator=(const guiSearchForTagsByComment&) = delete;
  void createWindow();
  void userPushedSearchButton();
};

// "Tags in All Contigs": asks for one or more tag types, then
// navigateByTagsInAllContigs2; a cancelled choice does nothing.
void navigateByTagsInAllContigs();

// The tags of the chosen types, contig by contig in the assembly's order,
// then type by type in the order chosen, then by position, in a navigator.
void navigateByTagsInAllContigs2(const RWTValOrderedVector<RWCString>& aTagTypes);

#endif
