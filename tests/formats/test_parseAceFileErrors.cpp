/*
 * Feeds the ace reader broken variants of one small valid file and checks each failure report: the
 * text it ends with, how it begins, the line it names, and that a bad block after the contigs
 * costs only that block. soWith swaps the first occurrence of a piece of the good file and
 * soCutAfter cuts the file just after a piece, so each case differs from the good file in one
 * place. Each case is written to a temporary directory and loaded with soLoadAce into a fresh
 * Assembly, and the string it returns is compared. The last tests cover popup messages through the
 * toolkit hook, an empty assembly and the progress lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aceTestSupport.h"
#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "parseAceFile.h"
#include "tag.h"
#include "toolkitHooks.h"

namespace {

// One contig C1 of 4 bases, one read r1 over them from padded position 1, qualities 10 to 40 and a
// DS line with phd file and time; every case below is made from this text, so changing it moves
// the pieces that soWith and soCutAfter look for.
const std::string soGoodAce =
    "AS 1 1\n\nCO C1 4 1 0 U\nACGT\n\n\nBQ\n 10 20 30 40\n\nAF r1 U 1\n\nRD r1 4 0 0\nACGT\n\n"
    "QA 1 4 1 4\nDS PHD_FILE: r1.phd.1 TIME: Thu Mar 19 18:38:28 2008\n";

// The good file with one piece replaced (the first occurrence).
std::string soWith(const std::string& soOld, const std::string& soNew) {
  std::string so = soGoodAce;
  const size_t n = so.find(soOld);
  // A missing piece yields a text that is no ace file, so that case fails with an unexpected
  // message instead of quietly testing the good file.
  if (n == std::string::npos) return "piece not found: " + soOld;
  return so.replace(n, soOld.size(), soNew);
}
std::string soCutAfter(const std::string& soPiece) {
  // soCutAfter("ACGT\n") keeps everything up to and including the first ACGT line, the contig's
  // bases, so the reader runs out while reading contig bases.
  return soGoodAce.substr(0, soGoodAce.find(soPiece) + soPiece.size());
}

// One case: the whole file text and the last part of the report expected for it.
struct errorRow {
  std::string soAce;
  std::string soMessage;  // the reader's own text, after the report's head
};

TEST(AceReaderErrors, EveryErrorOfTheContigSectionsIsReported) {
  const std::string soCO =
      "Contig line should be:\nCO <contigname> <number of padded bases> <number of reads> <number of base segs> <U or "
      "C whether complemented relative to the way quelp created>\n";
  const std::string soRD = "Line should be of form RD <readname> <# of bases> <# of whole read infos> <# of read tags> ";
  const std::string soQA =
      "Line should be of form QA <qual clip start> <qual clip end> <align clip start> <align clip end> ";
  const std::string soAF =
      "line should be of form AF <readname> <C or U for complemented or uncomplemented> <padded align start> ";
  const std::string soTail =
      " on this DS line.  This may be missing because you didn't use ombryQuelp and wostrel (which is called by "
      "ombryQuelp).  These programs were downloaded with sorvel so you have them";
  // The cases follow the order in which the reader meets the file: AS, CO, contig bases, BQ, AF,
  // BS count, RD, read bases, QA, DS and RT, then counts far beyond the data supplied.
  const std::vector<errorRow> aRows = {
      {"", "premature end of file while expecting AS line for assembly %PATH%"},
      {soWith("AS 1 1", "AS x 1"),
       "Line should be of form AS <number of contigs> <number of reads> \"but number of contigs was not numeric\""},
      {soWith("AS 1 1", "AS 1"),
       "Line should be of form AS <number of contigs> <number of reads> \"but number of reads was not numeric\""},
      {soWith("AS 1 1", "AS 2 1"), "premature end of file while expecting CO line"},
      {soWith("CO C1 4 1 0 U", "CO C1 4 1 0"), soCO + "\"but there are some missing fields\""},
      {soWith("CO C1 4 1 0 U", "CO C1 4x 1 0 U"), soCO + "\"number of bases is not numeric\""},
      {soWith("CO C1 4 1 0 U", "CO C1 4 y 0 U"), soCO + "\"number of reads is not numeric\""},
      {soWith("CO C1 4 1 0 U", "CO C1 4 1 - U"), soCO + "\"number of base segments is not numeric\""},
      {soWith("CO C1 4 1 0 U", "CO C1 4 1 0 Cx"), soCO + "\"complemented flag must be C or U\""},
      {soWith("ACGT\n\n\nBQ", "ACGTA\n\n\nBQ"), "Contig line said 4 bases but already finding 5 bases"},
      {soCutAfter("ACGT\n"), "premature end of file while reading Contig bases for contig C1"},
      {soCutAfter("ACGT\n\n\n"), "premature end of file while expecting BaseQuality line"},
      {soCutAfter(" 10 20 30 40\n"), "premature end of file while reading BaseQuality lines"},
      {soWith(" 10 20 30 40", " 10 2x 30 40"), "non-digit and non-space on a base quality line"},
      {soWith(" 10 20 30 40", " 10 20 30 40 50"),
       "Fatal:  There must be exactly the same number of quality values as unpadded consensus bases for contig C1 but "
       "there are only 4 padded bases in the contig and we've already advanced to padded position 5 in attempting to "
       "assign the current line to unpadded consensus bases\n"},
      {soWith(" 10 20 30 40", " 10 20 30"),
       "There are not enough BaseQuality values for all non-pad consensus bases for contig C1"},
      {soCutAfter(" 10 20 30 40\n\n"), "premature end of file while looking for AF lines for contig C1"},
      {soWith("AF r1 U 1", "AF r1 X 1"), soAF + "but C or U wasn't there"},
      {soWith("AF r1 U 1", "AF r1 U"), soAF + "but padded align start wasn't numeric"},
      {soWith("CO C1 4 1 0 U", "CO C1 4 1 1 U"), "premature end of file while looking for 1 BS lines"},
      {soCutAfter("AF r1 U 1\n"), "premature end of file while looking for read for contig C1"},
      {soWith("RD r1 4 0 0", "RD r1 four 0 0"), soRD + "\"but number of bases isn't numeric\""},
      {soWith("RD r1 4 0 0", "RD r1 4 0x 0"), soRD + "\"but # of whole read infos is not numeric\""},
      {soWith("RD r1 4 0 0", "RD r1 4 0"), soRD + "\"but # of read tags is not numeric\""},
      {soWith("RD r1 4 0 0", "RD r2 4 0 0"), "RD line refers to a read that isn't in a AF line for contig C1"},
      {soWith("ACGT\n\nQA", "ACGTA\n\nQA"), "Read line said 4 bases but already finding 5 bases for read r1"},
      {soCutAfter("RD r1 4 0 0\nACGT\n"), "premature end of file while read read base for read r1"},
      {soCutAfter("RD r1 4 0 0\nACGT\n\n"), "premature end of file while expecting QA line for read"},
      {soWith("QA 1 4 1 4", "QA a 4 1 4"), soQA + "\"but qual clipping start is not numeric\""},
      {soWith("QA 1 4 1 4", "QA 1 b 1 4"), soQA + "\"but qual clipping end is not numeric\""},
      {soWith("QA 1 4 1 4", "QA 1 4 c 4"), soQA + "\"but align clipping start is not numeric\""},
      {soWith("QA 1 4 1 4", "QA 1 4 1"), soQA + "\"but align clipping end is not numeric\""},
      {soWith("QA 1 4 1 4", "QA 0 4 1 4"),
       soQA + "but pLocFrag->nGetStartIndex() = 1 and pLocFrag->nGetEndIndex() = 4 and qual clipping start and end "
              "are not within the bounds of the read and in the correct order"},
      {soWith("QA 1 4 1 4", "QA 1 4 3 2"),
       soQA + "but pLocFrag->nGetStartIndex() = 1 and pLocFrag->nGetEndIndex() = 4 but the align clipping start and "
              "end are not within the bounds of the read and in the correct order"},
      {soCutAfter("QA 1 4 1 4\n"), "premature end of file while expecting DS line for read"},
      {soWith("DS PHD_FILE", "DS CHROMAT_FILE:\nDS PHD_FILE"),
       "CHROMAT_FILE: must be followed by the chromatogram filename"},
      {soWith("DS PHD_FILE: r1.phd.1 TIME: Thu Mar 19 18:38:28 2008", "DS TIME: Thu Mar 19 18:38:28 2008 PHD_FILE:"),
       "PHD_FILE: must be followed by the phd filename"},
      {soWith("18:38:28 2008", "18:38:28"), "TIME: must be followed by something like this:\n Thu Mar 19 18:38:28 2008"},
      {soWith("PHD_FILE: r1.phd.1", "VERSION: 1x"),
       "VERSION: must be followed by a number but isn't.  It's length is 2 with ascii values:  49 120"},
      {soWith("PHD_FILE: r1.phd.1", "CHROMAT_FILE: r1"), "\"neither VERSION: nor PHD_FILE: not found\"" + soTail},
      {soWith(" TIME: Thu Mar 19 18:38:28 2008", ""), "\"TIME: not found\"" + soTail},
      {soWith("RD r1 4 0 0", "RD r1 4 0 1"), "premature end of file while expecting RT line"},
      // corrupt counts cost no more memory than the data delivered
      {soWith("CO C1 4 1 0 U", "CO C1 2000000000 2000000000 0 U"),
       "premature end of file while looking for AF lines for contig C1"},
      {soGoodAce.substr(0, soGoodAce.find("RD r1")) + "RD r1 2000000000 0 0\nACGT\n",
       "premature end of file while read read base for read r1"},
  };
  tempDirectory dir;
  for (size_t n = 0; n < aRows.size(); ++n) {
    const std::string soPath = dir.writeFile("e" + std::to_string(n) + ".ace", aRows[n].soAce);
    Assembly assembly(FileName(soPath.c_str()));
    const std::string soError = soLoadAce(assembly, soPath);
    std::string soExpected = aRows[n].soMessage;
    // The empty-file case names the file's path, known only once the file is written, so %PATH% is
    // replaced here.
    const size_t nPath = soExpected.find("%PATH%");
    if (nPath != std::string::npos) soExpected.replace(nPath, 6, soPath);
    // Every report starts with the same head naming parseAceFile; rfind from 0 checks that head is
    // a prefix.
    EXPECT_EQ(soError.rfind("ace file error detected from source file parseAceFile at ", 0), 0u) << n << soError;
    // Keeps the substr below from starting before the report; the 2 counts the newline on each
    // side of the expected text.
    ASSERT_GE(soError.size(), soExpected.size() + 2) << n;
    // The expected text must be the report's very end, with a newline before it and one after.
    EXPECT_EQ(soError.substr(soError.size() - soExpected.size() - 2), "\n" + soExpected + "\n") << "row " << n;
  }
}

TEST(AceReaderErrors, ReportNamesTheFileLineAndLineText) {
  tempDirectory dir;
  const std::string soPath = dir.writeFile("bad.ace", soWith("AF r1 U 1", "AF r1 X 1"));
  Assembly assembly(FileName(soPath.c_str()));
  const std::string soError = soLoadAce(assembly, soPath);
  const std::string soExpectedEnd = "\nError in file " + soPath +
                                    " at line 10.  Line:\nAF r1 X 1\n\nline should be of form AF <readname> <C or U "
                                    "for complemented or uncomplemented> <padded align start> but C or U wasn't there\n";
  ASSERT_GE(soError.size(), soExpectedEnd.size());
  EXPECT_EQ(soError.substr(soError.size() - soExpectedEnd.size()), soExpectedEnd);
}

TEST(AceReaderErrors, OtherFormsOfFailure) {
  tempDirectory dir;
  struct row {
    std::string soAce;
    std::string soStart;
  };
  // These reports are checked only by how they begin, since what follows holds source lines or
  // positions.
  const std::vector<row> aRows = {
      {soWith("CO C1 4 1 0 U\nACGT\n\n\nBQ\n 10 20 30 40\n\nAF r1 U 1\n",
              "CO C1 4 2 0 U\nACGT\n\n\nBQ\n 10 20 30 40\n\nAF r1 U 1\nAF r1 U 2\n"),
       "there is at least 1 (maybe lots) of reads with the same name.  For example, r1\n(File 'parseAceFile', line "},
      {soWith("PHD_FILE: r1.phd.1", "VERSION: 0"), "ace file error detected from source file parseAceFile at "},
      // a quality too large for a byte is refused, never wrapped
      {soWith(" 10 20 30 40", " 10 20 300 40"), "ace file error detected from source file parseAceFile at "},
      {soWith("AF r1 U 1", "AF r1 U 9"), "r1 padded positions 9-12 but contig C1 is in range 1-4 "},
  };
  for (size_t n = 0; n < aRows.size(); ++n) {
    const std::string soPath = dir.writeFile("o" + std::to_string(n) + ".ace", aRows[n].soAce);
    Assembly assembly(FileName(soPath.c_str()));
    // The second soLoadAce, in the failure message, runs only when the check fails, to show the
    // whole report.
    EXPECT_EQ(soLoadAce(assembly, soPath).rfind(aRows[n].soStart, 0), 0u) << n << soLoadAce(assembly, soPath);
  }
}

TEST(AceReaderErrors, ABadBlockAfterTheContigsCostsOnlyThatBlock) {
  tempDirectory dir;
  // After the good file come five blocks: a CT for unknown contig C9, a CT ending at 5 past C1's 4
  // bases, an RT for unknown read nobody, a valid CT whose comment is kept, and a WA item.
  const std::string soPath = dir.writeFile(
      "tail.ace", soGoodAce + "\nCT{\nC9 comment sorvel 1 2 080319\n}\n\nCT{\nC1 comment sorvel 1 5 080319\n}\n\n"
                           "RT{\nnobody comment sorvel 1 2 080319\n}\n\nCT{\nC1 comment sorvel 2 3 080319\nkept\n}\n"
                           "WA{\nphdBall sorvel 080319\nballs\n}\n");
  std::vector<std::string> aShown;
  // The lambda captures nothing, so it reaches aShown through a static pointer, which it can use
  // without capture.
  static std::vector<std::string>* pShown = nullptr;
  pShown = &aShown;
  getToolkitHooks().pfnPopupErrorMessage = [](const char* sz) { pShown->push_back(sz); };
  Assembly assembly(FileName(soPath.c_str()));
  const std::string soError = soLoadAce(assembly, soPath);
  // The hook is cleared before any check, so a failed assertion cannot leave it pointing at this
  // test's local vector.
  getToolkitHooks().pfnPopupErrorMessage = nullptr;
  // Each bad block is shown once through the hook, in file order, yet the load itself reports no
  // error.
  EXPECT_EQ(soError, "");
  ASSERT_EQ(aShown.size(), 3u);
  EXPECT_NE(aShown[0].find("\nconsensus tag for unknown contig: C9\n"), std::string::npos) << aShown[0];
  EXPECT_NE(aShown[1].find("both must be within the contig whose ends are 1 and 4"), std::string::npos) << aShown[1];
  EXPECT_NE(aShown[2].find("RT read tag references read nobody which cannot be found in the assembly"),
            std::string::npos);
  Contig* pContig = assembly.pGetContig(0);
  // Of the three CT blocks only the valid one is kept, and the WA block after the bad ones is
  // still read.
  ASSERT_EQ(pContig->aConsensusTags_.length(), 1);
  // Only the first four characters are compared, since the stored comment may carry more after
  // kept.
  EXPECT_EQ(std::string(pContig->aConsensusTags_[0]->soComment_.data()).substr(0, 4), "kept");
  EXPECT_EQ(assembly.apWholeAssemblyItems_.length(), 1);
}

TEST(AceReaderErrors, ProgressLinesAndAnEmptyAssembly) {
  tempDirectory dir;
  // an assembly line that declares no reads and no contigs is a valid file
  const std::string soEmpty = dir.writeFile("empty.ace", "AS 0 0\n");
  Assembly empty(FileName(soEmpty.c_str()));
  EXPECT_EQ(soLoadAce(empty, soEmpty), "");
  EXPECT_EQ(empty.nNumContigs(), 0);

  // 25 reads declared as 0: progress after reads 1 to 19, percentages survive
  std::string soAce = "AS 1 0\n\nCO C1 4 25 0 U\nACGT\n\nBQ\n 1 2 3 4\n\n";
  // Every AF line places its read at padded position 1 of the 4-base contig.
  for (int n = 0; n < 25; ++n) soAce += "AF r" + std::to_string(n) + " U 1\n";
  for (int n = 0; n < 25; ++n) soAce += "RD r" + std::to_string(n) + " 4 0 0\nACGT\n\nQA 1 4 1 4\nDS VERSION: 1 TIME: a b c d 2008\n";
  const std::string soPath = dir.writeFile("p.ace", soAce);
  // The AS line declares 0 reads though 25 follow, so any progress percentage is reckoned against
  // a count of 0.
  Assembly assembly(FileName(soPath.c_str()));
  testing::internal::CaptureStdout();
  EXPECT_EQ(soLoadAce(assembly, soPath), "");
  const std::string soOut = testing::internal::GetCapturedStdout();
  // The 50% line for read 19 must appear, and no progress line may name read 20.
  EXPECT_NE(soOut.find("50% done.  19 reads read so far...\n"), std::string::npos) << soOut;
  EXPECT_EQ(soOut.find("20 reads read so far"), std::string::npos);
}

}  // namespace
