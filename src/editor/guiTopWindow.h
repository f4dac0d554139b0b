#ifndef GUITOPWINDOW_H
#define GUITOPWINDOW_H

// The editor's main window: the ace file's name, the list of contigs, the
// list of reads, the finders below them, the menu bar and the buttons that
// lead to the assembly-wide features. Made once, under the application's
// top-level shell, and never destroyed.

#include <X11/Intrinsic.h>
#include <Xm/List.h>

#include "rwcstring.h"

class ChooseContig;
class GuiApp;

class guiTopWindow {
 public:
  Widget widMainWindow_ = nullptr;
  Widget widMenuBar_ = nullptr;
  Widget widForm_ = nullptr;
  Widget widQuitButton_ = nullptr;
  Widget widAssemblyName_ = nullptr;
  Widget widSearchForStringButton_ = nullptr;
  Widget widUndoEditButton_ = nullptr;
  Widget widPrintButton_ = nullptr;
  Widget widAssemblyViewButton_ = nullptr;
  Widget widAddNewReadsButton_ = nullptr;
  Widget widDigestsButton_ = nullptr;
  Widget widContigList_ = nullptr;
  Widget widReadList_ = nullptr;
  Widget widNumberOfReads_ = nullptr;
  Widget widIncrementalSearchForRead_ = nullptr;
  Widget widReadWithAsterisks_ = nullptr;
  Widget widShowContigButton_ = nullptr;
  Widget widCloseAllWindowsButton_ = nullptr;
  Widget widContigName_ = nullptr;
  Widget widReorderContigsButton_ = nullptr;
  bool bSelectionMade_ = false;
  bool bSelectionIsRead_ = false;
  int nSelectedPosition_ = 0;

  explicit guiTopWindow(Widget widTopLevel);
  guiTopWindow(const guiTopWindow&) = delete;
  guiTopWindow& operator=(const guiTopWindow&) = delete;

  void setAssemblyName(const RWCString& soName);
  // Refills both lists and the read count from the open assembly.
  void showListOfContigs(ChooseContig* pChooseContig);
  void guiChoseContig(Widget widCallback, XmListCallbackStruct* pCallData);
  void setCallbackInfoForSingleSelection(Widget widCallback, XmListCallbackStruct* pCallData);
  void userPressedReorderContigs();

  // finders
  void incrementalSearchForReadValueChanged();
  void findFirstMatchingReadForUserTypedString(const RWCString& soTyped, int& nIndex);
  void userPressedReturnInIncrementalSearchForRead();
  void userPressedReturnInReadWithAsterisks();
  void userPressedReturnInEnterContigName();

  // actions
  void showSorvelResources();
  void showPelorunGoodModelRead();
  void showPelorunErrorsFixedFormula();
  void editSorvelResources();
  void createMiniassemblyWindow();
  void testExceptionHandling();

 private:
  void makeMenus();
  void makeForm();
};

// Installs the main window maker and its focus step in GuiApp.
void installMainWindowMaker();

#endif
