#ifndef GUIEDITRESOURCES_H
#define GUIEDITRESOURCES_H

// The Edit Parameters window: one row per documented setting with its
// value (editable), its built-in default and a "?" button for its
// documentation; rows whose value differs from the default in cornsilk on
// red; Find; and Save to the user's, the project's or the shared settings
// file. It works on a copy of the settings in force and changes nothing
// else. Made with new; deletes itself when dismissed. Standalone (the run
// mode -editSorvelrc) it is the program's only window and its Dismiss
// ends the program.

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "parameterEditorRows.h"
#include "sorvelResources.h"

class guiEditResources {
 public:
  sorvelResources editedResources_;
  Widget widShell_ = nullptr;
  Widget widSaveButton_ = nullptr;
  Widget widDismissButton_ = nullptr;
  Widget widJustUserToggle_ = nullptr;
  Widget widJustProjectToggle_ = nullptr;
  Widget widAllUsersAllProjectsToggle_ = nullptr;
  Widget widScrolledWindow_ = nullptr;
  Widget widClipWindow_ = nullptr;
  // read once the window came up: the rows' vertical scroll bar, and the
  // row given the visible width on every resize (the row column packs every
  // row as wide as its widest, so the others follow it)
  Widget widVerticalScrollBar_ = nullptr;
  Widget widRowToResize_ = nullptr;
  Widget widFindText_ = nullptr;
  unsigned long ulCornsilkPixel_ = 0;
  unsigned long ulRedPixel_ = 0;
  unsigned long ulNormalForeground_ = 0;
  unsigned long ulNormalBackground_ = 0;
  bool bWindowCameUp_ = false;
  bool bStandalone_ = false;
  // the Find line's last hit
  parameterFinder finder_;
  // per row: the widget that shows the value (a text field, or the radio
  // box of a true/false row) and, for a true/false row, its "True" toggle
  std::vector<Widget> aValueWidgets_;
  std::vector<Widget> aTrueToggles_;

  // Test-only seam: told of every dialog as its window is being built.
  static void (*pfnMadeForTests_)(guiEditResources* pDialog);

  explicit guiEditResources(bool bStandalone) : bStandalone_(bStandalone) {}
  ~guiEditResources();
  guiEditResources(const guiEditResources&) = delete;
  guiEditResources& operator=(const guiEditResources&) = delete;

  void createWindow();
  void windowCameUp();
  // The rows take the width of the visible part of the rows area.
  void userResizedWindow();
  // The row's check: takes its value into the copy and colours it; throws
  // InputDataError when the text is refused (nothing changes then).
  void checkRow(int nRow);
  // Every row in order; the first refusal throws.
  void checkEverything();
  void userPushedSave();
  void userChoseFile(const std::string& sPath);
  void userPushedFindButton(bool bFirst);
  void userPushedHelp(int nRow);

 private:
  void colourRow(int nRow);
};

// Opens a new Edit Parameters window from the editor.
void editSorvelResources();

// The run mode -editSorvelrc: the window alone, in the program's top-level
// shell titled "Edit     sorvelrc"; never returns.
[[noreturn]] void runEditSorvelrcStandalone();

#endif
