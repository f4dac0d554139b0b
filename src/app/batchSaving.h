#ifndef BATCHSAVING_H
#define BATCHSAVING_H

// Small operations that end batch modes and guard the start of a run.

#include "filename.h"

// The name a batch save writes to: the next version of the opened file when
// filNewAceFile is empty, then one above the highest version of that name
// in the directory it names (the current directory when none).
FileName filChooseNewAceFileName(const FileName& filAceFile, const FileName& filNewAceFile);

class Assembly;

// The edit journal a batch run may have written beside the ace file it
// loaded. Taken just before the run writes its new ace file; once that file
// is safely written, endAfterSave() closes the journal and deletes it, so
// that no later start of the editor offers to replay it as if the run had
// crashed. A journal the run did not write (one it appends to after a
// replay, or none opened) is left alone; an editor's journal found before
// the run was already moved aside under a dated name when the run's own
// journal started. When the write fails, endAfterSave() is not reached and
// the journal stays.
class batchRunJournal {
 public:
  explicit batchRunJournal(Assembly* pAssembly);
  void endAfterSave();

 private:
  Assembly* pAssembly_;
  FileName filJournal_;
  bool bOwnJournal_;
};

// Writes pAssembly into filNewAceFile exactly as named, then ends the
// journal of the run (see batchRunJournal).
void saveAssemblyOfBatchRun(Assembly* pAssembly, const FileName& filNewAceFile);

// Writes the current assembly under a numbered version that does not exist
// yet: the next version of the opened file when filNewAceFile is empty,
// then one above the highest version of that name in its directory. The
// name written is returned in filNewAceFile (without a directory part).
void saveAssembly(const FileName& filAceFile, FileName& filNewAceFile);

// Replaces the contents of the file named by the setting
// sorvel.newAceFileFOF with the ace file name and a newline.
void writeNewAceFileNameToFile(const FileName& filNewAceFile);

// Returns when the parent directory holds a readable phd_dir or
// phdball_dir; otherwise shows why and ends the process with status 255.
void terminateIfNoPhdDir();

#endif
