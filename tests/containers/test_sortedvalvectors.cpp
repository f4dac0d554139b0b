/*
 * Checks value vectors kept in order: RWTValSortedVector, which places each insert at its sorted
 * position, and vekValOrderedVector, which sorts on demand with resort. Searches are compared with
 * tables of keys and expected indices, stability is checked through tag fields that record append
 * order, and resort failure is checked through captured output and the exception message.
 */
#include "containerTestSupport.h"
#include "rwcstring.h"
#include "rwtvalsortedvector.h"
#include "vekValOrderedVector.h"

namespace {

TEST(RWTValSortedVector, SuccessorSearchAndInsertion) {
  RWTValSortedVector<int> v;
  EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(3), -1);
  v.insert(10);
  struct Case {
    int key, nExpected;
  } single[] = {{10, 0}, {5, 0}, {15, -1}};
  // With the single element 10, keys up to 10 give 0 and larger keys give -1.
  for (auto& c : single) EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(c.key), c.nExpected) << c.key;

  for (int n : {40, 20, 30}) v.insert(n);
  // Among 10, 20, 30, 40, key 25 gives 2 and key 45 gives -1.
  struct Case four[] = {{25, 2}, {5, 0}, {40, 3}, {45, -1}, {10, 0}};
  for (auto& c : four) EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(c.key), c.nExpected) << c.key;

  v.insert(25);
  v.insert(50);
  ASSERT_EQ(v.length(), 6);
  EXPECT_EQ(v[2], 25);
  EXPECT_EQ(v[5], 50);

  RWTValSortedVector<int> ties;
  // append adds at the end without searching, so these lists are given already sorted.
  for (int n : {1, 2, 2, 2, 3}) ties.append(n);
  // In a run of 2s at indices 1..3 the search returns 2, where the halving meets a match; with the
  // run at 1..2 it returns 1.
  EXPECT_EQ(ties.nFindIndexOfMatchOrSuccessor(2), 2);
  RWTValSortedVector<int> ties3;
  for (int n : {1, 2, 2}) ties3.append(n);
  EXPECT_EQ(ties3.nFindIndexOfMatchOrSuccessor(2), 1);
}

TEST(RWTValSortedVector, EqualElementGoesBeforeTheOneMet) {
  RWTValSortedVector<Item> v;
  for (int n : {10, 20, 30}) v.insert(Item{n, 0});
  // The equal element goes in front, so tag 7 sits at index 1 and tag 0 at index 2.
  v.insert(Item{20, 7});
  EXPECT_EQ(v[1].tag, 7);
  EXPECT_EQ(v[2].tag, 0);
  v.insert(v[0]);  // an element of the vector itself
  EXPECT_EQ(v[0].n, 10);
  EXPECT_EQ(v[1].n, 10);
}

TEST(vekValOrderedVector, ResortIsStableAndChecked) {
  vekValOrderedVector<Item> v;
  // (i * 13) % 4 equals i % 4, so each key 0..3 appears 25 times.
  for (int i = 0; i < 100; ++i) v.append(Item{(i * 13) % 4, i});
  testing::internal::CaptureStdout();
  v.resort();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  for (int i = 1; i < 100; ++i) {
    ASSERT_LE(v[i - 1].n, v[i].n);
    if (v[i - 1].n == v[i].n) {
      ASSERT_LT(v[i - 1].tag, v[i].tag);
    }
  }
  // Key 2 fills indices 50..74, so any match in that run, divided by 25, gives 2.
  EXPECT_EQ(v.nFindIndexOfMatchOrSuccessor(Item{2, 0}) / 25, 2);

  // The comparison sees only operator<: equal starts compare 0 even for different reads.
  Segment a{5, 1}, b{5, 2}, c{6, 1};
  EXPECT_EQ(vekValOrderedVector<Segment>::cmp(&a, &b), 0);
  EXPECT_EQ(vekValOrderedVector<Segment>::cmp(&a, &c), -1);
  EXPECT_EQ(vekValOrderedVector<Segment>::cmp(&c, &a), 1);

  RWTValOrderedVector<int> source;
  source.append(2);
  source.append(1);
  // Built from a copy of an RWTValOrderedVector under its own name; sorting it leaves the source
  // order 2, 1.
  vekValOrderedVector<int> copy(source, "copy");
  copy.resort();
  EXPECT_STREQ(copy.szName_, "copy");
  EXPECT_EQ(copy[0], 1);
  EXPECT_EQ(source[0], 2);
}

// A record holding a string: sorted through its addresses, then copied once.
struct NamedRecord {
  RWCString soName;
  int tag;
  bool operator<(const NamedRecord& o) const { return soName < o.soName; }
};

TEST(vekValOrderedVector, RecordsWithStringsSortStably) {
  // Capacity 2 forces the storage to grow during the seven appends.
  vekValOrderedVector<NamedRecord> v(2);
  const char* aszNames[] = {"m", "c", "x", "c", "a", "m", "c"};
  for (int i = 0; i < 7; ++i) v.append(NamedRecord{aszNames[i], i});
  v.resort();
  std::vector<std::pair<std::string, int>> a;
  for (int i = 0; i < v.length(); ++i) a.emplace_back(v[i].soName.data(), v[i].tag);
  // Sorted by name, with equal names kept in append order: the three c records keep tags 1, 3, 6.
  EXPECT_EQ(a, (std::vector<std::pair<std::string, int>>{
                   {"a", 4}, {"c", 1}, {"c", 3}, {"c", 6}, {"m", 0}, {"m", 5}, {"x", 2}}));
  v.append(NamedRecord{"b", 7});  // the array the sort put in place still grows
  EXPECT_EQ(v.length(), 8);
}

TEST(vekValOrderedVector, OrderCheckAndFailedResort) {
  vekValOrderedVector<int> v;
  // 3, 1, 2, 0 has descending pairs at 0-1 and 2-3; the ascending pair 1, 2 is not reported.
  for (int n : {3, 1, 2, 0}) v.append(n);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(v.bIsSorted());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Elements 0 and 1 are out of order \nElements 2 and 3 are out of order \n");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(vekValOrderedVector<int>().bIsSorted());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  vekValOrderedVector<Contrary> bad;
  bad.append(Contrary{1});
  bad.append(Contrary{2});
  testing::internal::CaptureStdout();
  // Two Contrary values still fail the check after sorting, so resort throws.
  std::string soMessage = thrownMessage<ProgramLogicError>([&] { bad.resort(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Elements 0 and 1 are out of order \n");
  EXPECT_EQ(soMessage, "File 'vekValOrderedVector', line 59 vekValOrderedVector::resort didn't work\n");
}

}  // namespace
