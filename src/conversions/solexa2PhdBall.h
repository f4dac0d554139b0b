#ifndef SOLEXA2PHDBALL_H
#define SOLEXA2PHDBALL_H

// -solexa2PhdBall: Illumina reads into numbered phd balls. The input is a
// file of files, one input per line: a FASTQ file (alone, or with its mate
// file as the second word) or a bustard sequence file "..._seq.txt" (its
// quality file "..._prb.txt" beside it) with a read-name prefix as the
// second word. Every read becomes one phd-ball entry; the balls go into the
// phd-ball directory under the next free numbers and are listed in the
// phd-ball FOF.
//
// A FASTQ file that wrote any entry ends its ball; a ball that reaches
// sorvel.maxNumberOfReadsPerPhdBall inside a FASTQ file is continued in the
// next one; bustard files share a ball until it is full and are never
// split. Reads of a FASTQ pair are named "/1" (forward file) and "/2"
// (reverse file) and carry template and primer items. A reads list
// (-readsList) keeps only the FASTQ reads it names.
//
// Every ball is written under a temporary name and takes its name only
// when it is whole; the FOF lists the whole balls.

#include <cstdio>
#include <memory>

#include "conversionFiles.h"
#include "filename.h"
#include "rwcstring.h"
#include "vekValOrderedVectorOfRWCString.h"



// The quality-character table of FASTQ input: the ombry quality of every
// byte value for a scale ('o' Solexa, offset 64; 'a' Sanger, offset 33).
// Filled by setOmbryQualityFromFastqTable when the scale (or the setting
// sorvel.solexaFastqFilesAreOmbryQualityNotSolexaQuality) differs from the
// one it was last filled for.
extern int nOmbryFromFastq[256];
void setOmbryQualityFromFastqTable(char cScale);

// The ombry quality of a Solexa score: 10 log10(10^(s/10) + 1), rounded.
int nOmbryQualityFromSolexaScore(double dSolexaScore);

class solexa2PhdBall {
 public:
  solexa2PhdBall(const RWCString& soFileOfFiles, const RWCString& soPhdBallFOF,
                 const RWCString& soReadsListFile);
  solexa2PhdBall(const solexa2PhdBall&) = delete;
  solexa2PhdBall& operator=(const solexa2PhdBall&) = delete;

  // The whole conversion; every failure leaves it as an exception.
  void doIt();

  // Recognises an input file: cType 'f' (FASTQ, with cScale 'o' or 'a') or
  // 'b' (bustard). Rewinds the file. Throws when it is neither.
  void checkIfFastqOrBustard(FILE* pFile, const FileName& filName, char& cType, char& cScale);
  // Converts one FASTQ record, or leaves it out (reads list), or reports
  // the end of the file. soTemplateName receives the record's template name
  // (its name without the "/1" or "/2") when bPaired, whether or not it
  // was written.
  void processReadInFastq(FILE* pFile, const FileName& filName, bool bPaired, char cForwardOrReverse,
                          RWCString& soTemplateName, bool& bWritten, bool& bEndOfFile);
  // Which of two mate files holds the forward reads: the first, unless the
  // names differ in exactly one place where the first has "2" and the
  // second "1".
  static void getForwardReverseOrderOfFiles(const FileName& filFirst, const FileName& filSecond,
                                            char& cFirst, char& cSecond);
  // "..._seq.txt" becomes "..._prb.txt".
  static FileName filFindSolexaPrbFileFromSeqFile(const FileName& filSeqFile);

  // An input name as the file of files gives it: used as it is when it
  // begins with ".." or "/", else taken in sorvel.solexaFilesAreAssumedToBeHere.
  static FileName filResolveInputName(const RWCString& soName);

 private:
  friend class solexa2PhdBallTest;
  void readReadsAndMaybeRegions();
  void convertFileOfFiles();
  void openNextPhdBall();
  void writeReadHeaderToPhdBall(const RWCString& soReadName);
  void convertFastq(const RWCString& soLine, const FileName& filFirst, const RWCString& soSecondWord,
                    FILE* pFirst, char cScale);
  void convertBustardPair(FILE* pSeqFile, const FileName& filSeqFile, FILE* pPrbFile,
                          const FileName& filPrbFile, const RWCString& soPrefix);
  bool bReadLine(RWCString& soLine, FILE* pFile, const FileName& filName, int nSourceLine);
  [[noreturn]] void fastqError(const FileName& filName, const RWCString& soText, int nSourceLine);

  RWCString soFileOfFiles_;
  RWCString soPhdBallFOF_;
  std::unique_ptr<phdBallSeries> pBalls_;
  int nLineCounter_ = 0;
  int nReadsInCurrentPhdBall_ = 0;
  bool bBeginningCommentWritten_ = false;
  RWCString soTime_;
  RWCString soDate_;
  bool bReadsListGiven_ = false;
  vekValOrderedVectorOfRWCString aReadsList_;
  RWCString soReadsListFile_;
  // the text of the current ball not written yet: whole entries and
  // comments, then the entry being made; written a quarter megabyte or so at a time
  // and whenever the ball changes
  std::string sEntry_;
  void writeWholeEntriesIfMany();
  void writePendingText();
  RWCString soLine1_, soLine2_, soLine3_, soLine4_;
};





#endif
