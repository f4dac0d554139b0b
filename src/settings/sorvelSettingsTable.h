#ifndef SORVELSETTINGSTABLE_H
#define SORVELSETTINGSTABLE_H

// The catalogue of settings as data: kinds, flags, one descriptor per
// setting and the built-in default lines, all generated from
// sorvelSettings.def. Nothing here needs the string classes, so any layer
// may read the table.

#include <cstddef>

// The five ways a setting's value is held.
enum sorvelSettingKind {
  eSettingBool,      // bool, "true"/"false" in any case
  eSettingInt,       // 32-bit signed integer
  eSettingDouble,    // double
  eSettingText,      // RWCString
  eSettingFileName   // FileName (text held as a file name)
};

// Flags of a row (the flags column of sorvelSettings.def).
enum : unsigned {
  SF_LISTED = 1u,        // shown by the settings listing
  SF_SORVEL_HOME = 2u,   // $SORVEL_HOME is replaced in this text at start-up
  SF_EMPTY_OK = 4u,      // an empty value is accepted and changes nothing
  SF_SITE_DEFAULT = 8u   // the built-in default is a site-specific choice
};

// Maps the kind tokens of sorvelSettings.def to the enum above.
#define SORVEL_SETTING_KIND_BOOL eSettingBool
#define SORVEL_SETTING_KIND_INT eSettingInt
#define SORVEL_SETTING_KIND_DOUBLE eSettingDouble
#define SORVEL_SETTING_KIND_TEXT eSettingText
#define SORVEL_SETTING_KIND_FILENAME eSettingFileName

struct sorvelSettingInfo {
  int nPosition;                 // index in the built-in default lines
  sorvelSettingKind eKind;
  const char* szFullName;        // "sorvel." and the name
  const char* szName;            // the name without the prefix
  const char* szDefault;         // built-in default ("" when empty)
  unsigned uFlags;               // SF_* bits
  const char* szRefusedWording;  // non-empty: replaces the kind's wording
  const char* szMember;          // member name in the records, as text
};

inline constexpr sorvelSettingInfo aSorvelSettings[] = {
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  {position, SORVEL_SETTING_KIND_##kind, "sorvel." name, name, defaultValue, (flags),    \
   refusedWording, #member},
#include "sorvelSettings.def"
#undef SORVEL_SETTING
};

inline constexpr int nNumberOfSorvelSettings =
    static_cast<int>(sizeof(aSorvelSettings) / sizeof(aSorvelSettings[0]));

// The number of settings the listing shows: the first rows, all flagged
// SF_LISTED.
inline constexpr int nNumberOfListedSorvelSettings = 654;

// The built-in default lines in table order, ended by a null pointer.
extern const char* const aszFallbackSorvelResources[];

constexpr int nCountSettingsOfKind(sorvelSettingKind eKind) {
  int n = 0;
  for (const sorvelSettingInfo& s : aSorvelSettings)
    if (s.eKind == eKind) ++n;
  return n;
}

constexpr int nCountSettingsWithFlag(unsigned uFlag) {
  int n = 0;
  for (const sorvelSettingInfo& s : aSorvelSettings)
    if (s.uFlags & uFlag) ++n;
  return n;
}

// The row of a full name ("sorvel." included), or -1. Linear; for
// occasional use (tests, the parameter editor). The parser has its own
// index.
int nSorvelSettingPosition(const char* szFullName);

#endif
