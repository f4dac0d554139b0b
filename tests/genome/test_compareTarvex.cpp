// -compareTarvex through the built program on both mappers' outputs of the
// same simulated pairs: bwa's SAM lines, and the read mapper's lines made by
// its stand-in from that same mapping and from a copy with planted changes
// (tests/genome/make_mapper_pair.py says which). Small hand-made inputs show
// the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cigarStrings.h"
#include "genomeTestSupport.h"
#include "mapperLines.h"
#include "mapperReference.h"
#include "pairCategories.h"

namespace {

std::vector<std::string> aLinesOf(const std::string& so) {
  std::vector<std::string> a;
  std::istringstream in(so);
  std::string soLine;
  while (std::getline(in, soLine)) a.push_back(soLine);
  return a;
}

bool bHasLine(const std::string& soText, const std::string& soLine) {
  for (const std::string& so : aLinesOf(soText))
    if (so == soLine) return true;
  return false;
}

// "name = value" lines of the report, commas removed from the value.
std::map<std::string, long> aTallies(const std::string& soOut) {
  std::map<std::string, long> a;
  static const std::regex re("^(n[A-Za-z0-9]+) *= *([-0-9,]+)( .*)?$");
  std::smatch m;
  for (const std::string& so : aLinesOf(soOut)) {
    if (!std::regex_match(so, m, re)) continue;
    std::string soValue = m[2];
    soValue.erase(std::remove(soValue.begin(), soValue.end(), ','), soValue.end());
    a[m[1]] = std::stol(soValue);
  }
  return a;
}

std::string soPercentLine(const char* szFormat, long n, long nTotal) {
  char sz[200];
  std::snprintf(sz, sizeof sz, szFormat, std::to_string(n).c_str(), nTotal ? n * 100.0 / nTotal : 0.0);
  return sz;
}

// The generated pair of mappings, made once for all tests here.
class GeneratedMappings : public ::testing::Test {
 protected:
  static genomeTree* pTree_;
  static std::map<std::string, std::vector<std::string>> aPlanted_;
  static long nMappedSamLines_;

  static void SetUpTestSuite() {
    pTree_ = new genomeTree();
    const std::string soScript = std::string(GENOME_TEST_SCRIPTS) + "/make_mapper_pair.py";
    const std::string soStandIn =
        std::string(GENOME_TEST_SCRIPTS) + "/../../tools/stand-ins/tarvex/make_tarvex_output.py";
    const std::string soCommand = "/usr/bin/python3 '" + soScript + "' '" + soStandIn + "' '" +
                                  pTree_->path("data") + "' 2000 7";
    ASSERT_EQ(std::system(soCommand.c_str()), 0);
    for (const std::string& so : aLinesOf(pTree_->read("data/planted.txt"))) {
      std::istringstream in(so);
      std::string soLabel, soName;
      in >> soLabel;
      while (in >> soName) aPlanted_[soLabel].push_back(soName);
    }
    for (const std::string& so : aLinesOf(pTree_->read("data/bwa.sam")))
      if (!so.empty() && so[0] != '@' && !(std::stoi(aSplit(so)[1]) & 4)) ++nMappedSamLines_;
  }
  static void TearDownTestSuite() {
    delete pTree_;
    pTree_ = nullptr;
  }
  static std::vector<std::string> aSplit(const std::string& so) {
    std::vector<std::string> a;
    std::istringstream in(so);
    std::string s;
    while (in >> s) a.push_back(s);
    return a;
  }
  genomeRun compare(const std::string& soDirectory, const std::string& soTvout) {
    return pTree_->run(soDirectory, {"-compareTarvex", "-referenceFOF", pTree_->path("data/ref.fof"),
                                     "-exomicRegionsFile", pTree_->path("data/exons.txt"), "-tarvoutFile",
                                     pTree_->path("data/" + soTvout), "-samFile", pTree_->path("data/bwa.sam")});
  }
};
genomeTree* GeneratedMappings::pTree_ = nullptr;
std::map<std::string, std::vector<std::string>> GeneratedMappings::aPlanted_;
long GeneratedMappings::nMappedSamLines_ = 0;

TEST_F(GeneratedMappings, SameMappingAgreesEverywhere) {
  pTree_->write("same/.keep", "");
  const genomeRun r = compare("same", "same.tvout");
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  std::map<std::string, long> a = aTallies(r.soOut);
  const long M = nMappedSamLines_;
  ASSERT_GT(M, 3900);
  EXPECT_TRUE(bHasLine(r.soOut, soPercentLine("nBothHits =           %10s   (%5.1f %%)", M, M)));
  EXPECT_TRUE(bHasLine(r.soOut, soPercentLine("nJustTarvexHits =    %10s   (%5.1f %%)", 0, M)));
  EXPECT_TRUE(bHasLine(r.soOut, soPercentLine("nJustBwaHits =        %10s   (%5.1f %%)", 0, M)));
  EXPECT_TRUE(bHasLine(r.soOut, "nBothMappedToSameLocation = " + std::to_string(M)));
  EXPECT_TRUE(bHasLine(r.soOut, "nBothMappedButToDifferentLocations = 0"));
  EXPECT_TRUE(bHasLine(r.soOut, "nSameLocationSameCigar = " + std::to_string(M)));
  // both mappers' pair tallies agree
  for (const char* sz : {"PairsOneReadNotMapped", "ConsistentlyMappedPairs", "ConsistentlyMappedPairsHighMappingScore",
                         "InconsistentlyMappedPairsHighMapping", "InconsistentlyMappedPairsNotHighMapping",
                         "Pairs0MappedReads", "LibraryDuplicates"})
    EXPECT_EQ(a[std::string("nTarvex") + sz], a[std::string("nBwa") + sz]) << sz;
  EXPECT_TRUE(bHasLine(r.soOut, "total pairs (including junk): 2000 (4000 reads)"));
  EXPECT_EQ(pTree_->read("same/just_bwa.samout"), "");
  EXPECT_EQ(r.soOut.find("_D_"), std::string::npos);
  EXPECT_EQ(r.soOut.find("_S_"), std::string::npos);
}

TEST_F(GeneratedMappings, PlantedChangesGiveTheirTallies) {
  pTree_->write("same2/.keep", "");
  const std::map<std::string, long> aSame = aTallies(compare("same2", "same.tvout").soOut);
  pTree_->write("perturbed/.keep", "");
  const genomeRun r = compare("perturbed", "perturbed.tvout");
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  std::map<std::string, long> a = aTallies(r.soOut);
  const long nMoved = (long)aPlanted_["moved"].size(), nUnmapped = (long)aPlanted_["unmapped"].size(),
             nDropped = (long)aPlanted_["dropped"].size();
  ASSERT_EQ(nMoved, 10);
  ASSERT_EQ(nUnmapped, 7);
  ASSERT_EQ(nDropped, 5);
  const long M = nMappedSamLines_, nJustBwa = nUnmapped + 2 * nDropped;
  EXPECT_TRUE(bHasLine(r.soOut, soPercentLine("nJustBwaHits =        %10s   (%5.1f %%)", nJustBwa, M)));
  EXPECT_TRUE(bHasLine(r.soOut, soPercentLine("nBothHits =           %10s   (%5.1f %%)", M - nJustBwa, M)));
  EXPECT_TRUE(bHasLine(r.soOut, soPercentLine("nJustTarvexHits =    %10s   (%5.1f %%)", 0, M)));
  EXPECT_TRUE(bHasLine(r.soOut, "nBothMappedButToDifferentLocations = " + std::to_string(nMoved)));
  EXPECT_TRUE(bHasLine(r.soOut, "nBothMappedToSameLocation = " + std::to_string(M - nJustBwa - nMoved)));
  EXPECT_EQ(a["nTarvexPairsOneReadNotMapped"], aSame.at("nTarvexPairsOneReadNotMapped") + nUnmapped);
  EXPECT_EQ(a["nTarvexPairs0MappedReads"], aSame.at("nTarvexPairs0MappedReads") + nDropped);
  EXPECT_EQ(a["nTarvexInconsistentlyMappedPairsHighMapping"],
            aSame.at("nTarvexInconsistentlyMappedPairsHighMapping") + nMoved);
  EXPECT_EQ(a["nTarvexConsistentlyMappedPairs"],
            aSame.at("nTarvexConsistentlyMappedPairs") - nMoved - nUnmapped - nDropped);
  // BWA's side is unchanged
  for (const char* sz : {"nBwaMappedReads", "nBwaConsistentlyMappedPairs", "nBwaPairs0MappedReads"})
    EXPECT_EQ(a[sz], aSame.at(sz)) << sz;

  // the moved pairs are the inconsistent ones, printed once each as a
  // disagreement at different locations
  std::set<std::string> aInconsistent, aMoved(aPlanted_["moved"].begin(), aPlanted_["moved"].end());
  for (const std::string& so : aLinesOf(pTree_->read("perturbed/inconsistent_high_tarvex.txt")))
    aInconsistent.insert(aSplit(so)[0]);
  for (const std::string& so : aLinesOf(pTree_->read("same2/inconsistent_high_tarvex.txt")))
    aMoved.insert(aSplit(so)[0]);
  EXPECT_EQ(aInconsistent, aMoved);
  size_t nD = 0;
  for (size_t n = r.soOut.find("_D_"); n != std::string::npos; n = r.soOut.find("_D_", n + 1)) ++nD;
  EXPECT_EQ((long)nD, nMoved);
  long nDiffTable = 0;
  static const std::regex re("^diff location bwa tarvex +[0-9]+ +[0-9]+ : +([0-9]+)$");
  std::smatch m;
  for (const std::string& so : aLinesOf(r.soOut))
    if (std::regex_match(so, m, re)) nDiffTable += std::stol(m[1]);
  EXPECT_EQ(nDiffTable, nMoved);

  // just_bwa.samout: the SAM lines of the mates the read mapper did not place
  std::multiset<std::string> aJust, aExpected;
  for (const std::string& so : aLinesOf(pTree_->read("perturbed/just_bwa.samout"))) {
    const std::vector<std::string> f = aSplit(so);
    aJust.insert(f[0] + ((std::stoi(f[1]) & 0x80) ? "/2" : "/1"));
  }
  for (const std::string& so : aPlanted_["unmapped"]) aExpected.insert(so + "/2");
  for (const std::string& so : aPlanted_["dropped"]) {
    aExpected.insert(so + "/1");
    aExpected.insert(so + "/2");
  }
  EXPECT_EQ(aJust, aExpected);
}

// Every mapped SAM line: read length, clips and mismatches as the line's
// own SEQ, CIGAR and MD tag give them.
TEST_F(GeneratedMappings, SamFieldsAgreeWithTheMdTags) {
  resetMapperReference();
  loadHumanGenome(pTree_->path("data/ref.fof"));
  setUpConversionTable(pTree_->path("data/same.tvout"));
  long nChecked = 0, nWithMismatches = 0, nClipped = 0;
  static const std::regex reToken("([0-9]+)([MIDSH])");
  for (const std::string& so : aLinesOf(pTree_->read("data/bwa.sam"))) {
    if (so.empty() || so[0] == '@') continue;
    bwaLine b;
    parseBwaLine(so + "\n", b, false);
    if (!b.bMapped) continue;
    const std::vector<std::string> f = aSplit(so);
    std::string soMD;
    for (const std::string& s : f)
      if (s.compare(0, 5, "MD:Z:") == 0) soMD = s.substr(5);
    int nFromMD = 0;
    for (size_t n = 0; n < soMD.size(); ++n) {
      if (soMD[n] == '^') {
        while (n + 1 < soMD.size() && std::isalpha((unsigned char)soMD[n + 1])) ++n;
      } else if (std::isalpha((unsigned char)soMD[n])) {
        ++nFromMD;
      }
    }
    std::vector<std::pair<int, char>> aTokens;
    for (std::sregex_iterator it(f[5].begin(), f[5].end(), reToken), end; it != end; ++it)
      aTokens.push_back({std::stoi((*it)[1]), std::string((*it)[2])[0]});
    const bool bLeft = aTokens.front().second == 'S' || aTokens.front().second == 'I';
    const bool bRight = aTokens.back().second == 'S' || aTokens.back().second == 'I';
    int nLeft = -1, nRight = -1;
    getClipping(b.soCigar, nLeft, nRight);
    SCOPED_TRACE(so);
    EXPECT_EQ(b.nReadLength, (int)f[9].size());
    EXPECT_EQ(nLeft, bLeft ? aTokens.front().first : 0);
    EXPECT_EQ(nRight, bRight ? aTokens.back().first : 0);
    int nMismatches = -1;
    countBwaMismatches(b.soBases, b.soChromosome, b.lPosition, b.soCigar, nMismatches);
    EXPECT_EQ(nMismatches, nFromMD);
    ++nChecked;
    if (nFromMD) ++nWithMismatches;
    if (nLeft || nRight) ++nClipped;
  }
  EXPECT_EQ(nChecked, nMappedSamLines_);
  EXPECT_GT(nWithMismatches, 500);  // the check is not of perfect matches only
  EXPECT_GT(nClipped, 0);
}

}  // namespace
