// The whitespace token scanner, the chemistry names and the FASTQ
// qualities of exported consensus; the numbers, bases and lower case that
// the converters write.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "conversionFiles.h"
#include "getNextToken.h"
#include "soGetChemistry.h"

namespace {

TEST(ConversionText, NumbersBasesAndLowerCaseAsTheCLibraryGivesThem) {
  // Each value goes through both writers and is compared with what snprintf's "%ld" gives;
  // LONG_MIN is included because its magnitude does not fit in a long.
  for (long l : {0L, 7L, 9L, 10L, 99L, 100L, 255L, 32756L, 1000000L, -1L, -10L, LONG_MAX, LONG_MIN}) {
    char szExpected[32];
    snprintf(szExpected, sizeof(szExpected), "%ld", l);
    char sz[32];
    // Filling the buffer with 'z' lets the check on *pEnd show whether the writer stored a
    // terminator or any other byte after the digits.
    memset(sz, 'z', sizeof(sz));
    char* pEnd = pWriteDecimal(sz, l);
    EXPECT_EQ(std::string(sz, pEnd), szExpected);
    EXPECT_EQ(*pEnd, 'z');  // nothing written past the number
    std::string s = "x";
    appendDecimal(s, l);
    EXPECT_EQ(s, std::string("x") + szExpected);
  }
  const std::string soBases = "acgtnryswkmbdhvACGTNRYSWKMBDHV";
  // Every byte value is tried: bIsPhdBallBase must accept just the listed IUPAC letters in either
  // case, and aucLowerCase must match tolower below 128 and leave bytes of 128 and above
  // unchanged.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(bIsPhdBallBase(static_cast<char>(c)), c != 0 && soBases.find(static_cast<char>(c)) != std::string::npos)
        << c;
    EXPECT_EQ(aucLowerCase[static_cast<size_t>(c)], c < 128 ? tolower(c) : c) << c;
  }
}

// Token ends are inclusive indices; -7 is what the test stores beforehand, so expecting -7 shows
// the outputs are left alone when the line ends.
struct tokenCase {
  const char* szLine;
  int nStart;
  bool bEnd;
  int nTokenStart;  // when a token is found
  int nTokenEnd;
};

TEST(GetNextToken, FindsTheTokenOrTheEndOfTheLine) {
  const tokenCase aCases[] = {
      {"", 0, true, -7, -7},
      {" \t\r\n", 0, true, -7, -7},
      {">  word more", 1, false, 3, 6},
      {"tail", 0, false, 0, 3},
      {"last\n", 0, false, 0, 3},
      {"middle", 2, false, 2, 5},
      {"a b", 1, false, 2, 2},
      {"ab\v\fcd", 2, false, 4, 5},
      // bytes of 128 and above belong to tokens and never end one
      {"\xe9t\xe9 \xa0x", 0, false, 0, 2},
      {"\xff", 0, false, 0, 0},
  };
  for (const tokenCase& c : aCases) {
    int nTokenStart = -7, nTokenEnd = -7;
    // Set to the opposite of the expected value, so a call that never writes bEnd fails the check.
    bool bEnd = !c.bEnd;
    getNextToken(c.szLine, c.nStart, nTokenStart, nTokenEnd, bEnd);
    SCOPED_TRACE(c.szLine);
    EXPECT_EQ(bEnd, c.bEnd);
    EXPECT_EQ(nTokenStart, c.nTokenStart);
    EXPECT_EQ(nTokenEnd, c.nTokenEnd);
  }
}

TEST(GetNextToken, WalksEveryTokenOfALine) {
  const char* szLine = "  1\t22  333 \xc3\xa9\n";
  std::vector<std::string> aTokens;
  int nStart = 0, nTokenStart = 0, nTokenEnd = 0;
  bool bEnd = false;
  while (true) {
    getNextToken(szLine, nStart, nTokenStart, nTokenEnd, bEnd);
    if (bEnd) break;
    aTokens.emplace_back(szLine + nTokenStart, static_cast<size_t>(nTokenEnd - nTokenStart + 1));
    // The scan resumes one past the inclusive end, which is also why the token length above adds
    // one.
    nStart = nTokenEnd + 1;
  }
  EXPECT_EQ(aTokens, (std::vector<std::string>{"1", "22", "333", "\xc3\xa9"}));
}

TEST(SoGetChemistry, NamesSolexa454AndUnknownOnly) {
  EXPECT_EQ(std::string(soGetChemistry(1).data()), "solexa");
  EXPECT_EQ(std::string(soGetChemistry(2).data()), "454");
  EXPECT_EQ(std::string(soGetChemistry(4).data()), "unknown");
  // Codes other than 1, 2 and 4 give a null string rather than a name.
  for (int n : {0, 3, 5, -1}) EXPECT_TRUE(soGetChemistry(n).isNull()) << n;
}

}  // namespace

#include "baseTables.h"
#include "exportScaffolds.h"

namespace {

// setErrorRateFromQuality runs before any case; qualities up to 93 pass unchanged, 97, 100 and 255
// are capped at 93, while 98 and 99 map to 0 and 60.
TEST(ExportScaffolds, ConsensusQualitiesBecomeValidFastqQualities) {
  setErrorRateFromQuality();
  const struct {
    int nQuality, nFastq;
  } aCases[] = {{0, 0}, {20, 20}, {40, 40}, {93, 93}, {97, 93}, {98, 0}, {99, 60}, {100, 93}, {255, 93}};
  for (const auto& c : aCases) EXPECT_EQ(exportScaffolds::nFastqQualityOfConsensusQuality(c.nQuality), c.nFastq) << c.nQuality;
}

}  // namespace
