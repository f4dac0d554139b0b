#ifndef CONTIGENDSCRIPTRUNS_H
#define CONTIGENDSCRIPTRUNS_H

// The repair script's runs of a -fixContigEnds run, several at once. The
// script spends seconds on each end (the assembler it runs mostly waits),
// and the ends of different contigs do not depend on each other: before
// the ends are repaired one by one, each end's reads are written and its
// script is started ahead of its turn, as many at a time as the run may
// use cores. At its turn an end takes that run's result only when it would
// give the script exactly the same arguments and the same reads (a left
// end after its right end was joined gives other reads); otherwise it runs
// the script itself. Everything the run logs, and the order of it, stays
// as when the ends run one after another; the script's own output is
// passed on at the end's turn.
//
// The scripts are helpers of the run (helperProcesses.h): each with all it
// starts ends when the run ends, however it ends. The run's work folder
// "$TMPDIR/sorvelContigEnds.<pid>.<host>.XXXXXX" holds the scripts' output
// until their turn and is the scripts' TMPDIR, so that what they leave
// there goes with it; the next run removes the folders of killed runs.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runProgramAndWait.h"
#include "runTemporaryDirectory.h"

class contigEndScriptRuns {
 public:
  // nAtOnce: how many scripts may run at the same time (at least 1)
  explicit contigEndScriptRuns(unsigned nAtOnce);
  // Ends the runs still going (no end will take them) and removes their
  // files and the work folder: nothing of them is left behind.
  ~contigEndScriptRuns();
  contigEndScriptRuns(const contigEndScriptRuns&) = delete;
  contigEndScriptRuns& operator=(const contigEndScriptRuns&) = delete;

  // An end to run ahead, in the order the ends will take them: its
  // script's argument vector, the FASTA and quality files with the texts
  // to write into them, and the stem of its temporary files.
  void add(const std::vector<std::string>& aArgv, const std::string& soFastaFile, const std::string& soFasta,
           const std::string& soQualFile, const std::string& soQual, const std::string& soStem);

  // The end's turn, before it writes its reads. true: a run ahead has
  // these arguments and these reads, and its files are in place; the
  // end's script is that run (endOfClaimed). false: there is none, or it
  // had other reads and has ended: the caller writes the reads and runs the
  // script itself (runNow).
  bool bClaim(const std::vector<std::string>& aArgv, const std::string& soFasta, const std::string& soQual);
  // Waits for the claimed run and passes its output on.
  programEnd endOfClaimed();

  // Runs the script now and waits for it, the runs ahead going on meanwhile.
  programEnd runNow(const std::vector<std::string>& aArgv);

  // The temporary files of an end are its stem with these endings.
  static const std::vector<std::string>& aTemporaryFileEndings();

  // The run's work folder ("" when it could not be made).
  const std::string& soWorkDirectory() const { return soCaptureDir_; }
  // Its name in $TMPDIR, before "<pid>.<host>.XXXXXX"; the old form of
  // the name, before six letters and digits only.
  static const char szWorkPrefix[];
  static const char szOldWorkPrefix[];

 private:
  struct run;
  void start(run& r);
  void reap(run& r, bool bBlock);
  void endNow(run& r);
  void keepGoing();
  void waitFor(run& r);

  unsigned nAtOnce_;
  std::vector<std::unique_ptr<run>> aRuns_;
  std::unordered_map<std::string, size_t> aRunOfArguments_;
  size_t nNextToStart_ = 0;
  std::vector<run*> aRunning_;  // started ahead and not yet seen to end
  run* pClaimed_ = nullptr;
  runTemporaryDirectory workDirectory_;
  std::string soCaptureDir_;  // the runs' own output, until their turn
};

#endif
