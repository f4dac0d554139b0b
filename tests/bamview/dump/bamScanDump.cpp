// Writes, for every position of the first reference of a reference FOF, what
// the problem finder's scan of a BAM file counts there: read depth, depth of
// improperly paired reads, quality-filtered depth, the count of the most
// common discrepant base type and that type. The scan walks the reference in
// subregions of the given size, so that their edges are crossed often.
// Usage: bamScanDump <bam> <reference fof> <subregion size> [ignoreSoftTrimmed]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bamView.h"
#include "baseTables.h"
#include "bvAlignedReads.h"
#include "bvBamLowLevel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "vek_exception.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: bamScanDump <bam> <reference fof> <subregion size> [ignoreSoftTrimmed]\n");
    return 2;
  }
  static sorvelResources record;
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true,
                                       false);
  sorvelParameters* pCP = new sorvelParameters(&record);
  if (argc > 4 && strcmp(argv[4], "ignoreSoftTrimmed") == 0)
    pCP->bBVFindProblemsDiscrepancyIgnoreSoftTrimmed_ = true;
  try {
    bamView bv(argv[1], "", argv[2], "");
    bv.readBamFiles();
    bv.readReferenceFOF();
    bv.referenceIDsAndReferenceNames();
    bvAlignedReads model(0, bv.aReferenceSequenceNames_[0], bv.aReferenceSequenceFiles_[0], &bv);
    bv.aBVAlignedReads_.append(&model);
    model.checkBamFilesForThisReferenceSequence();
    model.readReferenceSequence();
    const int nSubregion = atoi(argv[3]);
    const int nLast = model.nGetLastPosition();
    vekValVector<int> aDiscrepancies(nSubregion, 0, 1), aQualityFilteredDepth(nSubregion, 0, 1),
        aDepth(nSubregion, 0, 1), aImproper(nSubregion, 0, 1);
    vekValVector<unsigned char> aType(nSubregion, 0, 1);
    for (int s = 1; s <= nLast; s += nSubregion) {
      const int e = s + nSubregion - 1 < nLast ? s + nSubregion - 1 : nLast;
      bool bFoundReads = false;
      bvBamLowLevel scan;
      scan.addToDiscrepanciesOneBamFileOneSubregion2(0, model.soReferenceName_, s, e,
                                                     aDiscrepancies, aType, aQualityFilteredDepth,
                                                     aDepth, aImproper, model.soReferenceBases_,
                                                     bFoundReads);
      for (int p = s; p <= e; ++p) {
        if (!bFoundReads) {
          printf("%d\t0\t0\t0\t0\t0\n", p);
          continue;
        }
        printf("%d\t%d\t%d\t%d\t%d\t%d\n", p, aDepth[p], aImproper[p], aQualityFilteredDepth[p],
               aDiscrepancies[p], aType[p]);
      }
    }
  } catch (const ExceptionBase& e) {
    fprintf(stderr, "%s\n", e.szGetMessage());
    return 1;
  }
  return 0;
}
