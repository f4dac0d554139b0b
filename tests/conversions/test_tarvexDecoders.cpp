// The decoders of the read mapper's alignment strings.
#include <gtest/gtest.h>

#include "conversionsTestSupport.h"
#include "soDecodeTarvexBases.h"

namespace {

TEST(SoDecodeTarvexBases, BothTypesBothSides) {
  struct decodeCase {
    const char* szEncoded;
    int nType;
    const char* szGenomic;
    const char* szRead;
  };
  const decodeCase aCases[] = {
      {"AMEe", 1, "AAA-", "AC-A"},
      {"ACGTMmKkRrYySsWwEeFfIiJj", 1, "ACGTACGTAGCTCGATA-C-G-T-", "ACGTCATGGATCGCTA-A-C-G-T"},
      {"!%S", 2, "AAN", "A-A"},
      {"u", 2, "-", "-"},
      // each genomic symbol with each read symbol: the first and last code of each group
      {"!%&*+/0459:>?CDHIMNRSW", 2, "AACCGGTTMMSSKKWWRRYYNN", "A-A-A-A-A-A-A-A-A-A-A-"},
      {"X\\]abfgklpqu", 2, "NNEEFFIIJJ--", "A-A-A-A-A-A-"},
      {"", 1, "", ""},
      {" z", 1, " z", " z"},
      {" v~", 2, " v~", " v~"},
  };
  // the alternation of types gives the same results as single calls
  for (int nRound = 0; nRound < 2; ++nRound)
    for (const decodeCase& c : aCases) {
      EXPECT_EQ(std::string(soDecodeTarvexBasesToGenomic(c.szEncoded, c.nType).data()), c.szGenomic) << c.szEncoded;
      EXPECT_EQ(std::string(soDecodeTarvexBasesToRead(c.szEncoded, c.nType).data()), c.szRead) << c.szEncoded;
    }
  for (int nType : {0, 3}) {
    EXPECT_NE(soMessageOf([&] { soDecodeTarvexBasesToGenomic("A", nType); })
                  .find("soDecodeTarvexBasesToGenomic: nCrefType must be 1 or 2 but is " + std::to_string(nType)),
              std::string::npos);
    EXPECT_NE(soMessageOf([&] { soDecodeTarvexBasesToRead("A", nType); })
                  .find("soDecodeTarvexBasesToRead:  nCrefType must be 1 or 2 but is " + std::to_string(nType)),
              std::string::npos);
  }
}

}  // namespace
