// Prints every read of an SFF file as the conversion's reader makes it, one
// line each: name, clip left, clip right, largest trace index, bases,
// qualities and peak positions (the last three blank-separated lists
// without blanks for the bases), tab-separated.
//
//   sffDump <sff file>
//   sffDump -count <sff file>    (only the numbers of reads and bases)
#include <cstdio>
#include <string>

#include "readOneSffFile.h"

int main(int argc, char** argv) {
  const bool bCount = argc == 3 && std::string(argv[1]) == "-count";
  if (argc != 2 && !bCount) {
    fprintf(stderr, "usage: sffDump [-count] <sff file>\n");
    return 2;
  }
  RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aReads(0, "aReads");
  vekValOrderedVectorOfRWCString aNoList(0, "aNoList");
  readOneSffFile(argv[argc - 1], aReads, false, aNoList);
  if (bCount) {
    long lBases = 0;
    for (int n = 0; n < aReads.length(); ++n) lBases += aReads[n]->soBases_.length();
    printf("%d reads, %ld bases\n", aReads.length(), lBases);
    return 0;
  }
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
