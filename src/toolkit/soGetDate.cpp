/*
 * Returns the current local date as six digits: year, month and day, two digits each.
 */
#include "soGetDate.h"

#include <ctime>

RWCString soGetDate() {
  const time_t tNow = time(nullptr);
  struct tm tmLocal;
  localtime_r(&tNow, &tmLocal);
  char szBuffer[100];
  // strftime returns the number of characters written, and that exact length is passed to the
  // string.
  const size_t nLength = strftime(szBuffer, sizeof(szBuffer), "%y%m%d", &tmLocal);
  return RWCString(szBuffer, nLength);
}
