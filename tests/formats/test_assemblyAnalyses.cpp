// The assembly-wide analyses on generated projects with mate pairs: library
// insert sizes against the generator's, scaffolds against its layout, a
// planted cluster of inconsistent pairs, the consensus FASTA against
// Biopython's ace parser and the VCF file against bcftools.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "assembly.h"
#include "clScaffold.h"
#include "contig.h"
#include "contigEndPair.h"
#include "fwdRevPair.h"
#include "library.h"
#include "loadSaveTestSupport.h"
#include "subcloneTTemplate.h"

namespace {

// Mean and standard deviation of one library as the generator's layout.txt gives them, kept by
// SetUp and compared with what the assembly measures from its pairs.
struct libraryTruth {
  int nMean = 0;
  int nSd = 0;
};

// Each test gets a freshly generated project in its own temporary directory, works inside its edit
// directory, loads the assembly and reads the generator's layout; TearDown undoes all of this in
// reverse. The tests' counts (three libraries, two scaffolds of three contigs, four planted pairs)
// come from the generator options below.
class mateProject : public ::testing::Test {
 protected:
  void SetUp() override {
    installLoadSaveTestTagTypes();
    soTop_ = soMakeTempDir();
    ASSERT_FALSE(soTop_.empty());
    // Libraries are given as name:mean:sd, so libA is 1500 with sd 150; "--inconsistent-pairs 4"
    // plants the four pairs that later tests count.
    soEditDir_ = soMakeSampleProject(soTop_ + "/project",
                                     "--reads 900 --contigs 6 --scaffolds 2 --library libA:1500:150 "
                                     "--library libB:3000:300 --library libC:5000:500 --inconsistent-pairs 4");
    ASSERT_FALSE(soEditDir_.empty());
    // Held in a pointer so that TearDown can leave the directory before removing the tree.
    pHere_.reset(new workIn(soEditDir_));
    ASSERT_TRUE(pHere_->bOk());
    // each project reads its own libraries file
    sorvelParameters* pCP = pFormatsTestParameters();
    pCP->bTemplateArraysNeedResetting_ = true;
    pCP->nPrimersMaxInsertSizeOfASubclone_ = 3000;
    // Made the current assembly because the analyses below are called on it; TearDown clears this
    // before the assembly is destroyed.
    pAssembly_.reset(new Assembly(szSampleAce(), false, false));
    Assembly::setCurrentAssembly(pAssembly_.get());
    // Only two line kinds are used: "library NAME MEAN SD" and "scaffold N ContigA ContigB ...";
    // the number after "scaffold" is read and dropped, and any other line is ignored.
    std::ifstream layout("layout.txt");
    for (std::string soLine; std::getline(layout, soLine);) {
      std::istringstream is(soLine);
      std::string soWord;
      is >> soWord;
      if (soWord == "library") {
        std::string soName;
        libraryTruth t;
        is >> soName >> t.nMean >> t.nSd;
        aLibraries_[soName] = t;
      } else if (soWord == "scaffold") {
        int n = 0;
        is >> n;
        std::vector<std::string> a;
        for (std::string so; is >> so;) a.push_back(so);
        aScaffolds_.push_back(a);
      }
    }
  }
  // The current-assembly pointer is cleared before the assembly is freed so that it never points
  // at a deleted object.
  void TearDown() override {
    Assembly::setCurrentAssembly(nullptr);
    pAssembly_.reset();
    // the list of this project's libraries; the default record stays the
    // parameters' own
    sorvelParameters* pCP = pFormatsTestParameters();
    if (listOfLibraries* pList = pCP->pListOfLibraries_) {
      // Walks backwards so that removeAt does not shift entries not yet visited; removing the
      // default library first keeps the delete below from taking it with the list.
      for (int n = pList->aLibraries_.length() - 1; n >= 0; --n)
        if (pList->aLibraries_[n] == pCP->pDefaultLibrary_) pList->aLibraries_.removeAt(n);
      delete pList;
      pCP->pListOfLibraries_ = nullptr;
    }
    // Leaves the edit directory before the tree holding it is removed; the removal's status is not
    // checked.
    pHere_.reset();
    int nStatus = 0;
    soRunCommand("rm -rf '" + soTop_ + "'", nStatus);
  }
  std::string soTop_, soEditDir_;
  std::unique_ptr<workIn> pHere_;
  std::unique_ptr<Assembly> pAssembly_;
  std::map<std::string, libraryTruth> aLibraries_;
  std::vector<std::vector<std::string>> aScaffolds_;
};

// A scaffold written as short names ("1-2c-3"), the same whichever way it is
// read: the smaller of the text and the text of the reversed scaffold.
std::string soCanonicalScaffold(const std::vector<std::string>& aContigs) {
  // Joins with '-', so {"1", "2c", "3"} gives "1-2c-3".
  auto write = [](const std::vector<std::string>& a) {
    std::string so;
    for (const std::string& s : a) so += (so.empty() ? "" : "-") + s;
    return so;
  };
  std::vector<std::string> aReversed;
  // Reading a scaffold backwards reverses the contig order and flips each contig's "c": "1-2c-3"
  // becomes "3c-2-1c".
  for (auto it = aContigs.rbegin(); it != aContigs.rend(); ++it) {
    std::string s = *it;
    if (!s.empty() && s.back() == 'c')
      s.pop_back();
    else
      s += "c";
    aReversed.push_back(s);
  }
  // For that example, min("1-2c-3", "3c-2-1c") is "1-2c-3" because '1' sorts before '3', so both
  // readings yield the same key.
  return std::min(write(aContigs), write(aReversed));
}

TEST_F(mateProject, LibraryInsertSizesMatchTheGenerator) {
  // The libraries' pair counts, insert sizes and read counts are checked after these two calls.
  pAssembly_->setContigTemplateArrays();
  pAssembly_->countReadsInEachLibrary();
  listOfLibraries* pList = pFormatsTestParameters()->pListOfLibraries_;
  ASSERT_NE(pList, nullptr);
  ASSERT_EQ(aLibraries_.size(), 3u);
  for (const auto& truth : aLibraries_) {
    library* pLib = pList->pFindLibraryByName(truth.first.c_str());
    ASSERT_NE(pLib, nullptr) << truth.first;
    EXPECT_TRUE(pLib->bUsingFwdRevPairs_) << truth.first;
    EXPECT_GE(pLib->nNumberOfFwdRevPairs_, 10) << truth.first;
    // The measured mean must lie within one generator sd: for libA, 1350 to 1650.
    EXPECT_LE(std::abs(pLib->nMeanInsertSize_ - truth.second.nMean), truth.second.nSd)
        << truth.first << " mean " << pLib->nMeanInsertSize_;
    // The measured sd must lie strictly between half and twice the generator's: for libA, 75 to
    // 300.
    EXPECT_GT(pLib->nStdDevInsertSize_, truth.second.nSd / 2) << truth.first;
    EXPECT_LT(pLib->nStdDevInsertSize_, truth.second.nSd * 2) << truth.first;
    EXPECT_GT(pLib->nNumberOfReads_, 0) << truth.first;
  }
  // mates: every universal-primer read of a two-read template points back
  int nMates = 0;
  for (int c = 0; c < pAssembly_->nNumContigs(); ++c) {
    Contig* pContig = pAssembly_->pGetContig(c);
    for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) {
      LocatedFragment* p = pContig->pLocatedFragmentGet(r);
      // Reads without a mate are skipped; each pair is counted once from each of its reads, so
      // more than 100 means more than 50 pairs.
      if (!p->pMate_) continue;
      ++nMates;
      EXPECT_EQ(p->pMate_->pMate_, p);
      EXPECT_EQ(p->pMate_->soGetTemplateName(), p->soGetTemplateName());
      EXPECT_NE(p->pMate_->bIsForwardNotReverseRead(), p->bIsForwardNotReverseRead());
    }
  }
  EXPECT_GT(nMates, 100);
}

TEST_F(mateProject, ScaffoldsLinkTheContigsAsLaidOut) {
  // The map separates scaffolds with ',' and contigs with '-'; "E" items are dropped and the rest
  // compared as canonical strings, so neither scaffold order nor orientation matters.
  const std::string soMap = pAssembly_->soGetContigMap().data();
  std::set<std::string> aFound, aExpected;
  std::istringstream is(soMap);
  for (std::string soScaffold; std::getline(is, soScaffold, ',');) {
    std::vector<std::string> a;
    std::istringstream js(soScaffold);
    for (std::string so; std::getline(js, so, '-');)
      if (so != "E") a.push_back(so);
    aFound.insert(soCanonicalScaffold(a));
  }
  for (const auto& aScaffold : aScaffolds_) {
    std::vector<std::string> a;
    for (const std::string& so : aScaffold) a.push_back(so.substr(6));  // without "Contig"
    aExpected.insert(soCanonicalScaffold(a));
  }
  EXPECT_EQ(aFound, aExpected) << soMap;

  RWTPtrOrderedVector<clScaffold> aScaffolds(0, "scaffolds");
  pAssembly_->getScaffolds(aScaffolds);
  // Two scaffolds of three contigs each, as six contigs in two scaffolds were generated.
  ASSERT_EQ(aScaffolds.length(), 2);
  for (int s = 0; s < aScaffolds.length(); ++s) {
    clScaffold* p = aScaffolds[s];
    EXPECT_EQ(p->aContigs_.length(), 3);
    for (int g = 0; g < p->aContigEndPairs_.length(); ++g) {
      ASSERT_NE(p->aContigEndPairs_[g], nullptr);
      // Every gap between neighbouring contigs must be backed by at least two links.
      EXPECT_GE(p->aContigEndPairs_[g]->nNumberOfLinks_, 2);
    }
    // Scaffolds must come out longest first.
    if (s > 0) { EXPECT_GE(aScaffolds[s - 1]->nScaffoldLength_, p->nScaffoldLength_); }
    // the bases of a scaffold: its contigs' high-quality segments and gaps of n
    RWCString soBases;
    bool bLeft = false, bRight = false;
    pAssembly_->getScaffoldBases(p, soBases, bLeft, bRight);
    // The base string is one longer than the last contig's scaffold end, so scaffold positions are
    // zero-based and nScaffoldEnd_ is inclusive.
    EXPECT_EQ(p->aContigs_[2]->nScaffoldEnd_ + 1, (int)soBases.length());
    Contig* pContig = nullptr;
    int nUnpadded = 0;
    // Mapping the middle contig's first scaffold position back must land in that same contig.
    pAssembly_->getContigAndPositionFromScaffoldPos(p, p->aContigs_[1]->nScaffoldStart_, pContig, nUnpadded);
    EXPECT_EQ(pContig, p->aContigs_[1]);
  }
  // Deletes the scaffolds the vector points at, not only its entries.
  aScaffolds.clearAndDestroy();
}

// A typed contig map follows the contig-end pairs of the last contig order:
// a missing link starts a new scaffold and is named in the error text, an
// unknown contig ends the work.
TEST_F(mateProject, TypedContigMapsBecomeScaffolds) {
  // Called only for its effect; the text it returns is not used.
  pAssembly_->soGetContigMap();
  RWTPtrOrderedVector<clScaffold> aScaffolds(0, "typed");
  RWCString soError;
  // The 5 comes back as nStartPosition_; typed scaffolds get number -1 and are marked as starting
  // and ending at given positions.
  pAssembly_->createScaffoldsFromUserContigMap("1-2c-3", 5, 20, &aScaffolds, soError);
  EXPECT_EQ(soError, "");
  ASSERT_EQ(aScaffolds.length(), 1);
  EXPECT_EQ(aScaffolds[0]->aContigs_.length(), 3);
  EXPECT_EQ(aScaffolds[0]->aContigEndPairs_.length(), 2);
  EXPECT_TRUE(aScaffolds[0]->bStartsAtGivenPosition_ && aScaffolds[0]->bEndsAtGivenPosition_);
  EXPECT_EQ(aScaffolds[0]->nStartPosition_, 5);
  EXPECT_EQ(aScaffolds[0]->nScaffoldNumber_, -1);
  aScaffolds.clearAndDestroy();

  // Contig1 and Contig3 are not neighbours in the layout, so the map splits into two scaffolds;
  // the expected message, including its two trailing blanks, must match exactly.
  pAssembly_->createScaffoldsFromUserContigMap("1-3", 5, 20, &aScaffolds, soError);
  EXPECT_EQ(soError, "No forward/reverse pair information connecting right end of Contig1 to left end of Contig3  ");
  ASSERT_EQ(aScaffolds.length(), 2);
  EXPECT_TRUE(aScaffolds[0]->bStartsAtGivenPosition_);
  EXPECT_FALSE(aScaffolds[0]->bEndsAtGivenPosition_);
  EXPECT_TRUE(aScaffolds[1]->bEndsAtGivenPosition_);
  aScaffolds.clearAndDestroy();

  // Only the message is checked for an unknown contig.
  pAssembly_->createScaffoldsFromUserContigMap("1-3-99", 5, 20, &aScaffolds, soError);
  EXPECT_EQ(soError, "could not find contig 99");
  aScaffolds.clearAndDestroy();
}

// A library named in the bad-libraries file (blanks around the name do not
// count) sets all its templates aside, and only its own.
TEST_F(mateProject, BadLibrariesFileSetsItsTemplatesAside) {
  sorvelParameters* pCP = pFormatsTestParameters();
  // The old file name is kept and restored after the call so that later tests see the project's
  // setting.
  const FileName filOld = pCP->filPrimersBadLibrariesFile_;
  const std::string soBad = soTop_ + "/badLibraries.txt";
  // "libZ" names no project library yet is still counted among the two names found; stderr is
  // captured only to be thrown away.
  std::ofstream(soBad) << "  libB \nlibZ\n";
  pCP->filPrimersBadLibrariesFile_ = soBad.c_str();
  pCP->bTemplateArraysNeedResetting_ = true;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  pAssembly_->setContigTemplateArrays();
  testing::internal::GetCapturedStderr();
  const std::string soOut = testing::internal::GetCapturedStdout();
  pCP->filPrimersBadLibrariesFile_ = filOld;
  EXPECT_NE(soOut.find("found 2 libraries in the bad libraries file " + soBad), std::string::npos) << soOut;
  std::map<std::string, int> aBad, aAll;
  for (int n = 0; n < pAssembly_->apTemplatesSortedByName_.length(); ++n) {
    subcloneTTemplate* p = pAssembly_->apTemplatesSortedByName_[n];
    const std::string soLibrary = p->soLibraryName_.data();
    ++aAll[soLibrary];
    if (p->bInBadLibrariesFile_) {
      ++aBad[soLibrary];
      EXPECT_FALSE(p->bOKToUse_) << p->soTemplateName_.data();
    }
  }
  EXPECT_GT(aAll["libB"], 0);
  // The whole map must equal {libB: all libB templates}: every libB template is flagged and no
  // other library's templates are.
  EXPECT_EQ(aBad, (std::map<std::string, int>{{"libB", aAll["libB"]}}));
}

TEST_F(mateProject, PlantedInconsistentPairsAreConfirmed) {
  pAssembly_->setContigTemplateArrays();
  // Pairs are filtered after the template arrays have been built.
  pAssembly_->filterInconsistentFwdRevPairs();
  ASSERT_NE(pAssembly_->pFilteredInconsistentFwdRevPairs_, nullptr);
  int nPlanted = 0;
  arrayOfFwdRevPairs& aPairs = *pAssembly_->pFilteredInconsistentFwdRevPairs_;
  for (int n = 0; n < aPairs.length(); ++n) {
    fwdRevPair* p = aPairs[n];
    EXPECT_TRUE(p->bConfirmed_);
    // Every filtered pair must be confirmed; the four planted ones are the 'r' pairs whose first
    // contig is Contig1.
    if (p->cProblem_ == 'r' && p->pContig1_->soGetName() == "Contig1") ++nPlanted;
  }
  EXPECT_EQ(nPlanted, 4);
  // their templates are not used, and the pair depth leaves them out
  for (int n = 0; n < aPairs.length(); ++n)
    if (aPairs[n]->cProblem_ == 'r') { EXPECT_FALSE(aPairs[n]->pRead1_->pSubcloneTemplate_->bOKToUse_); }
  pAssembly_->figureOutConsistentForwardReversePairDepthOfAllContigs(false);
  Contig* pContig1 = pAssembly_->pGetContigByName("Contig1");
  // One depth value per unpadded consensus base.
  EXPECT_EQ(pContig1->aConsistentFwdRevPairDepth_.length(), pContig1->nGetUnpaddedSeqLength());
  int nMax = 0;
  for (int n = 0; n < pContig1->aConsistentFwdRevPairDepth_.length(); ++n)
    nMax = std::max(nMax, pContig1->aConsistentFwdRevPairDepth_[n]);
  EXPECT_GT(nMax, 0);
}

TEST_F(mateProject, ConsensusFastaEqualsBiopythonsAceConsensus) {
  const std::string soFasta = soTop_ + "/all.fasta";
  FILE* pFile = fopen(soFasta.c_str(), "w");
  ASSERT_NE(pFile, nullptr);
  pAssembly_->writeConsensusOfAllContigsToFile(pFile);
  fclose(pFile);
  int nStatus = 0;
  // Biopython parses the ace file itself and prints each contig's name and consensus with the '*'
  // pads removed and in upper case; the test skips when the script fails, for instance without
  // Biopython.
  const std::string soBiopython = soRunCommand(
      "/usr/bin/python3 -c \"import sys\nfrom Bio.Sequencing import Ace\nfor c in Ace.parse(open(sys.argv[1])):\n "
      " print(c.name, c.sequence.replace('*','').upper())\" '" +
          soEditDir_ + "/" + szSampleAce() + "' 2>&1",
      nStatus);
  if (nStatus != 0) GTEST_SKIP() << "Biopython not available: " << soBiopython;
  // The FASTA written above is printed in the same form, so the two outputs must match line for
  // line.
  const std::string soOurs = soRunCommand(
      "/usr/bin/python3 -c \"import sys\nfrom Bio import SeqIO\nfor r in SeqIO.parse(sys.argv[1],'fasta'):\n "
      " print(r.id, str(r.seq))\" '" +
          soFasta + "'",
      nStatus);
  ASSERT_EQ(nStatus, 0);
  EXPECT_EQ(soOurs, soBiopython);
  // the header names the ace file as the assembly holds it; lines of 50
  std::ifstream is(soFasta);
  std::string soLine;
  std::getline(is, soLine);
  EXPECT_EQ(soLine, std::string(">Contig1 ") + szSampleAce() + " (whole contig)");
  std::getline(is, soLine);
  // The first sequence line shows the wrap width of 50.
  EXPECT_EQ(soLine.size(), 50u);
}

TEST_F(mateProject, VcfFileIsValidForBcftools) {
  sorvelParameters* pCP = pFormatsTestParameters();
  const RWCString soOldLog = pCP->soLogFileName_;
  // The VCF is read below as report.vcf beside this log, in the temporary directory.
  pCP->soLogFileName_ = (soTop_ + "/report.out").c_str();
  // low thresholds so that the generator's read errors give calls
  const int nOldQuality = pCP->nCalculateGenotypesMinimumSNPQuality_;
  const int nOldMapping = pCP->nCalculateGenotypesMinimumMappingQuality_;
  // Both thresholds at zero let low-quality calls through; the old values are restored right after
  // the call.
  pCP->nCalculateGenotypesMinimumSNPQuality_ = 0;
  pCP->nCalculateGenotypesMinimumMappingQuality_ = 0;
  pAssembly_->calculateGenotypes();
  pCP->soLogFileName_ = soOldLog;
  pCP->nCalculateGenotypesMinimumSNPQuality_ = nOldQuality;
  pCP->nCalculateGenotypesMinimumMappingQuality_ = nOldMapping;
  const std::string soVcf = soTop_ + "/report.vcf";
  const std::string soText = soReadTextFile(soVcf);
  ASSERT_NE(soText.find("##fileformat=VCFv4.0\n"), std::string::npos);
  EXPECT_NE(soText.find("##contig=<ID=Contig1,length="), std::string::npos);
  int nStatus = 0;
  // "2>&1" comes before ">/dev/null", so stderr goes to the captured output while stdout is
  // discarded; any complaint from bcftools therefore shows up in soOut.
  const std::string soOut = soRunCommand("bcftools view '" + soVcf + "' 2>&1 >/dev/null", nStatus);
  // 127 * 256 is the wait status of a shell exit code 127, meaning the command was not found.
  if (nStatus == 127 * 256) GTEST_SKIP() << "bcftools not installed";
  EXPECT_EQ(nStatus, 0) << soOut;
  EXPECT_EQ(soOut, "") << "bcftools complained";
  const std::string soRecords = soRunCommand("bcftools view -H '" + soVcf + "' | wc -l", nStatus);
  // The record count is only printed, not checked.
  std::cout << "VCF records: " << soRecords;
}

// Without windows the reports and the SNP list are printed on standard
// output, and they tell what the generator made: every read, the three
// libraries measured from their pairs, the planted inconsistent templates,
// and as many SNPs as the VCF file has data lines under the same thresholds.
TEST_F(mateProject, ReportsAndTheSnpListWithoutWindows) {
  sorvelParameters* pCP = pFormatsTestParameters();
  const RWCString soOldLog = pCP->soLogFileName_;
  const int nOldQuality = pCP->nCalculateGenotypesMinimumSNPQuality_;
  const int nOldMapping = pCP->nCalculateGenotypesMinimumMappingQuality_;
  pCP->soLogFileName_ = (soTop_ + "/report.out").c_str();
  pCP->nCalculateGenotypesMinimumSNPQuality_ = 0;
  pCP->nCalculateGenotypesMinimumMappingQuality_ = 0;
  // The same log name and zero thresholds as the VCF test, so the report.vcf written by
  // calculateGenotypes can be compared with the printed SNP list below.
  testing::internal::CaptureStdout();
  pAssembly_->showReadInfo();
  pAssembly_->showLibraryInfo();
  pAssembly_->showTemplateInsertLocations();
  pAssembly_->navigateBySnps();
  pAssembly_->calculateGenotypes();
  const std::string soOut = testing::internal::GetCapturedStdout();
  pCP->soLogFileName_ = soOldLog;
  pCP->nCalculateGenotypesMinimumSNPQuality_ = nOldQuality;
  pCP->nCalculateGenotypesMinimumMappingQuality_ = nOldMapping;

  int nReads = 0;
  // Total reads are summed over all contigs to match the report's total.
  for (int c = 0; c < pAssembly_->nNumContigs(); ++c) nReads += pAssembly_->pGetContig(c)->nGetNumberOfFragsInContig();
  EXPECT_NE(soOut.find("Read Info\n"), std::string::npos);
  EXPECT_NE(soOut.find("Total Number of reads in assembly: " + std::to_string(nReads) + "\n"), std::string::npos);

  // a line per library, its size measured from forward/reverse pairs
  const size_t nLibraries = soOut.find("Library Info\n");
  ASSERT_NE(nLibraries, std::string::npos);
  for (const auto& truth : aLibraries_) {
    // The library's line is looked for after the "Library Info" heading, beginning with its name
    // and a blank, and cut out up to its newline.
    const size_t nLine = soOut.find("\n" + truth.first + " ", nLibraries);
    ASSERT_NE(nLine, std::string::npos) << truth.first;
    const std::string soLine = soOut.substr(nLine + 1, soOut.find('\n', nLine + 1) - nLine - 1);
    EXPECT_NE(soLine.find(" DS Yes ok"), std::string::npos) << soLine;
  }

  // the planted inconsistent pairs, and no other template, are marked so
  const size_t nTemplates = soOut.find("Template Insert Locations\n");
  const size_t nSnps = soOut.find("SNPs\n");
  ASSERT_NE(nTemplates, std::string::npos);
  ASSERT_NE(nSnps, std::string::npos);
  int nInconsistent = 0;
  // Counts the "reads inconsistent" marks only between the template heading and the SNP heading;
  // four were planted.
  for (size_t n = soOut.find("reads inconsistent", nTemplates); n < nSnps; n = soOut.find("reads inconsistent", n + 1))
    ++nInconsistent;
  EXPECT_EQ(nInconsistent, 4);

  // the SNP list holds one line per VCF data line, after its four heading lines
  int nListed = -4;
  const size_t nSnpsEnd = soOut.find("START_SNPS\n", nSnps);
  ASSERT_NE(nSnpsEnd, std::string::npos);
  for (size_t n = soOut.find('\n', nSnps); n < nSnpsEnd; n = soOut.find('\n', n + 1)) ++nListed;
  int nVcfLines = 0;
  std::ifstream vcf(soTop_ + "/report.vcf");
  // VCF data lines are the non-empty ones that do not begin with '#'.
  for (std::string soLine; std::getline(vcf, soLine);) nVcfLines += !soLine.empty() && soLine[0] != '#';
  EXPECT_GT(nVcfLines, 0);
  EXPECT_EQ(nListed, nVcfLines) << soOut.substr(nSnps, nSnpsEnd - nSnps);
}

}  // namespace
