// The batch mode -addNewReads with the add-reads script's stand-in (which
// runs the comparison program's stand-in): reads listed by their phd files
// are placed at their known places; the choices for reads that do not align
// and the failures of a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "addReadsTestSupport.h"

namespace {

struct newReadsProject {
  sorvelTestTree tree;
  std::string soAce;
  explicit newReadsProject(const std::string& soSettings = "") {
    soAce = soMakeProject(tree, 150, 2, 500);
    soRunCommand("mkdir -p '" + tree.soRoot_ + "/phd_dir'");
    tree.writeFile("edit_dir/.sorvelrc",
                   "sorvel.fullPathnameOfAddReads2SorvelScript: " SORVEL_BUILD_DIR "/bin/addReads2Sorvel.perl\n" +
                       soSettings);
  }
  // Writes the simulated reads into "sim" with their phd files in phd_dir, where the fof's read
  // names are looked up.
  void simulate(const std::string& soOptions) {
    simulateReads(tree, soAce, "sim", soOptions + " --phd-files --phd-dir '" + tree.soRoot_ + "/phd_dir'");
  }
  sorvelRun run(const std::string& soFof) { return tree.run({"-addNewReads", soFof, "-ace", soAce}); }
  // Runs ls with a shell glob in the work directory and returns only the first match; stderr is
  // discarded, so no match gives an empty string, and output without a newline is returned whole
  // because find gives npos.
  std::string soFileNamed(const std::string& soPattern) const {
    const std::string so = soRunCommand("cd '" + tree.soWork_ + "' && ls " + soPattern + " 2>/dev/null");
    return so.substr(0, so.find('\n'));
  }
};

TEST(AddNewReads, PlacesTheListedReadsAndWritesTheLogAndTheNavigationFile) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython is not installed";
  newReadsProject p;
  p.simulate("--reads 30 --seed 31");
  // blanks around the names and blank lines are nothing
  std::string soFof = "\n";
  // Each read name gets two leading blanks, one trailing blank and a blank line after it, and the
  // fof starts with a blank line, so the run must ignore all of these.
  for (const std::string& so : aSplitLines(soReadFile(p.tree.soRoot_ + "/sim/readNames.fof"))) soFof += "  " + so + " \n\n";
  p.tree.writeFile("edit_dir/new.fof", soFof);
  const sorvelRun r = p.run("new.fof");
  // Shows at most the last 3000 characters of stderr; the size check keeps the subtraction from
  // wrapping when stderr is shorter.
  ASSERT_EQ(r.nStatus, 0) << r.soErr.substr(r.soErr.size() > 3000 ? r.soErr.size() - 3000 : 0);
  EXPECT_EQ(aProblems(aCheckReads(p.tree, p.soAce, "sample.fasta.screen.ace.2", "sim/truth", "")),
            std::vector<std::string>{"consensus same"});
  const std::string soLog = p.soFileNamed("sample.*.out");
  ASSERT_FALSE(soLog.empty());
  EXPECT_TRUE(bContains(r.soErr, "Wrote new ace file: sample.fasta.screen.ace.2\nSee log file: " + soLog + "\n"));
  // addNewReads.fof holds just the log file's name and a newline.
  EXPECT_EQ(soReadFile(p.tree.soWork_ + "/addNewReads.fof"), soLog + "\n");
  const std::string soLogText = soReadFile(p.tree.soWork_ + "/" + soLog);
  EXPECT_TRUE(bContains(soLogText, "about to execute: " SORVEL_BUILD_DIR "/bin/addReads2Sorvel.perl "
                                   "sample.fasta.screen.ace.1 new.fof addNewReadsAutomated."));
  EXPECT_TRUE(bContains(soLogText, "not putting reads into own contigs because rules\n"
                                   "All reads were successfully added\n\nThe following 30  read(s) were added:\n"));
  EXPECT_TRUE(bContains(soLogText, "Wrote new ace file: ./sample.fasta.screen.ace.2\n")) << soLogText;
  // the script's alignments were work of the run only
  EXPECT_EQ(p.soFileNamed("addNewReadsAutomated.*"), "");
  const std::string soNav = soReadFile(p.tree.soWork_ + "/navFileForAddedReads.fof");
  ASSERT_FALSE(soNav.empty());
  // The nav fof holds one name ending in a newline; the substr drops that newline to get the file
  // name.
  const std::string soNavText = soReadFile(p.tree.soWork_ + "/" + soNav.substr(0, soNav.size() - 1));
  EXPECT_TRUE(bContains(soNavText, "TITLE: 30 reads added\n\nBEGIN_REGION\nTYPE: READ\nCONTIG: Contig")) << soNavText;
  EXPECT_TRUE(bContains(soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2"), " PHD_FILE: new00007.phd.1 "));
}

// With "always" every listed read becomes a contig of its own, read from the
// phd file version listed; with "IfUnaligned" only those that align nowhere.
TEST(AddNewReads, ReadsIntoContigsOfTheirOwnFromTheListedVersions) {
  {
    newReadsProject p("sorvel.addNewReadsPutReadIntoItsOwnContig: ALWAYS\n");
    p.simulate("--reads 2 --seed 32");
    // sed turns every phd base line's base into t, writing version 3 next to version 1, so the
    // contig's bases show which version was read.
    soRunCommand("cd '" + p.tree.soRoot_ + "/phd_dir' && sed 's/^\\([acgt]\\) /t /' new00002.phd.1 > new00002.phd.3");
    // new00001 is listed without a version and new00002 with an explicit .phd.3.
    p.tree.writeFile("edit_dir/new.fof", "new00001\nnew00002.phd.3\n");
    const sorvelRun r = p.run("new.fof");
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    const std::string soNew = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2");
    EXPECT_TRUE(bContains(soNew, "\nAF new00001 U 1\n")) << soNew.substr(0, 400);
    EXPECT_TRUE(bContains(soNew, "\nAF new00002 U 1\n"));
    EXPECT_TRUE(bContains(soNew, " PHD_FILE: new00002.phd.3 "));
    // the contig of new00002 is its version 3: all t
    const size_t nAt = soNew.find("\nCO Contig4 ");
    ASSERT_NE(nAt, std::string::npos) << soNew.substr(0, 400);
    // The contig's bases start on the line after its CO line; the first 50 of them must all be t
    // or T.
    const std::string soBases = soNew.substr(soNew.find('\n', nAt + 1) + 1, 50);
    EXPECT_EQ(soBases.find_first_not_of("tT"), std::string::npos) << soBases;
  }
  {
    newReadsProject p("sorvel.addNewReadsPutReadIntoItsOwnContig: IfUnaligned\n");
    p.simulate("--reads 3 --seed 33");
    std::string soPhd = soReadFile(p.tree.soRoot_ + "/phd_dir/new00001.phd.1");
    // new00004: the bases of new00001 scrambled, so that it aligns nowhere
    std::string soScrambled;
    // A fixed linear congruential step seeded with 99; bits 16 and 17 pick one of acgt, so the
    // scramble is the same on every run.
    unsigned u = 99;
    for (const std::string& soLine : aSplitLines(soPhd)) {
      std::string so = soLine;
      // Only lines longer than two characters that start with a base letter and a space are
      // changed, so the phd header lines stay as they were.
      if (so.size() > 2 && so[1] == ' ' && std::string("acgt").find(so[0]) != std::string::npos) {
        u = u * 1103515245u + 12345u;
        so[0] = "acgt"[(u >> 16) & 3];
      }
      soScrambled += so + "\n";
    }
    p.tree.writeFile("phd_dir/new00004.phd.1", soScrambled);
    p.tree.writeFile("edit_dir/new.fof", "new00001.phd.1\nnew00002.phd.1\nnew00003.phd.1\nnew00004.phd.1\n");
    const sorvelRun r = p.run("new.fof");
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    const std::string soLogText = soReadFile(p.tree.soWork_ + "/" + p.soFileNamed("sample.*.out"));
    // the read put into a contig of its own is listed with the added reads
    EXPECT_TRUE(bContains(soLogText, "if any read did not align, putting it into its own contig\n"
                                     "All reads were successfully added\n\nThe following 4  read(s) were added:\n"))
        << soLogText;
    const std::string soNew = soReadFile(p.tree.soWork_ + "/sample.fasta.screen.ace.2");
    EXPECT_TRUE(bContains(soNew, "\nAF new00004 U 1\nBS 1 ")) << soNew.substr(soNew.size() - 2000);
    // The last CO line before new00004's AF line is the header of the contig that holds it; its
    // name and base count follow the CO.
    const size_t nAt = soNew.rfind("\nCO ", soNew.find("\nAF new00004 U 1\n"));
    ASSERT_NE(nAt, std::string::npos);
    std::istringstream co(soNew.substr(nAt + 4));
    std::string soContig;
    int nBases = 0;
    co >> soContig >> nBases;
    char szLine[100];
    // The expected log row pads the read name to 20 and the contig to 15, then gives start 1 and
    // end nBases in 8-wide columns.
    snprintf(szLine, sizeof szLine, "\n%-20s %-15s %8d %8d\n", "new00004", soContig.c_str(), 1, nBases);
    EXPECT_TRUE(bContains(soLogText, szLine)) << soLogText;
  }
}

// One failing case: a label for messages, the fof text, extra .sorvelrc lines, and text the log
// must contain.
struct refusedRun {
  std::string soWhat, soFof, soSettings, soExpected;
};

// Every failure ends the run with status 1, the reason in the log, and no
// new ace file.
TEST(AddNewReads, FailuresEndTheRunWithStatusOneAndTheReasonInTheLog) {
  // For the "no phd file" row only the common prefix of the script-failure message is checked; the
  // "script fails" row replaces the script with /bin/false, which exits nonzero.
  const std::vector<refusedRun> aRows = {
      {"twice", "new00001.phd.1\nnew00002\nnew00001\n", "",
       "Fatal:  exception thrown: Fatal:  Bad boy!\nYou are trying to add 2 copies of read new00001 in file new.fof"},
      {"in the assembly", "template000001.b1\n", "",
       "Sorry--there is already a read by the name template000001.b1 in the assembly"},
      {"script fails", "new00001\n", "sorvel.fullPathnameOfAddReads2SorvelScript: /bin/false\n",
       "Something went wrong running /bin/false sample.fasta.screen.ace.1 new.fof addNewReadsAutomated."},
      {"no phd file", "new09999\n", "", "Something went wrong running "},
  };
  for (const refusedRun& row : aRows) {
    // Each row gets a fresh project, so no ace or log file from an earlier row can satisfy or
    // spoil the checks.
    newReadsProject p(row.soSettings);
    p.simulate("--reads 2 --seed 34");
    p.tree.writeFile("edit_dir/new.fof", row.soFof);
    const sorvelRun r = p.run("new.fof");
    EXPECT_EQ(r.nStatus, 1) << row.soWhat;
    const std::string soLog = p.soFileNamed("sample.*.out");
    EXPECT_TRUE(bContains(soReadFile(p.tree.soWork_ + "/" + soLog), row.soExpected))
        << row.soWhat << "\n" << soReadFile(p.tree.soWork_ + "/" + soLog);
    EXPECT_TRUE(bContains(r.soErr, "See log file: " + soLog + "\n")) << row.soWhat;
    EXPECT_FALSE(bFileExists(p.tree.soWork_ + "/sample.fasta.screen.ace.2")) << row.soWhat;
    // Even when the run fails, the script's addNewReadsAutomated. files must not be left behind.
    EXPECT_EQ(p.soFileNamed("addNewReadsAutomated.*"), "") << row.soWhat;
  }
  newReadsProject p;
  // missing.fof is never written, so the log must report the missing file with errno 2.
  const sorvelRun r = p.run("missing.fof");
  EXPECT_EQ(r.nStatus, 1);
  EXPECT_TRUE(bContains(soReadFile(p.tree.soWork_ + "/" + p.soFileNamed("sample.*.out")),
                        "Error: there is no file missing.fof so terminating\nerrno = 2: "));
}

}  // namespace
