/*
 * Tests vector types built for strings, ints and bits. The string vector tracks in bSorted_
 * whether it is sorted: its own append clears the flag and its searches sort first and then set
 * it; it also offers a prefix search, duplicate removal and a string comparator. The int vector
 * adds a predecessor search, a comparator and concatenation with operator+. The bit vector packs
 * flags into an unsigned char base vector, addresses them from an offset, and keeps its bit masks
 * in static tables.
 */
#include "containerTestSupport.h"
#include "rwcstring.h"
#include "vekValOrderedVectorOfInt.h"
#include "vekValOrderedVectorOfRWCString.h"
#include "vekValVectorOfBool.h"

namespace {

vekValOrderedVectorOfRWCString stringsOf(std::initializer_list<const char*> texts) {
  // Capacity 64; the appends go through the subclass append, so bSorted_ starts false.
  vekValOrderedVectorOfRWCString v(64, "");
  for (const char* sz : texts) v.append(sz);
  return v;
}

// Copies each string's text so that whole sequences can be compared.
std::vector<std::string> aTextsOf(const vekValOrderedVectorOfRWCString& v) {
  std::vector<std::string> a;
  for (int i = 0; i < v.length(); ++i) a.push_back(v[size_t(i)].data());
  return a;
}

TEST(vekValOrderedVectorOfRWCString, SortsOnlyAfterItsOwnAppend) {
  vekValOrderedVectorOfRWCString v = stringsOf({"f", "b", "d"});
  EXPECT_FALSE(v.bSorted_);
  // The search sorts first, giving b, d, f, and then finds c's successor d at index 1.
  EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor("c"), 1);
  EXPECT_TRUE(v.bSorted_);
  EXPECT_EQ(aTextsOf(v), (std::vector<std::string>{"b", "d", "f"}));
  // Changes made through the base leave the flag alone: no sort happens.
  v[0] = "z";
  // With the flag still set, the search runs over the unsorted z, d, f and reports index 2.
  EXPECT_EQ(v.nFindIndexOfMatchOrPredecessor("z"), 2);
  EXPECT_EQ(v[0], RWCString("z"));
  // The subclass append clears the flag, so the next search sorts to a, d, f, z.
  v.append("a");
  EXPECT_FALSE(v.bSorted_);
  EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor("a"), 0);
  EXPECT_EQ(aTextsOf(v), (std::vector<std::string>{"a", "d", "f", "z"}));

  // The copy carries over the set flag.
  vekValOrderedVectorOfRWCString copy(v);
  EXPECT_TRUE(copy.bSorted_);
}

TEST(vekValOrderedVectorOfRWCString, SuccessorAndPredecessorSearches) {
  vekValOrderedVectorOfRWCString v = stringsOf({"b", "d", "f"});
  struct Case {
    const char* szKey;
    int successor, predecessor;
  } cases[] = {{"a", 0, -1}, {"c", 1, 0}, {"d", 1, 1}, {"e", 2, 1}, {"g", -1, 2}, {"z", -1, 2}};
  // Over b, d, f, a key between two strings gets the later one as successor and the earlier one as
  // predecessor; a key beyond either end gives -1.
  for (auto& c : cases) {
    EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(c.szKey), c.successor) << c.szKey;
    EXPECT_EQ(v.nFindIndexOfMatchOrPredecessor(c.szKey), c.predecessor) << c.szKey;
  }
  vekValOrderedVectorOfRWCString ties = stringsOf({"a", "b", "b", "b", "c"});
  // Here a run of equal strings gives its first index as successor and its last index as
  // predecessor.
  EXPECT_EQ(ties.nFindIndexOfMatchOrSuccessor("b"), 1);
  EXPECT_EQ(ties.nFindIndexOfMatchOrPredecessor("b"), 3);
  vekValOrderedVectorOfRWCString empty;
  EXPECT_EQ(empty.nFindIndexOfMatchOrSuccessor("b"), -1);
  EXPECT_EQ(empty.nFindIndexOfMatchOrPredecessor("b"), -1);
}

TEST(vekValOrderedVectorOfRWCString, PrefixSearchFindsAPrefixWheneverOneIsPresent) {
  struct Case {
    std::initializer_list<const char*> strings;
    const char* szKey;
    int nExpected;
  } cases[] = {
      {{"abc", "xy"}, "abcdef", 0},
      {{"abc", "xy"}, "xyz", 1},
      {{"abc", "xy"}, "ab", -1},
      {{"abc", "xy"}, "b", -1},
      {{"ab", "abc"}, "abcd", 0},
      {{"", "q"}, "anything", 0},
      {{}, "a", -1},
      // a string sorting between the prefix and the key used to hide it
      {{"0", "a", "ab", "b", "c"}, "ac", 1},
      {{"read1", "read10x", "read2"}, "read1y", 0},
      {{"con", "cona", "conb", "conc", "cond", "cone"}, "conz", 0},
  };
  // nFindIndexOfFirstMatch returns the index of a stored string that is a prefix of the key: abc
  // matches abcdef, but abc does not match ab. read10x sorts between read1 and read1y, and five
  // con strings lie between con and conz, yet the prefix at index 0 is still found in both cases.
  for (auto& c : cases) {
    vekValOrderedVectorOfRWCString v = stringsOf(c.strings);
    EXPECT_EQ(v.nFindIndexOfFirstMatch(c.szKey), c.nExpected) << c.szKey;
  }
}

TEST(vekValOrderedVectorOfRWCString, RemoveDuplicates) {
  vekValOrderedVectorOfRWCString v = stringsOf({"b", "a", "b", "b"});
  // removeDuplicates reports the first descending pair on stderr with both texts, then keeps one
  // of each string in sorted order, a then b, and the capacity stays 64.
  testing::internal::CaptureStderr();
  v.removeDuplicates();
  std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soErr, "Elements 0 (b) and 1 (a) are out of order\n");
  EXPECT_EQ(aTextsOf(v), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(v.capacity(), 64);

  // A string that happens to read like an internal marker is data like any other.
  vekValOrderedVectorOfRWCString marked = stringsOf({"@mIsSing$%^+value8!", "x", "x", "@mIsSing$%^+value8!"});
  testing::internal::CaptureStderr();
  // Duplicates are removed the same way whatever their text, leaving one of each.
  marked.removeDuplicates();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(aTextsOf(marked), (std::vector<std::string>{"@mIsSing$%^+value8!", "x"}));

  vekValOrderedVectorOfRWCString one = stringsOf({"q"});
  // A single element and an empty vector come through unchanged.
  one.removeDuplicates();
  EXPECT_EQ(aTextsOf(one), (std::vector<std::string>{"q"}));
  vekValOrderedVectorOfRWCString none;
  none.removeDuplicates();
  EXPECT_EQ(none.length(), 0);
}

TEST(vekValOrderedVectorOfRWCString, CompareStrings) {
  RWCString a("a"), b("b"), a2("a");
  // Takes RWCString pointers and returns -1, 1 or 0.
  EXPECT_EQ(vekValOrderedVectorOfRWCString::nCompareStrings(&a, &b), -1);
  EXPECT_EQ(vekValOrderedVectorOfRWCString::nCompareStrings(&b, &a), 1);
  EXPECT_EQ(vekValOrderedVectorOfRWCString::nCompareStrings(&a, &a2), 0);
}

vekValOrderedVectorOfInt intsOf(std::initializer_list<int> values) {
  vekValOrderedVectorOfInt v;
  for (int n : values) v.append(n);
  return v;
}

std::vector<int> aTextsOf(const vekValOrderedVectorOfInt& v) {
  std::vector<int> a;
  for (int i = 0; i < v.length(); ++i) a.push_back(v[size_t(i)]);
  return a;
}

TEST(vekValOrderedVectorOfInt, SortSearchAndConcatenate) {
  // Only 9 before 5 is out of order; the equal 5s are not reported.
  vekValOrderedVectorOfInt v = intsOf({9, 5, 5});
  testing::internal::CaptureStdout();
  EXPECT_FALSE(v.bIsSorted());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Elements 0 and 1 are out of order \n");
  v.resort();
  EXPECT_EQ(aTextsOf(v), (std::vector<int>{5, 5, 9}));
  struct Case {
    int n, nExpected;
  } cases[] = {{4, -1}, {5, 1}, {8, 1}, {9, 2}, {100, 2}};
  // The predecessor search returns the last element not greater than the key: 5 gives 1, the
  // second 5, and 8 also gives 1, while 4 lies below every element.
  for (auto& c : cases) EXPECT_EQ(v.nFindIndexOfMatchOrPredecessor(c.n), c.nExpected) << c.n;
  EXPECT_EQ(vekValOrderedVectorOfInt().nFindIndexOfMatchOrPredecessor(1), -1);

  int a = 1, b = 2;
  EXPECT_EQ(vekValOrderedVectorOfInt::cmp(&a, &b), -1);
  EXPECT_EQ(vekValOrderedVectorOfInt::cmp(&b, &a), 1);
  EXPECT_EQ(vekValOrderedVectorOfInt::cmp(&a, &a), 0);

  vekValOrderedVectorOfInt x = intsOf({1, 2}), y = intsOf({3});
  // operator+ returns a new vector and leaves both operands as they were, even when both are x.
  EXPECT_EQ(aTextsOf(x + y), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(aTextsOf(vekValOrderedVectorOfInt() + y), (std::vector<int>{3}));
  EXPECT_EQ(aTextsOf(x + x), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(aTextsOf(x), (std::vector<int>{1, 2}));
}

TEST(vekValVectorOfBool, BitsFromTheOffset) {
  // Ten bits at positions 1..10, so the derived nCurrentLength_ is 10 while the unsigned char base
  // holds 2 bytes.
  vekValVectorOfBool v(10, 1, "aIsLowQuality");
  EXPECT_EQ(v.nCurrentLength_, 10);
  EXPECT_EQ(v.vekValVector<unsigned char>::nCurrentLength_, 2);
  for (unsigned long i = 1; i <= 10; ++i) EXPECT_FALSE(v[i]);
  // Position 9 is offset 8 from the start, which is bit 0 of byte 1, so that byte becomes 1.
  v.setValue(9, true);
  EXPECT_EQ(v.vekValVector<unsigned char>::operator[](1L), 1);
  v.setValue(10, true);
  v.setValue(1, true);
  v.setValue(9, false);
  EXPECT_TRUE(v[1]);
  EXPECT_FALSE(v[9]);
  EXPECT_TRUE(v[10]);
  // After position 9 is cleared, byte 1 holds only position 10 as bit 1, value 2.
  EXPECT_EQ(v.vekValVector<unsigned char>::operator[](1L), 2);

  // Position 0 lies below the offset and position 11 past the last bit; both throw with the
  // vector's name.
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { v[0]; }),
            "File 'vekValVectorOfBool', line 75 In vekValVectorOfBool::operator[] ( 0 ) out of bounds with "
            "nCurrentLength_ = 10 name: aIsLowQuality");
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { v.setValue(11, true); }),
            "File 'vekValVectorOfBool', line 98 In vekValVectorOfBool::setValue( 11, 1) out of bounds with "
            "nCurrentLength_ = 10 name: aIsLowQuality");
  // Each set mask is a single bit, 1 << k, and each clear mask is its complement within a byte.
  EXPECT_EQ(vekValVectorOfBool::ucSetBitMasks_[7], 128);
  EXPECT_EQ(vekValVectorOfBool::ucClearBitMasks_[0], 254);
  // setMasks can be called again and leaves the same values.
  vekValVectorOfBool::setMasks();
  EXPECT_EQ(vekValVectorOfBool::ucClearBitMasks_[7], 127);

  vekValVectorOfBool none(0, 1, "none");
  // With zero bits, every position is out of range.
  EXPECT_THROW(none[1], RWInternalError);
}

}  // namespace
