#ifndef GUIPOPUPTAGINFO_H
#define GUIPOPUPTAGINFO_H

// The information window of one tag: its type, source, unpadded positions,
// date, ID, misc data, type-specific rows and comment. The user may change
// the positions and the comment (applied to the tag at once, with a journal
// record but no undo), give the tag an ID or take it away (no journal record,
// no undo: later undos leave the tag's read or contig marked changed), and
// delete the tag (an undoable edit). A tag has at most one such window; the window
// deletes itself when it closes, and closes when its tag is destroyed.

#include <X11/Intrinsic.h>

class tag;

class guiPopupTagInfo {
 public:
  tag* pTag_;
  Widget widStartPosition_ = nullptr;
  Widget widEndPosition_ = nullptr;
  Widget widComment_ = nullptr;
  Widget widMiscData_ = nullptr;
  Widget widID_ = nullptr;
  Widget widPopupShell_ = nullptr;
  Widget widDeleteButton_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;

  // Shows the window below the reference shell (the asking window's),
  // staggered by 50 pixels for each nIndex. The caller stores it in the tag.
  guiPopupTagInfo(Widget widReferenceShell, int nIndex, tag* pTag);
  // Pops the window down and sets the tag's window back to null.
  ~guiPopupTagInfo();
  guiPopupTagInfo(const guiPopupTagInfo&) = delete;
  guiPopupTagInfo& operator=(const guiPopupTagInfo&) = delete;

  void raiseWindow();
  void addTagID();
  void removeTagID();
  void updateTagIDOnScreen();
  void deleteTag();
  void userPushedOK();
  void checkValues(int nUnpaddedStart, int nUnpaddedEnd, bool& bOK);
};

// Raises the tag's information window, or opens one below the shell.
void popupTagInfoForOneTag(tag* pTag, int nIndex, Widget widReferenceShell);

// Makes the destruction of a tag close its information window (installed
// with the aligned reads windows).
void installTagInfoWindowHooks();

#endif
