// The restriction digest of a 1 Mb scaffold with 10 enzymes: the whole
// digest of one contig with the vector (the cut-site search on both strands,
// the vector, the joining and the pairing), and the cutting of a scaffold
// of 20 contigs of 50 kb.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "digestTestSupport.h"
#include "restrictionFragment.h"

namespace {

// Ten enzymes as name and recognition site. The sites run from 4 to 12 letters, and some contain
// letters other than acgt.
const std::vector<std::pair<std::string, std::string>> aEnzymes = {
    {"AluI", "agct"},    {"HaeIII", "ggcc"},   {"EcoRI", "gaattc"}, {"BamHI", "ggatcc"}, {"HindIII", "aagctt"},
    {"StyI", "ccwwgg"},  {"HincII", "gtyrac"}, {"NotI", "gcggccgc"}, {"BstXI", "ccannnnnntgg"}, {"BsmI", "gaatgc"}};

// n random lowercase bases; the same generator state always yields the same sequence.
std::string sRandom(std::mt19937& rng, size_t n) {
  std::string s(n, 'a');
  for (char& c : s) c = "acgt"[rng() % 4];
  return s;
}

void BM_DigestOfOneMegabaseWithTenEnzymes(benchmark::State& state) {
  std::mt19937 rng(1);
  // The project and its 1 Mb contig are made once, outside the timed loop.
  digestProject project;
  Contig* pContig = project.pAddContig("Contig1", sRandom(rng, 1000000));
  const std::string sVector = sRandom(rng, 3000);
  size_t nFragments = 0;
  for (auto _ : state) {
    // A new displayDigest each iteration, so the setup, the search on both strands and the pairing
    // are all timed.
    displayDigest d;
    setUpSingleContigDigest(d, pContig, aEnzymes, sVector);
    d.searchAllEnzymes(project.pAssembly.get());
    nFragments = 0;
    // Sums the fragments over every digest entry; the count of the last iteration is reported.
    for (int n = 0; n < d.aDigest_.length(); ++n) nFragments += d.aDigest_[n]->aPredictedResFragsBySize_.length();
    benchmark::DoNotOptimize(nFragments);
  }
  state.counters["fragments"] = (double)nFragments;
}
BENCHMARK(BM_DigestOfOneMegabaseWithTenEnzymes)->Unit(benchmark::kMillisecond);

void BM_CutAScaffoldOfTwentyContigs(benchmark::State& state) {
  std::mt19937 rng(2);
  digestProject project;
  std::vector<Contig*> aContigs;
  for (int n = 0; n < 20; ++n)
    aContigs.push_back(project.pAddContig(("Contig" + std::to_string(n + 1)).c_str(), sRandom(rng, 50000)));
  for (auto _ : state) {
    size_t nFragments = 0;
    for (auto& e : aEnzymes) {
      // Site tables and fragment lists are built and freed per enzyme inside the timed loop.
      RWTPtrOrderedVector<unsigned char> aTables(16, "tables");
      makeSiteTables(e.second.c_str(), aTables);
      RWTPtrOrderedVector<restrictionFragment> aFragments(1024, "f"), aJunction(4, "j");
      aFragments.fGrowthFactor_ = 1;
      int nOrder = 0;
      // A new scaffold of all 20 contigs for each enzyme, deleted after the cut.
      clScaffold* pScaffold = digestProject::pScaffold(aContigs, {}, true, true);
      project.pAssembly->getRestrictionFragmentsForOneScaffold(aTables, aFragments, aJunction, pScaffold, nOrder);
      // Both the ordinary and the junction fragments are counted.
      nFragments += aFragments.length() + aJunction.length();
      delete pScaffold;
      aFragments.clearAndDestroy();
      aJunction.clearAndDestroy();
      deleteSiteTables(aTables);
    }
    benchmark::DoNotOptimize(nFragments);
  }
}
BENCHMARK(BM_CutAScaffoldOfTwentyContigs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
