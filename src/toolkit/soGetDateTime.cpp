/*
 * Formats a time as local date and time in one of three fixed layouts chosen by nType;
 * soGetDateTime applies this to the current time.
 */
#include "soGetDateTime.h"

#include <ctime>

RWCString soFormatDateTime(time_t tWhen, int nType) {
  // Any nType other than 1 or 3, for example 0 or 2, keeps this default layout.
  const char* szFormat = "%y%m%d:%H%M%S";
  if (nType == 1)
    szFormat = "%y/%m/%d %H:%M:%S";
  else if (nType == 3)
    szFormat = "%y%m%d.%H%M%S";

  struct tm tmLocal;
  localtime_r(&tWhen, &tmLocal);
  char szBuffer[100];
  const size_t nLength = strftime(szBuffer, sizeof(szBuffer), szFormat, &tmLocal);
  return RWCString(szBuffer, nLength);
}

RWCString soGetDateTime(int nType) { return soFormatDateTime(time(nullptr), nType); }
