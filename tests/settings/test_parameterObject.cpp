/*
 * Tests the run-wide parameter object. Building it from a resource record copies the record's
 * settings, gives its run-time fields their starting values and points the toolkit hooks at its
 * own fields. Building it a second time ends the process. Tests that need a fresh object build it
 * in a child process through runInChild after forgetParentsParameterObject, so the shared object
 * from pTestParameters stays the one every other test sees. A default-constructed object acts as
 * an all-zero save area that copyPrimerPickingParametersToSelf can fill and restore from. Changes
 * to the shared object carry into later tests, so some tests put back what they alter.
 */
#include <gtest/gtest.h>

#include <string>

#include "childProcess.h"
#include "parametersTestSupport.h"
#include "sorvelParameters2.h"
#include "vek_exception.h"

// The shared object must be the published one, built from the built-in record, with its run-time
// fields and toolkit hooks in place.
TEST(ParameterObject, BuiltFromTheRecordWithItsRunTimeStateAndHooks) {
  sorvelParameters* pCP = pTestParameters();
  const sorvelResources& record = builtInRecord();
  ASSERT_EQ(sorvelParameters::pGetSorvelParameters(), pCP);
  EXPECT_TRUE(sorvelParameters::bSorvelParametersCreated_);

  EXPECT_EQ(pCP->nPrimersMinQuality_, record.nPrimersMinQuality_);
  EXPECT_EQ(pCP->dPelorunRedundancy_, record.dPelorunRedundancy_);
  EXPECT_EQ(pCP->bPrintPS_, record.bPrintPS_);
  EXPECT_EQ(pCP->soRemoveReadsWhatToDoWithReads_, record.soRemoveReadsWhatToDoWithReads_);
  EXPECT_EQ(pCP->fil454LinkerSequences_, record.fil454LinkerSequences_);
  EXPECT_EQ(pCP->soAutoReportSpecies_, record.soAutoReportSpecies_);
  // This comes from the record's bShowProteinTranslation_ rather than being a plain copy; the next
  // test sets that flag true and gets 1.
  EXPECT_EQ(pCP->nShowProteinTranslation_, 0);

  // None of these come from the record; the constructor sets them itself, and a save area leaves
  // them all zero.
  EXPECT_TRUE(pCP->bUsingGraphicalInterface_);
  EXPECT_TRUE(pCP->bWarnOnUppercaseOverstrikeInTraces_);
  EXPECT_TRUE(pCP->bTemplateArraysNeedResetting_);
  EXPECT_TRUE(pCP->bUsePhdFiles_);
  EXPECT_TRUE(pCP->bPrintContigEndPairInfo_);
  EXPECT_EQ(pCP->pOutput_, stdout);
  EXPECT_EQ(pCP->cWhatToDigestLastTime_, 'w');
  EXPECT_EQ(pCP->nLeftmostContigStartPosLastTime_, -666);
  EXPECT_EQ(pCP->nRightmostContigEndPosLastTime_, -666);
  EXPECT_EQ(pCP->pDefaultLibrary_, nullptr);
  // The constructor reserves room for 64 entries in the ignore list but leaves it empty and
  // unsorted; a save area has capacity 0.
  EXPECT_EQ(pCP->aAutoReportIgnoreReadsContainingThis_.capacity(), 64);
  EXPECT_FALSE(pCP->aAutoReportIgnoreReadsContainingThis_.bSorted_);
  EXPECT_EQ(pCP->dPelorunMinNumberOfErrorsFixedByAnExpToUse_, 0.02);

  // Exceptions count themselves in the object and honour its limits.
  toolkitHooks& hooks = getToolkitHooks();
  // The hooks hold addresses, not values, so the toolkit reads and writes the object's live fields
  // and sees any later change to them.
  EXPECT_EQ(hooks.pnErrorCount, &pCP->nNumberOfErrors_);
  EXPECT_EQ(hooks.pnMaximumStartupErrorsToReport, &pCP->nMaximumStartupErrorsToReport_);
  EXPECT_EQ(hooks.pbDumpCoreIfBoundsError, &pCP->bDumpCoreIfBoundsError_);
  EXPECT_EQ(hooks.ptStartTime, &pCP->lLastTime_);
  // pfnInvocationName reads soArgv0_ when it is called, so a value set after construction is what
  // it returns.
  pCP->soArgv0_ = "/opt/bin/sorvel";
  EXPECT_STREQ(hooks.pfnInvocationName(), "/opt/bin/sorvel");
  int nBefore = pCP->nNumberOfErrors_;
  // Constructing an InputDataError writes to stderr, which is captured to keep test output quiet,
  // and raises nNumberOfErrors_ by one through pnErrorCount.
  testing::internal::CaptureStderr();
  { InputDataError e("counted"); }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(pCP->nNumberOfErrors_, nBefore + 1);
}

TEST(ParameterObject, ProteinTranslationComesFromTheRecordAndEarlierHooksServeUntilSet) {
  // The child first forgets the object it inherited, so the constructor below runs as the first
  // one there; the test after this shows that a second one ends the process.
  childOutcome outcome = runInChild([] {
    forgetParentsParameterObject();
    // A hook installed before construction keeps serving after it until soOperatingSystem_ is set,
    // so the output reads "1 EarlierOS Linux".
    getToolkitHooks().pfnOperatingSystemName = [] { return "EarlierOS"; };
    sorvelResources record = defaultsWithoutReadOrderFile();
    record.bShowProteinTranslation_ = true;
    sorvelParameters* pCP = new sorvelParameters(&record);
    printf("%d %s ", pCP->nShowProteinTranslation_, getToolkitHooks().pfnOperatingSystemName());
    pCP->soOperatingSystem_ = "Linux";
    printf("%s", getToolkitHooks().pfnOperatingSystemName());
  });
  EXPECT_EQ(outcome.nStatus, 0);
  EXPECT_EQ(outcome.soOut, "1 EarlierOS Linux");
}

// The second constructor writes the fatal message to stderr and exits with 255 before "not
// reached" is printed, so stdout stays empty.
TEST(ParameterObject, SecondConstructionEndsTheProcessWith255) {
  childOutcome outcome = runInChild([] {
    forgetParentsParameterObject();
    sorvelResources record = defaultsWithoutReadOrderFile();
    new sorvelParameters(&record);
    new sorvelParameters(&record);
    printf("not reached");
  });
  EXPECT_EQ(outcome.nStatus, 255);
  EXPECT_EQ(outcome.soOut, "");
  EXPECT_NE(outcome.soErr.find("Fatal program error:  sorvelParameters ctor called twice.\n"),
            std::string::npos);
}

// A default-constructed object takes no record. Flags, pointers, numbers and characters are zero,
// strings are null, lists are empty with no capacity, and the object is not published as the
// global one.
TEST(ParameterObject, SaveAreaIsAllZero) {
  sorvelParameters save;
  EXPECT_FALSE(save.bUsingGraphicalInterface_);
  EXPECT_FALSE(save.bWarnOnAmbiguityCodeInTraces_);
  EXPECT_EQ(save.pOutput_, nullptr);
  EXPECT_EQ(save.nLeftmostContigStartPosLastTime_, 0);
  EXPECT_EQ(save.cWhatToDigestLastTime_, '\0');
  EXPECT_EQ(save.nPrimersMinQuality_, 0);
  EXPECT_EQ(save.dPelorunRedundancy_, 0.0);
  EXPECT_TRUE(save.soCommonRestrictionEnzymes_.isNull());
  EXPECT_EQ(save.aAutoReportIgnoreReadsContainingThis_.capacity(), 0);
  EXPECT_EQ(save.apReadOrderRegexp_.length(), 0);
  // A save area is never published.
  EXPECT_NE(sorvelParameters::pGlobalSorvelParameters_, &save);
}

// With false, setParametersForSequencingPrimersNotPCRPrimers copies each ForPCR limit into its
// ToUse field; with true, it copies the plain limits. The test ends on true.
TEST(ParameterObject, PrimerLimitsSwitchAndSaveAreasRestore) {
  sorvelParameters* pCP = pTestParameters();
  const sorvelResources& record = builtInRecord();

  pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
  EXPECT_EQ(pCP->nPrimersMinimumLengthOfAPrimerToUse_, pCP->nPrimersMinimumLengthOfAPrimerForPCR_);
  EXPECT_EQ(pCP->nPrimersMaximumLengthOfAPrimerToUse_, pCP->nPrimersMaximumLengthOfAPrimerForPCR_);
  EXPECT_EQ(pCP->nPrimersMinMeltingTempToUse_, pCP->nPrimersMinMeltingTempForPCR_);
  EXPECT_EQ(pCP->nPrimersMaxMeltingTempToUse_, pCP->nPrimersMaxMeltingTempForPCR_);
  EXPECT_EQ(pCP->nPrimersWindowSizeInLookingToUse_, pCP->nPrimersWindowSizeInLookingForPCR_);
  EXPECT_EQ(pCP->nPrimersMaxMatchElsewhereScoreToUse_,
            pCP->nPrimersMaxMatchElsewhereScoreForPCR_);
  pCP->setParametersForSequencingPrimersNotPCRPrimers(true);
  EXPECT_EQ(pCP->nPrimersMinimumLengthOfAPrimerToUse_, pCP->nPrimersMinimumLengthOfAPrimer_);
  EXPECT_EQ(pCP->nPrimersMaximumLengthOfAPrimerToUse_, pCP->nPrimersMaximumLengthOfAPrimer_);
  EXPECT_EQ(pCP->nPrimersMinMeltingTempToUse_, pCP->nPrimersMinMeltingTemp_);
  EXPECT_EQ(pCP->nPrimersMaxMeltingTempToUse_, pCP->nPrimersMaxMeltingTemp_);
  EXPECT_EQ(pCP->nPrimersWindowSizeInLookingToUse_, pCP->nPrimersWindowSizeInLooking_);
  EXPECT_EQ(pCP->nPrimersMaxMatchElsewhereScoreToUse_, pCP->nPrimersMaxMatchElsewhereScore_);
  EXPECT_EQ(pCP->nPrimersMinMeltingTemp_, record.nPrimersMinMeltingTemp_);
  EXPECT_EQ(pCP->nPrimersMinMeltingTempForPCR_, record.nPrimersMinMeltingTempForPCR_);

  // Round trip through a save area: shift quality by -5, score by +7 and insert size by +100, then
  // copy back. The first two return to their old values and the insert size keeps its +100,
  // because copyPrimerPickingParametersToSelf does not copy it.
  sorvelParameters* pSnapshot = new sorvelParameters;
  pSnapshot->copyPrimerPickingParametersToSelf(pCP);
  EXPECT_EQ(pSnapshot->nPrimersMinQuality_, pCP->nPrimersMinQuality_);
  EXPECT_EQ(pSnapshot->filPrimersBadTemplatesFile_, pCP->filPrimersBadTemplatesFile_);
  EXPECT_EQ(pSnapshot->nPrimersMaxInsertSizeOfASubclone_, 0);  // outside the set

  const int nQuality = pCP->nPrimersMinQuality_;
  const int nScore = pCP->nPrimersMaxMatchElsewhereScoreToUse_;
  const int nInsert = pCP->nPrimersMaxInsertSizeOfASubclone_;
  pCP->nPrimersMinQuality_ = nQuality - 5;
  pCP->nPrimersMaxMatchElsewhereScoreToUse_ = nScore + 7;
  pCP->nPrimersMaxInsertSizeOfASubclone_ = nInsert + 100;
  pCP->copyPrimerPickingParametersToSelf(pSnapshot);
  EXPECT_EQ(pCP->nPrimersMinQuality_, nQuality);
  EXPECT_EQ(pCP->nPrimersMaxMatchElsewhereScoreToUse_, nScore);
  EXPECT_EQ(pCP->nPrimersMaxInsertSizeOfASubclone_, nInsert + 100);
  // Restored by hand, since the copy back leaves this field alone.
  pCP->nPrimersMaxInsertSizeOfASubclone_ = nInsert;
  delete pSnapshot;
}

// pfnRunOutputStream writes to whatever pOutput_ holds when it is called, so pointing it at a
// temporary file captures the text. The old stream goes back before the file is read.
TEST(ParameterObject, ToolkitOutputGoesToTheRunsOutputStream) {
  sorvelParameters* pCP = pTestParameters();
  FILE* pFile = tmpfile();
  ASSERT_NE(pFile, nullptr);
  FILE* pSaved = pCP->pOutput_;
  pCP->pOutput_ = pFile;
  *getToolkitHooks().pfnRunOutputStream() << "to the log " << 42 << std::flush;
  pCP->pOutput_ = pSaved;
  rewind(pFile);
  char szBuffer[64] = {0};
  size_t nRead = fread(szBuffer, 1, sizeof(szBuffer) - 1, pFile);
  fclose(pFile);
  EXPECT_EQ(std::string(szBuffer, nRead), "to the log 42");
}

// soDocumentation_ stays null until first asked for. soGetDocumentation then joins the aszReadMe
// pieces up to the null entry, and a second call returns the same text.
TEST(ParameterObject, ManualIsAssembledOnceFromItsPieces) {
  sorvelParameters* pCP = pTestParameters();
  EXPECT_TRUE(pCP->soDocumentation_.isNull());
  std::string soPieces;
  for (int n = 0; aszReadMe[n]; ++n) soPieces += aszReadMe[n];
  RWCString soFirst = pCP->soGetDocumentation();
  EXPECT_EQ(std::string(soFirst.data()), soPieces);
  EXPECT_EQ(pCP->soGetDocumentation(), soFirst);
}
