/*
 * Tests that a placed read loads its base caller's calls from PHD files, and that PHD files it
 * writes read back the same. readersInstalled points the model services' directory and PHD-reading
 * callbacks at thin wrappers around the PHD reader and a temporary directory. It replaces the
 * services with default-constructed ones when it goes out of scope. Calls are compared as base,
 * quality and peak position for each read base.
 */
#include <gtest/gtest.h>

#include "../toolkit/tempDirectory.h"
#include "modelServices.h"
#include "modelTestFixture.h"
#include "readPHD.h"
#include "vek_exception.h"

namespace {

// Set by readersInstalled. soDirectory is a plain function so it can be stored as a service
// callback and still return the temporary path.
std::string sDirectory;
RWCString soDirectory() { return RWCString(sDirectory.c_str()); }
int nSize(const RWCString& so) { return nReadPHDFileForSize(FileName(so)); }
// Builds a FileName from the path string and passes every other argument straight to the reader.
void readAndMaybeComplement(const RWCString& soPhd, bool bComplemented, LocatedFragment* pLocFrag, int nRoom,
                            char* pBases, int* pQualities, int* pPeaks, RWCString& s1, RWCString& s2, RWCString& s3,
                            RWCString& s4, RWCString& s5, RWCString& s6, int& nMin, int& nMax, bool& bMax,
                            int& nLevels, int& nRead, bool bCallsOnly) {
  readPHDFileAndMaybeComplement(FileName(soPhd), bComplemented, pLocFrag, nRoom, pBases, pQualities, pPeaks, s1, s2,
                                s3, s4, s5, s6, nMin, nMax, bMax, nLevels, nRead, bCallsOnly);
}

struct readersInstalled {
  tempDirectory dir;
  readersInstalled() {
    sDirectory = dir.path();
    getModelServices().pfnGetPhdDirectory = soDirectory;
    getModelServices().pfnReadPHDFileForSize = nSize;
    getModelServices().pfnReadPHDFileAndMaybeComplement = readAndMaybeComplement;
  }
  // Default-constructed services replace the installed ones, so later tests see none of these
  // callbacks.
  ~readersInstalled() { getModelServices() = modelServices(); }
};

// One entry per read base: base, quality, @, peak position, then a space.
std::string sCalls(const Sequence* p) {
  std::string s;
  for (int n = 1; n <= p->length(); ++n)
    s += std::string(1, (*p)[n].cBase_) + std::to_string((*p)[n].ucQuality_) + "@" + std::to_string(p->nGetPointPos(n)) + " ";
  return s;
}

}  // namespace

TEST(BaseCallerCalls, ReadFromVersionOneInTheReadsOrientation) {
  readersInstalled r;
  // Three calls with qualities 10, 20 and 30 at peaks 10, 20 and 30, trace indexes 0..100.
  r.dir.writeFile("r.phd.1",
                  "BEGIN_SEQUENCE r\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: r.scf\nTIME: t\nTRACE_ARRAY_MIN_INDEX: 0\n"
                  "TRACE_ARRAY_MAX_INDEX: 100\nCHEM: term\n\nEND_COMMENT\n\nBEGIN_DNA\nA 10 10\nc 20 20\nG 30 30\nEND_DNA\n\nEND_SEQUENCE\n");
  modelFixture f("acgt");
  // The read is complemented, so the calls come out reverse-complemented with peaks mirrored on
  // index 100. G at 30 becomes c at 100 - 30 = 70, and A at 10 becomes t at 90.
  LocatedFragment* p = f.pAddRead("r", "acgt", 1, true);
  // The name ends in .4 while only r.phd.1 exists; the expected calls come from that version-one
  // file.
  p->soPHDFilename_ = "r.phd.4";
  p->readPHDFileForAddedRead();
  ASSERT_TRUE(p->pSeqOmbryCalledBases_);
  EXPECT_EQ("c30@70 g20@80 t10@90 ", sCalls(p->pSeqOmbryCalledBases_));
  EXPECT_EQ('l', p->pSeqOmbryCalledBases_->cWhichPeakPositionsAreUsed_);
  EXPECT_EQ(100, p->nTraceArrayMaxIndex_);
  EXPECT_TRUE(p->bPHDHasTraceArrayIndexes_);
  EXPECT_EQ("term", std::string(p->soChemistry_.data()));

  // a failed read leaves the read as it was, with no empty calls attached
  LocatedFragment* pMissing = f.pAddRead("m", "acgt", 1);
  pMissing->soPHDFilename_ = "m.phd.2";
  EXPECT_THROW(pMissing->readOmbryCalls(), InputDataError);
  EXPECT_EQ(nullptr, pMissing->pSeqOmbryCalledBases_);
  // With default services installed, reading again throws, and the calls loaded earlier stay
  // attached.
  getModelServices() = modelServices();
  EXPECT_THROW(p->readOmbryCalls(), InputDataError);
  EXPECT_EQ("c30@70 g20@80 t10@90 ", sCalls(p->pSeqOmbryCalledBases_));
}

TEST(BaseCallerCalls, WrittenPhdFilesReadBackTheSame) {
  readersInstalled r;
  modelFixture f("acgtacgtac");
  // Each pass writes a six-column read with one pad, placed from 2, and reads the file back
  // calls-only into buffers with room for 10.
  for (bool bComplemented : {false, true}) {
    SCOPED_TRACE(bComplemented);
    LocatedFragment* p = f.pAddRead(bComplemented ? "c" : "u", "ac*gTa", 2, bComplemented);
    p->bPHDHasTraceArrayIndexes_ = true;
    f.addPeaks(p, 10);
    p->soPHDTimeStamp_ = "t";
    p->writePHD(bComplemented ? "c.phd.1" : "u.phd.1");
    std::vector<char> aBases(10);
    std::vector<int> aQualities(10), aPeaks(10);
    RWCString s1, s2, s3, s4, s5, s6;
    int nMin = 0, nMax = 0, nLevels = 0, nRead = 0;
    bool bMax = false;
    readPHDFileAndMaybeComplement(FileName((r.dir / (bComplemented ? "c.phd.1" : "u.phd.1")).c_str()), bComplemented,
                                  p, 10, aBases.data(), aQualities.data(), aPeaks.data(), s1, s2, s3, s4, s5, s6, nMin,
                                  nMax, bMax, nLevels, nRead, true);
    // Five calls come back, one per non-pad base. The pad is skipped so that i walks the file's
    // entries, and bases are compared lower-cased.
    ASSERT_EQ(5, nRead);
    EXPECT_EQ(p->nTraceArrayMaxIndex_, nMax);
    int i = 0;
    for (int n = 1; n <= p->length(); ++n) {
      if ((*p)[n].bIsPad()) continue;
      EXPECT_EQ(tolower((*p)[n].cBase_), aBases[i]);
      EXPECT_EQ((*p)[n].ucQuality_, aQualities[i]);
      EXPECT_EQ(p->nGetPointPos(n), aPeaks[i]);
      ++i;
    }
  }
}
