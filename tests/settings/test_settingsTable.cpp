/*
 * Checks the generated settings table. Each fallback resource line must be the setting's full
 * name, a colon and, when the default is non-empty, a space and the default. Names and member
 * names must be unique, and each member name must follow from its name and kind.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sorvelSettingsTable.h"

TEST(SettingsTable, FallbackLinesFollowTheTable) {
  int n = 0;
  // Walks to the null entry that ends the fallback array, pairing entries with aSorvelSettings by
  // index, so n ends as the count.
  for (; aszFallbackSorvelResources[n]; ++n) {
    const sorvelSettingInfo& s = aSorvelSettings[n];
    std::string soExpected = std::string(s.szFullName) + ":";
    if (*s.szDefault) soExpected += std::string(" ") + s.szDefault;
    EXPECT_EQ(soExpected, aszFallbackSorvelResources[n]);
  }
  EXPECT_EQ(742, n);
  EXPECT_STREQ("sorvel.showProteinTranslation: false", aszFallbackSorvelResources[0]);
  EXPECT_STREQ("sorvel.customTag1:", aszFallbackSorvelResources[152]);
  EXPECT_STREQ("sorvel.fullPathnameOfTrindle: $SORVEL_HOME/bin/trindle",
               aszFallbackSorvelResources[nSorvelSettingPosition("sorvel.fullPathnameOfTrindle")]);
}

TEST(SettingsTable, NamesAndMembersAreUniqueAndFollowTheNamingRule) {
  std::set<std::string> names, members;
  for (const sorvelSettingInfo& s : aSorvelSettings) {
    EXPECT_TRUE(names.insert(s.szName).second) << s.szName;
    EXPECT_TRUE(members.insert(s.szMember).second) << s.szMember;
    static const char* const aszPrefix[] = {"b", "n", "d", "so", "fil"};
    std::string soName = s.szName;
    soName[0] = static_cast<char>(toupper(soName[0]));
    // For example, 454LinkerSequences of kind 4 gives fil454LinkerSequences_, and toupper leaves
    // the leading digit as it is.
    EXPECT_EQ(std::string(aszPrefix[s.eKind]) + soName + "_", s.szMember);
  }
  EXPECT_STREQ("fil454LinkerSequences_",
               aSorvelSettings[nSorvelSettingPosition("sorvel.454LinkerSequences")].szMember);
  EXPECT_EQ(653, nSorvelSettingPosition("sorvel.munkettDeleteTrindleOutput"));
  EXPECT_EQ(741, nSorvelSettingPosition("sorvel.quibReviewsRecalculateConsensusAlgorithms"));
  EXPECT_EQ(-1, nSorvelSettingPosition("sorvel.noSuchSetting"));
}
