/*
 * Checks RWTPtrOrderedVector, a growable list of pointers. It covers the capacity each append
 * leaves under fGrowthFactor_, bounds faults that change neither length nor capacity, and
 * insertion and removal keeping order. Lookup by the element's operator== is compared with lookup
 * by address, and clearAndDestroy's deletion order, resize, copying and the void instantiation are
 * also tested. Item compares by n alone, so distinct objects can be equal.
 */
#include <functional>

#include "containerTestSupport.h"
#include "rwtptrorderedvector.h"

namespace {

// Appends the same pointer nAppends times and records the capacity after each append, so the
// growth steps can be compared.
std::vector<int> capacitiesAfterPointerAppends(RWTPtrOrderedVector<Item>& v, int nAppends, Item* p) {
  std::vector<int> a;
  for (int i = 0; i < nAppends; ++i) {
    v.append(p);
    a.push_back(v.capacity());
  }
  return a;
}

TEST(RWTPtrOrderedVector, GrowthFollowsTheCapacityRule) {
  Item x{1, 0};
  RWTPtrOrderedVector<Item> vDefault;
  EXPECT_EQ(vDefault.capacity(), 0);
  EXPECT_EQ(capacitiesAfterPointerAppends(vDefault, 5, &x), (std::vector<int>{1, 2, 3, 4, 5}));

  RWTPtrOrderedVector<Item> vDoubling;
  vDoubling.fGrowthFactor_ = 1.0;
  // Under factor 1.0, a full list grows to twice its capacity plus one: 0→1, 1→3, 3→7, 7→15.
  EXPECT_EQ(capacitiesAfterPointerAppends(vDoubling, 8, &x), (std::vector<int>{1, 3, 3, 7, 7, 7, 7, 15}));

  // The constructor argument reserves 100 slots, so the first 100 appends never grow. The 101st
  // takes 100 to 2·100+1 = 201.
  RWTPtrOrderedVector<Item> v100(100);
  v100.fGrowthFactor_ = 1.0;
  for (int i = 0; i < 100; ++i) v100.append(&x);
  EXPECT_EQ(v100.capacity(), 100);
  v100.append(&x);
  EXPECT_EQ(v100.capacity(), 201);

  // Removals never give capacity back.
  while (!v100.isEmpty()) v100.removeLast();
  EXPECT_EQ(v100.capacity(), 201);
}

TEST(RWTPtrOrderedVector, ManyAppendsKeepEveryPointer) {
  std::vector<Item> items(100000);
  RWTPtrOrderedVector<Item> v;
  for (auto& it : items) v.append(&it);
  ASSERT_EQ(v.length(), 100000);
  // Under the default factor the capacity tracks the length exactly, here 100000.
  EXPECT_EQ(v.capacity(), 100000);
  for (int i = 0; i < 100000; i += 997) EXPECT_EQ(v[i], &items[i]);
}

TEST(RWTPtrOrderedVector, BoundsFaultsNameTheOperation) {
  Item x{1, 0};
  RWTPtrOrderedVector<Item> v(0, "gotoList::apGotoItem_");
  v.append(&x);
  v.append(&x);
  const RWTPtrOrderedVector<Item>& cv = v;
  struct Case {
    std::function<void()> f;
    const char* szExpected;
  } cases[] = {
      {[&] { v[2]; },
       "File 'rwtptrorderedvector', line 164 In RWTPtrOrderedVector::operator[]( 2 ). index out of bounds "
       "since nCurrentLength_ = 2 array name = gotoList::apGotoItem_"},
      {[&] { v[size_t(-1)]; },
       "File 'rwtptrorderedvector', line 164 In RWTPtrOrderedVector::operator[]( 18446744073709551615 ). "
       "index out of bounds since nCurrentLength_ = 2 array name = gotoList::apGotoItem_"},
      {[&] { cv[2]; },
       "File 'rwtptrorderedvector', line 176 In RWTPtrOrderedVector::operator[]( 2 ). index out of bounds "
       "since nCurrentLength_ = 2 array name = gotoList::apGotoItem_"},
      {[&] { v.insertAt(3, &x); },
       "File 'rwtptrorderedvector', line 114 In RWTPtrOrderedVector::insertAt( 3 ... index out of bounds "
       "since nCurrentLength_ = 2"},
      {[&] { v.removeAt(2); },
       "File 'rwtptrorderedvector', line 237 RWTPtrOrderedVector::removeAt( 2 ) is out of bounds for array "
       "with nCurrentLength_ = 2"},
      {[&] { v.resize(1); },
       "File 'rwtptrorderedvector', line 260 RWTPtrOrderedVector::resize( 1 ) has new size out of bounds "
       "since nCurrentLength_ = 2 szName_ = gotoList::apGotoItem_"},
      {[&] { v.resize(size_t(1) << 40); },
       "File 'rwtptrorderedvector', line 269 RWTPtrOrderedVector::resize( 1099511627776 ).  realloc could "
       "not get enough memory"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(thrownMessage<RWInternalError>(c.f), c.szExpected);
    // After every refused call the list still holds two elements in two slots.
    EXPECT_EQ(v.length(), 2);
    EXPECT_EQ(v.capacity(), 2);
  }
}

TEST(RWTPtrOrderedVector, InsertAndRemoveKeepOrder) {
  Item a{1, 0}, b{2, 0}, c{3, 0}, d{4, 0};
  RWTPtrOrderedVector<Item> v;
  v.append(&a);
  v.append(&c);
  v.insertAt(1, &b);
  v.insertAt(3, &d);  // at the length: appends
  // Null pointers are accepted as elements.
  v.insertAt(0, nullptr);
  ASSERT_EQ(v.length(), 5);
  EXPECT_EQ(v[0], nullptr);
  EXPECT_EQ(v[1], &a);
  EXPECT_EQ(v[4], &d);
  EXPECT_EQ(v.removeAt(0), nullptr);
  EXPECT_EQ(v.removeAt(1), &b);
  EXPECT_EQ(v.removeLast(), &d);
  ASSERT_EQ(v.length(), 2);
  EXPECT_EQ(v[0], &a);
  EXPECT_EQ(v[1], &c);
  v[1] = &b;
  EXPECT_EQ(v[1], &b);

  RWTPtrOrderedVector<Item> empty;
  // removeLast on an empty list returns null rather than throwing.
  EXPECT_EQ(empty.removeLast(), nullptr);
  EXPECT_EQ(empty.length(), 0);
}

TEST(RWTPtrOrderedVector, RemoveUsesTheElementsEquality) {
  // Two objects with the same number are equal, as two contigs with one name are.
  Item first{7, 1}, second{7, 2}, other{8, 0}, probe{7, 3}, absent{9, 0};
  RWTPtrOrderedVector<Item> v;
  v.append(&other);
  v.append(&first);
  v.append(&second);
  // index matches with Item's operator==, so probe (n 7) finds first at 1. indexByPointers
  // compares addresses, so probe is not found.
  EXPECT_EQ(v.index(&probe), 1);
  EXPECT_EQ(v.indexByPointers(&probe), -1);
  EXPECT_EQ(v.indexByPointers(&second), 2);
  EXPECT_EQ(v.remove(&absent), nullptr);
  EXPECT_EQ(v.length(), 3);
  // remove looks up by equality too, so it takes out and returns first. second is left and moves
  // to index 1.
  EXPECT_EQ(v.remove(&second), &first);  // the first equal one, not the one passed
  EXPECT_EQ(v.length(), 2);
  EXPECT_EQ(v[1], &second);
}

// Records its id in the shared log when deleted, which lets the test see which elements were
// deleted and in what order.
struct Tracked {
  int id;
  std::vector<int>* pLog;
  ~Tracked() { pLog->push_back(id); }
};

TEST(RWTPtrOrderedVector, ClearAndDestroyDeletesNonNullLastFirst) {
  std::vector<int> log;
  RWTPtrOrderedVector<Tracked> v;
  v.append(new Tracked{1, &log});
  v.append(nullptr);
  v.append(new Tracked{3, &log});
  int nCapacity = v.capacity();
  v.clearAndDestroy();
  // Only the two non-null elements are deleted, last first. The list empties but keeps its
  // capacity.
  EXPECT_EQ(log, (std::vector<int>{3, 1}));
  EXPECT_EQ(v.length(), 0);
  EXPECT_EQ(v.capacity(), nCapacity);
}

TEST(RWTPtrOrderedVector, ResizeAndCapacityRequests) {
  Item x{1, 0};
  RWTPtrOrderedVector<Item> v;
  v.resize(0);
  EXPECT_EQ(v.capacity(), 0);
  for (int i = 0; i < 3; ++i) v.append(&x);
  v.resize(3);
  EXPECT_EQ(v.capacity(), 3);
  // A request below the capacity is ignored, and one above raises it.
  v.increaseButNotDecreaseMaxLength(2);
  EXPECT_EQ(v.capacity(), 3);
  v.increaseButNotDecreaseMaxLength(1000);
  EXPECT_EQ(v.capacity(), 1000);
  // Shrinking the capacity from 1000 to 10 is allowed since 10 is not below the length.
  v.resize(10);  // shrinking keeps the elements
  EXPECT_EQ(v.capacity(), 10);
  EXPECT_EQ(v.length(), 3);
  EXPECT_EQ(v[2], &x);
}

TEST(RWTPtrOrderedVector, CopyAndAssignment) {
  Item items[5] = {};
  RWTPtrOrderedVector<Item> v(50, "source");
  v.fGrowthFactor_ = 1.0;
  for (auto& it : items) v.append(&it);

  RWTPtrOrderedVector<Item> copy(v);
  // The copy gets capacity 6 for 5 elements, not the source's 50. It keeps the source's growth
  // factor and name.
  EXPECT_EQ(copy.capacity(), 6);
  EXPECT_EQ(copy.length(), 5);
  EXPECT_FLOAT_EQ(copy.fGrowthFactor_, 1.0f);
  EXPECT_STREQ(copy.szName_, "source");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy[i], &items[i]);

  RWTPtrOrderedVector<Item> target(100, "target");
  target.append(&items[0]);
  target = copy;
  // Assignment gives the target the source's length and capacity but keeps the target's name and
  // growth factor.
  EXPECT_EQ(target.capacity(), 6);
  EXPECT_EQ(target.length(), 5);
  EXPECT_STREQ(target.szName_, "target");
  EXPECT_FLOAT_EQ(target.fGrowthFactor_, 0.0f);
  EXPECT_EQ(target[4], &items[4]);

  // Self-assignment leaves the contents intact.
  target = target;
  EXPECT_EQ(target.length(), 5);
}

TEST(RWTPtrOrderedVector, UntypedList) {
  int n = 0;
  // The void instantiation supports lookup by address and removal by index.
  RWTPtrOrderedVector<void> v;
  v.append(&n);
  EXPECT_EQ(v.indexByPointers(&n), 0);
  EXPECT_EQ(v.removeAt(0), &n);
}

}  // namespace
