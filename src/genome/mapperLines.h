#ifndef MAPPERLINES_H
#define MAPPERLINES_H

// The two mappers' lines of the mapper comparison: the read mapper's pair
// line (a name, then per alignment record a mapping score, the read start
// and end, the reference position, the encoded alignment string and the
// qualities) and BWA's SAM line; and the record of one mate as both mappers
// placed it.
//
// Pair categories: 'u' the mate is unmapped, 'i' inconsistent (or this read
// unmapped while its mate is mapped), 's' consistent with an insert shorter
// than the read, 'r' regular.

#include <cstddef>
#include <cstdint>
#include <string>

#include "vek_exception.h"

// A line of either mapper that cannot be read, or a mate whose two lines
// disagree on what the read is: the message says what is wrong; the lines
// at fault are kept (with their line ends), so that the run can name the
// files and the line numbers where they are.
class badMapperLine : public InputDataError {
 public:
  badMapperLine(const std::string& soWhat, const std::string& soSamLine, const std::string& soPairLine, int nLine);
  std::string soWhat_;
  std::string soSamLine_;   // empty when the SAM line is not at fault
  std::string soPairLine_;  // empty when the pair line is not at fault
};

struct tarvexMate {
  std::string soChromosome;  // of the chromosome:position form (refused)
  int64_t lChrPos = 0;       // 0 unmapped, -1 when a genomic coordinate was given
  int64_t lGenomic = 0;      // 0 unmapped
  bool bComplemented = false;
  int nMappingScore = 0;
  std::string soPaddedRead, soPaddedQualities, soPaddedGenome;
  std::string soCigar;
  int64_t lUnclippedStart = 0;
  char cPairCategory = 'u';
  std::string soRead;       // without pads, bases of quality '!' made N
  std::string soQualities;  // without the read's pad positions
  int64_t lSpan = 0;
  bool bHasRecord = false;
};

struct tarvexPairLine {
  std::string soName;
  int nNumberOfMappedReads = 0;
  tarvexMate aMate[2];  // mate 1, mate 2
};

// Parses one pair line; a mate without a record is left reset. With
// bPlacesOnly only the name, the number of mapped mates and each mate's
// place, span, strand and score are set (the line is checked as fully):
// no alignment strings, CIGARs, pair categories or unclipped starts.
void parseTarvexLine(const std::string& soLine, tarvexPairLine& pair, bool bPlacesOnly = false);

// Only the name and, for each mate, whether the read mapper placed it (its
// genomic coordinate or chromosome position above 0), as parseTarvexLine
// gives them for a line it reads without failing.
void parseTarvexLinePlaces(const std::string& soLine, std::string& soName, bool abPlaced[2]);

// The line without one final line end, then " chr1 pos1 chr2 pos2"; a
// coordinate not above 0 shows "unmap 0".
std::string soGetTarvexLineWithChromosomePositions(const std::string& soLine, int64_t lGenomic1,
                                                   int64_t lGenomic2);

struct bwaLine {
  bool bMapped = false;
  int nMappingQuality = 0;
  std::string soChromosome;
  int64_t lPosition = 0;
  bool bComplemented = false;
  std::string soReadName;
  int nMate = 3;  // 1 first in pair, 2 second, 3 neither
  std::string soCigar;  // terminal insertions made soft clips
  std::string soBases;  // upper case
  std::string soQualities;
  int nXM = -1;
  std::string soMD;
  int64_t lGenomic = -1;
  int64_t lUnclippedStart = -1;
  int nNM = -1;
  char cPairCategory = 'u';
  int nReadLength = 0;
};

// Parses one SAM line. An unmapped read stops after its name, flag and mate
// unless bParseUnmapped.
void parseBwaLine(const std::string& soLine, bwaLine& line, bool bParseUnmapped);
// Only what places the read: parseBwaLine without bParseUnmapped up to the
// CIGAR, the read length and the genomic coordinates; the pair category,
// bases, qualities and tags are left as they were.
void parseBwaLinePlace(const std::string& soLine, bwaLine& line);
// Only the read name, the flag's mate, strand and mapped, as parseBwaLine
// gives them (with its message for a line of neither mate); the other
// fields are left as they were.
void parseBwaLineNameAndFlag(const std::string& soLine, bwaLine& line);
// Exactly one of the flags 0x40 and 0x80.
bool bBwaLineHasFwdOrRevNotBoth(const std::string& soLine);
bool bBwaLineHasFwdOrRevNotBoth(const char* p, size_t nLength);

// One mate as both mappers placed it. The construction checks that both
// saw the same read and derives the high-quality segments, the CIGARs
// clipped to them and the unclipped read ranges.
struct readAlignments {
  readAlignments(const std::string& soBwaReadBases, const std::string& soTvxReadBases,
                 const std::string& soBwaReadQualities, const std::string& soTvxReadQualities,
                 const std::string& soBwaCigar, const std::string& soTvxCigar, int64_t lBwaGenomic,
                 int64_t lTvxGenomic, int64_t lBwaGenomicUnclipped, int64_t lTvxGenomicUnclipped,
                 const std::string& soBwaLine, const std::string& soTvxLine, bool bBwaComplemented,
                 bool bTvxComplemented, bool bRelaxChecking);

  // the texts it was made from, which must outlive it
  const std::string &soBwaReadBases_, &soTvxReadBases_, &soBwaReadQualities_, &soTvxReadQualities_;
  bool bHasHighQuality_ = false;
  bool bHasBigEnoughHighQuality_ = false;
  int n1HighQualityLeftBwa_ = -1, n1HighQualityRightBwa_ = -1;
  int n1HighQualityLeftTvx_ = -1, n1HighQualityRightTvx_ = -1;
  const std::string &soBwaCigar_, &soTvxCigar_;
  std::string soNewBwaCigar_, soNewTvxCigar_;
  int64_t lBwaGenomic_, lTvxGenomic_, lBwaGenomicUnclipped_, lTvxGenomicUnclipped_;
  const std::string &soBwaLine_, &soTvxLine_;
  int n1BwaUnclippedLeft_ = 0, n1BwaUnclippedRight_ = 0;
  int n1TvxUnclippedLeft_ = 0, n1TvxUnclippedRight_ = 0;
  bool bBwaComplemented_, bTvxComplemented_;
};

#endif
