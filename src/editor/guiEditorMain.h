#ifndef GUIEDITORMAIN_H
#define GUIEDITORMAIN_H

#include "commandLine.h"

// The editor: the X application object, the application object, the
// assembly from -ace or the chooser, the main window and the event loop,
// which never returns. Without a usable display it ends with status 1.
void runEditor(const commandLineOptions& options);

// Installs the editor's hooks into the layers below (saving from windows).
void installEditor();

// The hooks the editor's start fills before it opens its windows: the main
// window, the cursors' blinking and the model's dialogs and navigators.
void installEditorStartHooks();

#endif
