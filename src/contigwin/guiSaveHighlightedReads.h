#ifndef GUISAVEHIGHLIGHTEDREADS_H
#define GUISAVEHIGHLIGHTEDREADS_H

// The "Save Highlighted Reads" dialog: appends the names of the
// highlighted reads of this contig or of all contigs to a file. Made with
// new; deleted by OK (after writing), by Cancel, or when its window closes.

#include <X11/Intrinsic.h>

class GuiContigWin;

class guiSaveHighlightedReads {
 public:
  GuiContigWin* pGuiContigWin_;
  Widget widPopupShell_ = nullptr;
  Widget widFilenameField_ = nullptr;
  Widget widBrowseButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widAllContigs_ = nullptr;

  explicit guiSaveHighlightedReads(GuiContigWin* pGuiContigWin) : pGuiContigWin_(pGuiContigWin) {}
  ~guiSaveHighlightedReads();
  guiSaveHighlightedReads(const guiSaveHighlightedReads&) = delete;
  guiSaveHighlightedReads& operator=(const guiSaveHighlightedReads&) = delete;

  void createWindow();
  void userPushedOK();
  void userPushedCancel();
  void userPushedBrowse();
};

#endif
