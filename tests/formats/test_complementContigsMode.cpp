// The batch mode -complementContigs run as a program: it loads a project,
// reverse-complements the listed contigs and saves a new numbered ace file.

#include <gtest/gtest.h>

#include <memory>

#include "loadSaveTestSupport.h"

namespace {

struct modeRun {
  int nStatus = -1;
  std::string soOutput;  // standard output and standard error
};

class complementContigsMode : public ::testing::Test {
 protected:
  void SetUp() override {
    installLoadSaveTestTagTypes();
    soTop_ = soMakeTempDir();
    ASSERT_FALSE(soTop_.empty());
    int nStatus = 0;
    soRunCommand("mkdir -p '" + soTop_ + "/home'", nStatus);
  }
  void TearDown() override {
    int nStatus = 0;
    soRunCommand("rm -rf '" + soTop_ + "'", nStatus);
  }
  // soShellPrefix: shell commands run before the program (limits)
  modeRun run(const std::string& soEditDir, const std::string& soArguments, const std::string& soShellPrefix = "") {
    modeRun r;
    int nStatus = 0;
    const std::string soHome = soTop_ + "/home";
    r.soOutput = soRunCommand("cd '" + soEditDir + "' && " + soShellPrefix + "HOME='" + soHome + "' SORVEL_HOME='" +
                                  soHome + "' '" + SORVEL_BINARY + "' " + soArguments + " 2>&1",
                              nStatus);
    r.nStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return r;
  }
  std::string soTop_;
};

std::string soDescribeFile(const std::string& soPath) {
  std::unique_ptr<Assembly> p(new Assembly(soPath.c_str(), false, false));
  return soDescribeAssembly(*p);
}

TEST_F(complementContigsMode, emptyListWritesTheSameAssemblyUnderTheNextVersion) {
  const std::string soEditDir = soMakeSampleProject(soTop_ + "/p", "--reads 150 --contigs 3 --read-length 300");
  writeTextFile(soEditDir + "/contigs.txt", "");
  const modeRun r = run(soEditDir, "-complementContigs contigs.txt -ace sample.fasta.screen.ace.1");
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  workIn here(soEditDir);
  EXPECT_EQ(soDescribeFile("sample.fasta.screen.ace.2"), soDescribeFile("sample.fasta.screen.ace.1"));
}

TEST_F(complementContigsMode, listedContigsAreComplementedAndOthersKept) {
  const std::string soEditDir = soMakeSampleProject(soTop_ + "/p", "--reads 150 --contigs 3 --read-length 300");
  // a name followed by blanks is found; a name given twice is complemented
  // back
  writeTextFile(soEditDir + "/contigs.txt", "Contig1\nContig3 \t\nContig2\nContig2\n");
  writeTextFile(soEditDir + "/sample.fasta.screen.ace.7", "");
  const modeRun r = run(soEditDir, "-complementContigs contigs.txt -ace sample.fasta.screen.ace.1");
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;

  workIn here(soEditDir);
  std::unique_ptr<Assembly> pExpected(new Assembly("sample.fasta.screen.ace.1", false, false));
  pExpected->dapContigs_[0]->complementContig();
  pExpected->dapContigs_[2]->complementContig();
  // one above the highest version present
  EXPECT_EQ(soDescribeFile("sample.fasta.screen.ace.8"), soDescribeAssembly(*pExpected));
}

TEST_F(complementContigsMode, unknownNameOrTrailingBlankLineSavesNothing) {
  const std::string soEditDir = soMakeSampleProject(soTop_ + "/p", "--reads 20 --contigs 2 --read-length 100");
  for (const char* szList : {"Contig1\n\n", " Contig1\n", "Contig9\n"}) {
    writeTextFile(soEditDir + "/contigs.txt", szList);
    const modeRun r = run(soEditDir, "-complementContigs contigs.txt -ace sample.fasta.screen.ace.1");
    EXPECT_EQ(r.nStatus, 1) << szList;
    EXPECT_NE(r.soOutput.find("couldn't find contig "), std::string::npos) << r.soOutput;
    EXPECT_FALSE(FileName((soEditDir + "/sample.fasta.screen.ace.2").c_str()).bFileByThisNameExists());
  }
}

// An assembler's ace file, without phd files: Biopython reads the new file
// with the same contigs and reads, the named contig reverse-complemented.
TEST_F(complementContigsMode, realAceFileReadsBackWithBiopython) {
  const std::string soRealAce = soRealDataDir() + "/ace/cap3_sample.ace";
  ASSERT_FALSE(soRealDataDir().empty());
  int nStatus = 0;
  const std::string soEditDir = soTop_ + "/real/edit_dir";
  soRunCommand("mkdir -p '" + soEditDir + "' '" + soTop_ + "/real/phd_dir' && cp '" + soRealAce + "' '" + soEditDir +
                   "/cap3.ace'",
               nStatus);
  writeTextFile(soEditDir + "/contigs.txt", "Contig1\n");
  const modeRun r = run(soEditDir, "-complementContigs contigs.txt -ace cap3.ace -nophd -newAceFileName out.ace");
  ASSERT_EQ(r.nStatus, 0) << r.soOutput;
  const std::string soCheck = soRunCommand("/usr/bin/python3 '" FORMATS_TEST_SCRIPTS "/compareComplementedAce.py' '" +
                                               soEditDir + "/cap3.ace' '" + soEditDir + "/out.ace.1' Contig1",
                                           nStatus);
  if (WEXITSTATUS(nStatus) == 77) GTEST_SKIP() << "Biopython is not installed";
  EXPECT_EQ(WEXITSTATUS(nStatus), 0) << soCheck;
}

// A disk that fills up while the new file is written (a file-size limit
// stands in for it): the run fails with the write error and leaves the
// directory as it was, apart from its log.
TEST_F(complementContigsMode, failedWriteLeavesNoNewAceFile) {
  const std::string soEditDir = soMakeSampleProject(soTop_ + "/p", "--reads 150 --contigs 3 --read-length 300");
  writeTextFile(soEditDir + "/contigs.txt", "Contig1\n");
  const std::string soAce = soReadTextFile(soEditDir + "/sample.fasta.screen.ace.1");
  const std::string soList = "ls -A '" + soEditDir + "' | grep -v '\\.out$' | grep -vx auto.fof";
  int nStatus = 0;
  const std::string soBefore = soRunCommand(soList, nStatus);
  const modeRun r = run(soEditDir, "-complementContigs contigs.txt -ace sample.fasta.screen.ace.1",
                        "trap '' XFSZ; ulimit -f 30; ");
  EXPECT_EQ(r.nStatus, 1) << r.soOutput;
  EXPECT_NE(r.soOutput.find("Fatal sorvel error: Unable to write file sample.fasta.screen.ace.2"), std::string::npos)
      << r.soOutput;
  EXPECT_EQ(soRunCommand(soList, nStatus), soBefore);
  EXPECT_EQ(soReadTextFile(soEditDir + "/sample.fasta.screen.ace.1"), soAce);
}

}  // namespace
