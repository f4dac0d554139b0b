#include "parameterEditorRows.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "defaultResources.h"
#include "safeOutputFile.h"
#include "sorvelResources.h"

namespace {

std::string sTrimmed(const std::string& s) {
  size_t nStart = 0, nEnd = s.size();
  while (nStart < nEnd && isspace((unsigned char)s[nStart])) ++nStart;
  while (nEnd > nStart && isspace((unsigned char)s[nEnd - 1])) --nEnd;
  return s.substr(nStart, nEnd - nStart);
}

// The full name of a documented setting line ("sorvel.x: value"), or "".
std::string sNameOfLine(const char* szLine) {
  if (strncmp(szLine, "sorvel.", 7) != 0) return "";
  const char* szColon = strchr(szLine, ':');
  return szColon ? std::string(szLine, (size_t)(szColon - szLine)) : "";
}

// The same whole numbers and decimals the settings loader takes.
bool bParseInteger(const std::string& s, int& nValue) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t nDigits = 0;
  while (i < s.size() && isdigit((unsigned char)s[i])) ++i, ++nDigits;
  if (nDigits == 0 || i != s.size()) return false;
  errno = 0;
  const long long ll = strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || ll < INT_MIN || ll > INT_MAX) return false;
  nValue = (int)ll;
  return true;
}

bool bParseDecimal(const std::string& s, double& dValue) {
  size_t i = 0;
  const size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t nLeading = 0;
  while (i < n && isdigit((unsigned char)s[i])) ++i, ++nLeading;
  if (nLeading == 0) {
    if (i >= n || s[i] != '.') return false;
    ++i;
    size_t nFraction = 0;
    while (i < n && isdigit((unsigned char)s[i])) ++i, ++nFraction;
    if (nFraction == 0 || i != n) return false;
  } else {
    if (i < n && s[i] == '.') ++i;
    while (i < n && isdigit((unsigned char)s[i])) ++i;
    if (i < n) {
      if (s[i] != 'e' && s[i] != 'E') return false;
      ++i;
      if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
      size_t nExponent = 0;
      while (i < n && isdigit((unsigned char)s[i])) ++i, ++nExponent;
      if (nExponent == 0 || i != n) return false;
    }
  }
  const double d = strtod(s.c_str(), nullptr);
  if (!std::isfinite(d)) return false;
  dValue = d;
  return true;
}

// A decimal as text that reads back as the same double: "%f" when that
// does, else the fewest significant digits that do.
std::string sDecimalText(double d) {
  char sz[64];
  snprintf(sz, sizeof(sz), "%f", d);
  if (strtod(sz, nullptr) == d) return sz;
  for (int nDigits = 7; nDigits <= 17; ++nDigits) {
    snprintf(sz, sizeof(sz), "%.*g", nDigits, d);
    if (strtod(sz, nullptr) == d) break;
  }
  return sz;
}

const sorvelResourceField& fieldOf(const parameterRow& row) { return aSorvelResourceFields[row.nSetting]; }

// Rows whose value must be above 0: window sizes, the trace magnification,
// and those the settings loader itself refuses otherwise.
bool bMustBePositive(const std::string& sName) {
  static const char* const aszNames[] = {"sorvel.alignedReadsWindowInitialCharsWide",
                                         "sorvel.alignedReadsWindowInitialCharsHigh",
                                         "sorvel.tracesWindowInitialPixelHeight",
                                         "sorvel.tracesWindowInitialPixelWidth",
                                         "sorvel.assemblyViewWindowInitialPixelHeight",
                                         "sorvel.assemblyViewWindowInitialPixelWidth",
                                         "sorvel.verticalTraceMagnification",
                                         "sorvel.pelorunRedundancy",
                                         "sorvel.pelorunCallHowManyReversesToFlankGaps",
                                         "sorvel.pelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions"};
  for (const char* sz : aszNames)
    if (sName == sz) return true;
  return false;
}

// The longest text a row takes: a line of a settings file stays readable.
const size_t nLongestText = 4000;

}  // namespace

const std::vector<parameterRow>& aParameterRows() {
  static std::vector<parameterRow> aRows = [] {
    std::vector<parameterRow> a;
    for (int i = 0; aszDefaultResources[i]; ++i) {
      const std::string sName = sNameOfLine(aszDefaultResources[i]);
      if (sName.empty()) continue;
      const int nSetting = nSorvelSettingPosition(sName.c_str());
      if (nSetting < 0) continue;
      parameterRow row;
      row.nSetting = nSetting;
      row.sFullName = sName;
      row.eKind = aSorvelSettings[nSetting].eKind;
      a.push_back(row);
    }
    return a;
  }();
  return aRows;
}

std::string sRowToken(const parameterRow& row) {
  std::string s = aSorvelSettings[row.nSetting].szName;
  if (!s.empty()) s[0] = (char)toupper((unsigned char)s[0]);
  return s;
}

bool bBoolValue(const sorvelResources& resources, const parameterRow& row) { return resources.*fieldOf(row).pb; }

std::string sShownValue(const sorvelResources& resources, const parameterRow& row) {
  switch (row.eKind) {
    case eSettingBool:
      return bBoolValue(resources, row) ? "true" : "false";
    case eSettingInt:
      return std::to_string(resources.*fieldOf(row).pn);
    case eSettingDouble:
      return sDecimalText(resources.*fieldOf(row).pd);
    case eSettingText:
    case eSettingFileName:
      return pSorvelResourceText(resources, row.nSetting)->data();
  }
  return "";
}

bool bTakeRowText(sorvelResources& resources, const parameterRow& row, const std::string& sText, std::string& sError) {
  const std::string sValue = sTrimmed(sText);
  switch (row.eKind) {
    case eSettingBool: {
      std::string sLower = sValue;
      for (char& c : sLower) c = (char)tolower((unsigned char)c);
      if (sLower != "true" && sLower != "false") {
        sError = "sorvel." + sRowToken(row) + " must be true or false\n";
        return false;
      }
      resources.*fieldOf(row).pb = sLower == "true";
      return true;
    }
    case eSettingInt: {
      int n = 0;
      if (!bParseInteger(sValue, n)) {
        sError = "sorvel." + sRowToken(row) + " must be numeric\n";
        return false;
      }
      if (n <= 0 && bMustBePositive(row.sFullName)) {
        sError = "sorvel." + sRowToken(row) + " must be positive\n";
        return false;
      }
      resources.*fieldOf(row).pn = n;
      return true;
    }
    case eSettingDouble: {
      double d = 0;
      if (!bParseDecimal(sValue, d)) {
        sError = "sorvel." + sRowToken(row) + " must be a floating point number\n";
        return false;
      }
      if (d <= 0 && bMustBePositive(row.sFullName)) {
        sError = "sorvel." + sRowToken(row) + " must be positive\n";
        return false;
      }
      resources.*fieldOf(row).pd = d;
      return true;
    }
    case eSettingText:
    case eSettingFileName:
      if (sValue.empty() && !bSorvelSettingMayBeEmpty(row.sFullName.c_str())) {
        sError = row.sFullName + " may not be empty\n";
        return false;
      }
      if (sText.size() > nLongestText || sText.find_first_of("\n\r") != std::string::npos) {
        sError = row.sFullName + " must be one line of at most " + std::to_string(nLongestText) + " characters\n";
        return false;
      }
      // held as the loader will read it back
      *pSorvelResourceText(resources, row.nSetting) = sValue.c_str();
      return true;
  }
  return false;
}

void takeRowBool(sorvelResources& resources, const parameterRow& row, bool bValue) {
  resources.*fieldOf(row).pb = bValue;
}

bool bRowsAgree(const sorvelResources& resources, std::string& sError) {
  if (resources.nPelorunPotentialHighQualityPartOfReadStart_ < resources.nPelorunPotentialHighQualityPartOfReadEnd_)
    return true;
  sError = "you must have sorvel.pelorunPotentialHighQualityPartOfReadStart < "
           "sorvel.pelorunPotentialHighQualityPartOfReadEnd but sorvel.pelorunPotentialHighQualityPartOfReadStart = " +
           std::to_string(resources.nPelorunPotentialHighQualityPartOfReadStart_) +
           " and sorvel.pelorunPotentialHighQualityPartOfReadEnd = " +
           std::to_string(resources.nPelorunPotentialHighQualityPartOfReadEnd_) + "\n";
  return false;
}

bool bDiffersFromDefault(const sorvelResources& resources, const parameterRow& row) {
  return !bSameSorvelResourceValue(resources, *sorvelResources::pDefaultResources_, row.nSetting);
}

int nFindRow(const std::string& sText, int nAfter) {
  const std::vector<parameterRow>& aRows = aParameterRows();
  const int n = (int)aRows.size();
  if (sText.empty() || n == 0) return -1;
  std::string sLower = sText;
  for (char& c : sLower) c = (char)tolower((unsigned char)c);
  const int nStart = nAfter < 0 || nAfter >= n ? 0 : nAfter + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (nStart + k) % n;
    std::string sName = aRows[(size_t)i].sFullName;
    for (char& c : sName) c = (char)tolower((unsigned char)c);
    if (sName.find(sLower) != std::string::npos) return i;
  }
  return -1;
}

std::string sHelpText(const parameterRow& row) {
  // the setting's block: its line and every line up to the next setting
  // line, then an empty line and the legend of the marks
  auto sLine = [](const char* sz) {
    std::string s = sz;
    if (s.empty() || s.back() != '\n') s += "\n";
    return s;
  };
  std::string sHelp;
  for (int i = 0; aszDefaultResources[i]; ++i) {
    if (sNameOfLine(aszDefaultResources[i]) != row.sFullName) continue;
    sHelp = sLine(aszDefaultResources[i]);
    for (int j = i + 1; aszDefaultResources[j] && strncmp(aszDefaultResources[j], "sorvel.", 7) != 0; ++j)
      sHelp += sLine(aszDefaultResources[j]);
    sHelp += "\n(YES) = freely customize to your own site\n"
             "(OK)  = don't change unless you have a specific need and know what you\n"
             "         are doing\n"
             "(NO)  = don't change this!\n";
    break;
  }
  return sHelp;
}

std::string sProposedSettingsFile(const std::string& sDirectory) {
  const std::string sDot = sDirectory + "/.sorvelrc";
  struct stat st;
  if (stat(sDot.c_str(), &st) == 0) return sDot;
  return sDirectory + "/sorvelrc";
}

std::string sSettingsFileText(const sorvelResources& resources, const std::string& sOldText) {
  std::string sText;
  std::istringstream old(sOldText);
  std::string sLine;
  while (std::getline(old, sLine)) {
    const std::string sName = sTrimmed(sLine.substr(0, sLine.find(':')));
    bool bHasRow = false;
    if (sLine.find(':') != std::string::npos)
      for (const parameterRow& row : aParameterRows()) bHasRow = bHasRow || row.sFullName == sName;
    if (!bHasRow) sText += sLine + "\n";
  }
  for (const parameterRow& row : aParameterRows()) {
    if (!bDiffersFromDefault(resources, row)) continue;
    const std::string sValue = sShownValue(resources, row);
    // a text emptied where the loader takes no empty value is left out
    if (sValue.empty() && !bSorvelSettingMayBeEmpty(row.sFullName.c_str())) continue;
    sText += row.sFullName + ": " + sValue + "\n";
  }
  return sText;
}

void writeSettingsFile(const sorvelResources& resources, const std::string& sPath) {
  std::string sOld;
  {
    std::ifstream in(sPath);
    std::ostringstream ss;
    ss << in.rdbuf();
    sOld = ss.str();
  }
  const std::string sText = sSettingsFileText(resources, sOld);
  safeOutputFile out(sPath.c_str(), ("could not write the settings file " + sPath).c_str());
  out.write(sText.data(), sText.size());
  out.commit();
}
