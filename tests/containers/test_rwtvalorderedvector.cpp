/*
 * Checks the ordered value vector and its one-based offset variant through their public behaviour:
 * capacity growth, exact and ignored resizes, insertion, removal, search, reversal, substring
 * extraction and copying. Several tests set nCurrentLength_ directly so they can read slots past
 * the logical end, which shows what removals and length changes leave behind in storage. Bounds
 * failures are checked by their exact message text through thrownMessage, and each of those tests
 * also confirms that the failing call left the contents as they were. Small helpers build vectors
 * from literal lists and copy the contents into std::vector so that expectations compare whole
 * sequences.
 */
#include <functional>

#include "containerTestSupport.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

namespace {

// Appends 0, 1, ..., nAppends-1 and records the capacity after each call, so the result has one
// entry per append and the vector afterwards holds those same values in order.
std::vector<int> capacitiesAfterAppends(RWTValOrderedVector<int>& v, int nAppends) {
  std::vector<int> a;
  for (int i = 0; i < nAppends; ++i) {
    v.append(i);
    a.push_back(v.capacity());
  }
  return a;
}

// Reads only the first length() slots; the tests reach slots beyond the logical end by first
// raising nCurrentLength_.
std::vector<int> contents(const RWTValOrderedVector<int>& v) {
  std::vector<int> a;
  for (int i = 0; i < v.length(); ++i) a.push_back(v[size_t(i)]);
  return a;
}

// Builds by repeated append, so the elements keep the order of the list.
RWTValOrderedVector<int> vectorOf(std::initializer_list<int> values) {
  RWTValOrderedVector<int> v;
  for (int n : values) v.append(n);
  return v;
}

TEST(RWTValOrderedVector, GrowthFollowsTheCapacityRule) {
  RWTValOrderedVector<int> vDefault;
  // With the default growth factor the capacity rises by exactly one per append over these four
  // calls, so it stays equal to the length.
  EXPECT_EQ(capacitiesAfterAppends(vDefault, 4), (std::vector<int>{1, 2, 3, 4}));
  RWTValOrderedVector<int> vDoubling;
  // With a factor of 1.0 the expected capacities run 1, 3, 7, 15: each time the array is full, the
  // new capacity is twice the old one plus one.
  vDoubling.fGrowthFactor_ = 1.0;
  EXPECT_EQ(capacitiesAfterAppends(vDoubling, 8), (std::vector<int>{1, 3, 3, 7, 7, 7, 7, 15}));
  // Each reallocation must carry the existing elements across, so all eight values survive in
  // order.
  EXPECT_EQ(contents(vDoubling), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(RWTValOrderedVector, BoundsFaultsNameTheOperation) {
  // Starts with capacity 0 and the name aBases, which the expected messages show for the non-const
  // operator[] and for insertAt, but not for the const operator[] or for removeAt.
  RWTValOrderedVector<int> v(0, "aBases");
  v.append(5);
  v.append(6);
  const RWTValOrderedVector<int>& cv = v;
  // An empty vector with room for four, so the removeLast and last failures come from the length
  // and not from missing storage.
  RWTValOrderedVector<int> empty(4, "empty");
  struct Case {
    std::function<void()> f;
    const char* szExpected;
  } cases[] = {
      {[&] { v[2]; },
       "File 'rwtvalorderedvector', line 149  RWTValOrderedVector::operator[] with nCurrentLength_ = 2 out "
       "of bounds with nIndex = 2 name = aBases"},
      {[&] { cv[size_t(-1)]; },
       "File 'rwtvalorderedvector', line 163  RWTValOrderedVector::operator[] with nCurrentLength_ = 2 out "
       "of bounds with nIndex = 18446744073709551615"},
      {[&] { v.insertAt(3, 1); },
       "File 'rwtvalorderedvector', line 101 RWTValOrderedVector::insertAt( 3 is out of bounds since array "
       "has 2 elements.  Name: aBases"},
      {[&] { v.removeAt(2); },
       "File 'rwtvalorderedvector', line 214 RWTValOrderedVector::removeAt( 2 ) had subscript out of bounds "
       "since nCurrentLength_ = 2"},
      {[&] { empty.removeLast(); },
       "File 'rwtvalorderedvector', line 226 RWTValOrderedVector::removeLast() for an array with 0 "
       "elements"},
  };
  // Each case must throw RWInternalError with the exact text: index 2 equals the length and so
  // lies outside, size_t(-1) prints as the full 64-bit maximum, insertAt at 3 lies past the append
  // position 2, and removeLast is refused on zero elements.
  for (auto& c : cases) EXPECT_EQ(thrownMessage<RWInternalError>(c.f), c.szExpected);
  // None of the failed calls changed the vector.
  EXPECT_EQ(contents(v), (std::vector<int>{5, 6}));
  // last on an empty vector throws InputDataError rather than RWInternalError, with the vector's
  // name and a trailing newline.
  EXPECT_EQ(thrownMessage<InputDataError>([&] { empty.last(); }),
            "RWTValOrderedVector::last called for 0 length array empty\n");
}

TEST(RWTValOrderedVector, ResizeKeepsElementsAndIgnoresRequestsBelowTheLength) {
  // Initial capacity 2; the third append grows it to 3 under the default rule.
  RWTValOrderedVector<RWCString> v(2);
  v.append("a");
  v.append("b");
  v.append("c");
  // A request below the current length of 3 is ignored, so the capacity stays 3.
  v.resize(1);
  EXPECT_EQ(v.capacity(), 3);
  v.resize(10);
  EXPECT_EQ(v.capacity(), 10);
  // Shrinking to exactly the length is accepted and keeps all three strings.
  v.resize(3);
  EXPECT_EQ(v.capacity(), 3);
  EXPECT_EQ(v[2], RWCString("c"));
  // Only growth is honoured here, and 2 is below the capacity, so nothing changes.
  v.increaseButNotDecreaseMaxLength(2);
  EXPECT_EQ(v.capacity(), 3);
  // When more room is needed this grows beyond the request: asking for 4 at capacity 3 gives 7.
  v.increaseMaxLengthIfNecessary(4);
  EXPECT_EQ(v.capacity(), 7);
  // Slots that received no element hold the default value.
  v.nCurrentLength_ = 7;
  EXPECT_EQ(v[6], RWCString());
}

// A vector that tells how many slots it holds.
struct slotCountingVector : RWTValOrderedVector<RWCString> {
  // Exposes nAllocated_, which the test compares with capacity() after each exact resize.
  size_t nSlots() const { return nAllocated_; }
};

TEST(RWTValOrderedVector, ResizeExactlyGrowsToJustTheRoomAskedAndKeepsElements) {
  slotCountingVector v;
  for (const char* sz : {"a", "b", "c", "d"}) v.append(sz);
  // Four appends under the default rule leave nBefore slots; the test holds for any value of it.
  const size_t nBefore = v.nSlots();
  // Asks for one slot more than is allocated and gets exactly that many, with the four elements
  // kept.
  v.resizeExactly(nBefore + 1);
  EXPECT_EQ(v.nSlots(), nBefore + 1);  // resize would take half as much again
  EXPECT_EQ(v.capacity(), int(nBefore) + 1);
  EXPECT_EQ(v.length(), 4);
  EXPECT_EQ(v[3], RWCString("d"));
  v.resizeExactly(2);  // below the length: ignored
  EXPECT_EQ(v.capacity(), int(nBefore) + 1);
  // Lengthening to the new capacity fills only the one added slot with the given value, needs no
  // new allocation, and leaves the earlier elements as they were.
  v.increaseCurrentLength(size_t(nBefore) + 1, RWCString("*"));
  EXPECT_EQ(v.nSlots(), nBefore + 1);
  EXPECT_EQ(v[0], RWCString("a"));
  EXPECT_EQ(v[size_t(nBefore)], RWCString("*"));
}

TEST(RWTValOrderedVector, RemovalLeavesTheFormerLastBehindTheEnd) {
  RWTValOrderedVector<int> v = vectorOf({1, 2, 3, 4});
  // removeAt returns the removed element and shifts the later ones left, leaving {1, 3, 4}.
  EXPECT_EQ(v.removeAt(1), 2);
  EXPECT_EQ(contents(v), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(v.removeLast(), 4);
  EXPECT_EQ(v.last(), 3);
  // Raising the length back over the removed tail shows that slot 3 still holds 4: removal does
  // not clear the vacated slot.
  v.nCurrentLength_ = 4;
  EXPECT_EQ(contents(v), (std::vector<int>{1, 3, 4, 4}));
  v.nCurrentLength_ = 2;
  // With length 2, growing to 4 overwrites slots 2 and 3 with 9, whatever they held before.
  v.increaseCurrentLength(4, 9);
  EXPECT_EQ(contents(v), (std::vector<int>{1, 3, 9, 9}));
  v.increaseCurrentLength(1, 0);  // shortens, touches nothing
  // Raising the length again shows the contents from before the shortening, so no slot was
  // cleared.
  v.nCurrentLength_ = 4;
  EXPECT_EQ(contents(v), (std::vector<int>{1, 3, 9, 9}));
}

TEST(RWTValOrderedVector, InsertIndexAndReverse) {
  RWTValOrderedVector<int> v = vectorOf({1, 3});
  // Inserting at an index shifts the later elements right; index 3 equals the length and acts as
  // an append, and index 0 prepends.
  v.insertAt(1, 2);
  v.insertAt(3, 4);
  v.insertAt(0, 0);
  EXPECT_EQ(contents(v), (std::vector<int>{0, 1, 2, 3, 4}));
  v.append(2);
  // index returns the first position holding the value: 2 sits at positions 2 and 5, and the
  // result is 2.
  EXPECT_EQ(v.index(2), 2);
  EXPECT_EQ(v.index(7), -1);
  EXPECT_EQ(RWTValOrderedVector<int>().index(0), -1);
  // Reversing six elements swaps three pairs; after removeLast, the five-element reversal leaves
  // the middle element in place.
  v.reverseElementOrder();
  EXPECT_EQ(contents(v), (std::vector<int>{2, 4, 3, 2, 1, 0}));
  v.removeLast();
  v.reverseElementOrder();
  EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3, 4, 2}));
}

TEST(RWTValOrderedVector, AddingAnElementOfTheSameVector) {
  // The element handed in is copied before the array grows or shifts.
  RWTValOrderedVector<RWCString> v(1);
  // Capacity 1 makes the next append grow the array while its argument is a reference into that
  // same array.
  v.append("first element, long enough to live on the heap");
  v.append(v[0]);
  // Both insertions pass a reference to an element that the shift itself moves, and both must
  // still place the full text.
  v.insertAt(0, v[1]);
  v.insertAt(2, v[0]);
  ASSERT_EQ(v.length(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], RWCString("first element, long enough to live on the heap"));
  // Growing from 4 to 100 reallocates while the fill value is a reference to slot 3.
  v.increaseCurrentLength(100, v[3]);
  EXPECT_EQ(v[99], RWCString("first element, long enough to live on the heap"));
}

TEST(RWTValOrderedVector, SubstringAndAppendArray) {
  RWTValOrderedVector<int> a = vectorOf({1, 2, 3, 4, 5});
  RWTValOrderedVector<int> v = vectorOf({9});
  // substring replaces v's contents with aArray elements nStart..nStart+nLength-1, here a[2..4],
  // and sizes the storage to exactly that length.
  v.substring(a, 2, 3);
  EXPECT_EQ(contents(v), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(v.capacity(), 3);
  // A substring of itself: from {3, 4, 5}, index 1 for 2 elements gives {4, 5}.
  v.substring(v, 1, 2);
  EXPECT_EQ(contents(v), (std::vector<int>{4, 5}));
  // Appending itself doubles the contents and reads only the two elements present before the call.
  v.appendArray(v);
  EXPECT_EQ(contents(v), (std::vector<int>{4, 5, 4, 5}));
  // A zero-length substring empties v and also drops its capacity to 0.
  v.substring(a, 0, 0);
  EXPECT_EQ(v.length(), 0);
  EXPECT_EQ(v.capacity(), 0);

  RWTValOrderedVector<int> w = vectorOf({7});
  // Each invalid range throws ProgramLogicError naming the failed assertion: nStart -1 fails the
  // lower check, and 3 + 3 = 6 exceeds the length 5.
  EXPECT_EQ(thrownMessage<ProgramLogicError>([&] { w.substring(a, -1, 2); }),
            "rwtvalorderedvector_inc:67 Failed assertion '0 <= nStart' \n");
  EXPECT_EQ(thrownMessage<ProgramLogicError>([&] { w.substring(a, 3, 3); }),
            "rwtvalorderedvector_inc:68 Failed assertion 'nStart + nLength <= aArray.length()' \n");
  // With nStart at INT_MAX, adding 2 goes past the int range, yet the test expects the same length
  // assertion to fire.
  EXPECT_EQ(thrownMessage<ProgramLogicError>([&] { w.substring(a, 2147483647, 2); }),
            "rwtvalorderedvector_inc:68 Failed assertion 'nStart + nLength <= aArray.length()' \n");
  // The failed calls left w as it was.
  EXPECT_EQ(contents(w), (std::vector<int>{7}));
}

TEST(RWTValOrderedVector, CopiesAreIndependent) {
  // Capacity 5 and the name names; the growth factor set next should travel with the copy.
  RWTValOrderedVector<RWCString> v(5, "names");
  v.fGrowthFactor_ = 1.0;
  v.append("x");
  // The copy constructor takes capacity, length, growth factor and name from the source, and its
  // elements are separate: writing copy[0] leaves v[0] as it was.
  RWTValOrderedVector<RWCString> copy(v);
  EXPECT_EQ(copy.capacity(), 5);
  EXPECT_EQ(copy.length(), 1);
  EXPECT_FLOAT_EQ(copy.fGrowthFactor_, 1.0f);
  EXPECT_STREQ(copy.szName_, "names");
  copy[0] = "y";
  EXPECT_EQ(v[0], RWCString("x"));

  RWTValOrderedVector<RWCString> assigned(0, "other");
  // Assignment copies the elements, but the target keeps its own name.
  assigned = v;
  assigned[0] = "z";
  EXPECT_EQ(v[0], RWCString("x"));
  EXPECT_STREQ(assigned.szName_, "other");
}

TEST(VEKValOrderedOffsetVector, PositionsCountFromOne) {
  // operator[] counts from 1, while insertAt takes a zero-based index: insertAt(1) puts b between
  // a and c.
  VEKValOrderedOffsetVector<char> v;
  v.append('a');
  v.append('c');
  v.insertAt(1, 'b');
  EXPECT_EQ(v.nGetStartIndex(), 1);
  EXPECT_EQ(v.nGetEndIndex(), 3);
  EXPECT_EQ(v[1], 'a');
  EXPECT_EQ(v[3], 'c');
  v[2] = 'B';
  const VEKValOrderedOffsetVector<char>& cv = v;
  EXPECT_EQ(cv[2], 'B');
  // Position 0 becomes base index 0 - 1, which wraps to the size_t maximum and is reported by the
  // non-const base operator.
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { v[0]; }),
            "File 'rwtvalorderedvector', line 149  RWTValOrderedVector::operator[] with nCurrentLength_ = 3 "
            "out of bounds with nIndex = 18446744073709551615 name = ");
  // The const path reports base index 3 for position 4, one past the last element.
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { cv[4]; }),
            "File 'rwtvalorderedvector', line 163  RWTValOrderedVector::operator[] with nCurrentLength_ = 3 "
            "out of bounds with nIndex = 3");
}

}  // namespace
