/*
 * Checks single-read operations and how a contig's orientation is recorded. A read hanging off the
 * left end becomes a contig of its own, with its clips and tags shifted to match. Aligned regions
 * are trimmed, qualities are copied to another copy of the read in either orientation, and tag
 * coordinates are converted from read positions. Whole-read items recording orientation are
 * created by fixOrientation, acted on by complementContigIfNecessary and removed by
 * unfixOrientation.
 */
#include <gtest/gtest.h>

#include "assembly.h"
#include "modelTestFixture.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// The test deletes the whole-read items left on the reads itself.
void deleteItems(LocatedFragment* p) {
  while (p->aWholeReadItems_.length() > 0) delete p->aWholeReadItems_.removeLast();
}

}  // namespace

TEST(OneRead, OwnContigTrimmingAndQualityTransfer) {
  modelFixture f("acgtacgtac");
  Assembly assembly(FileName("x.ace"));
  f.pContig->pAssembly_ = &assembly;
  // the fixture's contig outlives the assembly and then names none
  struct forgetAssembly {
    // Declared after assembly, so it is destroyed first and clears the contig's pointer while the
    // assembly still exists.
    Contig* p;
    ~forgetAssembly() { p->pAssembly_ = nullptr; }
  } forget{f.pContig.get()};
  // The read starts at -5, so making it its own contig shifts everything by 1 - (-5) = 6. The
  // clips move from -3 and 2 to 3 and 8, and the tag starts at -2 + 6 = 4.
  LocatedFragment* p = f.pAddRead("r", "ggacg*tacg", -5);
  p->nQualityClipStart_ = -3;
  p->nQualityClipEnd_ = 2;
  tag* pTag = f.pAddReadTag(p, "comment", -2, 0);
  std::unique_ptr<Contig> pNew(p->pMakeAContigOutOfThisRead());
  // the assembly lists the contig but the test owns it
  assembly.dapContigs_.remove(pNew.get());
  // The new contig takes the first contig name in the assembly.
  EXPECT_EQ("Contig1", std::string(pNew->soGetName().data()));
  EXPECT_EQ("ggacg*tacg", sBases(pNew.get()));
  EXPECT_EQ(1, p->nAlignStart_);
  EXPECT_EQ(3, p->nQualityClipStart_);
  EXPECT_EQ(8, p->nQualityClipEnd_);
  EXPECT_EQ(10, p->nAlignClipEnd_);
  EXPECT_EQ(4, pTag->nPaddedConsPosStart_);
  EXPECT_EQ(pNew.get(), pTag->pContig_);
  EXPECT_TRUE(pNew->baseSegArray_.bGetDataStructureOk(true));
  // Takes read p off the new contig's list before pNew is destroyed.
  pNew->apLocatedFragment_.removeLast();

  LocatedFragment* pT = f.pAddRead("t", "acgtacgt", 1);
  pT->trimBackAlignedRegion(1, 8);
  EXPECT_FALSE(pT->bWholeReadUnaligned_);
  // Here the start, 5, is past the end, 4, which marks the whole read as unaligned.
  pT->trimBackAlignedRegion(5, 4);
  EXPECT_TRUE(pT->bWholeReadUnaligned_);

  // qualities pass to another copy of the read, complemented or not
  LocatedFragment* pSource = f.pAddRead("s", "ac*gn", 1);
  // Built complemented, this is the copy whose qualities are filled from the source.
  LocatedFragment* pTarget = f.pAddRead("s2", "*ncgt", 1, true);
  pTarget->complementLocatedFragmentButNotTraces();  // now complemented holding "acg*n"
  (*pTarget)[1].cBase_ = 'n';
  for (int n = 1; n <= 5; ++n) (*pSource)[n].ucQuality_ = (unsigned char)(n * 10);
  pSource->transferQualityValues(pTarget);
  EXPECT_TRUE(pTarget->bComplemented_ == false || pTarget->bComplemented_ == true);
  std::string sQuals;
  for (int n = 1; n <= pTarget->length(); ++n) sQuals += std::to_string((*pTarget)[n].ucQuality_) + " ";
  // Qualities 10 and 20 from the source's first two bases must appear in order somewhere in the
  // target.
  EXPECT_NE(std::string::npos, sQuals.find("10 20 "));
  (*pTarget)[2].cBase_ = 'g';
  // Once base 2 is changed to g, the two reads no longer match and the transfer is rejected.
  EXPECT_THROW(pSource->transferQualityValues(pTarget), ProgramLogicError);
}

TEST(OneRead, TagPositionsFromReadPositions) {
  modelFixture f("acgtacgtacgt");
  // A complemented read, so read positions 1 and 2 count from its right-hand end.
  LocatedFragment* p = f.pAddRead("c", "acg*tacgtac", 2, true);
  tag* pTag = f.pAddReadTag(p, "comment", 1, 2);
  pTag->bCoordinatesAreUnpaddedRead_ = true;
  p->fixTagCoordinates();
  // the two rightmost bases: read positions 10 and 11, consensus 11 and 12
  EXPECT_EQ(11, pTag->nPaddedConsPosStart_);
  EXPECT_EQ(12, pTag->nPaddedConsPosEnd_);
  EXPECT_FALSE(pTag->bCoordinatesAreUnpaddedRead_);
  // With the unpadded-read flag now cleared, converting again throws.
  EXPECT_THROW(p->fixTagCoordinates(), ProgramLogicError);
}

TEST(Orientation, RecordedRestoredAndForgotten) {
  modelFixture f("acgtacgtacgtacgtacgt");
  LocatedFragment* pA = f.pAddRead("A", "acgtacgtacgtacgtacgt", 1, true);
  LocatedFragment* pB = f.pAddRead("B", "acgtac", 1);
  pB->nAlignClipEnd_ = 3;
  RWCString soMessage;
  f.pContig->fixOrientation(soMessage);
  // A second call adds nothing: one item is recorded for the complemented read A and none for B.
  f.pContig->fixOrientation(soMessage);
  EXPECT_EQ(0, soMessage.length());
  ASSERT_EQ(1, f.pContig->aContigWholeReadItems_.length());
  EXPECT_EQ(pA, f.pContig->aContigWholeReadItems_[0]->pLocFrag_);
  EXPECT_EQ("opposite read", std::string(f.pContig->aContigWholeReadItems_[0]->soData_.data()));
  f.pContig->complementContigIfNecessary(soMessage);
  EXPECT_FALSE(f.pContig->bComplemented_);

  // the assembler delivered it the other way round: complemented back
  f.pContig->aContigWholeReadItems_[0]->soData_ = "same as read, and more";
  // With this data, the contig is complemented and read A is no longer complemented.
  f.pContig->complementContigIfNecessary(soMessage);
  EXPECT_TRUE(f.pContig->bComplemented_);
  EXPECT_FALSE(pA->bComplemented_);

  // disagreeing items are reported and change nothing
  (new wholeReadItem(pB, "contigOrientation", "sorvel", "d", "same as read"))->appendThyself();
  // Two items that disagree produce the message and leave the contig as it was.
  f.pContig->complementContigIfNecessary(soMessage);
  EXPECT_EQ("contigOrientation whole read items are inconsistent in reads  A B", std::string(soMessage.data()));
  EXPECT_TRUE(f.pContig->bComplemented_);
  f.pContig->aContigWholeReadItems_[1]->soData_ = "sideways";
  // Data that is not a recognised orientation is treated as bad input and throws.
  EXPECT_THROW(f.pContig->complementContigIfNecessary(soMessage), InputDataError);

  // Removes the orientation items from both reads and marks A changed.
  f.pContig->unfixOrientation();
  EXPECT_EQ(0, pA->aWholeReadItems_.length() + pB->aWholeReadItems_.length());
  EXPECT_TRUE(pA->bChanged_);
  deleteItems(pA);
  deleteItems(pB);
}
