/*
 * Checks small formatting and utility helpers: numbers with commas or K/M/G, date and time stamps,
 * printf-style formatting, errno text, integer conversion, random integers, selecting required
 * bases, the dictionary, and the read-list entry. Contig and LocatedFragment are declared in this
 * file with only name and contig members, before fragmentAndContig.h is included, so that header's
 * code is built against these definitions.
 */
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "checkVariableLengthLimit.h"
#include "dictionary.h"
#include "nAToIWithError.h"
#include "randIntWithin.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "soGetDate.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "soGetRequiredBases.h"
#include "soMakeNumberWithKMG.h"
#include "szGetTime.h"
#include "tempDirectory.h"
#include "toolkitTestHelpers.h"

namespace {

// Commas appear only from 10000 upward, and never on negative numbers. The table shows K and M
// used only when the value is exact to one decimal, so 1234 stays "1234". G is shortened to one
// decimal even when inexact, so 1234567890 becomes "1.2G". A value that is not shortened falls
// back to the comma form.
TEST(NumberTexts, CommasAndKMG) {
  const struct {
    long lValue;
    const char* szCommas;
    const char* szKMG;
  } aCases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1000", "1K"},
      {1001, "1001", "1001"},
      {1100, "1100", "1.1K"},
      {1234, "1234", "1234"},
      {1500, "1500", "1.5K"},
      {9999, "9999", "9999"},
      {10000, "10,000", "10K"},
      {12345, "12,345", "12,345"},
      {999999, "999,999", "999,999"},
      {1000000, "1,000,000", "1M"},
      {1234567, "1,234,567", "1,234,567"},
      {2500000, "2,500,000", "2.5M"},
      {100000000, "100,000,000", "100M"},
      {3000000000L, "3,000,000,000", "3G"},
      {1234567890L, "1,234,567,890", "1.2G"},
      {-1500, "-1500", "-1.5K"},
      {-10000, "-10000", "-10K"},
      {-12345, "-12345", "-12,345"},
      {-2000000, "-2000000", "-2M"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.lValue);
    EXPECT_EQ(s(soAddCommas(c.lValue)), c.szCommas);
    EXPECT_EQ(s(soMakeNumberWithKMG(c.lValue)), c.szKMG);
  }
  EXPECT_EQ(s(soAddCommas(LONG_MAX)), "9,223,372,036,854,775,807");
  // The most negative long is pinned to this exact text.
  EXPECT_EQ(s(soMakeNumberWithKMG(LONG_MIN)), "-9223371776.0G");
}

TEST(DateAndTime, StampForms) {
  struct tm tmWhen = {};
  // tm_year counts from 1900 and tm_mon from 0, so this is 2010, March 7. tm_isdst = -1 lets
  // mktime decide daylight saving, so the local hour stays 08.
  tmWhen.tm_year = 110;
  tmWhen.tm_mon = 2;
  tmWhen.tm_mday = 7;
  tmWhen.tm_hour = 8;
  tmWhen.tm_min = 5;
  tmWhen.tm_sec = 9;
  tmWhen.tm_isdst = -1;
  const time_t tWhen = mktime(&tmWhen);
  // Form 1 is "yy/mm/dd hh:mm:ss" and form 3 joins date and time with a dot. Forms 2 and 0 both
  // join them with a colon.
  EXPECT_EQ(s(soFormatDateTime(tWhen, 1)), "10/03/07 08:05:09");
  EXPECT_EQ(s(soFormatDateTime(tWhen, 3)), "100307.080509");
  EXPECT_EQ(s(soFormatDateTime(tWhen, 2)), "100307:080509");
  EXPECT_EQ(s(soFormatDateTime(tWhen, 0)), "100307:080509");
  EXPECT_EQ(soGetDate().length(), 6u);
  EXPECT_EQ(soGetDateTime(2).length(), 13u);

  // szGetTime returns the same buffer on every call. It holds 24 characters, with no newline.
  char* szFirst = szGetTime();
  EXPECT_EQ(szGetTime(), szFirst);
  EXPECT_EQ(std::strlen(szFirst), 24u);
  EXPECT_EQ(std::strchr(szFirst, '\n'), nullptr);
}

// Gathers its variadic arguments into a va_list so soFormatV is exercised directly. va_end must
// pair with va_start before returning.
RWCString soFormatThroughList(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  RWCString so = soFormatV(szFormat, args);
  va_end(args);
  return so;
}

TEST(FormattedText, LongTextArrivesWhole) {
  const std::string soLong(70000, 'x');
  // A 70000-character argument must arrive whole. 2.25 is exact in binary, so %5.1f rounds the tie
  // to even and pads the result to "  2.2".
  EXPECT_EQ(s(soFormat("<%s> %d", soLong.c_str(), -12)), "<" + soLong + "> -12");
  EXPECT_EQ(s(soFormatThroughList("%s|%ld|%5.1f", soLong.c_str(), 1234567890123L, 2.25)),
            soLong + "|1234567890123|  2.2");
  EXPECT_EQ(s(soFormat("%s", "")), "");
}

TEST(SystemErrorText, NamesTheNumber) {
  errno = 2;
  // The expected text is the C library's wording for errno 2, followed by the number.
  EXPECT_EQ(s(soGetErrno()), "No such file or directory (errno = 2)");
}

TEST(IntegerConversion, WholeTextOrError) {
  // Result 1 means the whole text converted and 2 means it did not. Leading blanks are accepted,
  // trailing ones are not, and empty text gives 1 with value 0. Out-of-range text is clamped to
  // INT_MAX or INT_MIN and still gives 2. n starts at 12345 to show that a value is always
  // written.
  const struct {
    const char* szText;
    int nResult;
    int nValue;
  } aCases[] = {
      {" 42", 1, 42},        {"42 ", 2, 42}, {"x", 2, 0},          {"-7", 1, -7},
      {"", 1, 0},            {"   ", 2, 0},  {"2147483647", 1, INT_MAX},
      {"-2147483648", 1, INT_MIN},           {"3000000000", 2, INT_MAX},
      {"-3000000000", 2, INT_MIN},           {"99999999999999999999", 2, INT_MAX},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szText);
    int n = 12345;
    EXPECT_EQ(nAToIWithError(c.szText, n), c.nResult);
    EXPECT_EQ(n, c.nValue);
  }
}

TEST(RandomInteger, StaysWithinTheBounds) {
  // Equal bounds give that one value, and the first call seeds the generator.
  EXPECT_EQ(randIntWithin(5, 5), 5);
  EXPECT_TRUE(bRandGenSeeded);
  bool bSawLow = false;
  bool bSawHigh = false;
  // The chance that 2000 draws from three values all miss -3 (or all miss -1) is (2/3)^2000, so
  // both ends are seen in practice.
  for (int n = 0; n < 2000; ++n) {
    const int nValue = randIntWithin(-3, -1);
    ASSERT_GE(nValue, -3);
    ASSERT_LE(nValue, -1);
    bSawLow |= nValue == -3;
    bSawHigh |= nValue == -1;
  }
  EXPECT_TRUE(bSawLow && bSawHigh);
  // The full int range must be handled, though any value is acceptable.
  const int nWide = randIntWithin(INT_MIN, INT_MAX);
  (void)nWide;
  try {
    randIntWithin(6, 5);
    FAIL() << "no exception";
  } catch (const ProgramLogicError& e) {
    // Reversed bounds fail the assertion inside randIntWithin, which is reported as
    // ProgramLogicError.
    EXPECT_NE(messageOf(e).find(" Failed assertion 'nLb <= nUb' \n"), std::string::npos)
        << messageOf(e);
  }
}

TEST(RequiredBases, FiveOfSix) {
  // From six or more characters, the 1st, 3rd, 4th, 5th and 6th are kept, and anything beyond is
  // ignored: "abcdef" gives "acdef". Fewer than six characters throw.
  EXPECT_EQ(s(soGetRequiredBases(RWCString("abcdefgh"))), "acdef");
  EXPECT_EQ(s(soGetRequiredBases(RWCString("abcdef"))), "acdef");
  EXPECT_ANY_THROW(soGetRequiredBases(RWCString("abcde")));
  EXPECT_ANY_THROW(soGetRequiredBases(RWCString()));
  // checkVariableLengthLimit must return without throwing.
  checkVariableLengthLimit();
}

TEST(Dictionary, FirstValueOfAKeyWins) {
  dictionary dict;
  int aValues[3] = {1, 2, 3};
  bool bPresent = true;
  // bPresent reports whether the key was already in the dictionary. A duplicate key keeps its
  // first value, and a missing key looks up as nullptr.
  dict.insertKeyValuePair("b", &aValues[0], bPresent);
  EXPECT_FALSE(bPresent);
  dict.insertKeyValuePair("a", &aValues[1], bPresent);
  EXPECT_FALSE(bPresent);
  dict.insertKeyValuePair("b", &aValues[2], bPresent);
  EXPECT_TRUE(bPresent);
  EXPECT_EQ(dict.pGetValueForKey("b"), &aValues[0]);
  EXPECT_EQ(dict.pGetValueForKey("a"), &aValues[1]);
  EXPECT_EQ(dict.pGetValueForKey("c"), nullptr);

  // Keys arriving in sorted order (read names usually do) cost no more
  // than any others: 300000 of them would take minutes if each insertion
  // walked past all earlier keys.
  dictionary chain;
  for (int n = 0; n < 300000; ++n) {
    char szKey[16];
    // The zero-padded "k%06d" keys sort in insertion order.
    std::snprintf(szKey, sizeof(szKey), "k%06d", n);
    chain.insertKeyValuePair(szKey, &aValues[n % 3], bPresent);
    ASSERT_FALSE(bPresent);
  }
  // 299999 % 3 is 2 and 1 % 3 is 1, which selects the expected slots.
  EXPECT_EQ(chain.pGetValueForKey("k299999"), &aValues[2]);
  EXPECT_EQ(chain.pGetValueForKey("k000001"), &aValues[1]);
}

}  // namespace

// Stand-ins with the members a read-list entry reads.
class Contig {
 public:
  RWCString soName_;
  const RWCString& soGetName() const { return soName_; }
};
class LocatedFragment {
 public:
  RWCString soName_;
  // Left null unless a test sets it. An entry built from a fragment with no contig is expected to
  // throw.
  Contig* pContig_ = nullptr;
  const RWCString& soGetName() const { return soName_; }
};

#include "fragmentAndContig.h"

namespace {

TEST(ReadListEntry, CopiesTheNames) {
  Contig contig;
  contig.soName_ = "Contig7";
  LocatedFragment read;
  read.soName_ = "read.b1";
  read.pContig_ = &contig;
  const FragmentAndContig entry(&read);
  // The names are changed after the entry is built, so equal results show the entry copied them.
  // Its pointers still refer to the live objects.
  read.soName_ = "renamed";
  contig.soName_ = "Contig8";
  EXPECT_EQ(s(entry.soFragmentName_), "read.b1");
  EXPECT_EQ(s(entry.soContigName_), "Contig7");
  EXPECT_EQ(entry.pContig_, &contig);
  EXPECT_EQ(entry.pLocatedFragment_, &read);
  // The fresh entry takes the current name "renamed", and "read.b1" sorts before it.
  EXPECT_TRUE(entry < FragmentAndContig(&read));

  LocatedFragment unplaced;
  // Braces are needed because FragmentAndContig(&unplaced) as a statement would declare a
  // reference named unplaced instead of building a temporary.
  EXPECT_THROW(FragmentAndContig{&unplaced}, ProgramLogicError);
}

}  // namespace
