#ifndef SFF2PHDBALL_H
#define SFF2PHDBALL_H

// -sff2PhdBall: the 454 reads of one SFF file into one phd ball. Every read
// is searched for the paired-end linkers (the linker file's sequences and
// their reverse complements): a read with one hit and more than 14 clipped
// bases on each side becomes two mates (the left one reverse-complemented,
// so that both read away from the linker) with template and primer items;
// a read with two or more hits is dropped, with a word on standard error;
// the other reads are unpaired. The unpaired reads are screened by the
// screening script (sorvel.fullPathnameOfMunkettScript) against pUC19 and
// the linkers: reads matching pUC19 are dropped and a read with a linker
// keeps its longer linker-free side. The mates and then the surviving
// unpaired reads are written, clipped, to the phd ball, which takes its
// name only when it is whole. The screening's work files are made in the
// current directory under the SFF file's name and the run's date and time;
// the FASTA file of the unpaired reads stays there, the script's outputs
// and log stay only when sorvel.munkettDeleteTrindleOutput is off.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basesAndQualitiesAndPeaks.h"
#include "conversionFiles.h"
#include "filename.h"
#include "findQueryWithinSubject.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"
#include "vekValOrderedVectorOfRWCString.h"

// One linker: its bases (lower case) and its name.
class seqJustBases {
 public:
  RWCString soBases_;
  RWCString soName_;
};

// The linker search's result for one read.
class matchLinker {
 public:
  int nNumberOfMatches_ = 0;
  int nScore_ = 0;
  int nLinker_ = 0;
  int n0Start_ = 0;
  int n0End_ = 0;
};

class sff2PhdBall {
 public:
  FileName filSffFile_;
  FileName filPhdBall_;
  std::unique_ptr<conversionOutput> pPhdBall_;
  std::unique_ptr<conversionOutput> pFastaForTrindle_;
  bool bReadsListedInFile_;
  FileName filFileOfReadNames_;
  vekValOrderedVectorOfRWCString aReadsToExtract_;
  RWCString soFileNameStem_;
  FileName filFastaForTrindle_;
  FileName filLinkerTrindleOutput_;
  FileName filPucTrindleOutput_;
  RWTValOrderedVector<int> aNonPairedReads_;
  std::vector<bool> aNonPairedReadMatchesPuc19_;
  RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aRawSffReads_;
  RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aDesiredReads_;

  sff2PhdBall(const FileName& filSffFile, const FileName& filPhdBall, bool bReadsListedInFile,
              const FileName& filFileOfReadNames);
  ~sff2PhdBall();
  sff2PhdBall(const sff2PhdBall&) = delete;
  sff2PhdBall& operator=(const sff2PhdBall&) = delete;

  void doIt();
  // the directory of the phd ball, where earlier versions made their work
  // folders
  std::string soWorkParent() const;

  // The linker file's sequences, then the reverse complement of each that
  // is neither palindromic nor already a linker of the file.
  static void readLinkerSequencesAndComplement(RWTPtrOrderedVector<seqJustBases>& aLinkers);
  static void setMinScoreForLinkers(const RWTPtrOrderedVector<seqJustBases>& aLinkers,
                                    RWTValOrderedVector<int>& aMinScores);
  // The searches of the linkers, in linker order, with the linker
  // alignment scores of the settings and the minimum scores.
  static std::vector<queryWithinSubjectFinder> aLinkerFinders(const RWTPtrOrderedVector<seqJustBases>& aLinkers,
                                                              const RWTValOrderedVector<int>& aMinScores);
  // The linker search of one read (its whole bases); returns how many
  // linkers were found in it.
  static int findLinkers(const RWCString& soBases, std::vector<queryWithinSubjectFinder>& aFinders,
                         matchLinker& match);

  void filterNonPairedReadsAgainstPuc19();
  void openFastaForTrindle();
  void writeToFastaForTrindle(basesAndQualitiesAndPeaks* pRead);
  void runTrindle();
  void readTrindleOutputAndAddToDesiredReads();
  void writePhdBall(RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aReads);

 private:
  basesAndQualitiesAndPeaks* pNewRead();
  // Removes the script's two outputs and its log; with bWarn, one that
  // cannot be removed is told on standard error.
  void removeTrindleOutput(bool bWarn);
  std::vector<std::unique_ptr<basesAndQualitiesAndPeaks>> aOwnedReads_;
};

#endif
