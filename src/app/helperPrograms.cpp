/*
 * Checks one helper program's setting: an empty reason from soWhyProgramCannotBeRun lets the run
 * go on. Any other reason is reported through the popup entry point and ends the run with status
 * 1.
 */
#include "helperPrograms.h"

#include <string>

#include "exitSorvel.h"
#include "helperProgram.h"
#include "popupMessages.h"

void endRunUnlessHelperProgramCanRun(const char* szSettingName, const RWCString& soSettingValue) {
  const std::string soValue(soSettingValue.data(), static_cast<size_t>(soSettingValue.length()));
  const std::string soWhy = soWhyProgramCannotBeRun(soValue);
  if (soWhy.empty()) return;
  popupErrorMessageNoFormat(soCannotRunHelperMessage(szSettingName, soValue, soWhy));
  exitSorvel(1);
}
