// The batch modes -removeReads, -removeContigs and -shallowerDepth, run as
// the built program on a real assembler's project (tests/data/mira_arab);
// the new ace files are read back by Biopython and by this program's own
// reader, and every read is accounted for.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "childRun.h"
#include "contig.h"
#include "exitSorvel.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"

namespace {

std::string soRun(const std::string& soCommand) {
  std::string soOut;
  FILE* p = popen(soCommand.c_str(), "r");
  if (!p) return soOut;
  char sz[65536];
  size_t n;
  while ((n = fread(sz, 1, sizeof(sz), p)) > 0) soOut.append(sz, n);
  pclose(p);
  return soOut;
}

bool bHaveBiopython() {
  return soRun("/usr/bin/python3 -c 'import Bio.Sequencing.Ace; print(1)' 2>/dev/null") == "1\n";
}

// Biopython's view: contig -> its reads; and the depth histogram of the
// aligned regions counted from the AF and QA lines.
struct aceView {
  std::map<std::string, std::vector<std::string>> mapReads;
  std::map<std::string, std::pair<int, std::string>> mapPlacedBases;  // read -> padded start, bases
  std::multiset<std::string> aReads;
  std::map<int, long> mapDepth;
};

aceView biopythonView(const std::string& soAce) {
  aceView v;
  std::istringstream in(soRun("/usr/bin/python3 " SORVEL_RESTRUCTURE_TESTS "/aceReads.py '" + soAce + "'"));
  std::string soKind, soLine;
  while (std::getline(in, soLine)) {
    std::istringstream ss(soLine);
    ss >> soKind;
    if (soKind == "READ") {
      std::string soContig, soRead, soBases;
      int nStart = 0;
      ss >> soContig >> soRead >> nStart >> soBases;
      v.mapPlacedBases[soRead] = {nStart, soBases};
      v.mapReads[soContig].push_back(soRead);
      v.aReads.insert(soRead);
    } else if (soKind == "DEPTH") {
      int d;
      long n;
      ss >> d >> n;
      v.mapDepth[d] = n;
    }
  }
  return v;
}

// The real project as MIRA lays it out: the ace file in work/ (the edit
// directory), its phd ball in phdball_dir beside it, no phd_dir.
void copyRealProject(const sorvelTestTree& tree) {
  ASSERT_EQ(system(("cp " SORVEL_TEST_DATA "/mira_arab/edit_dir/arab.ace '" + tree.soWork_ + "' && mkdir -p '" +
                    tree.soRoot_ + "/phdball_dir' && cp " SORVEL_TEST_DATA "/mira_arab/phdball_dir/phd.ball.1 '" +
                    tree.soRoot_ + "/phdball_dir/'")
                       .c_str()),
            0);
}

// This program's reader in a child: the reads of each contig, one line each.
std::string soOwnReads(const sorvelTestTree& tree, const std::string& soAce) {
  const std::string soOut = tree.soRoot_ + "/ownReads.txt";
  EXPECT_EXIT(
      {
        startRunIn(tree);
        new SorVel();
        SorVel::pGlobalSorVel_->openAssemblyFile(soAce.c_str());
        Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
        FILE* p = fopen(soOut.c_str(), "w");
        for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
          Contig* pContig = pAssembly->pGetContig(c);
          for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n)
            fprintf(p, "READ %s %s\n", pContig->soGetName().data(), pContig->apLocatedFragment_[n]->soGetName().data());
        }
        fclose(p);
        exitSorvel(0);
      },
      ::testing::ExitedWithCode(0), "");
  return soFileContents(soOut);
}

std::multiset<std::string> aReadsOfOwnText(const std::string& so) {
  std::multiset<std::string> a;
  std::istringstream in(so);
  std::string soKind, soContig, soRead;
  while (in >> soKind >> soContig >> soRead) a.insert(soRead);
  return a;
}

bool bExists(const std::string& so) {
  struct stat st;
  return stat(so.c_str(), &st) == 0;
}

TEST(RemoveReadsMode, RemovesTogetherAndTheNewVersionHoldsEveryReadOnce) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython not available";
  sorvelTestTree tree;
  copyRealProject(tree);
  tree.writeFile("work/reads.txt", "T00020.b1\n  T00104.b1\t\nT00153.b1\nno such read\nT00020.b1\nT00059.g1\n");
  const sorvelRun r = tree.run({"-removeReads", "reads.txt", "-ace", "arab.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soErr.find("couldn't find read no such read\n"), std::string::npos) << r.soErr;
  EXPECT_NE(r.soErr.find("removed 1 extra copies of duplicated reads\n"), std::string::npos);
  EXPECT_NE(r.soErr.find("\nNote: you must save the assembly or these changes will be lost.\n\nremoved together, "
                         "preserving alignments between these 4 reads:\nT00020.b1\nT00059.g1\nT00104.b1\nT00153.b1\n"),
            std::string::npos)
      << r.soErr;
  ASSERT_TRUE(bExists(tree.soWork_ + "/arab.ace.1"));

  const aceView before = biopythonView(tree.soWork_ + "/arab.ace");
  const aceView after = biopythonView(tree.soWork_ + "/arab.ace.1");
  EXPECT_EQ(after.aReads, before.aReads);  // none lost, none twice
  EXPECT_EQ(after.aReads.size(), 299u);
  EXPECT_EQ(aReadsOfOwnText(soOwnReads(tree, "arab.ace.1")), after.aReads);
  // the two reads of arab_c3 stay together in a contig of their own
  std::string soContigOf104, soContigOf153;
  for (const auto& c : after.mapReads)
    for (const std::string& s : c.second) {
      if (s == "T00104.b1") soContigOf104 = c.first;
      if (s == "T00153.b1") soContigOf153 = c.first;
    }
  EXPECT_EQ(soContigOf104, soContigOf153);
  EXPECT_EQ(before.mapReads.count(soContigOf104), 0u) << soContigOf104;
}

// Every second read of the project out, each group into a contig of its
// own, some contigs falling apart: the threads that work on the new
// contigs and on the consensus left behind while the removal goes on leave
// the file as one thread writes it.
TEST(RemoveReadsMode, SeveralThreadsWriteWhatOneWrites) {
  std::string aAce[2];
  const char* aszThreads[2] = {"1", "3"};
  for (int n = 0; n < 2; ++n) {
    sorvelTestTree tree;
    copyRealProject(tree);
    std::istringstream in(soFileContents(tree.soWork_ + "/arab.ace"));
    std::string soLine, soList;
    int nRead = 0;
    while (std::getline(in, soLine))
      if (soLine.compare(0, 3, "RD ") == 0 && nRead++ % 2 == 1)
        soList += soLine.substr(3, soLine.find(' ', 3) - 3) + "\n";
    tree.writeFile("work/reads.txt", soList);
    setenv("SORVEL_THREADS", aszThreads[n], 1);
    const sorvelRun r = tree.run({"-removeReads", "reads.txt", "-ace", "arab.ace"});
    unsetenv("SORVEL_THREADS");
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    // the run's date and time aside
    aAce[n] = std::regex_replace(soFileContents(tree.soWork_ + "/arab.ace.1"), std::regex("\\b\\d{6}\\.\\d{6}\\b"),
                                 "DATE");
  }
  EXPECT_GT(aAce[0].size(), 1000u);
  EXPECT_TRUE(aAce[1] == aAce[0]);
}

TEST(RemoveContigsMode, DeletesTheReadsOfTheNamedContigsOnce) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython not available";
  sorvelTestTree tree;
  copyRealProject(tree);
  tree.writeFile("home/.sorvelrc", "sorvel.removeReadsWhatToDoWithReads: delete\n");
  tree.writeFile("work/contigs.txt", "arab_c22\n arab_c6 \narab_c22\nno_such_contig\narab c6\n");
  // versions 1 and 3 exist: the new one is 4
  tree.writeFile("work/arab.ace.1", "");
  tree.writeFile("work/arab.ace.3", "");
  const sorvelRun r = tree.run({"-removeContigs", "contigs.txt", "-ace", "arab.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soErr.find("couldn't find contig no_such_contig\n"), std::string::npos) << r.soErr;
  EXPECT_NE(r.soErr.find("couldn't find contig arab c6\n"), std::string::npos) << r.soErr;
  EXPECT_NE(r.soErr.find("deleted from the assembly 5 reads:\n"), std::string::npos) << r.soErr;
  ASSERT_TRUE(bExists(tree.soWork_ + "/arab.ace.4"));

  const aceView before = biopythonView(tree.soWork_ + "/arab.ace");
  const aceView after = biopythonView(tree.soWork_ + "/arab.ace.4");
  std::multiset<std::string> aExpected = before.aReads;
  for (const char* szContig : {"arab_c22", "arab_c6"})
    for (const std::string& s : before.mapReads.at(szContig)) aExpected.erase(aExpected.find(s));
  EXPECT_EQ(after.aReads, aExpected);
  EXPECT_EQ(after.aReads.size(), 294u);
  EXPECT_EQ(after.mapReads.count("arab_c22") + after.mapReads.count("arab_c6"), 0u);
  EXPECT_EQ(aReadsOfOwnText(soOwnReads(tree, "arab.ace.4")), after.aReads);
}

TEST(RemoveReadsMode, FailuresEndTheRunWithoutSaving) {
  struct failure {
    const char* szCase;
    std::vector<std::string> aArgs;
    const char* szMessage;
  } aCases[] = {
      {"every read deleted", {"-removeContigs", "all.txt", "-ace", "arab.ace"},
       "Fatal sorvel error: No, Hamo.  You cannot delete all the reads in the assembly"},
      {"no file of names", {"-removeReads", "missing.txt", "-ace", "arab.ace"},
       "Fatal sorvel error: could not open file file of reads to be removed: missing.txt due to error No such file "
       "or directory"},
      {"binary list", {"-removeReads", "binary.txt", "-ace", "arab.ace"},
       "Fatal sorvel error: line 1 of binary.txt holds a byte that is not text (0x7f at column 1)"},
      {"directory", {"-removeContigs", "dir", "-ace", "arab.ace"},
       "Fatal sorvel error: file of contigs to be removed: dir is a directory, not a file"},
  };
  for (const failure& c : aCases) {
    sorvelTestTree tree;
    copyRealProject(tree);
    tree.writeFile("home/.sorvelrc", "sorvel.removeReadsWhatToDoWithReads: delete\n");
    std::string soAll;
    for (int n = 1; n <= 24; ++n) soAll += "arab_c" + std::to_string(n) + "\narab_rep_c" + std::to_string(n) + "\n";
    tree.writeFile("work/all.txt", soAll);
    tree.writeFile("work/binary.txt", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\n", 12));
    ASSERT_EQ(mkdir((tree.soWork_ + "/dir").c_str(), 0755), 0);
    const sorvelRun r = tree.run(c.aArgs);
    EXPECT_EQ(r.nStatus, 1) << c.szCase << r.soErr;
    EXPECT_NE(r.soErr.find(c.szMessage), std::string::npos) << c.szCase << "\n" << r.soErr;
    EXPECT_FALSE(bExists(tree.soWork_ + "/arab.ace.1")) << c.szCase;
  }
}

// The read names of an ace file, in file order.
std::multiset<std::string> aReadNamesOfAce(const std::string& soAce) {
  std::multiset<std::string> a;
  std::istringstream in(soFileContents(soAce));
  std::string soLine;
  while (std::getline(in, soLine))
    if (soLine.compare(0, 3, "RD ") == 0) a.insert(soLine.substr(3, soLine.find(' ', 3) - 3));
  return a;
}

// A file of names that names nothing of the assembly (empty, blank lines,
// names of nothing) removes nothing: each name is said and passed over, the
// report names 0 reads, and the assembly is saved as a new version.
TEST(RemoveReadsMode, NothingToRemoveStillSavesANewVersion) {
  const struct {
    const char* szCase;
    const char* szMode;
    const char* szList;
    std::vector<std::string> aNotFound;
  } aCases[] = {
      {"empty list", "-removeReads", "", {}},
      {"only blank lines", "-removeContigs", "\n  \n\t\n",
       {"couldn't find contig \n", "couldn't find contig \n", "couldn't find contig \n"}},
      {"no read of the assembly", "-removeReads", "noSuchRead\narab_c1\n",
       {"couldn't find read noSuchRead\n", "couldn't find read arab_c1\n"}},
      {"no contig of the assembly", "-removeContigs", "noSuchContig\nT00020.b1\n",
       {"couldn't find contig noSuchContig\n", "couldn't find contig T00020.b1\n"}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    sorvelTestTree tree;
    copyRealProject(tree);
    tree.writeFile("home/.sorvelrc", "sorvel.removeReadsWhatToDoWithReads: delete\n");
    tree.writeFile("work/names.txt", c.szList);
    const sorvelRun r = tree.run({c.szMode, "names.txt", "-ace", "arab.ace"});
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    size_t nAt = 0;
    for (const std::string& so : c.aNotFound) {
      nAt = r.soErr.find(so, nAt);
      ASSERT_NE(nAt, std::string::npos) << so << "\n" << r.soErr;
      nAt += so.size();
    }
    EXPECT_EQ(r.soErr.find("couldn't find", nAt), std::string::npos) << r.soErr;
    EXPECT_NE(r.soErr.find("deleted from the assembly 0 reads:\n"), std::string::npos) << r.soErr;
    ASSERT_TRUE(bExists(tree.soWork_ + "/arab.ace.1"));
    EXPECT_EQ(aReadNamesOfAce(tree.soWork_ + "/arab.ace.1"), aReadNamesOfAce(tree.soWork_ + "/arab.ace"));
  }
}

// The new ace file: the name -newAceFileName gives, as given (a version
// above the highest present only when no name is given), and in the old
// format when sorvel.writeThisAceFormat is 1.
TEST(RemoveReadsMode, SavesUnderTheNameGivenInTheFormatAsked) {
  const struct {
    const char* szCase;
    const char* szMode;
    std::vector<std::string> aMore;
    const char* szSettings;
    const char* szWritten;
    const char* szNotWritten;
    const char* szStart;  // how the file written begins
  } aCases[] = {
      {"name given", "-removeReads", {"-newAceFileName", "out.ace"}, "", "out.ace", "out.ace.1", "AS "},
      {"name given, contigs", "-removeContigs", {"-newAceFileName", "out.ace"}, "", "out.ace", "out.ace.1", "AS "},
      {"old format", "-removeReads", {}, "sorvel.writeThisAceFormat: 1\n", "arab.ace.1", "arab.ace.2", "\nDNA "},
      {"old format, name given", "-removeContigs", {"-newAceFileName", "old.ace"}, "sorvel.writeThisAceFormat: 1\n",
       "old.ace", "old.ace.1", "\nDNA "},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szCase);
    sorvelTestTree tree;
    copyRealProject(tree);
    tree.writeFile("home/.sorvelrc", std::string("sorvel.removeReadsWhatToDoWithReads: delete\n") + c.szSettings);
    tree.writeFile("work/names.txt", std::string(c.szMode) == "-removeReads" ? "T00020.b1\n" : "arab_c22\n");
    std::vector<std::string> aArgs = {c.szMode, "names.txt", "-ace", "arab.ace"};
    aArgs.insert(aArgs.end(), c.aMore.begin(), c.aMore.end());
    const sorvelRun r = tree.run(aArgs);
    ASSERT_EQ(r.nStatus, 0) << r.soErr;
    ASSERT_TRUE(bExists(tree.soWork_ + "/" + c.szWritten)) << r.soErr;
    EXPECT_FALSE(bExists(tree.soWork_ + "/" + c.szNotWritten));
    const std::string soWritten = soFileContents(tree.soWork_ + "/" + c.szWritten);
    EXPECT_EQ(soWritten.compare(0, strlen(c.szStart), c.szStart), 0) << soWritten.substr(0, 100);
    // without the read or the contig removed
    if (std::string(c.szMode) == "-removeReads") {
      EXPECT_NE(soFileContents(tree.soWork_ + "/arab.ace").find("T00020.b1"), std::string::npos);
      EXPECT_EQ(soWritten.find("T00020.b1"), std::string::npos);
    } else {
      EXPECT_EQ(soWritten.find("arab_c22 "), std::string::npos);
      EXPECT_EQ(soWritten.find("arab_c22\n"), std::string::npos);
    }
  }
}

// ---- -shallowerDepth ----

std::string soLogOf(const sorvelTestTree& tree) {
  std::string soName = soFileContents(tree.soWork_ + "/auto.fof");
  while (!soName.empty() && soName.back() == '\n') soName.pop_back();
  return soFileContents(tree.soWork_ + "/" + soName);
}

// the rows of the histogram table: low end -> (original, revised)
std::map<int, std::pair<long, long>> mapHistogramRows(const std::string& soLog) {
  std::map<int, std::pair<long, long>> m;
  std::istringstream in(soLog);
  std::string soLine;
  while (std::getline(in, soLine)) {
    int nLow, nHigh;
    char szOriginal[32], szRevised[32];
    if (sscanf(soLine.c_str(), "%d <= x < %d %31s %31s", &nLow, &nHigh, szOriginal, szRevised) != 4) continue;
    auto number = [](std::string s) {
      s.erase(std::remove(s.begin(), s.end(), ','), s.end());
      return std::stol(s);
    };
    m[nLow] = {number(szOriginal), number(szRevised)};
  }
  return m;
}

// The reason the log gives for each kept read, checked against the ace
// file: a read wanted for a base at a column really has that base there.
void expectAReasonForEveryKeptRead(const std::string& soLog, const aceView& before, const aceView& after) {
  std::map<std::string, std::string> mapReason;
  std::istringstream in(soLog);
  std::string soLine;
  while (std::getline(in, soLine)) {
    char szRead[200];
    int nUnpadded, nPadded;
    char cBase;
    if (sscanf(soLine.c_str(), "want read %199s due to %d (%d) base %c", szRead, &nUnpadded, &nPadded, &cBase) == 4) {
      const auto it = before.mapPlacedBases.find(szRead);
      ASSERT_NE(it, before.mapPlacedBases.end()) << soLine;
      const int nIndex = nPadded - it->second.first;
      ASSERT_TRUE(nIndex >= 0 && nIndex < int(it->second.second.size())) << soLine;
      EXPECT_EQ(tolower(it->second.second[size_t(nIndex)]), tolower(cBase)) << soLine;
      mapReason[szRead] = "allele";
    } else if (sscanf(soLine.c_str(), "adding mate %199s since", szRead) == 1 ||
               sscanf(soLine.c_str(), "assignRemainingMates adding mate read %199s to", szRead) == 1 ||
               sscanf(soLine.c_str(), "addMatesToChosenReadsInOtherContigs adding mate %199s since", szRead) == 1) {
      mapReason.emplace(szRead, "mate");
    }
  }
  for (const std::string& s : after.aReads) EXPECT_EQ(mapReason.count(s), 1u) << s << " kept without a reason";
}

// A run that cannot save its ace file takes back the balls it wrote: no ball
// that no ace file names is left for the next run to number its own after.
TEST(ShallowerDepthMode, ARunThatCannotSaveLeavesNoNewBall) {
  sorvelTestTree tree;
  copyRealProject(tree);
  tree.writeFile("home/.sorvelrc", "sorvel.shallowerDepthTargetDepth: 3\nsorvel.maxNumberOfReadsPerPhdBall: 50\n");
  const sorvelRun r = tree.run({"-shallowerDepth", "-ace", "arab.ace", "-newAceFileName", "noSuchDir/arab.ace.9"});
  EXPECT_EQ(r.nStatus, 1) << r.soErr;
  std::vector<std::string> aBalls;
  if (DIR* pDir = opendir((tree.soRoot_ + "/phdball_dir").c_str())) {
    while (struct dirent* p = readdir(pDir))
      if (p->d_name[0] != '.' || strlen(p->d_name) > 2) aBalls.push_back(p->d_name);
    closedir(pDir);
  }
  EXPECT_EQ(aBalls, std::vector<std::string>{"phd.ball.1"});
}

// The output file begins with the batch modes' shared header; an assembly
// without a contig still gets the histogram's one bin, all zero.
TEST(ShallowerDepthMode, SharedRunHeaderAndTheOneBinOfAnEmptyAssembly) {
  sorvelTestTree tree;
  ASSERT_EQ(mkdir((tree.soRoot_ + "/phdball_dir").c_str(), 0755), 0);
  tree.writeFile("work/empty.ace", "AS 0 0\n\n");
  tree.writeFile("home/.sorvelrc", "sorvel.shallowerDepthTargetDepth: 3\n");
  const sorvelRun r = tree.run({"-shallowerDepth", "-ace", "empty.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string soLog = soLogOf(tree);
  for (const char* sz : {"\nACE FILE {\n", "/empty.ace\n", "\n}\nDATE OF PELORUN RUN: ",
                         "\nSORVEL VERSION: Version 26.0 (130828)\nPARAMETERS_CHANGED_FROM_DEFAULTS {\n"
                         "sorvel.shallowerDepthTargetDepth: 3\n}\n",
                         "range of depth,        original    revised cum orig  cum revised\n(in # of base pos)\n"
                         "     0 <= x <     25          0          0          0          0\nwriting new ace file "})
    EXPECT_NE(soLog.find(sz), std::string::npos) << sz << "\n" << soLog;
  EXPECT_EQ(soLog.rfind("command line:\n", 0), 0u) << soLog;
}

// The names in a directory, hidden ones included.
std::set<std::string> aNamesIn(const std::string& soDir) {
  std::set<std::string> a;
  if (DIR* pDir = opendir(soDir.c_str())) {
    while (struct dirent* p = readdir(pDir))
      if (strcmp(p->d_name, ".") != 0 && strcmp(p->d_name, "..") != 0) a.insert(p->d_name);
    closedir(pDir);
  }
  return a;
}

// A new phd ball that cannot be made (no ball directory, or one that lists
// but where no file can be made, even by root) ends the run with its name,
// the reason and where it was found; no new ace file is saved and nothing
// half-written is left: the edit directory holds only what it held and the
// run's output file and its list.
TEST(ShallowerDepthMode, ABallThatCannotBeMadeIsNamedWithTheReason) {
  for (const bool bNoDirectory : {true, false}) {
    SCOPED_TRACE(bNoDirectory ? "no ball directory" : "a ball directory where nothing can be made");
    sorvelTestTree tree;
    ASSERT_EQ(system((MAKE_SAMPLE_PROJECT " --out '" + tree.soRoot_ +
                      "/made' --reads 10 --contigs 1 --no-phd-ball --phd-files --no-chromats > /dev/null && mv '" +
                      tree.soRoot_ + "'/made/edit_dir/* '" + tree.soWork_ + "' && mv '" + tree.soRoot_ +
                      "/made/phd_dir' '" + tree.soRoot_ + "/phd_dir'")
                         .c_str()),
              0);
    if (!bNoDirectory) ASSERT_EQ(symlink("/proc/self/fdinfo", (tree.soRoot_ + "/phdball_dir").c_str()), 0);
    const std::set<std::string> aBefore = aNamesIn(tree.soWork_);
    const sorvelRun r = tree.run({"-shallowerDepth", "-ace", "sample.fasta.screen.ace.1"});
    EXPECT_EQ(r.nStatus, 1) << r.soErr;
    EXPECT_NE(r.soErr.find("Fatal sorvel error: could not open file ../phdball_dir/phd.ball.1 due to error No such "
                           "file or directory (errno = 2)\nError from file shallowerDepth.cpp line "),
              std::string::npos)
        << r.soErr;
    std::set<std::string> aAfter = aNamesIn(tree.soWork_);
    EXPECT_EQ(aAfter.erase("auto.fof"), 1u);
    for (auto it = aAfter.begin(); it != aAfter.end();)
      it = it->size() > 4 && it->compare(it->size() - 4, 4, ".out") == 0 ? aAfter.erase(it) : std::next(it);
    EXPECT_EQ(aAfter, aBefore);
    if (bNoDirectory) EXPECT_FALSE(bExists(tree.soRoot_ + "/phdball_dir"));
  }
}

// When no read is kept there is no ball to open, so a missing ball
// directory does not matter: the new ace file is saved.
TEST(ShallowerDepthMode, NoBallDirectoryIsNeededWhenNoReadIsKept) {
  sorvelTestTree tree;
  ASSERT_EQ(mkdir((tree.soRoot_ + "/phd_dir").c_str(), 0755), 0);
  tree.writeFile("work/empty.ace", "AS 0 0\n\n");
  const sorvelRun r = tree.run({"-shallowerDepth", "-ace", "empty.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(soFileContents(tree.soWork_ + "/empty.ace.1").rfind("AS 0 0\n", 0), 0u);
  EXPECT_FALSE(bExists(tree.soRoot_ + "/phdball_dir"));
}

TEST(ShallowerDepthMode, CountsTheDepthAsTheAceFileHasItAndKeepsEveryReadForAReason) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython not available";
  sorvelTestTree tree;
  copyRealProject(tree);
  tree.writeFile("home/.sorvelrc", "sorvel.shallowerDepthTargetDepth: 3\nsorvel.shallowerDepthOfCoverageHistogramInterval: 1\n"
                                   "sorvel.maxNumberOfReadsPerPhdBall: 100\n");
  const sorvelRun r = tree.run({"-shallowerDepth", "-ace", "arab.ace"});
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  const std::string soLog = soLogOf(tree);
  ASSERT_NE(soLog.find("range of depth,        original    revised cum orig  cum revised\n(in # of base pos)\n"),
            std::string::npos)
      << soLog.substr(0, 2000);
  EXPECT_NE(r.soErr.find("See output in "), std::string::npos);

  // the depth before, from the program's table and counted from the ace file
  const aceView before = biopythonView(tree.soWork_ + "/arab.ace");
  const auto mapRows = mapHistogramRows(soLog);
  ASSERT_FALSE(mapRows.empty());
  for (const auto& row : mapRows) {
    const auto it = before.mapDepth.find(row.first);
    EXPECT_EQ(row.second.first, it == before.mapDepth.end() ? 0 : it->second) << "depth " << row.first;
  }
  for (const auto& d : before.mapDepth) EXPECT_EQ(mapRows.count(d.first), 1u) << "depth " << d.first;

  ASSERT_TRUE(bExists(tree.soWork_ + "/arab.ace.1"));
  const aceView after = biopythonView(tree.soWork_ + "/arab.ace.1");
  EXPECT_EQ(std::set<std::string>(after.aReads.begin(), after.aReads.end()).size(), after.aReads.size());
  expectAReasonForEveryKeptRead(soLog, before, after);

  // the new phd balls hold exactly the kept reads, 100 to a ball, and the
  // ace file names them in place of the old one
  std::multiset<std::string> aInBalls;
  int nBalls = 0;
  for (int n = 2; n <= 10; ++n) {
    const std::string soBall = tree.soRoot_ + "/phdball_dir/phd.ball." + std::to_string(n);
    if (!bExists(soBall)) break;
    ++nBalls;
    std::istringstream in(soFileContents(soBall));
    std::string soLine;
    while (std::getline(in, soLine))
      if (soLine.compare(0, 15, "BEGIN_SEQUENCE ") == 0) aInBalls.insert(soLine.substr(15, soLine.find(' ', 15) - 15));
  }
  EXPECT_EQ(nBalls, int((after.aReads.size() + 99) / 100));
  EXPECT_EQ(aInBalls, after.aReads);
  const std::string soNewAce = soFileContents(tree.soWork_ + "/arab.ace.1");
  EXPECT_EQ(soNewAce.find("\n../phdball_dir/phd.ball.1\n"), std::string::npos);
  EXPECT_NE(soNewAce.find("\n../phdball_dir/phd.ball.2\n"), std::string::npos);
  // and this program reads it back, from the new balls, with the same reads
  EXPECT_EQ(aReadsOfOwnText(soOwnReads(tree, "arab.ace.1")), after.aReads);
}

TEST(ShallowerDepthMode, ThinsADeepProjectToTheTargetExceptWhereAllelesNeedMore) {
  if (!bHaveBiopython()) GTEST_SKIP() << "Biopython not available";
  sorvelTestTree tree;
  const int nTarget = 10;
  ASSERT_EQ(system((MAKE_SAMPLE_PROJECT " --out '" + tree.soRoot_ + "' --reads 1500 --contigs 2 --depth 30 --no-chromats > /dev/null")
                       .c_str()),
            0);
  tree.writeFile("home/.sorvelrc", "sorvel.shallowerDepthTargetDepth: 10\nsorvel.shallowerDepthOfCoverageHistogramInterval: 1\n"
                                   "sorvel.shallowerDepthIncludeMates: false\n");
  sorvelTestTree* pTree = &tree;
  const std::string soEdit = tree.soRoot_ + "/edit_dir";
  // the run in the generated project's edit directory
  std::string soCommand = "cd '" + soEdit + "' && HOME='" + tree.soHome_ + "' SORVEL_HOME='" + tree.soSorvelHome_ +
                          "' " SORVEL_BINARY " -shallowerDepth -ace sample.fasta.screen.ace.1 > /dev/null 2>&1; echo $?";
  ASSERT_EQ(soRun(soCommand), "0\n");
  (void)pTree;
  std::string soLogName = soFileContents(soEdit + "/auto.fof");
  while (!soLogName.empty() && soLogName.back() == '\n') soLogName.pop_back();
  const std::string soLog = soFileContents(soEdit + "/" + soLogName);
  const aceView before = biopythonView(soEdit + "/sample.fasta.screen.ace.1");
  const aceView after = biopythonView(soEdit + "/sample.fasta.screen.ace.2");
  EXPECT_LT(after.aReads.size(), before.aReads.size() * 3 / 4);
  expectAReasonForEveryKeptRead(soLog, before, after);
  // the revised table is the depth of the new ace file
  const auto mapRows = mapHistogramRows(soLog);
  for (const auto& d : after.mapDepth) {
    const auto it = mapRows.find(d.first);
    ASSERT_NE(it, mapRows.end()) << d.first;
    EXPECT_EQ(it->second.second, d.second) << "revised depth " << d.first;
  }
  // above the target only where a read kept for an allele elsewhere (a
  // base or pad that few reads show) reaches; each such depth is listed
  long nAbove = 0, nColumns = 0, nExcess = 0, nExcessBefore = 0;
  for (const auto& d : after.mapDepth) {
    nColumns += d.second;
    if (d.first > nTarget) nAbove += d.second;
    if (d.first > nTarget) nExcess += (d.first - nTarget) * d.second;
  }
  for (const auto& d : before.mapDepth)
    if (d.first > nTarget) nExcessBefore += (d.first - nTarget) * d.second;
  EXPECT_LT(nExcess, nExcessBefore / 2);
  for (const auto& d : after.mapDepth) EXPECT_LE(d.first, before.mapDepth.rbegin()->first);
  std::cout << "columns above the target depth " << nTarget << ": " << nAbove << " of " << nColumns
            << "; reads above the target summed over the columns: " << nExcess << " (before " << nExcessBefore << ")"
            << std::endl;
  for (const auto& d : after.mapDepth)
    if (d.first > nTarget) std::cout << "  depth " << d.first << ": " << d.second << " columns" << std::endl;
  long nWantedForAPad = 0;
  for (size_t n = soLog.find(" base *\n"); n != std::string::npos; n = soLog.find(" base *\n", n + 1)) ++nWantedForAPad;
  std::cout << "reads kept for a pad that few reads show: " << nWantedForAPad << std::endl;
}

}  // namespace
