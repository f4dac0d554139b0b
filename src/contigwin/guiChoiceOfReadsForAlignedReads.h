#ifndef GUICHOICEOFREADSFORALIGNEDREADS_H
#define GUICHOICEOFREADSFORALIGNEDREADS_H

// "Click on a Read": the reads whose names matched the main window's
// pattern; a click shows the read in an aligned reads window. The list
// stays open until Dismiss and does not follow later changes of the
// assembly (a read that has gone since is refused with a message).

#include <X11/Intrinsic.h>
#include <Xm/List.h>

#include <memory>

class ChooseContig;

class guiChoiceOfReadsForAlignedReads {
 public:
  std::unique_ptr<ChooseContig> pChooseContig_;
  Widget widPopupShell_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widList_ = nullptr;

  explicit guiChoiceOfReadsForAlignedReads(ChooseContig* pChooseContig);
  ~guiChoiceOfReadsForAlignedReads();
  guiChoiceOfReadsForAlignedReads(const guiChoiceOfReadsForAlignedReads&) = delete;
  guiChoiceOfReadsForAlignedReads& operator=(const guiChoiceOfReadsForAlignedReads&) = delete;

  void popup();
  void userClickedOnRead(XmListCallbackStruct* pCallData);
};

#endif
