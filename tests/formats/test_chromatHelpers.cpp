// The chromatogram record and the byte, file and text helpers of the readers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "chromatData.h"
#include "chromatTestSupport.h"
#include "rwUtil.h"

TEST(chromatHelpers, byteDecodersAndEncoders) {
  const unsigned char a1[] = {0x00, 0x00, 0x01, 0x02};
  const unsigned char a2[] = {0xFF, 0xFE};
  const unsigned char a3[] = {0xFF, 0xFF, 0xFF, 0xFD};
  EXPECT_EQ(inSwpUint4(a1), 258u);
  EXPECT_EQ(inSwpSint2(a2), -2);
  EXPECT_EQ(inSwpUint2(a2), 0xFFFE);
  EXPECT_EQ(inSwpSint4(a3), -3);
  const unsigned short us = outSwpUint2(0x1234);
  unsigned char aOut[4];
  memcpy(aOut, &us, 2);
  EXPECT_EQ(aOut[0], 0x12);
  EXPECT_EQ(aOut[1], 0x34);
  const int n = outSwpSint4(-3);
  memcpy(aOut, &n, 4);
  EXPECT_EQ(inSwpSint4(aOut), -3);
}

TEST(chromatHelpers, int2floatIsArithmeticWithoutSpecialCases) {
  EXPECT_EQ(int2float(0x3F800000), 1.0f);
  EXPECT_EQ(int2float((int)0xC0000000), -2.0f);
  EXPECT_EQ(int2float(0x41480000), 12.5f);
  EXPECT_FLOAT_EQ(int2float(0), (float)std::ldexp(1.0, -127));
  // the largest exponent gives an infinity, not undefined behaviour
  EXPECT_TRUE(std::isinf(int2float(0x7F800000)));
}

TEST(chromatHelpers, fileReadersLeaveTheDestinationOnAShortRead) {
  FILE* pFile = tmpfile();
  ASSERT_TRUE(pFile);
  ASSERT_EQ(writeUint2(pFile, 0xABCD), 0);
  ASSERT_EQ(writeUint1(pFile, 7), 0);
  rewind(pFile);
  unsigned short us = 0;
  EXPECT_EQ(readUint2(pFile, &us), 0);
  EXPECT_EQ(us, 0xABCD);
  EXPECT_EQ(readUint2(pFile, &us), -1);  // one byte left
  EXPECT_EQ(us, 0xABCD);
  fclose(pFile);
}

TEST(chromatHelpers, recordWithoutPointsAndItsRelease) {
  ChromatData* p = allocChromatData(0, 0);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->numPoints, 0);
  EXPECT_EQ(p->numBases, 0);
  EXPECT_EQ(p->type, -1);
  EXPECT_STREQ(p->comment, "");
  EXPECT_STREQ(p->path, "");
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(p->trace[c]);
  EXPECT_TRUE(p->base && p->basePos && p->baseAux);
  EXPECT_EQ(freeChromatData(p), 0);

  p = allocChromatData(3, 0);
  const double ad[4][3] = {{5, 1, 2}, {9, 3, 3}, {-4, 0, 0}, {7, 7, 7}};
  for (int c = 0; c < 4; ++c) memcpy(p->trace[c], ad[c], sizeof(ad[c]));
  findTraceExtrema(p);
  EXPECT_EQ(p->minTraceValue, -4);
  EXPECT_EQ(p->maxTraceValue, 9);
  freeChromatData(p);
}

TEST(chromatHelpers, ourMallocRefusesNothingButCountsWhatItGives) {
  EXPECT_EQ(ourMalloc(0), nullptr);
  const unsigned long long ullBefore = chromatBytesAllocated();
  char* p = ourMalloc(100);
  ASSERT_TRUE(p);
  EXPECT_EQ(chromatBytesAllocated() - ullBefore, 100u);
  ourFree(p);
}

TEST(chromatHelpers, getFileNameAndGetTime) {
  char szTwo[] = "dir/sub/read.scf";
  char szNone[] = "read.scf";
  EXPECT_STREQ(getFileName(szTwo), "read.scf");
  EXPECT_EQ(getFileName(szNone), szNone);
  const char* szTime = getTime();
  EXPECT_EQ(strchr(szTime, '\n'), nullptr);
  EXPECT_EQ(strlen(szTime), 24u);  // "Www Mmm dd hh:mm:ss yyyy"
}

TEST(chromatHelpers, stringMatchPlacements) {
  int an[100];
  // longer than the text by more than the mismatches allowed
  EXPECT_EQ(stringMatch("ACGTACGT", 8, "ACG", 3, 2, an), 0);
  // exactly once, no mismatch
  an[0] = -1;
  EXPECT_EQ(stringMatch("GTA", 3, "ACGTAC", 6, 0, an), 1);
  EXPECT_EQ(an[0], 2);
  // one mismatch: whole placements are stored at their number, the ones that
  // overhang an end only counted
  for (int& n : an) n = -7;
  EXPECT_EQ(stringMatch("AC", 2, "CACA", 4, 1, an), 3);
  EXPECT_EQ(an[0], -7);  // shift -1: the C over the text's first C
  EXPECT_EQ(an[1], 1);
  EXPECT_EQ(an[2], -7);  // shift 3: the A over the text's last A
  // at most 100 placements
  const std::string soText(300, 'A');
  int anMany[100];
  EXPECT_EQ(stringMatch("A", 1, soText.c_str(), 300, 0, anMany), 100);
}
