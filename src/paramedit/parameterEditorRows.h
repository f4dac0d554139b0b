#ifndef PARAMETEREDITORROWS_H
#define PARAMETEREDITORROWS_H

// What the Edit Parameters window shows and does, without the toolkit: one
// row per documented setting (the setting lines of the documented defaults
// table, in its order), the text a row shows, the check that takes a
// row's text into a settings record, whether a value differs from the
// built-in default, Find, Help, the proposed settings file and the file
// that Save writes.

#include <string>
#include <vector>

#include "sorvelSettingsTable.h"

class sorvelResources;

struct parameterRow {
  int nSetting = 0;        // index into aSorvelSettings
  std::string sFullName;   // "sorvel." and the name
  sorvelSettingKind eKind = eSettingText;
};

// The rows in order; made once.
const std::vector<parameterRow>& aParameterRows();

// The row's token: the name with its first letter upper-cased.
std::string sRowToken(const parameterRow& row);

// The value of a setting as a row shows it: "true"/"false", the integer, a
// decimal that reads back equal, or the text.
std::string sShownValue(const sorvelResources& resources, const parameterRow& row);
bool bBoolValue(const sorvelResources& resources, const parameterRow& row);

// Takes a row's text into the record. False, with the message (ending in a
// line feed) when it is refused: nothing is stored then.
bool bTakeRowText(sorvelResources& resources, const parameterRow& row, const std::string& sText, std::string& sError);
void takeRowBool(sorvelResources& resources, const parameterRow& row, bool bValue);

// The checks between rows that the settings loader makes: false with the
// message when the record would be refused.
bool bRowsAgree(const sorvelResources& resources, std::string& sError);

// Whether the record's value differs from the built-in default.
bool bDiffersFromDefault(const sorvelResources& resources, const parameterRow& row);

// Find: the first row from nFrom on whose full name ("sorvel." and the
// name) holds the text, without regard to case; -1 when none. The text is
// taken as typed, blanks included, and an empty text is in every name. The
// search ends at the last row: it does not start over at the first.
int nFindRow(const std::string& sText, int nFrom);

// The Find line's memory of its last hit: Find First searches from the
// first row, Find Next from the row after the last hit (from the first
// while there has been none). A find that fails leaves the last hit as it
// was.
struct parameterFinder {
  int nLastFoundResource_ = -666;
  // true when a row was found; it is then the last hit
  bool bFind(const std::string& sText, bool bFindFirst);
};

// Where the rows' scroll bar goes to show row nRow of nRows: the row's
// share of the bar's span, 20 pixels less, so that the row stands a little
// below the top of the view; never below the minimum 0 nor past the end.
int nScrollValueForRow(int nRow, int nRows, int nMinimum, int nMaximum, int nSliderSize);

// Help: the documentation of a row, the comment lines that follow its line
// in the documented defaults table.
std::string sHelpText(const parameterRow& row);

// The file Save proposes for a directory: its ".sorvelrc" when that
// exists, else its "sorvelrc".
std::string sProposedSettingsFile(const std::string& sDirectory);

// The text Save writes: the lines of sOldText that name no row (comments,
// colours, settings without a row) kept in their order, then one line per
// row whose value differs from its default, "sorvel.<name>: <value>".
std::string sSettingsFileText(const sorvelResources& resources, const std::string& sOldText);

// Writes that text over the file through a temporary file (the old file is
// replaced only once the new one is complete). Throws SysRequestFailed.
void writeSettingsFile(const sorvelResources& resources, const std::string& sPath);

#endif
