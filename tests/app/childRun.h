#ifndef CHILDRUN_H
#define CHILDRUN_H

// Helpers for tests that run start-up steps in a forked child (a death
// test), since the process-wide objects can be made only once per process
// and several steps end the process.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runSorvel.h"

// Makes the tree's work directory current, points HOME and SORVEL_HOME into
// the tree, loads the layered settings there and builds the parameter
// object, with run messages going to stderr.
void startRunIn(const sorvelTestTree& tree);

// Inside a child: a failed check names itself on stderr and ends the child
// with status 2, so the death test that expects status 0 shows it.
#define CHILD_CHECK(condition)                                         \
  do {                                                                 \
    if (!(condition)) {                                                \
      std::fprintf(stderr, "child check failed: %s\n", #condition);   \
      std::fflush(stderr);                                             \
      std::_Exit(2);                                                   \
    }                                                                  \
  } while (0)

// The whole contents of a file ("" when it cannot be read).
std::string soFileContents(const std::string& soPath);

#endif
