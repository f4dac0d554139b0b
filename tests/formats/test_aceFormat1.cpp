// The old ace format: reading a hand-written file and the system's own
// old-format output, and the reader's refusals.

#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "aceFormat1.h"
#include "loadSaveTestSupport.h"
#include "vek_exception.h"

namespace {

// Phd files off for hand-written files that have none.
class withoutPhdFiles {
 public:
  withoutPhdFiles() : bOld_(pFormatsTestParameters()->bUsePhdFiles_) { pFormatsTestParameters()->bUsePhdFiles_ = false; }
  ~withoutPhdFiles() { pFormatsTestParameters()->bUsePhdFiles_ = bOld_; }

 private:
  bool bOld_;
};

std::string soLoadError(const std::string& soPath) {
  try {
    pLoad(soPath);
  } catch (const ExceptionBase& e) {
    return e.szGetMessage();
  }
  return "";
}

TEST(aceFormat1, fixtureReadsToContigsReadsSegmentsClipsAndTags) {
  installLoadSaveTestTagTypes();
  withoutPhdFiles noPhd;
  std::unique_ptr<Assembly> p = pLoad(SORVEL_TEST_DATA "/oldFormat.ace");
  ASSERT_EQ(p->dapContigs_.length(), 1);
  Contig* pContig = p->dapContigs_[0];
  EXPECT_EQ(pContig->length(), 16);
  EXPECT_EQ(int((*pContig)[1].ucGetQuality()), 20);
  EXPECT_EQ(int((*pContig)[16].ucGetQuality()), 99);  // the pad at 7 took no value
  EXPECT_EQ(p->nNumberOfReads_, 2);
  ASSERT_EQ(pContig->nGetNumberOfFragsInContig(), 2);
  LocatedFragment* pA = pContig->pLocFragGetByName("readA");
  LocatedFragment* pB = pContig->pLocFragGetByName("readB");
  ASSERT_TRUE(pA && pB);
  EXPECT_FALSE(pA->bComplemented_);
  EXPECT_TRUE(pB->bComplemented_);
  EXPECT_EQ(pB->nGetAlignStart(), 4);
  EXPECT_EQ(pB->length(), 13);
  EXPECT_EQ(pA->nQualityClipStart_, 2);
  EXPECT_EQ(pA->nAlignClipEnd_, 11);
  EXPECT_EQ(std::string(pB->soPHDFilename_.data()), "readB.phd.2");
  EXPECT_EQ(pB->nVersion_, 2);
  EXPECT_EQ(std::string(pB->soPHDTimeStamp_.data()), "Fri Apr 16 11:11:11 1999");
  ASSERT_EQ(pContig->baseSegArray_.length(), 2);
  EXPECT_EQ(pContig->baseSegArray_[1]->pLocFrag_, pB);
  EXPECT_EQ(pContig->baseSegArray_[1]->nStartInConsensus_, 8);
  ASSERT_EQ(pContig->aConsensusTags_.length(), 1);
  EXPECT_EQ(pContig->aConsensusTags_[0]->nPaddedConsPosEnd_, 8);
  EXPECT_EQ(std::string(pContig->aConsensusTags_[0]->soComment_.data()), "an old tag");
}

// The blocks after the contigs of an old-format file are read as those of a
// current-format file: read tags, whole-assembly items and consensus tags;
// a faulty block is shown and reading goes on; the oligo numbers of the file
// are used ones. Each row appends blocks to the fixture, whose last block
// (a consensus tag) begins at line 32.
TEST(aceFormat1, blocksAfterTheContigsAreReadAsInTheCurrentFormat) {
  installLoadSaveTestTagTypes();
  withoutPhdFiles noPhd;
  const std::string soDir = soMakeTempDir();
  const std::string soFixture = soReadTextFile(SORVEL_TEST_DATA "/oldFormat.ace");
  const std::string soWA = "\nWA{\nphrapCommand someProgram 990415:101010\nassembled with care\n}\n";
  struct blocksCase {
    const char* szName;
    std::string soBlocks;
    std::function<void(Assembly&, const std::string& soErr)> check;
  };
  const blocksCase aCases[] = {
      {"read tag", "\nRT{\nreadA comment someProgram 2 4 990415:101010\nCOMMENT{\non readA\nC}\n}\n",
       [](Assembly& a, const std::string&) {
         LocatedFragment* pRead = a.dapContigs_[0]->pLocFragGetByName("readA");
         ASSERT_TRUE(pRead);
         ASSERT_EQ(pRead->aTags_.length(), 1);
         EXPECT_EQ(std::string(pRead->aTags_[0]->soComment_.data()), "on readA");
         EXPECT_EQ(pRead->aTags_[0]->nPaddedConsPosStart_, 2);
       }},
      {"whole-assembly item", soWA,
       [](Assembly& a, const std::string&) {
         ASSERT_EQ(a.apWholeAssemblyItems_.length(), 1);
         EXPECT_EQ(std::string(a.apWholeAssemblyItems_[0]->soType_.data()), "phrapCommand");
         EXPECT_EQ(std::string(a.apWholeAssemblyItems_[0]->soData_.data()), "assembled with care");
       }},
      // lines 38 to 41; the item after it is read all the same
      {"consensus tag of an unknown contig", "\nCT{\nContig9 comment someProgram 1 2 990415:101010\n}\n" + soWA,
       [](Assembly& a, const std::string& soErr) {
         EXPECT_NE(soErr.find("at line 40.  Line:\nContig9 comment someProgram 1 2 990415:101010\n\n"
                              "consensus tag for unknown contig: Contig9\n"),
                   std::string::npos)
             << soErr;
         EXPECT_EQ(a.dapContigs_[0]->aConsensusTags_.length(), 1);
         EXPECT_EQ(a.apWholeAssemblyItems_.length(), 1);
       }},
      {"oligos", "\nCT{\nContig1 oligo someProgram 3 8 990415:101010\nold.17 acgtac 20 U\nt1\n}\n"
                 "\nCT{\nContig1 oligo someProgram 9 12 990415:101010\nold.5 cgtt 14 C\nclone\n}\n",
       [](Assembly& a, const std::string&) {
         EXPECT_EQ(a.dapContigs_[0]->aConsensusTags_.length(), 3);
         // the next new oligo takes a number no oligo of the file has
         EXPECT_EQ(a.nLastUsedOligoNumber_, 17);
       }},
  };
  for (const blocksCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    const std::string soPath = soDir + "/blocks.ace";
    writeTextFile(soPath, soFixture + c.soBlocks);
    testing::internal::CaptureStderr();
    std::unique_ptr<Assembly> p;
    std::string soError;
    try {
      p = pLoad(soPath);
    } catch (const ExceptionBase& e) {
      soError = e.szGetMessage();
    }
    const std::string soErr = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(p) << soError;
    // the fixture's own consensus tag is there in every case
    ASSERT_GE(p->dapContigs_[0]->aConsensusTags_.length(), 1);
    EXPECT_EQ(std::string(p->dapContigs_[0]->aConsensusTags_[0]->soComment_.data()), "an old tag");
    c.check(*p, soErr);
  }
  std::error_code ecRemove;
  std::filesystem::remove_all(soDir, ecRemove);
}

// A read whose time is empty (a file read without phd files may give none)
// is written with an empty "TIME: " item, which the reader requires when it
// reads phd files: the saved file loads with them (the read's phd data then
// decide whether it is good).
TEST(aceFormat1, anEmptyTimeIsWrittenAndTheFileLoadsWithPhdFiles) {
  installLoadSaveTestTagTypes();
  const std::string soDir = soMakeTempDir();
  ASSERT_EQ(mkdir((soDir + "/phd_dir").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((soDir + "/edit_dir").c_str(), 0700), 0);
  writeTextFile(soDir + "/edit_dir/t.ace",
                "AS 1 1\n\nCO Contig1 4 1 1 U\nACGT\n\nBQ\n 20 20 20 20\n\nAF r1 U 1\nBS 1 4 r1\n\n"
                "RD r1 4 0 0\nACGT\n\nQA 1 4 1 4\nDS CHROMAT_FILE: r1 PHD_FILE: r1.phd.1\n\n");
  workIn here(soDir + "/edit_dir");
  setTestPhdDirectory("../phd_dir");
  {
    withoutPhdFiles noPhd;
    pLoad("t.ace")->saveToFile("old.ace", true);
  }
  const std::string soOld = soReadTextFile("old.ace");
  EXPECT_NE(soOld.find("\nDescription CHROMAT_FILE: r1 PHD_FILE: r1.phd.1 TIME: \n"), std::string::npos) << soOld;
  testing::internal::CaptureStderr();
  std::unique_ptr<Assembly> p;
  std::string soError;
  try {
    p = pLoad("old.ace");
  } catch (const ExceptionBase& e) {
    soError = e.szGetMessage();
  }
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(p) << soError;
  LocatedFragment* pRead = p->dapContigs_[0]->pLocFragGetByName("r1");
  ASSERT_TRUE(pRead);
  EXPECT_EQ(std::string(pRead->soPHDTimeStamp_.data()), "");
  EXPECT_EQ(std::string(pRead->soPHDFilename_.data()), "r1.phd.1");
}

// The fixture written in the old format reads back to the same assembly.
TEST(aceFormat1, writerOutputOfTheFixtureReadsBack) {
  installLoadSaveTestTagTypes();
  withoutPhdFiles noPhd;
  const std::string soDir = soMakeTempDir();
  std::unique_ptr<Assembly> p = pLoad(SORVEL_TEST_DATA "/oldFormat.ace");
  const std::string soBefore = soDescribeAssembly(*p);
  p->saveToFile((soDir + "/again.ace").c_str(), true);
  EXPECT_EQ(soDescribeAssembly(*pLoad(soDir + "/again.ace")), soBefore);
  std::error_code ecRemove;
  std::filesystem::remove_all(soDir, ecRemove);
}

// A generated project (current format, reads from a phd ball) saved in the
// old format loads back with its phd files: the same contigs, reads,
// positions, qualities and tags.
TEST(aceFormat1, oldFormatSaveOfACurrentAssemblyReadsBack) {
  installLoadSaveTestTagTypes();
  const std::string soTop = soMakeTempDir();
  const std::string soEditDir = soMakeSampleProject(soTop + "/p", "--reads 120 --contigs 3 --read-length 250 --phd-files");
  ASSERT_FALSE(soEditDir.empty());
  {
    workIn here(soEditDir);
    std::unique_ptr<Assembly> p = pLoad(szSampleAce());
    const std::string soBefore = soDescribeAssembly(*p, false);
    p->saveToFile("old.ace", true);
    EXPECT_EQ(soReadTextFile("old.ace").compare(0, 5, "\nDNA "), 0);
    EXPECT_EQ(soDescribeAssembly(*pLoad("old.ace"), false), soBefore);
  }
  std::error_code ecRemove;
  std::filesystem::remove_all(soTop, ecRemove);
}

TEST(aceFormat1, refusalsAndAcceptedOddities) {
  installLoadSaveTestTagTypes();
  withoutPhdFiles noPhd;
  const std::string soDir = soMakeTempDir();
  const std::string soHead = "\nDNA c1\nACGT\n\nBaseQuality c1\n";
  const std::string soReads = "\nSequence c1\nAssembled_from* r1  1  4\nBase_segment* 1 4  r1  1 4\n\nDNA r1\nacgt\n\n"
                              "Sequence r1\nClipping* 1 4\n";
  struct oddCase {
    const char* szName;
    std::string soText;
    const char* szError;  // empty: loads
  };
  const std::string soLong(5000, 'a');
  const oddCase aCases[] = {
      {"quality above 100", soHead + " 10 20 300 40\n" + soReads, "is not between 0 and 100"},
      {"one quality missing", soHead + " 10 20 30\n" + soReads, "same number of quality values"},
      {"bad number", soHead + " 10 20 3x 40\n" + soReads, "Bad numeric token '3x' "},
      {"long lines", "\nDNA c1\n" + soLong + "\n\nSequence c1\nAssembled_from* r1  1  5000\n\nDNA r1\n" + soLong +
                         "\n\nSequence r1\nClipping* 1 5000\n",
       ""},
      {"end position", soHead + " 1 2 3 4\n\nSequence c1\nAssembled_from* r1  1  5\n\nDNA r1\nacgt\n\nSequence r1\n"
                                "Clipping* 1 4\n",
       "at line 9: Assembled_from* line of read r1 ends it at 5 but its 4 bases end at 4"},
      {"quality header of another contig", "\nDNA c1\nACGT\n\nBaseQuality c2\n 1 2 3 4\n" + soReads,
       "at line 5: BaseQuality line does not name the contig just read, c1"},
  };
  for (const oddCase& c : aCases) {
    const std::string soPath = soDir + "/odd.ace";
    writeTextFile(soPath, c.soText);
    const std::string soError = soLoadError(soPath);
    if (*c.szError == 0)
      EXPECT_EQ(soError, "") << c.szName;
    else
      EXPECT_NE(soError.find(c.szError), std::string::npos) << c.szName << ": " << soError;
  }

  // only a trailing ".comp" marks a complemented read
  writeTextFile(soDir + "/comp.ace", soHead + " 1 2 3 4\n\nSequence c1\nAssembled_from* r1.composite  1  4\n\n"
                                              "DNA r1.composite\nacgt\n\nSequence r1.composite\nClipping* 1 4\n");
  std::unique_ptr<Assembly> p = pLoad(soDir + "/comp.ace");
  LocatedFragment* pRead = p->dapContigs_[0]->pLocFragGetByName("r1.composite");
  ASSERT_TRUE(pRead);
  EXPECT_FALSE(pRead->bComplemented_);
  std::error_code ecRemove;
  std::filesystem::remove_all(soDir, ecRemove);
}

// The debugging switches skip their part of the work and nothing else.
TEST(aceFormat1, debuggingSwitchesSkipTheirPart) {
  installLoadSaveTestTagTypes();
  withoutPhdFiles noPhd;
  struct switchCase {
    bool* pbSwitch;
    int nContigs, nReads, nDeclaredReads, nContigLength, nBaseSegments;
  };
  const switchCase aCases[] = {
      {&bNoBaseSeg, 1, 2, 2, 16, 0},
      {&bNoSetSequence, 1, 2, 2, 0, 2},
      {&bNoFragments, 0, 0, 2, 0, 0},
      {&bNoListOfFragments, 1, 2, 0, 16, 2},
  };
  for (const switchCase& c : aCases) {
    *c.pbSwitch = true;
    std::unique_ptr<Assembly> p;
    std::string soError;
    try {
      p = pLoad(SORVEL_TEST_DATA "/oldFormat.ace");
    } catch (const ExceptionBase& e) {
      soError = e.szGetMessage();
    }
    *c.pbSwitch = false;
    ASSERT_TRUE(p) << soError;
    EXPECT_EQ(p->dapContigs_.length(), c.nContigs);
    EXPECT_EQ(p->nNumberOfReads_, c.nDeclaredReads);
    if (c.nContigs == 0) continue;
    Contig* pContig = p->dapContigs_[0];
    EXPECT_EQ(pContig->nGetNumberOfFragsInContig(), c.nReads);
    EXPECT_EQ(pContig->length(), c.nContigLength);
    EXPECT_EQ(pContig->baseSegArray_.length(), c.nBaseSegments);
  }
}

}  // namespace
