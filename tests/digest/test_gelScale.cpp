// The gel scale as the application object offers it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "chooseContig.h"
#include "childRun.h"
#include "contig.h"
#include "editAction.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"
#include "vek_exception.h"

namespace {

// Runs in the child that the test below starts, so the SorVel made here and its process-wide state
// end with that child and reach no other test.
void checkGelScale() {
  SorVel* pSorVel = new SorVel();
  const struct {
    int nLength;
    float fPosition;
  } aTable[] = {{448, 3776.04f}, {508, 3698.35f}, {533, 3673.01f},
                {21093, 941.87f}, {36137, 870.73f}, {44952, 845.86f}};
  // Each listed length must map to within 0.1 of its listed position, and positions fall as
  // lengths rise, e.g. 448 gives 3776.04 and 44952 gives 845.86.
  for (const auto& c : aTable)
    CHILD_CHECK(std::fabs(pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(c.nLength) -
                          c.fPosition) < 0.1f);
  // beyond the ends the curves through the last two entries go on
  CHILD_CHECK(pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(44953) < 845.86f);
  // One length shorter than the smallest listed must lie further along than its position.
  CHILD_CHECK(pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(447) > 3776.04f);

  // Receives the length found by the reverse lookup.
  int nLength = 0;
  // between two neighbouring lengths: the shorter
  const float fBetween = (pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(1000) +
                          pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(1001)) / 2;
  CHILD_CHECK(pSorVel->bCouldGetFragmentSizeFromGelPosition(fBetween, nLength));
  CHILD_CHECK(nLength == 1000);
  // For a position 1.0 below the one computed for 98304000, the reverse lookup reports failure.
  CHILD_CHECK(!pSorVel->bCouldGetFragmentSizeFromGelPosition(
      pSorVel->fGetPositionOnGelFromRestrictionFragmentSize(98304000) - 1.0f, nLength));

  int nBelow = 0, nAbove = 0;
  // 44952 is the last listed length, and it must yield the index pair 181 and 182.
  pSorVel->getRangeOfFragmentIndicesForFragmentSize(44952, nBelow, nAbove);
  CHILD_CHECK(nBelow == 181 && nAbove == 182);
  // A length below the first listed entry must throw ProgramLogicError rather than return a range.
  bool bAsserted = false;
  try {
    pSorVel->getRangeOfFragmentIndicesForFragmentSize(447, nBelow, nAbove);
  } catch (const ProgramLogicError&) {
    bAsserted = true;
  }
  CHILD_CHECK(bAsserted);
}

// The child passes only by reaching exitSorvel(0) after every check, and ExitedWithCode(0)
// requires that status; the empty pattern puts no condition on stderr.
TEST(GelScaleDeathTest, TablePointsInterpolationAndTheWayBack) {
  EXPECT_EXIT(
      {
        checkGelScale();
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
