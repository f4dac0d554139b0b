/*
 * Builds, once per process, the fixtures the BAM view's file-of-files targets read: refs.fa with
 * chr1 and chr2 of 300 generated bases, and a.bam written through htslib from a text header and
 * three SAM records, then indexed. inEditDir makes the project's edit_dir the current directory
 * for its lifetime and restores the previous one when it is destroyed.
 */
#include "bamViewFuzzFiles.h"

#include <htslib/sam.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "fuzzSupport.h"

namespace {

const char szHeader[] = "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr1\tLN:300\n@SQ\tSN:chr2\tLN:300\n";
const char* aRecords[] = {
    "r1\t99\tchr1\t11\t60\t10M\t=\t101\t100\tACGTACGTAC\t*",
    "r1\t147\tchr1\t101\t60\t10M\t=\t11\t-100\tACGTACGTAC\t*",
    "r2\t0\tchr2\t51\t60\t5M1I4M\t*\t0\t0\tACGTACGTAC\t*",
};

}  // namespace

void writeBamViewFuzzFiles() {
  // A static initialised by a lambda runs the writing at most once; later calls find bWritten set
  // and write nothing.
  static const bool bWritten = [] {
    std::string soBases;
    // Generated bases: n=0 gives index 0, 'A'; n=3 gives (21+1)%4=2, 'G'.
    for (int n = 0; n < 300; ++n) soBases += "ACGT"[(n * 7 + n / 3) % 4];
    writeFuzzFile("refs.fa", ">chr1\n" + soBases + "\n>chr2 second\n" + soBases + "\n");
    const std::string soBam = soFuzzPath("a.bam");
    // The size leaves out the string's terminating NUL.
    sam_hdr_t* pHeader = sam_hdr_parse(sizeof(szHeader) - 1, szHeader);
    samFile* pOut = sam_open(soBam.c_str(), "wb");
    if (!pHeader || !pOut || sam_hdr_write(pOut, pHeader) < 0) std::abort();
    for (const char* szRecord : aRecords) {
      kstring_t ks = {0, 0, nullptr};
      kputs(szRecord, &ks);
      bam1_t* p = bam_init1();
      // Each record is parsed against the header, so its chr1 or chr2 resolves to that header's
      // @SQ lines; any failure aborts.
      if (sam_parse1(&ks, pHeader, p) < 0 || sam_write1(pOut, pHeader, p) < 0) std::abort();
      bam_destroy1(p);
      free(ks.s);
    }
    // The index is built only after the file is closed and complete; min_shift 0 asks htslib for a
    // BAI index.
    if (sam_close(pOut) < 0 || sam_index_build(soBam.c_str(), 0) < 0) std::abort();
    sam_hdr_destroy(pHeader);
    return true;
  }();
  (void)bWritten;
}

inEditDir::inEditDir() {
  char szWas[PATH_MAX];
  // A failed getcwd or chdir aborts rather than letting a reader run in the wrong directory.
  if (!getcwd(szWas, sizeof(szWas)) || chdir(soFuzzPath(".").c_str()) != 0) std::abort();
  soWas_ = szWas;
}

inEditDir::~inEditDir() {
  if (chdir(soWas_.c_str()) != 0) std::abort();
}
