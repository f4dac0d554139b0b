#ifndef CONTIGWINSETTINGS_H
#define CONTIGWINSETTINGS_H

// The aligned reads windows read their settings, and write the few that a
// window's menus change for the whole program, in the run's parameter
// object, which exists whenever a window does.

#include "sorvelParameters.h"
#include "vek_exception.h"

inline sorvelParameters* pContigWinParameters() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  VEK_ASSERT(pCP != nullptr);
  return pCP;
}

#endif
