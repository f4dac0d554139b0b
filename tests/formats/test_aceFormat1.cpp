// The old ace format: reading a hand-written file and the system's own
// old-format output, and the reader's refusals.

#include <filesystem>
#include <gtest/gtest.h>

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

std::unique_ptr<Assembly> pLoad(const std::string& soPath) {
  return std::unique_ptr<Assembly>(new Assembly(soPath.c_str(), false, false));
}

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
