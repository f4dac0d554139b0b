// The recognition of chromatogram files and the ABI, SCF and ESD readers on
// small files built here, each showing one rule or one fault.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "chromatTestSupport.h"
#include "readABI.h"
#include "readESD.h"
#include "readSCF.h"
#include "rwUtil.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Each test gets a fresh temporary directory, removed again in TearDown. Files are built in
// memory, written there and read back. The status and standard-error text of the most recent read
// stay in fields, so every check must follow the read it belongs to.
class chromatReaders : public ::testing::Test {
 protected:
  void SetUp() override { soDir_ = soTempDir(); }
  void TearDown() override { removeTree(soDir_); }

  // Every call without a name writes to the same "chromat" path, so each write replaces the file
  // from the call before it.
  std::string soWrite(const byteVector& a, const std::string& soName = "chromat") {
    const std::string so = soDir_ + "/" + soName;
    writeBytes(so, a);
    return so;
  }
  // reads the file; the messages on standard error go to soMessages_
  record read(const byteVector& a) {
    // Capture starts before readData and ends right after it, so soMessages_ holds only what this
    // one read printed.
    const std::string so = soWrite(a);
    CaptureStderr();
    record p(readData(so.c_str(), &nStatus_));
    soMessages_ = GetCapturedStderr();
    return p;
  }
  // Copies the first numPoints samples of channel c as doubles. A record with no points gives an
  // empty vector.
  std::vector<double> channel(const record& p, int c) {
    return std::vector<double>(p->trace[c], p->trace[c] + p->numPoints);
  }
  // Takes exactly numBases characters, so the base array need not end in a NUL.
  std::string soBases(const record& p) { return std::string(p->base, (size_t)p->numBases); }
  std::vector<int> peaks(const record& p) {
    return std::vector<int>(p->basePos, p->basePos + p->numBases);
  }

  std::string soDir_;
  // Filled through readData's out parameter; a second read in the same test replaces the first
  // read's status.
  int nStatus_ = -5;
  std::string soMessages_;
};

// Five samples per channel, stored in the order G, A, T, C. The tests expect the record's channels
// back in A, C, G, T order. The T channel ends at 65535, the largest two-byte value, so
// maxTraceValue shows that no sample wraps. There is one peak per base, at samples 0 to 4.
abifRead smallAbiRead() {
  abifRead r;
  r.soOrder = "GATC";
  r.aTraces['A'] = {1, 2, 3, 4, 5};
  r.aTraces['C'] = {10, 20, 30, 40, 50};
  r.aTraces['G'] = {100, 200, 300, 400, 500};
  r.aTraces['T'] = {0, 9, 0, 9, 65535};
  r.soBases = "ACGTN";
  r.anPeaks = {0, 1, 2, 3, 4};
  return r;
}

// Channel 0 holds 300 and 65535, and channel 2 holds 1000; these do not fit in one byte. That
// makes a one-byte sample size visible: 1000 & 0xFF is 232 and 300 & 0xFF is 44. The peaks skip
// sample 2.
scfRead smallScfRead() {
  scfRead r;
  r.aanTraces[0] = {0, 5, 300, 65535, 7};
  r.aanTraces[1] = {1, 1, 1, 1, 1};
  r.aanTraces[2] = {1000, 0, 1000, 0, 1000};
  r.aanTraces[3] = {2, 4, 8, 16, 32};
  r.soBases = "ACGT";
  r.auPeaks = {0, 1, 3, 4};
  r.soComments = "NAME=read1\n";
  return r;
}

}  // namespace

// ---- recognition ----

TEST_F(chromatReaders, kindOfFileByContents) {
  // Padded to 16 bytes; the 15-byte copy below must not be recognised, so this magic needs at
  // least 16 bytes of file.
  byteVector aMagic16 = {0x9C, 0xD8, 0xC0, 0x00};
  aMagic16.resize(16, 0);
  byteVector aMagic15 = aMagic16;
  aMagic15.resize(15);
  esdRead esd;
  for (auto& af : esd.aafScans) af = {1, 2};
  esdRead esdNot = esd;
  esdNot.nNotESD = 1;
  esdRead esdExtended = esd;
  esdExtended.bExtended = true;
  putElement(esdExtended.aExtendedHeader, 63, {}, 0);  // only the end tag
  struct {
    const char* szCase;
    byteVector a;
    int nKind;
  } aCases[] = {
      {"old SCF magic in 16 bytes", aMagic16, nChromatSCF},
      {"old SCF magic in 15 bytes", aMagic15, nChromatUnknown},
      {".scf", scfFile(smallScfRead()), nChromatSCF},
      {"ABIF at 0", abifFile(abifEntriesOf(smallAbiRead())), nChromatABI},
      {"ABIF at 128", abifFile(abifEntriesOf(smallAbiRead()), 128), nChromatABI},
      {"ESD", esdFile(esd), nChromatESD},
      {"ESD with extended header", esdFile(esdExtended), nChromatESDExtended},
      {"ESD trailer marked not ESD", esdFile(esdNot), nChromatUnknown},
      {"empty", {}, nChromatUnknown},
  };
  // readType runs before the next case overwrites the shared file, so each case is judged on its
  // own bytes.
  for (const auto& c : aCases) EXPECT_EQ(readType(soWrite(c.a).c_str()), c.nKind) << c.szCase;
  // A path that cannot be opened has its own kind, distinct from nChromatUnknown.
  EXPECT_EQ(readType((soDir_ + "/none").c_str()), nChromatCannotOpen);

  CaptureStderr();
  EXPECT_EQ(readData((soDir_ + "/none").c_str(), &nStatus_), nullptr);
  // The message ends with the full path that was asked for.
  EXPECT_EQ(GetCapturedStderr(), "error: file not found > " + soDir_ + "/none\n");
  EXPECT_EQ(nStatus_, nChromatStatusUnusable);
  // A recognisable ESD layout whose trailer says it is not ESD gives no record at all, not an
  // empty one.
  record p = read(esdFile(esdNot));
  EXPECT_FALSE(p);
  EXPECT_EQ(nStatus_, nChromatStatusUnusable);
  EXPECT_EQ(soMessages_, "  readData: unknown file type\n");
}

// ---- ABI ----

TEST_F(chromatReaders, abiChannelsFollowTheBaseOrder) {
  std::vector<abifEntry> a = abifEntriesOf(smallAbiRead());
  // Signal strengths are listed in the file's G, A, T, C order. The checks below expect them moved
  // to A, C, G, T: 22, 44, 11, 33.
  a.push_back(abifShorts("S/N%", 1, {11, 22, 33, 44}));  // G, A, T, C
  abifEntry spacing;
  spacing.soName = "SPAC";
  spacing.nElementSize = 4;
  spacing.uNumElements = 1;
  putBE(spacing.aData, 0x41480000, 4);  // 12.5
  a.push_back(spacing);
  a.push_back(abifShorts("PPOS", 1, {17}));
  a.push_back(abifShorts("LANE", 1, {42}));
  a.push_back(abifPString("MCHN", "a machine name longer than four"));
  a.push_back(abifPString("SMPL", "abc"));  // four bytes: inside the entry
  a.push_back(abifPString("GELN", ""));     // only the length byte
  a.push_back(abifBytes("THUM", 1, "0123456789ABCDEF"));
  // The same entries are read with the file starting at byte 0 and again after 128 leading bytes.
  // Both layouts must give identical records.
  for (size_t nPrefix : {0, 128}) {
    SCOPED_TRACE(nPrefix);
    record p = read(abifFile(a, nPrefix));
    ASSERT_TRUE(p);
    EXPECT_EQ(nStatus_, nChromatStatusOK);
    EXPECT_EQ(p->type, nChromatABI);
    EXPECT_EQ(p->numPoints, 5);
    EXPECT_EQ(channel(p, 0), std::vector<double>({1, 2, 3, 4, 5}));
    EXPECT_EQ(channel(p, 1), std::vector<double>({10, 20, 30, 40, 50}));
    EXPECT_EQ(channel(p, 2), std::vector<double>({100, 200, 300, 400, 500}));
    EXPECT_EQ(channel(p, 3), std::vector<double>({0, 9, 0, 9, 65535}));
    EXPECT_EQ(p->minTraceValue, 0);
    EXPECT_EQ(p->maxTraceValue, 65535);
    EXPECT_EQ(soBases(p), "ACGTN");
    EXPECT_EQ(peaks(p), std::vector<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(p->avgSignalStrength[0], 22);  // A
    EXPECT_EQ(p->avgSignalStrength[1], 44);  // C
    EXPECT_EQ(p->avgSignalStrength[2], 11);  // G
    EXPECT_EQ(p->avgSignalStrength[3], 33);  // T
    EXPECT_EQ(p->avgSpacing, 12.5);
    EXPECT_EQ(p->primerPosition, 17);
    EXPECT_EQ(p->laneNumber, 42);
    EXPECT_STREQ(p->machineName, "a machine name longer than four");
    EXPECT_STREQ(p->sampleName, "abc");
    EXPECT_STREQ(p->gelName, "");
    EXPECT_STREQ(p->source, "ABI 373A or 377");
    // Only the first ten of the sixteen thumbprint bytes are compared.
    EXPECT_EQ(std::string((const char*)p->thumbprint, 10), "0123456789");
  }
}

// Each broken file gives its status and message, no crash and no room
// asked for beyond what the file holds.
TEST_F(chromatReaders, abiFaultsGiveAStatus) {
  // nPoints and nBases are checked even for failures, because every ABI case here still yields a
  // record.
  struct abiCase {
    const char* szCase;
    std::function<void(std::vector<abifEntry>&)> fnBreak;
    int nStatus;
    int nPoints;
    int nBases;
    const char* szMessage;
  };
  // The faults index entries by position: a[0] and a[1] are traces, a[4] the base order FWO_, a[5]
  // the bases, and a[6] the peak positions PLOC.
  const abiCase aCases[] = {
      {"control character in a name", [](std::vector<abifEntry>& a) { a[4].soName = "FW\x01_"; },
       nChromatStatusUnusable, 0, 0, "readABI: warning: probably corrupt file: skip file\n"},
      {"no traces", [](std::vector<abifEntry>& a) { a[0] = abifShorts("DATA", 9, {}); },
       nChromatStatusNoTraces, 0, 0, nullptr},
      {"no peak positions", [](std::vector<abifEntry>& a) { a.erase(a.begin() + 6); },
       nChromatStatusNoBases, 5, 0, "unable to read base positions\n"},
      {"no base order", [](std::vector<abifEntry>& a) { a.erase(a.begin() + 4); },
       nChromatStatusUnusable, 0, 0, "readABI: no base map\n"},
      {"base order naming a channel twice",
       [](std::vector<abifEntry>& a) { a[4] = abifBytes("FWO_", 1, "GAAC"); },
       nChromatStatusUnusable, 0, 0, "readABI: error: unable to read base map\n"},
      {"element count far beyond the data size",
       [](std::vector<abifEntry>& a) { a[0].uNumElements = 0x7FFFFFFF; }, nChromatStatusNoTraces,
       0, 0, "does not fit"},
      {"second trace's data beyond the file",
       [](std::vector<abifEntry>& a) { a[1].llOffset = 0x7FFFFF00; }, nChromatStatusNoTraces, 0,
       0, "unable to read A trace\n"},
      {"bases' data size beyond the file",
       [](std::vector<abifEntry>& a) {
         // Count and size sit just under 2^32, so any arithmetic on them can overflow. The traces
         // must survive: 5 points, 0 bases.
         a[5].uNumElements = 0xFFFFFFF0;
         a[5].llDataSize = 0xFFFFFFF0;
       },
       nChromatStatusNoBases, 5, 0, "unable to read bases\n"},
      {"fewer peak positions than bases",
       [](std::vector<abifEntry>& a) { a[6] = abifShorts("PLOC", 1, {7, 8}); }, nChromatStatusOK,
       5, 2, nullptr},
  };
  for (const abiCase& c : aCases) {
    SCOPED_TRACE(c.szCase);
    std::vector<abifEntry> a = abifEntriesOf(smallAbiRead());
    c.fnBreak(a);
    const byteVector aFile = abifFile(a);
    const unsigned long long ullBefore = chromatBytesAllocated();
    record p = read(aFile);
    // The same allocation bound as the mutation tests: at most 64 times the file's size.
    EXPECT_LE(chromatBytesAllocated() - ullBefore, 64 * aFile.size());
    EXPECT_EQ(nStatus_, c.nStatus);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->numPoints, c.nPoints);
    EXPECT_EQ(p->numBases, c.nBases);
    if (c.szMessage) {
      EXPECT_NE(soMessages_.find(c.szMessage), std::string::npos) << soMessages_;
    }
  }
}

TEST_F(chromatReaders, abiDirectoryThatCannotBeRead) {
  byteVector a = abifFile(abifEntriesOf(smallAbiRead()));
  setBE(a, 16, 8, 2);  // an entry too short for its fields
  record p = read(a);
  ASSERT_TRUE(p);
  // The record still comes back, empty and marked unusable, rather than as a null pointer.
  EXPECT_EQ(nStatus_, nChromatStatusUnusable);
  EXPECT_EQ(p->numPoints, 0);
  EXPECT_EQ(soMessages_, "unable to read header\n");
}

// ---- SCF ----

TEST_F(chromatReaders, scfVersions2And3HoldTheSameTraces) {
  // The two files differ only in their version string; both must decode to the same samples, bases
  // and peaks.
  scfRead r3 = smallScfRead();
  scfRead r2 = r3;
  r2.soVersion = "2.00";
  record p3 = read(scfFile(r3));
  ASSERT_TRUE(p3);
  EXPECT_EQ(nStatus_, nChromatStatusOK);
  record p2 = read(scfFile(r2));
  ASSERT_TRUE(p2);
  EXPECT_EQ(nStatus_, nChromatStatusOK);
  for (int c = 0; c < 4; ++c) {
    const std::vector<double> aExpected(r3.aanTraces[c].begin(), r3.aanTraces[c].end());
    EXPECT_EQ(channel(p3, c), aExpected);
    EXPECT_EQ(channel(p2, c), aExpected);
  }
  EXPECT_EQ(soBases(p3), "ACGT");
  EXPECT_EQ(soBases(p2), "ACGT");
  EXPECT_EQ(peaks(p3), std::vector<int>({0, 1, 3, 4}));
  EXPECT_EQ(peaks(p2), peaks(p3));
  EXPECT_EQ(p3->type, nChromatSCF);
  EXPECT_STREQ(p3->sampleName, "read1");
  EXPECT_EQ(p3->maxTraceValue, 65535);

  scfRead r3Bytes = r3;  // one-byte samples wrap modulo 256
  r3Bytes.uSampleSize = 1;
  for (auto& an : r3Bytes.aanTraces)
    for (int& n : an) n &= 0xFF;
  record p1 = read(scfFile(r3Bytes));
  ASSERT_TRUE(p1);
  // Channel 2 was 1000, 0, 1000, ...; masked to one byte, 1000 becomes 232.
  EXPECT_EQ(channel(p1, 2), std::vector<double>({232, 0, 232, 0, 232}));
}

TEST_F(chromatReaders, scfOldOrUnreadableVersionMeansOneByteSamples) {
  for (const char* szVersion : {"1.00", "abcd"}) {
    SCOPED_TRACE(szVersion);
    scfRead r = smallScfRead();
    r.soVersion = szVersion;  // the builder writes one-byte version 2 records
    for (auto& an : r.aanTraces)
      for (int& n : an) n &= 0xFF;
    // The header still claims two-byte samples, so the one-byte reading below must come from the
    // version string alone.
    ASSERT_EQ(r.uSampleSize, 2u);
    record p = read(scfFile(r));
    ASSERT_TRUE(p);
    EXPECT_EQ(nStatus_, nChromatStatusOK);
    // 300 & 0xFF gives 44 and 65535 & 0xFF gives 255, read as single bytes.
    EXPECT_EQ(channel(p, 0), std::vector<double>({0, 5, 44, 255, 7}));
    EXPECT_EQ(soBases(p), "ACGT");
  }
}

TEST_F(chromatReaders, scfWithoutSamplesKeepsItsComments) {
  scfRead r = smallScfRead();
  for (auto& an : r.aanTraces) an.clear();
  record p = read(scfFile(r));
  ASSERT_TRUE(p);
  // With no samples the bases are dropped too (numBases 0), even though the file holds four.
  EXPECT_EQ(nStatus_, nChromatStatusNoTraces);
  EXPECT_EQ(p->numPoints, 0);
  EXPECT_EQ(p->numBases, 0);
  // The comment block is parsed even when the traces are missing.
  EXPECT_STREQ(p->sampleName, "read1");
}

TEST_F(chromatReaders, scfCommentsFillTheRecord) {
  scfRead r = smallScfRead();
  // The names and values cover a range of forms. Spaces around "=" are trimmed ("big box"). "LANE
  // 7" has no "=" yet still sets the lane. SIGN's four letters go to indices A=0, C=1, G=2, T=3.
  r.soComments =
      "NAME=abc\nSIGN=A=10,C=20,G=30,T=40\nFOO=bar\nNOVALUE\n"
      "machine_name = big box\nSPAC=13.5\nLANE 7\nLAST=cut";
  record p = read(scfFile(r));
  ASSERT_TRUE(p);
  EXPECT_STREQ(p->sampleName, "abc");
  EXPECT_EQ(p->avgSignalStrength[0], 10);
  EXPECT_EQ(p->avgSignalStrength[1], 20);
  EXPECT_EQ(p->avgSignalStrength[2], 30);
  EXPECT_EQ(p->avgSignalStrength[3], 40);
  EXPECT_STREQ(p->machineName, "big box");
  EXPECT_EQ(p->avgSpacing, 13.5);
  EXPECT_EQ(p->laneNumber, 7);
  // entries that set nothing follow a newline; the line without a value and
  // the last line without its end are dropped
  EXPECT_STREQ(p->comment, "\nFOO=bar\n");
}

TEST_F(chromatReaders, scfCommentEntriesEndingInNulsAreAllCounted) {
  // entries may end at a NUL as well as a newline: room for each of them
  char aBlock[] = "a=1\0b=2\0c=3\0d=4\0";
  int nCount = 0;
  // The length leaves out the literal's own closing NUL: 16 bytes holding four 4-byte entries.
  CommentEntry* p = parseSCFComment((int)sizeof(aBlock) - 1, aBlock, &nCount);
  ASSERT_TRUE(p);
  EXPECT_EQ(nCount, 4);
  EXPECT_STREQ(p[3].name, "d");
  EXPECT_STREQ(p[3].value, "4");
  // The entry array is released with ourFree.
  ourFree((char*)p);
}

TEST_F(chromatReaders, findSignalPicksTheNumberAfterALetter) {
  struct {
    const char* szText;
    char c;
    const char* szResult;  // null: none
  } aCases[] = {
      {"A:5 C:6", 'C', "6"}, {"A:5 C:6", 'G', nullptr}, {"XA", 'A', ""},
      {"A= ", 'A', nullptr}, {"", 'A', nullptr},         {"A=10,C=20", 'A', "10"},
  };
  for (const auto& c : aCases) {
    const char* sz = findSignal(c.szText, c.c);
    if (c.szResult) {
      EXPECT_STREQ(sz, c.szResult) << c.szText;
    } else {
      EXPECT_EQ(sz, nullptr) << c.szText;
    }
  }
}

TEST_F(chromatReaders, scfPrivateDataIsShownAndReadingGoesOn) {
  scfRead r = smallScfRead();
  r.soPrivate = "BKMN";
  record p = read(scfFile(r));
  ASSERT_TRUE(p);
  EXPECT_EQ(nStatus_, nChromatStatusOK);
  // The private bytes are printed as they are, and the read still ends with OK.
  EXPECT_NE(soMessages_.find("Beckman private data?  BKMN\n"), std::string::npos);
}

TEST_F(chromatReaders, scfFaultsGiveAStatus) {
  struct {
    const char* szCase;
    // Each case overwrites one four-byte big-endian field of the SCF header at this offset.
    size_t nField;  // header offset
    uint32_t uValue;
    int nStatus;
    int nPoints;
    int nBases;
  } aCases[] = {
      {"sample count beyond the file", 4, 0x40000000, nChromatStatusNoTraces, 0, 0},
      {"base count beyond the file", 12, 0x20000000, nChromatStatusNoBases, 5, 0},
      {"comment size of 2^32 - 1", 28, 0xFFFFFFFF, nChromatStatusUnusable, 0, 0},
      {"comments beyond the file", 32, 0x7FFFFFF0, nChromatStatusUnusable, 0, 0},
      {"private data beyond the file", 48, 4, nChromatStatusUnusable, -1, -1},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    scfRead r = smallScfRead();
    byteVector a = scfFile(r);
    setBE(a, c.nField, c.uValue, 4);
    // Only the private-data case also moves the field at offset 52 far past the end of the file.
    if (c.nField == 48) setBE(a, 52, 0x7FFFFFF0, 4);
    const unsigned long long ullBefore = chromatBytesAllocated();
    record p = read(a);
    EXPECT_LE(chromatBytesAllocated() - ullBefore, 64 * a.size());
    EXPECT_EQ(nStatus_, c.nStatus);
    if (c.nPoints < 0) {
      EXPECT_FALSE(p);
      continue;
    }
    ASSERT_TRUE(p);
    EXPECT_EQ(p->numPoints, c.nPoints);
    EXPECT_EQ(p->numBases, c.nBases);
  }
}

// ---- ESD ----

namespace {

// Channel 2 holds -0.25, so minTraceValue must come out negative.
esdRead smallEsdRead() {
  esdRead r;
  r.aafScans[0] = {0.1f, 0.2f, 0.3f};
  r.aafScans[1] = {1.5f, 2.5f, 3.5f};
  r.aafScans[2] = {-0.25f, 0, 0.5f};
  r.aafScans[3] = {7, 8, 9};
  return r;
}

}  // namespace

// With letters G, A, T, C, the scans reach the record like this. The file's second float goes to A
// (channel 0). The first goes to G (channel 2). The fourth goes to C (channel 1).
TEST_F(chromatReaders, esdChannelsFollowTheChannelNames) {
  esdRead r = smallEsdRead();
  r.soChannelLetters = "GATC";
  record p = read(esdFile(r));
  ASSERT_TRUE(p);
  EXPECT_EQ(nStatus_, nChromatStatusOK);
  EXPECT_EQ(p->type, nChromatESD);
  EXPECT_EQ(p->numPoints, 3);
  EXPECT_EQ(p->numBases, 0);
  EXPECT_EQ(channel(p, 0), std::vector<double>({1.5, 2.5, 3.5}));  // A: second float
  EXPECT_EQ(channel(p, 2), std::vector<double>({0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(channel(p, 1), std::vector<double>({7, 8, 9}));
  EXPECT_EQ(p->minTraceValue, -0.25);
  EXPECT_EQ(p->maxTraceValue, 9);
  EXPECT_STREQ(p->source, "MegaBACE");
  EXPECT_STREQ(p->sampleName, "sample");
  EXPECT_STREQ(p->gelName, "gel");

  // Channel letters are case-sensitive; a lower-case "g" makes the file unusable with an empty
  // record.
  r.soChannelLetters = "gATC";
  p = read(esdFile(r));
  ASSERT_TRUE(p);
  EXPECT_EQ(nStatus_, nChromatStatusUnusable);
  EXPECT_EQ(p->numPoints, 0);
  EXPECT_EQ(soMessages_, "readESD: bad base map value(s)\n");
}

TEST_F(chromatReaders, esdExtendedHeader) {
  esdRead r = smallEsdRead();
  r.bExtended = true;
  r.aExtendedHeader = extendedHeader("ACGT", 100, {350, 352, 360}, "ACG");
  record p = read(esdFile(r));
  ASSERT_TRUE(p);
  EXPECT_EQ(nStatus_, nChromatStatusOK);
  EXPECT_EQ(p->type, nChromatESDExtended);
  EXPECT_EQ(soBases(p), "ACG");
  // Each expected peak is 101 below the value given with an argument of 100: 350 becomes 249, 352
  // becomes 251 and 360 becomes 259.
  EXPECT_EQ(peaks(p), std::vector<int>({249, 251, 259}));
  EXPECT_EQ(p->baseAux[2], 0);
  EXPECT_STREQ(p->dyePrimer, "ET terminators");
  EXPECT_STREQ(p->sampleName, "from header");
  EXPECT_STREQ(p->gelName, "plate 9");
  EXPECT_EQ(channel(p, 3), std::vector<double>({7, 8, 9}));

  // The header's map AGCT disagrees with the file's channel letters, so the read is refused.
  r.aExtendedHeader = extendedHeader("AGCT", 100, {350, 352, 360}, "ACG");
  p = read(esdFile(r));
  ASSERT_TRUE(p);
  EXPECT_EQ(nStatus_, nChromatStatusUnusable);
  EXPECT_EQ(p->numPoints, 0);
  EXPECT_EQ(soMessages_, "readESD: inconsistent base map header information\n");
}

TEST_F(chromatReaders, esdFaultsGiveAStatus) {
  struct {
    const char* szCase;
    std::function<byteVector()> fnHeader;
    int nStatus;
    int nPoints;
    int nBases;
    const char* szMessage;
  } aCases[] = {
      {"length size 0 with format 5",
       [] {
         byteVector a;
         putTextElement(a, "COMMENT");
         // One byte: format 5 in the upper bits and a length size of 0 in the low two bits.
         a.push_back(5 << 2);
         return a;
       },
       nChromatStatusUnusable, 0, 0, "readESD: unsupported header length\n"},
      {"empty SEQUENCE element",
       [] {
         byteVector a = extendedHeader("ACGT", 0, {}, "");
         // the SEQUENCE value: no bytes at all, not even the closing NUL
         byteVector b;
         putTextElement(b, "SEQUENCE");
         putElement(b, 1, {});
         putElement(b, 63, {}, 0);
         // The built header's last byte is dropped. The empty SEQUENCE element and a fresh tag-63
         // element are appended in its place.
         a.pop_back();
         a.insert(a.end(), b.begin(), b.end());
         return a;
       },
       nChromatStatusOK, 3, 0, nullptr},
      {"element longer than the header",
       [] {
         byteVector a;
         putTextElement(a, "COMMENT");
         // Format 1 with a three-byte length, followed by the little-endian length 0xFFFFFF, far
         // beyond the header's end.
         a.push_back((1 << 2) | 3);
         putLE(a, 0xFFFFFF, 3);
         return a;
       },
       nChromatStatusUnusable, 0, 0, "runs past"},
      {"lists nested without end",
       [] {
         byteVector a;
         putTextElement(a, "CHEMISTRY");
         // 100,000 levels of lists inside lists. The reader must stop at a depth limit and report
         // it, not descend through all of them.
         for (int i = 0; i < 100000; ++i) {
           putListElement(a, 2);
           putTextElement(a, "X");  // the name of the next list inside
         }
         return a;
       },
       nChromatStatusUnusable, 0, 0, "nested too deeply"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    esdRead r = smallEsdRead();
    r.bExtended = true;
    r.aExtendedHeader = c.fnHeader();
    record p = read(esdFile(r));
    ASSERT_TRUE(p);
    EXPECT_EQ(nStatus_, c.nStatus);
    EXPECT_EQ(p->numPoints, c.nPoints);
    EXPECT_EQ(p->numBases, c.nBases);
    if (c.szMessage) {
      EXPECT_NE(soMessages_.find(c.szMessage), std::string::npos) << soMessages_;
    }
  }
}

TEST_F(chromatReaders, esdScanCountsThatDescribeNoFile) {
  esdRead r = smallEsdRead();
  byteVector a = esdFile(r);
  // The scan count sits 616 bytes into the last 632 bytes of the file. 0xFFFFFFFF there is -1
  // scans, and recognition rejects it.
  setLE(a, a.size() - 632 + 616, 0xFFFFFFFF, 4);  // -1 scans
  EXPECT_EQ(readType(soWrite(a).c_str()), nChromatUnknown);
  // read as ESD anyway: more scans than the file holds
  setLE(a, a.size() - 632 + 616, 0x10000000, 4);
  const std::string so = soWrite(a);
  CaptureStderr();
  const unsigned long long ullBefore = chromatBytesAllocated();
  // readESD is called directly with the ESD kind, so the reader's own checks run on a count that
  // recognition would not have passed.
  record p(readESD(so.c_str(), nChromatESD, &nStatus_));
  // The captured text is thrown away; capturing only keeps the messages off the test output.
  GetCapturedStderr();
  EXPECT_LE(chromatBytesAllocated() - ullBefore, 64 * a.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(nStatus_, nChromatStatusUnusable);
  EXPECT_EQ(p->numPoints, 0);
}
