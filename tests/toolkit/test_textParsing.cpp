/*
 * Checks text parsing helpers: whether text is an integer or a decimal number and its converted
 * value, integers with surrounding whitespace, wrapping text to a width, splitting and counting
 * tokens, trailing numbers, stripping whitespace, the rest of a line, and upper-casing. Each case
 * table states the accepted and rejected forms as the helpers are expected to treat them. Values
 * are compared only when the conversion reports success.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bIsNumeric.h"
#include "bIsNumericAndConvert.h"
#include "bIsNumericDouble.h"
#include "bIsNumericFloat.h"
#include "bIsNumericLongMaybeWithWhitespace.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "breakIntoShorterLines.h"
#include "getAllTokens.h"
#include "makeUpper.h"
#include "nGetNumberOfTokens.h"
#include "nGetTrailingNumber.h"
#include "nStripTrailingWhitespace.h"
#include "soGetRestOfLine.h"
#include "toolkitTestHelpers.h"

namespace {

TEST(NumberChecks, IntegerTexts) {
  const struct {
    const char* szText;
    bool bNumeric;
    bool bConverts;
    int nValue;
  } aCases[] = {
      {"", true, false, 0},  // numeric, but nothing to convert
      {"123", true, true, 123},
      {"-5", true, true, -5},
      {"--5", true, false, 0},
      {"-", false, false, 0},
      {"+5", false, false, 0},
      {" 5", false, false, 0},
      {"5-", false, false, 0},
      {"1.5", false, false, 0},
      {"0042", true, true, 42},
      {"4x", false, false, 0},
      {"2147483647", true, true, 2147483647},
      {"-2147483648", true, true, -2147483647 - 1},
      {"2147483648", true, false, 0},
      {"-2147483649", true, false, 0},
      {"99999999999999999999", true, false, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szText);
    EXPECT_EQ(bIsNumeric(RWCString(c.szText)), c.bNumeric);
    // n starts at 7 so a conversion that reports success without writing would be caught.
    int n = 7;
    EXPECT_EQ(bIsNumericAndConvert(RWCString(c.szText), n), c.bConverts);
    if (c.bConverts) {
      EXPECT_EQ(n, c.nValue);
    }
  }
}

TEST(NumberChecks, DecimalTexts) {
  const struct {
    const char* szText;
    bool bNumeric;
    double dValue;
  } aCases[] = {
      {" 3.14 ", true, 3.14},   {".5", true, 0.5},       {"-.5", true, -0.5},
      {"5.", true, 5.0},        {"1e+5", true, 100000.0}, {"1.5E-3", true, 0.0015},
      {"+7", true, 7.0},        {"\t2\n", true, 2.0},     {"1e5", false, 0},
      {"e+5", false, 0},        {"1,5", false, 0},       {"1.2.3", false, 0},
      {"0x10", false, 0},       {"", false, 0},          {"   ", false, 0},
      {"1\\5", false, 0},       {"inf", false, 0},       {"nan", false, 0},
      {".5e+3", false, 0},      {".", false, 0},         {"-", false, 0},
      {"1e+", false, 0},        {"1e+999", false, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szText);
    double d = 0;
    float f = 0;
    // The double and float checks must agree on every case in the table. They differ only for
    // 1e+300, tested below.
    EXPECT_EQ(bIsNumericDouble(RWCString(c.szText), d), c.bNumeric);
    EXPECT_EQ(bIsNumericFloat(RWCString(c.szText), f), c.bNumeric);
    if (c.bNumeric) {
      EXPECT_DOUBLE_EQ(d, c.dValue);
      EXPECT_FLOAT_EQ(f, static_cast<float>(c.dValue));
    }
  }
  // Within the range of double, beyond that of float.
  double d = 0;
  float f = 0;
  EXPECT_TRUE(bIsNumericDouble(RWCString("1e+300"), d));
  EXPECT_FALSE(bIsNumericFloat(RWCString("1e+300"), f));
}

TEST(NumberChecks, IntegersWithWhitespace) {
  const struct {
    const char* szText;
    bool bInt;
    bool bLong;
    long lValue;
  } aCases[] = {
      {" \t42\r\n", true, true, 42},
      {"+7", true, true, 7},
      {"-7 ", true, true, -7},
      {"\n42", false, false, 0},
      {"4 2", false, false, 0},
      {"", false, false, 0},
      {"   ", false, false, 0},
      {"3000000000", false, true, 3000000000L},
      {"-2147483648", true, true, -2147483648L},
      {"99999999999999999999", false, false, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szText);
    int n = 0;
    long l = 0;
    EXPECT_EQ(bIsNumericMaybeWithWhitespace(RWCString(c.szText), n), c.bInt);
    EXPECT_EQ(bIsNumericLongMaybeWithWhitespace(RWCString(c.szText), l), c.bLong);
    if (c.bInt) {
      EXPECT_EQ(n, c.lValue);
    }
    if (c.bLong) {
      EXPECT_EQ(l, c.lValue);
    }
  }
}

TEST(BreakIntoShorterLines, Wraps) {
  const struct {
    const char* szText;
    int nWidth;
    const char* szWrapped;
  } aCases[] = {
      {"the quick brown fox jumps over", 10, "the quick\nbrown fox\njumps\nover"},
      {"abcdefghijkl", 5, "abcd\nefgh\nijkl"},
      {"aaaa", 5, "aaaa"},
      {"aaaaa", 5, "aaaa\na"},
      {"ab   cd ef", 4, "ab \ncd\nef"},
      {"one two\nthree four five", 9, "one two\nthree\nfour\nfive"},
      {"", 10, ""},
      {"a\n\nb\n", 2, "a\n\nb\n"},
      {"  lead", 3, " \nle\nad"},
      {"abc", 1, "abc"},
      {"abc", 0, "abc"},
      {"abc", -4, "abc"},
      {"ab cd", 2, "a\nb\nc\nd"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(c.szText) + " / " + std::to_string(c.nWidth));
    RWCString so(c.szText);
    breakIntoShorterLines(so, c.nWidth);
    EXPECT_EQ(s(so), c.szWrapped);
  }

  // No line of a long text reaches the width.
  std::string soLong;
  // A 24-character word every seventh word forces words to be split amid short ones.
  for (int n = 0; n < 20000; ++n) soLong += (n % 7 == 0) ? "wordwordwordwordwordword " : "ab ";
  RWCString so(soLong.c_str());
  breakIntoShorterLines(so, 50);
  size_t nLineLength = 0;
  for (int n = 0; n < so.length(); ++n) {
    // The count restarts at each newline and must stay below 50 on every line.
    nLineLength = so[n] == '\n' ? 0 : nLineLength + 1;
    ASSERT_LT(nLineLength, 50u);
  }
}

// A minimal growable vector with the members getAllTokens uses.
struct stringVector {
  // aSlots_ may be longer than the logical length nCurrentLength_. append counts every growth past
  // the reserved size, so the test can check that getAllTokens reserves room before it appends.
  std::vector<RWCString> aSlots_;
  int nCurrentLength_ = 0;
  size_t nLargestReserve_ = 0;
  int nAppendsBeyondReserve_ = 0;
  // Reserving never shrinks the slots, and the largest request is remembered.
  void increaseButNotDecreaseMaxLength(size_t n) {
    if (n > aSlots_.size()) aSlots_.resize(n);
    if (n > nLargestReserve_) nLargestReserve_ = n;
  }
  void append(const RWCString& so) {
    if (static_cast<size_t>(nCurrentLength_) >= aSlots_.size()) {
      ++nAppendsBeyondReserve_;
      aSlots_.resize(nCurrentLength_ + 1);
    }
    aSlots_[nCurrentLength_++] = so;
  }
};

TEST(Tokens, SplitAndCount) {
  stringVector tokens;
  // The stale entry shows that getAllTokens starts again from length 0. The growth count is reset
  // so only getAllTokens's own appends are counted.
  tokens.append(RWCString("stale"));
  tokens.nAppendsBeyondReserve_ = 0;
  getAllTokens(RWCString("  a bb\tccc "), tokens);
  ASSERT_EQ(tokens.nCurrentLength_, 3);
  EXPECT_EQ(s(tokens.aSlots_[0]), "a");
  EXPECT_EQ(s(tokens.aSlots_[1]), "bb");
  EXPECT_EQ(s(tokens.aSlots_[2]), "ccc");
  // Zero appends beyond the reserve means getAllTokens reserved room for all three tokens first.
  EXPECT_EQ(tokens.nAppendsBeyondReserve_, 0);
  getAllTokens(RWCString(""), tokens);
  EXPECT_EQ(tokens.nCurrentLength_, 0);

  // Runs of blanks, tabs and newlines all separate tokens, and empty text has none.
  EXPECT_EQ(nGetNumberOfTokens("  a bb "), 2);
  EXPECT_EQ(nGetNumberOfTokens(""), 0);
  EXPECT_EQ(nGetNumberOfTokens("x\ty\nz"), 3);
}

TEST(SmallTextHelpers, TrailingNumbersRestOfLineAndCase) {
  const struct {
    const char* szName;
    int nNumber;
  } aCases[] = {{"Contig12", 12}, {"a007", 7}, {"12", 12}, {"x-5", 5},
                {"Contig", -1},   {"", -1},    {"c2147483647", 2147483647},
                {"c2147483648", -1}};
  for (const auto& c : aCases) EXPECT_EQ(nGetTrailingNumber(RWCString(c.szName)), c.nNumber) << c.szName;

  char szLine[] = "ab \t\n";
  // The text is cut in place, and the return value is its new length.
  EXPECT_EQ(nStripTrailingWhitespace(szLine), 2);
  EXPECT_STREQ(szLine, "ab");
  char szBlanks[] = "   ";
  EXPECT_EQ(nStripTrailingWhitespace(szBlanks), 0);
  EXPECT_STREQ(szBlanks, "");

  const char* szKeyword = "TIME:  value here\n";
  // Blanks after the start position are skipped, and the text stops before the newline. In "
  // \tx\r\n" only the space is skipped, and the '\r' is kept. A start at or past the end gives
  // empty text.
  EXPECT_EQ(s(soGetRestOfLine(szKeyword, 5)), "value here");
  EXPECT_EQ(s(soGetRestOfLine(" \tx\r\n", 0)), "\tx\r");
  EXPECT_EQ(s(soGetRestOfLine("abc", 3)), "");
  EXPECT_EQ(s(soGetRestOfLine("abc", 10)), "");

  char szMixed[] = "acgT-n1";
  // Only letters change case; '-' and digits stay as they are.
  makeUpper(szMixed);
  EXPECT_STREQ(szMixed, "ACGT-N1");
}

}  // namespace
