#ifndef BAMACCESS_H
#define BAMACCESS_H

// Reading indexed BAM files through htslib: one open file with its header
// and index, the records of a stretch of one reference in file order, and
// the few record questions that every reader of alignments asks (CIGAR
// lengths, bases, qualities). No window and no setting is touched here, so
// the BAM view and the conversions share it.

#include <htslib/sam.h>

#include "rwcstring.h"

class bamInputFile {
 public:
  // Opens the file and reads its header; null when either fails (errno
  // tells why when the system knows). The name is always that of a local
  // file, never one of htslib's other sources (a URL, "-" for the input).
  static bamInputFile* pOpen(const char* szPath);
  ~bamInputFile();
  bamInputFile(const bamInputFile&) = delete;
  bamInputFile& operator=(const bamInputFile&) = delete;

  // Loads the index that lies beside the file; false when there is none or
  // it cannot be read.
  bool bLoadIndex();
  bool bHasIndex() const { return pIndex_ != nullptr; }

  const RWCString& soGetPath() const { return soPath_; }
  int nGetNumberOfTargets() const;
  const char* szGetTargetName(int nReferenceId) const;
  long lGetTargetLength(int nReferenceId) const;
  // The header's text as stored in the file.
  RWCString soGetHeaderText() const;
  // The reference id of a target name, -1 when the header lacks it.
  int nGetReferenceId(const char* szName) const;

  samFile* pFile_ = nullptr;
  sam_hdr_t* pHeader_ = nullptr;
  hts_idx_t* pIndex_ = nullptr;
  RWCString soPath_;
  RWCString soLocalPath_;  // as opened: a relative name with "./" before it

 private:
  bamInputFile() = default;
};

// One record buffer, owned.
class bamRecord {
 public:
  bamRecord();
  ~bamRecord();
  bamRecord(const bamRecord&) = delete;
  bamRecord& operator=(const bamRecord&) = delete;
  bam1_t* p() { return pRecord_; }
  const bam1_t* p() const { return pRecord_; }

 private:
  bam1_t* pRecord_;
};

// The records of one reference whose alignment may touch the 0-based,
// half-open stretch [l0Begin, l0End), in file order, found through the
// index. Records that only lie near the stretch may be returned too; the
// caller tests each one. A file without an index fails an assertion.
class bamRegionReader {
 public:
  bamRegionReader(bamInputFile& file, int nReferenceId, long l0Begin, long l0End);
  ~bamRegionReader();
  bamRegionReader(const bamRegionReader&) = delete;
  bamRegionReader& operator=(const bamRegionReader&) = delete;

  // Reads the next record into pRecord: true, or false at the end of the
  // stretch. A damaged or truncated file is an InputDataError naming it,
  // never a silent end.
  bool bNext(bam1_t* pRecord);

 private:
  bamInputFile& file_;
  hts_itr_t* pIterator_ = nullptr;
};

// CIGAR operation codes as stored in a record.
enum {
  nCigarM = 0,
  nCigarI = 1,
  nCigarD = 2,
  nCigarN = 3,
  nCigarS = 4,
  nCigarH = 5,
  nCigarP = 6,
  nCigarEqual = 7,
  nCigarX = 8
};

// True for the operations that align a read base to a reference base
// (M, = and X).
inline bool bCigarOperationIsAligned(int nOperation) {
  return nOperation == nCigarM || nOperation == nCigarEqual || nOperation == nCigarX;
}

// The reference positions (M, D, N, = and X) and read bases (M, I, S, =
// and X) that a record's CIGAR spans.
struct bamCigarLengths {
  long lReference = 0;
  long lQuery = 0;
};
bamCigarLengths cigarLengthsOfRecord(const bam1_t* pRecord);

// 0-based position of the record's last reference base (its first one
// minus one when the CIGAR spans no reference); lQueryLength gets the
// read bases the CIGAR spans.
long lGetEndOfRecord(const bam1_t* pRecord, long& lQueryLength);

// True when the stored bases cover every read base the CIGAR names, so that
// a walk along the CIGAR never reads past them (false for SEQ "*").
bool bStoredSequenceCoversCigar(const bam1_t* pRecord, long lQueryLength);

// The read base at index n of the stored sequence ("=ACMGRSVTWYHKDBN").
inline char cGetReadBase(const bam1_t* pRecord, int n) {
  return seq_nt16_str[bam_seqi(bam_get_seq(pRecord), n)];
}

// The raw base quality at index n (255 when the record stores none).
inline int nGetReadQuality(const bam1_t* pRecord, int n) { return bam_get_qual(pRecord)[n]; }

#endif
