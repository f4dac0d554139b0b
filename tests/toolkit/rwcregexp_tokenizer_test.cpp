// Views, the tokenizer and regular expressions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rwcregexp.h"
#include "rwcstring.h"
#include "rwctokenizer.h"
#include "toolkitTestHelpers.h"
#include "vek_exception.h"

namespace {

// Walks the tokenizer to its end; the empty token ends the walk.
std::string walk(RWCTokenizer& tok, char cDelimiter = 0) {
  std::string so;
  for (int i = 0; i < 20; ++i) {
    RWCSubString sub = cDelimiter ? tok(cDelimiter) : tok();
    if (sub.length() == 0) return so;
    so += "[" + text(sub) + "]";
  }
  return "no end";
}

TEST(RWCTokenizer, WalksEndOnEmptyToken) {
  struct {
    RWCString so;
    char cDelimiter;
    const char* szTokens;
  } cases[] = {
      {" ab  cd\t", 0, "[ab][cd]"}, {"", 0, ""}, {RWCString(), 0, ""},
      {RWCString("ab\0cd", 5), 0, "[ab][cd]"}, {"a,,b,", ',', "[a][b]"},
      {"2.6.9", '.', "[2][6][9]"}, {"a b,c", ',', "[a b][c]"},
  };
  for (auto& c : cases) {
    RWCTokenizer tok(c.so);
    EXPECT_EQ(walk(tok, c.cDelimiter), c.szTokens);
    // every further call gives the empty view too
    EXPECT_EQ(tok().length(), 0u);
  }
}

TEST(RWCTokenizer, RestTokenNumberAndSkip) {
  RWCTokenizer tok("ab cd ef");
  tok();
  tok();
  EXPECT_EQ(tok.soGetRestOfString(), " ef");
  tok();
  EXPECT_EQ(tok.soGetRestOfString(), "");

  RWCTokenizer tokN(" ab cd");
  EXPECT_EQ(text(tokN.soGetToken(1)), "cd");
  RWCSubString subNone = tokN.soGetToken(2);
  EXPECT_EQ(subNone.length(), 0u);
  EXPECT_EQ(subNone.pString_, nullptr);
  EXPECT_EQ(text(tokN()), "ab");  // the position was not moved

  RWCTokenizer tokS("ab cd");
  tokS.skipOverToken();
  EXPECT_EQ(text(tokS()), "cd");
  tokS.skipOverToken();
  tokS.skipOverToken();
  EXPECT_EQ(tokS().length(), 0u);

  // the views refer to the tokenizer's own copy
  RWCString soLine("xy zz");
  RWCTokenizer tokCopy(soLine);
  soLine = "changed";
  EXPECT_EQ(text(tokCopy()), "xy");
}

TEST(RWCRegexp, MatchIndexContains) {
  RWCRegexp reDigits("[0-9]+");
  RWCString so("abc123def");
  RWCSubString sub = so(reDigits);
  EXPECT_EQ(sub.start(), 3u);
  EXPECT_EQ(sub.length(), 3u);
  EXPECT_EQ(text(sub), "123");
  RWCString soNone("abc");
  EXPECT_EQ(soNone(reDigits).length(), 0u);
  EXPECT_EQ(soNone(reDigits).pString_, &soNone);
  EXPECT_EQ(RWCString()(reDigits).length(), 0u);

  RWCRegexp reEmpty("^$");
  EXPECT_TRUE(RWCString("").bContains(reEmpty));
  EXPECT_FALSE(RWCString().bContains(reEmpty));
  EXPECT_EQ(RWCString("aabbb").index(RWCRegexp("b+")), 2);
  EXPECT_EQ(RWCString("aa").index(RWCRegexp("b+")), -1);
  EXPECT_EQ(RWCString().index(RWCRegexp("b+")), -1);
  // a line feed is an ordinary character
  EXPECT_FALSE(RWCString("a\nb").bContains(RWCRegexp("^b")));
  EXPECT_TRUE(RWCString("AB").bContains(RWCRegexp(RWCString("B$"))));
  EXPECT_FALSE(RWCString("ab").bContains(RWCRegexp("B")));
}

TEST(RWCRegexp, SubstituteAndAssignThroughView) {
  RWCRegexp reHs("^hs");
  RWCString so("hs12");
  so.substitute(reHs, "chr", false);
  EXPECT_EQ(so, "chr12");
  RWCString soX("xhs12");
  soX.substitute(reHs, "chr", false);
  EXPECT_EQ(soX, "xhs12");

  RWCString soPlace("item #### of ####");
  soPlace.substitute(RWCRegexp("####"), "   7", true);
  EXPECT_EQ(soPlace, "item    7 of    7");
  // a replacement that matches again, or a match of zero length, ends
  RWCString soLoop("aa");
  soLoop.substitute(RWCRegexp("a"), "a", true);
  EXPECT_EQ(soLoop, "aa");
  RWCString soStar("b");
  soStar.substitute(RWCRegexp("a*"), "X", true);
  EXPECT_EQ(soStar, "Xb");

  RWCString soView("ab12cd");
  soView(RWCRegexp("[0-9]+")) = "X";
  EXPECT_EQ(soView, "abXcd");
  RWCString soNoMatch("abcd");
  soNoMatch(RWCRegexp("[0-9]+")) = "X";
  EXPECT_EQ(soNoMatch, "Xabcd");
  RWCString soSelf("abcdef");
  soSelf(1, 2) = soSelf.data() + 3;
  EXPECT_EQ(soSelf, "adefdef");
  EXPECT_THROW(RWCSubString() = "x", ProgramLogicError);
}

TEST(RWCRegexp, BadPatternReportsAndThrows) {
  testing::internal::CaptureStderr();
  try {
    RWCRegexp re("(ab%s");
    FAIL();
  } catch (const RWInternalError& e) {
    EXPECT_EQ(std::string(e.getMessage().data())
                  .rfind("File 'rwcregexp.cpp', line 35 RWCRegexp failed in regcomp. ", 0),
              0u);
  }
  std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soErr.rfind("regcomp failed: (ab%s error: ", 0), 0u) << soErr;
}

// A line of a file of name patterns: '*' is any run of characters and every
// other character keeps its meaning. What cannot be compiled, or would take
// too much memory or time, gives null and the reason, with nothing thrown.
TEST(RWCRegexp, PatternsOfAUsersLine) {
  const struct {
    std::string soLine;
    const char* szMatches;  // a name it matches (or empty)
    const char* szWhyNot;   // the start of the reason when refused
  } aCases[] = {
      {"a.c1*", "aXc1.b1", nullptr},
      {"[ab]x{2,3}+*", "bxxxxx", nullptr},
      {"(ab|cd)+", "abcdab", nullptr},
      {"name[1(+", "", ""},
      {"nu" + std::string(1, '\0') + "l*", "", "it holds a NUL byte"},
      {"(a)\\1*", "", "it refers back to a group"},
      {"r" + std::string(40, '+') + "re", "", "it would take too much memory"},
      {"a{1000}{1000}", "", "it would take too much memory"},
      {"(a{400}){400}", "", "it would take too much memory"},
      {"*+++y++peIc?", "", "it would take too much memory"},
      {"((a*)+)?", "", "it would take too much memory"},
      {std::string(150, '(') + "a" + std::string(150, ')'), "", "it would take too much memory"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.soLine);
    RWCString soWhyNot = "unchanged";
    std::unique_ptr<RWCRegexp> p(
        RWCRegexp::pNewOrNull(soAnchoredPatternFromWildcards(RWCString(c.soLine.data(), c.soLine.size())), soWhyNot));
    if (!c.szWhyNot) {
      ASSERT_TRUE(p);
      EXPECT_EQ(std::string(soWhyNot.data()), "");
      EXPECT_TRUE(RWCString(c.szMatches).bContains(*p));
      EXPECT_FALSE(RWCString(std::string(c.szMatches).substr(1).c_str()).bContains(*p));  // anchored
    } else {
      EXPECT_FALSE(p);
      EXPECT_EQ(std::string(soWhyNot.data()).rfind(c.szWhyNot, 0), 0u) << soWhyNot.data();
      EXPECT_NE(std::string(soWhyNot.data()), "");
    }
  }
  // the line's own report names the file, the line and the reason
  testing::internal::CaptureStderr();
  EXPECT_EQ(pNewPatternOfLineOrNull("name[1(+", "order.txt", 4), nullptr);
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soErr.rfind("line 4 of order.txt does not give a pattern (", 0), 0u) << soErr;
  EXPECT_NE(soErr.find("), so it is passed over: name[1(+\n"), std::string::npos) << soErr;
}

}  // namespace
