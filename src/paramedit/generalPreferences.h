#ifndef GENERALPREFERENCES_H
#define GENERALPREFERENCES_H

// The General Preferences dialog's rows without the toolkit: the 21 value
// rows with their labels, the values they show, and applying them to the
// run-time parameters one after the other; the first refusal stops with its
// message. What an applied row makes the windows do (redraw, new read
// order) is returned for the dialog to carry out.

#include <functional>
#include <string>
#include <vector>

class sorvelParameters;

struct generalPreferenceRow {
  int nRow;                 // 1..22 as the dialog numbers them (21 is the background button)
  const char* szLabel;
  const char* szFieldName;  // text rows: the field's name; choice rows: ""
  const char* szFirstToggle;
  const char* szSecondToggle;
};

// The rows in the dialog's order (row 22 follows row 21 there).
const std::vector<generalPreferenceRow>& aGeneralPreferenceRows();

// One entry per row of aGeneralPreferenceRows (row 21 unused): a text row's
// text, or "1"/"0" for a choice row's first toggle.
typedef std::vector<std::string> generalPreferenceValues;

generalPreferenceValues currentGeneralPreferences(const sorvelParameters* pCP);

// Run at each applied row that changes what the windows show, right after
// its value is stored: with true, every aligned reads window is first to
// rebuild its read order; then all windows are to be redrawn. What it
// throws ends the apply there.
typedef std::function<void(bool bNewReadOrder)> generalPreferenceRedraw;

// Applies the rows in row order; false with the message of the first
// refusal (the rows before it stay applied, their redraws done).
bool bApplyGeneralPreferences(const generalPreferenceValues& values, sorvelParameters* pCP, std::string& sError,
                              const generalPreferenceRedraw& redraw);

#endif
