// The errors of the read-tag, whole-assembly-item, singlets and consensus-tag
// blocks: under a read such an error ends the load; after the contigs it is
// shown and the load goes on. Each row checks the reader's exact message,
// and whether the end of the file cut the block short.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aceTestSupport.h"
#include "parseAceFile.h"
#include "sorvelParameters.h"
#include "toolkitHooks.h"

namespace {

// A minimal valid ace file: contig C1 of four bases and read r1, ending after 17 lines. Each row's
// blocks are appended after it.
const std::string soGood =
    "AS 1 1\n\nCO C1 4 1 0 U\nACGT\n\n\nBQ\n 10 20 30 40\n\nAF r1 U 1\n\nRD r1 4 0 0\nACGT\n\n"
    "QA 1 4 1 4\nDS PHD_FILE: r1.phd.1 TIME: Thu Mar 19 18:38:28 2008\n\n";

// The read-tag format errors all start with this text, and each row adds its own reason after
// "left end ".
const std::string soRTHead =
    "RT tag line should be:\n<readname> <tag type> <tag source> <padded read pos start> <padded read pos end> <date "
    "YYMMDD:HH24MISS>\nwhere the padded read pos's are from the left end ";
const std::string soCTHead =
    "Tag line should be:\n<contigname or readname> <tag type> <tag source> <cons pos start> <cons pos end> <date "
    "YYMMDD>\n";

// The popup hook is a lambda without captures, so it reaches the test's vector through this
// pointer. The pointer is set before the hook is installed and cleared after it is removed.
std::vector<std::string>* pShown = nullptr;

// The size check comes first so that so.size() - soEnd.size() cannot wrap for a short string.
bool bEndsWith(const std::string& so, const std::string& soEnd) {
  return so.size() >= soEnd.size() && so.compare(so.size() - soEnd.size(), std::string::npos, soEnd) == 0;
}

TEST(AceReaderErrors, EveryErrorOfTheBlocksAfterTheContigsIsShownAndTheLoadGoesOn) {
  struct row {
    std::string soBlocks;
    std::string soMessage;
  };
  const std::vector<row> aRows = {
      {"RT{\n", "premature end of file while in the middle of a read tag"},
      {"RT{\nr1 comment sorvel 1 2 080319\n", "premature end of file while in the middle of a read tag"},
      {"RT{\nr1 comment sorvel 1 2\n}\n", soRTHead + "but not all of these fields are present"},
      {"RT{\nr1 comment sorvel x 2 080319\n}\n", soRTHead + "read pos start must be numeric"},
      {"RT{\nr1 comment sorvel 1 y 080319\n}\n", soRTHead + "read pos end must be numeric"},
      {"RT{\nr1 comment sorvel 1 2 080319\nID: 4x\n}\n",
       soRTHead + "ID: line in tag not followed by a number but rather by:  4x"},
      {"RT{\nr1 comment sorvel 1 2 080319\ntext\n",
       "premature end of file while expecting } line to close a commentTag"},
      {"WA{\n", "premature end of file in the middle of a WA{"},
      {"WA{\nnote sorvel\n}\n",
       "WA line should be:\n<type> <source> <date YYMMDD:HH24MISS>\n\"but not all these fields are present\""},
      {"WA{\nnote sorvel 080319\ndata\n", "premature end of file while expecting } line to close a commentTag"},
      {"WA{\nsinglets sorvel 080319\nXN 2\n}\n", "singlets WA block should start with SN but instead has XN 2"},
      {"WA{\nsinglets sorvel 080319\nSN x\n}\n",
       "singlets block should start with SN <number of singlets> but x was not numeric in line SN x"},
      {"WA{\nsinglets sorvel 080319\nSN -1\n}\n", "singlets block had negative number of singlets -1"},
      {"WA{\nsinglets sorvel 080319\nSN 2\nr5 PHD_FILE: r5.phd.1\n}\n",
       "In SN block.  There were supposed to be 2 singlets but got to end of file after only 1 singlets"},
      {"CT{\n", "premature end of file while in the middle of a read tag"},
      {"CT{\nC1 comment sorvel 1 y 080319\n}\n", soCTHead + "cons pos end must be numeric"},
      {"CT{\nC1 comment sorvel 1 2 080319\nCOMMENT{\ntext\n", "premature end of file while in comment part of tag"},
      {"CT{\nC1 oligo sorvel 1 2 080319\nID: 4x\n}\n", "ID: line in tag not followed by a number but rather by:  4x"},
      {"CT{\nC1 oligo sorvel 1 2 080319\nproj.1 acgt 55 U\n", "premature end of file while getting oligo tags's purpose"},
      {"CT{\nC1 oligo sorvel 1 2 080319\nproj.1 acgt 55 U\n}\n",
       "oligo tag templatese line missing--instead found a line beginning with a '}'"},
  };
  tempDirectory dir;
  std::vector<std::string> aShown;
  pShown = &aShown;
  getToolkitHooks().pfnPopupErrorMessage = [](const char* sz) { pShown->push_back(sz); };
  for (size_t n = 0; n < aRows.size(); ++n) {
    SCOPED_TRACE(aRows[n].soBlocks);
    aShown.clear();
    // Each row gets its own file, b0.ace, b1.ace and so on, so no row reads another's blocks.
    const std::string soPath = dir.writeFile("b" + std::to_string(n) + ".ace", soGood + aRows[n].soBlocks);
    Assembly assembly(FileName(soPath.c_str()));
    // An empty result means the reader threw nothing, which shows that these errors do not end the
    // load.
    EXPECT_EQ(soLoadAce(assembly, soPath), "");
    ASSERT_GE(aShown.size(), 1u);
    // rfind at position 0 checks that the message starts with the prefix.
    EXPECT_EQ(aShown[0].rfind("ace file error detected from source file parseAceFile at ", 0), 0u) << aShown[0];
    // Newlines on both sides make the expected text match whole lines at the message's end.
    EXPECT_TRUE(bEndsWith(aShown[0], "\n" + aRows[n].soMessage + "\n")) << aShown[0];
    // a block that the end of the file cut short is remembered with its
    // line: nothing may be appended to the file after it
    const bool bCut = !bEndsWith(aRows[n].soBlocks, "}\n");
    const long nBlockLine = long(std::count(soGood.begin(), soGood.end(), '\n')) + 1;
    EXPECT_EQ(assembly.nLineOfBlockCutByEndOfFile_, bCut ? nBlockLine : 0L);
  }
  // The hook is removed before pShown is cleared, so no later popup writes through a null pointer.
  getToolkitHooks().pfnPopupErrorMessage = nullptr;
  pShown = nullptr;
}

TEST(AceReaderErrors, ATagUnderAnotherReadEndsTheLoad) {
  std::string soAce = soGood;
  // The RD line's last field becomes 1, and the RT block for r2 that follows is then read under
  // r1. The load ends with the reader's error, which soLoadAce returns.
  soAce.replace(soAce.find("RD r1 4 0 0"), 11, "RD r1 4 0 1");
  soAce += "RT{\nr2 comment sorvel 1 2 080319\n}\n";
  tempDirectory dir;
  const std::string soPath = dir.writeFile("misplaced.ace", soAce);
  Assembly assembly(FileName(soPath.c_str()));
  const std::string soError = soLoadAce(assembly, soPath);
  EXPECT_TRUE(bEndsWith(soError, "\nmisplaced read tag in ace file--under read r1 but for read r2\n")) << soError;
}

// Lines that start no block are reported up to the error limit, then once
// more with the count, then no more.
TEST(AceReaderBlocks, UnrecognisedLinesAreReportedUpToTheLimit) {
  // The limit is set to 5 in the defaults and, when one exists, in the global parameter object.
  // Both are restored right after the load.
  aceReaderSettings& defaults = getAceReaderSettingDefaults();
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const int nOldDefault = defaults.nMaximumStartupErrorsToReport_;
  const int nOld = pCP ? pCP->nMaximumStartupErrorsToReport_ : 0;
  defaults.nMaximumStartupErrorsToReport_ = 5;
  if (pCP) pCP->nMaximumStartupErrorsToReport_ = 5;
  std::string soLines;
  for (int n = 1; n <= 7; ++n) soLines += "stray " + std::to_string(n) + "\n";
  tempDirectory dir;
  const std::string soPath = dir.writeFile("stray.ace", soGood + soLines);
  Assembly assembly(FileName(soPath.c_str()));
  testing::internal::CaptureStderr();
  const std::string soError = soLoadAce(assembly, soPath);
  const std::string soErr = testing::internal::GetCapturedStderr();
  defaults.nMaximumStartupErrorsToReport_ = nOldDefault;
  if (pCP) pCP->nMaximumStartupErrorsToReport_ = nOld;
  EXPECT_EQ(soError, "");
  std::string soExpected;
  for (int n = 1; n <= 4; ++n)
    soExpected += "unrecognized line (or trying to recover from unrecognized tag type): stray " + std::to_string(n) + "\n";
  soExpected +=
      "now 5 unrecognized misc tag lines so will not report any more.  This is probably due to missing the "
      "tagTypes.txt file needed by this assembly.  The path of tagTypes.txt is refered to in .sorvelrc or sorvelrc "
      "file.\n";
  EXPECT_NE(soErr.find(soExpected), std::string::npos) << soErr;
  // Nothing past the count message is reported, so "stray 6" must be absent.
  EXPECT_EQ(soErr.find("stray 6"), std::string::npos) << soErr;
}

// A bam_files item lists the BAM files; a missing or "(none)" ID becomes the
// file's number.
TEST(AceReaderBlocks, BamFilesItemListsFilesAndNumbersMissingIDs) {
  tempDirectory dir;
  // The empty line is skipped. "second.bam" has no ID and "third.bam" has "(none)", so they get
  // their positions 1 and 2, while "first.bam" keeps 7.
  const std::string soPath = dir.writeFile(
      "bam.ace", soGood + "WA{\nbam_files sorvel 080319\nfirst.bam 7\n\nsecond.bam\nthird.bam (none)\n}\n");
  Assembly assembly(FileName(soPath.c_str()));
  testing::internal::CaptureStderr();
  const std::string soError = soLoadAce(assembly, soPath);
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(soError, "");
  ASSERT_NE(assembly.paBamFiles_, nullptr);
  ASSERT_EQ(assembly.paBamFiles_->length(), 3);
  const char* aszFiles[] = {"first.bam", "second.bam", "third.bam"};
  const char* aszIDs[] = {"7", "1", "2"};
  for (int n = 0; n < 3; ++n) {
    EXPECT_STREQ((*assembly.paBamFiles_)[n].data(), aszFiles[n]);
    EXPECT_STREQ((*assembly.paBamFileIDs_)[n].data(), aszIDs[n]);
  }
  // Only the line without a second field gets this warning; "(none)" does not.
  EXPECT_NE(soErr.find("bam WA item should have data of the form (bam file) (bam id), but this line did not have "
                       "both fields: second.bam\n"),
            std::string::npos)
      << soErr;
  // The bam_files block is still kept as the only whole-assembly item.
  EXPECT_EQ(assembly.apWholeAssemblyItems_.length(), 1);
}

}  // namespace
