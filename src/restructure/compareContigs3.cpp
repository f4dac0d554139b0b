// The joins of sequence matches, made without a window (-makeJoins).

#include <iostream>

#include "compareContigs.h"
#include "contig.h"
#include "seqMatch.h"
#include "vek_exception.h"

// The match is copied into pSeqMatch_ and any earlier copy is deleted, so later steps read the
// comparison's own copy. Both contigs are taken from that copy.
void compareContigs::alignAndJoinContigs(seqMatch* pMatch) {
  delete pSeqMatch_;
  pSeqMatch_ = new seqMatch(*pMatch);
  pContig1_ = pSeqMatch_->pContig_[0];
  pContig2_ = pSeqMatch_->pContig_[1];
  std::cerr << "joining contigs " << pContig1_->soGetName() << " and " << pContig2_->soGetName() << std::endl;
  const char szFile[] = "compareContigs3.cpp";
  // Each match start must lie between 1 and its contig's unpadded end. A bad start throws before
  // the orientation fields or the alignment are touched.
  if (!(pSeqMatch_->nUnpaddedStartConsPos_[0] <= pContig1_->nGetUnpaddedEndIndex()))
    throwFailedAssertion(szFile, __LINE__, "pSeqMatch->nUnpaddedStartConsPos_[0] <= pContig1_->nGetUnpaddedEndIndex()");
  if (!(pSeqMatch_->nUnpaddedStartConsPos_[1] <= pContig2_->nGetUnpaddedEndIndex()))
    throwFailedAssertion(szFile, __LINE__, "pSeqMatch->nUnpaddedStartConsPos_[1] <= pContig2_->nGetUnpaddedEndIndex()");
  if (!(1 <= pSeqMatch_->nUnpaddedStartConsPos_[0]))
    throwFailedAssertion(szFile, __LINE__, "1 <= pSeqMatch->nUnpaddedStartConsPos_[0]");
  if (!(1 <= pSeqMatch_->nUnpaddedStartConsPos_[1]))
    throwFailedAssertion(szFile, __LINE__, "1 <= pSeqMatch->nUnpaddedStartConsPos_[1]");
  // The padded maps are rebuilt first so that nPaddedIndex turns each unpadded match start into
  // the padded left-edge position.
  pContig1_->makePaddedFromUnpaddedCurrent();
  pContig2_->makePaddedFromUnpaddedCurrent();
  nLeftEdgeConsensusPosition1_ = pContig1_->nPaddedIndex(pSeqMatch_->nUnpaddedStartConsPos_[0]);
  nLeftEdgeConsensusPosition2_ = pContig2_->nPaddedIndex(pSeqMatch_->nUnpaddedStartConsPos_[1]);
  // Contig 1 is always shown uncomplemented and contig 2 takes the match's orientation, the same
  // orientation alignKnownRegions is given.
  bComplemented1_ = false;
  bComplemented2_ = pSeqMatch_->bComplemented_;
  alignKnownRegions(pSeqMatch_->nUnpaddedStartConsPos_[0], pSeqMatch_->nUnpaddedEndConsPos_[0],
                    pSeqMatch_->nUnpaddedStartConsPos_[1], pSeqMatch_->nUnpaddedEndConsPos_[1],
                    pSeqMatch_->bComplemented_);
  // The join runs only after alignKnownRegions has built and installed the two aligned pieces.
  joinContigsWithoutGui();
}

void compareContigs::joinContigsWithoutGui() { joinContigs2(false); }
