/*
 * Tests two-dimensional tables: RWT2DValVector, indexed by a position counted from a given start
 * and by a thing within that position, and RWT2DPtrVector, a grid of pointer slots read through
 * pGetElement. It checks the storage layout through the raw arrays, bounds errors by exact
 * message, zeroed and empty tables, and refused allocations for oversized or negative sizes.
 */
#include <climits>

#include "containerTestSupport.h"
#include "rwt2dptrvector.h"
#include "rwt2dvalvector.h"

namespace {

TEST(RWT2DValVector, RangeAndLayout) {
  // 10 positions from 1 with 6 things each; the storage index is (nConsPos - start) * 6 + nThing,
  // so (10, 5) maps to 9 * 6 + 5 = 59.
  RWT2DValVector<int> t(10, 6, 1, "aBaseCounts");
  t(1, 0) = 5;
  // += on a fresh table gives 2, so the storage starts zeroed.
  t(10, 5) += 2;
  EXPECT_EQ(t(1, 0), 5);
  EXPECT_EQ(t(10, 5), 2);
  EXPECT_EQ(t.pArray_[59], 2);  // things of one position lie side by side
  EXPECT_EQ(t.nNumberOfElements_, 60);

  const char* szTail = " nNumberOfConsPos_ = 10 nConsPosStart_ = 1 nNumberOfThingsAtEachConsPos_ = 6\n";
  struct Case {
    int nPos, nThing;
    std::string soExpected;
  } cases[] = {
      {0, 0, "RWT2DValVector aBaseCounts out of bounds  nConsPos = 0 nThingAtConsPos = 0"},
      {11, 0, "RWT2DValVector aBaseCounts out of bounds  nConsPos = 11 nThingAtConsPos = 0"},
      {5, -1, "RWT2DValVector aBaseCounts out of bounds  nConsPos = 5 nThingAtConsPos = -1"},
      {5, 6, "RWT2DValVector aBaseCounts out of bounds  nConsPos = 5 nThingAtConsPos = 6"},
  };
  // Each case breaks one bound: a position below the start 1 or above 10, or a thing below 0 or
  // equal to 6.
  for (auto& c : cases)
    EXPECT_EQ(thrownMessage<InputDataError>([&] { t(c.nPos, c.nThing); }), c.soExpected + szTail);
}

TEST(RWT2DValVector, EmptyZeroedAndOversizedTables) {
  RWT2DValVector<int> grid(4, 4, 0, "grid");
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(grid(p, k), 0);

  RWT2DValVector<short> empty(0, 6, 1, "empty");
  // Zero positions allocate nothing, and any access is out of bounds.
  EXPECT_EQ(empty.pArray_, nullptr);
  EXPECT_THROW(empty(1, 0), InputDataError);

  // Counts whose product does not fit are refused instead of wrapping.
  EXPECT_EQ(thrownMessage<InputDataError>([] { RWT2DValVector<int> t(100000, 100000, 1, "huge"); }),
            "RWT2dValVector huge trying to calloc an array of length 10000000000 but couldn't get this much "
            "memory\n");

  // The last position near the top of the int range is reachable.
  RWT2DValVector<int> high(3, 2, INT_MAX - 2, "high");
  high(INT_MAX, 1) = 4;
  EXPECT_EQ(high(INT_MAX, 1), 4);
  EXPECT_THROW(high(INT_MAX - 3, 0), InputDataError);
}

TEST(RWT2DPtrVector, SlotsAndSubscripts) {
  int a = 1, b = 2;
  RWT2DPtrVector<int> t(2, 3, "tagBars");
  // Slots start null; pGetElement returns the slot's address, so the slot can be written through
  // it.
  EXPECT_EQ(*t.pGetElement(1, 2), nullptr);
  *t.pGetElement(1, 0) = &a;
  *t.pGetElement(0, 1) = &b;
  EXPECT_EQ(*t.pGetElement(1, 0), &a);
  // nX varies fastest: (1, 0) is slot 1 and (0, 1) is slot 0 + 1 * 2 = 2.
  EXPECT_EQ(t.ppArray_[1], &a);
  EXPECT_EQ(t.ppArray_[2], &b);

  RWT2DPtrVector<int> t32(3, 2, "grid");
  EXPECT_EQ(thrownMessage<InputDataError>([&] { t32.pGetElement(-1, 0); }),
            "subscript nX must be within 0 to 2 and subscript nY must be within 0 to 1 but (nX, nY) = (-1, 0) "
            "in grid\n");
  RWT2DPtrVector<int> none(0, 2, "none");
  // With zero columns the nX range is 0 to -1, so every nX is refused.
  EXPECT_EQ(thrownMessage<InputDataError>([&] { none.pGetElement(0, 0); }),
            "subscript nX must be within 0 to -1 and subscript nY must be within 0 to 1 but (nX, nY) = (0, 0) "
            "in none\n");
  // A negative count gives a negative size, which is reported as a failed allocation.
  EXPECT_EQ(thrownMessage<InputDataError>([] { RWT2DPtrVector<int> t(-2, 3, "negative"); }),
            "RWT2DPtrVector negative trying to malloc an array of size -6 but couldn't get this much memory\n");
}

}  // namespace
