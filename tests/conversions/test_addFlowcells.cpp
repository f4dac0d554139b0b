// -addFlowcells: the checks of a flowcell line, and runs of the built
// program on a run folder laid out in the test's tree, two of them at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <thread>

#include "conversionsTestSupport.h"
#include "nextOmbryPipeline.h"
#include "runSorvel.h"

namespace {

// Each expected mask sets bit n for lane n, so "1-8" gives bits 1 to 8, which is 0x1FE. A mask of
// 0 means the string must be refused. For "2,,5" only lane 2 is expected.
TEST(AddFlowcells, LanesWords) {
  struct lanesCase {
    const char* szLanes;
    unsigned uLanes;  // 0: refused
  };
  const lanesCase aCases[] = {
      {"1-8", 0x1FE}, {"3", 1u << 3}, {"1,3,5-6", (1u << 1) | (1u << 3) | (1u << 5) | (1u << 6)},
      {"3-3", 1u << 3}, {" 2 ", 1u << 2}, {"2,,5", 1u << 2},
      {"5-3", 0}, {"0-2", 0}, {"1-9", 0}, {"1-2-3", 0}, {"a", 0}, {"9", 0}, {"0", 0}, {"-3", 0},
      {"2-", 0}, {"x-3", 0}, {"", 0},
  };
  for (const lanesCase& c : aCases) {
    unsigned uLanes = 0;
    // For a refused string only the false return is checked; whatever is left in uLanes is
    // ignored.
    EXPECT_EQ(nextOmbryPipeline::bParseLanes(c.szLanes, uLanes), c.uLanes != 0) << c.szLanes;
    if (c.uLanes) {
      EXPECT_EQ(uLanes, c.uLanes) << c.szLanes;
    }
  }
}

// The accepted ranges are 20 to 150 for the first read length, with surrounding blanks allowed,
// and 1 to 120 for tiles per lane.
TEST(AddFlowcells, NumberChecks) {
  nextOmbryPipeline pipeline("unused", "");
  for (const char* sz : {"20", "150", " 75 "}) EXPECT_TRUE(pipeline.bCheckFirstReadLength(sz)) << sz;
  for (const char* sz : {"19", "151", "x", ""}) EXPECT_FALSE(pipeline.bCheckFirstReadLength(sz)) << sz;
  for (const char* sz : {"1", "120"}) EXPECT_TRUE(pipeline.bCheckTilesPerLane(sz)) << sz;
  for (const char* sz : {"0", "121", "many"}) EXPECT_FALSE(pipeline.bCheckTilesPerLane(sz)) << sz;
}

// A run folder: lanes 1 and 2 with cycle directories, a reference with its
// two files.
class runFolderTree : public sorvelTestTree {
 public:
  // Lane 1 has cycles 1, 2 and 4 but not 3. Lane 2 has cycles 1 and 2 plus a directory named
  // "other". The later tests expect messages about these gaps.
  runFolderTree() {
    for (const char* sz : {"images", "images/L001", "images/L002", "images/L001/C1.1", "images/L001/C2.1",
                           "images/L001/C4.1", "images/L002/C1.1", "images/L002/C2.1", "images/L002/other", "ref"})
      mkdir((soRoot_ + "/" + sz).c_str(), 0700);
    writeFile("ref/hs.cref", "");
    writeFile("ref/hs.trvx", "");
  }
  // The fields are flowcell, lanes, images directory, run directory under runs/, first read length
  // 36, reference prefix ref/hs and 100 tiles.
  std::string soLine(const std::string& soFlowcell, const std::string& soLanes = "1-2") const {
    return "Flowcell " + soFlowcell + " " + soLanes + " " + soRoot_ + "/images " + soRoot_ + "/runs/" + soFlowcell +
           " 36 " + soRoot_ + "/ref/hs 100\n";
  }
  std::string control() const { return soReadWholeFile(soWork_ + "/control.txt"); }
};

TEST(AddFlowcells, AppendsCheckedFlowcellsOnce) {
  runFolderTree tree;
  // The control file already names OLD, so OLD's line in the input counts as a duplicate.
  const std::string soBefore = "# the pipeline's flowcells\n090101:101010 Flowcell OLD 1 /i/ /r 36 /ref 1\n";
  tree.writeFile("work/control.txt", soBefore);
  // FC1 is valid. OLD is already present, a blank line and a line with the wrong first word
  // follow, FC2 asks for the absent lane 3, FC3 asks for lane 9, and FC1 appears a second time.
  tree.writeFile("work/flowcells.txt",
                 "# a comment\n" + tree.soLine("FC1") + tree.soLine("OLD") + "\nNotAFlowcell x\n" +
                     tree.soLine("FC2", "1,3") + tree.soLine("FC3", "9") + tree.soLine("FC1"));
  const sorvelRun r = tree.run({"-addFlowcells", "flowcells.txt", "-controlFile", "control.txt"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string soControl = tree.control();
  EXPECT_EQ(soControl.substr(0, soBefore.size()), soBefore);
  // The appended line starts with a stamp of six digits, a colon and six more digits, and the
  // images directory gains a trailing slash.
  const std::regex line("[0-9]{6}:[0-9]{6} Flowcell FC1 1-2 " + tree.soRoot_ + "/images/ " + tree.soRoot_ +
                        "/runs/FC1 36 " + tree.soRoot_ + "/ref/hs 100\n");
  // Exactly one line is appended after the original text, for FC1. Its run directory is created,
  // while FC2's is not.
  EXPECT_TRUE(std::regex_match(soControl.substr(soBefore.size()), line)) << soControl;
  EXPECT_TRUE(bPathExists(tree.soRoot_ + "/runs/FC1"));
  EXPECT_FALSE(bPathExists(tree.soRoot_ + "/runs/FC2"));
  for (const char* sz : {"in nextOmbryPipeline::addFlowcells", "missing cycle 3 in lane " /* lane 1 */,
                         "lane 2 has 2 while earlier lanes have 3 cycles ",
                         "control file already contains flowcell OLD so not adding line Flowcell OLD",
                         "line doesn't start with Flowcell:\n\n", "line doesn't start with Flowcell:\nNotAFlowcell x\n",
                         "/images/L003", "digit 9must be between 1 and 8",
                         "control file already contains flowcell FC1 so not adding line Flowcell FC1", "wrote line "})
    EXPECT_NE(r.soErr.find(sz), std::string::npos) << sz << "\n" << r.soErr;
}

TEST(AddFlowcells, FailedChecksSkipTheirLine) {
  runFolderTree tree;
  mkdir((tree.soRoot_ + "/bad").c_str(), 0700);
  mkdir((tree.soRoot_ + "/bad/L001").c_str(), 0700);
  mkdir((tree.soRoot_ + "/bad/L001/Cx.1").c_str(), 0700);
  // B1's only cycle directory, Cx.1, is not a numbered name. B2's reference prefix has neither a
  // .cref nor a .trvx file.
  const std::string soBadCycle = "Flowcell B1 1 " + tree.soRoot_ + "/bad x 36 x 1\n";
  const std::string soNoRef = "Flowcell B2 1 " + tree.soRoot_ + "/images " + tree.soRoot_ + "/runs/B2 36 " +
                              tree.soRoot_ + "/ref/none 1\n";
  tree.writeFile("work/flowcells.txt", soBadCycle + soNoRef);
  const sorvelRun r = tree.run({"-addFlowcells", "flowcells.txt", "-controlFile", "control.txt"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  // Both lines are refused, so the control file is empty.
  EXPECT_EQ(tree.control(), "");
  EXPECT_NE(r.soErr.find("subdirectory Cx.1 is not of form C29.1"), std::string::npos) << r.soErr;
  EXPECT_NE(r.soErr.find("cref file " + tree.soRoot_ + "/ref/none.cref does not exist or " + tree.soRoot_ +
                         "/ref/none.trvx does not exist"),
            std::string::npos);

  // A missing input file ends the run with status 1.
  const sorvelRun rMissing = tree.run({"-addFlowcells", "none.txt", "-controlFile", "control.txt"});
  EXPECT_EQ(rMissing.nStatus, 1);
  EXPECT_NE(rMissing.soErr.find("could not open file none.txt due to error"), std::string::npos);
  // The control file made by the previous run is not removed by the failed run.
  EXPECT_TRUE(bPathExists(tree.soWork_ + "/control.txt"));  // the pipeline's file stays
}

// The work directory starts with no control file. A missing input and a directory given as input
// must both fail without creating one.
TEST(AddFlowcells, AFailedRunLeavesNoNewControlFile) {
  runFolderTree tree;
  mkdir((tree.soWork_ + "/adir").c_str(), 0700);
  for (const char* szInput : {"none.txt", "adir"}) {
    const sorvelRun r = tree.run({"-addFlowcells", szInput, "-controlFile", "control.txt"});
    EXPECT_EQ(r.nStatus, 1) << szInput << "\n" << r.soErr;
    EXPECT_FALSE(bPathExists(tree.soWork_ + "/control.txt")) << szInput;
  }
}

TEST(AddFlowcells, TwoRunsAtOnceSerialiseOnTheLock) {
  runFolderTree tree;
  std::string soInput;
  // Both inputs list the same 40 flowcells, FC0 to FC39.
  for (int n = 0; n < 40; ++n) soInput += tree.soLine("FC" + std::to_string(n));
  tree.writeFile("work/a.txt", soInput);
  tree.writeFile("work/b.txt", soInput);
  // both runs start together on the same flowcells: each appends what the
  // other has not, and every flowcell is in the file once
  sorvelRun a, b;
  std::thread t([&] { a = tree.run({"-addFlowcells", "a.txt", "-controlFile", "control.txt"}); });
  // second shares the first tree's work directory, and so its control file, but captures its own
  // output.
  sorvelTestTree second;  // its own capture files; runs in the first tree's work directory
  second.soWork_ = tree.soWork_;
  b = second.run({"-addFlowcells", "b.txt", "-controlFile", "control.txt"});
  t.join();
  second.soWork_ = second.soRoot_ + "/work";
  EXPECT_EQ(a.nStatus, 0) << a.soErr;
  EXPECT_EQ(b.nStatus, 0) << b.soErr;
  std::map<std::string, int> mCount;
  std::istringstream in(tree.control());
  std::string soDate, soWord, soName;
  // Each line begins with a stamp, the word Flowcell and the name. getline discards the rest of
  // the line.
  while (in >> soDate >> soWord >> soName) {
    ++mCount[soName];
    std::getline(in, soWord);
  }
  // There must be 40 distinct names, each appearing once. A line appended by both runs, or an
  // append lost between them, fails here.
  EXPECT_EQ(mCount.size(), 40u);
  for (const auto& e : mCount) EXPECT_EQ(e.second, 1) << e.first;
}

}  // namespace
