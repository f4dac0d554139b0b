// Prints every read of an SFF file as the conversion's reader makes it, one
// line each: name, clip left, clip right, largest trace index, bases,
// qualities and peak positions (the last three blank-separated lists
// without blanks for the bases), tab-separated.
//
//   sffDump <sff file>
#include <cstdio>

#include "readOneSffFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: sffDump <sff file>\n");
    return 2;
  }
  RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aReads(0, "aReads");
  vekValOrderedVectorOfRWCString aNoList(0, "aNoList");
  readOneSffFile(argv[1], aReads, false, aNoList);
  for (int n = 0; n < aReads.length(); ++n) {
    const basesAndQualitiesAndPeaks* p = aReads[n];
    printf("%s\t%d\t%d\t%d\t%s\t", p->soReadName_.data(), p->n1ClipLeft_, p->n1ClipRight_, p->nTraceArrayMaxIndex_,
           p->soBases_.data());
    for (int i = 0; i < p->aQualities_.length(); ++i) printf(i ? " %d" : "%d", p->aQualities_[i]);
    putchar('\t');
    for (int i = 0; i < p->soBases_.length(); ++i) printf(i ? " %d" : "%d", p->nGetPointPos(i));
    putchar('\n');
    delete p;
  }
  return fflush(stdout) == 0 ? 0 : 1;
}
