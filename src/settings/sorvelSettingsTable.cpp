// Built-in default lines and compile-time checks of the settings catalogue.
#include "sorvelSettingsTable.h"

#include <cstring>

namespace {

// One built-in line, "sorvel." name ": " default, or "sorvel." name ":"
// when the default is empty, built at compile time in its own storage.
template <std::size_t N, std::size_t M>
struct fallbackLine {
  // The size is seven characters for "sorvel.", N - 1 for the name, one for the colon, M for the
  // space and default when the default is not empty, and one for the terminator. For example,
  // "abc" with default "xy" gives 7 + 3 + 1 + 3 + 1 = 15, which holds "sorvel.abc: xy" and its
  // terminator.
  char sz[7 + (N - 1) + 1 + (M > 1 ? M : 0) + 1];
};

// Each loop stops one short of its literal's size, so no terminator is copied, and k ends on the
// last slot, which takes the only terminator.
template <std::size_t N, std::size_t M>
constexpr fallbackLine<N, M> makeFallbackLine(const char (&szName)[N], const char (&szDefault)[M]) {
  fallbackLine<N, M> line{};
  std::size_t k = 0;
  const char szPrefix[] = "sorvel.";
  for (std::size_t i = 0; i + 1 < sizeof(szPrefix); ++i) line.sz[k++] = szPrefix[i];
  for (std::size_t i = 0; i + 1 < N; ++i) line.sz[k++] = szName[i];
  line.sz[k++] = ':';
  if (M > 1) {
    line.sz[k++] = ' ';
    for (std::size_t i = 0; i + 1 < M; ++i) line.sz[k++] = szDefault[i];
  }
  line.sz[k] = '\0';
  return line;
}

// Each row becomes one constexpr line object named after its member, so two rows with the same
// member fail to compile.
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  constexpr auto line_##member = makeFallbackLine(name, defaultValue);
#include "sorvelSettings.def"
#undef SORVEL_SETTING

// When this holds, a setting's position indexes aSorvelSettings and the built-in lines alike.
constexpr bool bPositionsInOrder() {
  for (int i = 0; i < nNumberOfSorvelSettings; ++i)
    if (aSorvelSettings[i].nPosition != i) return false;
  return true;
}

// When this holds, the first nNumberOfListedSorvelSettings rows are exactly the SF_LISTED ones,
// which a listing that loops over that many rows relies on.
constexpr bool bListedAreTheFirst() {
  for (int i = 0; i < nNumberOfSorvelSettings; ++i)
    if (((aSorvelSettings[i].uFlags & SF_LISTED) != 0) != (i < nNumberOfListedSorvelSettings))
      return false;
  return true;
}

constexpr bool bFlagsFitKinds() {
  for (const sorvelSettingInfo& s : aSorvelSettings) {
    bool bText = s.eKind == eSettingText || s.eKind == eSettingFileName;
    // Only text and file-name rows may carry SF_SORVEL_HOME or SF_EMPTY_OK, so together with the
    // next check, every row of another kind has a non-empty default.
    if ((s.uFlags & (SF_SORVEL_HOME | SF_EMPTY_OK)) && !bText) return false;
    // An empty built-in default must be one that a line may leave empty.
    if (s.szDefault[0] == '\0' && !(s.uFlags & SF_EMPTY_OK)) return false;
  }
  return true;
}

// The substituted settings are exactly the text settings from the first
// substituted one to the end of the table.
constexpr bool bSorvelHomeIsATailOfTexts() {
  bool bStarted = false;
  for (const sorvelSettingInfo& s : aSorvelSettings) {
    bool bText = s.eKind == eSettingText || s.eKind == eSettingFileName;
    // The flag is tested before the kind, so the first flagged row starts the tail itself, and
    // rows of other kinds after it are let through.
    if (s.uFlags & SF_SORVEL_HOME) bStarted = true;
    if (bStarted && bText && !(s.uFlags & SF_SORVEL_HOME)) return false;
  }
  return true;
}

// The kind counts 231 + 181 + 23 + 307 add up to the 742 rows, so adding a row means updating
// these counts and the size check below.
static_assert(nNumberOfSorvelSettings == 742, "742 settings");
static_assert(nCountSettingsOfKind(eSettingBool) == 231, "231 true/false settings");
static_assert(nCountSettingsOfKind(eSettingInt) == 181, "181 integer settings");
static_assert(nCountSettingsOfKind(eSettingDouble) == 23, "23 decimal settings");
static_assert(nCountSettingsOfKind(eSettingText) + nCountSettingsOfKind(eSettingFileName) == 307,
              "307 text settings");
static_assert(nCountSettingsOfKind(eSettingFileName) == 46, "46 file-name settings");
static_assert(nCountSettingsWithFlag(SF_SORVEL_HOME) == 96, "96 settings with $SORVEL_HOME");
static_assert(nCountSettingsWithFlag(SF_LISTED) == 654, "654 listed settings");
static_assert(bPositionsInOrder(), "positions run 0, 1, 2, ... in file order");
static_assert(bListedAreTheFirst(), "the listed settings are the first 654");
static_assert(bFlagsFitKinds(), "flags fit the kinds");
static_assert(bSorvelHomeIsATailOfTexts(), "$SORVEL_HOME settings are the trailing texts");

}  // namespace

// Each entry points into a line object with static storage, so the strings last for the whole
// program.
const char* const aszFallbackSorvelResources[] = {
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  line_##member.sz,
#include "sorvelSettings.def"
#undef SORVEL_SETTING
    nullptr};

static_assert(sizeof(aszFallbackSorvelResources) / sizeof(aszFallbackSorvelResources[0]) ==
                  742 + 1,
              "one built-in line per setting and the null end");

// The comparison is exact and case-sensitive, and the first matching row wins.
int nSorvelSettingPosition(const char* szFullName) {
  for (const sorvelSettingInfo& s : aSorvelSettings)
    if (std::strcmp(s.szFullName, szFullName) == 0) return s.nPosition;
  return -1;
}
