#ifndef EDITHISTORYHOOKS_H
#define EDITHISTORYHOOKS_H

// The edit library, above the shell, reads the edit-history journal back.
// It installs these when the program starts; the shell reaches the replay
// only through here. A null hook means this program cannot replay.

#include "rwcstring.h"

struct editHistoryHooks {
  // True when the ace file's journal (<ace file>.wrk) exists and can be
  // read; an unreadable one is reported and counts as absent.
  bool (*pfnEditHistoryFileExists)(const RWCString& soAceFile) = nullptr;
  // Replays the journal into the open assembly through the edit road,
  // without journalling again. Never throws: a failure is shown, the
  // journal is kept whole under another name and cut back to the records
  // that were applied. Returns whether later edits may be appended to the
  // journal (always true once it has been read).
  bool (*pfnApplyEditHistory)(const RWCString& soAceFile) = nullptr;
  // Set by that replay: whether it applied every record of the journal.
  bool bLastReplayWasWhole = false;
  // When the journal's last record says that its edits were saved into a
  // newer version: "<that file> on <date>"; otherwise empty.
  RWCString (*pfnSavedIntoNewerVersion)(const RWCString& soAceFile) = nullptr;
  // Tests only: applies the edit commands of a file at start-up, through
  // the edit road with journalling (the variable SORVEL_TEST_EDIT_COMMANDS
  // names the file).
  void (*pfnApplyTestEditCommands)(const RWCString& soFile) = nullptr;
};

extern editHistoryHooks gEditHistoryHooks;

#endif
