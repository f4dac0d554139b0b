#ifndef GUIRESTRUCTURE_H
#define GUIRESTRUCTURE_H

// Installs the restructuring's windows and hooks in the editor: the
// Compare Contigs window, the "Sequence Matches" lists of -displayMatches
// and of the assembly view's clicked matches, and the application's calls
// into them.
void installCompareContigsWindows();

#endif
