// The primer candidates of one contig end for multiplex PCR: their window
// starts at the end itself whatever the user's look-back, and the look-back
// is the user's again afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "contigEndPair.h"
#include "pickCombinationsOfPCRPrimers.h"
#include "primerTestSupport.h"

TEST(MultiplexPCR, EndCandidatesStartAtTheEndAndTheLookBackIsGivenBack) {
  std::mt19937 rng(3);
  primerTestAssembly assembly;
  Contig* pContig = assembly.pAddContig(sRandomBases(rng, 6000), "Contig1");
  sorvelParameters* pCP = pModelParameters();
  primerLimitsFor limits(false);
  settingFor<bool> noScreening(pCP->bPrimersScreenForVector_, false);
  settingFor<int> lookBack(pCP->nPrimersNumberOfBasesToBackUpToStartLooking_, 50);
  const int nBack = pCP->nPrimersMakePCRPrimersThisManyBasesBackFromEndOfHighQualitySegment_;
  for (int nEnd : {nLeftGap, nRightGap}) {
    std::vector<primerType> aCandidates;
    int nAcceptable = -1;
    pickPCRPrimersForOneEndOfContig(aCandidates, pContig, nEnd, nAcceptable);
    ASSERT_FALSE(aCandidates.empty());
    EXPECT_EQ(50, pCP->nPrimersNumberOfBasesToBackUpToStartLooking_);
    EXPECT_GE(nAcceptable, 0);
    // the candidate nearest the gap lies right at the end (no look-back)
    int nNearest = nEnd == nRightGap ? 0 : 1 << 30;
    for (const primerType& p : aCandidates)
      nNearest = nEnd == nRightGap ? std::max(nNearest, p.nUnpaddedEnd_) : std::min(nNearest, p.nUnpaddedStart_);
    EXPECT_EQ(nEnd == nRightGap ? 6000 - nBack : 1 + nBack, nNearest) << "end " << nEnd;
  }
}
