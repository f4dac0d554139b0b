#ifndef TESTREADPHDBALL_H
#define TESTREADPHDBALL_H

// The -testReadPhdBall run mode: a self-test of the query-within-subject
// search on a fixed query and subject. The phd ball named on the command
// line is kept but not read.

#include "filename.h"

class testReadPhdBall {
 public:
  FileName filPhdBall_;

  explicit testReadPhdBall(const FileName& filPhdBall) : filPhdBall_(filPhdBall) {}

  // Runs the search and writes its result as one line on standard error.
  void doIt();
};

#endif
