#ifndef GUIASSEMBLYSAVEHOOKS_H
#define GUIASSEMBLYSAVEHOOKS_H

// Gives the interactive save of the assembly its file chooser, question,
// "Please wait..." box and the window updates after a save.
void installAssemblySaveHooks();

#endif
