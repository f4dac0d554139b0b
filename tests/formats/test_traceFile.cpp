// The trace file of a read: where its chromatogram is found (directory,
// compressed copy, fetching program, 454 and Solexa rules), made-up traces,
// the integer channels, complementing, and the refusals.

#include <gtest/gtest.h>
#include <dirent.h>
#include <zlib.h>

#include <memory>

#include "chromatTestSupport.h"
#include "formatsTestSupport.h"
#include "loadSaveTestSupport.h"
#include "locatedFragment.h"
#include "modelHooks.h"
#include "modelServices.h"
#include "toolkitHooks.h"
#include "tracefile.h"
#include "vek_exception.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// Kept at namespace scope so the captureless lambda installed as pfnGetChromatDirectory in SetUp
// can read it. SetUp points it into each test's temporary tree, and the generated-project test
// repoints it at that project's chromat_dir.
std::string soChromatDirectory;
// Collects the text of each error popup. It sits at namespace scope because the captureless lambda
// installed in the refusals test appends to it.
std::vector<std::string> asMessageBoxes;

// Lists the names in a directory other than "." and "..". A directory that cannot be opened gives
// an empty list, so an emptiness check also passes when the directory is absent.
std::vector<std::string> entries(const std::string& soDir) {
  std::vector<std::string> a;
  if (DIR* p = opendir(soDir.c_str())) {
    while (dirent* e = readdir(p))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") a.push_back(e->d_name);
    closedir(p);
  }
  return a;
}

void writeGzip(const std::string& soPath, const byteVector& a) {
  gzFile gz = gzopen(soPath.c_str(), "wb");
  gzwrite(gz, a.data(), (unsigned)a.size());
  gzclose(gz);
}

// a one-channel-a-base chromatogram of nPoints with the called bases at peaks
byteVector scfOf(int nPoints, const std::string& soBases, const std::vector<uint32_t>& auPeaks) {
  // Channel c at sample i holds (i * (c + 1)) % 500, so the four channels differ. For example, at
  // i = 300 A is 300 and C is 100 (600 % 500), which lets tests spot swapped or reversed channels.
  scfRead r;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < nPoints; ++i) r.aanTraces[c].push_back((i * (c + 1)) % 500);
  r.soBases = soBases;
  r.auPeaks = auPeaks;
  return scfFile(r);
}

// Points the shared formats parameters at a fresh temporary tree and restores every parameter it
// changed in TearDown, because the parameter object outlives each test.
class traceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pCP_ = pFormatsTestParameters();
    setNumberFromBaseTable();
    setComplementBaseTable();
    installTraceFileHooks();
    // The saved_ copies must be taken before the assignments below overwrite the fields; TearDown
    // writes them back field by field.
    saved_.bUsePhdFiles = pCP_->bUsePhdFiles_;
    saved_.soAlways = pCP_->soAlwaysRunProgramToGetChromats_;
    saved_.soUncompressed = pCP_->soUncompressedChromatDirectory_;
    saved_.soExtension = pCP_->soCompressedChromatExtension_;
    saved_.bFakeWhenNeeded = pCP_->bCreateFakeTracesWhenNeeded_;
    saved_.bFakeSolexa = pCP_->bCreateFakeChromatsForSolexaReads_;
    saved_.filProgram = pCP_->filProgramToRunToGetChromats_;
    saved_.filProgram454 = pCP_->filProgramToRunToGetChromatsOf454Reads_;
    saved_.filGlimberDirectory = pCP_->fil454glimberDirectory_;
    // Three directories: the chromatogram directory reads are looked up in, the directory the
    // fetching program copies into, and the archive it copies from, both named to it through the
    // environment variables set at the end.
    soDir_ = soTempDir();
    soChromatDirectory = soDir_ + "/chromat_dir";
    soUncompressed_ = soDir_ + "/uncompressed";
    soArchive_ = soDir_ + "/archive";
    for (const std::string& so : {soChromatDirectory, soUncompressed_, soArchive_})
      mkdir(so.c_str(), 0755);
    // readTraces finds plain chromatograms under the directory this hook returns, so it must be
    // installed before any read is made to look.
    getModelServices().pfnGetChromatDirectory = [] { return RWCString(soChromatDirectory.c_str()); };
    pCP_->bUsePhdFiles_ = true;
    // With "false" the fetching program is not run even when the archive holds the file (the
    // "nothing at all" row below); only "true" and "last" run it, and "True" does not.
    pCP_->soAlwaysRunProgramToGetChromats_ = "false";
    pCP_->soUncompressedChromatDirectory_ = soUncompressed_.c_str();
    pCP_->soCompressedChromatExtension_ = ".gz";
    // With both switches on, a read whose chromatogram is nowhere gets made-up traces instead of
    // an error, which several tests rely on.
    pCP_->bCreateFakeTracesWhenNeeded_ = true;
    pCP_->bCreateFakeChromatsForSolexaReads_ = true;
    const std::string soStandIn = std::string(SORVEL_STAND_INS) + "/getChromat";
    pCP_->filProgramToRunToGetChromats_ = soStandIn.c_str();
    // One program serves ordinary and 454 reads, and the 454 glimber directory is the fetch
    // directory too.
    pCP_->filProgramToRunToGetChromatsOf454Reads_ = soStandIn.c_str();
    pCP_->fil454glimberDirectory_ = soUncompressed_.c_str();
    // These must be set before any readTraces call that may run the fetching program, which takes
    // its source and target from them.
    setenv("SORVEL_CHROMAT_ARCHIVE", soArchive_.c_str(), 1);
    setenv("SORVEL_CHROMAT_FETCH_DIR", soUncompressed_.c_str(), 1);
  }
  void TearDown() override {
    pCP_->bUsePhdFiles_ = saved_.bUsePhdFiles;
    pCP_->soAlwaysRunProgramToGetChromats_ = saved_.soAlways;
    pCP_->soUncompressedChromatDirectory_ = saved_.soUncompressed;
    pCP_->soCompressedChromatExtension_ = saved_.soExtension;
    pCP_->bCreateFakeTracesWhenNeeded_ = saved_.bFakeWhenNeeded;
    pCP_->bCreateFakeChromatsForSolexaReads_ = saved_.bFakeSolexa;
    pCP_->filProgramToRunToGetChromats_ = saved_.filProgram;
    pCP_->filProgramToRunToGetChromatsOf454Reads_ = saved_.filProgram454;
    pCP_->fil454glimberDirectory_ = saved_.filGlimberDirectory;
    // The hook is cleared so no later test reads a path under the tree removed next.
    getModelServices().pfnGetChromatDirectory = nullptr;
    removeTree(soDir_);
  }

  // A read of these bases (quality 30), its chromatogram name, and, when
  // nPeakStep is not 0, peaks that far apart, with the range of a
  // chromatogram of nPoints from its phd file when nPoints is not 0.
  std::unique_ptr<LocatedFragment> makeRead(const std::string& soChromat,
                                            const std::string& soBases, int nPeakStep = 0,
                                            int nPoints = 0, bool bComplemented = false) {
    std::unique_ptr<LocatedFragment> p(
        new LocatedFragment(RWCString("read1"), bComplemented, nullptr, 1));
    for (char c : soBases) p->appendNtide(Ntide(c, 30));
    // The chromatogram name is looked up under soChromatDirectory. An empty name leads to the
    // null-name warning or to made-up traces.
    p->soChromatFilename_ = soChromat.c_str();
    p->soPHDFilename_ = "read1.phd.1";
    // Peaks sit at nPeakStep, 2 * nPeakStep and so on; for example, step 10 with "ACG" gives 10,
    // 20, 30.
    if (nPeakStep) {
      p->createPointPosArray(true, nPoints - 1, soBases.size(), false);
      for (size_t i = 1; i <= soBases.size(); ++i) p->appendPointPos((int)i * nPeakStep);
    }
    // A range of 0..nPoints-1 says the phd file came from a chromatogram of nPoints samples.
    // readTraces refuses a file of another length, and made-up traces keep this range.
    if (nPoints) {
      p->bPHDHasTraceArrayIndexes_ = true;
      p->nTraceArrayMinIndex_ = 0;
      p->nTraceArrayMaxIndex_ = nPoints - 1;
    }
    return p;
  }

  // readTraces, quietly; the message of a failure, or "" on success
  std::string soReadTraces(Fragment* p) {
    // Both streams are captured because the code under test logs to stderr and prints some
    // refusals to stdout. Tests inspect them through soStdout_ and soStderr_, which are filled
    // whether or not readTraces threw.
    CaptureStderr();
    CaptureStdout();
    std::string soError;
    try {
      p->readTraces(false);
    } catch (const ExceptionBase& e) {
      soError = e.soMessage_.data();
    }
    soStdout_ = GetCapturedStdout();
    soStderr_ = GetCapturedStderr();
    return soError;
  }

  // Copies a channel into a std::vector so that whole channels can be compared with EXPECT_EQ and
  // printed on failure.
  std::vector<unsigned int> channel(const RWTValOrderedVector<unsigned int>* p) {
    std::vector<unsigned int> a;
    for (int i = 0; i < p->length(); ++i) a.push_back((*p)[(size_t)i]);
    return a;
  }

  // Files placed here are what the fetching program can return; a name absent from the archive
  // makes it fail.
  void writeArchive(const std::string& soName, const byteVector& a) {
    writeBytes(soArchive_ + "/" + soName, a);
  }

  sorvelParameters* pCP_ = nullptr;
  // The pCP_ values as they were before SetUp.
  struct {
    bool bUsePhdFiles, bFakeWhenNeeded, bFakeSolexa;
    RWCString soAlways, soUncompressed, soExtension;
    FileName filProgram, filProgram454, filGlimberDirectory;
  } saved_;
  std::string soDir_, soUncompressed_, soArchive_;
  std::string soStdout_, soStderr_;
};

}  // namespace

TEST_F(traceFileTest, realChromatogramFromTheChromatogramDirectory) {
  const std::string soReal = soRealDataDir();
  // Skips rather than fails when the real-data directory is not there.
  if (soReal.empty()) GTEST_SKIP() << "the real-data directory tests/data/realdata is missing";
  const std::string soPath = soChromatDirectory + "/310.scf";
  writeBytes(soPath, readBytes(soReal + "/scf/310.v3.scf"));
  // 9826 is the range the read claims. It must equal the file's point count, or readTraces refuses
  // the file.
  auto pRead = makeRead("310.scf", "ACGTACGT", 100, 9826);
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  TraceFile* p = pRead->pTraceFile_;
  ASSERT_TRUE(p);
  EXPECT_NE(soStderr_.find("found file " + soPath), std::string::npos);
  // A plain file is read where it lies; only uncompressed or fetched copies are removed.
  EXPECT_EQ(access(soPath.c_str(), F_OK), 0);  // read in place, not removed

  int nStatus = 0;
  // The file is read a second time, directly, to get the reference values.
  ChromatData* pData = readData(soPath.c_str(), &nStatus);
  ASSERT_TRUE(pData);
  EXPECT_EQ(p->nGetNumberOfPoints(), pData->numPoints);
  EXPECT_EQ(p->nMaxTraceValue_, (int)pData->maxTraceValue);
  EXPECT_EQ(p->nMinTraceValue_, (int)pData->minTraceValue);
  const RWTValOrderedVector<unsigned int>* apChannels[4] = {p->pTraceA_, p->pTraceC_, p->pTraceG_,
                                                          p->pTraceT_};
  for (int c = 0; c < 4; ++c) {
    ASSERT_EQ(apChannels[c]->length(), pData->numPoints);
    // Every 97th sample is compared, which is enough to catch an offset or a swapped channel
    // without walking every point.
    for (int i = 0; i < pData->numPoints; i += 97)
      ASSERT_EQ((*apChannels[c])[(size_t)i], (unsigned)pData->trace[c][i]);
  }
  EXPECT_EQ(p->nGetTraceValue('g', 5000), (int)pData->trace[2][5000]);
  const Sequence& seq = p->seqABICalledBases_;
  ASSERT_EQ(seq.length(), pData->numBases);
  for (int i = 0; i < pData->numBases; ++i) {
    const char cFile = pData->base[i];
    // The Sequence is 1-based. A '-' call in the file becomes 'N' with quality 0, and any other
    // call keeps its letter with quality 50.
    ASSERT_EQ(seq[i + 1].cBase_, cFile == '-' ? 'N' : cFile);
    ASSERT_EQ(seq[i + 1].ucQuality_, cFile == '-' ? 0 : 50);
    ASSERT_EQ(seq.nGetPointPos(i + 1), pData->basePos[i]);
  }
  EXPECT_FALSE(pRead->bFakeTraces_);
  freeChromatData(pData);
}

TEST_F(traceFileTest, compressedChromatogramIsUncompressedInAPrivateDirectoryAndRemoved) {
  // Only r.scf.gz exists, so the read named r.scf is found through the ".gz" extension set in
  // SetUp.
  writeGzip(soChromatDirectory + "/r.scf.gz", scfOf(300, "ACG", {10, 20, 30}));
  auto pRead = makeRead("r.scf", "ACG", 10, 300);
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  ASSERT_TRUE(pRead->pTraceFile_);
  EXPECT_EQ(pRead->pTraceFile_->nGetNumberOfPoints(), 300);
  // The log names the uncompressed copy, whose path contains /sorvelChromat. The next line shows
  // the copy was not put in the uncompressed-chromatogram directory.
  EXPECT_NE(soStderr_.find("/sorvelChromat"), std::string::npos) << soStderr_;
  EXPECT_TRUE(entries(soUncompressed_).empty());

  // a file that is not compressed data, or compressed data cut short:
  // refused, nothing left behind
  const std::string soBad = soChromatDirectory + "/bad.scf.gz";
  // The whole gzip file is written first so that half of its bytes gives a stream cut short.
  writeGzip(soDir_ + "/whole.gz", scfOf(300, "ACG", {10, 20, 30}));
  byteVector aCut = readBytes(soDir_ + "/whole.gz");
  aCut.resize(aCut.size() / 2);
  // Two bad inputs: 100 bytes that are not gzip data, and a gzip stream cut in half. Both must
  // give the same message prefix and no TraceFile.
  for (const byteVector& a : {byteVector(100, 'x'), aCut}) {
    writeBytes(soBad, a);
    auto pBad = makeRead("bad.scf", "ACG", 10, 300);
    const std::string soError = soReadTraces(pBad.get());
    EXPECT_EQ(soError.rfind("Unable to uncompress analysis file " + soBad + " because ", 0), 0u)
        << soError;
    EXPECT_FALSE(pBad->pTraceFile_);
    EXPECT_TRUE(entries(soUncompressed_).empty());
  }
}

// The fetching program gets the name as one argument, never through a
// shell; its copy is removed after reading, also when the reading fails.
TEST_F(traceFileTest, fetchingProgramRunsWithoutAShell) {
  // The semicolon would start a second command if the name passed through a shell, and that
  // command would create INJECTED in the working directory.
  const std::string soName = "odd name;touch INJECTED";
  writeArchive(soName, scfOf(200, "AC", {50, 60}));
  // The directory copy has 100 points and the archive copy 200, so the point count shows which one
  // was read.
  writeBytes(soChromatDirectory + "/" + soName, scfOf(100, "AC", {50, 60}));
  pCP_->soAlwaysRunProgramToGetChromats_ = "true";  // even though the directory has it
  auto pRead = makeRead(soName, "AC", 50, 200);
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  EXPECT_EQ(pRead->pTraceFile_->nGetNumberOfPoints(), 200);
  EXPECT_NE(soStderr_.find("to get chromat of read, about to run: " +
                           std::string(pCP_->filProgramToRunToGetChromats_.data()) + " " + soName),
            std::string::npos);
  EXPECT_TRUE(entries(soUncompressed_).empty());
  EXPECT_NE(access("INJECTED", F_OK), 0);

  // a chromatogram of another length than the phd file says: refused, and
  // the fetched copy is gone all the same
  auto pOther = makeRead(soName, "AC", 50, 150);
  const std::string soError = soReadTraces(pOther.get());
  EXPECT_EQ(soError.rfind("Sorry--the chromatogram file " + soUncompressed_ + "/" + soName +
                              " has 200 trace array points while the phd file read1.phd.1 was "
                              "made from a chromatogram with 150.",
                          0),
            0u)
      << soError;
  // The refusal is also printed to stdout, word for word.
  EXPECT_EQ(soStdout_, soError);
  EXPECT_TRUE(entries(soUncompressed_).empty());

  // a program that fails
  auto pMissing = makeRead("not in the archive", "AC", 50, 200);
  EXPECT_EQ(soReadTraces(pMissing.get()),
            "Unable to get chromat file using command " +
                std::string(pCP_->filProgramToRunToGetChromats_.data()) + " not in the archive");
}

// Each row sets the lookup switches and names which source wins. The directory gives 100 points,
// the fetching program gives 200 from the archive, and otherwise the read gets made-up traces or
// an error starting with the given text.
TEST_F(traceFileTest, theRulesInTheirOrder) {
  writeArchive("r.scf", scfOf(200, "AC", {50, 60}));
  struct {
    const char* szCase;
    const char* szAlways;
    const char* szChemistry;
    bool bOnDisk;
    bool bFakeWhenNeeded;
    bool bFakeSolexa;
    const char* szOutcome;  // "fetched", "directory", "fake" or the start of the error
  } aCases[] = {
      {"last: the directory first", "last", "", true, true, true, "directory"},
      {"last: the program when nothing else", "last", "", false, true, true, "fetched"},
      {"True is neither true nor last", "True", "", false, true, true, "fake"},
      {"solexa gets made-up traces", "false", "solexa", false, false, true, "fake"},
      {"solexa without them", "false", "solexa", false, true, false,
       "this is a solexa read and you have specified sorvel.createFakeChromatsForSolexeReads: "
       "false so you cannot bring up fake traces\n(File 'tracefile.cpp', line "},
      {"nothing at all", "false", "", false, false, true,
       "warning:  can't find filChromatFile_ = r.scf in "},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    const std::string soOnDisk = soChromatDirectory + "/r.scf";
    // Removed before each row so that a copy left by the previous row does not change where the
    // read is found.
    unlink(soOnDisk.c_str());
    if (c.bOnDisk) writeBytes(soOnDisk, scfOf(100, "AC", {50, 60}));
    pCP_->soAlwaysRunProgramToGetChromats_ = c.szAlways;
    pCP_->bCreateFakeTracesWhenNeeded_ = c.bFakeWhenNeeded;
    pCP_->bCreateFakeChromatsForSolexaReads_ = c.bFakeSolexa;
    // Peaks at 40 and 80 with no range, so made-up traces cover samples 0 through 92, which is the
    // 93 expected below.
    auto pRead = makeRead("r.scf", "AC", 40);  // peaks, no range
    pRead->soChemistry_ = c.szChemistry;
    const std::string soError = soReadTraces(pRead.get());
    const std::string soOutcome = c.szOutcome;
    // The three named outcomes must succeed; any other outcome text is a message prefix, checked
    // with rfind at 0.
    if (soOutcome == "fetched" || soOutcome == "directory" || soOutcome == "fake") {
      ASSERT_EQ(soError, "");
      const int nPoints = pRead->pTraceFile_->nGetNumberOfPoints();
      // made-up traces reach 12 points past the read's last peak
      EXPECT_EQ(nPoints, soOutcome == "fetched" ? 200 : (soOutcome == "directory" ? 100 : 93));
      EXPECT_EQ(pRead->bFakeTraces_, soOutcome == "fake");
    } else {
      EXPECT_EQ(soError.rfind(soOutcome, 0), 0u) << soError;
    }
  }
  // An empty chromatogram name, with fakes off and the program not forced, gives the null-name
  // warning.
  auto pNoName = makeRead("", "AC");
  pCP_->soAlwaysRunProgramToGetChromats_ = "false";
  pCP_->bCreateFakeTracesWhenNeeded_ = false;
  EXPECT_EQ(soReadTraces(pNoName.get()).rfind("warning:  filChromatFile_ is null.  DS line", 0), 0u);
}

TEST_F(traceFileTest, reads454) {
  writeArchive("sff:reads.sff:EBE03TV04IHLTF", scfOf(120, "AC", {50, 60}));
  auto pRead = makeRead("sff:reads.sff:EBE03TV04IHLTF", "AC", 40);
  pRead->soChemistry_ = "454";
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  EXPECT_EQ(pRead->pTraceFile_->nGetNumberOfPoints(), 120);
  EXPECT_TRUE(entries(soUncompressed_).empty());

  // Both names fail. The first is well formed but missing from the archive; the second lacks the
  // sff: form. Each gets its own hint after the common prefix.
  for (const char* szName : {"sff:other.sff:X", "plainName"}) {
    auto pFailed = makeRead(szName, "AC");
    // Here soCallMethod_ rather than soChemistry_ marks the read as 454, and it gets the same 454
    // handling.
    pFailed->soCallMethod_ = "454";
    const std::string soError = soReadTraces(pFailed.get());
    EXPECT_EQ(soError.rfind("Unable to make trace for 454 read using ", 0), 0u);
    EXPECT_NE(soError.find(std::string(szName) == "plainName"
                               ? "Instead, the CHROMAT_FILE: field has plainName\n"
                               : " If you have put glimber somewhere else"),
              std::string::npos)
        << soError;
  }

  // no 454 program: a notice, then the remaining rules (made-up traces)
  pCP_->filProgramToRunToGetChromatsOf454Reads_ = "";
  // With no 454 program, the notice goes to stdout and lookup falls through to the remaining
  // rules. Here that means made-up traces, since the name is nowhere.
  auto pNotice = makeRead("sff:x.sff:Y", "AC");
  pNotice->soChemistry_ = "454";
  ASSERT_EQ(soReadTraces(pNotice.get()), "");
  EXPECT_NE(soStdout_.find("This is a 454 read but sorvelrc parameter "
                           "sorvel.programToRunToGetChromatsOf454Reads is not set so can't bring "
                           "up traces\n"),
            std::string::npos);
  EXPECT_TRUE(pNotice->bFakeTraces_);
}

TEST_F(traceFileTest, madeUpTracesOfAReadWithoutPeaks) {
  // With no peaks and no range, both are made up: peaks 12 samples apart from 11 (11, 23, 35), and
  // 48 samples in all, ending 12 past the last peak.
  auto pRead = makeRead("", "ACG");
  (*pRead)[1].ucQuality_ = 40;
  (*pRead)[2].ucQuality_ = 99;
  (*pRead)[3].ucQuality_ = 98;
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  TraceFile* p = pRead->pTraceFile_;
  ASSERT_EQ(p->nGetNumberOfPoints(), 48);
  // Each drawn peak is four samples wide around its position, for example A at 10..13 around the
  // peak at 11. Its heights depend on the base's quality: 400 and 100 for quality 40, 600 and 150
  // for quality 99.
  std::vector<unsigned int> aA(48, 0), aC(48, 0);
  aA[10] = 100, aA[11] = 400, aA[12] = 400, aA[13] = 100;
  aC[22] = 150, aC[23] = 600, aC[24] = 600, aC[25] = 150;
  EXPECT_EQ(channel(p->pTraceA_), aA);
  EXPECT_EQ(channel(p->pTraceC_), aC);
  EXPECT_EQ(channel(p->pTraceG_), std::vector<unsigned int>(48, 0));
  EXPECT_EQ(pRead->nGetPointPos(1), 11);
  EXPECT_EQ(pRead->nGetPointPos(2), 23);
  EXPECT_EQ(pRead->nGetPointPos(3), 35);
  EXPECT_EQ(p->nMaxTraceValue_, 1000);
  EXPECT_EQ(p->nMinTraceValue_, 0);
  EXPECT_TRUE(pRead->bFakeTraces_);
  // Made-up traces carry no called bases of their own.
  EXPECT_EQ(p->seqABICalledBases_.length(), 0);

  // a long read gets 32-bit positions
  auto pLong = makeRead("", std::string(3000, 'T'));
  ASSERT_EQ(soReadTraces(pLong.get()), "");
  EXPECT_EQ(pLong->pTraceFile_->nGetNumberOfPoints(), 36012);
  EXPECT_EQ(pLong->cWhichPeakPositionsAreUsed_, 'b');
  EXPECT_EQ(pLong->nGetPointPos(3000), 35999);
}

// A read with peak positions and a trace range from its phd file keeps them
// all when it gets made-up traces, so a later save writes its own; only
// peaks made up for a read without any are left out of its phd file.
TEST_F(traceFileTest, madeUpTracesNeverReplaceARealReadsPeaksOrRange) {
  // writePHD writes into the test phd directory set here.
  const std::string soPhdDir = soDir_ + "/phd_dir";
  mkdir(soPhdDir.c_str(), 0755);
  setTestPhdDirectory(soPhdDir);
  // Four bases with peaks at 9, 18, 27 and 36 and a range of 100 samples, but no chromatogram
  // anywhere.
  auto pRead = makeRead("missing.scf", "ACGT", 9, 100);
  pRead->soPHDTimeStamp_ = "Sat Jan  1 11:11:11 2000";
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  TraceFile* p = pRead->pTraceFile_;
  EXPECT_TRUE(pRead->bFakeTraces_);
  EXPECT_EQ(p->nGetNumberOfPoints(), 100);
  EXPECT_TRUE(pRead->bPHDHasTraceArrayIndexes_);
  EXPECT_EQ(pRead->nTraceArrayMaxIndex_, 99);
  EXPECT_EQ(pRead->nGetPointPos(2), 18);
  // Quality 30 gives a drawn height of 300 at the C's own peak position, 18.
  EXPECT_EQ(p->nGetTraceValue('C', 18), 300);  // the peak drawn at the read's own peak
  pRead->writePHD(FileName("read1.phd.2"));
  const std::string soPhd = soReadTextFile(soPhdDir + "/read1.phd.2");
  EXPECT_NE(soPhd.find("TRACE_ARRAY_MAX_INDEX: 99\n"), std::string::npos);
  // Each DNA line keeps the base, the quality and the read's own peak.
  EXPECT_NE(soPhd.find("BEGIN_DNA\na 30 9\nc 30 18\ng 30 27\nt 30 36\n"), std::string::npos) << soPhd;

  // No peaks and no range: the made-up peaks are 11, 23, 35 and 47, and the phd file written later
  // has no peak column and no TRACE_ARRAY lines.
  auto pNoPeaks = makeRead("missing.scf", "ACGT");
  pNoPeaks->soPHDTimeStamp_ = "Sat Jan  1 11:11:11 2000";
  ASSERT_EQ(soReadTraces(pNoPeaks.get()), "");
  EXPECT_EQ(pNoPeaks->nGetPointPos(4), 47);
  pNoPeaks->writePHD(FileName("read1.phd.3"));
  const std::string soNoPeaks = soReadTextFile(soPhdDir + "/read1.phd.3");
  EXPECT_EQ(soNoPeaks.find("TRACE_ARRAY"), std::string::npos);
  EXPECT_NE(soNoPeaks.find("BEGIN_DNA\na 30\nc 30\ng 30\nt 30\n"), std::string::npos) << soNoPeaks;

  // a trace range without peaks (a phd ball read whose chromatogram was not
  // there at loading): the range stays, the made-up peaks share it out
  auto pRangeOnly = makeRead("missing.scf", "ACGT", 0, 30);
  pRangeOnly->soPHDTimeStamp_ = "Sat Jan  1 11:11:11 2000";
  ASSERT_EQ(soReadTraces(pRangeOnly.get()), "");
  EXPECT_EQ(pRangeOnly->pTraceFile_->nGetNumberOfPoints(), 30);
  EXPECT_EQ(pRangeOnly->nTraceArrayMaxIndex_, 29);
  EXPECT_EQ(pRangeOnly->nGetPointPos(1), 5);
  EXPECT_EQ(pRangeOnly->nGetPointPos(4), 23);
  pRangeOnly->writePHD(FileName("read1.phd.4"));
  const std::string soRangeOnly = soReadTextFile(soPhdDir + "/read1.phd.4");
  EXPECT_NE(soRangeOnly.find("TRACE_ARRAY_MAX_INDEX: 29\n"), std::string::npos);
  EXPECT_NE(soRangeOnly.find("BEGIN_DNA\na 30\nc 30\n"), std::string::npos) << soRangeOnly;
}

TEST_F(traceFileTest, complementedReadGetsTheOtherStrand) {
  // The file calls A at sample 10 and G at sample 500, out of 1000 samples.
  writeBytes(soChromatDirectory + "/c.scf", scfOf(1000, "AG", {10, 500}));
  auto pRead = makeRead("c.scf", "ACG", 100, 1000, true);
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  TraceFile* p = pRead->pTraceFile_;
  const Sequence& seq = p->seqABICalledBases_;
  // Complementing reverses and complements the calls and maps position i to 999 - i. G at 500
  // becomes C at 499 and now comes first; A at 10 becomes T at 989.
  ASSERT_EQ(seq.length(), 2);
  EXPECT_EQ(seq[1].cBase_, 'C');
  EXPECT_EQ(seq.nGetPointPos(1), 499);
  EXPECT_EQ(seq[2].cBase_, 'T');
  EXPECT_EQ(seq.nGetPointPos(2), 989);
  int nStatus = 0;
  ChromatData* pData = readData((soChromatDirectory + "/c.scf").c_str(), &nStatus);
  // The read's A channel at i is the file's T channel (index 3) at 999 - i, and its C channel is
  // the file's G channel (index 2).
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(p->nGetTraceValue('A', i), (int)pData->trace[3][999 - i]);
    ASSERT_EQ(p->nGetTraceValue('c', i), (int)pData->trace[2][999 - i]);
  }
  // complementing again gives the file's own order back
  p->complementTracesAndABICalledBases();
  EXPECT_EQ(p->nGetTraceValue('A', 7), (int)pData->trace[0][7]);
  // The second call is back at its position in the file, 500.
  EXPECT_EQ(p->seqABICalledBases_.nGetPointPos(2), 500);
  freeChromatData(pData);
}

TEST_F(traceFileTest, traceValueByLetter) {
  // Made-up traces of 48 samples, so only indexes 0..47 are valid.
  auto pRead = makeRead("", "ACG");
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  TraceFile* p = pRead->pTraceFile_;
  // Channel letters match in either case.
  EXPECT_EQ(p->nGetTraceValue('g', 35), p->nGetTraceValue('G', 35));
  // Holds whatever the throwing calls print, so it stays out of the test output; it is released at
  // the end.
  CaptureStderr();
  // A letter that names no channel is a logic error, while an index outside the trace is a range
  // error.
  EXPECT_THROW(p->nGetTraceValue('N', 3), ProgramLogicError);
  EXPECT_THROW(p->nGetTraceValue('A', 48), RWInternalError);
  EXPECT_THROW(p->nGetTraceValue('A', -1), RWInternalError);
  // the model's sum of the four channels at a sample, bounds-checked the same way
  auto pfnSum = getModelHooks().pfnGetSumOfTraceChannelsAtPoint;
  ASSERT_NE(pfnSum, nullptr);
  // Each value is widened to long long before the four are added, to match the hook's result type.
  EXPECT_EQ(pfnSum(p, 35), (long long)p->nGetTraceValue('A', 35) + p->nGetTraceValue('C', 35) +
                               p->nGetTraceValue('G', 35) + p->nGetTraceValue('T', 35));
  EXPECT_THROW(pfnSum(p, 48), RWInternalError);
  EXPECT_THROW(pfnSum(p, -1), RWInternalError);
  GetCapturedStderr();
}

// ESD values are scaled by 1000; a negative one is kept at 0, as is the
// minimum, instead of wrapping round to a huge unsigned value.
TEST_F(traceFileTest, esdValuesAreScaled) {
  esdRead r;
  r.aafScans[0] = {0.5f, 0.25f, -0.1f};
  r.aafScans[1] = {0, 0.001f, 0.002f};
  r.aafScans[2] = {0.3f, 0.3f, 0.3f};
  r.aafScans[3] = {0.1f, 0.2f, 0.3f};
  writeBytes(soChromatDirectory + "/e.esd", esdFile(r));
  auto pRead = makeRead("e.esd", "");
  ASSERT_EQ(soReadTraces(pRead.get()), "");
  TraceFile* p = pRead->pTraceFile_;
  // 0.5 and 0.25 times 1000 give 500 and 250, and -0.1 gives 0.
  EXPECT_EQ(channel(p->pTraceA_), std::vector<unsigned int>({500, 250, 0}));
  // 0.001 and 0.002 give 1 and 2.
  EXPECT_EQ(channel(p->pTraceC_), std::vector<unsigned int>({0, 1, 2}));
  EXPECT_EQ(p->nMaxTraceValue_, 500);
  EXPECT_EQ(p->nMinTraceValue_, 0);
}

TEST_F(traceFileTest, refusals) {
  // A chromatogram with no samples is refused; the message runs the count and the path together.
  writeBytes(soChromatDirectory + "/empty.scf", scfOf(0, "", {}));
  auto pEmpty = makeRead("empty.scf", "");
  EXPECT_EQ(soReadTraces(pEmpty.get()),
            "Analysis file contains 0 points" + soChromatDirectory + "/empty.scf");

  // 40 bytes that no chromatogram format accepts; the message carries errno after the path.
  writeBytes(soChromatDirectory + "/junk", byteVector(40, 'j'));
  auto pJunk = makeRead("junk", "A", 5, 100);
  EXPECT_EQ(soReadTraces(pJunk.get()).rfind("Unable to open chromatogram file " +
                                                soChromatDirectory + "/junk\nerrno = ",
                                            0),
            0u);

  pCP_->bUsePhdFiles_ = false;
  auto pRead = makeRead("", "A");
  // This read has an empty name and fakes are on, so getting this message rather than made-up
  // traces shows the no-phd check comes first.
  EXPECT_EQ(soReadTraces(pRead.get()), "You brought this up -nophd so you can't bring up traces");
  asMessageBoxes.clear();
  // Recording the hook's calls shows bErrorMessageIfNoPhd pops up one box when phd files are off
  // and none when they are on.
  getToolkitHooks().pfnPopupErrorMessage = [](const char* sz) { asMessageBoxes.push_back(sz); };
  EXPECT_TRUE(bErrorMessageIfNoPhd());
  pCP_->bUsePhdFiles_ = true;
  EXPECT_FALSE(bErrorMessageIfNoPhd());
  // Cleared so that later tests do not append to asMessageBoxes.
  getToolkitHooks().pfnPopupErrorMessage = nullptr;
  EXPECT_EQ(asMessageBoxes,
            std::vector<std::string>({"You brought this up -nophd so you can't bring up traces"}));
}

// Every read of a generated project (SCF chromatograms, phd files) gets its
// traces; the chromatogram's own calls and peaks match the read's bases and
// peaks in the contig's orientation, complemented reads included.
TEST_F(traceFileTest, everyReadOfAGeneratedProjectGetsItsTraces) {
  installLoadSaveTestTagTypes();
  // Relative to the edit directory the assembly is loaded from.
  setTestPhdDirectory("../phd_dir");
  const std::string soTop = soDir_ + "/project";
  const std::string soEditDir =
      soMakeSampleProject(soTop, "--reads 24 --contigs 2 --read-length 300 --phd-files --chromats");
  // An empty path means the generator failed.
  ASSERT_FALSE(soEditDir.empty());
  // Repointed so readTraces finds this project's chromatograms; SetUp sets it again for the next
  // test.
  soChromatDirectory = soTop + "/chromat_dir";
  workIn here(soEditDir);
  CaptureStderr();
  // The loader's messages are captured and dropped.
  std::unique_ptr<Assembly> pAssembly(new Assembly(szSampleAce(), false, false));
  GetCapturedStderr();
  int nReads = 0, nComplemented = 0;
  for (int nContig = 0; nContig < pAssembly->dapContigs_.length(); ++nContig) {
    Contig* pContig = pAssembly->dapContigs_[nContig];
    for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
      LocatedFragment* pRead = pContig->apLocatedFragment_[n];
      SCOPED_TRACE(pRead->soGetName().data());
      ASSERT_EQ(soReadTraces(pRead), "");
      ++nReads;
      if (pRead->bComplemented_) ++nComplemented;
      const TraceFile* p = pRead->pTraceFile_;
      EXPECT_FALSE(pRead->bFakeTraces_);
      // The range from each phd file, plus one, equals the chromatogram's sample count.
      EXPECT_EQ(p->nGetNumberOfPoints(), pRead->nTraceArrayMaxIndex_ + 1);
      std::string soRead, soCalled;
      std::vector<int> anRead, anCalled;
      for (int i = 1; i <= pRead->length(); ++i) {
        // Pads have no peak of their own in the chromatogram, so they are skipped. Bases are
        // uppercased to compare with the called bases.
        if ((*pRead)[i].bIsPad()) continue;
        soRead += (char)toupper((unsigned char)(*pRead)[i].cBase_);
        anRead.push_back(pRead->nGetPointPos(i));
      }
      for (int i = 1; i <= p->seqABICalledBases_.length(); ++i) {
        soCalled += p->seqABICalledBases_[i].cBase_;
        anCalled.push_back(p->seqABICalledBases_.nGetPointPos(i));
      }
      EXPECT_EQ(soCalled, soRead);
      EXPECT_EQ(anCalled, anRead);
    }
  }
  EXPECT_EQ(nReads, 24);
  // At least one complemented read is needed to show that the called bases and peaks are turned to
  // the contig's orientation.
  EXPECT_GT(nComplemented, 0);
}
