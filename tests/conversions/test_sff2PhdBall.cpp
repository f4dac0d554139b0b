// The SFF conversion: the light read record, the SFF reader on files built
// here (clip points, index places, ends, versions, peak widths) and on the
// real file cut short and changed, the linker file, and -sff2PhdBall run by
// the built program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <random>
#include <regex>

#include "../removedAtExit.h"
#include "basesAndQualitiesAndPeaks.h"
#include "conversionsTestSupport.h"
#include "readOneSffFile.h"
#include "runSorvel.h"
#include "sff2PhdBall.h"
#include "toolkitHooks.h"

namespace {

// A record of n bases with the SFF reader's grid of peaks.
std::unique_ptr<basesAndQualitiesAndPeaks> pGridRead(const std::string& soBases) {
  std::unique_ptr<basesAndQualitiesAndPeaks> p(new basesAndQualitiesAndPeaks);
  const int n = static_cast<int>(soBases.size());
  p->soBases_ = soBases.c_str();
  for (int i = 0; i < n; ++i) p->aQualities_.append(static_cast<unsigned char>(10 + i));
  p->createPointPosArray(true, 19 * n + 96, static_cast<unsigned long>(n), false);
  for (int i = 0; i < n; ++i) p->appendPointPos(nSffPeakPosition(i));
  p->nTraceArrayMaxIndex_ = static_cast<int>(lSffTraceMaxIndex(n));
  p->n1ClipLeft_ = 1;
  p->n1ClipRight_ = n;
  return p;
}

TEST(BasesAndQualitiesAndPeaks, PeakWidthsPiecesAndReverseComplements) {
  pConversionsTestParameters();
  basesAndQualitiesAndPeaks r;
  r.createPointPosArray(true, 32756, 4, false);
  EXPECT_EQ(r.cWhichPeakPositionsAreUsed_, 'l');
  r.createPointPosArray(true, 32757, 4, false);
  EXPECT_EQ(r.cWhichPeakPositionsAreUsed_, 'b');
  r.createPointPosArray(false, 5, 4, false);
  EXPECT_EQ(r.cWhichPeakPositionsAreUsed_, 'b');
  EXPECT_NE(soMessageOf([&] { r.createPointPosArray2('x', 1, false); })
                .find("basesAndQualitiesAndPeaks::createPointPosArray2 and cWhichPeakPositionsAreUsed = x"),
            std::string::npos);
  basesAndQualitiesAndPeaks none;
  none.soReadName_ = "r";
  EXPECT_NE(soMessageOf([&] { none.appendPointPos(3); })
                .find("tried to basesAndQualitiesAndPeaks::appendPointPos when the cWhichPeakPositionsAreUsed_ = "),
            std::string::npos);
  EXPECT_EQ(soMessageOf([&] { none.nGetPointPos(2); }),
            "In sequence r Sequence::nGetPointPos was called for n0PaddedSeqPos = 2 when cWhichPeakPositionsAreUsed_ =  ");

  for (const std::string& soBases : {std::string("acgtta"), std::string(2000, 'g') + "ac"}) {
    auto p = pGridRead(soBases);
    EXPECT_EQ(p->cWhichPeakPositionsAreUsed_, soBases.size() < 1718 ? 'l' : 'b');
    // the other strand of a grid read is again the grid
    p->reverseComplementThyself();
    const int n = static_cast<int>(soBases.size());
    for (int i = 0; i < n; ++i) ASSERT_EQ(p->nGetPointPos(i), nSffPeakPosition(i));
    EXPECT_EQ(p->aQualities_[0], static_cast<unsigned char>(10 + n - 1));
    p->reverseComplementThyself();
    EXPECT_EQ(std::string(p->soBases_.data()), soBases);
    EXPECT_EQ(p->aQualities_[0], 10);
    // a piece keeps the trace coordinates of the read
    basesAndQualitiesAndPeaks piece;
    piece.setPointPosArraySubstring(p.get(), 2, 3);
    EXPECT_EQ(piece.cWhichPeakPositionsAreUsed_, p->cWhichPeakPositionsAreUsed_);
    EXPECT_EQ(piece.nGetPointPos(0), nSffPeakPosition(2));
    EXPECT_EQ(piece.nGetPointPos(2), nSffPeakPosition(4));
    piece.setPointPosArraySubstring(p.get(), 0, n);
    EXPECT_EQ(piece.nGetPointPos(n - 1), nSffPeakPosition(n - 1));
    EXPECT_NE(soMessageOf([&] { piece.setPointPosArraySubstring(p.get(), n - 1, 2); })
                  .find("Failed assertion 'n0Start + nLength <= pBigRead->soBases_.length()'"),
              std::string::npos);
  }
  auto pOne = pGridRead("a");
  pOne->reverseComplementThyself();
  EXPECT_EQ(std::string(pOne->soBases_.data()), "t");
  EXPECT_EQ(pOne->nGetPointPos(0), 19 + 11 - 15);
}

// An SFF file made here: big-endian fields, padding to 8 bytes.
struct sffRead {
  std::string soName;
  std::string soBases;
  int nQualLeft = 0, nQualRight = 0, nAdapterLeft = 0, nAdapterRight = 0;
};

void put(std::string& s, uint64_t u, int nBytes) {
  for (int n = nBytes - 1; n >= 0; --n) s += static_cast<char>((u >> (8 * n)) & 0xff);
}
void pad8(std::string& s, size_t nStart) {
  while ((s.size() - nStart) % 8) s += '\0';
}

const int nFlows = 8;

std::string soReadRecord(const sffRead& r) {
  std::string s;
  const size_t nStart = s.size();
  put(s, (16 + r.soName.size() + 7) / 8 * 8, 2);
  put(s, r.soName.size(), 2);
  put(s, r.soBases.size(), 4);
  put(s, r.nQualLeft, 2);
  put(s, r.nQualRight, 2);
  put(s, r.nAdapterLeft, 2);
  put(s, r.nAdapterRight, 2);
  s += r.soName;
  pad8(s, nStart);
  const size_t nData = s.size();
  for (int n = 0; n < nFlows; ++n) put(s, 100, 2);
  s += std::string(r.soBases.size(), '\1');
  s += r.soBases;
  for (size_t n = 0; n < r.soBases.size(); ++n) s += static_cast<char>(20 + n % 20);
  pad8(s, nData);
  return s;
}

// nIndexAfter: the index follows that many reads (-1: no index); with
// bPadIndex zeros after it bring the next read to a multiple of 8, as the
// index length does not count them.
std::string soSffFile(const std::vector<sffRead>& aReads, int nIndexAfter = -1, int nVersion0 = 0,
                      int nReadsInHeader = -1, bool bPadIndex = false) {
  std::string soHeader;
  put(soHeader, 0x2E736666, 4);
  put(soHeader, static_cast<uint64_t>(nVersion0) << 24 | 1, 4);
  const size_t nIndexOffsetAt = soHeader.size();
  put(soHeader, 0, 8);
  put(soHeader, 0, 4);
  put(soHeader, nReadsInHeader < 0 ? aReads.size() : static_cast<size_t>(nReadsInHeader), 4);
  const size_t nHeaderLengthAt = soHeader.size();
  put(soHeader, 0, 2);
  put(soHeader, 4, 2);
  put(soHeader, nFlows, 2);
  soHeader += '\1';
  soHeader += "TACGTACG";
  soHeader += "TCAG";
  pad8(soHeader, 0);
  std::string s = soHeader;
  const std::string soIndex = "index bytes, never read";
  auto setField = [&](size_t nAt, uint64_t u, int nBytes) {
    std::string f;
    put(f, u, nBytes);
    s.replace(nAt, static_cast<size_t>(nBytes), f);
  };
  setField(nHeaderLengthAt, soHeader.size(), 2);
  for (size_t n = 0; n <= aReads.size(); ++n) {
    if (static_cast<int>(n) == nIndexAfter) {
      setField(nIndexOffsetAt, s.size(), 8);
      setField(nIndexOffsetAt + 8, soIndex.size(), 4);
      s += soIndex;
      if (bPadIndex) pad8(s, 0);
    }
    if (n < aReads.size()) s += soReadRecord(aReads[n]);
  }
  return s;
}

// The reader's end of the process, caught.
struct sffEnd {
  int nStatus;
};
[[noreturn]] void throwSffEnd(int nStatus) { throw sffEnd{nStatus}; }

// Reads the bytes as an SFF file: the reads, or the status and message of
// the end of the process.
struct sffResult {
  std::vector<std::unique_ptr<basesAndQualitiesAndPeaks>> aReads;
  int nEndStatus = 0;  // 0: read through
  std::string soMessage;
};

sffResult readSffBytes(const std::string& soBytes, const std::vector<std::string>& aListed = {},
                       bool bOnlyListed = false) {
  static std::string soDir = [] {
    char sz[] = "/tmp/sffTestXXXXXX";
    const std::string so = mkdtemp(sz);
    removedAtExit::add(so);
    return so;
  }();
  const std::string soPath = soDir + "/t.sff", soErr = soDir + "/err.txt";
  {
    FILE* p = fopen(soPath.c_str(), "wb");
    fwrite(soBytes.data(), 1, soBytes.size(), p);
    fclose(p);
  }
  sffResult result;
  RWTPtrOrderedVector<basesAndQualitiesAndPeaks> aReads(0, "aReads");
  vekValOrderedVectorOfRWCString aList(0, "aList");
  for (const std::string& so : aListed) aList.append(so.c_str());
  void (*pfnSaved)(int) = getToolkitHooks().pfnEndProcess;
  getToolkitHooks().pfnEndProcess = throwSffEnd;
  fflush(stderr);
  const int nSavedErr = dup(2);
  const int nErr = open(soErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(nErr, 2);
  close(nErr);
  try {
    readOneSffFile(soPath.c_str(), aReads, bOnlyListed, aList);
  } catch (const sffEnd& e) {
    result.nEndStatus = e.nStatus;
  }
  fflush(stderr);
  dup2(nSavedErr, 2);
  close(nSavedErr);
  getToolkitHooks().pfnEndProcess = pfnSaved;
  for (int n = 0; n < aReads.length(); ++n) result.aReads.emplace_back(aReads[n]);
  const std::string soAll = soReadWholeFile(soErr);
  // the last line: the failure's message
  size_t nLast = soAll.rfind('\n', soAll.size() >= 2 ? soAll.size() - 2 : 0);
  result.soMessage = nLast == std::string::npos ? soAll : soAll.substr(nLast + 1);
  return result;
}

TEST(ReadOneSffFile, ClipRangesIndexesEndsAndVersions) {
  pConversionsTestParameters();
  std::vector<sffRead> aReads(5);
  aReads[0] = {"none", "ACGTACGTAC"};
  aReads[1] = {"both", std::string(250, 'G'), 5, 200, 10, 0};
  aReads[2] = {"pastEnd", "ACGT", 0, 9, 0, 0};
  aReads[3] = {"crossed", "ACGTACGT", 7, 3, 0, 0};
  aReads[4] = {"adapterRight", "ACGTACGT", 2, 7, 0, 5};
  const struct {
    int nLeft, nRight;
  } aClips[] = {{1, 10}, {10, 200}, {1, 4}, {7, 3}, {2, 5}};
  for (int nIndex : {-1, 0, 2, 5, 10, 12, 15}) {
    // the index before, between or after the reads, padded or not
    const int nIndexAfter = nIndex < 10 ? nIndex : nIndex - 10;
    const sffResult r = readSffBytes(soSffFile(aReads, nIndexAfter, 0, -1, nIndex >= 10));
    SCOPED_TRACE(nIndex);
    ASSERT_EQ(r.nEndStatus, 0) << r.soMessage;
    ASSERT_EQ(r.aReads.size(), 5u);
    for (size_t n = 0; n < 5; ++n) {
      EXPECT_EQ(std::string(r.aReads[n]->soReadName_.data()), aReads[n].soName);
      EXPECT_EQ(r.aReads[n]->n1ClipLeft_, aClips[n].nLeft) << aReads[n].soName;
      EXPECT_EQ(r.aReads[n]->n1ClipRight_, aClips[n].nRight) << aReads[n].soName;
    }
    EXPECT_EQ(std::string(r.aReads[0]->soBases_.data()), "acgtacgtac");
    EXPECT_EQ(r.aReads[0]->aQualities_[1], 21);
    EXPECT_EQ(r.aReads[0]->nTraceArrayMaxIndex_, 19 * 10 + 11);
  }
  // a list keeps its reads only, and the count is not checked
  const sffResult rListed = readSffBytes(soSffFile(aReads, -1, 0, 9), {"crossed", "none"}, true);
  ASSERT_EQ(rListed.nEndStatus, 0);
  ASSERT_EQ(rListed.aReads.size(), 2u);
  EXPECT_EQ(std::string(rListed.aReads[1]->soReadName_.data()), "crossed");

  const std::string soGood = soSffFile(aReads);
  struct badCase {
    std::string soBytes;
    int nStatus;
    const char* szMessage;
  };
  const badCase aCases[] = {
      {soGood + std::string(15, '\0'), 0, ""},  // ends inside a read header's first 16 bytes
      {soGood.substr(0, soGood.size() - 1), 255, "Error:  Unable to read SFF file:  "},
      {soGood.substr(0, 20), 255, "Error:  Unable to read SFF file:  "},
      {soSffFile(aReads, -1, 1), 255, "Error:  Unsupported SFF file version number."},
      {soSffFile(aReads, -1, 0, 6), 255,
       "Error:  Number of reads found in SFF file does not equal number_of_reads field."},
      {"not an sff file at all, but long enough for a header", 255, "Error:  File is not an SFF file:  "},
  };
  for (const badCase& c : aCases) {
    const sffResult r = readSffBytes(c.soBytes);
    EXPECT_EQ(r.nEndStatus, c.nStatus) << c.szMessage;
    EXPECT_EQ(r.soMessage.compare(0, strlen(c.szMessage), c.szMessage), 0) << r.soMessage;
  }
  // what a phd ball cannot hold: a byte that is no base, a quality above 99
  std::string soHighQuality = soSffFile({{"r", "ACGTTGCA"}});
  soHighQuality[soHighQuality.find("ACGTTGCA") + 8 + 2] = static_cast<char>(200);
  const struct {
    std::string soBytes;
    const char* szMessage;
  } aRefused[] = {
      {soSffFile({{"good", "ACGT"}, {"bad", "AC2T"}}), "has \"2\", which is not a base, at base 3\n"},
      {soSffFile({{"bad", std::string("AC\0T", 4)}}), "has byte 0x00, which is not a base, at base 3\n"},
      {soHighQuality, "has the quality 200, above 99, at base 3\n"},
      // the name is one word of the ball's BEGIN_SEQUENCE line
      {soSffFile({{"good", "ACGT"}, {"a b", "ACGT"}}), "read 2 of the file has byte 0x20 in its name"},
      {soSffFile({{"", "ACGT"}}), "read 1 of the file has nothing in its name"},
  };
  for (const auto& c : aRefused) {
    const sffResult r = readSffBytes(c.soBytes);
    EXPECT_EQ(r.nEndStatus, 255) << c.szMessage;
    EXPECT_EQ(r.soMessage.compare(0, 17, "Error:  SFF file "), 0) << r.soMessage;
    EXPECT_NE(r.soMessage.find(c.szMessage), std::string::npos) << r.soMessage;
  }

  // the version is only its first byte
  std::string soVersion = soGood;
  soVersion[7] = 2;
  EXPECT_EQ(readSffBytes(soVersion).nEndStatus, 0);
  std::string soFormat = soGood;
  soFormat[30] = 2;
  EXPECT_EQ(readSffBytes(soFormat).soMessage, "Error:  Invalid flowgram_format_code:  2\n");

  // 16-bit peaks up to 1,718 bases, 32-bit from 1,719
  const sffResult rLong = readSffBytes(soSffFile({{"a", std::string(1718, 'A')}, {"b", std::string(1719, 'C')}}));
  ASSERT_EQ(rLong.aReads.size(), 2u);
  EXPECT_EQ(rLong.aReads[0]->cWhichPeakPositionsAreUsed_, 'l');
  EXPECT_EQ(rLong.aReads[1]->cWhichPeakPositionsAreUsed_, 'b');
  EXPECT_EQ(rLong.aReads[1]->nGetPointPos(1718), 19 * 1718 + 15);
}

TEST(ReadOneSffFile, DamagedFilesAlwaysEndWithAClearMessage) {
  pConversionsTestParameters();
  const std::string soReal = soReadWholeFile(SORVEL_TEST_DATA "/conversions/E3MFGYR02_random_10_reads.sff");
  ASSERT_GT(soReal.size(), 1000u);
  auto check = [](const std::string& soBytes, const std::string& soWhat) {
    const sffResult r = readSffBytes(soBytes);
    if (r.nEndStatus == 0) return;
    EXPECT_EQ(r.nEndStatus, 255) << soWhat;
    EXPECT_TRUE(r.soMessage.compare(0, 8, "Error:  ") == 0) << soWhat << ": " << r.soMessage;
  };
  for (size_t n = 0; n < soReal.size(); n += 11) check(soReal.substr(0, n), "cut at " + std::to_string(n));
  std::mt19937 random(47);
  for (int n = 0; n < 1000; ++n) {
    std::string so = soReal;
    const size_t nAt = random() % so.size();
    so[nAt] = static_cast<char>(random() % 256);
    check(so, "byte " + std::to_string(nAt) + " changed");
  }
  // lengths that promise more than the file holds
  for (size_t nAt : {20u, 24u, 28u, 440u, 442u, 444u}) {
    std::string so = soReal;
    so[nAt] = '\xff';
    so[nAt + 1] = '\xff';
    check(so, "field at " + std::to_string(nAt) + " made large");
  }
}

// A run's tree with the screening script, linkers and vector of the build.
class sffTree : public sorvelTestTree {
 public:
  sffTree() {
    writeFile("work/.sorvelrc", std::string("sorvel.fullPathnameOfMunkettScript: ") + SORVEL_BUILD_DIR +
                                    "/bin/munkett.perl\nsorvel.454LinkerSequences: ../linkers.fa\n"
                                    "sorvel.munkettAgainstThis: " +
                                    SORVEL_BUILD_DIR + "/lib/screenLibs/munkett.fa\n");
    writeFile("linkers.fa", ">flx\ngttggaaccgaaagggtttgaattcaaaccctttcggttccaac\n");
  }
  // The run, with its own TMPDIR.
  sorvelRun convert(const std::vector<std::string>& aMore = {}) const {
    std::vector<std::string> aArgs = {"-sff2PhdBall", "../reads.sff", "-phdBall", "../out.ball"};
    aArgs.insert(aArgs.end(), aMore.begin(), aMore.end());
    mkdir((soRoot_ + "/tmp").c_str(), 0700);
    const char* szOld = getenv("TMPDIR");
    const std::string soOld = szOld ? szOld : "";
    setenv("TMPDIR", (soRoot_ + "/tmp").c_str(), 1);
    const sorvelRun r = run(aArgs);
    if (szOld)
      setenv("TMPDIR", soOld.c_str(), 1);
    else
      unsetenv("TMPDIR");
    return r;
  }
  // The files the run left where it ran besides the settings file, the
  // stem of the work files ("reads.sff." and the run's date and time) shown
  // as STEM.
  std::vector<std::string> aWorkFiles() const {
    std::vector<std::string> a;
    const std::regex reStem("^reads\\.sff\\.[0-9]{6}\\.[0-9]{6}");
    for (const std::string& so : aFilesIn(soWork_))
      if (so != ".sorvelrc") a.push_back(std::regex_replace(so, reStem, "STEM"));
    return a;
  }
  // The run left no work folder beside its ball and nothing in TMPDIR.
  bool bLeftNoWorkFolders() const {
    for (const std::string& so : aFilesIn(soRoot_))
      if (so.compare(0, 16, "sff2PhdBall.tmp.") == 0) return false;
    return aFilesIn(soRoot_ + "/tmp").empty();
  }
  // A work folder as a run of the given process would leave it beside the
  // ball, with a file in it.
  std::string soWorkFolderOf(long lPid) const {
    char sz[256] = "";
    gethostname(sz, sizeof(sz) - 1);
    std::string soHost = sz;
    for (char& c : soHost)
      if (c == '/' || c == '.') c = '_';
    const std::string so = "sff2PhdBall.tmp." + std::to_string(lPid) + "." + soHost + ".Ab12Cd";
    mkdir((soRoot_ + "/" + so).c_str(), 0700);
    writeFile(so + "/reads.sff.fa", ">r\nacgt\n");
    return so;
  }
};

TEST(Sff2PhdBall, LinkerFilesAndFailuresLeaveNoBall) {
  struct linkerCase {
    const char* szLinkers;
    const char* szMessage;
  };
  const linkerCase aCases[] = {
      {"acgt\n", "../linkers.fa did not start with > so it must not be in fasta format"},
      {"", "../linkers.fa did not start with > so it must not be in fasta format"},
      {">  \nacgt\n", "../linkers.fa (linker sequence) has nothing following the > but there should be a sequence name"},
      {">empty\n>full\nacgt\n", "../linkers.fa (linker sequence) has no bases for linker empty"},
  };
  for (const linkerCase& c : aCases) {
    sffTree tree;
    tree.writeFile("linkers.fa", c.szLinkers);
    tree.writeFile("reads.sff", soSffFile({{"r", "ACGT"}}));
    const sorvelRun r = tree.convert();
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << r.soErr;
    EXPECT_FALSE(bPathExists(tree.soRoot_ + "/out.ball"));
  }
  // a damaged SFF file ends with 255 and no ball
  sffTree tree;
  tree.writeFile("reads.sff", soSffFile({{"r", "ACGT"}}).substr(0, 70));
  const sorvelRun r = tree.convert();
  EXPECT_EQ(r.nStatus, 255);
  EXPECT_NE(r.soErr.find("Error:  Unable to read SFF file:  ../reads.sff"), std::string::npos) << r.soErr;
  EXPECT_FALSE(bPathExists(tree.soRoot_ + "/out.ball"));
  // a screening script that fails
  sffTree failing;
  failing.writeFile("work/.sorvelrc", "sorvel.fullPathnameOfMunkettScript: /bin/false\n"
                                      "sorvel.454LinkerSequences: ../linkers.fa\n");
  failing.writeFile("reads.sff", soSffFile({{"r", "ACGTACGTACGTACGTACGT"}}));
  const sorvelRun rFailing = failing.convert();
  EXPECT_EQ(rFailing.nStatus, 1);
  EXPECT_NE(rFailing.soErr.find("Something went wrong running /bin/false "), std::string::npos) << rFailing.soErr;
  EXPECT_FALSE(bPathExists(failing.soRoot_ + "/out.ball"));
  // the FASTA file of the unpaired reads, whole, stays where the run was
  EXPECT_EQ(failing.aWorkFiles(), std::vector<std::string>{"STEM.fa"});
  EXPECT_TRUE(failing.bLeftNoWorkFolders());
}

TEST(Sff2PhdBall, MatesUnpairedAndListedReads) {
  sffTree tree;
  const std::string soLinker = "GTTGGAACCGAAAGGGTTTGAATTCAAACCCTTTCGGTTCCAAC";
  const std::string soLeft = "ACCGTTAGCATTGACCAGTA", soRight = "TTGCAGGACATCGGATCAAGT";
  std::vector<sffRead> aReads = {
      {"pair", soLeft + soLinker + soRight},
      // 14 bases before the linker inside the clip range: unpaired, and the
      // screening keeps its longer side
      {"short", "GGGG" + soLeft.substr(0, 14) + soLinker + soRight, 5, 0, 0, 0},
      {"two", soLeft + soLinker + soRight + soLinker + soLeft},
      {"plain", soRight + soLeft},
  };
  tree.writeFile("reads.sff", soSffFile(aReads));
  // the work folder a killed run left goes; one of a run that still goes on
  // (this process) stays
  const pid_t pidEnded = fork();
  if (pidEnded == 0) _exit(0);
  waitpid(pidEnded, nullptr, 0);
  const std::string soEnded = tree.soWorkFolderOf(pidEnded);
  const std::string soLive = tree.soRoot_ + "/" + tree.soWorkFolderOf(getpid());
  // and of the old form in TMPDIR, whose name tells no process: one
  // unchanged for two days goes, a fresh one stays
  mkdir((tree.soRoot_ + "/tmp").c_str(), 0700);
  const std::string soOldLeft = tree.soRoot_ + "/tmp/sorvelSff2PhdBall.Ab12Cd";
  const std::string soOldFresh = tree.soRoot_ + "/tmp/sorvelSff2PhdBall.Ef34Gh";
  for (const std::string& so : {soOldLeft, soOldFresh}) {
    mkdir(so.c_str(), 0700);
    tree.writeFile(so.substr(tree.soRoot_.size() + 1) + "/reads.sff.fa", ">r\nacgt\n");
  }
  const struct timeval at[2] = {{time(nullptr) - 2 * 24 * 3600, 0}, {time(nullptr) - 2 * 24 * 3600, 0}};
  utimes((soOldLeft + "/reads.sff.fa").c_str(), at);
  utimes(soOldLeft.c_str(), at);
  const sorvelRun r = tree.convert();
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_FALSE(bPathExists(tree.soRoot_ + "/" + soEnded));
  EXPECT_FALSE(bPathExists(soOldLeft));
  ASSERT_TRUE(bPathExists(soOldFresh + "/reads.sff.fa"));
  unlink((soOldFresh + "/reads.sff.fa").c_str());
  rmdir(soOldFresh.c_str());
  ASSERT_TRUE(bPathExists(soLive + "/reads.sff.fa"));
  unlink((soLive + "/reads.sff.fa").c_str());
  rmdir(soLive.c_str());
  EXPECT_TRUE(tree.bLeftNoWorkFolders());
  EXPECT_EQ(tree.aWorkFiles(), std::vector<std::string>{"STEM.fa"});
  EXPECT_NE(r.soErr.find("dropping read two because it has 2 linker matches"), std::string::npos) << r.soErr;
  EXPECT_NE(r.soOut.find("number with matches: 3 number without matches: 1\nscores:\n44: 3\nlinkers:\n0: 3\n1: 0\n2: "
                         "0\n3: 0\n"),
            std::string::npos)
      << r.soOut;
  EXPECT_NE(r.soOut.find("number of non-paired reads: 2"), std::string::npos);
  const std::string soBall = soReadWholeFile(tree.soRoot_ + "/out.ball");
  std::vector<std::string> aNames;
  std::smatch m;
  for (auto it = soBall.cbegin(); std::regex_search(it, soBall.cend(), m, std::regex("BEGIN_SEQUENCE (\\S+) 1"));
       it = m[0].second)
    aNames.push_back(m[1]);
  EXPECT_EQ(aNames, (std::vector<std::string>{"pair_left", "pair_right", "short", "plain"}));
  // the left mate reads away from the linker: the reverse complement, with
  // the peaks of the read's other strand
  EXPECT_NE(soBall.find("CHROMAT_FILE: sff:-f:reads.sff:pair\n"), std::string::npos);
  const long lTraceMax = lSffTraceMaxIndex(static_cast<long>(aReads[0].soBases.size()));
  EXPECT_NE(soBall.find("BEGIN_DNA\nt 39 " + std::to_string(lTraceMax - nSffPeakPosition(19)) + "\na 38 " +
                        std::to_string(lTraceMax - nSffPeakPosition(18)) + "\nc 37 "),
            std::string::npos)
      << soBall;
  // the right mate starts after the linker, at its place in the read
  const int n0Right = static_cast<int>(soLeft.size() + soLinker.size());
  EXPECT_NE(soBall.find("BEGIN_DNA\nt " + std::to_string(20 + n0Right % 20) + " " +
                        std::to_string(nSffPeakPosition(n0Right)) + "\n"),
            std::string::npos);
  EXPECT_NE(soBall.find("TRACE_ARRAY_MAX_INDEX: " + std::to_string(lTraceMax)), std::string::npos);

  // only the listed reads
  sffTree listed;
  listed.writeFile("reads.sff", soSffFile(aReads));
  listed.writeFile("names.txt", "plain  \n\nnothere\n");
  const sorvelRun rListed = listed.convert({"-fof", "../names.txt"});
  ASSERT_EQ(rListed.nStatus, 0) << rListed.soErr;
  const std::string soListed = soReadWholeFile(listed.soRoot_ + "/out.ball");
  EXPECT_NE(soListed.find("BEGIN_SEQUENCE plain 1"), std::string::npos);
  EXPECT_EQ(soListed.find("BEGIN_SEQUENCE pair"), std::string::npos);

  // asked to keep the screening's outputs, the run leaves them where it ran
  sffTree kept;
  kept.writeFile("reads.sff", soSffFile(aReads));
  kept.writeFile("work/.sorvelrc", soReadWholeFile(kept.soWork_ + "/.sorvelrc") +
                                       "sorvel.munkettDeleteTrindleOutput: false\n");
  ASSERT_EQ(kept.convert().nStatus, 0);
  EXPECT_EQ(kept.aWorkFiles(),
            (std::vector<std::string>{"STEM.fa", "STEM.fa.log", "STEM.linker.cross", "STEM.puc.cross"}));
  EXPECT_TRUE(kept.bLeftNoWorkFolders());
}

// The screening's work files are made in the current directory under the
// stem of the SFF file's name and the run's date and time, and given to the
// script there; the FASTA file of the unpaired reads stays. The script's
// outputs and log go unless the settings keep them, also when the script
// fails after writing them.
TEST(Sff2PhdBall, ScreeningWorkFilesAreMadeWhereTheRunIs) {
  const std::string soPlain = "TTGCAGGACATCGGATCAAGTACCGTTAGCATTGACCAGTA";
  {
    sffTree tree;
    tree.writeFile("reads.sff", soSffFile({{"plain", soPlain}}));
    const sorvelRun r = tree.convert();
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    // the script's command line: the FASTA file, the linkers, the vector and
    // the two outputs
    std::smatch m;
    const std::regex reCommand(
        "/bin/munkett\\.perl (reads\\.sff\\.[0-9]{6}\\.[0-9]{6})\\.fa \\.\\./linkers\\.fa \\S+/munkett\\.fa "
        "([^ \n]+) ([^ \n]+)\n");
    ASSERT_TRUE(std::regex_search(r.soErr, m, reCommand)) << r.soErr;
    const std::string soStem = m[1];
    EXPECT_EQ(m[2].str(), soStem + ".linker.cross");
    EXPECT_EQ(m[3].str(), soStem + ".puc.cross");
    EXPECT_EQ(tree.aWorkFiles(), std::vector<std::string>{"STEM.fa"});
    std::string soLower = soPlain;
    for (char& c : soLower) c = static_cast<char>(tolower(c));
    EXPECT_EQ(soReadWholeFile(tree.soWork_ + "/" + soStem + ".fa"), ">plain\n" + soLower + "\n");
    EXPECT_NE(soReadWholeFile(tree.soRoot_ + "/out.ball").find("BEGIN_SEQUENCE plain 1"), std::string::npos);
  }
  for (const bool bDelete : {true, false}) {
    SCOPED_TRACE(bDelete ? "outputs deleted" : "outputs kept");
    sffTree tree;
    tree.writeFile("reads.sff", soSffFile({{"plain", soPlain}}));
    // a script that writes its outputs and log, then fails
    tree.writeFile("munkett.sh",
                   "#!/bin/sh\necho partial > \"$4\"\necho partial > \"$5\"\necho log > \"$1.log\"\nexit 1\n");
    chmod((tree.soRoot_ + "/munkett.sh").c_str(), 0755);
    tree.writeFile("work/.sorvelrc", "sorvel.fullPathnameOfMunkettScript: " + tree.soRoot_ +
                                         "/munkett.sh\nsorvel.454LinkerSequences: ../linkers.fa\n"
                                         "sorvel.munkettDeleteTrindleOutput: " + (bDelete ? "true" : "false") + "\n");
    const sorvelRun r = tree.convert();
    EXPECT_EQ(r.nStatus, 1);
    EXPECT_NE(r.soErr.find("Something went wrong running " + tree.soRoot_ + "/munkett.sh reads.sff."),
              std::string::npos)
        << r.soErr;
    EXPECT_FALSE(bPathExists(tree.soRoot_ + "/out.ball"));
    const std::vector<std::string> aLeft =
        bDelete ? std::vector<std::string>{"STEM.fa"}
                : std::vector<std::string>{"STEM.fa", "STEM.fa.log", "STEM.linker.cross", "STEM.puc.cross"};
    EXPECT_EQ(tree.aWorkFiles(), aLeft);
  }
}

}  // namespace
