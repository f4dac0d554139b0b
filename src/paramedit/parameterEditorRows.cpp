/*
 * Works out, without any toolkit code, what the Edit Parameters window lists and how its text maps
 * to a sorvelResources record. aParameterRows builds the rows once from the documented defaults
 * table. Each other function takes a row and reaches the record's member through the row's setting
 * index, either showing it as text (sShownValue) or checking typed text and storing it
 * (bTakeRowText), and bRowsAgree then checks the record as a whole. Find, Help and scrolling work
 * on row indexes in that same order, and Save rebuilds a settings file from the old one plus the
 * rows that differ from the defaults.
 */
#include "parameterEditorRows.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bIsNumericDouble.h"
#include "defaultResources.h"
#include "safeOutputFile.h"
#include "sorvelResources.h"

namespace {

// An all-blank string gives "".
std::string sTrimmed(const std::string& s) {
  size_t nStart = 0, nEnd = s.size();
  while (nStart < nEnd && isspace((unsigned char)s[nStart])) ++nStart;
  while (nEnd > nStart && isspace((unsigned char)s[nEnd - 1])) --nEnd;
  return s.substr(nStart, nEnd - nStart);
}

// The full name of a documented setting line ("sorvel.x: value"), or "".
std::string sNameOfLine(const char* szLine) {
  // Example: "sorvel.x: 5" gives "sorvel.x"; a comment line, or a setting line with no colon,
  // gives "".
  if (strncmp(szLine, "sorvel.", 7) != 0) return "";
  const char* szColon = strchr(szLine, ':');
  return szColon ? std::string(szLine, (size_t)(szColon - szLine)) : "";
}

// The same whole numbers and decimals the settings loader takes.
bool bParseInteger(const std::string& s, int& nValue) {
  // An optional sign, then only digits: "+12" and "-7" pass, while "", "-", "1.5" and "12 " fail,
  // so callers trim first. strtoll reports ERANGE past the long long range, and the bounds test
  // refuses what lies between that and int, e.g. "3000000000".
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

// A decimal as text that reads back as the same double: "%f" when that
// does, else the fewest significant digits that do.
std::string sDecimalText(double d) {
  char sz[64];
  // Example: 0.5 gives "0.500000", which reads back equal. 1e-7 gives "0.000000", which does not,
  // so the loop tries "%.7g", giving "1e-07", which does. At 17 significant digits a finite double
  // always reads back, so the loop stops by then.
  snprintf(sz, sizeof(sz), "%f", d);
  if (strtod(sz, nullptr) == d) return sz;
  for (int nDigits = 7; nDigits <= 17; ++nDigits) {
    snprintf(sz, sizeof(sz), "%.*g", nDigits, d);
    if (strtod(sz, nullptr) == d) break;
  }
  return sz;
}

// The record member for a row; aSorvelResourceFields is indexed by the same setting position as
// aSorvelSettings.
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
  // Names are matched exactly and case sensitively; rows not listed here accept zero and
  // negatives.
  for (const char* sz : aszNames)
    if (sName == sz) return true;
  return false;
}

}  // namespace

const std::vector<parameterRow>& aParameterRows() {
  // Built on the first call (a function-local static is initialized once) and reused after that.
  // Lines that are not setting lines, and names the settings table does not know, get no row, so
  // row order follows the table's line order.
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
  // Example: "fooBar" gives "FooBar"; messages put "sorvel." in front of it.
  if (!s.empty()) s[0] = (char)toupper((unsigned char)s[0]);
  return s;
}

bool bBoolValue(const sorvelResources& resources, const parameterRow& row) { return resources.*fieldOf(row).pb; }

std::string sShownValue(const sorvelResources& resources, const parameterRow& row) {
  // Text and file names are shown as stored, blanks included; doubles go through sDecimalText, so
  // typing the shown text back stores the same value.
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
  // Bools and ints are checked on the trimmed text: " TRUE " is taken as true, and " 12" as 12.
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
      // Zero or a negative number is refused only for the names bMustBePositive lists; for any
      // other row, e.g. -5, it is stored.
      if (n <= 0 && bMustBePositive(row.sFullName)) {
        sError = "sorvel." + sRowToken(row) + " must be positive\n";
        return false;
      }
      resources.*fieldOf(row).pn = n;
      return true;
    }
    case eSettingDouble: {
      double d = 0;
      // A parse giving an infinite or NaN value is refused as well.
      if (!bIsNumericDouble(RWCString(sText.c_str()), d) || !std::isfinite(d)) {
        sError = sRowToken(row) + " must be floating point numeric\n";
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
      // Taken as it is, blanks and all, also when empty. Only a line break
      // is refused: the settings file Save writes would no longer read back.
      if (sText.find_first_of("\n\r") != std::string::npos) {
        sError = row.sFullName + " must be one line\n";
        return false;
      }
      *pSorvelResourceText(resources, row.nSetting) = RWCString(sText.data(), sText.size());
      return true;
  }
  return false;
}

// No check is needed: a toggle gives only true or false.
void takeRowBool(sorvelResources& resources, const parameterRow& row, bool bValue) {
  resources.*fieldOf(row).pb = bValue;
}

bool bRowsAgree(const sorvelResources& resources, std::string& sError) {
  // Start must be strictly below end: start 10 with end 10 is refused, and the message quotes both
  // values.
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
  // Compares setting by setting with the built-in defaults record, which must exist by the time
  // this is called.
  return !bSameSorvelResourceValue(resources, *sorvelResources::pDefaultResources_, row.nSetting);
}

int nFindRow(const std::string& sText, int nFrom) {
  // the names lower-cased once
  static const std::vector<std::string> aLowerNames = [] {
    std::vector<std::string> a;
    for (const parameterRow& row : aParameterRows()) {
      std::string sName = row.sFullName;
      for (char& c : sName) c = (char)tolower((unsigned char)c);
      a.push_back(sName);
    }
    return a;
  }();
  std::string sLower = sText;
  for (char& c : sLower) c = (char)tolower((unsigned char)c);
  // A negative start is read as row 0.
  for (int i = nFrom < 0 ? 0 : nFrom; i < (int)aLowerNames.size(); ++i)
    if (aLowerNames[(size_t)i].find(sLower) != std::string::npos) return i;
  return -1;
}

bool parameterFinder::bFind(const std::string& sText, bool bFindFirst) {
  // Example: with the last hit at row 4, Find Next searches from row 5; before any hit, -666 + 1
  // is negative, so the search starts at row 0.
  const int nFound = nFindRow(sText, bFindFirst ? 0 : nLastFoundResource_ + 1);
  if (nFound < 0) return false;
  nLastFoundResource_ = nFound;
  return true;
}

int nScrollValueForRow(int nRow, int nRows, int nMinimum, int nMaximum, int nSliderSize) {
  // With no rows the bar goes to the top.
  if (nRows <= 0) return 0;
  const int nSpan = nMaximum - nMinimum + 1;
  // Example: row 50 of 200, with minimum 0, maximum 999 and slider 100, gives a span of 1000 and
  // 50 * 1000 / 200 = 250; less 20 that is 230, under the limit 899, so 230. Row 0 gives -20 and
  // so 0.
  int nValue = (int)((double)nRow * nSpan / nRows - 20);
  if (nValue < 0) return 0;
  return std::min(nValue, nMaximum - nSliderSize);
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
  // Only the first table line naming the row is used; a row with no such line gets an empty help
  // text.
  for (int i = 0; aszDefaultResources[i]; ++i) {
    if (sNameOfLine(aszDefaultResources[i]) != row.sFullName) continue;
    sHelp = sLine(aszDefaultResources[i]);
    // The block ends at the next line starting with "sorvel." or at the table's end; a line
    // without a trailing line feed gets one.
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
  // A successful stat is enough: any existing entry named ".sorvelrc" is proposed, whatever its
  // kind.
  if (stat(sDot.c_str(), &st) == 0) return sDot;
  return sDirectory + "/sorvelrc";
}

std::string sSettingsFileText(const sorvelResources& resources, const std::string& sOldText) {
  std::string sText;
  std::istringstream old(sOldText);
  std::string sLine;
  while (std::getline(old, sLine)) {
    // Each old line is tested by the trimmed text before its first colon, and a line without a
    // colon is always kept. Example: from "! note" and "sorvel.x: 5" the note is kept, and the
    // setting line is dropped when x has a row; x then reappears below only if its value differs
    // from the default.
    const std::string sName = sTrimmed(sLine.substr(0, sLine.find(':')));
    bool bHasRow = false;
    if (sLine.find(':') != std::string::npos)
      for (const parameterRow& row : aParameterRows()) bHasRow = bHasRow || row.sFullName == sName;
    // Every kept line gets a line feed, including a last line that had none.
    if (!bHasRow) sText += sLine + "\n";
  }
  // Rows follow in row order, not in the old file's order, so a setting's line can move.
  for (const parameterRow& row : aParameterRows()) {
    if (!bDiffersFromDefault(resources, row)) continue;
    const std::string sValue = sShownValue(resources, row);
    // a text emptied (or left with blanks only, which the loader takes
    // away) where the loader takes no empty value is left out
    if (sTrimmed(sValue).empty() && !bSorvelSettingMayBeEmpty(row.sFullName.c_str())) continue;
    sText += row.sFullName + ": " + sValue + "\n";
  }
  return sText;
}

void writeSettingsFile(const sorvelResources& resources, const std::string& sPath) {
  std::string sOld;
  {
    // The old file is read in full before the output is opened. A file that cannot be opened
    // leaves the old text empty, so only the changed rows are written.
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
