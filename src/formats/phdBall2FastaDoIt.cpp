/*
 * Drives a whole phd-ball conversion. It opens the ball, then sets up a FASTA file together with
 * its ".qual" companion, a FASTQ file, or both. It then reads block after block until the end of
 * the ball. Each output is written under a temporary name and committed only after the last block,
 * so an exception part way through leaves no output behind.
 */
#include "phdBall2Fasta.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "fopenForReading.h"
#include "safeOutputFile.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

RWCString soCouldNotOpen(const RWCString& soFile, int nSourceLine) {
  return "could not open file " + soFile + " due to error " + soGetErrno() +
         "\nError from file phdBall2Fasta.cpp line " + RWCString((long)nSourceLine) + "\n";
}

// A failure of an output file of the conversion, in this mode's own words.
[[noreturn]] void reportConversionOutputFailure(const char* szPath, bool bOpening, int nErrno) {
  // errno is set first so that soGetErrno describes the error that was passed in.
  errno = nErrno;
  if (bOpening) throw InputDataError(soCouldNotOpen(szPath, __LINE__));
  throw SysRequestFailed("could not write file " + RWCString(szPath) + " due to error " +
                         soGetErrno() + "\n");
}

// One output file of the conversion. It is written under a temporary name
// in its own directory and takes its real name only when everything has
// been written and synced, so a failed run never leaves half a file.
class conversionOutput : public safeOutputFile {
 public:
  explicit conversionOutput(const RWCString& soPath)
      : safeOutputFile(soPath.data(), "", reportConversionOutputFailure) {}
  using safeOutputFile::write;
  void write(const RWCString& so) { safeOutputFile::write(so.data(), (size_t)so.length()); }
};

// Closes the ball however the conversion ends.
struct inputFile {
  // Closes the ball when the conversion returns or throws.
  FILE* pFile_;
  explicit inputFile(FILE* pFile) : pFile_(pFile) {}
  ~inputFile() {
    if (pFile_) fclose(pFile_);
  }
};

// The highest quality a FASTQ character can carry ('~').
const int nHighestFastqQuality = 126 - 33;

// A read of 120 bases becomes FASTA lines of 50, 50 and 20 bases. Each line has a matching line in
// the .qual file.
const int nBasesPerFastaLine = 50;

}  // namespace

// For example, qualities 20, 30 and 40 give 30. An empty read gives 0.
float phdBall2Fasta::fGetMeanQuality(const RWTValOrderedVector<int>& aQualities) {
  if (aQualities.length() == 0) return 0.0;
  float fSum = 0.0;
  for (int n = 0; n < aQualities.length(); ++n) fSum += (float)aQualities[(size_t)n];
  return fSum / (float)aQualities.length();
}

void phdBall2Fasta::doIt() {
  inputFile ball(fopenForReading(filPhdBall_.data()));
  if (!ball.pFile_) throw InputDataError(soCouldNotOpen(filPhdBall_, __LINE__));
  nLine_ = 0;

  std::unique_ptr<conversionOutput> pFasta;
  std::unique_ptr<conversionOutput> pQual;
  std::unique_ptr<conversionOutput> pFastq;
  if (!filFasta_.isNull()) {
    pFasta.reset(new conversionOutput(filFasta_));
    // For example, "reads.fa" gets its qualities in "reads.fa.qual".
    filQual_ = filFasta_ + ".qual";
    pQual.reset(new conversionOutput(filQual_));
  }
  if (!filFastq_.isNull()) pFastq.reset(new conversionOutput(filFastq_));

  bool bEndOfFile = false;
  readFirstBeginSequenceLine(ball.pFile_, bEndOfFile);
  if (bEndOfFile)
    throw InputDataError("file " + filPhdBall_ + " does not have a BEGIN_SEQUENCE line in it.\n" +
                         "Is it a phd ball???\n");

  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // With no parameter object, reads are never dropped and the threshold would be 25.
  const bool bIgnoreLowQuality = pCP && pCP->bPhdBall2FastaIgnoreLowQualityReads_;
  const float fLowestMean = pCP ? (float)pCP->nPhdBall2FastaLowestAverageQuality_ : 25.0f;

  // Capacity is reserved up front; the buffers are refilled for each block.
  RWCString soHeader((size_t)2000);
  RWCString soName((size_t)2000);
  RWCString soBases((size_t)2000);
  RWTValOrderedVector<int> aQualities(2000, "phdBall2Fasta::aQualities");
  RWCString soQualLine;

  do {
    readFileOfPhdFilesForPhdBall2Fasta(ball.pFile_, soHeader, soName, soBases, aQualities,
                                       bEndOfFile);
    if (bIgnoreLowQuality) {
      const float fMean = fGetMeanQuality(aQualities);
      // Only a mean strictly below the threshold drops a read. The continue jumps to the loop
      // test, so dropping the last block still ends the loop.
      if (fLowestMean > fMean) {
        std::cerr << "ignoring read " << soHeader.data() << " because mean quality is "
                  << (double)fMean << " which is too low" << std::endl;
        continue;
      }
    }
    const int nBases = soBases.length();
    if (pFasta) {
      pFasta->put('>');
      // The FASTA header carries the full header, while the .qual and FASTQ records carry only the
      // read name.
      pFasta->write(soHeader);
      pFasta->put('\n');
      pQual->put('>');
      pQual->write(soName);
      pQual->put('\n');
      for (int i = 0; i < nBases; i += nBasesPerFastaLine) {
        const int n = nBases - i < nBasesPerFastaLine ? nBases - i : nBasesPerFastaLine;
        pFasta->write(soBases.data() + i, (size_t)n);
        pFasta->put('\n');
        soQualLine = "";
        for (int j = i; j < i + n; ++j) {
          char szQuality[16];
          // Each quality is written with a leading space, so qualities 20 and 35 give the line "
          // 20 35".
          snprintf(szQuality, sizeof(szQuality), " %d", aQualities[(size_t)j]);
          soQualLine.append(szQuality);
        }
        soQualLine.append('\n');
        pQual->write(soQualLine);
      }
    }
    if (pFastq) {
      pFastq->put('@');
      pFastq->write(soName);
      pFastq->put('\n');
      pFastq->write(soBases);
      pFastq->write("\n+\n", 3);
      for (int j = 0; j < nBases; ++j) {
        int nQuality = aQualities[(size_t)j];
        // beyond '~' a character is no longer a FASTQ quality
        if (nQuality > nHighestFastqQuality) nQuality = nHighestFastqQuality;
        pFastq->put((char)(nQuality + 33));
      }
      pFastq->put('\n');
    }
  } while (!bEndOfFile);

  // The outputs are committed only here, after every block has been written.
  if (pFasta) {
    pFasta->commit();
    pQual->commit();
  }
  if (pFastq) pFastq->commit();
}
