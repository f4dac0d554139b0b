/*
 * Supplies the parameter object that the model reads: the process-wide one when it is set,
 * otherwise a default one built once. The defaults come from parsing the fallback resource lines
 * into a record and copying each parameter setting through the settings definition macro.
 * pModelRunOutput falls back to standard output.
 */
#include "modelParameters.h"

#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"

namespace {

sorvelParameters* pMakeDefaultParameters() {
  static sorvelResources record;
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  // a save-area object: it is never published as the process-wide one
  static sorvelParameters parameters;
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_PARAMETER(position)(parameters.member = record.member;)
#include "sorvelSettings.def"
#undef SORVEL_SETTING
  parameters.pOutput_ = stdout;
  // as in a freshly made parameter object: templates not built yet
  parameters.bTemplateArraysNeedResetting_ = true;
  parameters.bPrintContigEndPairInfo_ = true;
  parameters.pLog_ = stdout;
  parameters.setParametersForSequencingPrimersNotPCRPrimers(true);
  return &parameters;
}

}  // namespace

sorvelParameters* pModelParameters() {
  if (sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_) return pCP;
  // The static is built on the first call made without a global object and is kept from then on.
  static sorvelParameters* pDefaults = pMakeDefaultParameters();
  return pDefaults;
}

FILE* pModelRunOutput() {
  FILE* pFile = pModelParameters()->pOutput_;
  return pFile ? pFile : stdout;
}
