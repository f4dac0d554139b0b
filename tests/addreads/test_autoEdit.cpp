// The batch mode -autoEdit on a generated project: the default steps, the
// fake read, the runs of the consensus, and where the new ace file goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addReadsTestSupport.h"

namespace {

bool bContains(const std::string& so, const std::string& soPart) { return so.find(soPart) != std::string::npos; }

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
