/*
 * Returns the local time in ctime's calendar form, without the newline, in a static buffer that
 * every call rewrites.
 */
#include "szGetTime.h"

#include <cstring>
#include <ctime>

static char timstr[256];

char* szGetTime() {
  const time_t tNow = time(nullptr);
  char szCalendar[64];  // ctime_r needs at least 26 bytes
  // If ctime_r fails, the buffer is set to empty text.
  if (ctime_r(&tNow, szCalendar) == nullptr) szCalendar[0] = '\0';
  // strncpy does not terminate a copy that fills the whole buffer, so the last byte is set to NUL
  // explicitly.
  std::strncpy(timstr, szCalendar, sizeof(timstr) - 1);
  timstr[sizeof(timstr) - 1] = '\0';
  char* pNewline = std::strchr(timstr, '\n');
  if (pNewline) *pNewline = '\0';
  return timstr;
}
