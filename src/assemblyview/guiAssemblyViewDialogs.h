#ifndef GUIASSEMBLYVIEWDIALOGS_H
#define GUIASSEMBLYVIEWDIALOGS_H

// The assembly view's dialogs: "Which Contigs to Show in Assembly View",
// "Show Read Depth", "Which Tag Types To Show In Assembly View", the two
// "What to Show" dialogs, and the Reorder Contigs and Reorient Contigs
// windows. Each reads its widgets and hands the values to the toolkit-free
// actions of assemblyViewDialogs.h and contigOrderEditing.h.

class assemblyView;

void popupIncludeContigsDialog();
void popupReadDepthDialog(assemblyView* pView);
void popupTagTypesDialog(assemblyView* pView);
// cMode 'f' (forward/reverse pairs) or 's' (sequence matches)
void popupWhatToShowDialog(assemblyView* pView, char cMode);
void userPushedReorderContigs(assemblyView* pView);
void userPushedReorientContigs(assemblyView* pView);
// The view is being destroyed: its dialogs go with it (the Reorient
// Contigs window stays while it restarts the view).
void assemblyViewDialogsViewClosing(assemblyView* pView);

#endif
