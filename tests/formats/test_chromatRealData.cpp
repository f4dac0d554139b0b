// The chromatogram readers against files from real instruments, checked
// against independent readers: io_lib (trace_dump, convert_trace) and
// Biopython's ABI parser.

#include <gtest/gtest.h>

#include <memory>

#include "chromatTestSupport.h"
#include "formatsTestSupport.h"

namespace {

record readRecord(const std::string& soPath, int& nStatus) {
  return record(readData(soPath.c_str(), &nStatus));
}

// io_lib prints an unknown base as '-'; our record keeps the file's byte
// (the trace file turns '-' into 'N')
std::string soCalledBases(const ChromatData& d) {
  std::string so(d.base, (size_t)d.numBases);
  for (char& c : so)
    if (c == 'N') c = '-';
  return so;
}

// Everything io_lib reads from the file equals our record: points, the four
// channels sample by sample, the called bases and their peaks.
void expectSameAsIoLib(const std::string& soPath, const ChromatData& d) {
  SCOPED_TRACE(soPath);
  ioLibTrace t;
  ASSERT_TRUE(bTraceDump(soPath, t));
  ASSERT_EQ(t.nPoints, d.numPoints);
  for (int c = 0; c < 4; ++c) {
    ASSERT_EQ((int)t.aanTraces[c].size(), d.numPoints) << "channel " << "ACGT"[c];
    int nDifferent = 0;
    for (int i = 0; i < d.numPoints; ++i)
      if (t.aanTraces[c][i] != (int)d.trace[c][i]) ++nDifferent;
    EXPECT_EQ(nDifferent, 0) << "channel " << "ACGT"[c];
  }
  EXPECT_EQ(t.soBases, soCalledBases(d));
  EXPECT_EQ(t.anPeaks, std::vector<int>(d.basePos, d.basePos + d.numBases));
}

class chromatRealData : public ::testing::Test {
 protected:
  void SetUp() override {
    soReal_ = soRealDataDir();
    if (soReal_.empty()) GTEST_SKIP() << "the real-data directory tests/data/realdata is missing";
    if (!bProgramOnPath("trace_dump") || !bProgramOnPath("convert_trace"))
      GTEST_SKIP() << "io_lib's trace_dump and convert_trace (Debian staden-io-lib-utils) are "
                      "not installed; scripts/setup installs them";
  }
  std::string soReal_;
};

TEST_F(chromatRealData, everyAbiAndScfFileReadsAsIoLibReadsIt) {
  const char* aszFiles[] = {"abi/310.ab1",     "abi/3730.ab1",    "scf/310.v2.scf",
                            "scf/310.v3.scf",  "scf/3730.v2.scf", "scf/3730.v3.scf"};
  for (const char* sz : aszFiles) {
    const std::string soPath = soReal_ + "/" + sz;
    int nStatus = -5;
    record pData = readRecord(soPath, nStatus);
    ASSERT_TRUE(pData) << soPath;
    EXPECT_EQ(nStatus, nChromatStatusOK) << soPath;
    EXPECT_GT(pData->numBases, 800) << soPath;
    expectSameAsIoLib(soPath, *pData);
  }
}

TEST_F(chromatRealData, theFakeAbiFileIsRefused) {
  int nStatus = -5;
  record pData = readRecord(soReal_ + "/abi/fake.ab1", nStatus);
  EXPECT_EQ(nStatus, nChromatStatusUnusable);
  EXPECT_TRUE(!pData || (pData->numPoints == 0 && pData->numBases == 0));
}

// io_lib's SCF conversion of each ABI file reads back as the ABI file does.
TEST_F(chromatRealData, scfWrittenByConvertTraceReadsBackEqualToTheAbiFile) {
  const std::string soDir = soTempDir();
  for (const char* sz : {"310", "3730"}) {
    SCOPED_TRACE(sz);
    const std::string soAbi = soReal_ + "/abi/" + sz + ".ab1";
    const std::string soScf = soDir + "/" + sz + ".scf";
    const std::string soFofn = soDir + "/fofn";
    writeTextFile(soFofn, soAbi + " " + soScf + "\n");
    int nRun = 0;
    soCaptureProgram({"convert_trace", "-out_format", "scf", "-fofn", soFofn}, nRun);
    ASSERT_EQ(nRun, 0);
    int nAbiStatus = -5, nScfStatus = -5;
    record pAbi = readRecord(soAbi, nAbiStatus);
    record pScf = readRecord(soScf, nScfStatus);
    ASSERT_TRUE(pAbi && pScf);
    EXPECT_EQ(nScfStatus, nChromatStatusOK);
    EXPECT_EQ(pScf->type, nChromatSCF);
    ASSERT_EQ(pScf->numPoints, pAbi->numPoints);
    for (int c = 0; c < 4; ++c)
      EXPECT_TRUE(std::equal(pAbi->trace[c], pAbi->trace[c] + pAbi->numPoints, pScf->trace[c]))
          << "channel " << "ACGT"[c];
    EXPECT_EQ(soCalledBases(*pScf), soCalledBases(*pAbi));
    EXPECT_EQ(std::vector<int>(pScf->basePos, pScf->basePos + pScf->numBases),
              std::vector<int>(pAbi->basePos, pAbi->basePos + pAbi->numBases));
    EXPECT_STREQ(pScf->sampleName, pAbi->sampleName);
    EXPECT_STREQ(pScf->machineName, pAbi->machineName);
    EXPECT_EQ(pScf->laneNumber, pAbi->laneNumber);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(pScf->avgSignalStrength[c], pAbi->avgSignalStrength[c]);
  }
  removeTree(soDir);
}

// Biopython reads the same called bases (PBAS 1) from each ABI file.
TEST_F(chromatRealData, abiBasesAgreeWithBiopython) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "/usr/bin/python3 is missing";
  for (const char* sz : {"310", "3730"}) {
    SCOPED_TRACE(sz);
    const std::string soAbi = soReal_ + "/abi/" + sz + ".ab1";
    int nRun = 0;
    const std::string soOut = soCaptureProgram(
        {"/usr/bin/python3", "-c",
         "import sys\nfrom Bio import SeqIO\nr = SeqIO.read(sys.argv[1], 'abi')\n"
         "raw = r.annotations['abif_raw']\n"
         "print(raw['PBAS1'].decode())\n"
         "print(' '.join(map(str, raw['PLOC1'])))\n"
         "print(str(r.seq))\n",
         soAbi},
        nRun);
    if (nRun != 0) GTEST_SKIP() << "Biopython (Debian python3-biopython) is not installed";
    std::istringstream is(soOut);
    std::string soBases, soPeaks, soSeq;
    std::getline(is, soBases);
    std::getline(is, soPeaks);
    std::getline(is, soSeq);
    int nStatus = -5;
    record pAbi = readRecord(soAbi, nStatus);
    ASSERT_TRUE(pAbi);
    EXPECT_EQ(soBases, std::string(pAbi->base, (size_t)pAbi->numBases));
    std::ostringstream os;
    for (int i = 0; i < pAbi->numBases; ++i) os << (i ? " " : "") << pAbi->basePos[i];
    EXPECT_EQ(soPeaks, os.str());
    // Biopython's own sequence comes from PBAS 2, the calls as last edited;
    // neither file holds edits, so it is the same text
    EXPECT_EQ(soSeq, soBases);
  }
}

}  // namespace
