#ifndef CONTIGWINHOOKS_H
#define CONTIGWINHOOKS_H

// Installs the aligned reads windows into the application shell: SorVel
// then opens, scrolls, redraws and closes them through its window hooks.
// The screen layer is installed separately (ContigWin::pfnMakeContigWinDisplay_):
// by the editor, or by a test that runs windows without a display.
void installContigWinShellHooks();

#endif
