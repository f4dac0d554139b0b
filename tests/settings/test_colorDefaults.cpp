/*
 * Checks, in a forked child, that a new ColorDefaults publishes itself through its static pointer
 * and flag, starts with null colours reachable by position through soColor, and takes member p
 * from setting position p + 1 of a parsed record. A second construction must end the process with
 * status 255 and a fatal message, so every result is printed and compared only after the child has
 * ended.
 */
#include <gtest/gtest.h>

#include "childProcess.h"
#include "colorDefaults.h"
#include "settingsTestSupport.h"

TEST(ColorDefaults, OneRecordOfTheWindowColoursInCatalogueOrder) {
  childOutcome outcome = runInChild([] {
    ColorDefaults* pColors = new ColorDefaults;
    if (ColorDefaults::pGlobalColorDefaults_ != pColors || !ColorDefaults::bColorDefaultsCreated_)
      printf("not published\n");
    for (int p = 0; p < ColorDefaults::nNumberOfColors; ++p)
      if (!pColors->soColor(p).isNull()) printf("member %d not empty\n", p);
    if (&pColors->soColor(0) != &pColors->soColorHighlightBackground_) printf("bad 0\n");
    if (&pColors->soColor(8) != &pColors->soColorConsensusLabelBackground_) printf("bad 8\n");
    if (&pColors->soColor(31) != &pColors->soColorTracesA_) printf("bad 31\n");
    if (&pColors->soColor(94) != &pColors->soColorBVAlignedReadsReadDiscrepancies_)
      printf("bad 94\n");

    // Filled as the application shell fills it: member p from line p + 1.
    sorvelResources record;
    record = builtInRecord();
    // Overriding one colour shows that the fill reads this record, while the neighbouring trace
    // colour keeps its built-in value.
    sorvelResources::parseResourceLine(&record, RWCString("sorvel.colorTracesA: blue"), true,
                                       false);
    for (int p = 0; p < ColorDefaults::nNumberOfColors; ++p)
      pColors->soColor(p) = *pSorvelResourceText(record, p + 1);
    printf("%s %s\n", pColors->soColorTracesA_.data(), pColors->soColorTracesC_.data());

    new ColorDefaults;
    printf("not reached\n");
  });
  EXPECT_EQ(outcome.nStatus, 255);
  EXPECT_EQ(outcome.soOut, "blue CadetBlue1\n");
  EXPECT_EQ(outcome.soErr, "Fatal program error:  ColorDefaults ctor called twice.\n");
}
