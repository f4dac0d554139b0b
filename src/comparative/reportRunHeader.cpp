/*
 * Writes the run header to the parameters' output file: the command line, the ace file's path with
 * its size and modification time, the current time, the version, and the settings whose current
 * value differs from the default. Settings are compared position by position through the settings
 * tables. sValueText turns the current value at a position into text through the member pointer
 * that the field table holds for it.
 */
#include "reportRunHeader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "sorvel.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"

namespace {

// The first member pointer that is set decides the form: bool as true or false, int in decimal,
// double with three decimals, otherwise text. Missing text gives an empty string.
std::string sValueText(const sorvelResources& res, int nPosition) {
  const sorvelResourceField& f = aSorvelResourceFields[nPosition];
  char sz[64];
  if (f.pb) return res.*(f.pb) ? "true" : "false";
  if (f.pn) {
    snprintf(sz, sizeof(sz), "%d", res.*(f.pn));
    return sz;
  }
  if (f.pd) {
    snprintf(sz, sizeof(sz), "%.3f", res.*(f.pd));
    return sz;
  }
  const RWCString* pso = pSorvelResourceText(res, nPosition);
  return pso ? std::string(pso->data()) : std::string();
}

}  // namespace

void writeReportRunHeader(const RWCString& soAceFileName) {
  sorvelParameters* pCP = pModelParameters();
  FILE* pOut = pCP->pOutput_;
  fprintf(pOut, "command line:\n%s\n\n", pCP->soCommandLine_.data());
  std::string sPath;
  char szCwd[4096];
  // The path is the working directory, "/" and the name. For example, /work and a.ace give
  // /work/a.ace; if getcwd fails, the path is just "/" and the name.
  if (getcwd(szCwd, sizeof(szCwd))) sPath = szCwd;
  sPath += "/";
  sPath += soAceFileName.data();
  fprintf(pOut, "ACE FILE {\n%s\n", sPath.c_str());
  struct stat st;
  // If stat fails, the size and date line is left out without an error.
  if (stat(soAceFileName.data(), &st) == 0) {
    char szTime[64];
    time_t t = st.st_mtime;
    ctime_r(&t, szTime);  // ends in a newline
    fprintf(pOut, "size: %lld date: %s\n", (long long)st.st_size, szTime);
  }
  fprintf(pOut, "}\n");
  time_t tNow = time(nullptr);
  struct tm tmNow;
  localtime_r(&tNow, &tmNow);
  char szNow[64];
  // The year prints with two digits.
  strftime(szNow, sizeof(szNow), "%y/%m/%d %H:%M:%S", &tmNow);
  fprintf(pOut, "DATE OF PELORUN RUN: %s\n", szNow);
  fprintf(pOut, "SORVEL VERSION: %s\n", SorVel::szGetSorvelVersion());
  fprintf(pOut, "PARAMETERS_CHANGED_FROM_DEFAULTS {\n");
  const sorvelResources* pDefaults = sorvelResources::pDefaultResources_;
  const sorvelResources* pCurrent = sorvelResources::pCurrentResources_;
  // Both resource sets must exist; otherwise the block is printed empty.
  if (pDefaults && pCurrent)
    for (int n = 0; n < nNumberOfSorvelSettings; ++n)
      if (!bSameSorvelResourceValue(*pDefaults, *pCurrent, n))
        fprintf(pOut, "%s: %s\n", aSorvelSettings[n].szFullName, sValueText(*pCurrent, n).c_str());
  fprintf(pOut, "}\n");
}
