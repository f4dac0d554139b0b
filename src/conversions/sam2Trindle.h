#ifndef SAM2TRINDLE_H
#define SAM2TRINDLE_H

// -sam2Trindle: SAM text alignments into the two inputs of -addReads: a
// phd ball of the reads (as sequenced: a reverse-strand read is turned
// back) and an alignment file in trindle's text format, which names the
// phd ball in its header and places each read on its reference with one
// "ALIGNMENT" line and a "DISCREPANCY" line per insertion and deletion.
// Reads of a pair are named with "_1" and "_2".
//
// Unmapped records, records without a CIGAR, and secondary and
// supplementary alignments are left out, so that every read is placed once,
// where its primary alignment puts it. Both outputs appear only when the
// whole file has been converted; an existing phd ball is never replaced.

#include <string>

#include "filename.h"
#include "rwcstring.h"

class conversionOutput;

// The quality given to the bases of a record whose qualities are "*".
const int nQualityOfSamBasesWithoutQualities = 20;

class sam2Trindle {
 public:
  FileName filSamFile_;
  FileName filTrindleFile_;  // not used by this mode
  FileName filPhdBall_;
  RWCString soTime_;
  RWCString soChemistry_;
  FileName filAlignmentFile_;

  sam2Trindle(const FileName& filSamFile, const FileName& filTrindleFile, const FileName& filPhdBall,
              const RWCString& soTime, const RWCString& soChemistry, const FileName& filAlignmentFile);

  // The whole conversion; every failure leaves it as an exception.
  void doIt();

  // What a CIGAR says of a record, as SAM defines its operations: the
  // reference span (M, D, N, = and X), the read length (M, I, S, = and X),
  // the soft clips at either end (an S first or last, or next to a hard
  // clip there), and the aligned part of the read in its own orientation
  // (1-based). Returns false, with a reason, for a CIGAR that is not one.
  static bool bGetCigarInfo(const RWCString& soCigar, bool bReverseStrand, int& nReferenceSpan,
                            int& nAlignedReadLength, int& nReadLength, int& nAlignedStart, int& nAlignedEnd,
                            RWCString& soWhyNot);
  // The operations in reverse order: 5S90M2I3M becomes 3M2I90M5S.
  static void reverseCigar(RWCString& soCigar);

  // The "ALIGNMENT" and "DISCREPANCY" lines of one mapped record.
  static void appendAlignmentLines(std::string& sOut, const RWCString& soReadName, const RWCString& soReference,
                                   int nPosition, const RWCString& soCigar, bool bReverseStrand);
  // One phd-ball entry.
  void appendPhdBallEntry(std::string& sOut, const RWCString& soReadName, const RWCString& soBases,
                          const RWCString& soQualities) const;
};

#endif
