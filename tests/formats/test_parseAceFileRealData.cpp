/*
 * Compares this reader's view of a real assembler ace file with what Biopython's ace parser prints
 * for the same file. A Python script prints one whitespace-separated line per contig, per AF
 * placement and per read, in file order. The test walks those lines, looks each contig or read up
 * by name in the loaded Assembly, and checks its sequence, strand, start and clip points. It skips
 * when the sample file or Biopython is missing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "aceTestSupport.h"
#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "parseAceFile.h"
#include "sorvelParameters.h"

namespace {

// Walks positions 1 through length() because Sequence indexing starts at 1; the result is compared
// with Biopython's lower()-ed sequences.
std::string soLower(const Sequence& seq) {
  std::string so;
  for (int n = 1; n <= seq.length(); ++n) so += seq[n].cGetBase();
  return so;
}

// Returns the command's whole standard output, read in 64 KiB chunks; a failed popen gives an
// empty string, the same as a command with no output.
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

// A real assembler's ace file (no phd data) read by this reader and by
// Biopython's ace parser: contigs, reads, placements and clipping agree.
TEST(AceReaderRealData, Cap3FileAgreesWithBiopython) {
  const std::string soAce = soRealDataPath("ace/cap3_sample.ace");
  struct stat st;
  // Skip rather than fail when the sample file is absent.
  if (stat(soAce.c_str(), &st) != 0) GTEST_SKIP() << "no real data";
  // Biopython counts as present only if python3 exists and importing its ace module prints exactly
  // 1 and a newline.
  if (stat("/usr/bin/python3", &st) != 0 ||
      soRun("/usr/bin/python3 -c 'import Bio.Sequencing.Ace; print(1)' 2>/dev/null") != "1\n")
    GTEST_SKIP() << "Biopython not available";

  // AF and READ lines are paired with zip, so af and reads are taken in the same order. Clip
  // values are printed as quality start, quality end, align start, align end, the order of aOurs
  // below.
  const std::string soScript =
      "import sys\n"
      "from Bio.Sequencing import Ace\n"
      "for c in Ace.parse(open(sys.argv[1])):\n"
      "    print('CONTIG', c.name, c.sequence.lower())\n"
      "    for af, r in zip(c.af, c.reads):\n"
      "        q = r.qa\n"
      "        print('AF', af.name, af.coru, af.padded_start)\n"
      "        print('READ', r.rd.name, r.rd.sequence.lower(), q.qual_clipping_start, q.qual_clipping_end,"
      " q.align_clipping_start, q.align_clipping_end)\n";
  tempDirectory dir;
  const std::string soScriptPath = dir.writeFile("ace.py", soScript);
  const std::string soExpected = soRun("/usr/bin/python3 '" + soScriptPath + "' '" + soAce + "'");
  ASSERT_FALSE(soExpected.empty());

  // read without phd files, also when another test of this process has
  // made the run's parameter object
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Keep the global flag so it can be restored after loading; with no global object there is
  // nothing to restore.
  const bool bOldUsePhd = pCP && pCP->bUsePhdFiles_;
  if (pCP) pCP->bUsePhdFiles_ = false;
  getAceReaderSettingDefaults().bUsePhdFiles_ = false;
  Assembly assembly(FileName(soAce.c_str()));
  const std::string soError = soLoadAce(assembly, soAce);
  // Both settings are restored before any ASSERT, because a failing ASSERT returns from the test
  // and would leave phd reading off for later tests in the process.
  getAceReaderSettingDefaults().bUsePhdFiles_ = true;
  if (pCP) pCP->bUsePhdFiles_ = bOldUsePhd;
  ASSERT_EQ(soError, "");

  std::istringstream in(soExpected);
  std::string soKind;
  int nContigs = 0, nReads = 0;
  // The contig of the latest CONTIG line; the AF lines after it are checked against it.
  Contig* pContig = nullptr;
  while (in >> soKind) {
    if (soKind == "CONTIG") {
      std::string soName, soSeq;
      in >> soName >> soSeq;
      pContig = assembly.pGetContigByName(soName.c_str());
      ASSERT_NE(pContig, nullptr) << soName;
      EXPECT_EQ(soLower(*pContig), soSeq);
      ++nContigs;
    } else if (soKind == "AF") {
      std::string soName, soCorU;
      int nStart = 0;
      in >> soName >> soCorU >> nStart;
      LocatedFragment* pRead = assembly.pGetLocatedFragmentByName(soName.c_str());
      ASSERT_NE(pRead, nullptr) << soName;
      EXPECT_EQ(pRead->pContig_, pContig);
      EXPECT_EQ(pRead->bIsComplemented(), soCorU == "C") << soName;
      EXPECT_EQ(pRead->nGetAlignStart(), nStart) << soName;
    } else {
      std::string soName, soSeq;
      int aClip[4];
      in >> soName >> soSeq >> aClip[0] >> aClip[1] >> aClip[2] >> aClip[3];
      LocatedFragment* pRead = assembly.pGetLocatedFragmentByName(soName.c_str());
      ASSERT_NE(pRead, nullptr) << soName;
      EXPECT_EQ(soLower(*pRead), soSeq) << soName;
      // Biopython's clip points are relative to the read, and the stored ones are in contig
      // coordinates; subtracting align start minus 1 converts them. For example, align start 51
      // and stored clip 60 give 60 - 50 = 10. A stored -1 is compared unchanged.
      const int nOffset = pRead->nGetAlignStart() - 1;
      const int aOurs[4] = {pRead->nQualityClipStart_, pRead->nQualityClipEnd_, pRead->nAlignClipStart_,
                            pRead->nAlignClipEnd_};
      for (int n = 0; n < 4; ++n) EXPECT_EQ(aOurs[n] == -1 ? -1 : aOurs[n] - nOffset, aClip[n]) << soName << n;
      ++nReads;
    }
  }
  // Matching counts show that nothing was loaded that Biopython did not print.
  EXPECT_EQ(nContigs, assembly.nNumContigs());
  EXPECT_EQ(nReads, assembly.nNumberOfReads_);
  EXPECT_GT(nReads, 0);
}

}  // namespace
