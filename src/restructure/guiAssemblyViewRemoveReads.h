#ifndef GUIASSEMBLYVIEWREMOVEREADS_H
#define GUIASSEMBLYVIEWREMOVEREADS_H

// The assembly view's "Put Reads Into Their Own Contigs" window: it
// collects the reads of clicked forward/reverse pairs that the navigator's
// "Pull Out Reads" hands over, and saves the highlighted ones to a file or
// puts each of them into a contig of its own.

#include <X11/Intrinsic.h>

#include <string>
#include <unordered_map>

#include "filename.h"

class assemblyView;
class gotoItem;
class gotoList;
class LocatedFragment;

class assemblyViewRemoveReads {
 public:
  gotoList* pGotoList_;
  Widget widPopupShell_ = nullptr;
  Widget widInstructions_ = nullptr;
  Widget widList_ = nullptr;
  Widget widRemoveButton_ = nullptr;
  Widget widSaveButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  assemblyView* pAssemblyView_;
  // The name of each entry's read, taken when the entry came: the window
  // outlives its view, and a read may leave the assembly meanwhile.
  std::unordered_map<const gotoItem*, std::string> aReadNames_;

  explicit assemblyViewRemoveReads(assemblyView* pView);
  ~assemblyViewRemoveReads();
  assemblyViewRemoveReads(const assemblyViewRemoveReads&) = delete;
  assemblyViewRemoveReads& operator=(const assemblyViewRemoveReads&) = delete;

  void appendToList(gotoItem* pItem);
  void displayList(bool bSortByPosition);
  void saveHighlightedReads();
  void saveHighlightedReads2(const FileName& filName);
  void removeHighlightedReads();
  // The read of an entry while a read of its name is in the assembly; null
  // once it has left.
  LocatedFragment* pReadOfEntry(const gotoItem* pItem) const;
};

// The view's "Pull Out Reads": the window of the view (made when it has
// none) takes copies of every entry of the navigator's list.
void pullOutReadsOfAssemblyView(assemblyView* pView, gotoList* pNavigatorList);

#endif
