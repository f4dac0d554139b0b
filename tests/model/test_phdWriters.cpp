/*
 * Tests the writers of a read's phd file, its phd ball and FASTA entries, and the contig's
 * consensus FASTA, quality and phd files. A fixture builds a contig with a plain read r1 and a
 * complemented read r2, and installs a function that returns a global path as the model's phd
 * directory. Each test reads back what was written and compares it exactly: names chosen from the
 * next free version, text in the direction of sequencing, Biopython's parse when it can run, and
 * failures that throw while leaving no new file and no new name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "../toolkit/tempDirectory.h"
#include "modelServices.h"
#include "modelTestFixture.h"
#include "phdVersionCache.h"
#include "vek_exception.h"

namespace {

// The installed pfnGetPhdDirectory returns this path, so a test can point later writes elsewhere
// by assigning it, as FailedWritesLeaveNoFileAndNoNewName does with a path under a regular file.
std::string sPhdDirectory;
RWCString soTestPhdDirectory() { return RWCString(sPhdDirectory.c_str()); }

std::string sReadFile(const std::string& sPath) {
  std::ifstream file(sPath, std::ios::binary);
  std::stringstream ss;
  ss << file.rdbuf();
  return ss.str();
}

// `ls -A` leaves out . and .. and sorts the names, so the result compares directly with a sorted
// list, and any leftover temporary file shows up as an extra entry.
std::vector<std::string> aDirectoryEntries(const tempDirectory& dir) {
  std::vector<std::string> a;
  FILE* p = popen(("ls -A '" + dir.path() + "'").c_str(), "r");
  char sz[512];
  while (p && fgets(sz, sizeof sz, p)) a.push_back(std::string(sz, strcspn(sz, "\n")));
  if (p) pclose(p);
  return a;
}

// Each record Biopython reads from a phd file: name, bases, qualities.
// Empty with bSkip when Biopython cannot be run.
std::string sBiopythonRecords(const std::string& sPath, bool& bSkip) {
  // The script prints NOBIO and exits 0 when Bio cannot be imported, otherwise one line per
  // record; stderr is merged, so a Python error lands in the output and fails the comparison
  // instead of vanishing.
  const std::string sCommand =
      "/usr/bin/python3 -c 'import sys\ntry:\n from Bio import SeqIO\nexcept ImportError:\n print(\"NOBIO\"); sys.exit(0)\n"
      "for r in SeqIO.parse(sys.argv[1], \"phd\"):\n"
      " print(r.id, str(r.seq), \" \".join(map(str, r.letter_annotations[\"phred_quality\"])))' '" +
      sPath + "' 2>&1";
  bSkip = access("/usr/bin/python3", X_OK) != 0;
  if (bSkip) return "";
  FILE* p = popen(sCommand.c_str(), "r");
  std::string s;
  char sz[4096];
  while (p && fgets(sz, sizeof sz, p)) s += sz;
  if (p) pclose(p);
  // Only this exact output means the module is missing; any other text, even an error, is returned
  // for comparison.
  if (s == "NOBIO\n") bSkip = true;
  return s;
}

struct phdFixture : modelFixture {
  tempDirectory dir;
  LocatedFragment* pPlain;
  LocatedFragment* pComp;
  // r1 ("ac*gta" at 2) carries a pad at its third base; r2 ("acg" at 5) is complemented and gets
  // qualities 10, 20, 30, so in the direction of sequencing it reads cgt with 30 20 10.
  phdFixture() : modelFixture("acgtacgtacgtacgt") {
    sPhdDirectory = dir.path();
    getModelServices().pfnGetPhdDirectory = soTestPhdDirectory;
    pPlain = pAddRead("r1", "ac*gta", 2);
    pPlain->soPHDTimeStamp_ = "Thu Jan  1 00:00:00 2015";
    pPlain->soChromatFilename_ = "r1.scf";
    addPeaks(pPlain, 10);
    pComp = pAddRead("r2", "acg", 5, true);
    pComp->soPHDTimeStamp_ = "Fri Jan  2 00:00:00 2015";
    for (int n = 1; n <= 3; ++n) (*pComp)[n].ucQuality_ = (unsigned char)(10 * n);
  }
  // Resets the pointer so nothing later calls soTestPhdDirectory after this fixture's directory is
  // gone.
  ~phdFixture() { getModelServices().pfnGetPhdDirectory = nullptr; }
};

}  // namespace

// With r1.phd.1 and r1.phd.3 on disk the next name is r1.phd.4, one above the highest numbered
// version; r1.phd.x has no number and is ignored, and the read's nVersion_ stays 1.
TEST(PhdFile, NextFreeVersionAndNames) {
  phdFixture f;
  f.dir.writeFile("r1.phd.1", "");
  f.dir.writeFile("r1.phd.3", "");
  f.dir.writeFile("r1.phd.x", "");
  f.pPlain->soPHDFilename_ = "r1.phd.1";
  f.pPlain->nVersion_ = 1;
  f.pPlain->writePHDAndMore();
  EXPECT_EQ("r1.phd.4", std::string(f.pPlain->soPHDFilename_.data()));
  EXPECT_EQ(1, f.pPlain->nVersion_);

  // no name yet: the read name with slashes made dots, one version up
  LocatedFragment* pSlash = f.pAddRead("a/b", "acgt", 1);
  pSlash->nVersion_ = 1;
  pSlash->writePHDAndMore();
  EXPECT_EQ("a.b.phd.2", std::string(pSlash->soPHDFilename_.data()));
  EXPECT_EQ(2, pSlash->nVersion_);

  // one listing serves a whole save and learns the files it writes
  phdVersionCache cache(f.dir.path().c_str());
  // No r2 file exists yet, so the first write gives r2.phd.2; the cache then knows r2.phd.2 and
  // gives r2.phd.3, and it knows r1.phd.4 from its listing, so r1 gets r1.phd.5.
  f.pComp->soPHDFilename_ = "r2.phd.1";
  f.pComp->writePHDAndMore(&cache);
  EXPECT_EQ("r2.phd.2", std::string(f.pComp->soPHDFilename_.data()));
  f.pComp->writePHDAndMore(&cache);
  EXPECT_EQ("r2.phd.3", std::string(f.pComp->soPHDFilename_.data()));
  f.pPlain->writePHDAndMore(&cache);
  EXPECT_EQ("r1.phd.5", std::string(f.pPlain->soPHDFilename_.data()));
}

TEST(PhdFile, LinesInTheDirectionOfSequencing) {
  phdFixture f;
  f.pComp->soChemistry_ = "term";
  f.pComp->soCallMethod_ = "ombry";
  f.pComp->nPrimerType_ = 2;
  // Comparing snapshots shows that writing a complemented read leaves the model as it was.
  const std::string sBefore = f.sSnapshot();
  f.pComp->writePHD("r2.phd.1");
  EXPECT_EQ(sBefore, f.sSnapshot());
  const std::string sPhd = sReadFile(f.dir / "r2.phd.1");
  // With chemistry term the comment has no CALL_METHOD line, and the DNA is written reversed and
  // complemented with its qualities reversed.
  EXPECT_EQ(0u, sPhd.find("BEGIN_SEQUENCE r2\n\nBEGIN_COMMENT\n\nTIME: Fri Jan  2 00:00:00 2015\nCHEM: term\n\nEND_COMMENT\n\n"
                          "BEGIN_DNA\nc 30\ng 20\nt 10\nEND_DNA\n\nWR{\nprimer unknown "))
      << sPhd;
  EXPECT_NE(std::string::npos, sPhd.find("\ntype: univ rev\n}\n\nEND_SEQUENCE\n"));

  // a chemistry other than prim, term or unknown keeps the call method
  f.pComp->soChemistry_ = "solexa";
  f.pComp->writePHD("r2.phd.2");
  EXPECT_NE(std::string::npos, sReadFile(f.dir / "r2.phd.2").find("CALL_METHOD: ombry\n"));

  // a new file gets the permissions the umask allows
  struct stat st;
  ASSERT_EQ(0, stat((f.dir / "r2.phd.1").c_str(), &st));
  // The only way to read the umask is to set it; it is put back at once.
  const mode_t nMask = umask(0);
  umask(nMask);
  EXPECT_EQ(0666 & ~nMask, st.st_mode & 0777);
}

TEST(PhdFile, BiopythonReadsFilesAndBallEntries) {
  phdFixture f;
  f.pAddReadTag(f.pComp, "comment", 5, 6);
  f.pPlain->writePHD("r1.phd.2");
  f.pComp->writePHD("r2.phd.2");
  FILE* pBall = fopen((f.dir / "ball").c_str(), "w");
  ASSERT_TRUE(pBall);
  f.pPlain->writeReadToPhdBall(pBall);
  f.pComp->writeReadToPhdBall(pBall);
  fclose(pBall);

  bool bSkip = false;
  // The expected bases acgta skip the pad at position 3, so the qualities are those of positions
  // 1, 2, 4, 5 and 6.
  const std::string sPlain = "r1 acgta " + std::to_string((*f.pPlain)[1].ucQuality_) + " " +
                             std::to_string((*f.pPlain)[2].ucQuality_) + " " + std::to_string((*f.pPlain)[4].ucQuality_) +
                             " " + std::to_string((*f.pPlain)[5].ucQuality_) + " " +
                             std::to_string((*f.pPlain)[6].ucQuality_) + "\n";
  EXPECT_EQ(sPlain, sBiopythonRecords(f.dir / "r1.phd.2", bSkip));
  // The first call has already set bSkip, so the skip comes before any result that needs Biopython
  // is checked.
  if (bSkip) GTEST_SKIP() << "Biopython is not available";
  EXPECT_EQ("r2 cgt 30 20 10\n", sBiopythonRecords(f.dir / "r2.phd.2", bSkip));
  EXPECT_EQ(sPlain + "r2 cgt 30 20 10\n", sBiopythonRecords(f.dir / "ball", bSkip));
}

TEST(PhdFile, FailedWritesLeaveNoFileAndNoNewName) {
  phdFixture f;
  f.pPlain->soPHDFilename_ = "r1.phd.1";
  // a phd directory under a regular file cannot exist
  f.dir.writeFile("plain", "x");
  sPhdDirectory = f.dir / "plain/phd_dir";
  try {
    f.pPlain->writePHDAndMore();
    FAIL();
  } catch (ExceptionBase& e) {
    // The failure comes from opening the phd directory, before any file name is chosen.
    EXPECT_NE(std::string::npos, std::string(e.soMessage_.data()).find("error:  unable to open directory: "));
  }
  EXPECT_THROW(f.pPlain->writePHD("r1.phd.2"), InputDataError);
  // A failed write keeps the read's old name.
  EXPECT_EQ("r1.phd.1", std::string(f.pPlain->soPHDFilename_.data()));

  // the last step, putting the file in place, fails: a directory is in the way
  sPhdDirectory = f.dir.path();
  ASSERT_EQ(0, mkdir((f.dir / "r1.phd.2").c_str(), 0777));
  ASSERT_EQ(0, mkdir((f.dir / "r1.phd.2/inside").c_str(), 0777));
  EXPECT_THROW(f.pPlain->writePHD("r1.phd.2"), SysRequestFailed);
  // Only the blocking directory and the earlier file remain: the written temporary is gone after
  // the final rename fails.
  EXPECT_EQ((std::vector<std::string>{"plain", "r1.phd.2"}), aDirectoryEntries(f.dir));

  // streams that cannot take the data report it
  FILE* pFull = fopen("/dev/full", "w");
  ASSERT_TRUE(pFull);
  EXPECT_THROW(f.pComp->writeReadToPhdBall(pFull), SysRequestFailed);
  EXPECT_THROW(f.pComp->writeReadToFasta(pFull, pFull, false), SysRequestFailed);
  fclose(pFull);
  // The complemented read is still complemented after the failed writes.
  EXPECT_FALSE(f.pComp->bComplemented_ == false);
}

TEST(ReadFasta, FiftyToALineInTheDirectionOfSequencing) {
  phdFixture f;
  f.pComp->soPHDFilename_ = "r2.phd.3";
  f.pComp->soChromatFilename_ = "none";
  FILE* pBases = fopen((f.dir / "b").c_str(), "w");
  FILE* pQuals = fopen((f.dir / "q").c_str(), "w");
  f.pComp->writeReadToFasta(pBases, pQuals, false);
  // 120 bases split into lines of 50, 50 and 20; their qualities, written as " 7" each, split the
  // same way, so the last line is 40 characters.
  LocatedFragment* pLong = f.pAddRead("long", std::string(120, 'a').c_str(), 1);
  pLong->nVersion_ = 3;
  pLong->soChemistry_ = "term";
  pLong->soDye_ = "big";
  pLong->soPHDTimeStamp_ = "now";
  for (int n = 1; n <= 120; ++n) (*pLong)[n].ucQuality_ = 7;
  f.pComp->makeCopyOfOmbryCallsIfNecessary();
  pLong->writeReadToFasta(pBases, pQuals, false);
  fclose(pBases);
  fclose(pQuals);
  std::string sQ50;
  for (int n = 0; n < 50; ++n) sQ50 += " 7";
  EXPECT_EQ(">r2 PHD_FILE: r2.phd.3 TIME: Fri Jan  2 00:00:00 2015\ncgt\n>long VERSION: 3 CHEM: term DYE: big TIME: now\n" +
                std::string(50, 'a') + "\n" + std::string(50, 'a') + "\n" + std::string(20, 'a') + "\n",
            sReadFile(f.dir / "b"));
  EXPECT_EQ(">r2\n 30 20 10\n>long\n" + sQ50 + "\n" + sQ50 + "\n" + sQ50.substr(0, 40) + "\n", sReadFile(f.dir / "q"));
}

// The whole contig's FASTA text is told from any other text as the writer
// writes it: a line of exactly 50 bases, a last line of one, pads left out,
// lower case written in upper case.
TEST(ConsensusExport, TheWholeContigsFastaIsKnownByteForByte) {
  tempDirectory dir;
  // The first consensus fills exactly one line of 50; the second has 51 unpadded bases, so its
  // last line holds one base, and it mixes cases and pads.
  for (const std::string& sCons : {std::string(50, 'g'), std::string(20, 'a') + "**" + std::string(31, 'C')}) {
    modelFixture f(sCons.c_str(), "Contig7");
    f.pContig->writeConsensusToFastaFile2(false, (dir / "c.fa").c_str(), "", true, 0, 0);
    const std::string sText = sReadFile(dir / "c.fa");
    EXPECT_TRUE(f.pContig->bWholeConsensusFastaIs(sText.data(), sText.size())) << sText;
    std::string sLower = sText;
    // Index size-2 is the last base, just before the final newline.
    sLower[sLower.size() - 2] = char(tolower(sLower[sLower.size() - 2]));
    // The variants drop the final newline, add a base, add a newline, lower the last base, put a
    // space after '>', and remove one base from the first line of bases.
    const std::string sOthers[] = {sText.substr(0, sText.size() - 1), sText + "A", sText + "\n", sLower,
                                   "> " + sText.substr(1), sText.substr(0, 51) + sText.substr(52)};
    for (const std::string& sOther : sOthers)
      EXPECT_FALSE(f.pContig->bWholeConsensusFastaIs(sOther.data(), sOther.size())) << sOther;
  }
}

TEST(ConsensusExport, FastaQualitiesAndPhd) {
  tempDirectory dir;
  // 51 bases with two pad columns among them
  std::string sCons = std::string(20, 'a') + "**" + std::string(31, 'c');
  modelFixture f(sCons.c_str(), "Contig7");
  (*f.pContig)[5].ucQuality_ = 98;
  f.pContig->writeConsensusToFastaFile2(true, (dir / "c.fa").c_str(), (dir / "c.qual").c_str(), true, 0, 0);
  std::string sQuals;
  // The pad columns 21 and 22 give no quality; the 50th value is the one at column 52, so the
  // newline follows it, and the 51st value is followed by a space before the closing newline.
  for (int p = 1; p <= 53; ++p) {
    if (p == 21 || p == 22) continue;
    sQuals += std::to_string((*f.pContig)[p].ucQuality_);
    sQuals += (p == 52) ? "\n" : " ";
  }
  EXPECT_EQ(">Contig7  (whole contig)\n" + std::string(20, 'A') + std::string(30, 'C') + "\nC\n", sReadFile(dir / "c.fa"));
  EXPECT_EQ(">Contig7  (whole contig)\n" + sQuals + "\n", sReadFile(dir / "c.qual"));
  EXPECT_EQ(0u, sQuals.find("11 12 13 14 98 "));

  // A range whose end lies before its start gives a header and no bases.
  f.pContig->writeConsensusToFastaFile2(false, (dir / "r.fa").c_str(), "", false, 10, 9);
  EXPECT_EQ(">Contig7  from 10 to 9\n", sReadFile(dir / "r.fa"));

  f.pContig->writeConsensusToPhdFile((dir / "contig7.phd.1").c_str(), false, 20, 21);
  const std::string sPhd = sReadFile(dir / "contig7.phd.1");
  // the whole record, with its two times in their forms
  const std::regex timeLine("TIME: [A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 0-9][0-9] [0-9:]{8} [0-9]{4}\n");
  const std::regex itemTime("fake sorvel [0-9]{6}:[0-9]{6}\n");
  EXPECT_EQ("BEGIN_SEQUENCE contig7\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: none\nABI_THUMBPRINT: none\n"
            "OMBRY_VERSION: not called by ombry\nCALL_METHOD: sorvel export consensus\nQUALITY_LEVELS: 99\n"
            "TIME\n\nEND_COMMENT\n\nBEGIN_DNA\na 30 0\nc 33 0\nEND_DNA\n\nEND_SEQUENCE\n\nWR{\nfake\n}\n\n",
            std::regex_replace(std::regex_replace(sPhd, timeLine, "TIME\n"), itemTime, "fake\n"))
      << sPhd;
  // The sequence name is the file's own name, here a.phd.1.old.
  f.pContig->writeConsensusToPhdFile((dir / "a.phd.1.old").c_str(), true, 0, 0);
  EXPECT_EQ(0u, sReadFile(dir / "a.phd.1.old").find("BEGIN_SEQUENCE a.phd.1.old\n"));

  // failures: no file appears, the old one stays
  dir.writeFile("plain", "x");
  dir.writeFile("old.fa", "old");
  try {
    f.pContig->writeConsensusToFastaFile2(false, (dir / "plain/c.fa").c_str(), "", true, 0, 0);
    FAIL();
  } catch (SysRequestFailed& e) {
    EXPECT_EQ(0u, std::string(e.soMessage_.data()).find("Unable to open file " + dir / "plain/c.fa" + " for writing bases \n\nerrno = "));
  }
  // When the quality file cannot be opened, the existing bases file keeps its old text.
  EXPECT_THROW(f.pContig->writeConsensusToFastaFile2(true, (dir / "old.fa").c_str(), (dir / "plain/q").c_str(), true, 0, 0),
               SysRequestFailed);
  EXPECT_EQ("old", sReadFile(dir / "old.fa"));
  EXPECT_THROW(f.pContig->writeConsensusToPhdFile((dir / "plain/x.phd.1").c_str(), true, 0, 0), SysRequestFailed);
  FILE* pFull = fopen("/dev/full", "w");
  EXPECT_THROW(f.pContig->writeConsensusToFastaFile3(pFull, nullptr, false, true, 0, 0, ""), SysRequestFailed);
  fclose(pFull);
  // After all these failures no temporary or partial file is left in the directory.
  EXPECT_EQ((std::vector<std::string>{"a.phd.1.old", "c.fa", "c.qual", "contig7.phd.1", "old.fa", "plain", "r.fa"}),
            aDirectoryEntries(dir));
}
