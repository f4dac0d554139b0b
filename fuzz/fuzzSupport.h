#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

// What every fuzz target shares: a private project directory (edit_dir
// beside phd_dir, phdball_dir, chromat_dir and the home directory), the
// settings and tag types the program builds at start-up, and the line
// between a reader's report of bad input (expected) and everything else
// (a finding).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vek_exception.h"

// Thrown by the end-of-process hook the targets install: a start-up reader
// that would end the process ends only the input.
struct fuzzEndOfProcess {
  int nStatus;
};

// The project directory and the end-of-process hook, once per process.
void fuzzSetUpProject();
// fuzzSetUpProject, then the parameter object from the built-in settings,
// the tag-type table and the phd readers, once per process.
void fuzzSetUpProgram();

// Files of the project are named relative to its edit_dir.
std::string soFuzzPath(const std::string& soRelative);
// Writes the input to a file of the project and returns its full path.
std::string soWriteFuzzInput(const std::string& soRelative, const uint8_t* pData, size_t nSize);
void writeFuzzFile(const std::string& soRelative, const std::string& soText);

// The contents of a file of tests/data (the tests' small fixtures).
std::string soFileOfTestData(const std::string& soName);

// Whether the loads read phd files (the program's -nophd turns them off).
void setFuzzUsePhdFiles(bool bUse);

// Runs a reader on the input. A reader's reports of bad input or of a
// file it cannot use (InputDataError, SysRequestFailed) and the end of the
// process are the expected outcomes; a failed assertion or a container's
// bounds error is not caught, so that the fuzzer reports it.
template <class F>
void runFuzzReader(F f) {
  try {
    f();
  } catch (const InputDataError&) {
  } catch (const SysRequestFailed&) {
  } catch (const fuzzEndOfProcess&) {
  }
}

// A phd ball a conversion wrote must read back with the program's phd-ball
// reader (as -phdBall2Fasta reads it): a refusal is a finding, reported on
// standard error before the process aborts. A ball without an entry, or no
// file at all, is not read.
void checkPhdBallReadsBack(const std::string& soBall);

// The reads of phd data as far as an ace file needs them to name the data:
// the name and version of each block, its TIME: value and the first letter
// of each DNA line. Taken leniently, so that the reader, not this sketch,
// judges the input.
struct fuzzPhdSketch {
  std::string soName;
  int nVersion = 1;
  std::string soTime;
  std::string soBases;
};
std::vector<fuzzPhdSketch> aSketchPhdBlocks(const uint8_t* pData, size_t nSize, size_t nMaxBlocks);

// An ace file of one contig holding one read per sketch, each read's bases
// those of its phd data, every read complemented or none. The DS line of
// each read names its phd file (name.phd.version) or, for a phd ball, only
// its version; with soPhdBall (a full path) a WA item names the ball.
std::string soAceFileForPhdData(const std::vector<fuzzPhdSketch>& aReads, bool bComplemented,
                                bool bPhdFiles, const std::string& soPhdBall = "");

// Loads the project's ace file as the program does at start-up.
void loadFuzzAssembly(const std::string& soRelative);

#endif
