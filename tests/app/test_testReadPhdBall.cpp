// The search self-test mode, run as a user would run it.
#include <gtest/gtest.h>

#include "runSorvel.h"

TEST(TestReadPhdBallMode, PrintsTheSearchResultAndEndsWithStatusZero) {
  sorvelTestTree tree;
  // the phd ball named is not read, so it need not exist
  const sorvelRun r = tree.run({"-testReadPhdBall", "no_such_ball"});
  EXPECT_EQ(r.nStatus, 0);
  EXPECT_EQ(aSplitLines(r.soErr),
            (std::vector<std::string>{
                "-testReadPhdBall will be run.",
                "no ~/sorvelrc file so no user resources will be used--that's ok",
                "no sorvelrc file so no project-specific resources--that's ok",
                "couldn't open readOrder.txt--that's ok",
                "bFoundMatch = true n0SubjectStart = 109 n0SubjectEnd = 121 nScore = 13"}));
  EXPECT_EQ(r.soOut, "");
}
