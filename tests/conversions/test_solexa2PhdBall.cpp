// -solexa2PhdBall run by the built program on small FASTQ and bustard
// files, and its quality table and name rules.
#include <gtest/gtest.h>

#include <regex>

#include "conversionsTestSupport.h"
#include "runSorvel.h"
#include "solexa2PhdBall.h"

namespace {

// A run's tree with the default solexa_dir and phdball_dir beside work/.
class solexaTree : public sorvelTestTree {
 public:
  // Makes solexa_dir and phdball_dir under the run's root, then writes work/.sorvelrc with the cap
  // on reads per ball. The default of 1000000 is large enough that the small files here never roll
  // over; a test passes a small cap, such as 4 or 2, to force it.
  explicit solexaTree(int nMaxReadsPerBall = 1000000) {
    mkdir((soRoot_ + "/solexa_dir").c_str(), 0700);
    mkdir((soRoot_ + "/phdball_dir").c_str(), 0700);
    writeFile("work/.sorvelrc",
              "sorvel.maxNumberOfReadsPerPhdBall: " + std::to_string(nMaxReadsPerBall) + "\n");
  }
  // Writes the file of files into work/files.fof and runs -solexa2PhdBall on it, asking for the
  // list of balls in work/balls.fof. aMore is appended after those arguments, as with -readsList
  // reads.txt. The result carries the exit status and stderr.
  sorvelRun convert(const std::string& soFileOfFiles, const std::vector<std::string>& aMore = {}) const {
    writeFile("work/files.fof", soFileOfFiles);
    std::vector<std::string> aArgs = {"-solexa2PhdBall", "files.fof", "-phdBallFOF", "balls.fof"};
    aArgs.insert(aArgs.end(), aMore.begin(), aMore.end());
    return run(aArgs);
  }
  // Balls are numbered from 1 in phdball_dir; reading a number that was never written gives
  // whatever soReadWholeFile gives for a missing file.
  std::string ball(int n) const { return soReadWholeFile(soRoot_ + "/phdball_dir/phd.ball." + std::to_string(n)); }
  std::vector<std::string> balls() const { return aFilesIn(soRoot_ + "/phdball_dir"); }
  std::string fof() const { return soReadWholeFile(soWork_ + "/balls.fof"); }
};

// The ball with its run-dependent lines (time, date) made constant.
std::string soNormalised(const std::string& so) {
  // Replaces each TIME line up to its newline so the expected text can use "TIME: T".
  std::string s = std::regex_replace(so, std::regex("TIME: [^\n]*"), "TIME: T");
  // The program stamps its items with two six-digit groups joined by a colon; they become "D" to
  // match the items soEntry builds.
  return std::regex_replace(s, std::regex("solexa2PhdBall [0-9]{6}:[0-9]{6}"), "solexa2PhdBall D");
}

// Builds the expected text of one entry: a header of version 1, a comment block with TIME and
// CHEM, and the DNA lines given as "base quality" pairs. With a primer type it also adds a
// template item naming soTemplate and a primer item. A null primer is for single and bustard
// reads, which carry no items.
std::string soEntry(const std::string& soName, const std::string& soDna, const char* szPrimer = nullptr,
                    const std::string& soTemplate = "") {
  std::string s = "BEGIN_SEQUENCE " + soName + " 1\nBEGIN_COMMENT\nTIME: T\nCHEM: solexa\nEND_COMMENT\nBEGIN_DNA\n" +
                  soDna + "END_DNA\nEND_SEQUENCE\n\n";
  if (szPrimer)
    s += "WR{\ntemplate solexa2PhdBall D\nname: " + soTemplate + "\n}\n\nWR{\nprimer solexa2PhdBall D\ntype: " +
         szPrimer + "\n}\n\n";
  return s;
}

// With a cap of 4, the t1 and t2 pairs fill ball 1 and the t3 pair goes to ball 2 under a
// "(continued)" header. single.fq still starts ball 3 although ball 2 holds only two reads, so
// each FASTQ file begins its own ball. Mates alternate in the order of the files' reads, the
// reverse one first here.
TEST(Solexa2PhdBall, PairsGetMateNamesAndItemsAndBallsRollOver) {
  solexaTree tree(4);
  // the file with "1" in its name holds the forward reads, though listed second
  tree.writeFile("solexa_dir/pair_2.fq", "@t1\nAC\n+\nII\n@t2\nG\n+\n5\n@t3\nT\n+t3\n+\n");
  // The name is cut at the first space, so t1 pairs with t1. "nA" keeps its n, and '#' (35) gives
  // quality 2 for the g.
  tree.writeFile("solexa_dir/pair_1.fq", "@t1 extra words\nGT\n+\n#I\n@t2\nnA\n+\nII\n@t3\nC\n+\nI\n");
  // The trailing spaces after the bases and the \r after the qualities are not counted, so four
  // bases meet four qualities. The name already ends in /1 and is kept as it is.
  tree.writeFile("solexa_dir/single.fq", "@s1/1\nacgt  \n+\nIIII\r\n");
  // Two names on a line make a pair; the empty line and the line of spaces are passed over.
  const sorvelRun r = tree.convert("pair_2.fq pair_1.fq\n\n   \nsingle.fq\n");
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(tree.balls(), (std::vector<std::string>{"phd.ball.1", "phd.ball.2", "phd.ball.3"}));
  // Each listed ball is named relative to work/, through ../phdball_dir/.
  EXPECT_EQ(tree.fof(), "../phdball_dir/phd.ball.1\n../phdball_dir/phd.ball.2\n../phdball_dir/phd.ball.3\n");
  EXPECT_EQ(soNormalised(tree.ball(1)),
            "\n# solexa file ../solexa_dir/pair_2.fq (beginning)\n\n" +
                soEntry("t1/2", "a 40\nc 40\n", "univ rev", "t1") + soEntry("t1/1", "g 2\nt 40\n", "univ fwd", "t1") +
                soEntry("t2/2", "g 20\n", "univ rev", "t2") + soEntry("t2/1", "n 40\na 40\n", "univ fwd", "t2"));
  EXPECT_EQ(soNormalised(tree.ball(2)),
            "\n# solexa file ../solexa_dir/pair_2.fq (continued)\n\n" +
                soEntry("t3/2", "t 10\n", "univ rev", "t3") + soEntry("t3/1", "c 40\n", "univ fwd", "t3"));
  // a single read keeps its name and has no items
  EXPECT_EQ(soNormalised(tree.ball(3)), "\n# solexa file ../solexa_dir/single.fq (beginning)\n\n" +
                                            soEntry("s1/1", "a 40\nc 40\ng 40\nt 40\n"));
  // The scale chosen for the file is reported on stderr.
  EXPECT_NE(r.soErr.find("deciding this is Sanger fastq format--will subtract 33"), std::string::npos);
}

TEST(Solexa2PhdBall, ChoosesTheQualityScaleFromTheCharacters) {
  solexaTree tree;
  // codes from 60 up but never above 95: Sanger; above 59 and above 95: Solexa
  tree.writeFile("solexa_dir/low.fq", "@a\nAC\n+\n<_\n");
  tree.writeFile("solexa_dir/high.fq", "@b\nAC\n+\nh@\n");
  // high.fq is named by an absolute path, and its header shows that path unchanged instead of the
  // ../solexa_dir/ form.
  ASSERT_EQ(tree.convert("low.fq\n" + tree.soRoot_ + "/solexa_dir/high.fq\n").nStatus, 0);
  // On the Sanger scale 60 - 33 = 27 and 95 - 33 = 62.
  EXPECT_NE(tree.ball(1).find("a 27\nc 62\n"), std::string::npos) << tree.ball(1);
  EXPECT_NE(tree.ball(2).find("# solexa file " + tree.soRoot_ + "/solexa_dir/high.fq (beginning)"), std::string::npos);
  // '@' is 64: score 0 on the Solexa scale
  EXPECT_NE(tree.ball(2).find("a 40\nc 0\n"), std::string::npos) << tree.ball(2);

  // A second tree fixes the scale through the rc file. This replaces the rc the constructor wrote,
  // so the ball cap falls back to what the program uses when it is unset.
  solexaTree fixed;
  fixed.writeFile("work/.sorvelrc", "sorvel.solexa64FastqOrSanger33Fastq: solexa64\n");
  fixed.writeFile("solexa_dir/low.fq", "@a\nAC\n+\n<_\n");
  ASSERT_EQ(fixed.convert("low.fq\n").nStatus, 0);
  // Read as Solexa, '_' gives 95 - 64 = 31; '<' lies below 64 and comes out as 0.
  EXPECT_NE(fixed.ball(1).find("a 0\nc 31\n"), std::string::npos) << fixed.ball(1);
}

// Drives the shared table nOmbryFromFastq directly. The flag in the shared parameters is set
// before each rebuild: 'a' is the offset-33 table and 'o' the offset-64 table. With the flag true
// the tests expect plain offsets, e.g. [255] = 255 - 33 = 222, while indexes below the offset give
// 0.
TEST(Solexa2PhdBall, QualityTableOnBothScalesAndFromSolexaScores) {
  sorvelParameters* pCP = pConversionsTestParameters();
  pCP->bSolexaFastqFilesAreOmbryQualityNotSolexaQuality_ = true;
  setOmbryQualityFromFastqTable('a');
  EXPECT_EQ(nOmbryFromFastq[73], 40);
  EXPECT_EQ(nOmbryFromFastq[33], 0);
  EXPECT_EQ(nOmbryFromFastq[0], 0);
  EXPECT_EQ(nOmbryFromFastq[255], 222);
  setOmbryQualityFromFastqTable('o');
  EXPECT_EQ(nOmbryFromFastq[104], 40);
  EXPECT_EQ(nOmbryFromFastq[64], 0);
  // With the flag false the offset-64 table converts Solexa scores: [74] (score 10) gives 10 and
  // [65] (score 1) gives 4.
  pCP->bSolexaFastqFilesAreOmbryQualityNotSolexaQuality_ = false;
  setOmbryQualityFromFastqTable('o');
  EXPECT_EQ(nOmbryFromFastq[64], 0);
  EXPECT_EQ(nOmbryFromFastq[74], 10);
  EXPECT_EQ(nOmbryFromFastq[65], 4);
  pCP->bSolexaFastqFilesAreOmbryQualityNotSolexaQuality_ = true;
  // Converting single scores: 0 gives 3, -5 gives 1, -40 falls to 0, and 40 stays 40.
  EXPECT_EQ(nOmbryQualityFromSolexaScore(0), 3);
  EXPECT_EQ(nOmbryQualityFromSolexaScore(40), 40);
  EXPECT_EQ(nOmbryQualityFromSolexaScore(-40), 0);
  EXPECT_EQ(nOmbryQualityFromSolexaScore(-5), 1);
}

TEST(Solexa2PhdBall, NamesOfMateFilesAndQualityFiles) {
  // cFirst is the expected role of the first listed file, 'f' or 'r'; the second file must get the
  // other one.
  struct orderCase {
    const char* szFirst;
    const char* szSecond;
    char cFirst;
  };
  // Only the first case, where the names differ just in a 1 against a 2, swaps the roles. Names
  // that differ elsewhere ("_x" against "_y", ".fq" against ".fqq") or in another digit (3) keep
  // the listed file as forward.
  const orderCase aCases[] = {
      {"s_2.fq", "s_1.fq", 'r'}, {"s_1.fq", "s_2.fq", 'f'}, {"a_2_x.fq", "a_1_y.fq", 'f'},
      {"s_2.fq", "s_1.fqq", 'f'}, {"s_3.fq", "s_1.fq", 'f'}};
  for (const orderCase& c : aCases) {
    char cFirst = ' ', cSecond = ' ';
    solexa2PhdBall::getForwardReverseOrderOfFiles(c.szFirst, c.szSecond, cFirst, cSecond);
    EXPECT_EQ(cFirst, c.cFirst) << c.szFirst;
    EXPECT_EQ(cSecond, c.cFirst == 'f' ? 'r' : 'f');
  }
  // The prb name is the seq name with _seq.txt replaced by _prb.txt, in the same directory.
  EXPECT_EQ(std::string(solexa2PhdBall::filFindSolexaPrbFileFromSeqFile("d/s_1_seq.txt").data()), "d/s_1_prb.txt");
  EXPECT_NE(soMessageOf([] { solexa2PhdBall::filFindSolexaPrbFileFromSeqFile("s_1.txt"); })
                .find("bustard sequence file s_1.txt does not end in _seq.txt"),
            std::string::npos);
  // Sets up the shared parameters that filResolveInputName reads. A name not starting with ../ or
  // / is taken under ../solexa_dir/, even one starting with ./.
  pConversionsTestParameters();
  EXPECT_EQ(std::string(solexa2PhdBall::filResolveInputName("./r.fq").data()), "../solexa_dir/./r.fq");
  EXPECT_EQ(std::string(solexa2PhdBall::filResolveInputName("../x/r.fq").data()), "../x/r.fq");
  EXPECT_EQ(std::string(solexa2PhdBall::filResolveInputName("/x/r.fq").data()), "/x/r.fq");
}

// Tests -readsList, which is applied to FASTQ reads only; bustard reads pass through whatever the
// list says.
TEST(Solexa2PhdBall, ReadsListKeepsTheReadsItNamesAndMatesAreStillChecked) {
  solexaTree tree;
  tree.writeFile("solexa_dir/p_1.fq", "@a/1\nA\n+\nI\n@b/1\nC\n+\nI\n@c/1\nG\n+\nI\n");
  tree.writeFile("solexa_dir/p_2.fq", "@a/2\nT\n+\nI\n@b/2\nA\n+\nI\n@c/2\nC\n+\nI\n");
  // One bustard read named by the prefix and the four numbers, with one group of four scores per
  // base.
  tree.writeFile("solexa_dir/bust_seq.txt", "1 2 3 4 AC\n");
  tree.writeFile("solexa_dir/bust_prb.txt", " 40 -40 -40 -40\t-40 30 -40 -40\n");
  // b/2 without its mate, a/1 with it, and no c; bustard reads are not filtered
  tree.writeFile("work/reads.txt", "b/2 contig 1 2\na/1\na/2\n\nzz\n");
  const sorvelRun r = tree.convert("p_1.fq p_2.fq\nbust_seq.txt FC\n", {"-readsList", "reads.txt"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string so = tree.ball(1);
  std::vector<std::string> aNames;
  std::smatch m;
  // Each search starts at the end of the previous match, collecting the entry names in file order.
  for (auto it = so.cbegin(); std::regex_search(it, so.cend(), m, std::regex("BEGIN_SEQUENCE (\\S+)")); it = m[0].second)
    aNames.push_back(m[1]);
  // a/1 and a/2 are kept, b/2 without b/1, and the c pair is dropped.
  EXPECT_EQ(aNames, (std::vector<std::string>{"a/1", "a/2", "b/2"}));
  EXPECT_NE(tree.ball(2).find("BEGIN_SEQUENCE FC_1_2_3_4 1"), std::string::npos);

  // the mates of a pair are checked even when the list leaves both out
  tree.writeFile("solexa_dir/q_2.fq", "@a/2\nT\n+\nI\n@x/2\nA\n+\nI\n");
  const sorvelRun rBad = tree.convert("p_1.fq q_2.fq\n", {"-readsList", "reads.txt"});
  EXPECT_EQ(rBad.nStatus, 1);
  EXPECT_NE(rBad.soErr.find("templates b and x should have been the same are not.  files ../solexa_dir/p_1.fq and "
                            "../solexa_dir/q_2.fq line in each file: 5"),
            std::string::npos)
      << rBad.soErr;
}

// With a cap of 2, all three reads of s_1 still go into ball 1; s_2 then starts ball 2.
TEST(Solexa2PhdBall, BustardReadsTakeTheScoreOfTheirBase) {
  solexaTree tree(2);
  // Fields may be split by tabs or spaces. A base's quality comes from its own letter's column in
  // that base's group: 't' reads the T score 0 and gets 3, 'c' reads the C score -5 and gets 1,
  // and '.' becomes "n 0". Bases keep their case, unlike the FASTQ reads above.
  tree.writeFile("solexa_dir/s_1_seq.txt", "1\t7\t100\t-20\tAGt.\n2 7 101 21 Cc\n3 7 1 1 G\n");
  // per base a field of four scores (A C G T); a base not called gets 0
  tree.writeFile("solexa_dir/s_1_prb.txt",
                 " 40 -40 -40 -40\t -1 -40 10 -40\t-40 -40 -40 0\t 5 5 5 5\n"
                 "-40 20 -40 -40\t-40 -5 -40 -40\n"
                 " 0 0 30 0\nextra line\n");
  tree.writeFile("solexa_dir/s_2_seq.txt", "5 5 5 5 A\n");
  tree.writeFile("solexa_dir/s_2_prb.txt", " 40 0 0 0\n");
  const sorvelRun r = tree.convert("s_1_seq.txt FC1\ns_2_seq.txt FC2\n");
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  // bustard files share a ball until it is full and are never split
  EXPECT_EQ(tree.balls(), (std::vector<std::string>{"phd.ball.1", "phd.ball.2"}));
  EXPECT_EQ(soNormalised(tree.ball(1)),
            "\n# solexa file ../solexa_dir/s_1_seq.txt (beginning)\n\n" +
                soEntry("FC1_1_7_100_-20", "A 40\nG 10\nt 3\nn 0\n") + soEntry("FC1_2_7_101_21", "C 20\nc 1\n") +
                soEntry("FC1_3_7_1_1", "G 30\n"));
  EXPECT_EQ(soNormalised(tree.ball(2)),
            "\n# solexa file ../solexa_dir/s_2_seq.txt (beginning)\n\n" + soEntry("FC2_5_5_5_5", "A 40\n"));
}

// Each case puts good.fq first, so ball 1 is complete before the bad input is met. The run must
// exit 1 with the message, leave only ball 1 on disk, and list ball 1 alone.
TEST(Solexa2PhdBall, BadInputEndsTheRunAndLeavesOnlyWholeBalls) {
  struct badCase {
    const char* szFileOfFiles;
    const char* szMessage;
    // a message of the user's input that names no place in the source
    bool bNoSourcePlace = false;
  };
  const badCase aCases[] = {
      // the mate file holds reads after the first file has ended
      {"good.fq\np_1.fq long_2.fq\n",
       "fastq file ../solexa_dir/long_2.fq has more reads than its mate file ../solexa_dir/p_1.fq"},
      {"good.fq\nlong_2.fq p_1.fq\n",
       "fastq file ../solexa_dir/p_1.fq has fewer reads than its mate file ../solexa_dir/long_2.fq: it ended where "
       "the mate of the read at line 8 should be"},
      {"good.fq\nmissing.fq\n", "could not open file ../solexa_dir/missing.fq due to error No such file"},
      // neither FASTQ nor bustard: the two reasons, and no file name before them
      {"good.fq\nneither.txt\n",
       "error: line doesn't start with @ there should be 5 tokens but are 2 in line hello there\n(File '"},
      {"good.fq\nempty.fq\n", "error: line doesn't start with @ there should be 5 tokens but are 0 in line \n(File '"},
      {"good.fq\nbust.txt\n",
       "../solexa_dir/bust.txt 1st line 1 2 x 4 ACGT is not fastq but also can't be bustard because 3rd token isn't "
       "numeric"},
      {"good.fq\nnoplus.fq\n",
       "Fatal:  ../solexa_dir/noplus.fq is in fastq format so line 19 should have started with + but instead is -"},
      {"good.fq\nshortqual.fq\n",
       "Fatal error: ../solexa_dir/shortqual.fq line 4 Fatal:  different number of bases and qualities line 4 "
       "qualities: 1 bases: 2"},
      {"good.fq\nbs_seq.txt\n", "each line of file files.fof must have (seq file) (prefix)"},
      {"good.fq\nbs_seq.txt P\n", "solexa seq file ../solexa_dir/bs_seq.txt has more lines than solexa prb file "
                                  "../solexa_dir/bs_prb.txt"},
      {"good.fq\nbn_seq.txt P\n", "could not open file solexa prb file ../solexa_dir/bn_prb.txt which should be "
                                  "associated with solexa seq file ../solexa_dir/bn_seq.txt as specified in files.fof"},
      {"good.fq\nbq_seq.txt P\n", "Error: in seq file ../solexa_dir/bq_seq.txt read P_1_1_1_1 has length 3 but prb "
                                  "file ../solexa_dir/bq_prb.txt has length only 2"},
      {"good.fq\nlow.fq high.fq\n", "../solexa_dir/low.fq is fastq of type sanger but file ../solexa_dir/high.fq is "
                                    "fastq of type solexa"},
      // what a phd ball cannot hold is refused, never written
      {"good.fq\ndigit.fq\n", "../solexa_dir/digit.fq line 6: read d2 has \"2\" as base 3, which is not a base", true},
      {"good.fq\nuracil.fq\n", "../solexa_dir/uracil.fq line 2: read u has \"u\" as base 1, which is not a base", true},
      {"good.fq\ncontrol.fq\n", "../solexa_dir/control.fq line 2: read c has byte 0x01 as base 2, which is not a base", true},
      {"good.fq\nhighqual.fq\n", "../solexa_dir/highqual.fq line 4: read h has the quality character byte 0xff at "
                                 "base 2, which gives the quality 191, above 99", true},
      {"good.fq\np_1.fq badmate_2.fq\n",
       "../solexa_dir/badmate_2.fq line 2: read a/2 has \".\" as base 1, which is not a base", true},
      {"good.fq\nbx_seq.txt P\n", "../solexa_dir/bx_seq.txt line 1: read P_1_1_1_1 has \"u\" as base 2", true},
      // below "!" and above "~" there are no FASTQ quality characters, on either scale
      {"good.fq\nblankqual.fq\n", "../solexa_dir/blankqual.fq line 4: read s has byte 0x20 as the quality of base 2, "
                                   "which is not a quality character (! to ~)", true},
      {"good.fq\nctrlqual.fq\n", "../solexa_dir/ctrlqual.fq line 4: read k has byte 0x01 as the quality of base 1",
       true},
      {"good.fq\ndelqual.fq\n", "../solexa_dir/delqual.fq line 4: read e has byte 0x7f as the quality of base 2",
       true},
      // a score that is not a number is refused, not passed over
      {"good.fq\nbnan_seq.txt P\n", "Error: in prb file ../solexa_dir/bnan_prb.txt line 2 read P_1_1_1_2 base 2 has "
                                     "the score nan, which is not a number", true},
      {"good.fq\nbneg_seq.txt P\n", "Error: in prb file ../solexa_dir/bneg_prb.txt line 1 read P_1_1_1_1 base 1 has "
                                     "the score -nan, which is not a number", true},
  };
  // A fresh tree for each case, holding every input file, so each case fails only through the
  // files its file of files names.
  for (const badCase& c : aCases) {
    solexaTree tree;
    tree.writeFile("solexa_dir/good.fq", "@g\nA\n+\nI\n");
    tree.writeFile("solexa_dir/p_1.fq", "@a/1\nA\n+\nI\n");
    tree.writeFile("solexa_dir/long_2.fq", "@a/2\nT\n+\nI\n@b/2\nA\n+\nI\n");
    tree.writeFile("solexa_dir/neither.txt", "hello there\n");
    tree.writeFile("solexa_dir/bust.txt", "1 2 x 4 ACGT\n");
    std::string soNoPlus;
    for (int n = 0; n < 4; ++n) soNoPlus += "@n" + std::to_string(n) + "\nA\n+\nI\n";
    tree.writeFile("solexa_dir/noplus.fq", soNoPlus + "@m\nAC\n-\nII\n");
    tree.writeFile("solexa_dir/shortqual.fq", "@n\nAC\n+\nI\n");
    tree.writeFile("solexa_dir/bs_seq.txt", "1 1 1 1 A\n1 1 1 2 A\n");
    tree.writeFile("solexa_dir/bs_prb.txt", " 40 0 0 0\n");
    tree.writeFile("solexa_dir/bn_seq.txt", "1 1 1 1 A\n");
    tree.writeFile("solexa_dir/bq_seq.txt", "1 1 1 1 ACG\n");
    tree.writeFile("solexa_dir/bq_prb.txt", " 40 0 0 0\t 0 40 0 0\n");
    tree.writeFile("solexa_dir/low.fq", "@a\nAC\n+\n<_\n");
    tree.writeFile("solexa_dir/high.fq", "@a\nAC\n+\nh@\n");
    tree.writeFile("solexa_dir/digit.fq", "@d1\nACG\n+\nIII\n@d2\nAC2\n+\nIII\n");
    tree.writeFile("solexa_dir/uracil.fq", "@u\nuA\n+\nII\n");
    tree.writeFile("solexa_dir/control.fq", std::string("@c\nA\001\n+\nII\n"));
    // With 'h' forcing the Solexa scale, byte 255 gives 255 - 64 = 191, which is above 99.
    tree.writeFile("solexa_dir/highqual.fq", "@h\nAC\n+\nh\xff\n");
    tree.writeFile("solexa_dir/badmate_2.fq", "@a/2\n.\n+\nI\n");
    tree.writeFile("solexa_dir/bx_seq.txt", "1 1 1 1 AuG\n");
    tree.writeFile("solexa_dir/bx_prb.txt", " 40 0 0 0\t 0 40 0 0\t 0 0 40 0\n");
    tree.writeFile("solexa_dir/empty.fq", "");
    tree.writeFile("solexa_dir/blankqual.fq", "@s\nACG\n+\nI I\n");
    tree.writeFile("solexa_dir/ctrlqual.fq", std::string("@k\nAC\n+\n\001I\n"));
    tree.writeFile("solexa_dir/delqual.fq", "@e\nAC\n+\nh\x7f\n");
    tree.writeFile("solexa_dir/bnan_seq.txt", "1 1 1 1 AC\n1 1 1 2 AC\n");
    tree.writeFile("solexa_dir/bnan_prb.txt", " 40 0 0 0\t 0 40 0 0\n 40 0 0 0\t 0 nan 0 0\n");
    tree.writeFile("solexa_dir/bneg_seq.txt", "1 1 1 1 AC\n");
    tree.writeFile("solexa_dir/bneg_prb.txt", " -nan 0 0 0\t 0 40 0 0\n");
    const sorvelRun r = tree.convert(c.szFileOfFiles);
    SCOPED_TRACE(c.szFileOfFiles);
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << r.soErr;
    if (c.bNoSourcePlace) {
      // A message about the user's input must not point into the source.
      EXPECT_EQ(r.soErr.find("(File '"), std::string::npos) << r.soErr;
    }
    // the whole first ball stays, listed; nothing of the ball being written
    EXPECT_EQ(tree.balls(), (std::vector<std::string>{"phd.ball.1"}));
    EXPECT_EQ(tree.fof(), "../phdball_dir/phd.ball.1\n");
    EXPECT_NE(tree.ball(1).find("END_SEQUENCE"), std::string::npos);
  }
}

// Balls 1 to 3 from an earlier run exist, so the new one is numbered 4. The old list is replaced
// to name only ball 4, and ball 3 is left as it was.
TEST(Solexa2PhdBall, ContinuesTheSeriesOfEarlierRuns) {
  solexaTree tree;
  for (int n = 1; n <= 3; ++n) tree.writeFile("phdball_dir/phd.ball." + std::to_string(n), "old\n");
  tree.writeFile("solexa_dir/r.fq", "@r\nA\n+\nI\n");
  tree.writeFile("work/balls.fof", "an old list\n");
  ASSERT_EQ(tree.convert("r.fq\n").nStatus, 0);
  EXPECT_EQ(tree.fof(), "../phdball_dir/phd.ball.4\n");
  EXPECT_EQ(tree.ball(3), "old\n");
  // a file of files that names no input, empty or of blank lines only,
  // gives the first ball, empty, and the list of it
  for (const char* szFileOfFiles : {"", "\n  \n\t\n"}) {
    SCOPED_TRACE(szFileOfFiles);
    solexaTree empty;
    empty.writeFile("phdball_dir/phd.ball.1", "old\n");
    empty.writeFile("work/balls.fof", "an old list\n");
    const sorvelRun r = empty.convert(szFileOfFiles);
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    EXPECT_EQ(empty.balls(), (std::vector<std::string>{"phd.ball.1", "phd.ball.2"}));
    EXPECT_EQ(empty.ball(2), "");
    EXPECT_EQ(empty.fof(), "../phdball_dir/phd.ball.2\n");
  }
}

}  // namespace

namespace {

// Six directory levels of 200 characters plus a slash each give a path of 1206 characters before
// long.fq. The path and the 3000-base line must each be read whole.
TEST(Solexa2PhdBall, LongLinesAreReadWhole) {
  solexaTree tree;
  // a read of 3,000 bases, named in a file of files by a path of 1,200 characters
  std::string soRelative;
  for (int n = 0; n < 6; ++n) {
    soRelative += std::string(200, 'd') + "/";
    mkdir((tree.soRoot_ + "/solexa_dir/" + soRelative).c_str(), 0700);
  }
  const std::string soBases(3000, 'A');
  tree.writeFile("solexa_dir/" + soRelative + "long.fq", "@long\n" + soBases + "\n+\n" + std::string(3000, '5') + "\n");
  const sorvelRun r = tree.convert(soRelative + "long.fq\n");
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string so = tree.ball(1);
  size_t nBases = 0;
  // '5' gives 53 - 33 = 20, so each base appears as "a 20". Searching again from n + 1 counts each
  // line once, and all 3000 must be there.
  for (size_t n = so.find("a 20\n"); n != std::string::npos; n = so.find("a 20\n", n + 1)) ++nBases;
  EXPECT_EQ(nBases, 3000u);
}

}  // namespace
