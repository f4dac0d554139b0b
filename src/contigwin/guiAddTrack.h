#ifndef GUIADDTRACK_H
#define GUIADDTRACK_H

// The "Add Track" dialog of an aligned reads window: a BED or wig file, the
// name of the sequence in it that corresponds to the window's contig, and a
// height; it shows the sequence names found in the file and the reference
// position where the contig begins, reads the file and hands the new track
// to the window. Made with new; deletes itself at OK or Cancel, or when
// its window closes.

#include <X11/Intrinsic.h>

#include "rwcstring.h"

class GuiContigWin;
class customTrack;

class guiAddTrack {
 public:
  GuiContigWin* pGuiContigWin_;
  Widget widPopupShell_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widBrowseButton_ = nullptr;
  Widget widFilenameText_ = nullptr;
  Widget widHeightText_ = nullptr;
  Widget widHeightScale_ = nullptr;
  Widget widExampleSequencesText_ = nullptr;
  Widget widSequenceText_ = nullptr;
  Widget widPositionText_ = nullptr;
  RWCString soLastFileReadForExamples_;

  explicit guiAddTrack(GuiContigWin* pGuiContigWin) : pGuiContigWin_(pGuiContigWin) {}
  ~guiAddTrack();
  guiAddTrack(const guiAddTrack&) = delete;
  guiAddTrack& operator=(const guiAddTrack&) = delete;

  // Builds and shows the dialog; false when the user declined the question
  // about the contig's reference position (nothing is shown then).
  bool createWindow();
  void userPushedOK();
  void userPushedCancel();
  void userPushedBrowse();
  void trackHeightScaleValueChanged();
  void displayExampleSequences();
  // Reads the track's file into it (throws InputDataError).
  void readDataFile(customTrack* pTrack);
};

#endif
