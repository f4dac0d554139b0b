#ifndef GUIEXPORTCONSENSUSWITHOPTIONS_H
#define GUIEXPORTCONSENSUSWITHOPTIONS_H

// The aligned reads window's "Export consensus sequence (with options)..."
// dialog: the whole consensus or a range of unpadded positions, as FASTA
// (with or without a quality file beside it) or as a phd file. OK closes the
// window, asks for the file and writes it; the dialog is not modal.
//
// The dialog's shell is a child of its aligned reads window, so it goes
// when that window goes; it also goes when its contig is destroyed (a join,
// a tear, a removal, a new assembly). A dialog that has already closed its
// window and waits for the file selector or a question only forgets the
// contig then, and writes nothing.

#include <X11/Intrinsic.h>

class Contig;
class ContigWin;

class guiExportConsensusWithOptions {
 public:
  guiExportConsensusWithOptions(Widget parent, Contig* pContig);
  ~guiExportConsensusWithOptions();
  guiExportConsensusWithOptions(const guiExportConsensusWithOptions&) = delete;
  guiExportConsensusWithOptions& operator=(const guiExportConsensusWithOptions&) = delete;

  // Takes the window down and destroys its widgets.
  void deleteGui();
  // True when the dialog's work is done (written, or the file selector
  // cancelled) and it may be deleted; false to keep it open.
  bool bUserPushedOK();
  // The two position fields, read and checked; each fault is shown in an
  // error box.
  bool bCheckRange(int& nStart, int& nEnd);
  void userPushedWriteWholeOrPartOfConsensusRadioButton();
  void userPushedFastaFormatOrPhdFormatButton(bool bFasta);

  Widget widPopupShell_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widWholeToggle_ = nullptr;
  Widget widStartLabel_ = nullptr;
  Widget widStartField_ = nullptr;
  Widget widEndLabel_ = nullptr;
  Widget widEndField_ = nullptr;
  Widget widFastaToggle_ = nullptr;
  Widget widBothOrJustLabel_ = nullptr;
  Widget widBothOrJustRadioBox_ = nullptr;
  Widget widBothFilesToggle_ = nullptr;
  Widget widJustBasesToggle_ = nullptr;
  Contig* pContig_;  // not owned; null once the contig has been destroyed
  bool bGuiDeleted_ = false;
  // in bUserPushedOK, past the point where the window closed
  bool bAskingForFile_ = false;
};

// The contig is being destroyed: its open dialogs close, and those that
// wait for a file name forget it.
void closeExportConsensusDialogsForContig(Contig* pContig);

// Opens the dialog for the window's contig.
void openExportConsensusWithOptions(ContigWin* pContigWin);

// Installs the two above into the aligned reads windows and the shell.
void installConversionWindows();

#endif
