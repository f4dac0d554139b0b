// -tarvex2PhdBall run by the built program on small mapper output files
// written here: the locations file's forms and errors, the header and
// alignment lines' errors, and the names and items of the entries; and
// -tarvex2Ace's outputs when its run fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "conversionsTestSupport.h"
#include "runSorvel.h"

namespace {

// A mapper output file of two chromosomes (chr1 at 1-2000, chr2 at
// 2001-4000) with the given alignment lines.
std::string soTarvexFile(const std::string& soLines, const std::string& soChromosomes = "") {
  return "Settings: max used read length 10, seed 4\n.cref file: g.cref\n# Run date:time 261213:000000\n"
         ">chr1  COORDS:1-2000\n>chr2  COORDS:2001-4000\n" +
         soChromosomes + "START_ALIGNMENTS 3\n" + soLines + "END_ALIGNMENTS\nignored after the end\n";
}

// The encoded alignment string of bases that match the reference.
std::string soMatches(const std::string& soBases) {
  std::string s;
  for (char c : soBases) s += static_cast<char>(33 + 6 * std::string("ACGT").find(c));
  return s;
}

class tarvexTree : public sorvelTestTree {
 public:
  sorvelRun convert(const std::string& soLocations, const std::string& soTarvex) const {
    writeFile("work/locs.txt", soLocations);
    writeFile("work/lane7.x.out", soTarvex);
    writeFile("work/files.fof", "lane7.x.out\n");
    return run({"-tarvex2PhdBall", "files.fof", "-tarvexLocations", "locs.txt", "-phdBallFOF", "balls.fof"});
  }
};

TEST(Tarvex2PhdBall, LocationLinesAndTheirErrors) {
  struct locationCase {
    const char* szLine;
    const char* szMessage;  // empty: accepted
  };
  const locationCase aCases[] = {
      {"chr1 1,234", ""},
      {"chr1 200 100", ""},
      {"chr1 200 G 100 T", ""},
      {"chr1 100 -", ""},
      {"genomic 1500-1600 unmapped", ""},
      {"chr1 2,000-1,000", "a window must not end before it starts in chr1 2,000-1,000"},
      {"chr1 1000 - 2000", "unrecognized format--wrong # of tokens: chr1 1000 - 2000"},
      {"chr1 1 2 3 4 5", "unrecognized format--wrong # of tokens: "},
      {"chr1 1 A 2 unmapped", "unrecognized format--wrong # of tokens: "},
      {"chr1", "not enough tokens in location line: chr1"},
      {"chr1 x1", "2nd token is not numeric in chr1 x1"},
      {"chr1 0", "a position must be 1 or more in chr1 0"},
      {"chr1 x 5", "unrecognized format A: chr1 x 5"},
      {"chr1 5 xy", "unrecognized format B: chr1 5 xy"},
      {"chr1 5 A 6 TT", "5 tokens but unrecognized format a: "},
      {"chr1 5 1 6 T", "5 tokens but unrecognized format b: "},
      {"chr1 5 A 6 -", "5 tokens but unrecognized format b: "},
      {"chr3 5", "cannot find chromosome chr3 in cref list"},
      {"chr1 2001", "chr1 cannot go to pos 2001 largest is 2000"},
      {"chr1 10-6999999999999999990", "chr1 cannot go to pos 6999999999999999990 largest is 2000"},
      {"chr1 10-20\nchr1 15", "the locations chr1 10 to 20 and chr1 15 to 15 of locs.txt overlap"},
  };
  for (const locationCase& c : aCases) {
    tarvexTree tree;
    const sorvelRun r = tree.convert(c.szLine + std::string("\n"), soTarvexFile(""));
    SCOPED_TRACE(c.szLine);
    if (!*c.szMessage) {
      EXPECT_EQ(r.nStatus, 0) << r.soErr;
      continue;
    }
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << r.soErr;
    // a failed run names no list of balls that may be partial
    EXPECT_FALSE(bPathExists(tree.soWork_ + "/balls.fof"));
  }
}

TEST(Tarvex2PhdBall, MapperFileErrors) {
  const std::string soGood = soTarvexFile("");
  std::string soWrittenPairs;
  for (int n = 0; n < 50; ++n)
    soWrittenPairs += "p" + std::to_string(n) + " 0 1 4 12 " + soMatches("ACGT") + " IIII 0 4 1 15 " +
                      soMatches("ACGT") + " IIII\n";
  struct fileCase {
    std::string soFile;
    const char* szMessage;
  };
  const fileCase aCases[] = {
      {"nothing here\n", "couldn't find \"max used read length\" in lane7.x.out"},
      // the keyword line must begin with "S"
      {"xx max used read length 10,\n.cref file: g\n", "couldn't find \"max used read length\""},
      {"S max used read length 10,\n", "couldn't find \".cref file:\" in lane7.x.out"},
      {"S max used read length 10,\n.cref file: g\n", "couldn't find \"# Run date:time \" in lane7.x.out"},
      {"S max used read length 10,\n.cref file: g\n# Run date:time x\n>chr1  COORDS:1-1000\n",
       "couldn't find \"START_ALIGNMENTS \" in lane7.x.out"},
      {"S max used read length 10,\n.cref file: g\n# Run date:time x\n>chr1  COORDS:0-1000\n",
       "chromosome chr1 has coordinates 0-1000 but they must be from 1 on and in order"},
      {soTarvexFile("p 0 1 4 x\n"), "an alignment line has the genomic position of read 1 (a number from 0 on) as its 5th token"},
      {soTarvexFile("p 0 1 4 -3 AAAA IIII\n"), "an alignment line has the genomic position of read 1"},
      {soTarvexFile("p 0 1 4 12 " + soMatches("ACGT") + " IIII extra\n"),
       "there should have been 6 or 11 tokens but there were 6 (the line has 8 words"},
      {soTarvexFile("p 0 1 4 12 " + soMatches("ACGT") + " III\n"), "read 1 has 4 alignment columns but 3 qualities"},
      // after a pair already written to its ball
      {soTarvexFile("p 0 1 4 12 " + soMatches("ACGT") + " IIII\np 0 1 4 12 " + soMatches("ACGT") + " III\n"),
       "read 1 has 4 alignment columns but 3 qualities"},
      {soTarvexFile("p 0 1 4 12 " + soMatches("ACGT") + " II I 5 6\n"), "(the line has 10 words: a single read has 7"},
      // a byte outside the code decodes to itself, which no ball may hold
      {soTarvexFile("p 0 1 4 12 " + soMatches("A") + "\xd5" + soMatches("GT") + " IIII\n"),
       "tarvex file lane7.x.out line 7: alignment column 2 of read 1 decodes to byte 0xd5, which is not a base"},
      // late in the file, after pairs were written, and between the two
      // mates of a pair
      {soTarvexFile(soWrittenPairs + "q 0 1 4 12 " + soMatches("ACGT") + " IIII 0 4 1 15 " + soMatches("ACGT") +
                    " II\n"),
       "tarvex file lane7.x.out line 57: read 2 has 4 alignment columns but 2 qualities"},
  };
  for (const fileCase& c : aCases) {
    tarvexTree tree;
    const sorvelRun r = tree.convert("chr1 10-20\n", c.soFile);
    SCOPED_TRACE(c.soFile);
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << r.soErr;
    // nothing under a final name, no ball cut short, no temporary
    EXPECT_EQ(aFilesIn(tree.soWork_), (std::vector<std::string>{"files.fof", "lane7.x.out", "locs.txt"}));
  }
  // a second file with one more chromosome, or another one, is refused;
  // one with fewer is accepted
  for (const auto& c : {std::make_pair(std::string(">chr3  COORDS:2001-3000\n"), "tarvex output file lane7.y.out uses"),
                        std::make_pair(std::string(""), "")}) {
    tarvexTree tree;
    tree.writeFile("work/lane7.y.out", soTarvexFile("", c.first));
    tree.writeFile("work/files2.fof", "lane7.x.out\nlane7.y.out\n");
    tree.writeFile("work/lane7.x.out", soGood);
    tree.writeFile("work/locs.txt", "chr1 10-20\n");
    const sorvelRun r =
        tree.run({"-tarvex2PhdBall", "files2.fof", "-tarvexLocations", "locs.txt", "-phdBallFOF", "balls.fof"});
    EXPECT_EQ(r.nStatus, *c.second ? 1 : 0) << r.soErr;
    if (*c.second) {
      EXPECT_NE(r.soErr.find(c.second), std::string::npos) << r.soErr;
    }
    EXPECT_EQ(bPathExists(tree.soWork_ + "/balls.fof"), !*c.second);
  }
}

TEST(Tarvex2PhdBall, EntriesOfAPairTheirNamesAndItems) {
  tarvexTree tree;
  // a pair whose name ends in ".2": read 1 forward at chr1 11-14, read 2
  // reverse (coordinates descending) at chr1 51-55 with a deletion, and a
  // pair whose read 2 is not mapped, for a location that asks for that
  const std::string soRead2 = soMatches("AC") + std::string(1, static_cast<char>(33 + 5 * 2 + 4)) + soMatches("GT");
  const std::string soLines = "frag.2 0 1 4 11 " + soMatches("ACGT") + " ABCD 0 4 1 51 " + soRead2 + " EF!GH\n" +
                              "solo 0 1 3 3501 " + soMatches("TTG") + " III 0 1 2 0 " + soMatches("CA") + " II\n";
  const sorvelRun r = tree.convert("chr1 10-60\nchr2 500 unmapped\n", soTarvexFile(soLines));
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soErr.find("1 hits this tarvex file"), std::string::npos);
  EXPECT_EQ(soReadWholeFile(tree.soWork_ + "/balls.fof"), "chr1_10-60.phdball\n");
  std::string so = soReadWholeFile(tree.soWork_ + "/chr1_10-60.phdball");
  so = std::regex_replace(so, std::regex("TIME: [^\n]*"), "TIME: T");
  so = std::regex_replace(so, std::regex("tarvex2PhdBall [0-9]{6}:[0-9]{6}"), "tarvex2PhdBall D");
  const std::string soHead = " 1\nBEGIN_COMMENT\nTIME: T\nCHEM: solexa\nEND_COMMENT\nBEGIN_DNA\n";
  EXPECT_EQ(so, "# chr1_10-60.phdball\nBEGIN_SEQUENCE lane7_frag.2" + soHead +
                    "A 32\nC 33\nG 34\nT 35\nEND_DNA\nEND_SEQUENCE\n\n"
                    "WR{\ntemplate tarvex2PhdBall D\nname: lane7_frag.2\n}\n\n"
                    "WR{\nprimer tarvex2PhdBall D\ntype: univ fwd\n}\n\n"
                    // read 2 as sequenced: reverse-complemented, its gap left out
                    "BEGIN_SEQUENCE lane7_frag.2.2" + soHead +
                    "A 39\nC 38\nG 37\nT 36\nEND_DNA\nEND_SEQUENCE\n\n"
                    "WR{\ntemplate tarvex2PhdBall D\nname: lane7_frag.2\n}\n\n"
                    "WR{\nprimer tarvex2PhdBall D\ntype: univ rev\n}\n\n");
  // the pair with an unmapped read 2 is not near chr2 500: nothing written
  EXPECT_FALSE(bPathExists(tree.soWork_ + "/chr2_500_unmapped.phdball"));

  // with the mate setting other than "both", only an unmapped read is written
  tarvexTree unmapped;
  unmapped.writeFile("work/.sorvelrc", "sorvel.tarvex2PhdBallSaveWhichMate: unmapped\n");
  const std::string soUnmapped = "solo 0 1 3 3501 " + soMatches("TTG") + " III 0 1 2 0 " + soMatches("CA") + " II\n";
  ASSERT_EQ(unmapped.convert("genomic 3502 unmapped\n", soTarvexFile(soUnmapped)).nStatus, 0);
  std::string soU = soReadWholeFile(unmapped.soWork_ + "/genomic_3502_unmapped.phdball");
  EXPECT_EQ(soU.find("BEGIN_SEQUENCE lane7_solo 1"), std::string::npos);
  EXPECT_NE(soU.find("BEGIN_SEQUENCE lane7_solo.2 1"), std::string::npos);
  EXPECT_NE(soU.find("type: univ rev\n}\n\nWR{\nunmapped tarvex2PhdBall "), std::string::npos) << soU;
}

// More locations than files kept open: each ball is put aside and taken up
// again as the reads come, and still holds all its entries in their order.
TEST(Tarvex2PhdBall, BallsOfManyLocationsHoldEveryEntry) {
  tarvexTree tree;
  const int nLocations = 70;
  std::string soLocations, soLines, soFof;
  for (int n = 0; n < nLocations; ++n) {
    soLocations += "chr1 " + std::to_string(20 * n + 10) + "-" + std::to_string(20 * n + 20) + "\n";
    soFof += "chr1_" + std::to_string(20 * n + 10) + "-" + std::to_string(20 * n + 20) + ".phdball\n";
  }
  for (int nPass = 0; nPass < 2; ++nPass)
    for (int n = 0; n < nLocations; ++n)
      soLines += "r" + std::to_string(n) + "_" + std::to_string(nPass) + " 0 1 4 " + std::to_string(20 * n + 12) + " " +
                 soMatches("ACGT") + " IIII\n";
  const sorvelRun r = tree.convert(soLocations, soTarvexFile(soLines));
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(soReadWholeFile(tree.soWork_ + "/balls.fof"), soFof);
  for (int n : {0, 35, nLocations - 1}) {
    const std::string so = soReadWholeFile(tree.soWork_ + "/chr1_" + std::to_string(20 * n + 10) + "-" +
                                           std::to_string(20 * n + 20) + ".phdball");
    const size_t nFirst = so.find("BEGIN_SEQUENCE lane7_r" + std::to_string(n) + "_0 1");
    const size_t nSecond = so.find("BEGIN_SEQUENCE lane7_r" + std::to_string(n) + "_1 1");
    EXPECT_EQ(so.find("# chr1_"), 0u);
    EXPECT_NE(nFirst, std::string::npos);
    EXPECT_NE(nSecond, std::string::npos);
    EXPECT_LT(nFirst, nSecond);
    EXPECT_EQ(so.substr(so.size() - 50).find("type: univ fwd\n}\n\n"), 50u - 18u) << so;
  }
  EXPECT_EQ(aFilesIn(tree.soWork_).size(), 3u + nLocations + 1u);  // inputs, balls, list
}

// -tarvex2Ace names its ball and the list of it only together with the ace
// file that names the ball: a run that fails, before or after they were
// named, leaves neither of them.
TEST(Tarvex2Ace, AFailedRunLeavesNoBallAndNoList) {
  struct failureCase {
    const char* szWhat;
    int nContigLength;         // the window chr1 10-29 is 20 long
    const char* szNewAceFile;  // empty: the next version of the ace file
    const char* szMessage;     // empty: the run succeeds
  };
  const failureCase aCases[] = {
      {"undisturbed", 20, "", ""},
      {"the ace file cannot be saved", 20, "no_such_dir/win.ace", "Fatal: exception thrown: "},
      {"a contig unlike its window", 21, "", "chr1_10_29 has length 21 which does not match desiredLocation"},
  };
  for (const failureCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    tarvexTree tree;
    ASSERT_EQ(mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0700), 0);
    const std::string soConsensus = std::string("ACGTACGTACGTACGTACGTACGT").substr(0, size_t(c.nContigLength));
    const std::string soLength = std::to_string(c.nContigLength);
    std::string soQualities;
    for (int n = 0; n < c.nContigLength; ++n) soQualities += " 40";
    tree.writeFile("work/win.ace", "AS 1 1\n\nCO chr1_10_29 " + soLength + " 1 1 U\n" + soConsensus +
                                       "\n\nBQ\n" + soQualities + "\n\nAF ref U 1\nBS 1 " + soLength + " ref\n\nRD ref " + soLength +
                                       " 0 0\n" + soConsensus + "\n\nQA 1 " + soLength + " 1 " + soLength +
                                       "\nDS PHD_FILE: ref.phd.1 TIME: Thu Jan  1 00:00:00 2026\n\n");
    tree.writeFile("work/locs.txt", "chr1 10-29\n");
    tree.writeFile("work/lane7.x.out", soTarvexFile("p 0 1 4 12 " + soMatches("ACGT") + " IIII\n"));
    tree.writeFile("work/files.fof", "lane7.x.out\n");
    std::vector<std::string> aArgs = {"-tarvex2Ace", "files.fof", "-tarvexLocations", "locs.txt", "-ace", "win.ace"};
    if (*c.szNewAceFile) aArgs.insert(aArgs.end(), {"-newAceFileName", c.szNewAceFile});
    const sorvelRun r = tree.run(aArgs);
    if (!*c.szMessage) {
      ASSERT_EQ(r.nStatus, 0) << r.soErr;
      EXPECT_EQ(aFilesIn(tree.soRoot_ + "/phdball_dir"), std::vector<std::string>{"phd.ball.1"});
      EXPECT_EQ(soReadWholeFile(tree.soWork_ + "/tempPhdBall.fof"), "../phdball_dir/phd.ball.1\n");
      EXPECT_NE(soReadWholeFile(tree.soWork_ + "/win.ace.1").find("\n../phdball_dir/phd.ball.1\n}"),
                std::string::npos);
      continue;
    }
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << r.soErr;
    // no ball, no list, no note and no temporary
    EXPECT_EQ(aFilesIn(tree.soRoot_ + "/phdball_dir"), std::vector<std::string>{});
    EXPECT_EQ(aFilesIn(tree.soWork_), (std::vector<std::string>{"files.fof", "lane7.x.out", "locs.txt", "win.ace"}));
  }
}

// An ace file whose contigs are named after their windows, each with one
// read of its consensus.
std::string soWindowsAce(const std::vector<std::pair<std::string, int>>& aContigs) {
  std::string s = "AS " + std::to_string(aContigs.size()) + " " + std::to_string(aContigs.size()) + "\n\n";
  int nRead = 0;
  for (const auto& c : aContigs) {
    std::string soConsensus, soQualities;
    for (int n = 0; n < c.second; ++n) {
      soConsensus += "ACGT"[n % 4];
      soQualities += " 40";
    }
    const std::string soLength = std::to_string(c.second), soRead = "ref" + std::to_string(++nRead);
    s += "CO " + c.first + " " + soLength + " 1 1 U\n" + soConsensus + "\n\nBQ\n" + soQualities + "\n\nAF " + soRead +
         " U 1\nBS 1 " + soLength + " " + soRead + "\n\nRD " + soRead + " " + soLength + " 0 0\n" + soConsensus +
         "\n\nQA 1 " + soLength + " 1 " + soLength + "\nDS PHD_FILE: " + soRead +
         ".phd.1 TIME: Thu Jan  1 00:00:00 2026\n\n";
  }
  return s;
}

// A read that leaves the window that chose its pair goes to the window it
// lies in; a location of another kind, or one marked unmapped, met on the
// way stops the run.
TEST(Tarvex2Ace, AReadOutsideItsWindowGoesToTheNextWindowOrStopsTheRun) {
  const struct {
    const char* szLocations;
    std::vector<std::pair<std::string, int>> aContigs;
    const char* szMessage;  // empty: the run succeeds
  } aCases[] = {
      {"chr1 10-29\nchr1 40-59\n", {{"chr1_10_29", 20}, {"chr1_40_59", 20}}, ""},
      {"chr1 10-29\nchr1 46\n", {{"chr1_10_29", 20}, {"chr1_46_46", 1}},
       "came to the location chr1 46 of locs.txt, which is not a window (chromosome start-end)"},
      {"chr1 10-29\nchr1 40-59 unmapped\n", {{"chr1_10_29", 20}, {"chr1_40_59", 20}},
       "came to the location chr1 40 to 59 of locs.txt, which is marked unmapped"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szLocations);
    tarvexTree tree;
    ASSERT_EQ(mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0700), 0);
    tree.writeFile("work/win.ace", soWindowsAce(c.aContigs));
    tree.writeFile("work/locs.txt", c.szLocations);
    // read 1 at 12-15, in the first window; read 2 at 44-47
    tree.writeFile("work/lane7.x.out", soTarvexFile("p 0 1 4 12 " + soMatches("ACGT") + " IIII 0 4 1 44 " +
                                                    soMatches("ACGT") + " IIII\n"));
    tree.writeFile("work/files.fof", "lane7.x.out\n");
    const sorvelRun r =
        tree.run({"-tarvex2Ace", "files.fof", "-tarvexLocations", "locs.txt", "-ace", "win.ace"});
    if (!*c.szMessage) {
      ASSERT_EQ(r.nStatus, 0) << r.soErr;
      const std::string soAce = soReadWholeFile(tree.soWork_ + "/win.ace.1");
      EXPECT_TRUE(std::regex_search(soAce, std::regex("\nCO chr1_10_29 [0-9]+ 2 ")));
      EXPECT_TRUE(std::regex_search(soAce, std::regex("\nCO chr1_40_59 [0-9]+ 2 ")));
      EXPECT_NE(soAce.find("\nRD lane7_p.2 4 "), std::string::npos) << soAce;
      continue;
    }
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("tarvex file lane7.x.out line 7: a read at genomic 44-47 lies outside the location that "
                           "chose its pair, and the search for the window it lies in " +
                           std::string(c.szMessage) + ": -tarvex2Ace adds reads only to windows"),
              std::string::npos)
        << r.soErr;
    EXPECT_EQ(aFilesIn(tree.soRoot_ + "/phdball_dir"), std::vector<std::string>{});
    EXPECT_EQ(aFilesIn(tree.soWork_), (std::vector<std::string>{"files.fof", "lane7.x.out", "locs.txt", "win.ace"}));
  }
}

}  // namespace
