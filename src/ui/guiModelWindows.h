#ifndef GUIMODELWINDOWS_H
#define GUIMODELWINDOWS_H

// Installs the editor's windows and dialogs as the model's report windows,
// navigators and questions (see modelWindows.h). Batch runs do not call it:
// their reports and lists go to standard output.
void installModelWindows();

#endif
