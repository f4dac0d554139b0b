// Search, tests, cutting, padding and editing of RWCString.
#include <gtest/gtest.h>

#include <string>

#include "rwcstring.h"
#include "toolkitTestHelpers.h"
#include "vek_exception.h"

namespace {

// index takes a start position and returns -1 when nothing is found. An empty pattern is found at
// the length (3 in "abc") but not beyond, and never in an empty or default string. The
// three-argument form takes the pattern length, so a NUL can be searched for, and a start past the
// end gives -1. rindex searches backward from its last argument: from 4 it finds the '_' at 3,
// from 2 the one at 1. The 'i' flag ignores case and 's' does not. first('\0') finds the
// terminator at the length. The line count is newlines plus one, so an empty string has one line.
TEST(RWCStringSearch, IndexAndFriends) {
  RWCString so("abcabc");
  EXPECT_EQ(so.index("abc", 1), 3);
  EXPECT_EQ(so.index("abc", 4), -1);
  EXPECT_EQ(RWCString("abc").index("", 3), 3);
  EXPECT_EQ(RWCString("abc").index("", 4), -1);
  EXPECT_EQ(RWCString().index(""), -1);
  EXPECT_EQ(RWCString("").index("", 0), -1);
  EXPECT_EQ(RWCString("a\0bc", 4).index("\0b", 2, 0), 1);
  EXPECT_EQ(so.index("abcabcx"), -1);
  EXPECT_EQ(so.index(so.data(), 6, static_cast<size_t>(-1)), -1);

  EXPECT_EQ(RWCString("a_b_c").rindex("_", 1, 4), 3);
  EXPECT_EQ(RWCString("a_b_c").rindex("_", 1, 2), 1);
  EXPECT_EQ(RWCString().rindex("_", 1, 0), -1);

  RWCString soT("tacgt");
  EXPECT_TRUE(soT.bContains("ACG", 'i'));
  EXPECT_FALSE(soT.bContains("ACG", 's'));
  EXPECT_TRUE(soT.bContains("acg"));
  EXPECT_EQ(soT.index2("CG", 0, 'i'), 2);
  EXPECT_TRUE(soT.bContainsChar('g'));
  EXPECT_FALSE(RWCString().bContainsChar('\0'));

  RWCString soDots("a.b.c");
  EXPECT_EQ(soDots.first('.'), 1);
  EXPECT_EQ(soDots.last('.'), 3);
  EXPECT_EQ(RWCString().first('.'), -1);
  EXPECT_EQ(RWCString().last('.'), -1);
  EXPECT_EQ(soDots.first('\0'), 5);
  EXPECT_EQ(soDots.nGetNumberOfCopiesOfChar('.'), 2);
  EXPECT_EQ(soDots.nGetNumberOfOccurrencesOfChar('x'), 0);
  EXPECT_EQ(RWCString().nGetNumberOfLinesOfText(), 1);
  EXPECT_EQ(RWCString("a\nb\n").nGetNumberOfLinesOfText(), 3);
}

// An empty prefix always matches, and a suffix longer than the string never does. Default and
// all-blank strings count as whitespace. A NUL inside the counted length is outside "ACGT", so the
// set test fails. returnToUpper and returnToLower return copies and leave the original alone.
TEST(RWCStringSearch, PrefixSuffixAndSets) {
  RWCString so("read.phd.1");
  EXPECT_TRUE(so.bStartsWith("read"));
  EXPECT_TRUE(so.bStartsWith(""));
  EXPECT_FALSE(so.bStartsWith("read.phd.1x"));
  EXPECT_TRUE(so.bStartsWithCaseInsensitive("READ.p"));
  EXPECT_TRUE(so.bEndsWith(".1"));
  EXPECT_FALSE(so.bEndsWith(".2"));
  EXPECT_FALSE(RWCString("1").bEndsWith(".1"));

  EXPECT_TRUE(RWCString().bIsWhitespace());
  EXPECT_TRUE(RWCString(" \t\n").bIsWhitespace());
  EXPECT_FALSE(RWCString(" x").bIsWhitespace());
  EXPECT_TRUE(RWCString("GATTACA").bContainsOnlyTheseCharacters("ACGT"));
  EXPECT_FALSE(RWCString("GATTACAN").bContainsOnlyTheseCharacters("ACGT"));
  EXPECT_TRUE(RWCString().bContainsOnlyTheseCharacters("ACGT"));
  EXPECT_FALSE(RWCString("AC\0G", 4).bContainsOnlyTheseCharacters("ACGT"));

  RWCString soCase("aBc1");
  EXPECT_EQ(soCase.returnToUpper(), "ABC1");
  EXPECT_EQ(soCase.returnToLower(), "abc1");
  EXPECT_EQ(soCase, "aBc1");
}

// strip returns a view into the string. When nothing is left, the view has a null pString_, even
// for a default string. stripTrailingWhitespaceFast shortens in place and keeps the capacity. The
// except-internal form trims only the ends, while the including-internal form removes every blank.
TEST(RWCStringCutting, Strip) {
  RWCString so("  a b  ");
  EXPECT_EQ(text(so.stripWhitespace(RWCString::both)), "a b");
  EXPECT_EQ(text(RWCString("  a ").stripWhitespace(RWCString::leading)), "a ");
  RWCSubString subBlank = RWCString("   ").stripWhitespace(RWCString::both);
  EXPECT_EQ(subBlank.length(), 0u);
  EXPECT_EQ(subBlank.pString_, nullptr);
  EXPECT_EQ(RWCString().strip(RWCString::both, 'x').pString_, nullptr);
  RWCString soLine("line\n\n");
  EXPECT_EQ(text(soLine.strip(RWCString::trailing, '\n')), "line");
  RWCString soX("x");
  RWCSubString subX = soX.strip(RWCString::leading, ' ');
  EXPECT_EQ(subX.start(), 0u);
  EXPECT_EQ(subX.length(), 1u);

  so = so.stripWhitespace(RWCString::both);
  EXPECT_EQ(so, "a b");

  RWCString soIn(" a b\t");
  RWCString soAll(soIn);
  soIn.stripAllWhitespaceExceptInternal();
  EXPECT_EQ(soIn, "a b");
  soAll.stripAllWhitespaceIncludingInternal();
  EXPECT_EQ(soAll, "ab");
  RWCString soTrail("ab \n");
  int nCapacity = soTrail.nMaxLength_;
  soTrail.stripTrailingWhitespaceFast();
  EXPECT_EQ(soTrail, "ab");
  EXPECT_EQ(soTrail.nMaxLength_, nCapacity);
}

// remove clips the count at the end. A start at or past the length, including size_t(-1), changes
// nothing, and a count of size_t(-1) removes to the end.
TEST(RWCStringCutting, RemoveAndCut) {
  struct {
    size_t nPos, nCount;
    const char* szResult;
  } removes[] = {{2, 10, "ab"}, {2, 1, "abdef"}, {6, 1, "abcdef"}, {0, 6, ""},
                 {static_cast<size_t>(-1), 1, "abcdef"}, {1, static_cast<size_t>(-1), "a"}};
  for (const auto& c : removes) {
    RWCString so("abcdef");
    so.remove(c.nPos, c.nCount);
    EXPECT_EQ(so, c.szResult) << c.nPos << " " << c.nCount;
  }
  // Only a final line feed is removed. The carriage return before it stays, and a second call
  // changes nothing. removeLastChar on an empty string does not throw.
  RWCString so("x\r\n");
  so.removeFinalCR();
  EXPECT_EQ(so, "x\r");
  so.removeFinalCR();
  EXPECT_EQ(so, "x\r");
  so.removeLastChar();
  so.removeLastChar();
  so.removeLastChar();
  EXPECT_EQ(so, "");

  // A length at or above the current length keeps everything; 2 keeps "cd".
  RWCString soK("abcd");
  soK.keepOnlyLastPartOfString(4);
  soK.keepOnlyLastPartOfString(9);
  EXPECT_EQ(soK, "abcd");
  soK.keepOnlyLastPartOfString(2);
  EXPECT_EQ(soK, "cd");

  struct {
    const char* szPrefix;
    bool b;
    const char* szResult;
  } prefixes[] = {{"ab", true, "c"}, {"abc", true, ""}, {"", true, "abc"}, {"x", false, "abc"}};
  for (const auto& c : prefixes) {
    RWCString soP("abc");
    EXPECT_EQ(soP.bStartsWithAndRemove(c.szPrefix), c.b);
    EXPECT_EQ(soP, c.szResult);
  }
  RWCString soPhd("read.phd.1");
  EXPECT_TRUE(soPhd.bEndsWithAndRemove(".1"));
  EXPECT_EQ(soPhd, "read.phd");
  EXPECT_FALSE(soPhd.bEndsWithAndRemove(".1"));
  RWCString soDash("a--b--c");
  EXPECT_TRUE(soDash.bContainsAndRemoveToEnd("--"));
  EXPECT_EQ(soDash, "a");
  RWCString soAbc("abc");
  EXPECT_TRUE(soAbc.bContainsAndRemoveToEnd(""));
  EXPECT_EQ(soAbc, "");

  // Only runs of spaces collapse; the two tabs stay.
  RWCString soSpaces("a   b\t\tc  ");
  soSpaces.multipleSpacesIntoOne();
  EXPECT_EQ(soSpaces, "a b\t\tc ");
  RWCString soCommas("1,234,567");
  soCommas.removeAllCommas();
  EXPECT_EQ(soCommas, "1234567");
  soCommas.removeSingleCharacterAllOccurrences('4');
  EXPECT_EQ(soCommas, "123567");
  soCommas.truncate(2);
  EXPECT_EQ(soCommas, "12");
}

TEST(RWCStringCutting, NewStringsFromParts) {
  RWCString so("abcdefgh");
  EXPECT_EQ(so.soGetRestOfString(6), "gh");
  EXPECT_EQ(so.soGetRestOfString(8), "");
  // A request longer than the string returns the whole string. Removing every base leaves "", and
  // a negative count fails an assertion.
  EXPECT_EQ(RWCString("ab").soGetLastPart(3), "ab");
  EXPECT_EQ(so.soGetLastPart(3), "fgh");
  EXPECT_EQ(RWCString("ab").soRemoveFinalBases(2), "");
  EXPECT_EQ(so.soRemoveFinalBases(3), "abcde");
  try {
    RWCString("ab").soRemoveFinalBases(-1);
    FAIL();
  } catch (const ProgramLogicError& e) {
    EXPECT_EQ(e.getMessage(), "rwcstring.cpp:1380 Failed assertion 'nBasesToRemove >= 0' \n");
  }

  // Text shorter than n is padded with spaces. Text of length n or more is cut to n-3 characters
  // plus "...", for example "abcdefgh" with 5 gives "ab...". When n is 3 or less the text is cut
  // plainly with no dots.
  struct {
    const char* sz;
    size_t n;
    const char* szResult;
  } pads[] = {{"abc", 5, "abc  "}, {"abcdef", 6, "abc..."}, {"abcdefgh", 5, "ab..."},
              {"abcdefgh", 3, "abc"}, {"abc", 0, ""}};
  for (const auto& c : pads) EXPECT_EQ(RWCString(c.sz).soPadOrTruncate(c.n), c.szResult) << c.sz;

  struct {
    const char* sz;
    int n;
    const char* szResult;
  } between[] = {{"a|b|c|d", 2, "c"}, {"a|b|c|d", 3, "d"}, {"a|b|c|d", 4, ""},
                 {"a|b|c|d", 0, ""},  {"a||b", 1, ""},     {"a|b|", 2, ""}};
  for (const auto& c : between)
    EXPECT_EQ(RWCString(c.sz).soGetStringBetweenTokens('|', c.n), c.szResult) << c.sz << c.n;

  // Padding brings the string up to the given width, and a width below the length changes nothing.
  RWCString soPad("ab");
  soPad.pad(4);
  EXPECT_EQ(soPad, "ab  ");
  soPad.padOnLeft(6);
  EXPECT_EQ(soPad, "  ab  ");
  soPad.padOnLeft(3);
  EXPECT_EQ(soPad, "  ab  ");
}

// soGetNextToken skips blanks, returns the token, and leaves nPos on the character after it. In "
// ab cd ", "ab" sits at 2 and 3, so nPos becomes 4. The last call returns "" with nPos at the
// length, 8. getFirstToken overwrites its target, gives "" on blank text, and works when the
// target is the string itself.
TEST(RWCStringCutting, Tokens) {
  RWCString so("  ab cd ");
  size_t nPos = 0;
  EXPECT_EQ(so.soGetNextToken(nPos), "ab");
  EXPECT_EQ(nPos, 4u);
  EXPECT_EQ(so.soGetNextToken(nPos), "cd");
  EXPECT_EQ(nPos, 7u);
  EXPECT_EQ(so.soGetNextToken(nPos), "");
  EXPECT_EQ(nPos, 8u);
  RWCString soToken("old");
  so.getFirstToken(soToken);
  EXPECT_EQ(soToken, "ab");
  RWCString("   ").getFirstToken(soToken);
  EXPECT_EQ(soToken, "");
  RWCString soSelf(" first second");
  soSelf.getFirstToken(soSelf);
  EXPECT_EQ(soSelf, "first");
}

// replace overwrites from the given position and extends past the end, so at position 3 it appends
// to "abc". replaceWithPossiblyDifferentSize replaces an inclusive range: 1 to 2 in "abcd" is
// "bc", so the result is "aXYZd". A start after the end, an end at the length, or an empty string
// fails an assertion and leaves the text unchanged.
TEST(RWCStringEditing, ReplaceTranslateAndFriends) {
  RWCString so("abc");
  so.replace(3, "xy");
  EXPECT_EQ(so, "abcxy");
  EXPECT_EQ(so.length(), 5);
  so.replace(0, "->");
  EXPECT_EQ(so, "->cxy");

  RWCString soR("abcd");
  soR.replaceWithPossiblyDifferentSize(1, 2, "XYZ");
  EXPECT_EQ(soR, "aXYZd");
  RWCString soFour("abcd");
  try {
    soFour.replaceWithPossiblyDifferentSize(2, 1, "s");
    FAIL();
  } catch (const ProgramLogicError& e) {
    EXPECT_EQ(e.getMessage(),
              "rwcstring.cpp:1863 Failed assertion 'n0PosToStartReplacing <= n0PosToEndReplacing' \n");
  }
  try {
    soFour.replaceWithPossiblyDifferentSize(0, 4, "s");
    FAIL();
  } catch (const ProgramLogicError& e) {
    EXPECT_EQ(e.getMessage(),
              "rwcstring.cpp:1864 Failed assertion 'n0PosToEndReplacing <= (nCurrentLength_ - 1 )' \n");
  }
  EXPECT_THROW(RWCString().replaceWithPossiblyDifferentSize(0, 0, "s"), ProgramLogicError);
  EXPECT_EQ(soFour, "abcd");

  // Each character in the first set becomes the character at the same position in the second. Sets
  // of unequal length fail an assertion before anything changes. Reversing or sorting an empty
  // string is allowed.
  RWCString soBases("AACG");
  soBases.translate("ACGT", "TGCA");
  EXPECT_EQ(soBases, "TTGC");
  try {
    soBases.translate("ACGT", "TGC");
    FAIL();
  } catch (const ProgramLogicError& e) {
    EXPECT_EQ(e.getMessage(),
              "rwcstring.cpp:2103 Failed assertion 'soOldCharacters.length() == "
              "soNewCharacters.length()' \n");
  }
  EXPECT_EQ(soBases, "TTGC");
  soBases.translate2('T', 'U');
  EXPECT_EQ(soBases, "UUGC");
  soBases.reverse();
  EXPECT_EQ(soBases, "CGUU");
  RWCString soEmpty;
  soEmpty.reverse();
  soEmpty.sortLetters();
  RWCString soSort("TGCA");
  soSort.sortLetters();
  EXPECT_EQ(soSort, "ACGT");

  // getField copies all 9 bytes, NULs included, so the length is 9, while == with C text stops at
  // the first NUL. The failing getField throws RWInternalError and leaves the earlier text in
  // place.
  RWCString soField;
  soField.getField("Linux\0\0\0\0xyz", 9);
  EXPECT_EQ(soField.length(), 9);
  soField.toLower();
  EXPECT_TRUE(soField == "linux");
  RWCString soLong("0123456789");
  EXPECT_THROW(soLong.getField("ab", 2), RWInternalError);
  EXPECT_EQ(soLong, "0123456789");
}

}  // namespace
