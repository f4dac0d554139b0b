#ifndef PELORUNOUTPUTFILES_H
#define PELORUNOUTPUTFILES_H

// The dated output files of a pelorun run, lying next to the ace file, and
// the list file that names them for scripts run afterwards.

#include <ctime>
#include <memory>

#include "filename.h"
#include "rwcstring.h"

class safeOutputFile;

// The base of the run's file names: the ace file name without the first
// ".fasta.screen." tail, ".", the date as yymmdd, ".", the time as HHMMSS.
// When a file of that base (any of the seven endings) exists already, as
// after a run started in the same second, "_2", "_3", ... is appended.
RWCString soPelorunBaseName(const RWCString& soAceFileName, time_t tWhen);

// Names and opens the output files (.univForwards, .univReverses,
// .customPrimers, .sorted, .out, .nav and, when its setting is on,
// .minilibraries), keeps them in the parameter object and makes the .out
// file both report streams of the run. An existing file is never
// truncated: the .out file is created exclusively. Throws SysRequestFailed
// when a file cannot be opened.
// Only the .out file (the run's log) is there from the start: the others
// are written to temporaries of their directory, which a failed or killed
// run leaves none of.
void openPelorunOutputFiles(const RWCString& soAceFileName, const FileName& filFileOfFileNames);

// At the end of a run: gives the files other than the .out file their
// names (each flushed and synced, empty when the run wrote nothing into
// it), then the files handed to namePelorunFileWithTheLists, in the order
// handed, and last the list file (the -fileNamesFile argument, else
// "pelorun.fof") that names the run's files. They take their names together
// (outputsNamedTogether, its note in the .out file's directory): a run
// killed meanwhile is undone by the next run, unless the list file had its
// name. Throws SysRequestFailed on a failure; the names given then go again.
void commitPelorunOutputFiles();

// A whole file (a backup, the ace file with the run's tags) that takes its
// name only together with the run's lists, before the list file.
void namePelorunFileWithTheLists(std::unique_ptr<safeOutputFile> pFile);

#endif
