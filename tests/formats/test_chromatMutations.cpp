// Damaged chromatograms: every real file cut short at every 64th byte and
// 2,000 times changed in one byte (seeded), plus an ESD file built here.
// Each read must return a status, never crash, and ask for no more than 64
// times the file's size.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <functional>
#include <set>

#include "chromatTestSupport.h"
#include "formatsTestSupport.h"
#include "rwUtil.h"

namespace {

// standard error goes nowhere while thousands of damaged files complain
class quietStderr {
 public:
  quietStderr() : nSaved_(dup(2)) {
    fflush(stderr);
    const int nNull = open("/dev/null", O_WRONLY);
    dup2(nNull, 2);
    close(nNull);
  }
  ~quietStderr() {
    fflush(stderr);
    dup2(nSaved_, 2);
    close(nSaved_);
  }

 private:
  int nSaved_;
};

// a large ESD file with an extended header, as a third kind of input
byteVector esdSample() {
  esdRead r;
  for (int i = 0; i < 3000; ++i)
    for (int k = 0; k < 4; ++k) r.aafScans[k].push_back((float)((i * (k + 3)) % 97) / 50.0f);
  r.bExtended = true;
  std::string soBases;
  std::vector<int> anPeaks;
  for (int i = 0; i < 250; ++i) {
    soBases += "ACGT"[i % 4];
    anPeaks.push_back(30 + 11 * i);
  }
  r.aExtendedHeader = extendedHeader("ACGT", 20, anPeaks, soBases);
  return esdFile(r);
}

class chromatMutations : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { soDir_ = soTempDir(); }
  void TearDown() override { removeTree(soDir_); }

  // One read of the file as it now is; a failure names the damage.
  void readOnce(const std::string& soPath, long long llSize, const std::string& soDamage) {
    const unsigned long long ullBefore = chromatBytesAllocated();
    int nStatus = -99;
    ChromatData* p = readData(soPath.c_str(), &nStatus);
    const unsigned long long ullAsked = chromatBytesAllocated() - ullBefore;
    ++nReads_;
    if (!std::set<int>{-1, 0, 1, 2, 3}.count(nStatus))
      ADD_FAILURE() << soDamage << ": status " << nStatus;
    if (ullAsked > 64ULL * (unsigned long long)llSize + 1024)
      ADD_FAILURE() << soDamage << ": asked for " << ullAsked << " bytes of a file of " << llSize;
    if (!p) return;
    ++nRecords_;
    if (p->numPoints < 0 || p->numBases < 0 || p->numPoints > llSize || p->numBases > llSize)
      ADD_FAILURE() << soDamage << ": " << p->numPoints << " points, " << p->numBases << " bases";
    // every value the record claims is there (the sanitizers see a bad one)
    double dSum = 0;
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < p->numPoints; ++i) dSum += p->trace[c][i];
    long long llSum = 0;
    for (int i = 0; i < p->numBases; ++i) llSum += p->base[i] + p->basePos[i] + p->baseAux[i];
    dChecksum_ += dSum + (double)llSum;
    freeChromatData(p);
  }

  void damage(const std::string& soName, const byteVector& aOriginal, unsigned nSeed) {
    const std::string soPath = soDir_ + "/" + soName;
    writeBytes(soPath, aOriginal);
    const long long llSize = (long long)aOriginal.size();
    const int fd = open(soPath.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    quietStderr quiet;

    // 2,000 single-byte changes: half anywhere, half near either end, where
    // the headers and the ABI directory lie
    std::mt19937 rng(nSeed);
    for (int n = 0; n < 2000; ++n) {
      long long llAt;
      if (n % 2 == 0 || llSize <= 1024) {
        llAt = (long long)(rng() % (unsigned long long)llSize);
      } else {
        const long long llNear = (long long)(rng() % 512);
        llAt = (n % 4 == 1) ? llNear : llSize - 1 - llNear;
      }
      const unsigned char ucOld = aOriginal[(size_t)llAt];
      const unsigned char ucNew = (unsigned char)(ucOld ^ (1 + rng() % 255));
      ASSERT_EQ(pwrite(fd, &ucNew, 1, (off_t)llAt), 1);
      readOnce(soPath, llSize,
               soName + " byte " + std::to_string(llAt) + " set to " + std::to_string(ucNew));
      ASSERT_EQ(pwrite(fd, &ucOld, 1, (off_t)llAt), 1);
    }
    // cut short at every 64th byte, from the end down
    for (long long llLength = (llSize - 1) / 64 * 64; llLength >= 0; llLength -= 64) {
      ASSERT_EQ(ftruncate(fd, (off_t)llLength), 0);
      readOnce(soPath, llLength, soName + " cut to " + std::to_string(llLength) + " bytes");
    }
    close(fd);
  }

  std::string soDir_;
  long long nReads_ = 0;
  long long nRecords_ = 0;
  volatile double dChecksum_ = 0;
};

// one test a file, so that they run side by side
TEST_P(chromatMutations, damagedFilesAlwaysGiveAStatus) {
  const std::string soFile = GetParam();
  const unsigned nSeed = 22 + (unsigned)std::hash<std::string>()(soFile) % 1000;
  if (soFile == "sample.esd") {
    damage(soFile, esdSample(), nSeed);
  } else {
    const std::string soReal = soRealDataDir();
    if (soReal.empty()) GTEST_SKIP() << "the real-data directory tests/data/realdata is missing";
    const byteVector a = readBytes(soReal + "/" + soFile);
    ASSERT_GT(a.size(), 10000u) << soFile;
    damage(soFile.substr(soFile.find('/') + 1), a, nSeed);
  }
  // most damaged files still give a record
  EXPECT_GT(nRecords_, nReads_ / 2);
}

INSTANTIATE_TEST_SUITE_P(files, chromatMutations,
                         ::testing::Values("abi/310.ab1", "abi/3730.ab1", "scf/310.v2.scf",
                                           "scf/310.v3.scf", "scf/3730.v2.scf", "scf/3730.v3.scf",
                                           "sample.esd"));

}  // namespace
