#ifndef TARVEX2PHDBALL_H
#define TARVEX2PHDBALL_H

// -tarvex2PhdBall: the read pairs of the read mapper tarvex's output files
// that cover the desired locations of a locations file become phd-ball
// entries (one ball per location, or one ball), listed in a phd-ball FOF;
// or their alignment lines are copied to each location's own file; or, with
// sorvel.tarvex2PhdBallCalculateNewLocationsFile, the read depth over each
// location is written as a ".new" locations file. The mapper aligned the
// reads to a concatenation of the chromosomes; each output file's header
// lists where each chromosome lies in it.
//
// Mapper output file: a line beginning with "S" holding "max used read
// length N,"; a line beginning with ".cref file:"; a line beginning with
// "# Run date:time " followed by the chromosome list (">name  COORDS:a-b"
// entries); a line "START_ALIGNMENTS n"; then one line per read pair (7
// tokens for a single read, 13 for a pair: pair name, -, read 1's two
// alignment coordinates (the second below the first for a reverse read),
// its genomic position (0: unmapped), its encoded alignment string (see
// soDecodeTarvexBases.h, type 2) and its qualities (one character per
// column, quality + 33), -, and the same five for read 2), up to
// "END_ALIGNMENTS". Lines are read whole and every field is checked before
// it is used.
//
// -tarvex2Ace drives the same object with an owner (tarvexReadAdder): one
// phd ball, and each selected mapped read handed to the owner for the
// contig that stands for its window.

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "conversionFiles.h"
#include "desiredLocation.h"
#include "filename.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Assembly;
class Contig;
class outputsNamedTogether;

// The receiver of the reads a -tarvex2Ace run places.
class tarvexReadAdder {
 public:
  virtual ~tarvexReadAdder() = default;
  virtual Assembly* pGetAssembly() = 0;
  virtual void addTarvexRead(const RWCString& soReadName, bool bComplemented, const RWCString& soGappedRead,
                             const RWCString& soGappedGenomic, const RWCString& soBases,
                             const RWTValOrderedVector<int>& aQualities, Contig* pContig, int nUnpaddedStart,
                             int nUnpaddedEnd, int nPaddedStart, const RWCString& soTime) = 0;
};

class tarvex2PhdBall {
 public:
  tarvex2PhdBall(const FileName& filFileOfTarvexFiles, const FileName& filLocations, const FileName& filPhdBallFOF);
  ~tarvex2PhdBall();
  tarvex2PhdBall(const tarvex2PhdBall&) = delete;
  tarvex2PhdBall& operator=(const tarvex2PhdBall&) = delete;

  void setOwner(tarvexReadAdder* pOwner) { pOwner_ = pOwner; }
  void doIt();
  // With an owner, doIt() leaves the ball and the list whole but without
  // their names, for they belong with the ace file that names the ball: the
  // owner gives them their names right before it writes that file
  // (nameOutputsBefore), says when it is written (lastFileWritten), and
  // takes them away again when it could not be written
  // (takeAwayOutputs), so that no ball is left that no ace file names.
  void nameOutputsBefore(const FileName& filLastFile);
  void lastFileWritten();
  void takeAwayOutputs();
  void searchOneTarvexFile(const FileName& filTarvexFile);

  // The locations file, and the positions of the locations.
  void parseLocationsFile();
  long lConvertToGenomic(const RWCString& soChromosome, long l1Position);
  void setGenomicLocationsOfDesiredLocations();
  void checkThatLocationsDoNotOverlap();
  void setReadDepthArrays();
  void writeNewLocationsFile();

  // One alignment line.
  void parseTarvexLineCrudely();
  void parseTarvexLineFinely();
  void considerEachSnpForThisReadPair(bool& bSaved);
  bool bAlleleOK(desiredLocation* pDL, char cRead, char cAllele);
  void saveReadPair(int nLocation);

  // -tarvex2Ace: contigs of the open assembly matched to the windows.
  void setDesiredLocationsContigs();
  void getContigAndPos(int nLocation, long lFirst, long lLast, Contig*& pContig, int& nUnpaddedStart,
                       int& nUnpaddedEnd, int& nPaddedStart);
  bool bDoesIntervalIntersectAnyDesiredLocation(long lFirst, long lLast, int& nLocation);

  // the locations in genomic order (after the first mapper output file)
  std::vector<std::unique_ptr<desiredLocation>> aDesiredLocations_;
  RWCString soLine_;  // the alignment line being looked at, without its line end

 private:
  friend class tarvex2PhdBallTest;
  int nFirstLocationNotAfter(long lGenomic) const;
  bool bReadReaches(int nRead, long lGenomic) const;
  void writeReadToPhdBall(int nLocation, const RWCString& soReadName, const RWCString& soBases,
                          const RWTValOrderedVector<int>& aQualities, char cRead);
  void writePhdBallFOF(desiredLocation* pDL);
  // drops every output file it holds (named or not)
  void releaseOutputs();
  // the location's own file, open for writing
  conversionOutput& locationFile(desiredLocation* pDL, bool bHeader);
  void convertQualities(const RWCString& soQualities, RWTValOrderedVector<int>& aQualities);
  void countDepth(desiredLocation* pDL, long lLeft, long lRight);
  void saveRead(int nLocation, char cRead, const RWCString& soName, const RWCString& soBases,
                const RWTValOrderedVector<int>& aQualities);
  [[noreturn]] void lineError(const RWCString& soWhat, int nSourceLine);

  FileName filFileOfTarvexFiles_;
  FileName filLocations_;
  FileName filPhdBallFOF_;
  // the list of balls and the new locations file take their names whole at the end
  std::unique_ptr<conversionOutput> pPhdBallFOFOutput_;
  FILE* pPhdBallFOF_ = nullptr;
  FileName filCurrentTarvexFile_;
  long lCurrentLine_ = 0;
  bool bDesiredLocationsContigsSet_ = false;
  std::unique_ptr<conversionOutput> pNewLocationsOutput_;
  FILE* pNewLocationsFile_ = nullptr;
  bool bChromosomesSet_ = false;
  std::vector<RWCString> aChromosomeNames_;
  std::vector<long> aChromosomeStarts_;
  std::vector<long> aChromosomeEnds_;
  RWCString soLastChromosome_ = "not-a-chromosome-name";
  int nLastChromosome_ = -1;
  RWCString soTime_;
  RWCString soDate_;
  long lPairsSaved_ = 0;
  bool bSingleBall_ = false;
  tarvexReadAdder* pOwner_ = nullptr;
  std::unique_ptr<conversionOutput> pSinglePhdBall_;
  FileName filSinglePhdBall_;
  // where a note is kept while the files are named (see outputsNamedTogether)
  RWCString soNoteDirectory_;
  // the files of the run, to be named together, and whether they have been
  std::unique_ptr<outputsNamedTogether> pNaming_;
  bool bOutputsNamed_ = false;
  // the locations whose files are open, the longest open first, and those
  // that have files, in the order the files were made
  std::deque<desiredLocation*> aOpenLocationFiles_;
  std::vector<desiredLocation*> aLocationsWithFiles_;

  // the current alignment line
  RWCString soPairName_;
  int n1Read1Coord1_ = 0, n1Read2Coord1_ = 0, n1Read1Coord2_ = 0, n1Read2Coord2_ = 0;
  long lGenomicRead1_ = 0, lGenomicRead2_ = 0;
  long lReachRead1_ = 0, lReachRead2_ = 0;
  long lGenomicRightRead1_ = 0, lGenomicRightRead2_ = 0;
  RWCString soEncodedRead1_, soEncodedRead2_, soQualitiesRead1_, soQualitiesRead2_;
  bool bPair_ = false;
  long lFurthestReach_ = 0;
  RWCString soDecodedBasesRead1_, soDecodedBasesRead2_;
  RWCString soDecodedGenomicRead1_, soDecodedGenomicRead2_;
  bool bFinelyParsed_ = false;
  std::string sEntry_;
};

#endif
