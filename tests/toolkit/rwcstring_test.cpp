/*
 * Pins how RWCString stores text: the capacity in nMaxLength_ that each constructor, assignment
 * and append leaves, and the growth amounts. It also checks that bounds and argument errors throw
 * RWInternalError or ProgramLogicError with exact messages, and covers comparison, qsort ordering
 * and stream output. Tests read szData_ and nMaxLength_ directly, so they fix the allocation
 * policy as well as the visible text. messageOf lets each error case compare the whole message
 * text.
 */
#include "rwcstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sstream>
#include <string>

#include "vek_exception.h"

namespace {

// Runs f, which must throw E, and returns the exception's message.
template <class E, class F>
std::string messageOf(F f) {
  // A matching exception returns its message at once. Falling through records a failure and
  // returns "", so the caller's comparison fails too. Any other exception type escapes to the test
  // framework.
  try {
    f();
  } catch (const E& e) {
    return e.getMessage().data();
  }
  ADD_FAILURE() << "no exception thrown";
  return "";
}

// A default string has no buffer, yet data() still yields "". Constructing from "" allocates a
// buffer of capacity 0, while copying an empty string gives no buffer again. Copies and view
// copies get capacity equal to the length, not the source's: 3 after the source grew to 20, 2 for
// a two-character view.
TEST(RWCStringStorage, CapacityAfterEachWayOfMaking) {
  RWCString soDefault;
  EXPECT_EQ(soDefault.szData_, nullptr);
  EXPECT_EQ(soDefault.nMaxLength_, 0);
  EXPECT_STREQ(soDefault.data(), "");

  RWCString soEmptyText("");
  EXPECT_NE(soEmptyText.szData_, nullptr);
  EXPECT_EQ(soEmptyText.nMaxLength_, 0);
  RWCString soCopyOfEmpty(soEmptyText);
  EXPECT_EQ(soCopyOfEmpty.szData_, nullptr);

  // Built from '\0', the string has length 1. It compares equal to "" as C text, but not to a
  // default string.
  RWCString soNul('\0');
  EXPECT_EQ(soNul.length(), 1);
  EXPECT_EQ(soNul.nMaxLength_, 1);
  EXPECT_FALSE(soNul == soDefault);
  EXPECT_TRUE(soNul == "");

  RWCString soCopies('x', 4);
  EXPECT_EQ(soCopies, "xxxx");
  EXPECT_EQ(soCopies.nMaxLength_, 4);

  RWCString soCounted("a\0b", 3);
  EXPECT_EQ(soCounted.length(), 3);
  EXPECT_EQ(soCounted[2], 'b');

  RWCString soGrown("abc");
  soGrown.increaseMaxLength(20);
  RWCString soCopy(soGrown);
  EXPECT_EQ(soCopy.nMaxLength_, 3);

  RWCString soRoom(static_cast<size_t>(40));
  EXPECT_EQ(soRoom.length(), 0);
  EXPECT_EQ(soRoom.nMaxLength_, 40);

  RWCString soFromView(soGrown(1, 2));
  EXPECT_EQ(soFromView, "bc");
  EXPECT_EQ(soFromView.nMaxLength_, 2);
  RWCString soFromEmptyView(soGrown(3, 0));
  EXPECT_EQ(soFromEmptyView.szData_, nullptr);
}

// The long constructor always reserves 15 characters, so a 15-digit value fits and 10^15 with 16
// digits throws. For the double form the width works as in printf: 6 right-aligns to "   1.5", -5
// left-aligns to "2.5  ". A width of 16 exceeds the fixed 15 and throws.
TEST(RWCStringStorage, NumberTexts) {
  struct {
    long l;
    const char* sz;
  } longs[] = {{3000000000L, "3000000000"}, {-2147483649L, "-2147483649"},
               {999999999999999L, "999999999999999"}, {0, "0"}, {-7, "-7"}};
  for (const auto& c : longs) {
    RWCString so(c.l);
    EXPECT_EQ(so, c.sz);
    EXPECT_EQ(so.nMaxLength_, 15);
  }
  EXPECT_EQ(messageOf<RWInternalError>([] { RWCString so(1000000000000000L); }),
            "File 'rwcstring.cpp', line 201 number was too large for memory in "
            "RWCString::RWCString( const long 1000000000000000");

  EXPECT_EQ(RWCString(1.5, 6), "   1.5");
  EXPECT_EQ(RWCString(2.0, 0), "2");
  EXPECT_EQ(RWCString(2.5, -5), "2.5  ");
  EXPECT_EQ(messageOf<RWInternalError>([] { RWCString so(1.5, 16); }),
            "File 'rwcstring.cpp', line 231 number was too large for memory in "
            "RWCString::RWCString( const double 1.5, const int 16 but nMaxLength_ = 15");
}

// Assignment reuses the buffer when the text fits (20 stays 20), grows to exactly 25 for 25
// characters, and keeps a non-null buffer of 25 after assigning "". Assigning from its own view,
// itself, or a pointer into its own text must read the source before overwriting.
TEST(RWCStringStorage, AssignmentKeepsCapacity) {
  RWCString so(static_cast<size_t>(20));
  so = "abc";
  EXPECT_EQ(so.nMaxLength_, 20);
  so = RWCString('y', 25);
  EXPECT_EQ(so.nMaxLength_, 25);
  so = "";
  EXPECT_EQ(so.nMaxLength_, 25);
  EXPECT_NE(so.szData_, nullptr);
  EXPECT_EQ(so.length(), 0);

  RWCString soText("abcdef");
  soText = soText(2, 3);
  EXPECT_EQ(soText, "cde");
  soText = soText;
  EXPECT_EQ(soText, "cde");
  // a pointer into its own text
  soText = soText.data() + 1;
  EXPECT_EQ(soText, "de");
}

// Growth gives three times the new length in the first two cases: "ab" appended to nothing gives
// 3×2=6, and 10 characters plus one give 3×11=33. Empty appends to a default string allocate
// nothing. Appending zero copies to "abcd" still moves capacity from 4 to 15.
TEST(RWCStringStorage, GrowthRule) {
  RWCString so;
  so.append("ab");
  EXPECT_EQ(so.nMaxLength_, 6);
  EXPECT_EQ(so.length(), 2);

  RWCString soTen('x', 10);
  soTen.append('y');
  EXPECT_EQ(soTen.nMaxLength_, 33);

  RWCString soNone;
  soNone.append("");
  soNone += RWCString();
  EXPECT_EQ(soNone.szData_, nullptr);

  RWCString soFull("abcd");
  soFull.appendLotsOfCopies('z', 0);
  EXPECT_EQ(soFull.nMaxLength_, 15);
  EXPECT_EQ(soFull, "abcd");

  RWCString soA("ab"), soB("cde");
  RWCString soSum = soA + soB;
  EXPECT_EQ(soSum, "abcde");
  EXPECT_EQ(soSum.nMaxLength_, 6);
  EXPECT_EQ(soA + -7, "ab-7");
  EXPECT_EQ(soA + 'c', "abc");
  EXPECT_EQ("x" + soA + "y", "xaby");
}

// Appending or inserting text taken from the string itself must copy the source before the buffer
// changes. Here "xyz" plus "yz" gives "xyzyz", and inserting "yz" at 0 gives "yzxyzyz".
TEST(RWCStringStorage, AppendingToItself) {
  RWCString so("abc");
  so += so;
  EXPECT_EQ(so, "abcabc");
  so.append(so);
  EXPECT_EQ(so, "abcabcabcabc");
  RWCString soTight("xyz");
  soTight.append(soTight.data() + 1);
  EXPECT_EQ(soTight, "xyzyz");
  soTight.insert(0, soTight.data() + 3);
  EXPECT_EQ(soTight, "yzxyzyz");
}

// Each one-character append is preceded by a request for one more slot. The test pins the final
// capacity at 200001, one above the length.
TEST(RWCStringStorage, ManyAppendsStayLinear) {
  RWCString so;
  for (int i = 0; i < 200000; ++i) {
    so.increaseMaxLengthIfNecessary(1);
    so.appendFormat("%c", 'a' + i % 26);
  }
  EXPECT_EQ(so.length(), 200000);
  EXPECT_EQ(so[25], 'z');
  EXPECT_EQ(so.nMaxLength_, 200001);
}

// increaseMaxLength sets the capacity exactly, and may lower it to the length but not below. A
// lower request throws and leaves capacity as it was. With length 10 and capacity 15, asking for 5
// more gives 16, and repeating the request changes nothing. increaseMaxLength(0) on a default
// string creates an empty text.
TEST(RWCStringStorage, CapacityRequests) {
  RWCString so('x', 10);
  so.increaseMaxLength(15);
  so.increaseMaxLengthIfNecessary(5);
  EXPECT_EQ(so.nMaxLength_, 16);
  so.increaseMaxLengthIfNecessary(5);
  EXPECT_EQ(so.nMaxLength_, 16);
  so.increaseMaxLength(10);
  EXPECT_EQ(so.nMaxLength_, 10);
  EXPECT_EQ(messageOf<RWInternalError>([&] { so.increaseMaxLength(9); }),
            "File 'rwcstring.cpp', line 1482 in RWCString::increaseMaxLength, cannot decrease "
            "memory to 9 since this is below the current size of 10");
  EXPECT_EQ(so.nMaxLength_, 10);
  so.increaseButNotDecreaseMaxLength(5);
  EXPECT_EQ(so.nMaxLength_, 10);

  RWCString soNone;
  soNone.increaseMaxLength(0);
  ASSERT_NE(soNone.szData_, nullptr);
  EXPECT_STREQ(soNone.szData_, "");
}

// Both the const and non-const operator[] reject position == length and size_t(-1), naming the
// length and position in the message. A negative int and index 0 of a default string throw too. A
// view may start at the end only with length 0.
TEST(RWCStringStorage, BoundsErrors) {
  RWCString so("abc");
  const RWCString& soConst = so;
  EXPECT_EQ(soConst[2], 'c');
  so[0] = 'A';
  EXPECT_EQ(so, "Abc");
  struct {
    size_t nPos;
    const char* szConst;
    const char* szRef;
  } cases[] = {
      {3, "File 'rwcstring.cpp', line 420 past end of array in RWCString[].  array length = 3 position requested: 3",
       "File 'rwcstring.cpp', line 433 past end of array in RWCString[]&.  array length = 3 position requested: 3"},
      {static_cast<size_t>(-1),
       "File 'rwcstring.cpp', line 420 past end of array in RWCString[].  array length = 3 position "
       "requested: 18446744073709551615",
       "File 'rwcstring.cpp', line 433 past end of array in RWCString[]&.  array length = 3 position "
       "requested: 18446744073709551615"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(messageOf<RWInternalError>([&] { (void)soConst[c.nPos]; }), c.szConst);
    EXPECT_EQ(messageOf<RWInternalError>([&] { so[c.nPos] = 'q'; }), c.szRef);
  }
  int nMinusOne = -1;
  EXPECT_THROW(so[nMinusOne], RWInternalError);
  EXPECT_THROW(RWCString()[0], RWInternalError);

  EXPECT_EQ(so(3, 0).length(), 0u);
  EXPECT_EQ(RWCString(so(0, 3)), "Abc");
  EXPECT_EQ(messageOf<RWInternalError>([&] { so(3, 1); }),
            "File 'rwcstring.cpp', line 459  RWCString :: operator()( size_t nStart, size_t nLength ) "
            "had out of bounds arguments.  nStart = 3 and nLength = 1 while current length = 3");

  // A negative offset counts back from the end: -1 is the last character, -3 the first of three. A
  // default string returns NUL. Offset 0, or one reaching before the start, fails an assertion
  // that surfaces as ProgramLogicError.
  EXPECT_EQ(so.cGetLastChar(-1), 'c');
  EXPECT_EQ(so.cGetLastChar(-3), 'A');
  EXPECT_EQ(so.cGetLastChar(), 'c');
  EXPECT_EQ(RWCString().cGetLastChar(), '\0');
  const char* szAssert =
      "rwcstring.cpp:283 Failed assertion '0 <= nCharPos && nCharPos < nCurrentLength_' \n";
  EXPECT_EQ(messageOf<ProgramLogicError>([&] { so.cGetLastChar(0); }), szAssert);
  EXPECT_EQ(messageOf<ProgramLogicError>([&] { so.cGetLastChar(-4); }), szAssert);
}

// insert at the length appends, at 0 prepends, and with "" changes nothing; past the length it
// throws. appendFormat never grows the buffer: it may fill a capacity of 6 exactly, but one more
// character throws InputDataError. On a default string, empty output passes and any output throws.
TEST(RWCStringStorage, InsertAndAppendFormat) {
  RWCString so("abc");
  so.insert(3, "d");
  so.insert(0, "_");
  so.insert(2, "");
  EXPECT_EQ(so, "_abcd");
  EXPECT_EQ(messageOf<RWInternalError>([&] { so.insert(6, "xy"); }),
            "File 'rwcstring.cpp', line 1527  RWCString::insert(6, xy) gave error since "
            "nCurrentLength_ is 5 for string _abcd");

  RWCString soRoom(static_cast<size_t>(6));
  soRoom.appendFormat("%d-%s", 12, "abc");
  EXPECT_EQ(soRoom, "12-abc");
  EXPECT_EQ(soRoom.length(), soRoom.nMaxLength_);
  EXPECT_EQ(messageOf<InputDataError>([&] { soRoom.appendFormat("%c", 'x'); }),
            "appendFormat nCurrentLength_ > nMaxLength_\n");
  RWCString soNone;
  soNone.appendFormat("%s", "");
  EXPECT_THROW(soNone.appendFormat("x"), InputDataError);
}

// A default string equals "" and an empty string, and % is equality ignoring case. Comparing two
// RWCStrings checks every byte, even past a NUL, while comparing with C text stops at the NUL.
// Bytes compare unsigned, so a byte above 127 sorts after letters. The qsort comparator puts a
// default string before "b" and equal to an empty one. Stream output stops at a NUL, so "x\0y"
// prints "x".
TEST(RWCStringComparison, Table) {
  RWCString soNone;
  RWCString soEmpty("");
  RWCString soAbc("abc");
  EXPECT_TRUE(soNone == "");
  EXPECT_TRUE(soNone < "a");
  EXPECT_TRUE(soNone == soEmpty);
  EXPECT_TRUE(soNone % soEmpty);
  EXPECT_TRUE(soNone % "");
  EXPECT_FALSE(soNone % "a");
  EXPECT_TRUE(soAbc % "ABC");
  EXPECT_TRUE("aBc" % soAbc);
  EXPECT_TRUE(soAbc % RWCString("AbC"));
  EXPECT_FALSE(soAbc % RWCString("abcd"));
  EXPECT_TRUE(RWCString("a\0b", 3) != RWCString("a\0c", 3));
  EXPECT_TRUE(RWCString("a\0b", 3) == "a");
  EXPECT_TRUE(soAbc < RWCString("abd"));
  EXPECT_TRUE(soAbc < "abcd");
  EXPECT_TRUE("ab" < soAbc);
  EXPECT_TRUE(RWCString("\xe9") > soAbc);  // bytes compare unsigned
  EXPECT_TRUE(soAbc <= "abc" && soAbc >= "abc" && soAbc != "ab");

  RWCString soB("b");
  EXPECT_EQ(nCompareRWCStringsForQSort(&soNone, &soB), -1);
  EXPECT_EQ(nCompareRWCStringsForQSort(&soB, &soEmpty), 1);
  EXPECT_EQ(nCompareRWCStringsForQSort(&soNone, &soEmpty), 0);
  EXPECT_LT(nCompareRWCStringsForQSort(&soAbc, &soB), 0);

  std::ostringstream os;
  os << soNone << RWCString("x\0y", 3) << soAbc;
  EXPECT_EQ(os.str(), "xabc");
}

}  // namespace
