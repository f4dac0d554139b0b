#include "batchSaving.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "assembly.h"
#include "assemblyLoader.h"
#include "deleteFileIfItExists.h"
#include "exitSorvel.h"
#include "safeOutputFile.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

FileName filChooseNewAceFileName(const FileName& filAceFile, const FileName& filNewAceFile) {
  const FileName filWanted = filNewAceFile.isNull() ? filAceFile.filGetNextVersion() : filNewAceFile;
  // The version is looked for in the directory the file is written to, so
  // the name keeps its directory part.
  const RWCString soDirectory =
      (filNewAceFile.isNull() ? filAceFile : filNewAceFile).soGetDirectoryMaybeNull();
  return soDirectory + filWanted.filFindOneHigherThanHighestVersion(filWanted.soGetDirectory(), 1);
}

batchRunJournal::batchRunJournal(Assembly* pAssembly)
    : pAssembly_(pAssembly),
      // the loaded file's name: a save changes the assembly's name to the new file
      filJournal_(pAssembly ? pAssembly->soAceFileName_ + ".wrk" : RWCString()),
      bOwnJournal_(pAssembly && pAssembly->pEditHistoryFile_ && !pAssembly->bAppendToEditHistoryFile_) {}

void batchRunJournal::endAfterSave() {
  // The journal holds only edits that the new file now has.
  if (!bOwnJournal_) return;
  bOwnJournal_ = false;
  pAssembly_->closeEditHistoryFile();
  deleteFileIfItExists(filJournal_);
}

void saveAssemblyOfBatchRun(Assembly* pAssembly, const FileName& filNewAceFile) {
  batchRunJournal journal(pAssembly);
  saveAssemblyToAceFile(pAssembly, filNewAceFile.data(), false);
  journal.endAfterSave();
}

void saveAssembly(const FileName& filAceFile, FileName& filNewAceFile) {
  filNewAceFile = filChooseNewAceFileName(filAceFile, filNewAceFile);

  // the run's messages: its log file once the mode has opened one, else
  // standard error (standard output is the run's report)
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  FILE* pMessages = pCP && pCP->pLog_ && pCP->pLog_ != stdout ? pCP->pLog_ : stderr;
  fprintf(pMessages, "writing new ace file %s\n", filNewAceFile.data());

  saveAssemblyOfBatchRun(SorVel::pGlobalSorVel_->pAssembly_, filNewAceFile);
}

void writeNewAceFileNameToFile(const FileName& filNewAceFile) {
  const FileName& filFOF = sorvelParameters::pGlobalSorvelParameters_->filNewAceFileFOF_;
  const RWCString soWriteError = "could not write " + filFOF;

  // The old contents stay until the new ones are completely written.
  safeOutputFile* pFOF = nullptr;
  try {
    pFOF = new safeOutputFile(filFOF.data(), soWriteError.data());
  } catch (const SysRequestFailed& e) {
    // the error number of the failed open, not of the report written since
    const RWCString soErrno =
        RWCString(strerror(e.nErrno_)) + " (errno = " + std::to_string(e.nErrno_).c_str() + ")";
    throw InputDataError("could not open file cannot write to " + filFOF + " due to error " +
                         soErrno + "\nError from file writeNewAceFileNameToFile line 27\n");
  }
  std::unique_ptr<safeOutputFile> fof(pFOF);
  fof->write(filNewAceFile.data());
  fof->write("\n");
  fof->commit();
}

void terminateIfNoPhdDir() {
  if (access("../phd_dir", R_OK) == 0) return;
  if (access("../phdball_dir", R_OK) == 0) return;

  popupErrorMessageNoFormat(
      "Fatal:  The parent directory must contain either phdball_dir or else phd_dir, but it "
      "doesn't.  A typical directory structure is a directory named after the project, with "
      "subdirectories named edit_dir (containing the ace files), solexa_dir (containing the "
      "solexa *_seq.txt and *_prb.txt files), sff_dir (containing the 454 sff files or links to "
      "them), phdball_dir (containg the phdballs), and chromat_dir (containing chromats of any "
      "gel-based reads).  Obviously you don't need all of these.  Sorvel is run from within "
      "edit_dir.");
  exitSorvel(255);
}
