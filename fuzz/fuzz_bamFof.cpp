// The BAM view's file of BAM files (one name per line, relative names
// taken from edit_dir), read as the view opens it: every BAM file named is
// opened with its index, and the reference names of their headers are
// compared. edit_dir holds a.bam (seeds name it) and refs.fa.
#include "bamView.h"
#include "bamViewFuzzFiles.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  writeBamViewFuzzFiles();
  soWriteFuzzInput("bams.fof", pData, nSize);
  inEditDir here;
  runFuzzReader([&] {
    bamView bv("", "bams.fof", "", "");
    bv.readBamFiles();
    bv.referenceIDsAndReferenceNames();
    bv.soGetBamFiles();
  });
  return 0;
}
