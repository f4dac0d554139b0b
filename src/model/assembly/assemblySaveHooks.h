#ifndef ASSEMBLYSAVEHOOKS_H
#define ASSEMBLYSAVEHOOKS_H

// What the interactive save needs from the windows above the model: the
// file chooser, a yes/no question, the "Please wait..." box and the update
// of the windows after a save. The application installs them; without them
// the interactive save saves nothing and says why.

#include "rwcstring.h"

struct assemblySaveHooks {
  // the chosen file name; empty when the user cancelled
  RWCString (*pfnChooseFile)(const RWCString& soTitle, const RWCString& soMask,
                             const RWCString& soProposal) = nullptr;
  // true for yes
  bool (*pfnAskYesNo)(const RWCString& soQuestion) = nullptr;
  // shows the wait box over the widget (null: the main window) and returns
  // a handle for removing it
  void* (*pfnPopupPleaseWait)(void* pParentWidget) = nullptr;
  void (*pfnRemovePleaseWait)(void* pHandle) = nullptr;
  // after a good save: the windows show the new base name, undo is emptied
  void (*pfnAfterInteractiveSave)(const RWCString& soBaseName) = nullptr;
  // the -calledFromLumrak list of ace files
  void (*pfnWriteToRewriteReferenceFile)(const RWCString& soAceFile) = nullptr;
};

assemblySaveHooks& getAssemblySaveHooks();

#endif
