/*
 * Builds the four integer trace channels and the chromatogram's own called bases for one read. The
 * TraceFile constructor asks filFindChromat for a file, or for made-up traces. The file may be the
 * read's chromatogram, a copy that soUncompress inflates into a fresh private directory, or the
 * output of a fetching program. The file is parsed by readData, checked against the phd file's
 * trace range, and turned into channel vectors by copyChromatogram. A chromatCopy deletes any
 * temporary copy on every exit. createFakeTraces draws peaks from the read's bases and qualities,
 * complementTracesAndABICalledBases turns everything to the other strand, and
 * installTraceFileHooks puts these behind the model's hooks.
 */
#include "tracefile.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <vector>

#include "baseTables.h"
#include "chromatData.h"
#include "fragment.h"
#include "locatedFragment.h"
#include "modelHooks.h"
#include "modelServices.h"
#include "readData.h"
#include "runProgramAndWait.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Made-up traces: no trace range this large is made up (16 bytes a point).
const long long llMaximumFakePoints = 16LL * 1000 * 1000;
// An uncompressed chromatogram larger than this is refused.
const long long llMaximumUncompressedBytes = 1LL << 30;

// Sample k lands at peak + nPeakShapeStart + k, so for a height h the points peak-1, peak, peak+1
// and peak+2 get 2.5h, 10h, 10h and 2.5h, and the other eight stay 0.
const float afPeakShape[12] = {0, 0, 0, 0, 2.5f, 10, 10, 2.5f, 0, 0, 0, 0};
const int nPeakShapeStart = -5;  // the shape's first point, counted from the peak
// Made-up peak i (1-based) sits at nFakeSpacing*i - 1, that is 11, 23, 35, and so on.
const int nFakeSpacing = 12;

// Text appended to error messages; callers pass __LINE__ so the message names where it was raised.
RWCString soLocation(int nLine) {
  return RWCString("(File 'tracefile.cpp', line ") + RWCString((long)nLine) + ")";
}

// Asserts that the global parameter object exists, so callers can dereference the result directly.
sorvelParameters* pParameters() {
  sorvelParameters* pCP = sorvelParameters::pGetSorvelParameters();
  VEK_ASSERT(pCP);
  return pCP;
}

// A copy of a chromatogram made for one read (uncompressed or fetched): it
// is removed, with the private directory it may lie in, on every way out.
class chromatCopy {
 public:
  // bRemove false with an empty directory makes remove() do nothing, which is the case for a
  // chromatogram that is the user's own file or for made-up traces with an empty name.
  chromatCopy(const FileName& filFile, bool bRemove, const RWCString& soPrivateDirectory)
      : filFile_(filFile), bRemove_(bRemove), soPrivateDirectory_(soPrivateDirectory) {}
  ~chromatCopy() { remove(); }
  chromatCopy(const chromatCopy&) = delete;
  chromatCopy& operator=(const chromatCopy&) = delete;
  // Can be called early and then again by the destructor: clearing the flag and the directory
  // makes the second call a no-op. The file is unlinked before rmdir because rmdir only removes an
  // empty directory.
  void remove() {
    if (bRemove_) unlink(filFile_.data());
    if (!soPrivateDirectory_.isNull()) rmdir(soPrivateDirectory_.data());
    bRemove_ = false;
    soPrivateDirectory_ = "";
  }

 private:
  FileName filFile_;
  bool bRemove_;
  RWCString soPrivateDirectory_;
};

// Lets unique_ptr free the readData record through freeChromatData, including when the constructor
// throws after reading.
struct chromatRecordRelease {
  void operator()(ChromatData* p) const { freeChromatData(p); }
};

// The compressed file into the target, in this process. An empty text on
// success, otherwise what went wrong.
RWCString soUncompress(const FileName& filCompressed, const FileName& filTarget) {
  // gzopen also opens a file that is not gzip data, in transparent mode, which is why gzdirect is
  // checked inside the loop.
  gzFile gz = gzopen(filCompressed.data(), "rb");
  if (!gz) return RWCString("cannot open it: ") + strerror(errno);
  // The "x" mode makes fopen fail rather than overwrite a file that already exists at the target.
  FILE* pOut = fopen(filTarget.data(), "wbx");
  if (!pOut) {
    const RWCString so = RWCString("cannot create ") + filTarget + ": " + strerror(errno);
    gzclose(gz);
    return so;
  }
  RWCString soError;
  std::vector<char> aBuffer(1 << 16);
  long long llTotal = 0;
  for (;;) {
    // gzread gives the number of bytes inflated, 0 at the end of the stream and a negative value
    // on error.
    const int n = gzread(gz, aBuffer.data(), (unsigned)aBuffer.size());
    if (n < 0) {
      int nErr = 0;
      soError = RWCString("it is not a readable compressed file: ") + gzerror(gz, &nErr);
      break;
    }
    if (n == 0) {
      // a stream cut short ends without a read error, but zlib notes it
      int nErr = Z_OK;
      const char* szError = gzerror(gz, &nErr);
      if (nErr != Z_OK) soError = RWCString("it is not a readable compressed file: ") + szError;
      break;
    }
    // This is checked before anything is written, so a plain file is refused at its first block
    // and leaves the target empty.
    if (gzdirect(gz)) {
      // zlib would pass on bytes that are not compressed data as they are
      soError = "it is not a compressed file";
      break;
    }
    llTotal += n;
    // The running total is checked before the block is written, so the block that crosses 2^30
    // bytes is never written.
    if (llTotal > llMaximumUncompressedBytes) {
      soError = "it uncompresses to more than 1 GB, which is no chromatogram";
      break;
    }
    if (fwrite(aBuffer.data(), 1, (size_t)n, pOut) != (size_t)n) {
      soError = RWCString("cannot write ") + filTarget + ": " + strerror(errno);
      break;
    }
  }
  gzclose(gz);
  // fclose can report a failed buffered write. It is reported only when no earlier error was
  // recorded, so the first cause is the one returned.
  if (fclose(pOut) != 0 && soError.isNull())
    soError = RWCString("cannot write ") + filTarget + ": " + strerror(errno);
  return soError;
}

// For example, nClamp(-3, 0, 99) gives 0 and nClamp(150, 0, 99) gives 99; llLow must not exceed
// llHigh.
int nClamp(long long ll, long long llLow, long long llHigh) {
  return (int)(ll < llLow ? llLow : (ll > llHigh ? llHigh : ll));
}

// A trace value as stored: truncated toward zero, never below 0 (the
// channels hold unsigned values) nor above the largest int.
unsigned int uTraceValue(double d) {
  // NaN fails every comparison, so !(d > 0) catches it together with 0 and negatives. For example,
  // 1234.9 becomes 1234, -0.5 becomes 0, and 3e9 becomes INT_MAX.
  if (!(d > 0)) return 0;  // negative values and NaN
  if (d >= (double)INT_MAX) return (unsigned int)INT_MAX;
  return (unsigned int)d;
}

// Because the value is capped at INT_MAX, the cast back to int keeps it unchanged.
int nTraceExtreme(double d) { return (int)uTraceValue(d); }

}  // namespace

char cConvertFromABI(char c) { return c == '-' ? 'N' : c; }

bool bErrorMessageIfNoPhd() {
  if (pParameters()->bUsePhdFiles_) return false;
  modelPopupErrorMessage("You brought this up -nophd so you can't bring up traces");
  return true;
}

TraceFile::TraceFile(Fragment* pFragment, bool bFlag)
    : pTraceA_(nullptr),
      pTraceC_(nullptr),
      pTraceT_(nullptr),
      pTraceG_(nullptr),
      seqABICalledBases_(pFragment->soName_),
      nNumberOfPoints_(0),
      pFragment_(pFragment),
      nMinTraceValue_(0),
      nMaxTraceValue_(0) {
  // The trace range stays 0..0 until copyChromatogram or createFakeTraces sets the real one.
  seqABICalledBases_.nTraceArrayMinIndex_ = 0;
  seqABICalledBases_.nTraceArrayMaxIndex_ = 0;
  if (!pParameters()->bUsePhdFiles_)
    throw InputDataError("You brought this up -nophd so you can't bring up traces");

  bool bRemoveAfterReading = false;
  bool bMakeFakeTraces = false;
  RWCString soPrivateDirectory;
  const FileName filChromat =
      filFindChromat(bRemoveAfterReading, bMakeFakeTraces, &soPrivateDirectory);
  // Made right after the lookup, so a fetched or uncompressed copy is deleted however the
  // constructor ends. For an empty name the copy object holds nothing to delete.
  chromatCopy copy(filChromat, bRemoveAfterReading, soPrivateDirectory);
  if (filChromat.isNull())
    std::cerr << "filFindChromat returned null" << std::endl;
  else
    std::cerr << "filFindChromat returned " << filChromat << std::endl;

  // Made-up traces never touch readData. The return also skips the complement step below.
  if (bMakeFakeTraces) {
    createFakeTraces();
    return;
  }

  int nStatus = 0;
  ChromatData* pRaw = readData(filChromat.data(), &nStatus);
  if (!pRaw)
    throw SysRequestFailed(RWCString("Unable to open chromatogram file ") + filChromat, true);
  std::unique_ptr<ChromatData, chromatRecordRelease> pData(pRaw);

  // The phd range is inclusive: indexes 0..9999 mean 10000 points. The count is computed in long
  // long so extreme indexes cannot overflow int.
  if (pFragment_->bPHDHasTraceArrayIndexes_) {
    const long long llRange =
        (long long)pFragment_->nTraceArrayMaxIndex_ - pFragment_->nTraceArrayMinIndex_ + 1;
    if (pData->numPoints != llRange) {
      const RWCString soMessage =
          RWCString("Sorry--the chromatogram file ") + filChromat + " has " +
          RWCString((long)pData->numPoints) + " trace array points while the phd file " +
          pFragment_->soPHDFilename_ + " was made from a chromatogram with " +
          RWCString((long)llRange) +
          ".  This means that someone overwrote the original chromatogram file.   Check the "
          "file dates on the chromatogram file and the phd file.  To correct this, I would "
          "suggest deleting the phd file and running the ombryQuelp script again.  To prevent "
          "this from happening again, find out who/why the chromatogram was switched.  Sorry.\n";
      std::cout << soMessage << std::flush;
      throw InputDataError(soMessage);
    }
  }
  // The whole file is now in memory, so the temporary copy and its directory go before the
  // remaining checks and the copy into channels.
  copy.remove();
  // At least one point is required because copyChromatogram clamps peak positions to 0..nPoints-1.
  if (pData->numPoints < 1)
    throw InputDataError(RWCString("Analysis file contains 0 points") + filChromat);

  copyChromatogram(pData.get());
  // Complemented reads are shown on the opposite strand, so the chromatogram's channels and calls
  // are flipped to match.
  if (pFragment_->bComplemented_) complementTracesAndABICalledBases();
}

void TraceFile::copyChromatogram(ChromatData* pData) {
  const int nPoints = pData->numPoints;
  // A negative base count is treated as no bases.
  const int nBases = pData->numBases > 0 ? pData->numBases : 0;
  seqABICalledBases_.increaseMaxLengthIfNecessary(nBases);
  seqABICalledBases_.createPointPosArray(pFragment_->bPHDHasTraceArrayIndexes_,
                                         pFragment_->nTraceArrayMaxIndex_, (unsigned long)nBases,
                                         false);
  for (int i = 0; i < nBases; ++i) {
    Ntide nt(cConvertFromABI(pData->base[i]), 0);
    nt.initQualFromChar(nt.cBase_);
    seqABICalledBases_.appendNtide(nt);
    // a peak outside the trace cannot be shown: it is kept at the trace's end
    seqABICalledBases_.appendPointPos(nClamp(pData->basePos[i], 0, nPoints - 1));
  }

  nNumberOfPoints_ = nPoints;
  seqABICalledBases_.nTraceArrayMinIndex_ = 0;
  seqABICalledBases_.nTraceArrayMaxIndex_ = nPoints - 1;
  const bool bESD = pData->type == nChromatESD || pData->type == nChromatESDExtended;
  // ESD values are scaled by 1000 before truncation, so 0.4567 is stored as 456. Other formats are
  // kept as they are.
  const double dScale = bESD ? 1000.0 : 1.0;
  // negative values (ESD floats) are kept at 0, and so is the minimum
  nMaxTraceValue_ = nTraceExtreme(pData->maxTraceValue * dScale);
  nMinTraceValue_ = nTraceExtreme(pData->minTraceValue * dScale);

  // The channels stay in unique_ptrs while they are filled, so an exception frees the ones already
  // built. The members receive them only once all four are complete.
  std::unique_ptr<RWTValOrderedVector<unsigned int>> apChannels[4];
  const char* aszNames[4] = {"TraceFile::pTraceA_", "TraceFile::pTraceC_", "TraceFile::pTraceG_",
                             "TraceFile::pTraceT_"};
  // Channel c of pData->trace goes to A, C, G and T in that order, as the names and the releases
  // below show.
  for (int c = 0; c < 4; ++c) {
    apChannels[c].reset(new RWTValOrderedVector<unsigned int>((size_t)nPoints, aszNames[c]));
    RWTValOrderedVector<unsigned int>& a = *apChannels[c];
    const double* pTrace = pData->trace[c];
    for (int i = 0; i < nPoints; ++i) a.append(uTraceValue(pTrace[i] * dScale));
  }
  pTraceA_ = apChannels[0].release();
  pTraceC_ = apChannels[1].release();
  pTraceG_ = apChannels[2].release();
  pTraceT_ = apChannels[3].release();
}

// Each member is either null or a vector this object owns; deleting a null pointer does nothing.
TraceFile::~TraceFile() {
  delete pTraceA_;
  delete pTraceC_;
  delete pTraceT_;
  delete pTraceG_;
}

// The program runs from a word list: the setting's words with the chromatogram name appended.
// soCommand only serves the log and the error. A nonzero status throws. On success the file is
// expected in the uncompressed-chromatogram directory and is marked for removal.
FileName TraceFile::filRunProgramToGetChromat(bool& bRemoveAfterReading) {
  sorvelParameters* pCP = pParameters();
  const RWCString& soChromat = pFragment_->soChromatFilename_;
  const RWCString soCommand = RWCString(pCP->filProgramToRunToGetChromats_) + " " + soChromat;
  std::cerr << "to get chromat of read, about to run: " << soCommand << std::endl;
  std::vector<std::string> aArgv =
      aWordsOfProgramSetting(std::string(pCP->filProgramToRunToGetChromats_.data()));
  aArgv.push_back(std::string(soChromat.data()));
  if (nRunProgramAndWait(aArgv) != 0)
    throw SysRequestFailed(RWCString("Unable to get chromat file using command ") + soCommand);
  bRemoveAfterReading = true;
  return FileName(pCP->soUncompressedChromatDirectory_ + "/" + soChromat);
}

// Sources are tried in order: a forced fetch when the setting is "true"; the file in the model's
// chromatogram directory; the same name with the compressed extension; the 454 program; Solexa
// made-up traces; a fetch when the setting is "last"; and made-up traces when allowed. Anything
// else throws.
FileName TraceFile::filFindChromat(bool& bRemoveAfterReading, bool& bMakeFakeTraces,
                                   RWCString* psoPrivateDirectory) {
  sorvelParameters* pCP = pParameters();
  bMakeFakeTraces = false;
  bRemoveAfterReading = false;
  const RWCString soChromat = pFragment_->soChromatFilename_;
  if (soChromat.isNull())
    std::cerr << "filGetChromatFilename is null" << std::endl;
  else
    std::cerr << "filGetChromatFilename: " << soChromat << std::endl;

  if (pCP->soAlwaysRunProgramToGetChromats_ == "true")
    return filRunProgramToGetChromat(bRemoveAfterReading);

  // Built even for an empty name, because the final error message quotes it.
  const FileName filCandidate(soModelChromatDirectory() + "/" + soChromat);
  if (!soChromat.isNull()) {
    if (filCandidate.bFileByThisNameExists()) {
      std::cerr << "found file " << filCandidate << std::endl;
      return filCandidate;
    }
    const FileName filCompressed(filCandidate + pCP->soCompressedChromatExtension_);
    if (filCompressed.bFileByThisNameExists()) {
      // uncompressed in this process into a directory of its own, so that
      // no other file of that name is touched
      RWCString soTemplate = pCP->soUncompressedChromatDirectory_ + "/sorvelChromatXXXXXX";
      // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated
      // copy, hence length() + 1.
      std::vector<char> aTemplate(soTemplate.data(), soTemplate.data() + soTemplate.length() + 1);
      if (!mkdtemp(aTemplate.data()))
        throw SysRequestFailed(RWCString("Unable to uncompress analysis file ") + filCompressed +
                                   " because no directory could be made in " +
                                   pCP->soUncompressedChromatDirectory_,
                               true);
      const RWCString soDirectory(aTemplate.data());
      // The copy keeps the uncompressed base name, so readData sees the same file name it would
      // have read directly.
      const FileName filTarget(soDirectory + "/" + filCandidate.soGetBasename());
      std::cerr << "to uncompress chromatogram, uncompressing " << filCompressed << " into "
                << filTarget << std::endl;
      const RWCString soError = soUncompress(filCompressed, filTarget);
      if (!soError.isNull()) {
        // A failed uncompress may leave a partial file. It is unlinked first so that rmdir can
        // remove the then-empty directory.
        unlink(filTarget.data());
        rmdir(soDirectory.data());
        throw SysRequestFailed(RWCString("Unable to uncompress analysis file ") + filCompressed +
                               " because " + soError);
      }
      bRemoveAfterReading = true;
      if (psoPrivateDirectory) *psoPrivateDirectory = soDirectory;
      return filTarget;
    }
  }

  if (pFragment_->soChemistry_ == "454" || pFragment_->soCallMethod_ == "454") {
    const RWCString soProgram = pCP->filProgramToRunToGetChromatsOf454Reads_;
    // With no program set, only a message is printed and the search goes on to the Solexa, "last"
    // and made-up-trace steps.
    if (soProgram.isNull()) {
      std::cout << "This is a 454 read but sorvelrc parameter "
                   "sorvel.programToRunToGetChromatsOf454Reads is not set so can't bring up traces"
                << std::endl;
    } else {
      const RWCString soCommand = soProgram + " " + soChromat;
      std::cerr << "to get chromat of 454 read, about to run: " << soCommand << std::endl;
      std::vector<std::string> aArgv = aWordsOfProgramSetting(std::string(soProgram.data()));
      aArgv.push_back(std::string(soChromat.data()));
      if (nRunProgramAndWait(aArgv) == 0) {
        bRemoveAfterReading = true;
        return FileName(pCP->fil454glimberDirectory_ + "/" + soChromat);
      }
      // the sff form is word:word:word
      const int nFirst = soChromat.first(':');
      bool bSffForm = false;
      if (nFirst >= 0 && nFirst + 1 < (int)soChromat.length()) {
        const char* pSecond = strchr(soChromat.data() + nFirst + 1, ':');
        bSffForm = pSecond != nullptr;
      }
      RWCString soMessage = RWCString("Unable to make trace for 454 read using ") + soCommand;
      if (!bSffForm)
        soMessage += RWCString(
                         "  For sorvel to be able to use glimber to create a trace, sorvel must "
                         "be able to find the sff file.  This is given in the CHROMAT_FILE: line "
                         "and must look like this example:  sff:reads.sff:EBE03TV04IHLTF where "
                         "reads.sff is the name of the sff file and EBE03TV04IHLTF is the read "
                         "name.  Instead, the CHROMAT_FILE: field has ") +
                     soChromat;
      else
        soMessage +=
            " If you have put glimber somewhere else, use sorvelrc parameter "
            "sorvel.programToRunToGetChromatsOf454Reads: (full path)";
      soMessage += "\n";
      throw InputDataError(soMessage);
    }
  }

  if (pFragment_->soChemistry_ == "solexa") {
    if (pCP->bCreateFakeChromatsForSolexaReads_) {
      bMakeFakeTraces = true;
      return FileName();
    }
    throw InputDataError(
        RWCString("this is a solexa read and you have specified "
                  "sorvel.createFakeChromatsForSolexeReads: false so you cannot bring up fake "
                  "traces\n") +
        soLocation(__LINE__));
  }

  // Unlike "true", "last" fetches only after the local, compressed, 454 and Solexa steps have
  // found nothing.
  if (pCP->soAlwaysRunProgramToGetChromats_ == "last")
    return filRunProgramToGetChromat(bRemoveAfterReading);

  if (pCP->bCreateFakeTracesWhenNeeded_) {
    bMakeFakeTraces = true;
    return FileName();
  }

  // An empty name and a name that was not found throw different explanations.
  if (soChromat.isNull())
    throw InputDataError(
        RWCString("warning:  filChromatFile_ is null.  DS line probably contains no "
                  "CHROMAT_FILE: entry.  So this is problem not a Sanger read.  If you want to "
                  "edit this read, why are you specifying sorvelrc resource "
                  "sorvel.createFakeTracesWhenNeeded: false in your sorvelrc file?  Eliminate "
                  "this line and you will be able to edit this read\n") +
        soLocation(__LINE__));
  throw InputDataError(RWCString("warning:  can't find filChromatFile_ = ") + soChromat + " in " +
                       filCandidate + "\n" + soLocation(__LINE__));
}

// Reachable only through pMadeUpFor via the private tag type. It skips the -nophd check and the
// chromatogram search, and goes straight to made-up traces.
TraceFile::TraceFile(Fragment* pFragment, madeUp)
    : pTraceA_(nullptr),
      pTraceC_(nullptr),
      pTraceT_(nullptr),
      pTraceG_(nullptr),
      seqABICalledBases_(pFragment->soName_),
      nNumberOfPoints_(0),
      pFragment_(pFragment),
      nMinTraceValue_(0),
      nMaxTraceValue_(0) {
  seqABICalledBases_.nTraceArrayMinIndex_ = 0;
  seqABICalledBases_.nTraceArrayMaxIndex_ = 0;
  createFakeTraces();
}

TraceFile* TraceFile::pMadeUpFor(Fragment* pFragment) { return new TraceFile(pFragment, madeUp()); }

void TraceFile::createFakeTraces() {
  Fragment* pRead = pFragment_;
  const int nLength = pRead->length();
  // A complemented read whose phd file gave no trace range holds its peaks
  // counted back from 0 until the traces give the range
  // (Fragment::fixFragmentPointPositions then adds the last point).
  const bool bCountedBack = pRead->bComplemented_ && !pRead->bPHDHasTraceArrayIndexes_;
  // The read's own peaks are used only when they are marked as in use and there is one per base.
  const bool bHasPeaks = pRead->cWhichPeakPositionsAreUsed_ != 'n' &&
                         pRead->nGetNumberOfPointPositions() == nLength;

  // The traces are made around the read's own peaks when it has them, so
  // that its peak positions, trace range and flags stay what a later save
  // writes; only a read without peaks gets made-up ones, 12 points apart.
  long long llPoints = 0;
  int nSpacing = nFakeSpacing;
  if (pRead->bPHDHasTraceArrayIndexes_) {
    llPoints = (long long)pRead->nTraceArrayMaxIndex_ - pRead->nTraceArrayMinIndex_ + 1;
    // A trace range too short for 12-point spacing narrows the spacing instead. For example, 100
    // bases in 600 points gives 600 < 1212, so spacing max(1, 600/101) = 5 and peaks at 4, 9, ...,
    // 499.
    if (!bHasPeaks && llPoints < (long long)nFakeSpacing * nLength + nFakeSpacing)
      nSpacing = (int)std::max(1LL, llPoints / ((long long)nLength + 1));
  } else if (bHasPeaks) {
    long long llLast = 0;
    // Counted-back peaks are 0 or negative, so their negation is the distance from the end. For
    // example, a furthest peak of 950 gives 950 + 12 + 1 = 963 points.
    for (int i = 1; i <= nLength; ++i) {
      const long long ll = pRead->nGetPointPos(i);
      llLast = std::max(llLast, bCountedBack ? -ll : ll);
    }
    llPoints = llLast + nFakeSpacing + 1;
  } else {
    // For example, 100 bases give 1212 points, with the last made-up peak at 1199.
    llPoints = (long long)nFakeSpacing * nLength + nFakeSpacing;
  }
  // Checked before any channel is allocated.
  if (llPoints > llMaximumFakePoints)
    throw InputDataError(RWCString("Read ") + pRead->soName_ + " would need made-up traces of " +
                         RWCString((long)llPoints) +
                         " points, which is more than any chromatogram holds");
  // An empty read, or a phd range whose maximum lies below its minimum, still gets one point, so
  // the channels and nPoints - 1 stay valid.
  if (llPoints < 1) llPoints = 1;
  const int nPoints = (int)llPoints;
  // Adding nShift turns a counted-back position into an array index. For example, with 963 points
  // a stored -950 becomes 12.
  const int nShift = bCountedBack ? nPoints - 1 : 0;

  std::vector<int> anPeak((size_t)nLength);
  if (bHasPeaks) {
    for (int i = 1; i <= nLength; ++i) anPeak[i - 1] = pRead->nGetPointPos(i) + nShift;
  } else {
    // New peaks are stored minus nShift, so a counted-back read keeps its convention until the
    // later fixup.
    pRead->createPointPosArray(true, nPoints - 1, (unsigned long)nLength, true);
    for (int i = 1; i <= nLength; ++i) {
      // Capped at the last point when the spacing times the base number would run past the trace.
      anPeak[i - 1] = std::min(nSpacing * i - 1, nPoints - 1);
      pRead->setPointPos(i, anPeak[i - 1] - nShift);
    }
    pRead->bPeakPositionsMadeUp_ = true;
    Sequence* pCalls = pRead->pSeqOmbryCalledBases_;
    // The read's ombry-called bases get the same made-up spacing, but only when they have no peak
    // positions in use.
    if (pCalls && pCalls->cWhichPeakPositionsAreUsed_ == 'n') {
      const int nCalls = pCalls->length();
      pCalls->createPointPosArray(true, nPoints - 1, (unsigned long)nCalls, true);
      for (int i = 1; i <= nCalls; ++i)
        pCalls->setPointPos(i, std::min(nSpacing * i - 1, nPoints - 1) - nShift);
    }
  }
  if (LocatedFragment* pLocated = dynamic_cast<LocatedFragment*>(pRead))
    pLocated->bFakeTraces_ = true;

  std::unique_ptr<RWTValOrderedVector<unsigned int>> apChannels[4];
  const char* aszNames[4] = {"TraceFile::pTraceA_", "TraceFile::pTraceC_", "TraceFile::pTraceG_",
                             "TraceFile::pTraceT_"};
  for (int c = 0; c < 4; ++c) {
    apChannels[c].reset(new RWTValOrderedVector<unsigned int>((size_t)nPoints, aszNames[c]));
    // Every channel is filled with zeros to its full length first, so the peak loop can index any
    // point.
    apChannels[c]->increaseCurrentLength((size_t)nPoints, 0u);
  }
  for (int i = 1; i <= nLength; ++i) {
    const Ntide& nt = (*pRead)[i];
    // The result is an index into apChannels, whose A, C, G, T order is fixed by the releases
    // below.
    const int nChannel = nNumberFromBase[(unsigned char)nt.cBase_];
    const int nHeight = nQualityForArithmetic(nt.ucQuality_);
    RWTValOrderedVector<unsigned int>& a = *apChannels[nChannel];
    for (int k = 0; k < 12; ++k) {
      const long long llPoint = (long long)anPeak[i - 1] + nPeakShapeStart + k;
      // Shape samples that fall before point 0 or past the last point are dropped.
      if (llPoint < 0 || llPoint >= nPoints) continue;
      const unsigned int uValue = (unsigned int)(int)((float)nHeight * afPeakShape[k]);
      // neighbouring peaks closer than the shape keep the taller value
      if (uValue > a[(size_t)llPoint]) a[(size_t)llPoint] = uValue;
    }
  }
  pTraceA_ = apChannels[0].release();
  pTraceC_ = apChannels[1].release();
  pTraceG_ = apChannels[2].release();
  pTraceT_ = apChannels[3].release();
  nNumberOfPoints_ = nPoints;
  // The display range is fixed at 0..1000 rather than taken from the heights just drawn.
  nMaxTraceValue_ = 1000;
  nMinTraceValue_ = 0;
}

int TraceFile::nGetTraceValue(char cBase, int nPoint) const {
  const RWTValOrderedVector<unsigned int>* pChannel = nullptr;
  // The cast to unsigned char keeps toupper defined for negative char values. Any letter other
  // than A, C, G or T fails the assertion. nPoint must lie in 0..nNumberOfPoints_-1.
  switch (toupper((unsigned char)cBase)) {
    case 'A': pChannel = pTraceA_; break;
    case 'C': pChannel = pTraceC_; break;
    case 'G': pChannel = pTraceG_; break;
    case 'T': pChannel = pTraceT_; break;
    default: VEK_ASSERT(false);
  }
  return (int)(*pChannel)[(size_t)(long)nPoint];
}

void TraceFile::complementTracesAndABICalledBases() {
  seqABICalledBases_.complementSequence();
  // Complementing swaps A with T and C with G, and reversal maps point i to n-1-i; the two steps
  // commute. Null channels are skipped.
  std::swap(pTraceA_, pTraceT_);
  std::swap(pTraceC_, pTraceG_);
  for (RWTValOrderedVector<unsigned int>* p : {pTraceA_, pTraceC_, pTraceG_, pTraceT_})
    if (p) p->reverseElementOrder();
}

void installTraceFileHooks() {
  modelHooks& hooks = getModelHooks();
  hooks.pfnMakeTraceFile = [](Fragment* pFragment, bool bFlag) {
    return new TraceFile(pFragment, bFlag);
  };
  hooks.pfnDeleteTraceFile = [](TraceFile* p) { delete p; };
  hooks.pfnGetNumberOfPoints = [](TraceFile* p) { return p->nGetNumberOfPoints(); };
  hooks.pfnComplementTraces = [](TraceFile* p) { p->complementTracesAndABICalledBases(); };
  // The four values are summed in long long, so four values up to INT_MAX cannot overflow. A null
  // channel adds nothing.
  hooks.pfnGetSumOfTraceChannelsAtPoint = [](TraceFile* p, int nPoint) -> long long {
    long long llSum = 0;
    for (RWTValOrderedVector<unsigned int>* pChannel : {p->pTraceA_, p->pTraceC_, p->pTraceG_, p->pTraceT_})
      if (pChannel) llSum += (*pChannel)[static_cast<size_t>(static_cast<long>(nPoint))];
    return llSum;
  };
}
