// The listing of a settings record as the lines of a settings file.

#include "sorvelResources.h"

// Writes out the first nNumberOfListedSorvelSettings rows as lines of the form "full name: value",
// each ending in a newline. The catalogue checks make these rows exactly the SF_LISTED ones. Each
// value is read through the member pointer that aSorvelResourceFields holds at the same position,
// and is formatted by the row's kind: true or false, a long, RWCString(value, 3) for a double, or
// the text as stored.
RWCString sorvelResources::soGetResources() const {
  RWCString soResult(static_cast<size_t>(20000));
  for (int nPosition = 0; nPosition < nNumberOfListedSorvelSettings; ++nPosition) {
    const sorvelSettingInfo& info = aSorvelSettings[nPosition];
    const sorvelResourceField& field = aSorvelResourceFields[nPosition];
    soResult.append(info.szFullName);
    soResult.append(": ");
    switch (info.eKind) {
      case eSettingBool:
        soResult.append(this->*field.pb ? "true" : "false");
        break;
      case eSettingInt:
        soResult.append(RWCString(static_cast<long>(this->*field.pn)));
        break;
      case eSettingDouble:
        soResult.append(RWCString(this->*field.pd, 3));
        break;
      case eSettingText:
        soResult.append(this->*field.pso);
        break;
      case eSettingFileName:
        soResult.append(this->*field.pfil);
        break;
    }
    soResult.append('\n');
  }
  return soResult;
}
