#ifndef COLORDEFAULTS_H
#define COLORDEFAULTS_H

// The colour names the windows draw with: one member for each window-colour
// setting (colorHighlightBackground to colorBVAlignedReadsReadDiscrepancies),
// in the order of the built-in default lines. Only the run modes that open
// windows make the one record; the application shell fills it from the
// settings in force and may change names at run time.

#include "rwcstring.h"
#include "sorvelSettingRanges.h"

class ColorDefaults {
 public:
  static ColorDefaults* pGlobalColorDefaults_;
  static bool bColorDefaultsCreated_;

#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_COLOR_DEFAULT(position)(RWCString member;)
#include "sorvelSettings.def"
#undef SORVEL_SETTING

  // Publishes the record with every name empty. A second construction ends
  // the process with status 255.
  ColorDefaults();

  ColorDefaults(const ColorDefaults&) = delete;
  ColorDefaults& operator=(const ColorDefaults&) = delete;

  // Member p (0 to 94) in declaration order: the setting of built-in line
  // p + 1.
  RWCString& soColor(int nIndex);

  static constexpr int nNumberOfColors = SORVEL_LAST_COLOR_ROW - SORVEL_FIRST_COLOR_ROW + 1;
};

#endif
