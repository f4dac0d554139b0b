#ifndef PARAMEDITTESTSUPPORT_H
#define PARAMEDITTESTSUPPORT_H

#include "modelParameters.h"
#include "sorvelParameters.h"

// A save area with the settings' defaults (the same one every call, set
// anew each time).
inline sorvelParameters& freshParameters() {
  static sorvelParameters p;
  const sorvelParameters* pDefaults = pModelParameters();
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_PARAMETER(position)(p.member = pDefaults->member;)
#include "sorvelSettings.def"
#undef SORVEL_SETTING
  return p;
}

#endif
