#ifndef ADDREADSTESTSUPPORT_H
#define ADDREADSTESTSUPPORT_H

// A generated project in a test tree, reads simulated from its consensus at
// known places, and the independent check of where a run put them.

#include <string>
#include <vector>

#include "runSorvel.h"

// Output of a command run through the shell (for the test's own tools).
std::string soRunCommand(const std::string& soCommand);
bool bHaveBiopython();

// A project of the generator in the tree's root (edit_dir, phdball_dir); the
// tree's work directory becomes its edit_dir. Returns the ace file's name.
std::string soMakeProject(sorvelTestTree& tree, int nReads, int nContigs, int nReadLength = 300);

// Simulated reads (simulate_added_reads.py) into root/<soDir>.
void simulateReads(const sorvelTestTree& tree, const std::string& soAce, const std::string& soDir,
                   const std::string& soOptions);

// check_added_reads.py: its lines.
std::vector<std::string> aCheckReads(const sorvelTestTree& tree, const std::string& soOldAce,
                                     const std::string& soNewAce, const std::string& soTruth,
                                     const std::string& soOptions);
// The lines of the check that are not "OK ..." (the last says whether the
// unpadded consensus stayed the same).
std::vector<std::string> aProblems(const std::vector<std::string>& aLines);

std::string soReadFile(const std::string& soPath);
bool bFileExists(const std::string& soPath);

inline bool bContains(const std::string& so, const std::string& soPart) {
  return so.find(soPart) != std::string::npos;
}

#endif
