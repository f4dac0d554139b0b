// The batch mode -addNewReadsFromPhdBall with the comparison program's
// stand-in: reads simulated at known places are put exactly there, as an
// independent mapper (bwa mem) places them too, and the unpadded consensus
// stays the same.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "addReadsTestSupport.h"

namespace {

struct phdBallProject {
  sorvelTestTree tree;
  std::string soAce;
  phdBallProject(int nReads, int nContigs, const std::string& soSettings = "") {
    soAce = soMakeProject(tree, nReads, nContigs, 500);
    tree.writeFile("edit_dir/.sorvelrc", "sorvel.fullPathnameOfTrindle: " TRINDLE_BINARY "\n" + soSettings);
  }
  sorvelRun run(const std::string& soReadsList, const std::string& soBall) {
    return tree.run({"-addNewReadsFromPhdBall", "-readsList", soReadsList, "-phdBall", soBall, "-ace", soAce});
  }
  std::string soLog() const {
    const std::string so = soRunCommand("ls '" + tree.soWork_ + "' | grep '^sample\\..*\\.out$'");
    return soReadFile(tree.soWork_ + "/" + so.substr(0, so.find('\n')));
  }
};

TEST(AddNewReadsFromPhdBall, PlacesEveryReadAtItsTruePlaceAndStrandAsAnIndependentMapperDoes) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  phdBallProject p(300, 3);
  simulateReads(p.tree, p.soAce, "sim", "--reads 150 --length 150:400 --seed 21");
  const std::string soSim = p.tree.soRoot_ + "/sim";
  const sorvelRun r = p.run(soSim + "/readsList", soSim + "/reads.ball");
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 3000 ? r.soErr.size() - 3000 : 0);
  EXPECT_EQ(aProblems(aCheckReads(p.tree, p.soAce, "sample.fasta.screen.ace.2", "sim/truth", "")),
            std::vector<std::string>{"consensus same"});
  const std::string soLog = p.soLog();
  EXPECT_TRUE(bContains(soLog, "\n\nRegion: entire assembly\nAll reads were successfully added\n\n"
                               "The following 150  read(s) were added:\n")) << soLog.substr(0, 500);
  EXPECT_TRUE(bContains(soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2"), "\n" + soSim + "/reads.ball\n"));
  // the working files are removed
  EXPECT_EQ(soRunCommand("ls '" + p.tree.soWork_ + "' | grep -c '^addNewReads\\.'"), "0\n");

  if (soRunCommand("command -v bwa").empty()) GTEST_SKIP() << "bwa is not installed";
  soRunCommand("cd '" + soSim + "' && bwa index reference.fa >/dev/null 2>&1 && bwa mem -v 0 reference.fa reads.fastq "
               "2>/dev/null | samtools sort -o reads.bam - >/dev/null 2>&1");
  EXPECT_EQ(aProblems(aCheckReads(p.tree, p.soAce, "sample.fasta.screen.ace.2", "sim/truth",
                                  "--bam '" + soSim + "/reads.bam'")),
            std::vector<std::string>{"consensus same"});
}

// Reads with a target are aligned against that stretch alone; reads without
// one against every contig, first. A read that aligns nowhere goes into a
// contig of its own when the setting asks for it.
TEST(AddNewReadsFromPhdBall, TargetedRegionsAndAReadThatAlignsNowhere) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  phdBallProject p(200, 2, "sorvel.addNewReadsPutReadIntoItsOwnContig: Always\n");
  simulateReads(p.tree, p.soAce, "sim", "--reads 12 --length 150:300 --seed 22");
  const std::string soSim = p.tree.soRoot_ + "/sim";
  // each read targeted at a stretch around its true place (the first two
  // without target), and a read of random bases
  std::string soList, soTruth = soReadFile(soSim + "/truth");
  int n = 0;
  for (const std::string& soLine : aSplitLines(soTruth)) {
    char szName[64], szContig[64], szStrand[4];
    int nStart = 0, nEnd = 0;
    sscanf(soLine.c_str(), "%63s %63s %3s %d %d", szName, szContig, szStrand, &nStart, &nEnd);
    if (n++ < 2)
      soList += std::string(szName) + "\n";
    else
      soList += std::string(szName) + " " + szContig + " " + std::to_string(nStart - 100) + " " +
                std::to_string(nEnd + 5000000) + "\n";
  }
  soList += "\nrandom1\n";
  std::string soBall = soReadFile(soSim + "/reads.ball");
  soBall += "BEGIN_SEQUENCE random1 1\nBEGIN_COMMENT\nCHROMAT_FILE: random1\nTIME: Wed Mar 19 18:38:28 2008\n"
            "END_COMMENT\nBEGIN_DNA\n";
  unsigned u = 12345;
  for (int i = 0; i < 120; ++i) {
    u = u * 1103515245u + 12345u;
    soBall += std::string(1, "acgt"[(u >> 16) & 3]) + " 30\n";
  }
  soBall += "END_DNA\n";
  p.tree.writeFile("list", soList);
  p.tree.writeFile("ball", soBall);
  const sorvelRun r = p.run(p.tree.soRoot_ + "/list", p.tree.soRoot_ + "/ball");
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 3000 ? r.soErr.size() - 3000 : 0);
  EXPECT_EQ(aProblems(aCheckReads(p.tree, p.soAce, "sample.fasta.screen.ace.2", "sim/truth", "")),
            std::vector<std::string>{"consensus same"});
  const std::string soLog = p.soLog();
  EXPECT_TRUE(bContains(soLog, "sorvel.addNewReadsPutReadIntoItsOwnContig: always is not currently implemented"));
  // the read put into a contig of its own was added there, not left out
  EXPECT_TRUE(bContains(soLog, "\n\nRegion: entire assembly\nAll reads were successfully added\n\n"
                               "The following 3  read(s) were added:\n"))
      << soLog;
  EXPECT_TRUE(bContains(soLog, "\nrandom1              Contig3                1      120\n")) << soLog;
  EXPECT_FALSE(bContains(soLog, "could not be entered")) << soLog;
  EXPECT_TRUE(bContains(soLog, "\n\nRegion: Contig")) << soLog;
  // the stretch is cut to the contig
  EXPECT_FALSE(bContains(soLog, std::to_string(5000000))) << soLog;
  const std::string soNew = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2");
  EXPECT_TRUE(bContains(soNew, "\nCO Contig3 120 1 1 U\n")) << soNew.substr(0, 300);
  EXPECT_TRUE(bContains(soNew, "\nAF random1 U 1\n"));
}

// With the default setting a read that aligns nowhere is reported and left
// out; the others are added and the run ends well.
TEST(AddNewReadsFromPhdBall, ByDefaultAReadThatAlignsNowhereIsLeftOut) {
  phdBallProject p(40, 2);
  simulateReads(p.tree, p.soAce, "sim", "--reads 2 --seed 24");
  std::string soBall = soReadFile(p.tree.soRoot_ + "/sim/reads.ball");
  soBall += "BEGIN_SEQUENCE random1 1\nBEGIN_COMMENT\nCHROMAT_FILE: random1\nTIME: Wed Mar 19 18:38:28 2008\n"
            "END_COMMENT\nBEGIN_DNA\n";
  unsigned u = 54321;
  for (int i = 0; i < 120; ++i) {
    u = u * 1103515245u + 12345u;
    soBall += std::string(1, "acgt"[(u >> 16) & 3]) + " 30\n";
  }
  soBall += "END_DNA\n";
  p.tree.writeFile("ball", soBall);
  p.tree.writeFile("list", "new00001\nnew00002\nrandom1\n");
  const sorvelRun r = p.run(p.tree.soRoot_ + "/list", p.tree.soRoot_ + "/ball");
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 3000 ? r.soErr.size() - 3000 : 0);
  EXPECT_TRUE(bContains(p.soLog(), "The following 1 reads could not be entered:\nrandom1\n")) << p.soLog();
  const std::string soNew = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2");
  EXPECT_TRUE(bContains(soNew, "\nAF new00001 "));
  EXPECT_TRUE(bContains(soNew, "\nAF new00002 "));
  EXPECT_FALSE(bContains(soNew, "random1"));
}

// The comparison program may start on the files as they are on disk while
// the assembly still loads; its result counts only where the loaded
// assembly gives the same input. A contig that an orientation item of its
// first read turns while loading gives other input, and the run aligns
// again: either way the new ace file is the one of a run that aligns after
// loading (the setting that keeps the working files does).
TEST(AddNewReadsFromPhdBall, AligningWhileLoadingGivesTheResultOfAligningAfterLoading) {
  for (const bool bTurnContig : {false, true}) {
    phdBallProject p(120, 2);
    simulateReads(p.tree, p.soAce, "sim", "--reads 40 --length 150:300 --seed 25");
    if (bTurnContig) {
      const std::string soAce = soReadFile(p.tree.soWork_ + "/" + p.soAce);
      const size_t nAF = soAce.find("\nAF ", soAce.find("CO Contig1 ")) + 4;
      const size_t nBlank = soAce.find(' ', nAF);
      const std::string soRead = soAce.substr(nAF, nBlank - nAF);
      const bool bComplemented = soAce[nBlank + 1] == 'C';
      std::string soBall = soReadFile(p.tree.soRoot_ + "/phdball_dir/phd.ball.1");
      const size_t nEndDna = soBall.find("END_DNA\n", soBall.find("BEGIN_SEQUENCE " + soRead + " "));
      ASSERT_NE(nEndDna, std::string::npos);
      soBall.insert(nEndDna + 8, std::string("\nWR{\ncontigOrientation sorvel 080319:183828\n") +
                                     (bComplemented ? "same as read" : "opposite read") + "\n}\n");
      p.tree.writeFile("phdball_dir/phd.ball.1", soBall);
    }
    // the program through a script that counts its runs: the early run is
    // the only one where the loaded assembly gives its very input (where it
    // does not, the early run may be stopped before the script counts it)
    const std::string soRuns = p.tree.soRoot_ + "/trindleRuns";
    p.tree.writeFile("countingTrindle", "#!/bin/sh\necho run >> '" + soRuns + "'\nexec '" TRINDLE_BINARY "' \"$@\"\n");
    soRunCommand("chmod +x '" + p.tree.soRoot_ + "/countingTrindle'");
    std::string aNewAce[2];
    for (const bool bKeepFiles : {false, true}) {
      p.tree.writeFile("edit_dir/.sorvelrc", "sorvel.fullPathnameOfTrindle: " + p.tree.soRoot_ + "/countingTrindle\n" +
                                                 "sorvel.addNewReadsCleanUpTemporaryFiles: " +
                                                 (bKeepFiles ? "false" : "true") + "\n");
      soRunCommand("rm -f '" + soRuns + "'");
      const sorvelRun r = p.run(p.tree.soRoot_ + "/sim/readsList", p.tree.soRoot_ + "/sim/reads.ball");
      ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 3000 ? r.soErr.size() - 3000 : 0);
      if (!bTurnContig) EXPECT_EQ(soRunCommand("grep -c run '" + soRuns + "'"), "1\n") << "files kept: " << bKeepFiles;
      const std::string soNew = p.tree.soWork_ + "/sample.fasta.screen.ace.2";
      // without the times of day
      aNewAce[bKeepFiles] = soRunCommand("sed -E 's/[0-9]{6}[.:][0-9]{6}/TIME/g' '" + soNew + "'");
      soRunCommand("rm -f '" + soNew + "'");
    }
    EXPECT_TRUE(bContains(aNewAce[0], "\nAF new00001 ")) << bTurnContig;
    const size_t nCO = aNewAce[0].find("\nCO Contig1 ");
    ASSERT_NE(nCO, std::string::npos);
    EXPECT_EQ(aNewAce[0][aNewAce[0].find('\n', nCO + 1) - 1], bTurnContig ? 'C' : 'U');
    EXPECT_TRUE(aNewAce[0] == aNewAce[1]) << "contig turned while loading: " << bTurnContig;
  }
  // A run that fails after the program started early (a listed read is
  // already in the assembly, though the ball has it too) stops it; what
  // it wrote so far stays in the current directory as working files of
  // the run's one region, and no private directory stays.
  phdBallProject p(40, 2);
  simulateReads(p.tree, p.soAce, "sim", "--reads 2 --seed 26");
  const std::string soOld = soReadFile(p.tree.soRoot_ + "/phdball_dir/phd.ball.1");
  const size_t nBlock = soOld.find("BEGIN_SEQUENCE template000001.b1 ");
  ASSERT_NE(nBlock, std::string::npos);
  const size_t nNext = soOld.find("BEGIN_SEQUENCE", nBlock + 1);
  p.tree.writeFile("ball", soReadFile(p.tree.soRoot_ + "/sim/reads.ball") +
                               soOld.substr(nBlock, nNext == std::string::npos ? std::string::npos : nNext - nBlock));
  p.tree.writeFile("list", "new00001\ntemplate000001.b1\n");
  const sorvelRun r = p.run(p.tree.soRoot_ + "/list", p.tree.soRoot_ + "/ball");
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_TRUE(bContains(r.soErr, "read template000001.b1 of ")) << r.soErr;
  EXPECT_EQ(soRunCommand("ls -a '" + p.tree.soWork_ + "' | grep -c '^addNewReads\\.tmp\\.'"), "0\n");
  EXPECT_EQ(soRunCommand("ls -a '" + p.tree.soWork_ + "' | grep '^addNewReads\\.' | grep -Ecv "
                         "'^addNewReads\\.[0-9]{6}\\.[0-9]{6}\\.(0\\.1\\.fa|0\\.1\\.fa\\.log|allcontigs\\.fa|allcontigs\\.cross)$'"),
            "0\n");
}

// The new reads' ball is read while the assembly loads; what it says comes
// after the loading's messages, once. A block that needs the loaded
// assembly (a BAM item), or a ball that fails, is read again after loading
// and fails as it always did; a load that fails says nothing of the ball.
TEST(AddNewReadsFromPhdBall, ReadingTheBallWhileLoadingSpeaksAfterTheLoadAndOnce) {
  phdBallProject p(40, 2);
  simulateReads(p.tree, p.soAce, "sim", "--reads 3 --seed 27");
  const std::string soBall = soReadFile(p.tree.soRoot_ + "/sim/reads.ball");
  const size_t nBlock = soBall.find("BEGIN_SEQUENCE new00002");
  const size_t nNext = soBall.find("BEGIN_SEQUENCE", nBlock + 1);
  ASSERT_NE(nNext, std::string::npos);
  const std::string soSecond = soBall.substr(nBlock, nNext - nBlock);
  const std::string soLoaded = "Finished setting quality values";
  struct row {
    std::string soWhat, soBall, soAce;
    int nStatus;
    std::string soExpected;
  };
  const std::vector<row> aRows = {
      {"good", soBall, p.soAce, 0, "Number of these that are desired: 3"},
      {"bam item", soBall.substr(0, nNext) + "WR{\nbam sorvel 080319:183828\nx\n0\n}\n\n" + soBall.substr(nNext),
       p.soAce, 1, "there is a bam WR item for read new00002 but there is no bam WA item in the ace file"},
      {"read twice", soBall + soSecond, p.soAce, 1, "Fatal error.  read new00002 has already been read once"},
      {"ace fails", soBall, "broken.ace", 1, ""},
  };
  p.tree.writeFile("edit_dir/broken.ace", "AS 1 1\n\nCO Contig1 10 1 1 U\nACGT\n");
  for (const row& r : aRows) {
    p.tree.writeFile("ball", r.soBall);
    const sorvelRun run = p.tree.run({"-addNewReadsFromPhdBall", "-readsList", p.tree.soRoot_ + "/sim/readsList",
                                      "-phdBall", p.tree.soRoot_ + "/ball", "-ace", r.soAce});
    EXPECT_EQ(run.nStatus, r.nStatus) << r.soWhat << "\n" << run.soErr;
    const std::string soOpening = "opening " + p.tree.soRoot_ + "/ball\n";
    const size_t nOpening = run.soErr.find(soOpening);
    if (r.soExpected.empty()) {
      EXPECT_EQ(nOpening, std::string::npos) << r.soWhat << "\n" << run.soErr;
    } else {
      ASSERT_NE(nOpening, std::string::npos) << r.soWhat << "\n" << run.soErr;
      EXPECT_EQ(run.soErr.find(soOpening, nOpening + 1), std::string::npos) << r.soWhat << "\n" << run.soErr;
      EXPECT_LT(run.soErr.find(soLoaded), nOpening) << r.soWhat << "\n" << run.soErr;
      // nothing of the ball before it is opened, a failure neither
      EXPECT_GT(run.soErr.find(r.soExpected), nOpening) << r.soWhat << "\n" << run.soErr;
      EXPECT_GT(run.soErr.find("exception thrown"), nOpening) << r.soWhat << "\n" << run.soErr;
    }
    soRunCommand("rm -f '" + p.tree.soWork_ + "'/sample.*.out '" + p.tree.soWork_ + "'/sample.fasta.screen.ace.2");
  }
}

struct refusedList {
  std::string soWhat, soList, soExpected;
};

size_t nOccurrences(const std::string& so, const std::string& soPart) {
  size_t n = 0;
  for (size_t nAt = so.find(soPart); nAt != std::string::npos; nAt = so.find(soPart, nAt + 1)) ++n;
  return n;
}

TEST(AddNewReadsFromPhdBall, BadListsEndTheRunWithStatusOneAndNothingSaved) {
  phdBallProject p(40, 2);
  simulateReads(p.tree, p.soAce, "sim", "--reads 2 --seed 23");
  const std::vector<refusedList> aRows = {
      {"start", "new00001 Contig1 x 10\n",
       "in line: new00001 Contig1 x 10\n should be of form (read name) (contig) (start) (end) but (start) is not numeric"},
      {"end", "new00001 Contig1 5\n",
       "in line: new00001 Contig1 5\n should be of form (read name) (contig) (start) (end) but (end) is not numeric"},
      {"contig", "new00001 Contig7 1 10\n",
       "Contig7 is listed for one of the regions but this contig doesn't exist in the assembly"},
      {"twice", "new00001\nnew00001\n", "read new00001 is listed twice in "},
      {"in no ball", "new00001\nnew09999\n", "1 read(s) of "},
      {"in the assembly", "template000001.b1\n", "read template000001.b1 of "},
      // lists that cannot be meant
      {"binary", std::string("BAM\x01\x02\0\0\0@HD\n", 12),
       "line 1 of " + p.tree.soRoot_ + "/list holds a byte that is not text (0x01 at column 4)"},
      {"directory", "", "reads list " + p.tree.soRoot_ + "/listDirectory is a directory, not a file"},
  };
  ASSERT_EQ(mkdir((p.tree.soRoot_ + "/listDirectory").c_str(), 0755), 0);
  for (const refusedList& row : aRows) {
    p.tree.writeFile("list", row.soList);
    const std::string soList = p.tree.soRoot_ + (row.soWhat == "directory" ? "/listDirectory" : "/list");
    const sorvelRun r = p.run(soList, p.tree.soRoot_ + "/sim/reads.ball");
    EXPECT_EQ(r.nStatus, 1) << row.soWhat;
    EXPECT_TRUE(bContains(p.soLog(), "Fatal:  exception thrown: " + row.soExpected)) << row.soWhat << "\n" << p.soLog();
    // what went wrong is on the terminal too, not only in the log, once
    EXPECT_EQ(nOccurrences(r.soErr, row.soExpected), 1u) << row.soWhat << "\n" << r.soErr;
    EXPECT_TRUE(bContains(r.soErr, "See log file: sample.")) << row.soWhat;
    EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/sample.fasta.screen.ace.2")) << row.soWhat;
    // the working files written so far stay (only the region's reads were
    // written when its contig was found missing); no private directory does
    EXPECT_EQ(soRunCommand("ls -a '" + p.tree.soWork_ + "' | grep -c '^addNewReads\\.'"),
              row.soWhat == "contig" ? "1\n" : "0\n")
        << row.soWhat;
    EXPECT_EQ(soRunCommand("ls -a '" + p.tree.soWork_ + "' | grep -c '^addNewReads\\.tmp\\.'"), "0\n") << row.soWhat;
    soRunCommand("rm -f '" + p.tree.soWork_ + "'/sample.*.out '" + p.tree.soWork_ + "'/addNewReads.*");
  }
}

// A reads list that names no read (empty, or blank lines only) adds
// nothing: no region, and the assembly is saved with its phd ball listed.
TEST(AddNewReadsFromPhdBall, AnEmptyListAddsNothingAndSaves) {
  phdBallProject p(40, 2);
  simulateReads(p.tree, p.soAce, "sim", "--reads 2 --seed 23");
  for (const char* szList : {"", "\n \n\t\n"}) {
    SCOPED_TRACE(szList);
    p.tree.writeFile("list", szList);
    const sorvelRun r = p.run(p.tree.soRoot_ + "/list", p.tree.soRoot_ + "/sim/reads.ball");
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    EXPECT_FALSE(bContains(r.soErr, "exception thrown")) << r.soErr;
    EXPECT_FALSE(bContains(p.soLog(), "Region: ")) << p.soLog();
    const std::string soOld = soReadFile(p.tree.soWork_ + "/" + p.soAce);
    const std::string soNew = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2");
    EXPECT_EQ(nOccurrences(soNew, "\nRD "), nOccurrences(soOld, "\nRD "));
    EXPECT_TRUE(bContains(soNew, "\nphdBall sorvel ")) << soNew.substr(soNew.size() > 500 ? soNew.size() - 500 : 0);
    EXPECT_TRUE(bContains(soNew, p.tree.soRoot_ + "/sim/reads.ball"));
    EXPECT_EQ(soRunCommand("ls -a '" + p.tree.soWork_ + "' | grep -c '^addNewReads\\.'"), "0\n");
    soRunCommand("rm -f '" + p.tree.soWork_ + "'/sample.*.out '" + p.tree.soWork_ + "'/sample.fasta.screen.ace.2");
  }
}

// When the comparison program fails, the message names the command to try
// and the files it needs stay in the current directory, so that it can be
// tried there as it is given; the message is said once on the terminal.
TEST(AddNewReadsFromPhdBall, AFailedComparisonLeavesTheFilesOfTheCommandToTry) {
  phdBallProject p(40, 2);
  simulateReads(p.tree, p.soAce, "sim", "--reads 3 --seed 25");
  p.tree.writeFile("failingTrindle", "#!/bin/sh\nexit 3\n");
  ASSERT_EQ(chmod((p.tree.soRoot_ + "/failingTrindle").c_str(), 0755), 0);
  p.tree.writeFile("edit_dir/.sorvelrc", "sorvel.fullPathnameOfTrindle: " + p.tree.soRoot_ + "/failingTrindle\n");
  // the whole assembly (the program may then start while the assembly
  // loads), and a region of a contig
  const struct {
    const char* szList;
    bool bWholeAssembly;
  } aCases[] = {{"new00001\nnew00002\nnew00003\n", true}, {"new00001 Contig1 1 400\nnew00002 Contig1 1 400\n", false}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szList);
    p.tree.writeFile("list", c.szList);
    const sorvelRun r = p.run(p.tree.soRoot_ + "/list", p.tree.soRoot_ + "/sim/reads.ball");
    ASSERT_EQ(r.nStatus, 1) << r.soErr;
    const std::string soStart = "Something went wrong running ";
    ASSERT_EQ(nOccurrences(r.soErr, soStart), 1u) << r.soErr;
    EXPECT_TRUE(bContains(p.soLog(), "Fatal:  exception thrown: " + soStart)) << p.soLog();
    const size_t nFrom = r.soErr.find(soStart) + soStart.size();
    const size_t nTo = r.soErr.find("  Gave error code 3 To debug, try running this command from the command line", nFrom);
    ASSERT_NE(nTo, std::string::npos) << r.soErr;
    const std::string soCommand = r.soErr.substr(nFrom, nTo - nFrom);
    // the program, the two FASTA files, its options and where its output goes
    std::vector<std::string> aWords;
    std::istringstream words(soCommand);
    for (std::string so; words >> so;) aWords.push_back(so);
    ASSERT_GE(aWords.size(), 4u) << soCommand;
    EXPECT_EQ(aWords[0], p.tree.soRoot_ + "/failingTrindle");
    ASSERT_EQ(aWords.back()[0], '>') << soCommand;
    for (const std::string& soFile : {aWords[1], aWords[2]}) {
      EXPECT_EQ(soFile.find('/'), std::string::npos) << soFile;
      EXPECT_TRUE(bFileExists(p.tree.soWork_ + "/" + soFile)) << soFile;
    }
    EXPECT_EQ(soRunCommand("ls -a '" + p.tree.soWork_ + "' | grep -c '^addNewReads\\.tmp\\.'"), "0\n");
    EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/sample.fasta.screen.ace.2"));
    // tried with the comparison program that works, the command runs
    std::string soTry = std::string(TRINDLE_BINARY) + soCommand.substr(aWords[0].size());
    EXPECT_EQ(soRunCommand("cd '" + p.tree.soWork_ + "' && " + soTry + " && echo ran"), "ran\n") << soTry;
    const std::string soOutput = p.tree.soWork_ + "/" + aWords.back().substr(1);
    EXPECT_TRUE(bFileExists(soOutput));
    if (c.bWholeAssembly) EXPECT_TRUE(bContains(soReadFile(soOutput), "ALIGNMENT"));
    soRunCommand("rm -f '" + p.tree.soWork_ + "'/sample.*.out '" + p.tree.soWork_ + "'/addNewReads.*");
  }
}

}  // namespace
