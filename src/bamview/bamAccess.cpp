/*
 * Wraps htslib for reading indexed BAM files. pOpen opens a local file, rejects anything that is
 * not BAM and reads the header; bLoadIndex must then succeed before a bamRegionReader can be built
 * on the file. The reader borrows the file's handle and index to walk the records of one reference
 * stretch into a caller-owned bamRecord buffer. The free functions measure a record from its
 * CIGAR, giving its last reference base and whether its stored bases cover the read.
 */
#include "bamAccess.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "vek_exception.h"

namespace {

// htslib takes a name with a scheme ("mem:", "data:", "http:", ...) or "-"
// for something other than a file; a name from a file of BAM files is
// always a file, so a relative one is opened as "./" and the name.
std::string soLocalPath(const char* szPath) {
  // An absolute or empty name passes unchanged; for example "reads.bam" becomes "./reads.bam"
  // while "/data/reads.bam" stays as it is.
  if (szPath[0] == '/' || szPath[0] == '\0') return szPath;
  return std::string("./") + szPath;
}

}  // namespace

bamInputFile* bamInputFile::pOpen(const char* szPath) {
  const std::string soLocal = soLocalPath(szPath);
  samFile* pFile = sam_open(soLocal.c_str(), "rb");
  if (!pFile) return nullptr;
  // htslib reads SAM text as well; the scans need a BAM file and its index
  const htsFormat* pFormat = hts_get_format(pFile);
  // A null format is rejected like a wrong one; the description htslib returns is heap memory, so
  // it is freed before the throw.
  if (!pFormat || pFormat->format != bam) {
    char* szKind = pFormat ? hts_format_description(pFormat) : nullptr;
    const std::string soKind = szKind ? szKind : "of an unknown format";
    free(szKind);
    sam_close(pFile);
    // The message names the path as the caller gave it, not the "./" form.
    throw InputDataError(RWCString("file ") + szPath + " is not a BAM file (it is " + soKind.c_str() +
                         "): give a BAM file sorted by position and indexed (samtools sort, samtools index)");
  }
  sam_hdr_t* pHeader = sam_hdr_read(pFile);
  if (!pHeader) {
    // errno is saved across sam_close so the caller can still report why the header read failed.
    const int nSaved = errno;
    sam_close(pFile);
    errno = nSaved;
    return nullptr;
  }
  // An object is made only once both file and header are open; the private constructor leaves
  // pOpen as the only way to build one.
  bamInputFile* pBam = new bamInputFile;
  pBam->pFile_ = pFile;
  pBam->pHeader_ = pHeader;
  pBam->soPath_ = szPath;
  // Kept so bLoadIndex looks for the index beside the same name htslib opened.
  pBam->soLocalPath_ = soLocal.c_str();
  return pBam;
}

bamInputFile::~bamInputFile() {
  // Released in reverse order of acquisition; each pointer may be null on an object that never
  // loaded an index.
  if (pIndex_) hts_idx_destroy(pIndex_);
  if (pHeader_) sam_hdr_destroy(pHeader_);
  if (pFile_) sam_close(pFile_);
}

bool bamInputFile::bLoadIndex() {
  // Loads at most once after a success; after a failure each call tries again.
  if (!pIndex_) pIndex_ = sam_index_load(pFile_, soLocalPath_.data());
  return pIndex_ != nullptr;
}

int bamInputFile::nGetNumberOfTargets() const { return sam_hdr_nref(pHeader_); }

const char* bamInputFile::szGetTargetName(int nReferenceId) const {
  const char* sz = sam_hdr_tid2name(pHeader_, nReferenceId);
  return sz ? sz : "";
}

long bamInputFile::lGetTargetLength(int nReferenceId) const {
  return static_cast<long>(sam_hdr_tid2len(pHeader_, nReferenceId));
}

RWCString bamInputFile::soGetHeaderText() const {
  const char* sz = sam_hdr_str(pHeader_);
  return RWCString(sz ? sz : "");
}

int bamInputFile::nGetReferenceId(const char* szName) const {
  const int n = sam_hdr_name2tid(pHeader_, szName);
  // Any negative htslib result, whether an unknown name or a header error, becomes -1.
  return n < 0 ? -1 : n;
}

bamRecord::bamRecord() : pRecord_(bam_init1()) {
  if (!pRecord_) throw SysRequestFailed("could not allocate a BAM record", true);
}

bamRecord::~bamRecord() { bam_destroy1(pRecord_); }

bamRegionReader::bamRegionReader(bamInputFile& file, int nReferenceId, long l0Begin, long l0End)
    : file_(file) {
  VEK_ASSERT(file.pIndex_ != nullptr);
  // The stretch goes to htslib 0-based and half-open; a null iterator becomes an InputDataError
  // naming the reference id.
  pIterator_ = sam_itr_queryi(file.pIndex_, nReferenceId, l0Begin, l0End);
  if (!pIterator_)
    throw InputDataError("could not look up reference id " + RWCString(long(nReferenceId)) +
                         " in the index of bam file " + file.soGetPath());
}

bamRegionReader::~bamRegionReader() {
  if (pIterator_) hts_itr_destroy(pIterator_);
}

bool bamRegionReader::bNext(bam1_t* pRecord) {
  const int nResult = sam_itr_next(file_.pFile_, pIterator_, pRecord);
  // sam_itr_next returns -1 at the end of the stretch and lower values on errors, so only -1 ends
  // quietly.
  if (nResult >= 0) return true;
  if (nResult == -1) return false;
  throw InputDataError("could not read bam file " + file_.soGetPath() +
                       ": it is damaged or truncated (htslib error " + RWCString(long(nResult)) +
                       ")");
}

bamCigarLengths cigarLengthsOfRecord(const bam1_t* pRecord) {
  bamCigarLengths lengths;
  const uint32_t* pCigar = bam_get_cigar(pRecord);
  for (uint32_t n = 0; n < pRecord->core.n_cigar; ++n) {
    const int nOperation = bam_cigar_op(pCigar[n]);
    const long lLength = bam_cigar_oplen(pCigar[n]);
    // Example: CIGAR 5S10M2D3I gives lReference 12 (10 M plus 2 D) and lQuery 18 (5 S, 10 M and 3
    // I).
    switch (nOperation) {
      case nCigarM:
      case nCigarEqual:
      case nCigarX:
        lengths.lReference += lLength;
        lengths.lQuery += lLength;
        break;
      case nCigarD:
      case nCigarN:
        lengths.lReference += lLength;
        break;
      case nCigarI:
      case nCigarS:
        lengths.lQuery += lLength;
        break;
      default:  // H, P and codes without meaning take no room
        break;
    }
  }
  return lengths;
}

long lGetEndOfRecord(const bam1_t* pRecord, long& lQueryLength) {
  const bamCigarLengths lengths = cigarLengthsOfRecord(pRecord);
  lQueryLength = lengths.lQuery;
  // Example: pos 100 with lReference 12 ends at 111; with no reference span it returns 99.
  return static_cast<long>(pRecord->core.pos) + lengths.lReference - 1;
}

bool bStoredSequenceCoversCigar(const bam1_t* pRecord, long lQueryLength) {
  // l_qseq is 0 when SEQ is "*", so any CIGAR with read bases fails; a record whose CIGAR spans no
  // read bases passes.
  return pRecord->core.l_qseq >= lQueryLength;
}
