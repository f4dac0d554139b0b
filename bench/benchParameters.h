#ifndef BENCHPARAMETERS_H
#define BENCHPARAMETERS_H

// The parameter object of a benchmark: the built-in settings (no settings
// files, no read-order file), every tag type accepted, phd files read, and
// the base tables filled. Made once per process.

#include "baseTables.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "tagType.h"

inline sorvelParameters* pMakeBenchParameters() {
  if (sorvelParameters::pGlobalSorvelParameters_) return sorvelParameters::pGlobalSorvelParameters_;
  static sorvelResources record;
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  record.filShowReadsInAlignedReadsWindowOrderedByThisFile_ = "/nonexistent-dir/readOrder.txt";
  setComplementBaseTable();
  setNumberFromBaseTable();
  setErrorRateFromQuality();
  sorvelParameters::pfnIsAValidTagType_ = [](const RWCString&) { return true; };
  new sorvelParameters(&record);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = true;
  getTagHooks().pfnIsAValidTagType = [](const RWCString&) { return true; };
  return sorvelParameters::pGlobalSorvelParameters_;
}

#endif
