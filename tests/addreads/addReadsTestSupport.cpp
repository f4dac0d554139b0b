/*
 * Helpers for the add-reads tests that run shell commands and return their standard output as a
 * string, with paths built from the tree's root and work directory. soMakeProject must run first,
 * because it sets the work directory that simulateReads and aCheckReads join to ace names.
 * aProblems filters the lines that aCheckReads returns.
 */
#include "addReadsTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

// Reads the pipe in 64 KiB chunks until fread returns 0. A failed popen gives an empty string, and
// the exit status from pclose is dropped, so callers can judge a command only by its output.
std::string soRunCommand(const std::string& soCommand) {
  std::string soOut;
  FILE* p = popen(soCommand.c_str(), "r");
  if (!p) return soOut;
  char sz[65536];
  size_t n;
  while ((n = fread(sz, 1, sizeof(sz), p)) > 0) soOut.append(sz, n);
  pclose(p);
  return soOut;
}

// True only when the interpreter is executable and the import prints exactly "1\n". Any import
// error goes to /dev/null and leaves the output empty.
bool bHaveBiopython() {
  return access("/usr/bin/python3", X_OK) == 0 &&
         soRunCommand("/usr/bin/python3 -c 'import Bio.Sequencing.Ace; print(1)' 2>/dev/null") == "1\n";
}

// The generator's output is discarded, and the returned ace name is a constant rather than a name
// read back from the tree.
std::string soMakeProject(sorvelTestTree& tree, int nReads, int nContigs, int nReadLength) {
  const std::string soCommand = std::string(MAKE_SAMPLE_PROJECT) + " --out '" + tree.soRoot_ + "' --reads " +
                                std::to_string(nReads) + " --contigs " + std::to_string(nContigs) +
                                " --read-length " + std::to_string(nReadLength) + " --no-chromats >/dev/null 2>&1";
  soRunCommand(soCommand);
  tree.soWork_ = tree.soRoot_ + "/edit_dir";
  return "sample.fasta.screen.ace.1";
}

void simulateReads(const sorvelTestTree& tree, const std::string& soAce, const std::string& soDir,
                   const std::string& soOptions) {
  soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/simulate_added_reads.py '" + tree.soWork_ + "/" + soAce +
               "' '" + tree.soRoot_ + "/" + soDir + "' " + soOptions);
}

std::vector<std::string> aCheckReads(const sorvelTestTree& tree, const std::string& soOldAce,
                                     const std::string& soNewAce, const std::string& soTruth,
                                     const std::string& soOptions) {
  const std::string soOut = soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/check_added_reads.py '" +
                                         tree.soWork_ + "/" + soOldAce + "' '" + tree.soWork_ + "/" + soNewAce +
                                         "' '" + tree.soRoot_ + "/" + soTruth + "' " + soOptions + " 2>&1");
  return aSplitLines(soOut);
}

// compare(0, 3, ...) on a line shorter than three characters compares the whole line, so empty or
// short lines count as problems.
std::vector<std::string> aProblems(const std::vector<std::string>& aLines) {
  std::vector<std::string> a;
  for (const std::string& so : aLines)
    if (so.compare(0, 3, "OK ") != 0) a.push_back(so);
  return a;
}

// A file that cannot be opened yields an empty string.
std::string soReadFile(const std::string& soPath) {
  std::ifstream in(soPath);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool bFileExists(const std::string& soPath) { return access(soPath.c_str(), F_OK) == 0; }
