/*
 * Publishes the one colour-name record through a static pointer and maps a position to its member
 * through a table of member pointers built from the same settings list as the members. The result
 * is that soColor(p) returns the p-th colour member in declaration order.
 */
#include "colorDefaults.h"

#include <cstdlib>
#include <iostream>

#include "vek_exception.h"

ColorDefaults* ColorDefaults::pGlobalColorDefaults_ = nullptr;
bool ColorDefaults::bColorDefaultsCreated_ = false;

namespace {

// The members in declaration order, for filling the record by position.
RWCString ColorDefaults::* const apColorMembers[] = {
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_COLOR_DEFAULT(position)(&ColorDefaults::member, )
#include "sorvelSettings.def"
#undef SORVEL_SETTING
};

// The settings list must give exactly one member pointer per colour row counted by
// nNumberOfColors, or the build stops here instead of soColor reaching a wrong member.
static_assert(sizeof(apColorMembers) / sizeof(apColorMembers[0]) == ColorDefaults::nNumberOfColors,
              "one member per window colour");

}  // namespace

ColorDefaults::ColorDefaults() {
  if (bColorDefaultsCreated_) {
    std::cerr << "Fatal program error:  ColorDefaults ctor called twice." << std::endl;
    exit(255);
  }
  pGlobalColorDefaults_ = this;
  bColorDefaultsCreated_ = true;
}

RWCString& ColorDefaults::soColor(int nIndex) {
  VEK_ASSERT(nIndex >= 0 && nIndex < nNumberOfColors);
  return this->*apColorMembers[nIndex];
}
