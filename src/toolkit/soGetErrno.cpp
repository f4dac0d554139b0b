/*
 * Builds the system's text for the current errno followed by the number in parentheses.
 */
#include "soGetErrno.h"

#include <cerrno>
#include <cstring>
#include <string>

RWCString soGetErrno() {
  // errno is read once, before any string is built, so every later call in this function works
  // with that saved value.
  const int nError = errno;
  std::string soText = std::strerror(nError);
  soText += " (errno = " + std::to_string(nError) + ")";
  return RWCString(soText.c_str());
}
