#ifndef GUITEARCONTIG_H
#define GUITEARCONTIG_H

// The "Tear Contig" dialog: instructions, "Do Tear" and "Cancel". While it
// is open the user chooses, by highlighting read names in the aligned reads
// window, which reads that span the tear position go into the left
// contig. Made with new by the aligned reads window; deletes itself.

#include <X11/Intrinsic.h>

#include <memory>

#include "tearContig.h"

class guiTearContig {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widTextBox_ = nullptr;
  Widget widDoTear_ = nullptr;
  Widget widCancel_ = nullptr;
  std::unique_ptr<tearContig> pTear_;
  // Do Tear is running: the dialog goes when it returns, not before.
  bool bTearing_ = false;

  guiTearContig(ContigWin* pContigWin, Contig* pContig, ContigView* pContigView, int nTearConsPos);
  ~guiTearContig();
  guiTearContig(const guiTearContig&) = delete;
  guiTearContig& operator=(const guiTearContig&) = delete;

  void doTear();
};

// A contig is being destroyed (a join, a removal of reads, a reassembly or
// another tear): the Tear Contig dialogs opened for it close, since there is
// nothing left for them to tear, and so the assembly is editable again
// unless another Tear Contig dialog is still open.
void closeTearContigDialogsForContig(Contig* pContig);

#endif
