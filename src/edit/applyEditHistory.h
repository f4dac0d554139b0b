#ifndef APPLYEDITHISTORY_H
#define APPLYEDITHISTORY_H

// Reading the edit-history journal back: each record rebuilds its edit and
// runs it through the application object's edit road; each "undo" undoes.

#include "rwcstring.h"

// True when the journal <soAceFile>.wrk exists and can be read. One that
// exists but cannot be read is reported in an error box and counts as
// absent.
bool bEditHistoryFileExists(const RWCString& soAceFile);

// Replays the journal of the ace file into the open assembly without
// journalling the edits again. A bad record, or an edit that fails, ends the
// replay with its exception; the edits before it stay applied.
void applyEditHistory(const RWCString& soAceFile);

// The start-up's replay: applyEditHistory with its failures handled. After
// a failure the error is shown with what was applied, the whole journal is
// kept under a dated name, and the journal is cut back to the records that
// were applied, so that it matches the assembly in memory again. Returns
// whether later edits are to be appended to the journal.
bool bApplyEditHistoryAtStartUp(const RWCString& soAceFile);

// A save of the assembly writes the record "savedAs <file> <date>" to the
// journal before closing it; the replay passes over it. When the journal's
// last record is one: "<file> on <date>", else empty.
RWCString soEditHistorySavedInto(const RWCString& soAceFile);

// Tests only: applies the records of a file through the edit road with
// journalling, as if typed; besides edit records it takes the commands
// "save <ace file>" (the interactive save's steps without its dialogs) and
// "quit". The outcome is written to the test event file.
void applyTestEditCommands(const RWCString& soFile);

#endif
