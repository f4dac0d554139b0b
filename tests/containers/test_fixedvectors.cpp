/*
 * Checks the fixed-length vectors: the plain value and pointer forms, and the vek forms that shift
 * every index by an offset. An index outside the vector throws RWInternalError whose text gives
 * the index as an unsigned number, the current length and the vector's name. The offset forms
 * subtract their offset first, so too small an index wraps to the largest size_t. Reshape sets a
 * new length and refills every slot, and assignment needs equal lengths.
 */
#include "containerTestSupport.h"
#include "rwcstring.h"
#include "rwtptrvector.h"
#include "rwtvalvector.h"
#include "vekPtrVector.h"
#include "vekValVector.h"

namespace {

TEST(RWTValVector, BoundsFaultsCarryTheName) {
  RWTValVector<int> v(3, 7, "Contig::aReadDepth");
  const RWTValVector<int>& cv = v;
  EXPECT_EQ(v[2], 7);
  // The non-const operator[] reports a different source line from the const one below.
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { v[3]; }),
            "File 'rwtvalvector', line 157 In RWTValVector::operator[] ( 3 ) out of bounds with "
            "nCurrentLength_ = 3 Contig::aReadDepth");
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { cv[size_t(-1)]; }),
            "File 'rwtvalvector', line 175 In RWTValVector::operator[] ( 18446744073709551615 ) const out of "
            "bounds with nCurrentLength_ = 3 Contig::aReadDepth");

  // With length 0 the end index is -1. The unnamed vector's message ends in a bare space.
  RWTValVector<int> empty(0);
  EXPECT_EQ(empty.nGetEndIndex(), -1);
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { empty[0]; }),
            "File 'rwtvalvector', line 157 In RWTValVector::operator[] ( 0 ) out of bounds with "
            "nCurrentLength_ = 0 ");
}

TEST(RWTValVector, ReshapeRefillsEverySlot) {
  RWTValVector<RWCString> v(5, "old value");
  v.reshape(3, "new value");
  // Reshape makes the current length and the maximum length both 3.
  EXPECT_EQ(v.nCurrentLength_, 3);
  EXPECT_EQ(v.nMaxLength_, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], RWCString("new value"));
  // The value may be one of the vector's own elements.
  v[1] = "an element long enough to need storage of its own";
  // Growing from 3 to 8 slots while reading the fill value from slot 1: all eight slots must end
  // up holding that string.
  v.reshape(8, v[1]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], RWCString("an element long enough to need storage of its own"));
  v.reshape(0, "x");
  EXPECT_EQ(v.nCurrentLength_, 0);
  EXPECT_THROW(v[0], RWInternalError);
}

TEST(RWTValVector, AssignmentNeedsEqualLengths) {
  RWTValVector<int> four(4, 1, "four");
  RWTValVector<int> five(5, 2, "five");
  // A refused assignment leaves the target as it was: four[3] is still 1.
  EXPECT_EQ(thrownMessage<ProgramLogicError>([&] { four = five; }),
            "rwtvalvector:188 Failed assertion 'nCurrentLength_ == rwRef.nCurrentLength_' \n");
  EXPECT_EQ(four[3], 1);
  RWTValVector<int> other(4, 3, "other");
  four = other;
  EXPECT_EQ(four[0], 3);
  // A successful assignment copies the elements but keeps the target's own name.
  EXPECT_STREQ(four.szName_, "four");
}

TEST(vekValVector, PositionsRunFromTheOffset) {
  vekValVector<int> v(5, 0, 1, "aQualities");
  EXPECT_EQ(v.nGetStartIndex(), 1);
  EXPECT_EQ(v.nGetEndIndex(), 5);
  v[1] = 10;
  v[5] = 50;
  EXPECT_EQ(v[1], 10);
  // Offset 1: index 6 becomes 5, equal to the length; index 0 becomes 0 - 1, shown as
  // 18446744073709551615.
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { v[6]; }),
            "File 'rwtvalvector', line 157 In RWTValVector::operator[] ( 5 ) out of bounds with "
            "nCurrentLength_ = 5 aQualities");
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { v[0]; }),
            "File 'rwtvalvector', line 157 In RWTValVector::operator[] ( 18446744073709551615 ) out of bounds "
            "with nCurrentLength_ = 5 aQualities");

  // The copy keeps the offset and elements but not the name, and writing to it leaves the source
  // alone.
  vekValVector<int> copy(v);
  EXPECT_EQ(copy.nOffset_, 1);
  EXPECT_EQ(copy[5], 50);
  EXPECT_STREQ(copy.szName_, "");
  copy[5] = 51;
  EXPECT_EQ(v[5], 50);

  // Assignment also takes the source's offset, 1 in place of 0.
  vekValVector<int> target(5, 0, 0, "target");
  target = v;
  EXPECT_EQ(target.nOffset_, 1);
  EXPECT_EQ(target[1], 10);
}

TEST(RWTPtrVector, SlotsAndReshape) {
  int a = 1, b = 2;
  RWTPtrVector<int> v(2, nullptr, "apReads");
  EXPECT_EQ(v[0], nullptr);
  v[0] = &a;
  v[1] = &b;
  EXPECT_EQ(*v[1], 2);
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { v[2]; }),
            "File 'rwtptrvector', line 73 In RWTPtrVector::operator[]( 2 ) out of bounds with nCurrentLength_ "
            "= 2 apReads");
  // Reshape sets every slot to null, including the two in use. The objects they pointed to are
  // untouched, since a is still 1.
  v.reshape(3);
  EXPECT_EQ(v.nCurrentLength_, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], nullptr);
  EXPECT_EQ(a, 1);

  RWTPtrVector<int> later(0);
  later.reshape(4);
  EXPECT_EQ(later[3], nullptr);

  vekPtrVector<int> offset(3, 1, "apColumns");
  offset[3] = &a;
  EXPECT_EQ(offset[3], &a);
  EXPECT_EQ(thrownMessage<RWInternalError>([&] { offset[0]; }),
            "File 'rwtptrvector', line 73 In RWTPtrVector::operator[]( 18446744073709551615 ) out of bounds "
            "with nCurrentLength_ = 3 apColumns");
}

}  // namespace
