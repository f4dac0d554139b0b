#ifndef RUNSORVEL_H
#define RUNSORVEL_H

// Runs the built sorvel in a fresh temporary directory and captures its
// standard output and standard error separately.

#include <string>
#include <vector>

struct sorvelRun {
  int nStatus = -1;  // exit status, or -1 when the process did not exit
  std::string soOut;
  std::string soErr;
};

// A fresh tree for one run: work/ (the current directory of the run),
// home/ (HOME) and sorvelHome/ (SORVEL_HOME). Removed by the destructor.
class sorvelTestTree {
 public:
  sorvelTestTree();
  ~sorvelTestTree();
  sorvelTestTree(const sorvelTestTree&) = delete;
  sorvelTestTree& operator=(const sorvelTestTree&) = delete;

  std::string soRoot_;
  std::string soWork_;
  std::string soHome_;
  std::string soSorvelHome_;
  // When set, the run's standard output goes there instead of being captured.
  std::string soStdoutTarget_;

  // Writes a file (path relative to the root).
  void writeFile(const std::string& soRelativePath, const std::string& soText) const;

  sorvelRun run(const std::vector<std::string>& aArgs) const;
};

// Lines of a text, each without its newline; a last line without a newline
// counts as a line too.
std::vector<std::string> aSplitLines(const std::string& so);

#endif
