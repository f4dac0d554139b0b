#ifndef PRIMERPICKINGPREFERENCES_H
#define PRIMERPICKINGPREFERENCES_H

// The Primer Picking Preferences dialog's values without the toolkit: its
// rows, the values they show, and applying what the user typed to the
// run-time parameters, field by field in a fixed order; the first refused
// field stops the apply with its message (the fields before it stay
// written).

#include <string>

class sorvelParameters;

// The dialog's rows, top to bottom: 22 numbers (the 13th a decimal), 6
// choices and 3 file names.
const int nPrimerPreferenceNumbers = 22;
const int nPrimerPreferenceChoices = 6;
const int nPrimerPreferenceFiles = 3;

struct primerPreferenceValues {
  std::string asNumber[nPrimerPreferenceNumbers];
  bool abChoice[nPrimerPreferenceChoices] = {};
  std::string asFile[nPrimerPreferenceFiles];
};

// The label of each row, in the dialog's order.
extern const char* const aszPrimerPreferenceNumberLabels[nPrimerPreferenceNumbers];
extern const char* const aszPrimerPreferenceChoiceLabels[nPrimerPreferenceChoices];
extern const char* const aszPrimerPreferenceChoiceToggles[nPrimerPreferenceChoices][2];
extern const char* const aszPrimerPreferenceFileLabels[nPrimerPreferenceFiles];

// The values the dialog shows for the parameters in force.
primerPreferenceValues currentPrimerPreferences(const sorvelParameters* pCP);

// Applies the values; false with the message of the first refused field.
// bProblemsChoiceChanged tells that one of the three "OK to choose"
// choices changed, so that the contigs' problem positions are out of date.
bool bApplyPrimerPreferences(const primerPreferenceValues& values, sorvelParameters* pCP, std::string& sError,
                             bool& bProblemsChoiceChanged);

#endif
