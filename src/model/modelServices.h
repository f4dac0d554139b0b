#ifndef MODELSERVICES_H
#define MODELSERVICES_H

// Services the read and contig operations need from the layers above them
// or from parts of the model that are kept apart: the application object,
// the parameter object and the phd readers. The owners install them at start-up. With
// nothing installed: no application object (nothing to tell), the phd
// directory "../phd_dir", and a phd reader that is needed but missing is
// refused with a clear message rather than leaving data out.

#include <cstdio>

#include "rwcstring.h"

class Assembly;
class Contig;
class ContigView;
class ContigWin;
class subcloneTTemplate;
class LocatedFragment;
class singletInfo;
class tag;
class wholeReadItem;

struct modelServices {
  // the application object
  void (*pfnWhatToDoBeforeModifyAssembly)() = nullptr;
  void (*pfnComplementContigInMatchesDisplay)(Contig*) = nullptr;  // only when the display is open
  void (*pfnRefreshAllContigWinsAndAllTeditors)() = nullptr;
  RWCString (*pfnGetPhdDirectory)() = nullptr;
  RWCString (*pfnGetChromatDirectory)() = nullptr;

  // the parameter object's list of contigs made from single reads
  void (*pfnNoteNewContigName)(const RWCString&) = nullptr;

  // phd readers: the number of DNA lines of a phd file, and the reading of
  // its comment and DNA lines into arrays (complemented for a complemented
  // read), as the phd file reader does it
  int (*pfnReadPHDFileForSize)(const RWCString& soPhdFile) = nullptr;
  void (*pfnReadPHDFileAndMaybeComplement)(const RWCString& soPhdFile, bool bComplemented,
                                           LocatedFragment* pLocFrag, int nRoom, char* pBases,
                                           int* pQualities, int* pPeaks, RWCString& soTime,
                                           RWCString& soThumbprint, RWCString& soOmbryVersion,
                                           RWCString& soCallMethod, RWCString& soChemistry,
                                           RWCString& soDye, int& nTraceArrayMinIndex,
                                           int& nTraceArrayMaxIndex, bool& bHasMaxIndexLine,
                                           int& nQualityLevels, int& nBasesRead,
                                           bool bCallsOnly) = nullptr;
  // the read's own phd file into its qualities and peak positions
  void (*pfnReadPHDFileToSetQualitiesAndPeakPositions2)(LocatedFragment*, bool) = nullptr;
  // a singlet's phd file into its record (chemistry, experiment id,
  // template, primer kind); bExpIDFound tells whether it names an experiment
  void (*pfnReadPHDOfSinglet)(bool& bExpIDFound, singletInfo* pSinglet) = nullptr;

  // the aligned reads window's edits that make the reads discrepant at a
  // column high quality there, so that the assembler will not overlap them
  void (*pfnTellQuelpNotToOverlapReadsDiscrepantAtThisLocation)(ContigView*, int nConsPos, bool bAdviseUser,
                                                                  ContigWin*) = nullptr;
};

modelServices& getModelServices();

// the application object's phd directory
RWCString soModelPhdDirectory();
// the application object's chromatogram directory ("../chromat_dir" when
// there is none)
RWCString soModelChromatDirectory();

// The one message entry point, as seen from the model.
void modelPopupErrorMessage(const RWCString& soMessage);

#endif
