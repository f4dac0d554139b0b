// The -phdBall2Fasta run mode from the command line: the FASTA, quality and
// FASTQ files it writes, the low-quality filter, and its failures.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runSorvel.h"

namespace {

// One read of a ball, with one quality per base; soBlock indexes the qualities by base, so the two
// must be the same length.
struct ballRead {
  std::string soName;
  std::string soBases;
  std::vector<int> aQualities;
};

// Builds one BEGIN_SEQUENCE to END_SEQUENCE block: the comment text goes between the comment
// markers as given, and each DNA line holds the base, its quality and ten times its index.
std::string soBlock(const ballRead& r, const std::string& soComment = "") {
  std::string so = "BEGIN_SEQUENCE " + r.soName + " 1\n\nBEGIN_COMMENT\n\n" + soComment +
                   "END_COMMENT\n\nBEGIN_DNA\n";
  for (size_t n = 0; n < r.soBases.size(); ++n)
    so += std::string(1, r.soBases[n]) + " " + std::to_string(r.aQualities[n]) + " " +
          std::to_string(10 * n) + "\n";
  return so + "END_DNA\n\nEND_SEQUENCE\n\n";
}

// Bases cycle through acgtACGT and qualities count up from nFirstQuality, wrapping after 100:
// makeRead("r1", 120, 0) has qualities 0 to 100, then 0 to 18.
ballRead makeRead(const std::string& soName, int nBases, int nFirstQuality) {
  ballRead r{soName, "", {}};
  const char szBases[] = "acgtACGT";
  for (int n = 0; n < nBases; ++n) {
    r.soBases += szBases[n % 8];
    r.aQualities.push_back((nFirstQuality + n) % 101);
  }
  return r;
}

std::string soReadFile(const std::string& soPath) {
  std::ifstream is(soPath, std::ios::binary);
  std::stringstream ss;
  ss << is.rdbuf();
  return ss.str();
}

bool bExists(const std::string& soPath) {
  struct stat st;
  return stat(soPath.c_str(), &st) == 0;
}

// What the three files should hold for the reads, given the FASTA titles.
void expectedOutput(const std::vector<ballRead>& aReads, const std::vector<std::string>& aTitles,
                    std::string& soFasta, std::string& soQual, std::string& soFastq) {
  // FASTA headers take the given titles while .qual and FASTQ headers use the bare name; FASTA and
  // .qual lines hold 50 bases each, every quality after a space, and FASTQ qualities are capped at
  // 93 and offset by 33. A read without bases gets only its header in FASTA and .qual, and empty
  // sequence and quality lines in FASTQ.
  for (size_t i = 0; i < aReads.size(); ++i) {
    const ballRead& r = aReads[i];
    soFasta += ">" + aTitles[i] + "\n";
    soQual += ">" + r.soName + "\n";
    for (size_t n = 0; n < r.soBases.size(); n += 50) {
      soFasta += r.soBases.substr(n, 50) + "\n";
      for (size_t j = n; j < n + 50 && j < r.soBases.size(); ++j)
        soQual += " " + std::to_string(r.aQualities[j]);
      soQual += "\n";
    }
    soFastq += "@" + r.soName + "\n" + r.soBases + "\n+\n";
    for (int q : r.aQualities) soFastq += (char)((q > 93 ? 93 : q) + 33);
    soFastq += "\n";
  }
}

TEST(phdBall2FastaMode, writesFastaQualityAndFastqFiles) {
  sorvelTestTree tree;
  // 120 bases with qualities 0..100 (three FASTA lines), a read without
  // bases, and a read whose comment facts and template item go into the
  // FASTA title only
  std::vector<ballRead> aReads = {makeRead("r1", 120, 0), {"empty", "", {}},
                                  makeRead("r3.b1", 7, 40)};
  tree.writeFile("work/reads.ball",
                 soBlock(aReads[0]) + soBlock(aReads[1]) +
                     soBlock(aReads[2], "CHROMAT_FILE: r3.b1\nCHEM: term\nDYE: big\n") +
                     "WR{\ntemplate phd 240101:101010\nname: tmplA\n}\n");
  // The .qual file is named by adding .qual to the FASTA name; -FASTQ here and -fastq in the later
  // tests are both accepted.
  sorvelRun run = tree.run({"-phdBall2Fasta", "reads.ball", "-fasta", "out.fa", "-FASTQ", "out.fq"});
  ASSERT_EQ(run.nStatus, 0) << run.soErr;

  std::string soFasta, soQual, soFastq;
  expectedOutput(aReads,
                 {"r1 VERSION: 1", "empty VERSION: 1",
                  "r3.b1 VERSION: 1 CHROMAT_FILE: r3.b1 CHEM: term DYE: big TEMPLATE: tmplA"},
                 soFasta, soQual, soFastq);
  EXPECT_EQ(soReadFile(tree.soWork_ + "/out.fa"), soFasta);
  EXPECT_EQ(soReadFile(tree.soWork_ + "/out.fa.qual"), soQual);
  EXPECT_EQ(soReadFile(tree.soWork_ + "/out.fq"), soFastq);
  // quality 0 is '!', 40 is 'I' and everything above 93 stays '~'
  EXPECT_NE(soFastq.find("\n!\"#$"), std::string::npos);
  EXPECT_NE(soFastq.find("IJKLMNO\n"), std::string::npos);

  // an independent reader agrees on names, bases and qualities
  if (system("/usr/bin/python3 -c 'import Bio.SeqIO' 2>/dev/null") != 0)
    GTEST_SKIP() << "Biopython is not available";
  // For each record the script prints format, id, the sequence except for qual, and the qualities
  // joined by commas; the expected text below is built the same way, with FASTQ values capped at
  // 93 as written.
  const std::string soScript =
      "import sys\nfrom Bio import SeqIO\n"
      "for fmt, f in (('fasta', 'out.fa'), ('qual', 'out.fa.qual'), ('fastq', 'out.fq')):\n"
      "    for r in SeqIO.parse(f, fmt):\n"
      "        q = r.letter_annotations.get('phred_quality', [])\n"
      "        print(fmt, r.id, str(r.seq) if fmt != 'qual' else '', ','.join(map(str, q)))\n";
  tree.writeFile("work/check.py", soScript);
  const std::string soCommand =
      "cd '" + tree.soWork_ + "' && /usr/bin/python3 check.py > check.out 2>&1";
  ASSERT_EQ(system(soCommand.c_str()), 0) << soReadFile(tree.soWork_ + "/check.out");
  std::string soExpected;
  for (const char* szFormat : {"fasta", "qual", "fastq"})
    for (const ballRead& r : aReads) {
      std::string soQualities;
      for (int q : r.aQualities)
        soQualities += (soQualities.empty() ? "" : ",") +
                       std::to_string(std::string(szFormat) == "fastq" && q > 93 ? 93 : q);
      soExpected += std::string(szFormat) + " " + r.soName + " " +
                    (std::string(szFormat) == "qual" ? "" : r.soBases) + " " +
                    (std::string(szFormat) == "fasta" ? "" : soQualities) + "\n";
    }
  EXPECT_EQ(soReadFile(tree.soWork_ + "/check.out"), soExpected);
}

TEST(phdBall2FastaMode, leavesOutReadsBelowTheMeanQualityWhenAsked) {
  // mean 24.9, exactly 25, and 10
  ballRead rLow{"low", "acgtacgtac", {25, 25, 25, 25, 25, 25, 25, 25, 25, 24}};
  ballRead rEqual{"equal", "acgt", {20, 30, 25, 25}};
  ballRead rPoor{"poor", "a", {10}};
  const std::string soBall = soBlock(rLow) + soBlock(rEqual) + soBlock(rPoor);
  // With the setting on only equal is written, so a mean of exactly 25 passes and 24.9 does not,
  // and each dropped read is named on stderr; with it off all three are written and no such
  // message appears. Only FASTQ is asked for, so no .qual file appears and the titles go unused.
  for (bool bFilter : {true, false}) {
    sorvelTestTree tree;
    tree.writeFile("work/reads.ball", soBall);
    if (bFilter) tree.writeFile("work/.sorvelrc", "sorvel.phdBall2FastaIgnoreLowQualityReads: true\n");
    sorvelRun run = tree.run({"-phdBall2Fasta", "reads.ball", "-fastq", "out.fq"});
    ASSERT_EQ(run.nStatus, 0) << run.soErr;
    std::string soFasta, soQual, soFastq;
    expectedOutput(bFilter ? std::vector<ballRead>{rEqual}
                           : std::vector<ballRead>{rLow, rEqual, rPoor},
                   {"", "", ""}, soFasta, soQual, soFastq);
    EXPECT_EQ(soReadFile(tree.soWork_ + "/out.fq"), soFastq);
    EXPECT_FALSE(bExists(tree.soWork_ + "/out.fq.qual"));
    // The mean is shown as 24.9 for low and as the whole number 10 for poor.
    EXPECT_EQ(run.soErr.find("ignoring read low VERSION: 1 because mean quality is 24.9 which "
                             "is too low\n") != std::string::npos,
              bFilter);
    EXPECT_EQ(run.soErr.find("ignoring read poor VERSION: 1 because mean quality is 10 which is "
                             "too low\n") != std::string::npos,
              bFilter);
  }
}

TEST(phdBall2FastaMode, failuresEndWithStatusOneAndKeepOldFiles) {
  const std::string soGood = soBlock(makeRead("r1", 10, 20));
  struct failureCase {
    const char* szName;
    std::string soBall;
    std::vector<std::string> aArgs;
    const char* szMessage;
  } aCases[] = {
      {"no ball", "", {"-phdBall2Fasta", "missing.ball", "-fasta", "out.fa"},
       "could not open file missing.ball due to error "},
      {"not a ball", "just text\n", {"-phdBall2Fasta", "reads.ball", "-fasta", "out.fa"},
       "file reads.ball does not have a BEGIN_SEQUENCE line in it.\nIs it a phd ball???"},
      {"output directory missing", soGood,
       {"-phdBall2Fasta", "reads.ball", "-fastq", "nodir/out.fq"},
       "could not open file nodir/out.fq due to error "},
      // the second read is broken: nothing of the first is written either
      {"bad read", soGood + "BEGIN_SEQUENCE r2\nBEGIN_COMMENT\nEND_COMMENT\nBEGIN_DNA\n5 20\n",
       {"-phdBall2Fasta", "reads.ball", "-fasta", "out.fa", "-fastq", "out.fq"},
       "line should begin with a base but doesn't"},
  };
  // Each case starts with an old out.fa and must end with status 1, its message on stderr, out.fa
  // untouched and no .qual or FASTQ file, so nothing is put in place when a run fails, even for
  // reads before a bad one.
  for (const failureCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    sorvelTestTree tree;
    // In the no-ball case reads.ball is never written.
    if (!c.soBall.empty()) tree.writeFile("work/reads.ball", c.soBall);
    tree.writeFile("work/out.fa", "old fasta\n");
    sorvelRun run = tree.run(c.aArgs);
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_NE(run.soErr.find(c.szMessage), std::string::npos) << run.soErr;
    EXPECT_EQ(soReadFile(tree.soWork_ + "/out.fa"), "old fasta\n");
    EXPECT_FALSE(bExists(tree.soWork_ + "/out.fa.qual"));
    EXPECT_FALSE(bExists(tree.soWork_ + "/out.fq"));
  }
}

TEST(phdBall2FastaMode, aWriteThatFailsIsAnError) {
  sorvelTestTree tree;
  // Twenty thousand bases make a FASTA far past the 8 KB limit set below.
  tree.writeFile("work/reads.ball", soBlock(makeRead("long", 20000, 0)));
  tree.writeFile("work/out.fa", "old fasta\n");
  // files of the run may not grow past 8 KB; the signal is ignored so that
  // the write itself fails
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit lim = old;
  lim.rlim_cur = 8192;
  // The limit and the ignored signal are set in this process because the forked child keeps both
  // across exec; both are restored right after the run.
  void (*pOldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  sorvelRun run = tree.run({"-phdBall2Fasta", "reads.ball", "-fasta", "out.fa"});
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, pOldHandler);
  EXPECT_EQ(run.nStatus, 1) << run.soErr;
  EXPECT_NE(run.soErr.find("could not write file out.fa"), std::string::npos) << run.soErr;
  EXPECT_EQ(soReadFile(tree.soWork_ + "/out.fa"), "old fasta\n");
}

}  // namespace

namespace {

// With out.fa at 0600, the run must replace its contents and keep the mode; masking with 07777
// compares the set-id and sticky bits too.
TEST(phdBall2FastaMode, aReplacedFileKeepsItsPermissions) {
  sorvelTestTree tree;
  tree.writeFile("work/reads.ball", soBlock(makeRead("r1", 10, 20)));
  tree.writeFile("work/out.fa", "old fasta\n");
  const std::string soFasta = tree.soWork_ + "/out.fa";
  ASSERT_EQ(chmod(soFasta.c_str(), 0600), 0);
  sorvelRun run = tree.run({"-phdBall2Fasta", "reads.ball", "-fasta", "out.fa"});
  ASSERT_EQ(run.nStatus, 0) << run.soErr;
  EXPECT_NE(soReadFile(soFasta), "old fasta\n");
  struct stat statFasta;
  ASSERT_EQ(stat(soFasta.c_str(), &statFasta), 0);
  EXPECT_EQ(statFasta.st_mode & 07777, 0600u);
}

}  // namespace
