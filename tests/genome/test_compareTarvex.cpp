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

namespace {

// A small reference (chrA 200 bases, chrB 100) and its chromosome table.
const std::string soA = [] {
  std::string so;
  for (int n = 0; n < 200; ++n) so += "ACGTTGCAAC"[n % 10];
  return so;
}();
const char szTable[] = ">chrA  COORDS:1-200\n>chrB  COORDS:201-300\n";
const std::string soQ(76, 'I');

std::string soPairLine(const std::string& soName, const std::string& soRef1, const std::string& soRef2) {
  return soName + " 60 1 76 " + soRef1 + " " + soA.substr(0, 76) + " " + soQ + " 60 152 77 " + soRef2 + " " +
         soA.substr(100, 76) + " " + soQ + "\n";
}

std::string soSamPair(const std::string& soName, const char* szChromosome = "chrA") {
  return soName + "\t99\t" + szChromosome + "\t1\t60\t76M\t=\t101\t176\t" + soA.substr(0, 76) + "\t" + soQ + "\n" +
         soName + "\t147\t" + szChromosome + "\t101\t60\t76M\t=\t1\t-176\t" + soA.substr(100, 76) + "\t" + soQ +
         "\n";
}

std::string soBlock(const std::string& soLines, int nPairs) {
  return "Sequence file: reads.fq " + std::to_string(nPairs) + " entries, " + std::to_string(2 * nPairs) +
         " reads\nSTART_ALIGNMENTS " + std::to_string(nPairs) + "\n" + soLines + "END_ALIGNMENTS\n";
}

struct smallRun {
  genomeTree tree;
  smallRun() {
    tree.write("ref/chrA.fa", soFasta("chrA", soA));
    tree.write("ref/chrB.fa", soFasta("chrB", std::string(100, 'G')));
    tree.write("ref/ref.fof", tree.path("ref/chrA.fa") + "\n" + tree.path("ref/chrB.fa") + "\n");
    tree.write("ref/exons.txt", "chrA:10-20\n");
  }
  genomeRun run(const std::string& soDirectory, const std::string& soTvout, const std::string& soSam,
                bool bSingleTile = true) {
    std::vector<std::string> aArgs = {"-compareTarvex", "-referenceFOF", tree.path("ref/ref.fof"),
                                      "-exomicRegionsFile", tree.path("ref/exons.txt")};
    if (bSingleTile) {
      tree.write(soDirectory + "/in.tvout", soTvout);
      tree.write(soDirectory + "/in.sam", soSam);
      for (const char* sz : {"-tarvoutFile", "in.tvout", "-samFile", "in.sam"}) aArgs.push_back(sz);
    }
    return tree.run(soDirectory, aArgs);
  }
};

// Each bad input ends the run with status 1 and a message that names the
// file and the line at fault in words (no failed assertion, no internal
// text), and the run writes none of its files. $EXONS and $REF stand for
// the paths of the exomic regions file and of chrA's reference file.
TEST(CompareTarvexInput, RefusalsAndTheirMessages) {
  const std::string soPair = soPairLine("p1", "1", "101");
  const std::string soPairs = std::string(szTable) + soBlock(soPair, 1);
  const std::vector<std::string> aSam = aLinesOf(soSamPair("p1"));
  // the SAM line of mate 1 (line 1 of the SAM file) with its fields changed
  auto samMate1 = [&](std::map<int, std::string> aFields) {
    std::vector<std::string> a;
    std::string so;
    std::istringstream in(aSam[0]);
    while (std::getline(in, so, '\t')) a.push_back(so);
    so.clear();
    for (size_t n = 0; n < a.size(); ++n) {
      if (aFields.count((int)n)) a[n] = aFields[(int)n];
      if (a[n] == "(drop)") continue;
      so += (so.empty() ? "" : "\t") + a[n];
    }
    return so + "\n" + aSam[1] + "\n";
  };
  const std::string soMate1Bases = soA.substr(0, 76);
  std::string soOtherBases = soMate1Bases;
  soOtherBases[30] = soOtherBases[30] == 'A' ? 'C' : 'A';
  // the pair line with mate 1's qualities and mate 2's fields changed
  auto pairLineWith = [&](const std::string& soQualities1, const std::string& soMate2) {
    return "p1 60 1 76 1 " + soMate1Bases + " " + soQualities1 + " " + soMate2 + "\n";
  };
  const std::string soMate2 = "60 152 77 101 " + soA.substr(100, 76) + " " + soQ;
  const struct {
    std::string soTvout, soSam, soMessage;
    const char* szExons;
    const char* szChrA;
  } aCases[] = {
      // the read mapper's file
      {std::string(szTable) + "START_ALIGNMENTS 1\n" + soPair + "END_ALIGNMENTS\n", soSamPair("p1"),
       "line 3 of the read mapper's file in.tvout: START_ALIGNMENTS without a line \"Sequence file: (file) (n) "
       "entries, (n) reads\" before it",
       nullptr, nullptr},
      {std::string(szTable) + "Sequence file: r 1 entries, 2 reads\nSTART_ALIGNMENTS many\n" + soPair, soSamPair("p1"),
       "line 4 of the read mapper's file in.tvout: START_ALIGNMENTS is not followed by the number of pair lines",
       nullptr, nullptr},
      {std::string(szTable) + soBlock(soPairLine("p1", "0", "0"), 1), soSamPair("p1"),
       "line 5 of the read mapper's file in.tvout: the pair line of read p1 places neither mate", nullptr, nullptr},
      {std::string(szTable) + soBlock(soPairLine("p1", "1x", "101"), 1), soSamPair("p1"),
       "line 5 of the read mapper's file in.tvout: the pair line of read p1 gives mate 1 the position 1x, which is "
       "not a genomic coordinate",
       nullptr, nullptr},
      {std::string(szTable) + soBlock(soPairLine("p1", "chrA:1", "101"), 1), soSamPair("p1"),
       "line 5 of the read mapper's file in.tvout: the pair line of read p1 gives mate 1 the position chrA:1,",
       nullptr, nullptr},
      {std::string(szTable) + soBlock("hello world\n", 1), soSamPair("p1"),
       "line 5 of the read mapper's file in.tvout: the pair line of read hello ends within an alignment record",
       nullptr, nullptr},
      // cut short: within mate 2's qualities, and before them
      {std::string(szTable) + soBlock(soPair.substr(0, soPair.size() - 31) + "\n", 1), soSamPair("p1"),
       "line 5 of the read mapper's file in.tvout: the pair line of read p1 has 76 alignment columns of mate 2 but "
       "46 qualities",
       nullptr, nullptr},
      {std::string(szTable) + soBlock(soPair.substr(0, soPair.size() - 78) + "\n", 1), soSamPair("p1"),
       "line 5 of the read mapper's file in.tvout: the pair line of read p1 ends within an alignment record", nullptr,
       nullptr},
      {std::string(szTable) + soBlock(pairLineWith(soQ.substr(0, 70), soMate2), 1), soSamPair("p1"),
       "line 5 of the read mapper's file in.tvout: the pair line of read p1 has 76 alignment columns of mate 1 but "
       "70 qualities",
       nullptr, nullptr},
      {std::string(szTable) + soBlock(soPairLine("p1", "1", "99999"), 1), soSamPair("p1"),
       "line 5 of the read mapper's file in.tvout: the pair line of read p1 gives mate 2 the position 99999, which "
       "lies on no chromosome of the read mapper's chromosome table",
       nullptr, nullptr},
      // without a chromosome table no chromosome is found
      {std::string("Sequence file: r 1 entries, 2 reads\nSTART_ALIGNMENTS 1\n") + soPair, soSamPair("p1"),
       "couldn't find chromosome chrA\n(File 'compareTarvex', line 170)", nullptr, nullptr},
      {std::string(">chrA  COORDS:1-x\n") + soBlock(soPairLine("p1", "1", "101"), 1), soSamPair("p1"),
       "is not of the form >name  COORDS:first-last", nullptr, nullptr},
      // the SAM file
      {soPairs, samMate1({{5, "(drop)"}, {6, "(drop)"}, {7, "(drop)"}, {8, "(drop)"}, {9, "(drop)"}, {10, "(drop)"}}),
       "line 1 of the SAM file in.sam: the SAM line of read p1 has 5 fields, but a SAM line has at least 11", nullptr,
       nullptr},
      {soPairs, samMate1({{9, "(drop)"}, {10, "(drop)"}}),
       "line 1 of the SAM file in.sam: the SAM line of read p1 has 9 fields, but a SAM line has at least 11", nullptr,
       nullptr},
      {soPairs, samMate1({{1, "x"}}),
       "line 1 of the SAM file in.sam: the SAM line of read p1 has the flag x, which is not a number", nullptr, nullptr},
      {soPairs, samMate1({{3, "x"}}),
       "line 1 of the SAM file in.sam: the SAM line of read p1 gives the mapped read the position x, which is not a "
       "position on a chromosome",
       nullptr, nullptr},
      {soPairs, samMate1({{3, "5000"}}),
       "line 1 of the SAM file in.sam: the SAM line of read p1 places it at position 5000 of chromosome chrA, beyond "
       "the chromosome's end",
       nullptr, nullptr},
      {soPairs, samMate1({{5, "76Q"}}),
       "line 1 of the SAM file in.sam: the SAM line of read p1 gives the mapped read the CIGAR 76Q, which is not a "
       "series of lengths",
       nullptr, nullptr},
      {soPairs, samMate1({{5, "70M"}}),
       "line 1 of the SAM file in.sam: the SAM line of read p1 has the CIGAR 70M of 70 read bases, but the read has 76",
       nullptr, nullptr},
      {soPairs, samMate1({{10, soQ.substr(0, 70)}}),
       "line 1 of the SAM file in.sam: the SAM line of read p1 has 76 bases but 70 qualities", nullptr, nullptr},
      {soPairs, soSamPair("p1", "chrZ"),
       "line 2 of the SAM file in.sam: the SAM line of read p1 places it on chromosome chrZ, but couldn't find "
       "chromosome chrZ in the read mapper's chromosome table",
       nullptr, nullptr},
      {std::string(szTable) + soBlock(soPairLine("p1", "1", "101"), 1),
       "p1\t99\tchrA\t1\t60\t76M\t=\t1\t76\t" + soA.substr(0, 76) + "\t" + soQ + "\np1\t65\tchrA\t5\t60\t76M\t=\t1\t76\t" +
           soA.substr(4, 76) + "\t" + soQ + "\n",
       "line 2 of the SAM file in.sam: read p1 has two mapped SAM lines of mate 1 (the other on line 1).  Each read "
       "must be on one pair line",
       nullptr, nullptr},
      // the two files disagree on a read
      {soPairs, samMate1({{9, soOtherBases}}),
       "line 1 of the SAM file in.sam and line 5 of the read mapper's file in.tvout: read p1 has other bases on its "
       "SAM line than on its pair line",
       nullptr, nullptr},
      {soPairs, samMate1({{5, "70M"}, {9, soMate1Bases.substr(0, 70)}, {10, soQ.substr(0, 70)}}),
       "line 1 of the SAM file in.sam and line 5 of the read mapper's file in.tvout: read p1 has 70 bases on its SAM "
       "line but 76 on its pair line",
       nullptr, nullptr},
      // the exomic regions file
      {soPairs, soSamPair("p1"), "line 2 of the exomic regions file $EXONS: chrA:120-100 ends before it starts",
       "chrA:10-20\nchrA:120-100\n", nullptr},
      {soPairs, soSamPair("p1"), "couldn't find chromosome chrQ\n(File 'compareTarvex', line 170)", "chrQ:10-20\n",
       nullptr},
      {soPairs, soSamPair("p1"),
       "line 1 of the exomic regions file $EXONS: chrA 10 20 is not a region of the form chromosome:first-last",
       "chrA 10 20\n", nullptr},
      // a reference file
      {soPairs, soSamPair("p1"), "line 1 of the reference file $REF is not a FASTA header line >name", nullptr,
       "ACGT\n"},
      {soPairs, soSamPair("p1"), "the reference file $REF (named by the reference file of files", nullptr, ""},
  };
  for (const auto& c : aCases) {
    smallRun r;
    if (c.szExons) r.tree.write("ref/exons.txt", c.szExons);
    if (c.szChrA) r.tree.write("ref/chrA.fa", c.szChrA);
    std::string soMessage = c.soMessage;
    for (const auto& p : {std::make_pair(std::string("$EXONS"), r.tree.path("ref/exons.txt")),
                          std::make_pair(std::string("$REF"), r.tree.path("ref/chrA.fa"))}) {
      const size_t n = soMessage.find(p.first);
      if (n != std::string::npos) soMessage.replace(n, p.first.size(), p.second);
    }
    r.tree.write("d/just_bwa.samout", "an old file\n");
    const genomeRun g = r.run("d", c.soTvout, c.soSam);
    EXPECT_EQ(g.nStatus, 1) << soMessage;
    EXPECT_NE(g.soErr.find(soMessage), std::string::npos) << g.soErr;
    for (const char* sz : {"Failed assertion", "genomicToChrAndChrPos", "RWT2DValVector"})
      EXPECT_EQ(g.soErr.find(sz), std::string::npos) << g.soErr;
    // a failed run writes none of its files and leaves older ones alone
    EXPECT_EQ(r.tree.read("d/just_bwa.samout"), "an old file\n");
    size_t nFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(r.tree.path("d"))) {
      (void)e;
      ++nFiles;
    }
    EXPECT_EQ(nFiles, 3u) << "only in.tvout, in.sam and the old file";
  }
}

TEST(CompareTarvexInput, TilesWithoutPairLinesAndEmptyTotals) {
  smallRun r;
  // the mapper placed nothing: every BWA mate is "just bwa", no range error
  genomeRun g = r.run("a", std::string(szTable) + soBlock("", 1), soSamPair("p1"));
  ASSERT_EQ(g.nStatus, 0) << g.soErr;
  EXPECT_TRUE(bHasLine(g.soOut, "nJustBwaHits =                 2   (100.0 %)"));
  const std::vector<std::string> aPair = aLinesOf(soSamPair("p1"));
  EXPECT_EQ(r.tree.read("a/just_bwa.samout"), aPair[1] + "\n" + aPair[0] + "\n");  // in sorted order
  // nothing placed at all: the percentages of an empty total are 0
  const std::string soUnplaced = "p1\t77\t*\t0\t0\t*\t*\t0\t0\t" + soA.substr(0, 76) + "\t" + soQ + "\n" +
                                 "p1\t141\t*\t0\t0\t*\t*\t0\t0\t" + soA.substr(100, 76) + "\t" + soQ + "\n";
  g = r.run("b", std::string(szTable) + soBlock("", 1), soUnplaced);
  ASSERT_EQ(g.nStatus, 0) << g.soErr;
  EXPECT_TRUE(bHasLine(g.soOut, "nTarvexOrBwaOrBoth =          0   (  0.0 %)"));
  EXPECT_TRUE(bHasLine(g.soOut, "nMappedByTarvex =             0   (  0.0 %)"));
  EXPECT_TRUE(bHasLine(g.soOut, "         conf:               0  (  0.00 %)             0   (  0.00 %)"));
  EXPECT_EQ(r.tree.read("b/inconsistent_high_tarvex.txt"), "");
  // a block that ends with the file is taken as far as it goes
  g = r.run("c", std::string(szTable) + "Sequence file: r 1 entries, 2 reads\nSTART_ALIGNMENTS 1\n" +
                     soPairLine("p1", "1", "101"),
            soSamPair("p1"));
  ASSERT_EQ(g.nStatus, 0) << g.soErr;
  EXPECT_TRUE(bHasLine(g.soOut, "nBothHits =                    2   (100.0 %)"));
  EXPECT_TRUE(bHasLine(g.soOut, "total pairs (including junk): 1 (2 reads)"));
}

// The end of the read mapper's file ends its reading, also before any
// block; an empty file of either mapper, a SAM file of header lines and a
// reference file of files that names no file are read as what they hold.
TEST(CompareTarvexInput, EmptyFilesAndAMapperFileWithoutABlockAreRead) {
  const std::string soPairs = std::string(szTable) + soBlock(soPairLine("p1", "1", "101"), 1);
  const std::string soUnplaced = "p1\t77\t*\t0\t0\t*\t*\t0\t0\t" + soA.substr(0, 76) + "\t" + soQ + "\n" +
                                 "p1\t141\t*\t0\t0\t*\t*\t0\t0\t" + soA.substr(100, 76) + "\t" + soQ + "\n";
  const struct {
    const char* szWhat;
    std::string soTvout, soSam;
    const char* szExons;   // null: chrA:10-20
    const char* szRefFof;  // null: chrA.fa and chrB.fa
    long nSamLines;
    std::vector<std::string> aReportLines;
  } aCases[] = {
      // no chromosome table either: a region could name no chromosome
      {"an empty read mapper's file", "", soUnplaced, "", nullptr, 2,
       {"0 tarvex hits", "total pairs (including junk): 0 (0 reads)"}},
      {"a read mapper's file without a block", szTable, soSamPair("p1"), nullptr, nullptr, 2,
       {"0 tarvex hits", "nJustBwaHits =                 2   (100.0 %)"}},
      {"an empty SAM file", soPairs, "", nullptr, nullptr, 0,
       {"1 tarvex hits", "0 bwa lines (not all hits)", "nJustTarvexHits =             2   (100.0 %)"}},
      {"a SAM file of header lines", soPairs, "@HD\tVN:1.6\n@SQ\tSN:chrA\tLN:200\n", nullptr, nullptr, 0,
       {"1 tarvex hits", "0 bwa lines (not all hits)", "nJustTarvexHits =             2   (100.0 %)"}},
      {"a reference file of files that names no file", std::string(szTable) + soBlock("", 1), soUnplaced, nullptr, "",
       2, {"0 tarvex hits", "total pairs (including junk): 1 (2 reads)"}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    smallRun r;
    if (c.szExons) r.tree.write("ref/exons.txt", c.szExons);
    if (c.szRefFof) r.tree.write("ref/ref.fof", c.szRefFof);
    const genomeRun g = r.run("d", c.soTvout, c.soSam);
    ASSERT_EQ(g.nStatus, 0) << g.soErr;
    for (const std::string& so : c.aReportLines) EXPECT_TRUE(bHasLine(g.soOut, so)) << so << "\n" << g.soOut;
    EXPECT_TRUE(bHasLine(g.soErr, "there were " + std::to_string(c.nSamLines) + " bwa lines--now rereading"))
        << g.soErr;
    EXPECT_EQ(r.tree.read("d/inconsistent_high_tarvex.txt"), "");
  }
}

// An exomic regions file without regions is an exome of nothing, not a
// refusal.
TEST(CompareTarvexInput, EmptyExomicRegionsFile) {
  smallRun r;
  r.tree.write("ref/exons.txt", "");
  const genomeRun g = r.run("a", std::string(szTable) + soBlock(soPairLine("p1", "1", "101"), 1), soSamPair("p1"));
  ASSERT_EQ(g.nStatus, 0) << g.soErr;
  EXPECT_TRUE(bHasLine(g.soOut, "nBothHits =                    2   (100.0 %)"));
}

TEST(CompareTarvexInput, LaneDirectories) {
  smallRun r;
  for (int nTile = 1; nTile <= 120; ++nTile) {
    const std::string soTile = std::to_string(nTile);
    // the other tiles: the mapper placed none of their one pair
    r.tree.write("run7/lane3/work/s_3_12_export.txt_tile" + soTile + ".tvout",
                 nTile == 40 ? std::string(szTable) + soBlock(soPairLine("p1", "1", "101"), 1) : soBlock("", 1));
    const std::string soName = "q" + soTile;
    r.tree.write("run7/lane3/work/s_3__export.txt_tile" + soTile + ".sam",
                 nTile == 40 ? soSamPair("p1")
                             : soName + "\t77\t*\t0\t0\t*\t*\t0\t0\tACGT\tIIII\n" + soName +
                                   "\t141\t*\t0\t0\t*\t*\t0\t0\tACGT\tIIII\n");
  }
  genomeRun g = r.run("run7/lane3/work", "", "", false);
  ASSERT_EQ(g.nStatus, 0) << g.soErr;
  EXPECT_TRUE(bHasLine(g.soOut, "directory: " + r.tree.path("run7/lane3/work")));
  EXPECT_NE(g.soErr.find("processing tile 120\n"), std::string::npos);
  EXPECT_TRUE(bHasLine(g.soOut, "nBothHits =                    2   (100.0 %)"));
  r.tree.write("planet/lane3/.keep", "");
  g = r.run("planet/lane3", "", "", false);
  EXPECT_EQ(g.nStatus, 1);
  EXPECT_NE(g.soErr.find(r.tree.path("planet/lane3") + " but couldn't find lane%d"), std::string::npos) << g.soErr;
}

}  // namespace

namespace {

// With relaxed checking a BWA mate clipped before the chromosome's start is
// ignored by both passes alike, so the run ends normally.
TEST(CompareTarvexInput, RelaxedCheckingIgnoresAMateBothWays) {
  smallRun r;
  r.tree.write("d/sorvelrc", "sorvel.tarvexVsBwaRelaxChecking: true\n");
  const std::string soMate1 = "AAAAA" + soA.substr(0, 71);
  const std::string soSam = "p1\t99\tchrA\t1\t60\t5S71M\t=\t101\t176\t" + soMate1 + "\t" + soQ + "\n" +
                            "p1\t147\tchrA\t101\t60\t76M\t=\t1\t-176\t" + soA.substr(100, 76) + "\t" + soQ + "\n";
  const std::string soLine = "p1 60 1 76 1 eeeee" + soA.substr(0, 71) + " " + soQ + " 60 152 77 101 " +
                             soA.substr(100, 76) + " " + soQ + "\n";
  const genomeRun g = r.run("d", std::string(szTable) + soBlock(soLine, 1), soSam);
  ASSERT_EQ(g.nStatus, 0) << g.soErr;
  EXPECT_TRUE(bHasLine(g.soOut, "nBothHits =                    1   (100.0 %)"));
  EXPECT_TRUE(bHasLine(g.soOut, "nMappedByTarvex =             2   (200.0 %)"));
  EXPECT_TRUE(bHasLine(g.soOut, "bwa reads ignored: 1"));
}

}  // namespace

namespace {

std::string soFileText(const std::string& soPath) {
  std::ifstream in(soPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the comparison of tree's directory d and checks its report (past
// the command line, the run time and the version) and its three files
// against the files named by soExpected followed by their names.
void expectRunGivesItsExpectedFiles(genomeTree& tree, const std::string& soExpected) {
  const genomeRun g = tree.run("d", {"-compareTarvex", "-referenceFOF", "ref.fof", "-exomicRegionsFile", "exons.txt",
                                     "-tarvoutFile", "pairs.tvout", "-samFile", "bwa.sam"});
  ASSERT_EQ(g.nStatus, 0) << g.soErr;
  size_t nStart = 0;
  for (int n = 0; n < 3 && nStart != std::string::npos; ++n) nStart = g.soOut.find('\n', nStart) + 1;
  EXPECT_TRUE(g.soOut.substr(nStart) == soFileText(soExpected + "report.txt")) << "the report differs";
  for (const char* sz : {"inconsistent_high_tarvex.txt", "inconsistent_high_bwa.txt", "just_bwa.samout"})
    EXPECT_TRUE(tree.read(std::string("d/") + sz) == soFileText(soExpected + sz)) << sz << " differs";
}

// A few hundred simulated pairs with the read mapper's planted changes and
// hand-made oddities (compareTarvexSmall/): pair lines of reads BWA did not
// place, one twice, one again under the same name with another score, one
// behind a leading blank; library duplicates whose names extend the
// originals'; a read with one mate unmapped whose unmapped SAM line is
// there twice; SAM lines of both mates and of neither; a BWA pair split
// over the two chromosomes; the SAM file's last line without its line end.
// The report and the three files are as they were found when the run held
// every line in memory.
TEST(CompareTarvexReport, SmallRunIsUnchanged) {
  const std::string soData = std::string(GENOME_TEST_SCRIPTS) + "/compareTarvexSmall/";
  genomeTree tree;
  for (const char* sz : {"pairs.tvout", "bwa.sam", "chr1.fa", "chr2.fa", "exons.txt"})
    tree.write(std::string("d/") + sz, soFileText(soData + sz));
  tree.write("d/ref.fof", "chr1.fa\nchr2.fa\n");
  expectRunGivesItsExpectedFiles(tree, soData + "expected_");
  // no temporary file is left
  size_t nFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(tree.path("d"))) {
    (void)e;
    ++nFiles;
  }
  EXPECT_EQ(nFiles, 9u);
}

// The same oddities seven times over, each copy's read names with a prefix
// of their own (after any leading blank): more lines than a batch of the
// workers holds, so that the passes hand their work over in several batches.
// The report and the three files are as they were found when one thread
// did all the work.
TEST(CompareTarvexReport, CopiesOverSeveralBatchesAreUnchanged) {
  const std::string soData = std::string(GENOME_TEST_SCRIPTS) + "/compareTarvexSmall/";
  const int nCopies = 7;
  auto prefixed = [](const std::string& so, int k) {
    const size_t n = so.find_first_not_of(" \t");
    const size_t nAt = n == std::string::npos ? so.size() : n;
    return so.substr(0, nAt) + "c" + std::to_string(k) + "_" + so.substr(nAt);
  };
  // the pair lines: the header, then one block a copy
  const std::vector<std::string> aTvout = aLinesOf(soFileText(soData + "pairs.tvout"));
  size_t nStart = 0, nEnd = 0;
  for (size_t n = 0; n < aTvout.size(); ++n) {
    if (aTvout[n].compare(0, 16, "START_ALIGNMENTS") == 0) nStart = n;
    if (aTvout[n] == "END_ALIGNMENTS") nEnd = n;
  }
  ASSERT_GT(nStart, 0u);
  ASSERT_GT(nEnd, nStart);
  std::string soTvout;
  for (size_t n = 0; n + 1 < nStart; ++n) soTvout += aTvout[n] + "\n";
  for (int k = 0; k < nCopies; ++k) {
    soTvout += aTvout[nStart - 1] + "\n" + aTvout[nStart] + "\n";
    for (size_t n = nStart + 1; n < nEnd; ++n) soTvout += prefixed(aTvout[n], k) + "\n";
    soTvout += "END_ALIGNMENTS\n";
  }
  // the SAM lines: the header once, then every copy; the last line without its line end
  std::vector<std::string> aHeader, aRecords;
  for (const std::string& so : aLinesOf(soFileText(soData + "bwa.sam")))
    (so.compare(0, 1, "@") == 0 ? aHeader : aRecords).push_back(so);
  std::string soSam;
  for (const std::string& so : aHeader) soSam += so + "\n";
  for (int k = 0; k < nCopies; ++k)
    for (const std::string& so : aRecords) soSam += prefixed(so, k) + "\n";
  soSam.pop_back();

  genomeTree tree;
  tree.write("d/pairs.tvout", soTvout);
  tree.write("d/bwa.sam", soSam);
  for (const char* sz : {"chr1.fa", "chr2.fa", "exons.txt"}) tree.write(std::string("d/") + sz, soFileText(soData + sz));
  tree.write("d/ref.fof", "chr1.fa\nchr2.fa\n");
  expectRunGivesItsExpectedFiles(tree, soData + "expected_copies_");
  // again with every store spilled in many runs, and passes that hold so
  // few lines that their look-ups go on alone
  setenv("SORVEL_TEST_SORT_BUDGET", "4096", 1);
  expectRunGivesItsExpectedFiles(tree, soData + "expected_copies_");
  unsetenv("SORVEL_TEST_SORT_BUDGET");
}

}  // namespace

namespace {

// A read on two pair lines (next to each other, or apart when one begins
// with white space), a pair line that the look-up by name cannot find, or a
// read on more SAM lines than its two mates (a supplementary record) would
// count the mates both mappers placed otherwise on the two sides: the run
// ends with an input error that names the file, the line and the read, and
// writes none of its files. A read BWA did not place may be on two pair
// lines (the small run above has one).
TEST(CompareTarvexInput, DuplicateReadNamesAreRefusedByName) {
  const std::string soSupplementary = "p1\t2113\tchrA\t150\t60\t20S56M\t=\t101\t0\t" + soA.substr(0, 76) + "\t" + soQ + "\n";
  const struct {
    std::string soPairLines, soSam, soMessage;
  } aCases[] = {
      {soPairLine("p1", "1", "101") + soPairLine("p1", "1", "101"), soSamPair("p1"),
       "line 6 of the read mapper's file in.tvout: read p1 is on more than one pair line (also on line 5)"},
      // the second line places only mate 1, and sorts first
      {soPairLine("p1", "1", "101") + soPairLine("p1", "1", "0"), soSamPair("p1"),
       "line 6 of the read mapper's file in.tvout: read p1 is on more than one pair line (also on line 5)"},
      {soPairLine("p1", "1", "101") + " " + soPairLine("p1", "1", "101") + soPairLine("p0", "1", "101"),
       soSamPair("p1") + soSamPair("p0"),
       "line 6 of the read mapper's file in.tvout: read p1 is on more than one pair line (also on line 5)"},
      {"\t" + soPairLine("p1", "1", "101") + soPairLine("p0", "1", "101"), soSamPair("p1") + soSamPair("p0"),
       "line 5 of the read mapper's file in.tvout: the pair line of read p1 begins with white space"},
      {soPairLine("p1", "1", "101") + soPairLine("p2", "1", "101"), soSamPair("p1") + soSupplementary + soSamPair("p2"),
       "line 3 of the SAM file in.sam: read p1 is on more than two SAM lines (also on lines 1 and 2)"},
  };
  for (const auto& c : aCases) {
    smallRun r;
    const genomeRun g = r.run("d", std::string(szTable) + soBlock(c.soPairLines, 2), c.soSam);
    EXPECT_EQ(g.nStatus, 1) << c.soMessage;
    EXPECT_NE(g.soErr.find(c.soMessage), std::string::npos) << g.soErr;
    EXPECT_EQ(g.soErr.find("Failed assertion"), std::string::npos) << g.soErr;
    EXPECT_FALSE(r.tree.bExists("d/just_bwa.samout"));
  }
}

}  // namespace
