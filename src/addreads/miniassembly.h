#ifndef MINIASSEMBLY_H
#define MINIASSEMBLY_H

// Reassembly of chosen contigs ("miniassembly"): their reads go to files,
// the pipeline script assembles them anew, and the contigs it made replace
// the chosen ones. This part needs no display; the Reassemble Some Contigs
// window (guiMiniassembly) drives it and installs the runner that shows the
// cancel window.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "filename.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Assembly;
class Contig;

class miniassembly {
 public:
  miniassembly();
  virtual ~miniassembly() {}

  RWTPtrOrderedVector<Contig> aContigsToReassemble_;
  RWCString soAssemblerOptions_;
  bool bPutSingletsIntoSeparateContigs_;

  // Runs the script's argument vector and returns once it has ended or was
  // cancelled; how it ended is learnt from the files it left. The window
  // installs its cancellable runner; without one the script runs and is
  // waited for.
  static void (*pfnRunScript_)(const std::vector<std::string>& aArgv);

  // Appends a contig of the open assembly to aContigsToReassemble_ and
  // notes which contig it is (the window puts every contig on the list
  // this way).
  void chooseContig(Contig* pContig);
  // The contigs of the open assembly whose names are in the parameter
  // object's list of names of new contigs.
  void putNewContigsInList();
  // The option fields, checked; builds soAssemblerOptions_.
  bool bUserEnteredFieldsAreOK(const RWCString& soMinscore, const RWCString& soMinmatch,
                               const RWCString& soForcelevel, const RWCString& soOtherOptions,
                               bool bPutSingletsIntoSeparateContigs);
  bool bOmbryQuelpVersionIsOK();
  // Every contig of the list is still a contig of the open assembly (a
  // join, tear or removal since it was chosen makes this refuse).
  bool bContigsStillInAssembly();
  // Takes the contigs that are no longer in the open assembly off the list
  // (a window shows the list again after such a change); true when there
  // were any.
  bool bForgetContigsNoLongerInAssembly();
  // The contig of the list is still in the open assembly, whose contigs are
  // given, and, when chooseContig noted it, is the very contig chosen.
  bool bChosenContigIsThere(const std::unordered_set<const Contig*>& aInAssembly, const Contig* pContig) const;
  // Sorted by name, each contig once; "" or the text naming the repeats.
  RWCString soRemoveDuplicateContigs();

  // The run up to the loaded new assembly: the refusals first (each shown
  // in an error box; null returned, nothing changed), then the reads out,
  // the script, the new ace file loaded as a second assembly.
  Assembly* pRunAndLoadNewAssembly();
  // Puts the contigs of the new assembly in place of the chosen ones and
  // discards the new assembly object. Returns the new contigs, then the
  // contigs made of reads the script left out (or, when those are to be
  // discarded, the new contigs alone). The undo stack is emptied; the
  // window redraws the main window's contig list.
  std::vector<Contig*> aMergeNewAssembly(Assembly* pNewAssembly);
  // Discards a new assembly the user did not want.
  static void discardNewAssembly(Assembly* pNewAssembly);

  // The text of a contig in the window's lists.
  static RWCString soContigItemText(Contig* pContig);

  // The serial number of each contig of the list when it was chosen: a
  // contig made later at the address of one that went is another contig.
  std::unordered_map<const Contig*, long> aSerialNumberWhenChosen_;

  // The files of the last run.
  FileName filBase_;
  FileName filNewAceFileNameFile_;
  RWCString soCommandLine_;
};

#endif
