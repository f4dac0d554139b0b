// The repair script's runs ahead of the contig ends' turns: an end takes a
// run only on the same reads; a run on other reads is over before the end
// writes its own; at most the given number run at once; what no end took
// leaves no file behind; a script that cannot start says why.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "contigEndScriptRuns.h"
#include "joinsTestSupport.h"

namespace {

using namespace joinsTest;

class scriptRunsAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.soPath_.empty());
    // notes its start, its reads and its end, writes an ace file like the
    // repair script, fails for reads "bad"
    soScript_ = dir_.soPath_ + "/script.sh";
    writeTextFile(soScript_,
                  "echo \"start $1 $(cat \"$1\")\" >>" + soQuote(soCalls()) +
                      "\nsleep 0.2\necho ace >\"$1.ace\"\necho \"end $1\" >>" + soQuote(soCalls()) +
                      "\n[ \"$(cat \"$1\")\" != bad ]\n");
  }
  std::string soCalls() const { return dir_.soPath_ + "/calls.txt"; }
  std::string soStem(const std::string& soEnd) const { return dir_.soPath_ + "/" + soEnd; }
  std::vector<std::string> aArgv(const std::string& soEnd) const {
    return {"/bin/sh", soScript_, soStem(soEnd) + ".fasta", soStem(soEnd) + ".fixConsensusEndAceFile.fof"};
  }
  void add(contigEndScriptRuns& runs, const std::string& soEnd, const std::string& soReads) {
    runs.add(aArgv(soEnd), soStem(soEnd) + ".fasta", soReads, soStem(soEnd) + ".fasta.qual", "q", soStem(soEnd));
  }
  std::vector<std::string> aCalls() const {
    std::istringstream is(soReadTextFile(soCalls()));
    std::vector<std::string> a;
    std::string so;
    // "start /a.fasta good", "end /a.fasta"
    while (std::getline(is, so)) a.push_back(so.substr(0, so.find(' ')) + " " + so.substr(so.rfind('/')));
    return a;
  }
  scratchDirectory dir_;
  std::string soScript_;
};

TEST_F(scriptRunsAhead, anEndTakesARunOnlyOnTheSameReads) {
  {
    contigEndScriptRuns runs(2);
    add(runs, "a", "good");
    add(runs, "b", "bad");
    add(runs, "c", "good");
    add(runs, "d", "good");
    // same reads: that run is the end's, its status with it
    ASSERT_TRUE(runs.bClaim(aArgv("a"), "good", "q"));
    EXPECT_TRUE(runs.endOfClaimed().bSucceeded());
    ASSERT_TRUE(runs.bClaim(aArgv("b"), "bad", "q"));
    const programEnd end = runs.endOfClaimed();
    EXPECT_EQ(end.eKind, programEnd::eExited);
    EXPECT_EQ(end.nStatus, 1);
    // other reads: the run has ended by the time the end writes its own
    EXPECT_FALSE(runs.bClaim(aArgv("c"), "changed", "q"));
    // (it may not have started at all)
    const std::vector<std::string> aSoFar = aCalls();
    EXPECT_EQ(std::count(aSoFar.begin(), aSoFar.end(), "start /c.fasta good"),
              std::count(aSoFar.begin(), aSoFar.end(), "end /c.fasta"));
    writeTextFile(soStem("c") + ".fasta", "bad");
    EXPECT_EQ(runs.runNow(aArgv("c")).nStatus, 1);
    // an end without a run ahead
    EXPECT_FALSE(runs.bClaim(aArgv("e"), "good", "q"));
    // d: nobody takes it
  }
  // never more than 2 at once
  int nRunning = 0, nMost = 0;
  for (const std::string& so : aCalls()) {
    nRunning += so.rfind("start", 0) == 0 ? 1 : -1;
    nMost = std::max(nMost, nRunning);
  }
  EXPECT_EQ(nMost, 2);
  // the run nobody took leaves nothing; the ends clean up their own
  for (const char* szEnding : {".fasta", ".fasta.qual", ".fasta.ace"}) {
    EXPECT_FALSE(bFileExists(soStem("d") + szEnding)) << szEnding;
    EXPECT_TRUE(bFileExists(soStem("a") + szEnding)) << szEnding;
  }
}

TEST_F(scriptRunsAhead, aScriptThatCannotStartSaysWhy) {
  contigEndScriptRuns runs(4);
  std::vector<std::string> a = aArgv("a");
  a[0] = dir_.soPath_ + "/no such script";
  runs.add(a, soStem("a") + ".fasta", "good", soStem("a") + ".fasta.qual", "q", soStem("a"));
  ASSERT_TRUE(runs.bClaim(a, "good", "q"));
  const programEnd end = runs.endOfClaimed();
  EXPECT_EQ(end.eKind, programEnd::eNotStarted);
  EXPECT_EQ(end.nErrno, ENOENT);
}

}  // namespace
