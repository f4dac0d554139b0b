// The digest's sites on a generated 20 kb scaffold, linear and joined with a
// vector into a circle, against EMBOSS fuzznuc and Biopython's
// Bio.Restriction (digestIndependent.py): the twenty commonest enzymes of
// the built-in table and three that are not their own reverse complement.
// Sites are planted across both vector/insert junctions of the circle, one
// of them on the other strand.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "digestTestSupport.h"
#include "modelParameters.h"
#include "restrictionFragment.h"
#include "sorvelParameters.h"

namespace {

const char* const aszCommonEnzymes[] = {"EcoRI", "BamHI", "HindIII", "NotI",  "XhoI",  "PstI",  "SalI",
                                        "XbaI",  "KpnI",  "SacI",    "SmaI",  "EcoRV", "NcoI",  "NdeI",
                                        "BglII", "SpeI",  "NheI",    "ApaI",  "SphI",  "ClaI"};

std::string sRandom(std::mt19937& rng, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += "acgt"[rng() % 4];
  return s;
}

int nRunPython(const std::vector<std::string>& aArgs, const std::string& sLog) {
  const pid_t pid = fork();
  if (pid == 0) {
    FILE* p = freopen(sLog.c_str(), "w", stdout);
    (void)p;
    dup2(1, 2);
    std::vector<char*> argv;
    for (const std::string& s : aArgs) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int nStatus = 0;
  waitpid(pid, &nStatus, 0);
  return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

TEST(DigestIndependent, SitesOfLinearAndCircularSequencesEqualFuzznucAndBiopython) {
  if (system("/usr/bin/python3 -c 'import Bio.Restriction' 2>/dev/null") != 0 || system("which fuzznuc >/dev/null") != 0)
    GTEST_SKIP() << "Biopython or EMBOSS is not available";
  char szDir[] = "/tmp/sorvelDigestIndependentXXXXXX";
  const std::string sDir = mkdtemp(szDir);

  sorvelParameters* pCP = pModelParameters();
  pCP->makeListOfRestrictionEnzymes();
  std::vector<std::pair<std::string, std::string>> aEnzymes;
  for (const char* sz : aszCommonEnzymes) {
    const restrictionEnzyme key(sz, "");
    const int n = pCP->apRestrictionEnzymes_.nFindIndexOfMatchOrSuccessor(&key);
    ASSERT_GE(n, 0);
    ASSERT_EQ(std::string(pCP->apRestrictionEnzymes_[n]->soName_.data()), sz);
    aEnzymes.push_back({sz, pCP->apRestrictionEnzymes_[n]->soBases_.data()});
  }
  for (auto e : {std::pair<std::string, std::string>{"BsmI", "gaatgc"}, {"BsaI", "ggtctc"}, {"BbsI", "gaagac"}})
    aEnzymes.push_back(e);

  // The insert ends in "gaa" and the vector starts with "ttc": EcoRI across
  // the insert's right junction. The vector ends in "gcat" and the insert
  // starts with "tc": BsmI's site on the other strand across the left one.
  std::mt19937 rng(20240229);
  const std::string sInsert = "tc" + sRandom(rng, 20000 - 5) + "gaa";
  const std::string sVector = "ttc" + sRandom(rng, 3000 - 7) + "gcat";
  const std::string sCircle = sInsert + sVector;
  std::ofstream(sDir + "/linear.fasta") << ">insert\n" << sInsert << "\n";
  std::ofstream(sDir + "/circle.fasta") << ">circle\n" << sCircle << "\n";
  {
    std::ofstream out(sDir + "/enzymes.txt");
    for (auto& e : aEnzymes) out << e.first << " " << e.second << "\n";
  }

  digestProject project;
  Contig* pContig = project.pAddContig("Contig1", sInsert);
  std::ofstream ours(sDir + "/sorvel.txt");

  // linear: the scaffold alone, its ends not joined to the vector
  for (auto& e : aEnzymes) {
    RWTPtrOrderedVector<unsigned char> aTables(8, "tables");
    makeSiteTables(e.second.c_str(), aTables);
    restrictionSiteFinder finder(aTables);
    RWTPtrOrderedVector<restrictionFragment> aFragments(8, "f"), aJunction(8, "j");
    aFragments.fGrowthFactor_ = 1;
    int nOrder = 0;
    clScaffold* pScaffold = digestProject::pScaffold({pContig}, {}, false, false);
    project.pAssembly->getRestrictionFragmentsForOneScaffold(aTables, aFragments, aJunction, pScaffold, nOrder);
    delete pScaffold;
    EXPECT_EQ(aJunction.length(), 0);
    std::set<int> aCuts;
    long long nTotal = 0;
    for (int n = 0; n < aFragments.length(); ++n) {
      restrictionFragment* p = aFragments[n];
      nTotal += p->nSize_;
      if (p->fragLeft_ == restrictionFragment::CUT_SITE_IN_INSERT) aCuts.insert(p->nPosLeft_ - 1);
      if (p->fragRight_ == restrictionFragment::CUT_SITE_IN_INSERT) aCuts.insert(p->nPosRight_ - 1);
    }
    EXPECT_LE(nTotal, (long long)sInsert.size()) << e.first;
    for (int nCut : aCuts) ours << "linear " << e.first << " " << nCut << " " << finder.nStrandsAt(sInsert.c_str(), nCut) << "\n";
    aFragments.clearAndDestroy();
    aJunction.clearAndDestroy();
    deleteSiteTables(aTables);
  }

  // circular: the digest of the insert joined at both ends to the vector,
  // the vector's left end continuing the insert's right end
  displayDigest d;
  setUpSingleContigDigest(d, pContig, aEnzymes, sVector);
  d.bComplementVector_ = true;
  d.searchAllEnzymes(project.pAssembly.get());
  const int nInsert = (int)sInsert.size();
  for (int k = 0; k < d.aDigest_.length(); ++k) {
    digestForOneEnzyme* pDigest = d.aDigest_[k];
    std::set<long long> aCuts;
    long long nTotal = 0;
    for (int n = 0; n < pDigest->aPredictedResFragsBySize_.length(); ++n) {
      restrictionFragment* p = pDigest->aPredictedResFragsBySize_[n];
      nTotal += p->nSize_;
      EXPECT_GT(p->nSize_, 0) << pDigest->soEnzymeName_.data();
      for (int nEnd : {1, 2}) {
        const int nKind = nEnd == 1 ? p->fragLeft_ : p->fragRight_;
        const int nPos = nEnd == 1 ? p->nPosLeft_ : p->nPosRight_;
        if (nKind == restrictionFragment::CUT_SITE_IN_INSERT) aCuts.insert(nPos - 1);
        if (nKind == restrictionFragment::CUT_SITE_IN_VECTOR) aCuts.insert(nInsert + nPos);
      }
      // a joined fragment keeps its insert piece's ends: its far end lies
      // its size away from its end at a site in the insert
      const long long nCircle = (long long)sCircle.size();
      if (p->bCombinedFragment_ && p->fragLeft_ == restrictionFragment::CUT_SITE_IN_INSERT &&
          p->fragRight_ == restrictionFragment::VECTOR_INSERT_JUNCTION)
        aCuts.insert((p->nPosLeft_ - 1 + p->nSize_) % nCircle);
      if (p->bCombinedFragment_ && p->fragLeft_ == restrictionFragment::VECTOR_INSERT_JUNCTION &&
          p->fragRight_ == restrictionFragment::CUT_SITE_IN_INSERT)
        aCuts.insert((p->nPosRight_ - 1 - p->nSize_ + nCircle) % nCircle);
    }
    // every base once, and one fragment between each two neighbouring sites
    EXPECT_EQ(nTotal, (long long)sCircle.size()) << pDigest->soEnzymeName_.data();
    EXPECT_EQ(pDigest->aPredictedResFragsBySize_.length(), std::max<int>(1, (int)aCuts.size()))
        << pDigest->soEnzymeName_.data();
    for (long long nCut : aCuts) ours << "circular " << pDigest->soEnzymeName_.data() << " " << nCut << "\n";
  }
  ours.close();

  const std::string sLog = sDir + "/check.log";
  const int nStatus = nRunPython({"/usr/bin/python3", DIGEST_INDEPENDENT, sDir + "/linear.fasta", sDir + "/circle.fasta",
                                  sDir + "/enzymes.txt", sDir + "/sorvel.txt", sDir},
                                 sLog);
  std::ifstream in(sLog);
  const std::string sOut((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(nStatus, 0) << sOut;
  EXPECT_NE(sOut.find("checked "), std::string::npos) << sOut;
  printf("%s", sOut.c_str());
  if (nStatus == 0) std::filesystem::remove_all(sDir);
}

}  // namespace
