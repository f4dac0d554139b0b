// Loading and saving on several threads gives what one thread gives: the
// same messages in the same order, the same reads (bases, qualities,
// peaks, phd values, items, tags) and byte for byte the same ace files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

#include "loadSaveTestSupport.h"
#include "parseAceFile.h"
#include "phdBallAhead.h"
#include "vek_exception.h"

namespace {

// Everything the phd data gives a read, beside what soDescribeAssembly shows.
std::string soDescribePhdData(Assembly& assembly) {
  std::ostringstream os;
  for (int nContig = 0; nContig < assembly.dapContigs_.length(); ++nContig) {
    Contig* pContig = assembly.dapContigs_[nContig];
    for (int nRead = 0; nRead < pContig->nGetNumberOfFragsInContig(); ++nRead) {
      LocatedFragment* p = pContig->apLocatedFragment_[nRead];
      os << p->soGetName().data() << " read " << p->bPHDRead_ << " ball [" << p->soPhdBallFilename_.data()
         << "] trace " << p->bPHDHasTraceArrayIndexes_ << " " << p->nTraceArrayMinIndex_ << " "
         << p->nTraceArrayMaxIndex_ << " [" << p->soABIThumbprint_.data() << "] [" << p->soOmbryVersion_.data()
         << "] [" << p->soCallMethod_.data() << "] " << p->nQualityLevels_ << " [" << p->soChemistry_.data()
         << "] [" << p->soDye_.data() << "] type " << p->nReadType_ << " " << p->nPrimerType_ << " ["
         << p->soTemplateName_.data() << "] [" << p->soTemplateType_.data() << "] [" << p->soLibrary_.data()
         << "]\nquality";
      for (int n = 1; n <= p->length(); ++n) os << " " << int((*p)[n].ucGetQuality());
      os << "\npeaks " << p->cWhichPeakPositionsAreUsed_;
      for (int n = 1; n <= p->nGetNumberOfPointPositions(); ++n) os << " " << p->nGetPointPos(n);
      os << "\n";
      for (int n = 0; n < p->aWholeReadItems_.length(); ++n)
        os << "WR " << p->aWholeReadItems_[n]->soGetBlockText().data();
      for (int n = 0; n < p->aTags_.length(); ++n) {
        const tag* pTag = p->aTags_[n];
        os << "tag " << pTag->soType_.data() << " " << pTag->nPaddedConsPosStart_ << " " << pTag->nPaddedConsPosEnd_
           << " [" << pTag->soComment_.data() << "]\n";
      }
      if (p->pSeqOmbryCalledBases_) {
        os << "calls";
        for (int n = 1; n <= p->pSeqOmbryCalledBases_->length(); ++n)
          os << " " << (*p->pSeqOmbryCalledBases_)[n].cGetBase() << int((*p->pSeqOmbryCalledBases_)[n].ucGetQuality());
        os << "\n";
      }
    }
  }
  return os.str();
}

// Where two texts first differ, by line, for a short failure message.
std::string soFirstDifference(const std::string& so1, const std::string& so2) {
  std::istringstream is1(so1), is2(so2);
  std::string s1, s2;
  for (int nLine = 1;; ++nLine) {
    const bool b1 = bool(std::getline(is1, s1));
    const bool b2 = bool(std::getline(is2, s2));
    if (!b1 && !b2) return "no difference";
    if (b1 != b2 || s1 != s2)
      return "line " + std::to_string(nLine) + ":\n  " + (b1 ? s1 : "<end>") + "\n  " + (b2 ? s2 : "<end>");
  }
}

// Runs fn with the standard output and error going to one file; returns
// what was written.
std::string soOutputOf(const std::function<void()>& fn) {
  fflush(stdout);
  fflush(stderr);
  std::cout.flush();
  std::cerr.flush();
  FILE* pTemp = tmpfile();
  const int nOut = dup(1);
  const int nErr = dup(2);
  dup2(fileno(pTemp), 1);
  dup2(fileno(pTemp), 2);
  fn();
  std::cout.flush();
  std::cerr.flush();
  fflush(stdout);
  fflush(stderr);
  dup2(nOut, 1);
  dup2(nErr, 2);
  close(nOut);
  close(nErr);
  std::string so;
  rewind(pTemp);
  char a[1 << 16];
  for (size_t n; (n = fread(a, 1, sizeof(a), pTemp)) > 0;) so.append(a, n);
  fclose(pTemp);
  return so;
}

// The way loading and saving run: threads, the phd-ball chunk size (0:
// chosen by the ball's size), and whether the reading thread reads in
// order the chunks it would otherwise read ahead itself (how many it does
// depends on how the threads run).
struct threadsAndChunks {
  unsigned nThreads;
  size_t nChunkBytes;
  bool bReadTakenChunksHere;
};

class useThreads {
 public:
  explicit useThreads(const threadsAndChunks& way) {
    setenv("SORVEL_THREADS", std::to_string(way.nThreads).c_str(), 1);
    phdBallAhead::setChunkBytes(way.nChunkBytes);
    phdBallAhead::setReadTakenChunksHere(way.bReadTakenChunksHere);
  }
  ~useThreads() {
    unsetenv("SORVEL_THREADS");
    phdBallAhead::setChunkBytes(0);
    phdBallAhead::setReadTakenChunksHere(true);
  }
};

// What a load shows: its messages, then the assembly (or that it failed).
struct loaded {
  std::string soMessages;
  std::string soAssembly;
  std::unique_ptr<Assembly> p;
};

loaded load(const std::string& soAce, const threadsAndChunks& way) {
  useThreads threads(way);
  pFormatsTestParameters()->nNumberOfErrors_ = 0;  // counted from each load's start
  loaded l;
  l.soMessages = soOutputOf([&] {
    try {
      l.p.reset(new Assembly(soAce.c_str(), false, false));
    } catch (const ExceptionBase& e) {
      std::cerr << "load failed: " << e.soMessage_.data() << "\n";
    }
  });
  if (l.p) l.soAssembly = soDescribeAssembly(*l.p) + soDescribePhdData(*l.p);
  // the one line that tells a time
  const std::string soTime = "Finished setting quality values in ";
  const size_t nAt = l.soMessages.find(soTime);
  if (nAt != std::string::npos)
    l.soMessages.replace(nAt, l.soMessages.find(" seconds", nAt) - nAt, soTime + "<time>");
  return l;
}

// Saves the assembly; the file's bytes, or the messages of a failed save.
std::string soSave(Assembly& assembly, const std::string& soFile, const threadsAndChunks& way, bool bOldFormat) {
  useThreads threads(way);
  std::string soMessages = soOutputOf([&] {
    try {
      assembly.saveToFile(soFile.c_str(), bOldFormat);
    } catch (const ExceptionBase& e) {
      std::cerr << "save failed: " << e.soMessage_.data() << "\n";
    }
  });
  return FileName(soFile.c_str()).bFileByThisNameExists() ? soReadTextFile(soFile) : "no file\n" + soMessages;
}

const threadsAndChunks oneThread{1, 0, false};
const threadsAndChunks aParallelWays[] = {{4, 0, true},       {8, 0, true},       {3, 5000, false},
                                          {5, 700, false},    {2, 60000, false}, {2, 60000, true}};

class parallelLoadSave : public ::testing::Test {
 protected:
  void SetUp() override {
    installLoadSaveTestTagTypes();
    soTop_ = soMakeTempDir();
    ASSERT_FALSE(soTop_.empty());
    soOldPeaks_ = pFormatsTestParameters()->soStoreTracePeakPositions_.data();
    pFormatsTestParameters()->soStoreTracePeakPositions_ = "always";
  }
  void TearDown() override {
    pFormatsTestParameters()->soStoreTracePeakPositions_ = soOldPeaks_.c_str();
    int nStatus = 0;
    soRunCommand("rm -rf '" + soTop_ + "'", nStatus);
  }
  std::string soProject(const std::string& soArguments) {
    return soMakeSampleProject(soTop_ + "/project", soArguments);
  }

  // Loads with one thread and every parallel way; each gives the same
  // messages and assembly, and each assembly saves (on one thread and on
  // several) to the same bytes.
  // Returns the one-thread load's messages.
  std::string soExpectSameAsOneThread(const std::string& soAce, bool bExpectMessages = false) {
    loaded one = load(soAce, oneThread);
    if (bExpectMessages) {
      EXPECT_NE(one.soMessages.find("exception thrown"), std::string::npos) << one.soMessages;
    }
    const std::string soSaved = one.p ? soSave(*one.p, "one.ace", oneThread, false) : "";
    if (one.p) {
      const std::string soManySaved = soSave(*one.p, "oneThenMany.ace", aParallelWays[0], false);
      EXPECT_TRUE(soManySaved == soSaved) << soFirstDifference(soManySaved, soSaved);
    }
    for (const threadsAndChunks& way : aParallelWays) {
      SCOPED_TRACE("threads " + std::to_string(way.nThreads) + " chunk " + std::to_string(way.nChunkBytes));
      loaded many = load(soAce, way);
      EXPECT_TRUE(many.soMessages == one.soMessages) << soFirstDifference(many.soMessages, one.soMessages);
      EXPECT_EQ(bool(many.p), bool(one.p));
      if (!many.p || !one.p) continue;
      EXPECT_TRUE(many.soAssembly == one.soAssembly) << soFirstDifference(many.soAssembly, one.soAssembly);
      const std::string soManySaved = soSave(*many.p, "many.ace", way, false);
      EXPECT_TRUE(soManySaved == soSaved) << soFirstDifference(soManySaved, soSaved);
    }
    return one.soMessages;
  }
  std::string soTop_;
  std::string soOldPeaks_;
};

TEST_F(parallelLoadSave, generatedProjects) {
  std::vector<std::string> aProjects = {"--reads 300 --contigs 4 --read-length 300",
                                        "--reads 3000 --contigs 12 --read-length 500"};
  // the benchmark's size, on request (it takes a while)
  if (getenv("SORVEL_BIG_TESTS")) aProjects.push_back("--reads 100000 --contigs 100");
  for (const std::string& soArguments : aProjects) {
    SCOPED_TRACE(soArguments);
    int nStatus = 0;
    soRunCommand("rm -rf '" + soTop_ + "/project'", nStatus);
    const std::string soEditDir = soProject(soArguments);
    ASSERT_FALSE(soEditDir.empty());
    workIn here(soEditDir);
    const long nAheadBefore = phdBallAhead::nEntriesGivenAhead();
    const long nTrailersBefore = phdBallAhead::nTrailersPassedAhead();
    const long nContigsBefore = nContigsTakenAhead();
    soExpectSameAsOneThread(szSampleAce());
    // the parallel loads read ahead (the smallest project's files are left
    // to one thread for default chunk sizes; the ways that count here are
    // those whose reading thread reads nothing in order that it would
    // otherwise read ahead)
    EXPECT_GE(phdBallAhead::nEntriesGivenAhead() - nAheadBefore, 2 * 300);
    EXPECT_GE(phdBallAhead::nTrailersPassedAhead() - nTrailersBefore, 50);
    EXPECT_GE(nContigsTakenAhead() - nContigsBefore, 2 * 4);
  }
}

// Threads are used where the work can repay them: not for one thread, nor
// for a file below the least size (unless chunks are asked for), nor for a
// file of a single chunk.
TEST(parallelLoadSaveThreads, onlyForWorkThatRepaysThem) {
  const long lLeast = long(nDefaultLeastBytesForThreads);
  const struct {
    long lSize;
    unsigned nThreads;
    size_t nAskedChunk;
    bool bAhead;
  } aCases[] = {
      {100 * lLeast, 1, 0, false},  {100 * lLeast, 2, 0, true}, {lLeast - 1, 8, 0, false},
      {lLeast, 8, 0, true},         {5000, 8, 0, false},        {5000, 8, 700, true},
      {600, 8, 700, false},  // one chunk
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE("size " + std::to_string(c.lSize) + " threads " + std::to_string(c.nThreads));
    fileReadAhead::setChunkBytes(c.nAskedChunk);
    EXPECT_EQ(fileReadAhead::nChunkBytesFor(c.lSize, c.nThreads) != 0, c.bAhead);
    fileReadAhead::setChunkBytes(0);
  }
  EXPECT_EQ(nLeastBytesForThreads(), nDefaultLeastBytesForThreads);
}

// A phd ball cut into its entries (lines from one that starts with
// BEGIN_SEQUENCE to the next); the first piece is what stands before them.
std::vector<std::string> aBallPieces(const std::string& soBall) {
  std::vector<std::string> a(1);
  size_t nStart = 0;
  while (nStart < soBall.size()) {
    size_t nEnd = soBall.find('\n', nStart);
    nEnd = nEnd == std::string::npos ? soBall.size() : nEnd + 1;
    if (soBall.compare(nStart, 14, "BEGIN_SEQUENCE") == 0) a.emplace_back();
    a.back().append(soBall, nStart, nEnd - nStart);
    nStart = nEnd;
  }
  return a;
}

std::string soJoined(const std::vector<std::string>& a) {
  std::string so;
  for (const std::string& s : a) so += s;
  return so;
}

// replaces the first occurrence of soOld in so
void replaceOnce(std::string& so, const std::string& soOld, const std::string& soNew) {
  const size_t n = so.find(soOld);
  ASSERT_NE(n, std::string::npos) << soOld;
  so.replace(n, soOld.size(), soNew);
}

// the nth line after the BEGIN_DNA line of an entry
std::string soDnaLine(const std::string& soEntry, int n) {
  size_t nAt = soEntry.find("BEGIN_DNA\n") + 10;
  for (int k = 0; k < n; ++k) nAt = soEntry.find('\n', nAt) + 1;
  return soEntry.substr(nAt, soEntry.find('\n', nAt) + 1 - nAt);
}

// Faults in one entry in the middle of a ball (and some elsewhere), then in
// an ace file: reading on several threads gives the same messages in the
// same order, the same reads, and the same saved file.
TEST_F(parallelLoadSave, faultyFilesGiveTheSameMessages) {
  const std::string soEditDir = soProject("--reads 300 --contigs 4 --read-length 300");
  ASSERT_FALSE(soEditDir.empty());
  workIn here(soEditDir);
  const std::string soBallPath = "../phdball_dir/phd.ball.1";
  const std::string soBall = soReadTextFile(soBallPath);
  const std::string soAce = soReadTextFile(szSampleAce());
  using pieces = std::vector<std::string>;
  const int nMiddle = 150;
  struct fault {
    const char* szName;
    bool bReported;  // an exception reports itself
    std::function<void(pieces&)> fnChange;
  };
  const fault aFaults[] = {
      {"bad DNA line", true, [&](pieces& a) { replaceOnce(a[nMiddle], soDnaLine(a[nMiddle], 10), "a x 12\n"); }},
      {"quality above 100", true,
       [&](pieces& a) { replaceOnce(a[nMiddle], soDnaLine(a[nMiddle], 7), soDnaLine(a[nMiddle], 7).substr(0, 2) + "150\n"); }},
      {"one base too many", true, [&](pieces& a) { replaceOnce(a[nMiddle], "END_DNA\n", "a 20 5\nEND_DNA\n"); }},
      {"no END_DNA", true, [&](pieces& a) { replaceOnce(a[nMiddle], "END_DNA\n", ""); }},
      {"no BEGIN_COMMENT", false, [&](pieces& a) { replaceOnce(a[nMiddle], "BEGIN_COMMENT\n", ""); }},
      {"time stamp differs", true, [&](pieces& a) { replaceOnce(a[nMiddle], "TIME: Wed", "TIME: Thu"); }},
      {"no TRACE_ARRAY_MAX_INDEX", false,
       [&](pieces& a) { replaceOnce(a[nMiddle], "TRACE_ARRAY_MAX_INDEX:", "TRACE_ARRAY_NOT_THE_MAX:"); }},
      {"NUL byte in a DNA line", true,
       [&](pieces& a) { replaceOnce(a[nMiddle], soDnaLine(a[nMiddle], 5), std::string("t 14\0 51\n", 10)); }},
      {"bad tag after the DNA", true, [&](pieces& a) { replaceOnce(a[146], "UNPADDED_READ_POS: ", "UNPADDED_READ_POS: x"); }},
      {"bad whole-read item", true, [&](pieces& a) { replaceOnce(a[nMiddle], "type: univ", "type: sideways"); }},
      // the lines after the DNA are read ahead only when they hold nothing
      // but template and primer items
      {"whole-read item of another kind", false,
       [&](pieces& a) { a[nMiddle] += "WR{\nnote someProgram 080319:183828\nsome words\n}\n\n"; }},
      {"whole-read item not closed before the next entry", false,
       [&](pieces& a) { a[nMiddle].resize(a[nMiddle].rfind("}\n")); }},
      // (the message quotes the last line the item reader read, here the
      // entry before's: each entry's last one differs)
      {"whole-read item begun on the ball's last line", false,
       [&](pieces& a) {
         for (size_t n = 1; n < a.size(); ++n) a[n].replace(a[n].rfind("}\n"), 2, "} " + std::to_string(n) + "\n");
         a.back().resize(a.back().find("END_DNA\n") + 8);
         a.back() += "\nWR{\n";
       }},
      {"entry twice, the second different", false,
       [&](pieces& a) {
         std::string soCopy = a[20];
         replaceOnce(soCopy, soDnaLine(soCopy, 3), soDnaLine(soCopy, 3).substr(0, 2) + "77\n");
         a[200] += soCopy;
       }},
      // the first is given to the read later, on some thread, but before
      // the second fails
      {"entry twice in a row, the second faulty", true,
       [&](pieces& a) {
         std::string soCopy = a[nMiddle];
         replaceOnce(soCopy, soDnaLine(soCopy, 9), "a 10 x\n");
         a[nMiddle] += soCopy;
       }},
      {"entry of a read not in the assembly", false,
       [&](pieces& a) {
         std::string soCopy = a[30];
         replaceOnce(soCopy, "BEGIN_SEQUENCE ", "BEGIN_SEQUENCE no.such.read");
         a[nMiddle] = soCopy + a[nMiddle];
       }},
      {"text before the first entry", false, [&](pieces& a) { a[0] = "a header line\n\nand another\n"; }},
      {"bad version word", true, [&](pieces& a) { replaceOnce(a[nMiddle], " 1\n", " one\n"); }},
      {"file cut in the last entry's DNA", true,
       [&](pieces& a) { a.back().resize(a.back().find(soDnaLine(a.back(), 40)) + 3); }},
  };
  for (const fault& f : aFaults) {
    SCOPED_TRACE(f.szName);
    pieces a = aBallPieces(soBall);
    ASSERT_EQ(a.size(), 301u);
    f.fnChange(a);
    writeTextFile(soBallPath, soJoined(a));
    soExpectSameAsOneThread(szSampleAce(), f.bReported);
  }

  // Faults in the ace file (the ball as made). The contigs start at lines
  // that begin with "CO ".
  writeTextFile(soBallPath, soBall);
  auto nAt = [](const std::string& so, const std::string& soKey, int n) {
    size_t nPos = 0;
    for (int k = 0; k <= n && nPos != std::string::npos; ++k) nPos = so.find(soKey, k ? nPos + 1 : 0);
    return nPos;
  };
  const fault aAceFaults[] = {
      // an earlier version's entry of a read at version 2 (its base
      // caller's calls); the read then has no entry of its own version
      {"read at version 2", false,
       [&](pieces& a) { replaceOnce(a[0], "template000151.g1.phd.1", "template000151.g1.phd.2"); }},
      {"the AS line declares one read", false, [&](pieces& a) { a[0].replace(0, a[0].find('\n'), "AS 4 1"); }},
      {"QA line out of order in a middle contig", true,
       [&](pieces& a) { a[0].replace(nAt(a[0], "\nQA ", 150), 4, "\nQA 5 2 1 10 \nQA "); }},
      {"a read tag's comment with a line that starts with CO", false,
       [&](pieces& a) { a[0].insert(nAt(a[0], "COMMENT{\n", 3) + 9, "CO fake 12 1 0 U\n"); }},
      {"other lines before a CO line", false, [&](pieces& a) { a[0].insert(nAt(a[0], "\nCO ", 2) + 1, "junk\n\n"); }},
      {"carriage returns in a contig", false,
       [&](pieces& a) {
         const size_t nStart = nAt(a[0], "\nCO ", 1), nEnd = nAt(a[0], "\nCO ", 2);
         std::string so;
         for (size_t n = nStart; n < nEnd; ++n) so += a[0][n] == '\n' && n > nStart ? std::string("\r\n") : std::string(1, a[0][n]);
         a[0].replace(nStart, nEnd - nStart, so);
       }},
      {"NUL byte in a contig", true, [&](pieces& a) { a[0][nAt(a[0], "\nRD ", 200) + 60] = 0; }},
      {"one read fewer than the CO line says", true,
       [&](pieces& a) {
         const size_t n = nAt(a[0], "\nCO ", 1);
         const size_t nReads = a[0].find(' ', a[0].find(' ', n + 4) + 1) + 1;
         const size_t nEnd = a[0].find(' ', nReads);
         a[0].replace(nReads, nEnd - nReads, std::to_string(std::stoi(a[0].substr(nReads, nEnd - nReads)) + 1));
       }},
  };
  for (const fault& f : aAceFaults) {
    SCOPED_TRACE(f.szName);
    pieces a(1, soAce);
    f.fnChange(a);
    writeTextFile(szSampleAce(), a[0]);
    soExpectSameAsOneThread(szSampleAce(), f.bReported);
  }
  writeTextFile(szSampleAce(), soAce);
}

// The real projects the loader reads: an assembler's project with a phd
// ball (read tags of its own types, consensus tags) and an ace file of
// another assembler without phd data.
TEST_F(parallelLoadSave, realProjects) {
  const std::string soReal = soRealDataDir();
  if (soReal.empty()) GTEST_SKIP() << "no real data";
  int nStatus = 0;
  soRunCommand("cp -r '" + soReal + "/mira_arab' '" + soTop_ + "/mira' && chmod -R u+w '" + soTop_ + "/mira'",
               nStatus);
  ASSERT_EQ(nStatus, 0);
  {
    workIn here(soTop_ + "/mira/edit_dir");
    ASSERT_TRUE(here.bOk());
    EXPECT_NE(soExpectSameAsOneThread("arab.ace").find("Number of phd blocks used from ../phdball_dir/phd.ball.1: 299"),
              std::string::npos);
  }
  soRunCommand("mkdir '" + soTop_ + "/cap3' && cp '" + soReal + "/ace/cap3_sample.ace' '" + soTop_ + "/cap3/'",
               nStatus);
  ASSERT_EQ(nStatus, 0);
  workIn here(soTop_ + "/cap3");
  const bool bOld = pFormatsTestParameters()->bUsePhdFiles_;
  pFormatsTestParameters()->bUsePhdFiles_ = false;
  soExpectSameAsOneThread("cap3_sample.ace");
  pFormatsTestParameters()->bUsePhdFiles_ = bOld;
}

}  // namespace

// The reading thread reads the ball from the chunks the threads read, not
// from the file a second time: neither where an entry's last lines lead it
// into the next chunk nor where a seek to an entry starts at the block
// boundary before (chunks far smaller than a block, as two ways here have,
// are left out).
TEST_F(parallelLoadSave, theBallIsNotReadTwice) {
  const std::string soEditDir = soProject("--reads 3000 --contigs 12 --read-length 500");
  ASSERT_FALSE(soEditDir.empty());
  workIn here(soEditDir);
  for (const threadsAndChunks& way : aParallelWays) {
    if (way.nChunkBytes && way.nChunkBytes < 60000) continue;
    SCOPED_TRACE("threads " + std::to_string(way.nThreads) + " chunk " + std::to_string(way.nChunkBytes));
    const long nBefore = phdBallAhead::nBytesReadOutsideChunks();
    const long nAheadBefore = phdBallAhead::nEntriesGivenAhead();
    loaded l = load(szSampleAce(), way);
    ASSERT_TRUE(l.p) << l.soMessages;
    EXPECT_GT(phdBallAhead::nEntriesGivenAhead(), nAheadBefore);
    // a block or two at the start, before the first chunk is there
    EXPECT_LE(phdBallAhead::nBytesReadOutsideChunks() - nBefore, 4 * 8192);
  }
}
