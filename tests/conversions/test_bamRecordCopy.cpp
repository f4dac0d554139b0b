// The CIGAR text of BAM records against samtools view on the real ex1.bam,
// the codes SAM adds, and copies of records that never share a placed read.
#include <gtest/gtest.h>

#include <htslib/sam.h>

#include <cstdio>
#include <map>

#include "bam2Ace.h"
#include "conversionsTestSupport.h"
#include "vek_exception.h"

namespace {

TEST(BamRecordCopy, CigarTextOfEveryRecordEqualsSamtools) {
  const std::string soBam = SORVEL_TEST_DATA "/conversions/ex1.bam";
  std::vector<std::string> aSamtools;
  FILE* p = popen(("samtools view " + soBam + " | cut -f6").c_str(), "r");
  ASSERT_TRUE(p);
  char sz[4096];
  while (fgets(sz, sizeof(sz), p)) {
    std::string so(sz);
    so.erase(so.find_last_not_of("\n") + 1);
    aSamtools.push_back(so == "*" ? "" : so);
  }
  ASSERT_EQ(pclose(p), 0);
  samFile* pIn = sam_open(soBam.c_str(), "r");
  ASSERT_TRUE(pIn);
  bam_hdr_t* pHeader = sam_hdr_read(pIn);
  bam1_t* pRecord = bam_init1();
  std::vector<std::string> aOurs;
  while (sam_read1(pIn, pHeader, pRecord) >= 0) aOurs.push_back(bam2Ace::soGetCigar(pRecord).data());
  ASSERT_GT(aOurs.size(), 3000u);
  EXPECT_EQ(aOurs, aSamtools);

  // the codes 7 to 9 are =, X and B; a code above them is "?"
  uint32_t aCigar[] = {5u << 4 | 4, 3u << 4 | 7, 1u << 4 | 8, 2u << 4 | 0, 1u << 4 | 0};
  bam1_t* pMade = bam_init1();
  ASSERT_GE(bam_set1(pMade, 1, "r", 0, -1, -1, 0, 5, aCigar, -1, -1, 0, 12, "ACGTACGTACGT", nullptr, 0), 0);
  bam_get_cigar(pMade)[3] = 2u << 4 | 9;
  bam_get_cigar(pMade)[4] = 1u << 4 | 10;
  EXPECT_EQ(std::string(bam2Ace::soGetCigar(pMade).data()), "5S3=1X2B1?");

  // a copy of a record placed in the assembly does not take its placed read
  bamRead read(pMade, 0);
  read.pLocFrag_ = nullptr;
  bamRead copy(read);
  EXPECT_EQ(copy.pLocFrag_, nullptr);
  EXPECT_TRUE(copy == read);
  bam_destroy1(pMade);
  bam_destroy1(pRecord);
  bam_hdr_destroy(pHeader);
  sam_close(pIn);
}

// A record whose copy cannot get its memory fails the copy's assertion.
TEST(BamRecordCopy, ACopyWithoutMemoryFailsItsAssertion) {
  bam1_t* pRecord = bam_init1();
  pRecord->l_data = -1;  // a size no allocation can give
  try {
    bamRead read(pRecord, 0);
    ADD_FAILURE() << "copied";
  } catch (const ProgramLogicError& e) {
    EXPECT_NE(std::string(e.szGetMessage()).find(" Failed assertion 'pData_' "), std::string::npos)
        << e.szGetMessage();
  }
  pRecord->l_data = 0;
  bam_destroy1(pRecord);
}

}  // namespace
