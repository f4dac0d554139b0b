// Alignment records as the BAM view's scans count them. The input is the
// body of a SAM file against two references of 300 bases (chr1 and chr2);
// the records htslib accepts are sorted into an indexed BAM file, which a
// BAM view opens and scans as its windows, its problem finder and its mate
// clusters do, in subregions of 100 positions.
#include <htslib/sam.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bamView.h"
#include "bvAlignedReads.h"
#include "bvBamLowLevel.h"
#include "fuzzSupport.h"
#include "sorvelParameters.h"

namespace {

// Sorted by coordinate, with two references of 300 bases each; sam_parse1 looks up each line's
// reference name among these, and the lengths match the refs.fa written below.
const char szHeader[] = "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr1\tLN:300\n@SQ\tSN:chr2\tLN:300\n";

// False when htslib refuses to write or index the records.
bool bWriteBam(const std::string& soPath, const uint8_t* pData, size_t nSize) {
  // The length excludes the terminating NUL of the string literal.
  sam_hdr_t* pHeader = sam_hdr_parse(sizeof(szHeader) - 1, szHeader);
  std::vector<bam1_t*> aRecords;
  const std::string soText(reinterpret_cast<const char*>(pData), nSize);
  size_t nStart = 0;
  // Each input line is parsed on its own, up to 2000 records. A line htslib rejects is destroyed
  // and skipped. For a last line with no newline, nEnd becomes the size, so nStart passes the end
  // and the loop stops.
  while (nStart < soText.size() && aRecords.size() < 2000) {
    size_t nEnd = soText.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = soText.size();
    kstring_t ks = {0, 0, nullptr};
    kputsn(soText.data() + nStart, nEnd - nStart, &ks);
    bam1_t* p = bam_init1();
    if (ks.s && sam_parse1(&ks, pHeader, p) >= 0)
      aRecords.push_back(p);
    else
      bam_destroy1(p);
    free(ks.s);
    nStart = nEnd + 1;
  }
  // Sorting on tid as unsigned puts unmapped records (tid -1, so 0xFFFFFFFF) after chr1 (0) and
  // chr2 (1), then orders by position. The header claims coordinate order, and the index build
  // relies on it. The stable sort keeps input order for equal keys.
  std::stable_sort(aRecords.begin(), aRecords.end(), [](const bam1_t* a, const bam1_t* b) {
    const uint32_t ta = static_cast<uint32_t>(a->core.tid), tb = static_cast<uint32_t>(b->core.tid);
    return ta != tb ? ta < tb : a->core.pos < b->core.pos;
  });
  bool bWritten = false;
  // Once any write fails, bWritten stays false. sam_close is evaluated before bWritten, so the
  // file is closed even after a failed write.
  if (samFile* pOut = sam_open(soPath.c_str(), "wb")) {
    bWritten = sam_hdr_write(pOut, pHeader) >= 0;
    for (bam1_t* p : aRecords) bWritten = bWritten && sam_write1(pOut, pHeader, p) >= 0;
    bWritten = sam_close(pOut) >= 0 && bWritten;
  }
  for (bam1_t* p : aRecords) bam_destroy1(p);
  sam_hdr_destroy(pHeader);
  // The index is built only for a fully written file; a min_shift of 0 asks htslib for a BAI
  // index.
  return bWritten && sam_index_build(soPath.c_str(), 0) >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  // Runs once per process: it writes the reference FASTA, a FOF mapping both names to it, and sets
  // the discrepancy subregion size to 100.
  static const std::string soFof = [] {
    std::string soBases;
    // A base is N for n = 5, 42, 79 and so on; otherwise it comes from the table, e.g. n=0 gives
    // 'A' and n=1 gives (7+0)%4=3, 'T'.
    for (int n = 0; n < 300; ++n) soBases += n % 37 == 5 ? 'N' : "ACGT"[(n * 7 + n / 3) % 4];
    writeFuzzFile("refs.fa", ">chr1\n" + soBases + "\n>chr2\n" + soBases + "\n");
    writeFuzzFile("refs.fof", "chr1 " + soFuzzPath("refs.fa") + "\nchr2 " + soFuzzPath("refs.fa") + "\n");
    sorvelParameters::pGlobalSorvelParameters_->nBVSubregionSizeForDiscrepancies_ = 100;
    return soFuzzPath("refs.fof");
  }();
  const std::string soBam = soFuzzPath("a.bam");
  // Inputs with no writable, indexable BAM file are not scanned.
  if (!bWriteBam(soBam, pData, nSize)) return 0;
  runFuzzReader([&] {
    bamView bv(soBam.c_str(), "", soFof.c_str(), "");
    bv.readBamFiles();
    bv.readReferenceFOF();
    bv.referenceIDsAndReferenceNames();
    for (int nReference = 0; nReference < 2; ++nReference) {
      bvAlignedReads* pModel = new bvAlignedReads(
          nReference, bv.aReferenceSequenceNames_[static_cast<size_t>(nReference)],
          bv.aReferenceSequenceFiles_[static_cast<size_t>(nReference)], &bv);
      bv.aBVAlignedReads_.append(pModel);
      pModel->checkBamFilesForThisReferenceSequence();
      pModel->readReferenceSequence();
      // Only a reference with exactly one BAM file is scanned, and the scans below use BAM file 0.
      if (pModel->aBamFilesForThisReference_.length() != 1) continue;
      const RWCString& soName = pModel->soReferenceName_;
      RWTValVector<int> aDepth(32, 0), aImproper(32, 0);
      // nLeft takes 1, 101 and 201; each scan covers nLeft to nLeft+99, so together they cover
      // positions 1 to 300.
      for (int nLeft = 1; nLeft <= 300; nLeft += 100) {
        vekValVector<int> a1(110, 0, nLeft), a2(110, 0, nLeft), a3(110, 0, nLeft),
            a4(110, 0, nLeft);
        vekValVector<unsigned char> aType(110, 0, nLeft);
        bool bFound = false;
        bvBamLowLevel().addToDiscrepanciesOneBamFileOneSubregion2(
            0, soName, nLeft, nLeft + 99, a1, aType, a2, a3, a4, pModel->soReferenceBases_, bFound);
        vekValVector<int> aDiscrepancies(100, 0, nLeft), aFiltered(101, 0, nLeft);
        bvBamLowLevel().addToDiscrepanciesOneBamFileOneSubregion(
            0, soName, nLeft, nLeft + 99, aDiscrepancies, aFiltered, pModel->soReferenceBases_, 1,
            300, aDepth, aImproper);
      }
      RWTValOrderedVector<referenceAndPosition> aMates;
      // The mate scan covers the whole reference, 1 to 300, in one call.
      bvBamLowLevel().addInconsistentMatesOneBamFile(0, soName, 1, 300, aMates);
    }
  });
  return 0;
}
