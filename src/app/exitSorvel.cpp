#include "exitSorvel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

void exitSorvel(int nStatus) {
  std::cout.flush();
  std::clog.flush();
  std::cerr.flush();
  const bool bFlushed = std::fflush(nullptr) == 0;
  const int nErrno = errno;
  // A run that lost output has not succeeded.
  if (nStatus == 0 && (!bFlushed || std::ferror(stdout) || !std::cout.good())) {
    std::fprintf(stderr, "Fatal sorvel error: could not write all output: %s\n",
                 bFlushed ? "standard output failed" : std::strerror(nErrno));
    std::fflush(stderr);
    std::exit(1);
  }
  std::exit(nStatus);
}
