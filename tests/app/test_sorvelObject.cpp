// The application object: one per process, its directories, its window
// lists, its version, and what a failed load of an assembly does.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batchStartup.h"
#include "childRun.h"
#include "exitSorvel.h"
#include "modelServices.h"
#include "runSorvel.h"
#include "sorvel.h"
#include "vek_exception.h"

// The whole version text is compared, so any change to what szGetSorvelVersion returns must be
// made here as well.
TEST(SorVelVersion, IsTheProgramVersion) {
  EXPECT_STREQ(SorVel::szGetSorvelVersion(), "Version 26.0 (130828)");
}

// The body runs in a child process. The first object must be made, and recorded as pGlobalSorVel_,
// before "first made" is written. The second construction must then end the process with status
// 255 and the fatal message. exitSorvel(0) is reached only if that constructor returns, and its
// status would fail the test.
TEST(SorVelDeathTest, SecondConstructionEndsWithStatus255AndKeepsTheFirst) {
  EXPECT_EXIT(
      {
        SorVel* pFirst = new SorVel();
        CHILD_CHECK(SorVel::pGlobalSorVel_ == pFirst);
        fprintf(stderr, "first made\n");
        new SorVel();
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(255),
      "first made\nFatal program error:  SorVel ctor called twice\\.\n");
}

// Each case runs in its own child, so setenv and unsetenv never reach the other tests. Unset
// variables give the relative defaults. Empty strings count as set and stay empty rather than
// falling back. Other paths pass through unchanged. The model's phd directory must always equal
// the object's, and a new object has no assembly and no ace file name.
TEST(SorVelDeathTest, DirectoriesComeFromTheEnvironmentWhenSet) {
  const struct {
    const char* szChromatDir;  // null: unset
    const char* szPhdDir;
    const char* szExpectedChromatDir;
    const char* szExpectedPhdDir;
  } aCases[] = {
      {nullptr, nullptr, "../chromat_dir", "../phd_dir"},
      {"", "", "", ""},
      {"/data/chromats", "/data/phds", "/data/chromats", "/data/phds"},
  };
  for (const auto& c : aCases) {
    EXPECT_EXIT(
        {
          if (c.szChromatDir) {
            setenv("SORVEL_CHROMAT_DIR", c.szChromatDir, 1);
          } else {
            unsetenv("SORVEL_CHROMAT_DIR");
          }
          if (c.szPhdDir) {
            setenv("SORVEL_PHD_DIR", c.szPhdDir, 1);
          } else {
            unsetenv("SORVEL_PHD_DIR");
          }
          SorVel* pSorVel = new SorVel();
          CHILD_CHECK(std::string(pSorVel->filChromatDir_.data()) == c.szExpectedChromatDir);
          CHILD_CHECK(std::string(pSorVel->soPhdDir_.data()) == c.szExpectedPhdDir);
          CHILD_CHECK(std::string(soModelPhdDirectory().data()) == c.szExpectedPhdDir);
          CHILD_CHECK(pSorVel->pAssembly_ == nullptr);
          CHILD_CHECK(pSorVel->szGetCurrentAceFileName() == nullptr);
          exitSorvel(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// The ints only supply distinct addresses to cast to window pointers, so the lists are tested on
// identity alone. Removing the middle window must keep ap[0] before ap[2]. A compareContigs
// pointer is reported found once, then not found after its deletion.
TEST(SorVelDeathTest, WindowListsKeepOrderAndRefuseUnknownWindows) {
  EXPECT_EXIT(
      {
        SorVel* pSorVel = new SorVel();
        int aWindows[3];
        ContigWin* ap[3];
        for (int i = 0; i < 3; ++i) {
          ap[i] = reinterpret_cast<ContigWin*>(&aWindows[i]);
          pSorVel->addNewContigWin(ap[i]);
        }
        pSorVel->removeContigWin(ap[1]);
        CHILD_CHECK(pSorVel->apContigWin_.length() == 2);
        CHILD_CHECK(pSorVel->apContigWin_[0] == ap[0] && pSorVel->apContigWin_[1] == ap[2]);
        CHILD_CHECK(pSorVel->pGetLastEditAction() == nullptr);

        compareContigs* pCompare = reinterpret_cast<compareContigs*>(&aWindows[0]);
        pSorVel->apCompareContigs_.append(pCompare);
        CHILD_CHECK(pSorVel->bFoundAndDeletedThisCompareContigsFromList(pCompare));
        CHILD_CHECK(!pSorVel->bFoundAndDeletedThisCompareContigsFromList(pCompare));
        try {
          // ap[1] was already removed, so its lookup fails the assertion nIndex != RW_NPOS, which
          // is raised as ProgramLogicError. exitSorvel(3) runs only if nothing was thrown, and
          // that status fails the expectation of 0.
          pSorVel->removeContigWin(ap[1]);
        } catch (const ProgramLogicError& e) {
          fprintf(stderr, "caught: %s\n", e.szGetMessage());
          exitSorvel(0);
        }
        exitSorvel(3);
      },
      ::testing::ExitedWithCode(0), "caught: sorvel(\\.cpp)?:[0-9]+ Failed assertion 'nIndex != RW_NPOS'");
}

// The assembly is current while it loads: the reader's exception reports
// name its ace file, and the failed load adds the path right after the
// message.
TEST(SorVelDeathTest, FailedLoadNamesTheAceFileAndEndsWithStatusOne) {
  // Each sorvelTestTree gives the run its own work directory, where this short ace file is written
  // for the reader to reject.
  sorvelTestTree tree;
  tree.writeFile("work/bad.ace", "AS 1 1\n\nCO Contig1 x\n");
  // Stderr must hold the exception report naming bad.ace and, later, the "ace file = bad.ace"
  // line, and the process must end with status 1.
  EXPECT_EXIT(
      {
        startRunIn(tree);
        new SorVel();
        SorVel::pGlobalSorVel_->openAssemblyFile("bad.ace");
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(1), "exception thrown: .*\nace file: bad\\.ace\n.*ace file = bad\\.ace\n");
}

// An ace file that cannot be opened is said once, with its path and the
// system's reason, and nothing else of the run is made: no dated log, no
// list of output files, no write lock, whichever run mode was to load it.
TEST(SorVelProgram, AceFileThatCannotBeOpenedIsReportedOnceAndLeavesNoFiles) {
  // Every batch mode that loads an ace file gets one that cannot be opened. The last case uses
  // ".", which exists but is a directory, so its system reason differs.
  const std::vector<std::vector<std::string>> aRuns = {
      {"-pelorun", "-ace", "missing.ace"},
      {"-pelorun", "-doExperiments", "-ace", "missing.ace"},
      {"-fixContigEnds", "-ace", "missing.ace"},
      {"-autoPCRAmplify", "regions.txt", "-ace", "missing.ace"},
      {"-complementContigs", "contigs.txt", "-ace", "missing.ace"},
      {"-autoEdit", "-ace", "missing.ace"},
      {"-autoReport", "-ace", "missing.ace"},
      {"-addNewReads", "reads.fof", "-ace", "missing.ace"},
      {"-addNewReadsFromPhdBall", "-readsList", "regions.txt", "-phdBall", "regions.txt", "-ace",
       "missing.ace"},
      {"-removeReads", "contigs.txt", "-ace", "missing.ace"},
      {"-singleSignal", "300", "-ace", "missing.ace"},
      {"-pelorun", "-ace", "."},
  };
  for (const std::vector<std::string>& aArgs : aRuns) {
    const std::string soAce = aArgs.back();
    SCOPED_TRACE(aArgs[0] + " " + soAce);
    // A fresh tree for each mode, so files one run leaves are never counted against the next.
    sorvelTestTree tree;
    ASSERT_EQ(mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0700), 0);
    for (const char* szInput : {"regions.txt", "contigs.txt", "reads.fof"})
      tree.writeFile(std::string("work/") + szInput, "Contig1\n");
    // Turning on the one-writer setting means a write lock would appear in the work directory if
    // the run got that far.
    tree.writeFile("work/.sorvelrc", "sorvel.onlyAllowOneReadWriteSorvelAtATime: true\n");
    const sorvelRun r = tree.run(aArgs);
    EXPECT_EQ(r.nStatus, 1) << r.soErr;
    const std::string soReason = soAce == "." ? "Is a directory" : "No such file or directory";
    EXPECT_NE(r.soErr.find("Unable to open file " + soAce + "\n\nerrno = "), std::string::npos) << r.soErr;
    EXPECT_NE(r.soErr.find(soReason + "\nace file = " + soAce + "\n"), std::string::npos) << r.soErr;
    const std::string soBoth = r.soOut + r.soErr;
    // Matches are counted across stdout and stderr together, so the same report on both streams
    // counts twice and fails.
    size_t nTimes = 0;
    for (size_t n = soBoth.find("Unable to open"); n != std::string::npos; n = soBoth.find("Unable to open", n + 1))
      ++nTimes;
    EXPECT_EQ(nTimes, 1u) << r.soOut << r.soErr;
    // The open failure must be reported directly, never through the exception report.
    EXPECT_EQ(soBoth.find("exception thrown"), std::string::npos) << r.soErr;
    std::vector<std::string> aMade;
    // Any entry in the work directory other than the four inputs written above counts as made by
    // the run.
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(tree.soWork_)) {
      const std::string soName = e.path().filename().string();
      if (soName != "regions.txt" && soName != "contigs.txt" && soName != "reads.fof" && soName != ".sorvelrc")
        aMade.push_back(soName);
    }
    EXPECT_TRUE(aMade.empty()) << "made " << ::testing::PrintToString(aMade);
  }
}
