/*
 * Writes the run header to the parameter object's output stream, or to stderr when it has none. A
 * setting's line is built from its position in the settings catalogue, and its value is read from
 * the parameter object through cases generated from sorvelSettings.def. The changed-settings
 * listing walks the parameter rows and keeps those whose current resource differs from the
 * default. The full listing echoes the built-in default resource text, but replaces each
 * "sorvel.<name>:" line with that setting's present value. printPelorunMiscInfo prints the header
 * and then calls the listings.
 */
#include "printPelorunMiscInfo.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>

#include "defaultResources.h"
#include "filGetCurrentDirectory.h"
#include "soGetDateTime.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "szGetSorvelVersionText.h"

namespace {

// The value of nWhatIsRunning_ for which printPelorunMiscInfo adds the full parameter listing.
const int nRunModePelorun = 2;

void appendValue(RWCString& so, bool b) { so.append(b ? "true" : "false"); }
void appendValue(RWCString& so, int n) { so.append(RWCString(long(n))); }
// Doubles are printed with three decimals, so 0.5 becomes "0.500".
void appendValue(RWCString& so, double d) {
  char aBuffer[64];
  snprintf(aBuffer, sizeof(aBuffer), "%.3f", d);
  so.append(aBuffer);
}
void appendValue(RWCString& so, const RWCString& soText) { so.append(soText); }

// the setting's value in the parameter object; false when it holds none
bool bAppendParameterValue(RWCString& so, int nPosition) {
  const sorvelParameters* pCP = pModelParameters();
  switch (nPosition) {
// Each catalogue entry is passed through SORVEL_IF_PARAMETER, which may generate a case for its
// position; that case appends the member's value and returns true. Positions with no case fall
// through to default.
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_PARAMETER(position)(case position : appendValue(so, pCP->member); return true;)
#include "sorvelSettings.def"
#undef SORVEL_SETTING
    default:
      return false;
  }
}

int nPositionOfSetting(const std::string& soFullName) {
  // Built once, on the first call, from full setting name to catalogue position.
  static const std::unordered_map<std::string, int> aPositions = [] {
    std::unordered_map<std::string, int> a;
    for (const sorvelSettingInfo& info : aSorvelSettings) a.emplace(info.szFullName, info.nPosition);
    return a;
  }();
  const auto it = aPositions.find(soFullName);
  // An unknown name gives -1, which the range check in soPelorunParameterLine turns into an empty
  // line.
  return it == aPositions.end() ? -1 : it->second;
}

// An empty string counts as blank, so empty default lines are skipped.
bool bIsBlank(const char* sz) {
  for (; *sz; ++sz)
    if (!strchr(" \t\r\n", *sz)) return false;
  return true;
}

FILE* pOut() {
  FILE* p = pModelParameters()->pOutput_;
  return p ? p : stderr;
}

}  // namespace

RWCString soPelorunParameterLine(int nPosition) {
  // Out-of-range positions, including -1, give an empty string; callers print nothing for it.
  if (nPosition < 0 || nPosition >= nNumberOfSorvelSettings) return RWCString();
  RWCString so = RWCString(aSorvelSettings[nPosition].szFullName) + ": ";
  if (!bAppendParameterValue(so, nPosition)) return RWCString();
  return so;
}

void printChangedPelorunParameters() {
  FILE* pFile = pOut();
  fprintf(pFile, "PARAMETERS_CHANGED_FROM_DEFAULTS {\n");
  const sorvelResources* pDefaults = sorvelResources::pDefaultResources_;
  const sorvelResources* pCurrent = sorvelResources::pCurrentResources_;
  // When either resources object is missing, only the opening and closing braces are printed.
  if (pDefaults && pCurrent) {
    for (int nPosition = SORVEL_FIRST_PARAMETER_ROW; nPosition <= SORVEL_LAST_PARAMETER_ROW; ++nPosition) {
      if (bSameSorvelResourceValue(*pDefaults, *pCurrent, nPosition)) continue;
      const RWCString soLine = soPelorunParameterLine(nPosition);
      if (!soLine.isNull()) fprintf(pFile, "%s\n", soLine.data());
    }
  }
  fprintf(pFile, "}\n");
}

void printPelorunParameters() {
  FILE* pFile = pOut();
  fprintf(pFile, "PARAMETERS {\n");
  fprintf(pFile, "! If you want to modify any of these parameters, just cut/paste\n");
  fprintf(pFile, "! the relevant line into your ~/sorvelrc file\n");
  fprintf(pFile, "! (or into the edit_dir/sorvelrc file)\n");
  for (int n = 0; aszDefaultResources[n]; ++n) {
    const char* szLine = aszDefaultResources[n];
    if (bIsBlank(szLine)) continue;
    // The key is everything before the first colon, prefix included. For "sorvel.foo: 3" the key
    // is "sorvel.foo".
    if (strncmp(szLine, "sorvel.", 7) == 0) {
      const char* szColon = strchr(szLine, ':');
      if (szColon) {
        const RWCString soLine =
            soPelorunParameterLine(nPositionOfSetting(std::string(szLine, size_t(szColon - szLine))));
        if (!soLine.isNull()) {
          fprintf(pFile, "%s\n", soLine.data());
          continue;
        }
      }
    }
    // Lines that are not setting lines, or whose setting has no parameter value, are echoed
    // unchanged. A newline is added only if the line lacks one.
    fputs(szLine, pFile);
    const size_t nLength = strlen(szLine);
    if (nLength == 0 || szLine[nLength - 1] != '\n') fputc('\n', pFile);
  }
  fprintf(pFile, "sorvel will use the following instead of sorvel.pelorunMinNumberOfErrorsFixedByAnExp: %.3f\n",
          pModelParameters()->dPelorunMinNumberOfErrorsFixedByAnExpToUse_);
  fprintf(pFile, "}\n(END OF PARAMETERS)\n\n");
}

void printPelorunMiscInfo(const RWCString& soAceFileName, const RWCString& soID) {
  sorvelParameters* pCP = pModelParameters();
  FILE* pFile = pOut();
  fprintf(pFile, "command line:\n%s\n\n", pCP->soCommandLine_.data());

  // The working directory is read whole, however long. An absolute ace
  // file name is printed as it stands.
  RWCString soPath;
  // A name starting with '/' is taken as absolute; any other name is joined to the working
  // directory.
  if (soAceFileName.length() > 0 && soAceFileName.data()[0] == '/')
    soPath = soAceFileName;
  else
    soPath = filGetCurrentDirectory() + "/" + soAceFileName;
  fprintf(pFile, "ACE FILE {\n%s\n", soPath.data());
  struct stat statAce;
  // Size and modification time are printed only when stat succeeds; the block is closed either
  // way.
  if (stat(soPath.data(), &statAce) == 0) {
    char aTime[64];
    const time_t tModified = statAce.st_mtime;
    struct tm tmModified;
    localtime_r(&tModified, &tmModified);
    strftime(aTime, sizeof(aTime), "%a %b %e %H:%M:%S %Y", &tmModified);
    fprintf(pFile, "size: %lld date: %s\n\n", (long long)statAce.st_size, aTime);
  }
  fprintf(pFile, "}\n");
  fprintf(pFile, "DATE OF PELORUN RUN: %s\n", soGetDateTime(1).data());
  if (soID.length() > 0) fprintf(pFile, "ID: %s\n", soID.data());
  fprintf(pFile, "SORVEL VERSION: %s\n", szGetSorvelVersionText());
  printChangedPelorunParameters();
  // The full listing is printed only in the pelorun run mode or when bPrintAllResources_ is set.
  if (pCP->nWhatIsRunning_ == nRunModePelorun || pCP->bPrintAllResources_) printPelorunParameters();
}
