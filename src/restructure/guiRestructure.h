#ifndef GUIRESTRUCTURE_H
#define GUIRESTRUCTURE_H

// Installs the contig restructuring into the editor: the aligned reads
// window's tear and remove-reads commands, the assembly view's "Pull Out
// Reads", and the main window's contig list refresh after a removal.
void installRestructure();

// Opens the main window's "Remove Reads" dialog with an empty list.
void openRemoveReadsDialog();

#endif
