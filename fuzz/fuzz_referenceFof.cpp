// The BAM view's file of reference sequences (lines of a sequence name and
// the FASTA file holding it, relative names taken from edit_dir), read as
// the view and its problem finder read it: each FASTA file named is checked
// to start with a header, then the length of each named sequence is
// counted. edit_dir holds refs.fa (chr1 and chr2; seeds name it) and a.bam.
#include "bamView.h"
#include "bamViewFuzzFiles.h"
#include "fuzzSupport.h"
#include "vekValVector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  writeBamViewFuzzFiles();
  soWriteFuzzInput("refs.fof", pData, nSize);
  inEditDir here;
  runFuzzReader([&] {
    bamView bv("a.bam", "", "refs.fof", "");
    bv.readReferenceFOF();
    const int nReferences = bv.aReferenceSequenceNames_.length();
    vekValVector<int> aLengths(static_cast<size_t>(nReferences), -1, 0, "aLengths");
    bv.getSequenceLengths(aLengths);
    bv.nGetReferenceSequenceIndex("chr2");
  });
  return 0;
}
