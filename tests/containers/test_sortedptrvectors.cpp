/*
 * Tests the sorted pointer vectors: RWTPtrSortedVector with ordered insertion, vekPtrOrderedVector
 * which sorts on resort, a variant that sorts with a stored comparison function, and two vectors
 * sorted by a key getter on the pointed-to objects. Each test builds elements whose addresses stay
 * fixed, fills a vector with pointers, sorts or inserts, and then checks successor and predecessor
 * searches against tables of keys and expected indices. Stability is checked through tag fields
 * that record append order, and sort failures through captured console output and the exception
 * message. Contrary elements and a self-contradicting key drive resort into its failure path.
 */
#include <memory>

#include "containerTestSupport.h"
#include "rwcstring.h"
#include "rwtptrsortedvector.h"
#include "vekPtrOrderedVector.h"
#include "vekPtrOrderedVector2.h"
#include "vekPtrOrderedVectorByIntKey.h"
#include "vekPtrOrderedVectorByKey.h"

namespace {

// Owns the items a pointer vector points to.
struct Items {
  // Each Item sits in its own heap block, so its address stays valid as this vector grows and
  // pointer vectors can keep holding it.
  std::vector<std::unique_ptr<Item>> a;
  // Returns a pointer that the Items object owns, valid for as long as that object lives.
  Item* make(int n, int tag = 0) {
    a.push_back(std::make_unique<Item>(Item{n, tag}));
    return a.back().get();
  }
};

// Appends in the given order without sorting and tags the elements 0, 1, 2, ... so that later
// checks can tell equal keys apart.
template <class V>
void fill(V& v, Items& items, std::initializer_list<int> keys) {
  int tag = 0;
  for (int n : keys) v.append(items.make(n, tag++));
}

TEST(RWTPtrSortedVector, SearchesAndInsertion) {
  Items items;
  RWTPtrSortedVector<Item> v;
  Item probe{0, 0};
  // On an empty vector, searches in both directions report -1.
  EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(&probe), -1);
  EXPECT_EQ(v.nFindIndexOfMatchOrPredecessor(&probe), -1);
  // insert keeps the order, giving 10, 20, 30.
  for (int n : {30, 10, 20}) v.insert(items.make(n));

  struct Case {
    int key, successor, predecessor;
  } cases[] = {{25, 2, 1}, {5, 0, -1}, {35, -1, 2}, {20, 1, 1}, {10, 0, 0}, {30, 2, 2}};
  // Each row holds a key, the index of the first element not less than it and the index of the
  // last element not greater: 25 lies between 20 and 30 and gives 2 and 1, 5 has no predecessor,
  // 35 has no successor, and an exact key gives its own index both ways.
  for (auto& c : cases) {
    probe.n = c.key;
    EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(&probe), c.successor) << c.key;
    EXPECT_EQ(v.nFindIndexOfMatchOrPredecessor(&probe), c.predecessor) << c.key;
  }

  v.insert(items.make(35));
  v.insert(items.make(20, 99));  // goes before the equal element the search met
  ASSERT_EQ(v.length(), 5);
  // The new 20 lands at index 1 and pushes the older 20 to index 2, while 35 ends up last.
  EXPECT_EQ(v[4]->n, 35);
  EXPECT_EQ(v[1]->tag, 99);
  EXPECT_EQ(v[2]->n, 20);
}

TEST(RWTPtrSortedVector, TiesAndMismatchedEquality) {
  Items items;
  RWTPtrSortedVector<Item> v;
  // fill appends keys already in sorted order, so the run of 2s sits at indices 1 to 3.
  fill(v, items, {1, 2, 2, 2, 3});
  Item two{2, 0};
  // The search returns index 2, the middle of the run where the halving first meets a match, not
  // the first 2.
  EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(&two), 2);

  // A probe with a segment's start but another read does not match; being
  // not less than that segment, the search goes on to its right.
  Segment s10{10, 1}, s20{20, 1}, s30{30, 1};
  RWTPtrSortedVector<Segment> segments;
  segments.insert(&s10);
  segments.insert(&s20);
  segments.insert(&s30);
  Segment otherRead{20, 2};
  // So the successor is s30 at index 2 and the predecessor is s20 at index 1.
  EXPECT_EQ(segments.nFindIndexOfMatchOrSuccessor(&otherRead), 2);
  EXPECT_EQ(segments.nFindIndexOfMatchOrPredecessor(&otherRead), 1);
}

TEST(vekPtrOrderedVector, PredecessorIsTheLastNotAfter) {
  Items items;
  vekPtrOrderedVector<Item> v;
  Item probe{0, 0};
  EXPECT_EQ(v.nFindIndexOfMatchOrPredecessor(&probe), -1);
  // Appended as 5, 2, 1, 2, 2 and resorted to 1, 2, 2, 2, 5.
  fill(v, items, {5, 2, 1, 2, 2});
  v.resort();
  struct Case {
    int key, predecessor, successor;
  } cases[] = {{2, 3, 2}, {4, 3, 4}, {0, -1, 0}, {5, 4, 4}, {9, 4, -1}, {1, 0, 0}};
  // Rows hold key, predecessor and successor: for key 2 the predecessor is the last 2 at index 3,
  // while the successor search stops at index 2 inside the run; key 4 falls between the 2s and the
  // 5.
  for (auto& c : cases) {
    probe.n = c.key;
    EXPECT_EQ(v.nFindIndexOfMatchOrPredecessor(&probe), c.predecessor) << c.key;
    EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(&probe), c.successor) << c.key;
  }
}

TEST(vekPtrOrderedVector, ResortKeepsEqualElementsInOrder) {
  Items items;
  vekPtrOrderedVector<Item> v;
  // 200 elements with keys (i * 37) % 5, which lie in 0..4, and tags equal to append order.
  for (int i = 0; i < 200; ++i) v.append(items.make((i * 37) % 5, i));
  testing::internal::CaptureStdout();
  // A successful resort prints nothing, because its order check finds no bad pair.
  v.resort();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Keys must never decrease, and within a run of equal keys the tags must rise, which shows the
  // sort is stable.
  for (int i = 1; i < 200; ++i) {
    ASSERT_LE(v[i - 1]->n, v[i]->n);
    if (v[i - 1]->n == v[i]->n) {
      ASSERT_LT(v[i - 1]->tag, v[i]->tag);
    }
  }
  Item a{1, 0}, b{2, 0};
  // cmp takes the addresses of pointer slots, as qsort does; the first two sorted elements share
  // key 0 and compare equal.
  EXPECT_EQ(vekPtrOrderedVector<Item>::cmp(&v[0], &v[1]), 0);
  Item* pa = &a;
  Item* pb = &b;
  EXPECT_EQ(vekPtrOrderedVector<Item>::cmp(&pa, &pb), -1);
  EXPECT_EQ(vekPtrOrderedVector<Item>::cmp(&pb, &pa), 1);
}

TEST(vekPtrOrderedVector, OrderCheckWritesEveryBadPair) {
  Items items;
  vekPtrOrderedVector<Item> v312;
  // 3, 1, 2 has one descending pair and 3, 2, 1 has two; each pair found is printed.
  fill(v312, items, {3, 1, 2});
  vekPtrOrderedVector<Item> v321;
  fill(v321, items, {3, 2, 1});
  testing::internal::CaptureStdout();
  EXPECT_FALSE(v312.bIsSorted());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Elements 0 and 1 are out of order \n");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(v321.bIsSorted());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Elements 0 and 1 are out of order \nElements 1 and 2 are out of order \n");

  vekPtrOrderedVector<Item> one;
  fill(one, items, {4});
  testing::internal::CaptureStdout();
  // One element and zero elements count as sorted and print nothing.
  one.resort();
  vekPtrOrderedVector<Item>().resort();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(vekPtrOrderedVector, FailedResortIsAProgramLogicError) {
  Contrary a{1}, b{2}, c{3};
  vekPtrOrderedVector<Contrary> v;
  v.append(&a);
  v.append(&b);
  v.append(&c);
  testing::internal::CaptureStdout();
  // The check after sorting still reports both pairs, so resort throws ProgramLogicError and all
  // three pointers remain.
  std::string soMessage = thrownMessage<ProgramLogicError>([&] { v.resort(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Elements 0 and 1 are out of order \nElements 1 and 2 are out of order \n");
  EXPECT_EQ(soMessage, "File 'vekPtrOrderedVector', line 58 vekPtrOrderedVector::resort didn't work\n");
  EXPECT_EQ(v.length(), 3);
}

// A qsort-style comparator: each argument points at an Item* slot, which is dereferenced before n
// is compared.
int nCompareByNumber(const void* a, const void* b) {
  const Item* pA = *static_cast<Item* const*>(a);
  const Item* pB = *static_cast<Item* const*>(b);
  return pA->n < pB->n ? -1 : pA->n > pB->n ? 1 : 0;
}

// Calls every first argument greater, so no order can satisfy it.
int nCompareAlwaysAfter(const void*, const void*) { return 1; }

TEST(vekPtrOrderedVector2, SortsWithTheStoredFunction) {
  Items items;
  // The comparator given at construction is kept in pCompareFunction_ and used by resort.
  vekPtrOrderedVector2<Item> v(0, "contigs", nCompareByNumber);
  fill(v, items, {3, 1, 3, 2});
  // 3, 1, 3, 2 with tags 0..3 sorts to 1, 2, 3 (tag 0), 3 (tag 2).
  v.resort();
  EXPECT_EQ(v[0]->n, 1);
  EXPECT_EQ(v[2]->tag, 0);  // equal elements keep their order
  EXPECT_EQ(v[3]->tag, 2);

  // Replacing the stored function changes the next resort; all three adjacent pairs of the four
  // elements are reported before the throw.
  v.pCompareFunction_ = nCompareAlwaysAfter;
  testing::internal::CaptureStdout();
  std::string soMessage = thrownMessage<ProgramLogicError>([&] { v.resort(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Elements 0 and 1 are out of order \nElements 1 and 2 are out of order \nElements 2 and 3 are out of "
            "order \n");
  EXPECT_EQ(soMessage, "File 'vekPtrOrderedVector2', line 64 vekPtrOrderedVector2::resort didn't work\n");
}

// Supplies the text key that vekPtrOrderedVectorByKey reads through soGetKey.
struct NamedRead {
  RWCString soName;
  int tag;
  RWCString soGetKey() const { return soName; }
};

// Supplies the int key that vekPtrOrderedVectorByIntKey reads through nGetKey.
struct Line {
  int nStart;
  int tag;
  int nGetKey() const { return nStart; }
};

// A key whose order contradicts itself: never less, always greater.
struct ContraryKey {
  bool operator<(const ContraryKey&) const { return false; }
  bool operator>(const ContraryKey&) const { return true; }
};
// Offers both getters, so one type can fill both kinds of key vector.
struct ContraryKeyed {
  ContraryKey soGetKey() const { return ContraryKey(); }
  ContraryKey nGetKey() const { return ContraryKey(); }
};

TEST(vekPtrOrderedVectorByKey, SortsByTextKey) {
  NamedRead r1{"read.b", 0}, r2{"read.a", 1}, r3{"read.b", 2};
  vekPtrOrderedVectorByKey<NamedRead> v(0, "targetedReads");
  v.append(&r1);
  v.append(&r2);
  v.append(&r3);
  // The keys read.b, read.a, read.b sort to r2, r1, r3, with equal keys kept in append order.
  v.resort();
  EXPECT_EQ(v[0], &r2);
  EXPECT_EQ(v[1], &r1);
  EXPECT_EQ(v[2], &r3);
  NamedRead* p1 = &r1;
  NamedRead* p2 = &r2;
  // nCompareByKeys compares the pointed-to keys: read.b after read.a gives 1.
  EXPECT_EQ(vekPtrOrderedVectorByKey<NamedRead>::nCompareByKeys(&p1, &p2), 1);
  EXPECT_EQ(vekPtrOrderedVectorByKey<NamedRead>::nCompareByKeys(&p2, &p1), -1);

  ContraryKeyed a, b;
  vekPtrOrderedVectorByKey<ContraryKeyed> bad(0, "bad");
  bad.append(&a);
  bad.append(&b);
  testing::internal::CaptureStderr();
  // This failure is an InputDataError, and the bad pair goes to stderr with the vector's name,
  // unlike the ProgramLogicError and stdout output of the plain pointer vector.
  std::string soMessage = thrownMessage<InputDataError>([&] { bad.resort(); });
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("vekPtrOrderedVector bad elements 0 and 1 are out of order\n"));
  EXPECT_EQ(soMessage,
            "vekPtrOrderedVectorByKey::resort didn't work\n(File 'vekPtrOrderedVectorByKey', line 60)");
}

TEST(vekPtrOrderedVectorByIntKey, KeySearchFindsTheFirstNotBelow) {
  Line l30{30, 0}, l20a{20, 1}, l10{10, 2}, l20b{20, 3};
  vekPtrOrderedVectorByIntKey<Line> v(0, "customTrack");
  // The int-key search takes a bare int rather than a probe element; an empty vector gives -1.
  EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(5), -1);
  for (Line* p : {&l30, &l20a, &l10, &l20b}) v.append(p);
  // The sorted keys are 10, 20 (l20a), 20 (l20b), 30.
  v.resort();
  EXPECT_EQ(v[1], &l20a);
  EXPECT_EQ(v[2], &l20b);
  struct Case {
    int n, nExpected;
  } cases[] = {{20, 1}, {15, 1}, {10, 0}, {-5, 0}, {25, 3}, {30, 3}, {31, -1}};
  // Rows hold key and expected index: 20 and 15 both give 1, the first 20; 25 and 30 give 3; 31
  // lies past the end.
  for (auto& c : cases) EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(c.n), c.nExpected) << c.n;

  ContraryKeyed a, b;
  vekPtrOrderedVectorByIntKey<ContraryKeyed> bad(0, "bad");
  bad.append(&a);
  bad.append(&b);
  testing::internal::CaptureStderr();
  std::string soMessage = thrownMessage<InputDataError>([&] { bad.resort(); });
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("vekPtrOrderedVector bad elements 0 and 1 are out of order\n"));
  EXPECT_EQ(soMessage,
            "vekPtrOrderedVectorByIntKey::resort didn't work\n(File 'vekPtrOrderedVectorByIntKey', line 60)");
}

TEST(vekPtrOrderedVector, MillionElementsSortAndSearch) {
  const int n = 1000000;
  // The elements live in a std::vector that is never resized after this line, so their addresses
  // stay fixed.
  std::vector<Item> items(n);
  vekPtrOrderedVector<Item> v;
  // A factor of 1.0 roughly doubles the capacity on each growth, instead of the one-slot steps
  // seen with the default.
  v.fGrowthFactor_ = 1.0;
  for (int i = 0; i < n; ++i) {
    // 7919 shares no factor with 1000000, so i * 7919 mod n visits each key 0..n-1 exactly once;
    // the product is taken in long long because it exceeds the int range for large i.
    items[i] = Item{int((i * 7919LL) % n), i};
    v.append(&items[i]);
  }
  v.resort();
  Item probe{123457, 0};
  // Since the keys are a permutation of 0..n-1, key k sorts to index k, so both searches find
  // 123457 at its own index.
  EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(&probe), 123457);
  EXPECT_EQ(v.nFindIndexOfMatchOrPredecessor(&probe), 123457);
}

}  // namespace
