#ifndef PRIMERSCREENING_H
#define PRIMERSCREENING_H

// Screening of primer candidates against the sequences of two FASTA files
// (sorvel.primersSubcloneFullPathnameOfFileOfSequencesForScreening for
// primers on subclones, sorvel.primersCloneFullPathnameOfFileOfSequencesForScreening
// for primers on the whole clone). Each file is read and indexed, with the
// reverse complement of every sequence, at its first use in the process
// and kept. A candidate whose best score exceeds the active maximum is
// rejected with reason 1.

#include <string>
#include <vector>

#include "primerType.h"
#include "rwcstring.h"

struct primerScreenSequence {
  std::string sName_;
  std::string sBases_;  // lower case
};

// Reads a screening file. Returns false with the message in soError when the
// file cannot be opened, is empty or does not begin with a header line.
// Header lines are whole lines, whatever their length; every letter of the
// other lines belongs to the current sequence, lower-cased.
bool bReadPrimerScreenSequences(const RWCString& soPath, std::vector<primerScreenSequence>& aSequences,
                                RWCString& soError);

// Builds the 4-mer index of every sequence (the tables point into the
// sequences' bases).
void makeVectorLookupTables(std::vector<contigMatchTablesStruct*>& aTables,
                            std::vector<primerScreenSequence>& aSequences);

void findPrimerMatchesAgainstSequencesInFile(primerType* p, int n, bool bWholeCloneTemplate);
void compareOnePrimerAndOneSequence(primerType* p, contigMatchTablesStruct* pTable, int nSequence,
                                    bool bComplemented);
bool bPrimerHasMatchesAgainstSequencesInFile(primerType* p, bool bWholeCloneTemplate);
// The same answer for callers that use nothing else: only a match scoring
// above the active maximum is looked for, and the search ends at the first
// one, which is the match the primer keeps; an acceptable primer keeps none.
bool bPrimerAnnealsToSequencesInFile(primerType* p, bool bWholeCloneTemplate);

// Reads the set's file of screening sequences now, where one is named and
// not read yet, so that the screenings that follow only read what is kept
// (and may run on several threads). False when the file cannot be read:
// nothing is kept then, and the next screening reports the fault.
bool bPrimerScreeningReady(bool bWholeCloneTemplate);

// The screening sequences read for a set (subclone or whole clone), null
// when the set is not read yet.
const std::vector<primerScreenSequence>* pGetPrimerScreenSequences(bool bWholeCloneTemplate);

// Forgets both sets, so that the next screening reads the files again.
// Only the tests use it: a running program keeps what it read.
void forgetPrimerScreenSequences();

#endif
