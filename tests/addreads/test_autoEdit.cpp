// The batch mode -autoEdit on a generated project: the default steps, the
// fake read, the runs of the consensus, and where the new ace file goes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addReadsTestSupport.h"
#include "assembly.h"
#include "autoEdit.h"
#include "baseTables.h"
#include "childRun.h"
#include "contig.h"
#include "sorvel.h"

namespace {

struct autoEditProject {
  sorvelTestTree tree;
  std::string soAce;
  explicit autoEditProject(const std::string& soSettings = "") {
    soAce = soMakeProject(tree, 150, 2, 500);
    soRunCommand("mkdir -p '" + tree.soRoot_ + "/phd_dir'");
    tree.writeFile("edit_dir/.sorvelrc", soSettings);
  }
  sorvelRun run(const std::vector<std::string>& aMore = {}) {
    std::vector<std::string> a = {"-autoEdit", "-ace", soAce};
    a.insert(a.end(), aMore.begin(), aMore.end());
    return tree.run(a);
  }
  std::string soOutputFile() const {
    const std::string so = soReadFile(tree.soWork_ + "/autoEdit.fof");
    return so.empty() ? so : soReadFile(tree.soWork_ + "/" + so.substr(0, so.size() - 1));
  }
};

TEST(AutoEdit, TheDefaultStepsWriteTheNextVersionThatBothReadersRead) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  autoEditProject p;
  p.tree.writeFile("edit_dir/sample.fasta.screen.ace.4", soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.1"));
  const sorvelRun r = p.run();
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 2000 ? r.soErr.size() - 2000 : 0);
  // one above the highest version there
  EXPECT_TRUE(bContains(r.soErr, "Wrote new ace file: sample.fasta.screen.ace.5\nSee output in sample.")) << r.soErr;
  const std::string soFof = soReadFile(p.tree.soWork_ + "/autoEdit.fof");
  EXPECT_EQ(soFof.substr(0, 7), "sample.");
  EXPECT_TRUE(bContains(p.soOutputFile(), "writing new ace file sample.fasta.screen.ace.5\n"));
  // Biopython reads every read of the new file; this program reads it too
  const std::string soCount = soRunCommand("/usr/bin/python3 -c \"from Bio.Sequencing import Ace; r = Ace.read(open('" +
                                           p.tree.soWork_ + "/sample.fasta.screen.ace.5')); print(r.nreads)\"");
  EXPECT_EQ(soCount, "150\n");
  p.soAce = "sample.fasta.screen.ace.5";
  EXPECT_EQ(p.run().nStatus, 0);
}

TEST(AutoEdit, AFakeReadFromTwoReadsAndTheRunsOfTheConsensus) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  autoEditProject p(
      "sorvel.autoEditMakeFakeRead: true\nsorvel.autoEditMakeFakeReadFromRead1: template000001.b1\n"
      "sorvel.autoEditMakeFakeReadFromRead2: template000002.g1\nsorvel.autoEditFixRunsInConsensus: true\n");
  // a phd file of the fake read's name is there already: it stays
  p.tree.writeFile("phd_dir/mama.phd.1", "someone else's\n");
  soRunCommand("mkdir -p '" + p.tree.soRoot_ + "/out'");
  const sorvelRun r = p.run({"-newAceFileName", p.tree.soRoot_ + "/out/new.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 2000 ? r.soErr.size() - 2000 : 0);
  // the new ace file goes to the directory named, as new.ace.1
  EXPECT_TRUE(bFileExists(p.tree.soRoot_ + "/out/new.ace.1"));
  EXPECT_EQ(soReadFile(p.tree.soRoot_ + "/phd_dir/mama.phd.1"), "someone else's\n");
  EXPECT_TRUE(bContains(soReadFile(p.tree.soRoot_ + "/phd_dir/mama.phd.2"), "BEGIN_SEQUENCE mama\n"));
  const std::string soReads = soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/ace_read.py '" + p.tree.soRoot_ +
                                           "/out/new.ace.1' mama template000001.b1");
  const std::vector<std::string> a = aSplitLines(soReads);
  ASSERT_EQ(a.size(), 2u) << soReads;
  EXPECT_TRUE(bContains(a[0], "mama U ")) << a[0];
  const std::string soFasta = soReadFile(p.tree.soWork_ + "/mama.fa");
  EXPECT_EQ(soFasta.substr(0, 6), ">mama\n");
  std::string soFastaBases;
  for (const std::string& so : aSplitLines(soFasta.substr(6))) {
    EXPECT_LE(so.size(), 50u);
    soFastaBases += so;
  }
  EXPECT_EQ(soFastaBases, a[0].substr(a[0].rfind(' ') + 1));
  const std::string soNavName = soReadFile(p.tree.soWork_ + "/navFileForFixingRuns.fof");
  ASSERT_FALSE(soNavName.empty());
  EXPECT_EQ(soReadFile(p.tree.soWork_ + "/" + soNavName.substr(0, soNavName.size() - 1)).substr(0, 18),
            "TITLE: runs fixed\n");
  EXPECT_TRUE(bContains(r.soOut, "see " + soNavName));
}

// A list file the run cannot write ends it with the reason in the mode's own
// words, and no new ace file is written.
TEST(AutoEdit, AListThatCannotBeWrittenEndsTheRunSayingWhy) {
  const struct {
    const char* szList;
    const char* szSettings;
    const char* szMessage;
  } aCases[] = {
      {"autoEdit.fof", "", "Fatal sorvel error: cannot open autoEdit.fof because of 21 which means Is a directory\n"},
      {"navFileForFixingRuns.fof", "sorvel.autoEditFixRunsInConsensus: true\n",
       "Fatal sorvel error: could not write navFileForFixingRuns.fof due to Is a directory (errno = 21)\n"},
  };
  for (const auto& c : aCases) {
    autoEditProject p(c.szSettings);
    // a directory of the list's name cannot be replaced by the list
    soRunCommand("mkdir '" + p.tree.soWork_ + "/" + c.szList + "'");
    const sorvelRun r = p.run();
    EXPECT_EQ(r.nStatus, 1) << c.szList;
    EXPECT_TRUE(bContains(r.soErr, c.szMessage)) << r.soErr.substr(r.soErr.size() > 2000 ? r.soErr.size() - 2000 : 0);
    EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/sample.fasta.screen.ace.2")) << c.szList;
  }
}

// The version written: one above the highest numbered file of exactly that
// base name in the named directory, which is kept; other names, even ones
// a pattern would take for it, do not count.
TEST(AutoEdit, TheNewAceFileIsTheNextFreeVersionOfExactlyItsNameInItsDirectory) {
  sorvelTestTree tree;
  soRunCommand("mkdir -p '" + tree.soRoot_ + "/out'");
  for (const char* sz : {"out/x.y.ace.2", "out/xzy.ace.7", "out/x.y.ace.12b", "out/x.y.ace.old", "out/x.y.acex.9",
                         "out/a*.ace.4", "out/ab.ace.8"})
    tree.writeFile(sz, "");
  const struct {
    std::string soGiven, soExpected;
  } aCases[] = {
      {tree.soRoot_ + "/out/x.y.ace", tree.soRoot_ + "/out/x.y.ace.3"},
      {tree.soRoot_ + "/out/x.y.ace.1", tree.soRoot_ + "/out/x.y.ace.3"},
      {tree.soRoot_ + "/out/xzy.ace", tree.soRoot_ + "/out/xzy.ace.8"},
      {tree.soRoot_ + "/out/a*.ace", tree.soRoot_ + "/out/a*.ace.5"},
      {tree.soRoot_ + "/out/new.ace", tree.soRoot_ + "/out/new.ace.1"},
  };
  for (const auto& c : aCases)
    EXPECT_EQ(std::string(filNextFreeVersionInItsDirectory(FileName(c.soGiven.c_str())).data()), c.soExpected)
        << c.soGiven;
}

// A read of the fake read's name is in the assembly already: the fake read
// gets the next free name, and the run says so.
TEST(AutoEdit, TheFakeReadNeverTakesTheNameOfAReadOfTheAssembly) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  autoEditProject p(
      "sorvel.autoEditMakeFakeRead: true\nsorvel.autoEditMakeFakeReadFromRead1: template000001.b1\n"
      "sorvel.autoEditMakeFakeReadFromRead2: template000002.g1\nsorvel.autoEditMakeFakeReadName: template000003.b1\n");
  const sorvelRun r = p.run();
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 2000 ? r.soErr.size() - 2000 : 0);
  EXPECT_TRUE(bContains(p.soOutputFile(), "a read template000003.b1 is in the assembly already, so the fake read is "
                                          "template000003.b1_2\n"))
      << p.soOutputFile();
  const std::vector<std::string> a = aSplitLines(soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS
                                                              "/ace_read.py '" + p.tree.soWork_ + "/" + p.soAce.substr(0, p.soAce.rfind('.')) +
                                                              ".2' template000003.b1_2"));
  ASSERT_EQ(a.size(), 1u);
  EXPECT_TRUE(bContains(a[0], "template000003.b1_2 U ")) << a[0];
  EXPECT_TRUE(bFileExists(p.tree.soRoot_ + "/phd_dir/template000003.b1_2.phd.1"));
}

TEST(AutoEdit, ReadsThatCannotMakeAFakeReadAreReportedAndTheRunGoesOn) {
  autoEditProject p("sorvel.autoEditMakeFakeRead: true\nsorvel.autoEditMakeFakeReadFromRead1: nosuch\n");
  const sorvelRun r = p.run();
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 2000 ? r.soErr.size() - 2000 : 0);
  EXPECT_TRUE(bContains(p.soOutputFile(), "fatal: read nosuch doesn't exist in assembly\n"));
  EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/mama.fa"));
}

}  // namespace

namespace {

TEST(AutoEdit, CloneEndTagsTurnTheBasesBeyondThemIntoXAndABadOneStopsTheRun) {
  autoEditProject p;
  const std::string soAce = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.1");
  p.tree.writeFile("edit_dir/sample.fasta.screen.ace.1",
                   soAce + "\nCT{\nContig1 cloneEnd sorvel 100 101 080319:183828\n->\n}\n");
  ASSERT_EQ(p.run().nStatus, 0);
  const std::string soNew = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2");
  // the first read starts left of the clone end: its first bases are x now
  const size_t nAt = soNew.find("\nRD template000001.b1 ");
  ASSERT_NE(nAt, std::string::npos);
  EXPECT_EQ(soNew.substr(soNew.find('\n', nAt + 1) + 1, 10), "xxxxxxxxxx");
  p.tree.writeFile("edit_dir/sample.fasta.screen.ace.2",
                   soNew + "\nCT{\nContig1 cloneEnd sorvel 200 201 080319:183828\n\n}\n");
  p.soAce = "sample.fasta.screen.ace.2";
  const sorvelRun r = p.run();
  EXPECT_EQ(r.nStatus, 1);
  // (the positions are unpadded)
  EXPECT_TRUE(bContains(r.soErr, "Fatal sorvel error: something wrong with cloneEnd tag in Contig1 from "));
  EXPECT_TRUE(bContains(r.soErr, " since soMiscData =  but should be either <- or ->"))
      << r.soErr.substr(r.soErr.size() > 1500 ? r.soErr.size() - 1500 : 0);
  EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/sample.fasta.screen.ace.3"));
}

}  // namespace

namespace {

// The merge step on hand-made assemblies: one genome g, a primary contig
// holding readA and the fake read, a secondary contig holding the fake read
// among readB and readC, each contig with pad columns before chosen bases of
// g. The merge must bring readB and readC over with every base in its column.
std::string soGenome() {
  std::string so;
  unsigned n = 12345;
  for (int i = 0; i < 80; ++i) {
    n = n * 1103515245u + 12345u;
    so += "acgt"[(n >> 16) & 3];
  }
  return so;
}

struct aceReadSpan {
  std::string soName;
  int nFirst, nLast;  // bases of g, from 1
};

// An ace file of one contig spanning g[nFirst..nLast] with nPads[i] pad
// columns before base i of g; every read takes the contig's columns.
std::string soOneContigAce(const std::string& soContig, int nFirst, int nLast, const std::map<int, int>& nPads,
                           const std::vector<aceReadSpan>& aReads) {
  const std::string g = soGenome();
  std::string soCons;
  std::map<int, int> nColumnOf;  // base of g -> padded column, from 1
  for (int i = nFirst; i <= nLast; ++i) {
    if (i > nFirst && nPads.count(i)) soCons += std::string(size_t(nPads.at(i)), '*');
    soCons += g[size_t(i - 1)];
    nColumnOf[i] = int(soCons.size());
  }
  std::string so = "AS 1 " + std::to_string(aReads.size()) + "\n\nCO " + soContig + " " +
                   std::to_string(soCons.size()) + " " + std::to_string(aReads.size()) + " " +
                   std::to_string(aReads.size() > 2 ? 2 : 1) + " U\n" + soCons + "\n\nBQ\n";
  for (int i = nFirst; i <= nLast; ++i) so += "30 ";
  so += "\n\n";
  for (const aceReadSpan& r : aReads) so += "AF " + r.soName + " U " + std::to_string(nColumnOf[r.nFirst]) + "\n";
  // the first read covers the left part, the last the rest
  if (aReads.size() > 2) {
    const int nSplit = nColumnOf[aReads.front().nLast];
    so += "BS 1 " + std::to_string(nSplit) + " " + aReads.front().soName + "\nBS " + std::to_string(nSplit + 1) + " " +
          std::to_string(soCons.size()) + " " + aReads.back().soName + "\n";
  } else {
    so += "BS 1 " + std::to_string(soCons.size()) + " " + aReads.front().soName + "\n";
  }
  for (const aceReadSpan& r : aReads) {
    const int nStart = nColumnOf[r.nFirst];
    const std::string soSeq = soCons.substr(size_t(nStart - 1), size_t(nColumnOf[r.nLast] - nStart + 1));
    const std::string soLen = std::to_string(soSeq.size());
    so += "\nRD " + r.soName + " " + soLen + " 0 0\n" + soSeq + "\n\nQA 1 " + soLen + " 1 " + soLen +
          "\nDS CHROMAT_FILE: " + r.soName + " PHD_FILE: " + r.soName + ".phd.1 TIME: Thu Jan  1 00:00:00 2009\n";
  }
  return so;
}

TEST(AutoEdit, TheMergeBringsTheSecondaryReadsOverColumnForColumn) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  const struct {
    const char* szCase;
    std::map<int, int> nPrimaryPads, nSecondaryPads;
    int nSecondaryFakeLast;  // 70 unless the copies differ
    int nPadColumnsAfter;    // in the primary contig; -1: the run must fail
    const char* szError;
    const char* szNewAce = "";  // -newAceFilename
  } aCases[] = {
      {"same pads: only the offset moves the reads", {{30, 1}}, {{30, 1}}, 70, 1, ""},
      {"2 pads before the fake read's 10th base in the secondary copy", {}, {{20, 2}}, 70, 2, ""},
      {"a pad in the primary copy only", {{30, 1}}, {}, 70, 1, ""},
      {"pads on both sides in different places", {{25, 1}, {50, 2}}, {{20, 1}, {50, 1}, {60, 3}}, 70, 7, ""},
      {"copies of different lengths", {}, {}, 69, -1,
       "nUnpaddedLength == pFakeReadAmongFwdRevPair->nGetUnpaddedSeqLength()"},
      {"the merged assembly cannot be written", {}, {}, 70, -1, "Unable to open file", "noSuchDir/merged.ace"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    sorvelTestTree tree;
    tree.soWork_ = tree.soRoot_ + "/edit_dir";
    soRunCommand("mkdir -p '" + tree.soWork_ + "' '" + tree.soRoot_ + "/phd_dir'");
    tree.writeFile("edit_dir/.sorvelrc", "sorvel.autoEditMergeAssembly: true\n");
    tree.writeFile("edit_dir/merge.fasta.screen.ace.1",
                   soOneContigAce("Contig1", 1, 80, c.nPrimaryPads, {{"readA", 1, 80}, {"mama", 11, 70}}));
    tree.writeFile("edit_dir/mama.ace",
                   soOneContigAce("Contig7", 5, 80, c.nSecondaryPads,
                                  {{"readB", 5, 45}, {"mama", 11, c.nSecondaryFakeLast}, {"readC", 40, 80}}));
    // the merge takes the fake read out through the journalled read removal;
    // the first case also finds the journal of an editor that crashed
    const std::string soJournal = tree.soWork_ + "/merge.fasta.screen.ace.1.wrk";
    const bool bEditorJournal = &c == &aCases[0];
    if (bEditorJournal) tree.writeFile("edit_dir/merge.fasta.screen.ace.1.wrk", "! the editor's own edits\n");
    std::vector<std::string> aArgs = {"-autoEdit", "-ace", "merge.fasta.screen.ace.1"};
    if (*c.szNewAce) aArgs.insert(aArgs.end(), {"-newAceFilename", c.szNewAce});
    const sorvelRun r = tree.run(aArgs);
    const std::string soNew = tree.soWork_ + "/merge.fasta.screen.ace.2";
    // a failed save keeps the journal of the edits that were not saved
    if (*c.szNewAce) EXPECT_TRUE(bFileExists(soJournal));
    if (c.nPadColumnsAfter >= 0) {
      // the run's own journal went once the new version was written: no
      // later editor start on the old version tells of a crash
      EXPECT_FALSE(bFileExists(soJournal));
      const std::string soKept = soRunCommand("grep -l \"the editor's own edits\" '" + tree.soWork_ + "'/* 2>/dev/null");
      if (bEditorJournal)
        EXPECT_TRUE(bContains(soKept, "/merge.fasta.screen.ace.1.wrk.")) << "the editor's journal is gone: " << soKept;
    }
    if (c.nPadColumnsAfter < 0) {
      EXPECT_NE(r.nStatus, 0);
      EXPECT_TRUE(bContains(r.soErr, c.szError)) << r.soErr;
      EXPECT_FALSE(bFileExists(soNew));
      continue;
    }
    ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 2000 ? r.soErr.size() - 2000 : 0);
    const std::vector<std::string> a = aSplitLines(soRunCommand(
        "/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/ace_columns.py '" + soNew + "' readA readB readC mama2"));
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0], "readA Contig1 0");
    EXPECT_EQ(a[1], "readB Contig1 0");
    EXPECT_EQ(a[2], "readC Contig1 0");
    EXPECT_EQ(a[3], "missing mama2");
    EXPECT_EQ(a[4], "consensus " + soGenome() + " " + std::to_string(c.nPadColumnsAfter));
    // the fake read is out of the contig
    const std::vector<std::string> aFake = aSplitLines(
        soRunCommand("/usr/bin/python3 " SORVEL_ADDREADS_TESTS "/ace_columns.py '" + soNew + "' mama"));
    ASSERT_FALSE(aFake.empty());
    EXPECT_FALSE(bContains(aFake[0], " Contig1 ")) << aFake[0];
  }
}

// The merge in this process: the secondary assembly, kept for the rest of
// the run, no longer lists the contig that left it, so that no list of it
// points to that contig once it is gone.
void mergeInThisProcess(const sorvelTestTree& tree) {
  startRunIn(tree);
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile("merge.fasta.screen.ace.1");
  Assembly* pPrimary = SorVel::pGlobalSorVel_->pAssembly_;
  CHILD_CHECK(pPrimary && pPrimary->nNumContigs() == 1);
  autoEdit mode(FileName("merge.fasta.screen.ace.1"), FileName());
  mode.mergeAssembly();
  Assembly* pSecondary = pMergedSecondaryAssemblyOfRun();
  CHILD_CHECK(pSecondary && pSecondary != pPrimary);
  CHILD_CHECK(pSecondary->nNumContigs() == 0);
  CHILD_CHECK(pPrimary->nNumContigs() == 1 && pPrimary->pGetContig(0)->nGetNumberOfFragsInContig() == 3);
}

TEST(AutoEditDeathTest, TheMergedContigLeavesTheListOfTheSecondaryAssembly) {
  sorvelTestTree tree;
  tree.soWork_ = tree.soRoot_ + "/edit_dir";
  soRunCommand("mkdir -p '" + tree.soWork_ + "' '" + tree.soRoot_ + "/phd_dir'");
  tree.writeFile("edit_dir/merge.fasta.screen.ace.1",
                 soOneContigAce("Contig1", 1, 80, {}, {{"readA", 1, 80}, {"mama", 11, 70}}));
  tree.writeFile("edit_dir/mama.ace",
                 soOneContigAce("Contig7", 5, 80, {}, {{"readB", 5, 45}, {"mama", 11, 70}, {"readC", 40, 80}}));
  EXPECT_EXIT(
      {
        mergeInThisProcess(tree);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(AutoEdit, AMergeWithoutTheFakeReadInTheSecondaryAssemblyStops) {
  sorvelTestTree tree;
  tree.soWork_ = tree.soRoot_ + "/edit_dir";
  soRunCommand("mkdir -p '" + tree.soWork_ + "' '" + tree.soRoot_ + "/phd_dir'");
  tree.writeFile("edit_dir/.sorvelrc", "sorvel.autoEditMergeAssembly: true\n");
  tree.writeFile("edit_dir/merge.fasta.screen.ace.1",
                 soOneContigAce("Contig1", 1, 80, {}, {{"readA", 1, 80}, {"mama", 11, 70}}));
  tree.writeFile("edit_dir/mama.ace", soOneContigAce("Contig7", 1, 80, {}, {{"readB", 1, 80}}));
  const sorvelRun r = tree.run({"-autoEdit", "-ace", "merge.fasta.screen.ace.1"});
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_TRUE(bContains(r.soErr, "read mama cannot be found in assembly mama.ace")) << r.soErr;
  EXPECT_FALSE(bFileExists(tree.soWork_ + "/merge.fasta.screen.ace.2"));
}

}  // namespace
