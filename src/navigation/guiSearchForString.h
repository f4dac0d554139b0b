#ifndef GUISEARCHFORSTRING_H
#define GUISEARCHFORSTRING_H

// The "Search For String" dialog and the entry point of every string
// search. The dialog is not modal and stays open across searches; the
// application holds the current one (SorVel::pGuiSearchForString_).

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include "filename.h"
#include "rwcstring.h"

// Opens and registers a navigator for the search, then searches (under a
// "Please wait..." box) and lists every hit in it as it is found. Returns
// when the search is complete; a query without hits gives an empty
// navigator. nMethod: 1 exact, 2 approximate. A singlets file is searched
// only when reads are searched and its name is not empty.
void popupOutputWindowAndDoSearch(const RWCString& soQuery, int nMethod, bool bSearchContigs, int nPerCentMismatch,
                                  const FileName& filSingletsFile);

class GuiSearchForString {
 public:
  Widget widCancelButton_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widPopupShell_ = nullptr;
  Widget widQueryString_ = nullptr;
  Widget widClearButton_ = nullptr;
  Widget widSearchJustContigs_ = nullptr;
  Widget widSearchJustReads_ = nullptr;
  Widget widExact_ = nullptr;
  Widget widApproximate_ = nullptr;
  int nSearchMethod_ = 1;
  bool bSearchContigs_ = true;
  Widget widPerCentMismatch_ = nullptr;
  Widget widSingletsFile_ = nullptr;
  Widget widSingletsLabel_ = nullptr;

  GuiSearchForString() = default;
  // Clears the application's pointer to the dialog and destroys the shell.
  ~GuiSearchForString();
  GuiSearchForString(const GuiSearchForString&) = delete;
  GuiSearchForString& operator=(const GuiSearchForString&) = delete;

  void popupAskForSearchString();
  void guiDoSearch(Widget w, XmAnyCallbackStruct* pCallData);
  void guiClearQueryString();
  void changeContigsVsReads();
  void changeSearchMethod(Widget w, void* pCallData);
  void raiseWindow();
};

// SorVel::searchForString: raises the open dialog, or (also always when
// sorvel.allowMultipleSearchForStringWindows is on) opens a new one.
void searchForStringDialog();

#endif
