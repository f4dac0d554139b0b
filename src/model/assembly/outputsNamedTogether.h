#ifndef OUTPUTSNAMEDTOGETHER_H
#define OUTPUTSNAMEDTOGETHER_H

// The outputs of one run that belong together (numbered phd balls, the list
// that names them, the ace file that names them) take their names in one
// last step. Renames cannot be made all at once, so before the first one
// the run leaves a note in a directory of its outputs,
// ".sorvelNaming.<pid>.<host>.XXXXXX", listing each file it is about to
// name (with the file's identity) and the file whose name comes last. The
// note goes once that last file is there. A run killed in between leaves
// the note; the next run that names files of the same kind in that
// directory calls undoUnfinishedNamings first: when the last file of an
// ended run is there (the run's own: a file that had that name before the
// note was written is known by its identity and does not count), the run
// was whole and only the note goes; otherwise
// the files it had named already go too, so that the new run numbers its
// files exactly as if the killed run had never been.
//
// An output that takes the name of an existing file (a list of a fixed
// name, an ace file written anew with what is appended to it) keeps the
// older file under a second name, ".sorvelKept.<pid>.<host>...", in its
// directory until the outputs are whole; when they do not all get their
// names (a failure, or a killed run put right by the next) the older file
// has its name back.

#include <memory>
#include <string>
#include <vector>

class safeOutputFile;

class outputsNamedTogether {
 public:
  // sNoteDirectory: where the note is kept (the directory whose numbered
  // files the run continues).
  explicit outputsNamedTogether(const std::string& sNoteDirectory);
  // Removes the note, if one was left (a failure after nameAll()).
  ~outputsNamedTogether();
  outputsNamedTogether(const outputsNamedTogether&) = delete;
  outputsNamedTogether& operator=(const outputsNamedTogether&) = delete;

  // A finished output, named in the order added; the last one added is the
  // last one named unless setLastFile() names another.
  void add(safeOutputFile* pFile);
  // A file the caller writes itself once nameAll() has returned (an ace
  // file saved after the balls it names); its being there tells that the
  // run was whole. Call finished() after writing it.
  void setLastFile(const std::string& sPath);
  // Syncs every output, writes the note and gives each output its name.
  // Without a last file of the caller's, the note goes at the end. When a
  // name cannot be given, the names given already are taken away again.
  void nameAll();
  // The caller's last file is written: the note goes.
  void finished();

  // What runs that ended while naming their outputs left in sDirectory is
  // put right (see above); returns how many notes were taken away.
  static int nUndoUnfinishedNamings(const std::string& sDirectory);

 private:
  void removeNote();
  void keepOlderFile(size_t nFile);
  std::string sNoteDirectory_;
  std::vector<safeOutputFile*> apFiles_;
  // per output: where the file it replaces is kept (empty when none)
  std::vector<std::string> aKept_;
  std::string sLastFile_;
  std::string sNote_;
};

#endif
