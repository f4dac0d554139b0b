// A reference FASTA file of the BAM view, named for chr1 and chr2 by the
// file of reference sequences: checked when that file is read, measured as
// the problem finder measures each sequence, and read for each reference
// as its aligned reads window reads its bases.
#include "bamView.h"
#include "bvAlignedReads.h"
#include "fuzzSupport.h"
#include "vekValVector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soFasta = soWriteFuzzInput("ref.fa", pData, nSize);
  static const std::string soFof = [&] {
    writeFuzzFile("ref.fof", "chr1 " + soFasta + "\nchr2 " + soFasta + "\n");
    return soFuzzPath("ref.fof");
  }();
  runFuzzReader([&] {
    bamView bv("", "", soFof.c_str(), "");
    bv.readReferenceFOF();
    vekValVector<int> aLengths(2, -1, 0, "aLengths");
    bv.getSequenceLengths(aLengths);
    for (int nReference = 0; nReference < 2; ++nReference) {
      bvAlignedReads* pModel = new bvAlignedReads(
          nReference, bv.aReferenceSequenceNames_[static_cast<size_t>(nReference)],
          bv.aReferenceSequenceFiles_[static_cast<size_t>(nReference)], &bv);
      bv.aBVAlignedReads_.append(pModel);
      pModel->readReferenceSequence();
    }
  });
  return 0;
}
