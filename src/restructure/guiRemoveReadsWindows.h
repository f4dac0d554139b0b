#ifndef GUIREMOVEREADSWINDOWS_H
#define GUIREMOVEREADSWINDOWS_H

// Installs the read removal and the tear into the editor: the aligned reads
// window's tear and remove-reads commands and the assembly view's "Pull Out
// Reads".
void installRemoveReadsWindows();

// Opens the main window's "Remove Reads" dialog with an empty list.
void openRemoveReadsDialog();

#endif
