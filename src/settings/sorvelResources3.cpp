// Replacing $SORVEL_HOME by the installation directory.
#include <cstring>
#include <string>

#include "sorvelResources.h"

// Every occurrence is replaced, wherever it stands, in one pass from left
// to right; text put in is not searched again, so an installation
// directory that itself contains "$SORVEL_HOME" is put in as it is.
void sorvelResources::translateSORVEL_HOMEForOneResource(RWCString& soResource) {
  static const char szToken[] = "$SORVEL_HOME";
  const size_t nTokenLength = sizeof(szToken) - 1;
  const char* szText = soResource;
  if (!std::strstr(szText, szToken)) return;
  const char* szHome = soSorvelHome_;
  std::string soResult;
  const char* p = szText;
  for (const char* pMatch; (pMatch = std::strstr(p, szToken)) != nullptr; p = pMatch + nTokenLength) {
    soResult.append(p, pMatch);
    soResult.append(szHome);
  }
  soResult.append(p);
  soResource = soResult.c_str();
}

void sorvelResources::translateSORVEL_HOMEForAllResources() {
  for (const sorvelSettingInfo& s : aSorvelSettings)
    if (s.uFlags & SF_SORVEL_HOME) translateSORVEL_HOMEForOneResource(*pSorvelResourceText(*this, s.nPosition));
}
