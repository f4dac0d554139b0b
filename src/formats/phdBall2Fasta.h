#ifndef PHDBALL2FASTA_H
#define PHDBALL2FASTA_H

// Reading a phd ball block by block for its FASTA (or FASTQ) form: a header
// line of the block's comment facts and items, the read name, the bases and
// the qualities. No assembly is involved.

#include <cstdio>

#include "filename.h"
#include "phdReaderState.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class phdBall2Fasta {
 public:
  FileName filPhdBall_;
  FileName filFasta_;
  FileName filQual_;
  FileName filFastq_;
  int nLine_ = 0;
  phdLineBuffer line_;

  phdBall2Fasta(const FileName& filPhdBall, const FileName& filFasta, const FileName& filFastq)
      : filPhdBall_(filPhdBall), filFasta_(filFasta), filFastq_(filFastq) {}

  // Converts the whole ball into the output files that were named. Each
  // output appears only when the whole ball has been converted; any failure
  // throws and leaves files of the same names as they were.
  void doIt();
  static float fGetMeanQuality(const RWTValOrderedVector<int>& aQualities);

  // Leaves the first BEGIN_SEQUENCE line in the line buffer; bEndOfFile
  // when the ball has none.
  void readFirstBeginSequenceLine(FILE* pFile, bool& bEndOfFile);
  // Reads the block whose BEGIN_SEQUENCE line is in the buffer.
  void readFileOfPhdFilesForPhdBall2Fasta(FILE* pFile, RWCString& soHeader, RWCString& soName,
                                          RWCString& soBases,
                                          RWTValOrderedVector<int>& aQualities, bool& bEndOfFile);
  // One "WR{" item: primer and template items add words to the header.
  void readWholeReadItemForPhdBall2Fasta(FILE* pFile, RWCString& soHeader);
  void parsePrimerWRItemForPhdBall2Fasta(int nLines, RWCString& soHeader);
  void parseTemplateWRItemForPhdBall2Fasta(int nLines, RWCString& soHeader);

 private:
  bool bRead(FILE* pFile) {
    if (!line_.bRead(pFile)) return false;
    ++nLine_;
    return true;
  }
  RWCString soParseError(int nSourceLine, const RWCString& soMessage);
};

#endif
