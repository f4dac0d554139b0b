#ifndef ADDNEWREADS2_H
#define ADDNEWREADS2_H

// The batch mode -addNewReadsFromPhdBall: adds reads held in phd balls,
// aligned by the comparison program region by region (a region is a stretch
// of one contig that the reads list names, or the whole assembly).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "filename.h"
#include "readLists.h"
#include "rwcstring.h"

class addNewReads;
class runTemporaryDirectory;
class targetedRead;
class Contig;
struct earlyTrindleRun;
struct earlyBallRead;

class addNewReads2 {
 public:
  std::vector<targetedRead*> aTargetedReads_;
  FileName filPhdBall_;
  FileName filPhdBallFOF_;
  FileName filAce_;
  FileName filNewAce_;
  FileName filReadsList_;
  RWCString soTrindleOutput_;
  RWCString soReadsFastaFile_;
  RWCString soContigsFastaFile_;
  RWCString soDateTime_;
  readsSortedByReadName aReadsToAdd_;
  addNewReads* pAddNewReads_ = nullptr;
  std::vector<FileName> aPhdBalls_;
  // where the files of the comparison program go while they are removed
  // afterwards (the setting to clean up is on); none: the current directory.
  // A failed run moves the files it holds into the current directory.
  std::unique_ptr<runTemporaryDirectory> pWorkDirectory_;

  ~addNewReads2();
  addNewReads2(const FileName& filAce, const FileName& filNewAce, const FileName& filReadsList,
               const FileName& filPhdBall, const FileName& filPhdBallFOF);
  // The whole run, which ends the process: with status 0, or, where it
  // fails, with status 1 and the failure reported in the log.
  [[noreturn]] void doIt();

  void whichPhdBalls();
  void readListOfTargetedReads();
  void readPhdBalls();
  void processReadsByRegion();
  void processReadsOneRegion(int nFirst, int nLast);
  void makeFastaFileOfReads(int nFirst, int nLast);
  void adjustTargetToBeOnContig(int nFirst, int nLast, Contig*& pContig);
  void makeFastaFileOfContigs(targetedRead* pFirst, Contig* pContig);
  void runTrindle();
  void parseTrindleOutput(int nFirst, int nLast);
  void adjustTrindleCoordinates(bool bNoTarget, int nRegionStart);
  void insertPadsInContigs(targetedRead* pFirst, Contig* pContig);
  void insertPadsInContigs2();
  void makeReadsThatDidNotAlignIntoTheirOwnContigs(int nFirst, int nLast);
  void reportOneRegion(targetedRead* pFirst);
  void cleanUpOneRegion();

 private:
  // the comparison program started while the assembly loads, if it was
  std::unique_ptr<earlyTrindleRun> pEarlyTrindle_;
  // the phd balls read into the listed reads while the assembly loads
  std::unique_ptr<earlyBallRead> pEarlyBalls_;

  void doItMore();
  // Starts, on a thread of its own, making the comparison program's input
  // files from the ace file and the phd balls as they are on disk, and then
  // the program, when the reads list names no region.
  void startEarlyTrindle();
  // Stops it and throws away what it made so far.
  void abandonEarlyTrindle();
  // Starts reading the phd balls into the listed reads on a thread of its
  // own; waits for it and forgets it.
  void startEarlyBallRead();
  void abandonEarlyBallRead();
  // Whether the early reading of the balls stands for the loaded assembly;
  // where it does not the listed reads are made anew.
  bool bEarlyBallReadStands();
  // a new read, without bases, for each listed read
  void makeReadsToAdd();
  // Whether the early run still stands, waiting for its thread first.
  bool bEarlyTrindleStands();
  RWCString soReadsFastaName(int nFirst, int nLast) const;
  // Whether soText is the comparison program's FASTA file of the listed
  // reads nFirst to nLast, as makeFastaFileOfReads writes it.
  bool bReadsFastaIs(int nFirst, int nLast, const std::string& soText) const;
  RWCString soContigsFastaName(const targetedRead* pFirst, const Contig* pContig) const;
  RWCString soTrindleOutputName() const;
  std::vector<std::string> aTrindleArgv() const;
  void writeFile(const RWCString& soFile, const std::string& soText, int nLine) const;
  // the directory of the temporary files with its slash, or ""
  RWCString soWorkPrefix() const;
  // After a failure: the working files written so far go from the private
  // directory into the current one, where the failure's message names them.
  void keepWorkingFilesInCurrentDirectory();
};

#endif
