#include "exitSorvel.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

void exitSorvel(int nStatus) {
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  std::fflush(nullptr);
  std::exit(nStatus);
}
