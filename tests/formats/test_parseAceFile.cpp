/*
 * Loads small ace files, from the test data or written to a temporary directory, and checks what
 * the reader builds: contigs with bases and qualities, reads with clipping, versions and phd
 * names, read and consensus tags, whole-assembly items and singlets. Each test makes its own
 * Assembly and loads it with soLoadAce, which the tests expect to return an empty string on
 * success, then reads the fields back directly. Other tests cover very long lines with CRLF ends,
 * a first line that is not an AS line, and a file that cannot be opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aceTestSupport.h"
#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "parseAceFile.h"
#include "oligoTag.h"
#include "tag.h"
#include "wholeReadItem.h"

namespace {

// Walks positions 1 through length(), the way Sequence indexes, so pads appear as '*' in the
// result, e.g. "acgt*acg" for read1.
std::string soBases(const Sequence& seq) {
  std::string so;
  for (int n = 1; n <= seq.length(); ++n) so += seq[n].cGetBase();
  return so;
}

// The main window's whole-assembly items report lists each WA record under
// a rule, its header on one line and its data after; without windows it is
// printed.
TEST(AceReader, WholeAssemblyItemsAreReportedInFileOrder) {
  Assembly assembly(FileName(SORVEL_TEST_DATA "/small.ace"));
  ASSERT_EQ(soLoadAce(assembly, SORVEL_TEST_DATA "/small.ace"), "");
  testing::internal::CaptureStdout();
  assembly.showWholeAssemblyItems();
  const std::string soOut = testing::internal::GetCapturedStdout();
  const std::string soRule = "-----------------------------------\n";
  // Each record must follow the rule directly, header line then data line; the phdBall record must
  // come before the singlets record, as they stand in the file.
  const size_t nFirst = soOut.find(soRule + "type: phdBall source: sorvel date: 080319:183828\n../phdball_dir/phdBall\n");
  const size_t nSecond = soOut.find(soRule + "type: singlets source: sorvel date: 080319\nSN 2\n");
  ASSERT_NE(nFirst, std::string::npos) << soOut;
  ASSERT_NE(nSecond, std::string::npos) << soOut;
  EXPECT_LT(nFirst, nSecond);
  EXPECT_NE(soOut.find("Whole Assembly Items"), std::string::npos) << soOut;
}

TEST(AceReader, SmallFileLoadsWithEverything) {
  Assembly assembly(FileName(SORVEL_TEST_DATA "/small.ace"));
  ASSERT_EQ(soLoadAce(assembly, SORVEL_TEST_DATA "/small.ace"), "");
  // Three reads, read1 to read3 below; the singlet single1 is kept apart in aSingletReadNames_.
  EXPECT_EQ(assembly.nNumberOfReads_, 3);
  ASSERT_EQ(assembly.nNumContigs(), 2);

  Contig* pContig1 = assembly.pGetContig(0);
  EXPECT_EQ(pContig1->soGetName(), "Contig1");
  EXPECT_FALSE(pContig1->bComplemented_);
  EXPECT_EQ(soBases(*pContig1), "acgt*acgtacg");
  EXPECT_EQ(pContig1->baseSegArray_.length(), 0);
  // qualities go to the bases, passing over the pad
  EXPECT_EQ((*pContig1)[4].ucGetQuality(), 50);
  // Position 5 is the pad, so the BQ value after the one for position 4 lands at 6, not 5.
  EXPECT_EQ((*pContig1)[6].ucGetQuality(), 60);
  EXPECT_EQ((*pContig1)[12].ucGetQuality(), 30);
  // The second contig's CO line carries C rather than U, which sets bComplemented_.
  EXPECT_TRUE(assembly.pGetContig(1)->bComplemented_);

  LocatedFragment* pRead1 = assembly.pGetLocatedFragmentByName("read1");
  ASSERT_NE(pRead1, nullptr);
  EXPECT_EQ(pRead1->pContig_, pContig1);
  EXPECT_FALSE(pRead1->bIsComplemented());
  EXPECT_EQ(soBases(*pRead1), "acgt*acg");
  // The four clip fields are the QA line's numbers in order: quality start and end, then align
  // start and end.
  EXPECT_EQ(pRead1->nQualityClipStart_, 1);
  EXPECT_EQ(pRead1->nQualityClipEnd_, 8);
  EXPECT_EQ(pRead1->nAlignClipStart_, 2);
  EXPECT_EQ(pRead1->nAlignClipEnd_, 7);
  EXPECT_EQ(pRead1->soChromatFilename_, "read1");
  EXPECT_EQ(pRead1->soPHDFilename_, "read1.phd.1");
  EXPECT_EQ(pRead1->nVersion_, 1);
  EXPECT_EQ(pRead1->soPHDTimeStamp_, "Thu Mar 19 18:38:28 2008");
  ASSERT_EQ(pRead1->aTags_.length(), 1);
  tag* pTag = pRead1->aTags_[0];
  EXPECT_EQ(pTag->soType_, "comment");
  EXPECT_EQ(pTag->nPaddedConsPosStart_, 2);
  EXPECT_EQ(pTag->nPaddedConsPosEnd_, 4);
  EXPECT_EQ(pTag->nID_, 12);
  EXPECT_EQ(pTag->soComment_, "a remark");
  EXPECT_EQ(pTag->soDate_, "080319:183828");

  LocatedFragment* pRead2 = assembly.pGetLocatedFragmentByName("read2");
  ASSERT_NE(pRead2, nullptr);
  EXPECT_TRUE(pRead2->bIsComplemented());
  // The align start is the padded start given on the read's AF line, here 3.
  EXPECT_EQ(pRead2->nGetAlignStart(), 3);
  EXPECT_EQ(pRead2->nQualityClipStart_, 4);
  EXPECT_EQ(pRead2->nQualityClipEnd_, 11);
  EXPECT_EQ(pRead2->nAlignClipStart_, 3);
  EXPECT_EQ(pRead2->nAlignClipEnd_, 12);
  // a slash becomes a dot, the version comes from the name, the zone goes
  EXPECT_EQ(pRead2->soPHDFilename_, "dir.read2.phd.3");
  EXPECT_EQ(pRead2->nVersion_, 3);
  EXPECT_EQ(pRead2->soPHDTimeStamp_, "Thu Mar 19 18:38:28 2008");

  LocatedFragment* pRead3 = assembly.pGetLocatedFragmentByName("read3");
  ASSERT_NE(pRead3, nullptr);
  // read3 has no aligned or high-quality part, so its start and clip positions all read -1.
  EXPECT_EQ(pRead3->nGetAlignStart(), -1);
  EXPECT_TRUE(pRead3->bNoHighQualitySegment_);
  EXPECT_TRUE(pRead3->bWholeReadUnaligned_);
  EXPECT_EQ(pRead3->nQualityClipStart_, -1);
  EXPECT_EQ(pRead3->nAlignClipEnd_, -1);
  EXPECT_EQ(pRead3->nVersion_, 2);
  // the read tag after the contigs takes its free lines as its comment
  ASSERT_EQ(pRead3->aTags_.length(), 1);
  EXPECT_EQ(pRead3->aTags_[0]->soMiscData_, "free line\nsecond line");
  EXPECT_EQ(pRead3->aTags_[0]->nPaddedConsPosStart_, -1);
  EXPECT_EQ(pRead3->aTags_[0]->nID_, -666);

  ASSERT_EQ(assembly.apWholeAssemblyItems_.length(), 2);
  EXPECT_EQ(assembly.apWholeAssemblyItems_[0]->soType_, "phdBall");
  EXPECT_EQ(assembly.apWholeAssemblyItems_[0]->soData_, "../phdball_dir/phdBall");
  // The singlet's name and phd file are kept in two parallel arrays, index 0 in each.
  ASSERT_EQ(assembly.aSingletReadNames_.length(), 1);
  EXPECT_EQ(assembly.aSingletReadNames_[0], "single1");
  EXPECT_EQ(assembly.aSingletPhdFiles_[0], "single1.phd.1");

  // consensus tags, with the oligo numbering continuing above the file's
  ASSERT_EQ(pContig1->aConsensusTags_.length(), 2);
  // dynamic_cast gives nullptr unless the first consensus tag is an oligoTag, and the ASSERT stops
  // before its fields are read.
  oligoTag* pOligo = dynamic_cast<oligoTag*>(pContig1->aConsensusTags_[0]);
  ASSERT_NE(pOligo, nullptr);
  EXPECT_EQ(pOligo->soOligoName_, "small.17");
  EXPECT_EQ(pOligo->soOligoBases_, "acgt");
  EXPECT_EQ(pOligo->nMeltingTemperature_, 58);
  EXPECT_EQ(pOligo->soTemplates_, "t1 t2");
  EXPECT_EQ(pOligo->nPaddedConsPosStart_, 2);
  EXPECT_EQ(pOligo->nPaddedConsPosEnd_, 5);
  Contig* pContig2 = assembly.pGetContig(1);
  ASSERT_EQ(pContig2->aConsensusTags_.length(), 1);
  EXPECT_TRUE(pContig2->aConsensusTags_[0]->bNoTrans_);
  EXPECT_EQ(pContig2->aConsensusTags_[0]->soComment_, "two\nlines");
  EXPECT_EQ(pContig2->aConsensusTags_[0]->nID_, 30);
  // The highest tag ID is 30, from the second contig's tag, above read1's tag ID of 12.
  EXPECT_EQ(assembly.nHighestTagID_, 30);
  EXPECT_EQ(assembly.nLastUsedOligoNumber_, 17);
  // With 17 as the last used number, the next name is the file's stem plus 18.
  EXPECT_EQ(assembly.soGetNextOligoName(), "small.18");
  EXPECT_EQ(assembly.paContigsSortedByName_, nullptr);
}

TEST(AceReader, LongLinesAndCarriageReturnsAreReadWhole) {
  // one line of 600 bases, 600 qualities on one line, and CRLF line ends
  const std::string soBases600(600, 'a');
  std::string soQual;
  for (int n = 0; n < 600; ++n) soQual += " 7";
  std::string soAce = "AS 1 1\n\nCO C1 600 1 0 U\n" + soBases600 + "\n\nBQ\n" + soQual + "\n\nAF r1 U 1\n" +
                      "RD r1 600 0 0\n" + soBases600 + "\n\nQA 1 600 1 600\nDS VERSION: 1 TIME: a b c d 2008\n";
  std::string soCRLF;
  // Each \n becomes \r\n, so the second pass reads the same content with CRLF line ends.
  for (char c : soAce) soCRLF += c == '\n' ? std::string("\r\n") : std::string(1, c);
  tempDirectory dir;
  // Both forms must give a 600-base contig whose last base has quality 7 and a 600-base read r1.
  for (const std::string& so : {soAce, soCRLF}) {
    const std::string soPath = dir.writeFile("long.ace", so);
    Assembly assembly(FileName(soPath.c_str()));
    ASSERT_EQ(soLoadAce(assembly, soPath), "");
    ASSERT_EQ(assembly.pGetContig(0)->length(), 600);
    EXPECT_EQ((*assembly.pGetContig(0))[600].ucGetQuality(), 7);
    EXPECT_EQ(assembly.pGetLocatedFragmentByName("r1")->length(), 600);
  }
}

TEST(AceReader, FirstLineNotAnAssemblyLineReadsNothing) {
  tempDirectory dir;
  Assembly assembly(FileName("old.ace"));
  bool bNotAce = false;
  // The first line begins with DNA rather than AS, so parseAceFile sets bNotAce and adds no
  // contigs instead of throwing.
  assembly.parseAceFile(FileName(dir.writeFile("old.ace", "DNA Contig1\nacgt\n").c_str()), bNotAce);
  EXPECT_TRUE(bNotAce);
  EXPECT_EQ(assembly.nNumContigs(), 0);
}

TEST(AceReader, UnopenableFileIsASystemError) {
  Assembly assembly(FileName("/nonexistent/x.ace"));
  bool bNotAce = false;
  try {
    assembly.parseAceFile(FileName("/nonexistent/x.ace"), bNotAce);
    FAIL();
  } catch (const SysRequestFailed& e) {
    // rfind from position 0 checks only that the message begins with this text; the errno value
    // after it is left unchecked.
    EXPECT_EQ(std::string(e.soMessage_.data()).rfind("Unable to open file /nonexistent/x.ace\n\nerrno = ", 0), 0u);
  }
}

}  // namespace
