#ifndef GUIMULTICONTIGNAVIGATOR_H
#define GUIMULTICONTIGNAVIGATOR_H

// The navigator: the one window that shows any navigation list. A title,
// two or three heading lines, one line per entry, and the buttons Go, Prev,
// Next, Save, the creator's optional button and Dismiss. Going to an entry
// moves an aligned reads window there (navigatorState). A navigator made
// for one aligned reads window belongs to it (the window's Prev and Next
// step it); every other navigator is registered by its creator with
// SorVel::addGuiMultiContigNavigator. It is made with new and deletes
// itself when dismissed; it frees its list and the entries only when its
// creator gave them to it (bOwnsListAndEntries_).

#include <X11/Intrinsic.h>

#include "navigatorState.h"
#include "rwcstring.h"

class assemblyView;
class ContigWin;
class gotoItem;
class gotoList;

typedef void (*navigatorUserCallback)(const gotoItem* pSelected, void* pClientData);

class guiMultiContigNavigator : public navigatorState {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widHeadingText_ = nullptr;
  Widget widSelectionBox_ = nullptr;
  Widget widList_ = nullptr;
  Widget widGoButton_ = nullptr;
  Widget widPrevButton_ = nullptr;
  Widget widNextButton_ = nullptr;
  Widget widSaveButton_ = nullptr;
  Widget widUserButton_ = nullptr;  // null when no callback was given
  Widget widDismissButton_ = nullptr;
  navigatorUserCallback pUserCallback_ = nullptr;
  void* pUserClientData_ = nullptr;
  assemblyView* pAssemblyView_ = nullptr;  // set by the assembly view that keeps it
  RWCString soTitle_;
  // Set by creators that hand the navigator a list nobody else keeps: the
  // list and its entries are then freed with the navigator.
  bool bOwnsListAndEntries_ = false;
  // The list was made by the navigator (none was given): it goes with the
  // navigator even when the entries stay.
  bool bMadeItsOwnList_ = false;

  // Builds and shows the window. nColumns: the width of the headings and
  // the list in characters. soUserButtonLabel counts only with a callback.
  // widParent null: the main window (the window manager places it);
  // otherwise it opens just below the parent. pGotoList null: a new empty
  // list. pContigWin: the window it belongs to (it becomes that window's
  // navigator), or null. soHeading3 empty: two heading lines.
  guiMultiContigNavigator(const RWCString& soTitle, const RWCString& soHeading1, const RWCString& soHeading2,
                          int nColumns, const RWCString& soUserButtonLabel, navigatorUserCallback pUserCallback,
                          void* pUserClientData, Widget widParent, gotoList* pGotoList, ContigWin* pContigWin,
                          const RWCString& soHeading3, bool bUserButtonWorksWithEmptyList);
  // Unregisters (from its aligned reads window, the assembly view or the
  // application) and destroys the window; a list it was given and the
  // entries stay unless bOwnsListAndEntries_.
  ~guiMultiContigNavigator();
  guiMultiContigNavigator(const guiMultiContigNavigator&) = delete;
  guiMultiContigNavigator& operator=(const guiMultiContigNavigator&) = delete;

  // Adds the entry to the list and its line to the shown list at once.
  void appendToMultiContigNavigator(gotoItem* pItem);
  // Adds the entry to the list only; it is shown at the next displayList.
  void appendToList(gotoItem* pItem);
  // Optionally sorts the list by position, then shows every entry's line.
  void displayList(bool bSortFirst);
  // Exactly what pushing Next (true) or Prev (false) does.
  void gotoNextOrPreviousItem(bool bNext);
  void raiseWindow();
  void scrollDownToBottom();
  void popDownAndDestroy();
  // The Save button: asks for a file, then saveNavigatorList2; a failure
  // is shown in a message box.
  void saveNavigatorList();
  void saveNavigatorList2(const RWCString& soPath);

  // Carries out one button (or the list's double click).
  void guiMultiContigNavigatorXtButtonCb2(Widget widPushed);

  // Every navigator of the program, in order of making.
  static int nGetNumberOfNavigators();
  static guiMultiContigNavigator* pGetNavigator(int n);
  // An aligned reads window is closing: its navigators stop using it and
  // join the application's list, finding or opening windows per entry.
  static void contigWinClosing(ContigWin* pContigWin);
  // Installed by the assembly view: the navigator it keeps is gone.
  static void (*pfnAssemblyViewNavigatorGone_)(assemblyView* pAssemblyView, guiMultiContigNavigator* pNavigator);

 private:
  void goToTarget(int nPosition);
  int nGetSelectedPosition() const;
  void recordShownForTests() const;
};

#endif
