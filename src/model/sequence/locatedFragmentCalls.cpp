// The base caller's own calls of a read, read from version 1 of its phd
// file, and the reading of a read's qualities and peaks from its phd file.

#include <cctype>
#include <memory>
#include <vector>

#include "filename.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "vek_exception.h"

// Reads a read's phd file through reader functions installed in the model services, and throws an
// input error when a needed reader is not installed. readPHDFileAndSetQualitiesAndPeakPositions
// reads the file only while bPHDRead_ is unset, then assigns qualities and peaks to pads.
// readOmbryCalls builds a new Sequence of the base caller's calls: it asks the size reader for the
// room needed and fills three parallel arrays. It then checks each quality and only after that
// replaces pSeqOmbryCalledBases_. readPHDFileForAddedRead keeps the header values on the read,
// copies the trace index range from those calls and marks the phd as read.
static void throwNoPhdReader() {
  throw InputDataError("phd files cannot be read in this program: no phd file reader is installed");
}

void LocatedFragment::readPHDFileAndSetQualitiesAndPeakPositions() {
  if (!bPHDRead_) {
    if (!getModelServices().pfnReadPHDFileToSetQualitiesAndPeakPositions2) throwNoPhdReader();
    getModelServices().pfnReadPHDFileToSetQualitiesAndPeakPositions2(this, false);
  }
  // The flag given to assignQualityAndPeakPositionsToPads is true only for a chromat file name
  // that is not empty, "none" or "no_chromat".
  const bool bChromat = soChromatFilename_.length() != 0 && soChromatFilename_ != "none" &&
                        soChromatFilename_ != "no_chromat";
  assignQualityAndPeakPositionsToPads(bChromat);
}

void LocatedFragment::readOmbryCalls(RWCString& soTime, RWCString& soThumbprint, RWCString& soOmbryVersion,
                                     RWCString& soCallMethod, RWCString& soChemistry, RWCString& soDye,
                                     int& nQualityLevels, bool bCallsOnly) {
  modelServices& services = getModelServices();
  if (!services.pfnReadPHDFileForSize || !services.pfnReadPHDFileAndMaybeComplement) throwNoPhdReader();
  // the calls are built aside and attached only once they were read
  std::unique_ptr<Sequence> pCalls(new Sequence());
  pCalls->nTraceArrayMinIndex_ = 0;
  pCalls->nTraceArrayMaxIndex_ = 0;
  const FileName filPhd = filGetPHDFilenameForOmbryCalls();
  // The size reader's answer sets the room in all three arrays. A count of zero or below still
  // gets one entry, so data() points into a real buffer.
  const int nRoom = services.pfnReadPHDFileForSize(filPhd);
  std::vector<char> aBases(nRoom > 0 ? nRoom : 1, 0);
  std::vector<int> aQualities(nRoom > 0 ? nRoom : 1, 0);
  std::vector<int> aPeaks(nRoom > 0 ? nRoom : 1, 0);
  bool bHasMaxIndexLine = false;
  int nBasesRead = 0;
  // The reader fills the arrays, the six header strings, the new calls' trace index range,
  // nQualityLevels and nBasesRead. Only the first nBasesRead entries are used below.
  services.pfnReadPHDFileAndMaybeComplement(filPhd, bComplemented_, this, nRoom, aBases.data(), aQualities.data(),
                                            aPeaks.data(), soTime, soThumbprint, soOmbryVersion, soCallMethod,
                                            soChemistry, soDye, pCalls->nTraceArrayMinIndex_,
                                            pCalls->nTraceArrayMaxIndex_, bHasMaxIndexLine, nQualityLevels,
                                            nBasesRead, bCallsOnly);
  // The point-position array is set up before the loop, because each appended base has its peak
  // appended right after it.
  pCalls->createPointPosArray(bHasMaxIndexLine, pCalls->nTraceArrayMaxIndex_, nBasesRead, false);
  pCalls->resize(nBasesRead);
  for (int i = 0; i < nBasesRead; ++i) {
    const int nQuality = aQualities[i];
    // A quality outside 0 to ucQualityMax throws. Because pCalls is a unique_ptr, the half-built
    // calls are freed and the read keeps its old calls.
    if (nQuality < 0 || nQuality > ucQualityMax)
      throw InputDataError(RWCString("quality ") + RWCString((long)nQuality) + " out of range in phd file " + filPhd);
    // Bases are stored in lower case. The cast to unsigned char keeps tolower defined for bytes
    // above 127.
    pCalls->appendNtide(Ntide((char)tolower((unsigned char)aBases[i]), (unsigned char)nQuality));
    pCalls->appendPointPos(aPeaks[i]);
  }
  // The old calls are deleted only once the new ones are complete, so a failed read leaves
  // pSeqOmbryCalledBases_ as it was.
  delete pSeqOmbryCalledBases_;
  pSeqOmbryCalledBases_ = pCalls.release();
}

// Reads calls only; the header values go into locals and are dropped.
void LocatedFragment::readOmbryCalls() {
  RWCString soTime, soThumbprint, soOmbryVersion, soCallMethod, soChemistry, soDye;
  int nQualityLevels = 0;
  readOmbryCalls(soTime, soThumbprint, soOmbryVersion, soCallMethod, soChemistry, soDye, nQualityLevels, true);
}

void LocatedFragment::readPHDFileForAddedRead() {
  readOmbryCalls(soPHDTimeStamp_, soABIThumbprint_, soOmbryVersion_, soCallMethod_, soChemistry_, soDye_,
                 nQualityLevels_, true);
  // readOmbryCalls has just replaced pSeqOmbryCalledBases_, so the trace index range it read is
  // copied from there. A maximum index of 0 is taken to mean the phd file gave no trace array
  // indexes.
  nTraceArrayMinIndex_ = pSeqOmbryCalledBases_->nTraceArrayMinIndex_;
  nTraceArrayMaxIndex_ = pSeqOmbryCalledBases_->nTraceArrayMaxIndex_;
  bPHDHasTraceArrayIndexes_ = nTraceArrayMaxIndex_ != 0;
  // Setting bPHDRead_ stops readPHDFileAndSetQualitiesAndPeakPositions from reading the phd file
  // again.
  bPHDRead_ = true;
}
