/*
 * Maps each failed result of scanPhdDnaLine to the message text a phd reader reports for it.
 */
#include "phdDnaLine.h"

const char* szPhdDnaLineMessage(phdDnaLineResult e) {
  switch (e) {
    case phdDnaNoSpaceInColumn2:
      return "expected line of the form (base)(space)(quality)(space)(peak position) but the "
             "first space was not in column 2";
    case phdDnaEndedAfterBase:
      return "this line should be of the form (base)(space)(quality)(space)(peak position) but "
             "the line ended after the base";
    case phdDnaIllegalAfterQuality:
      return "illegal character follows quality";
    case phdDnaNoNewlineAfterPeakBlank:
      // The \n here is a real newline inside the message, not the two characters.
      return "line doesn't end with \n --perhaps file ends prematurely";
    case phdDnaNonNumericAfterPeak:
      // Ends with "Line is:" and a newline, so the offending line can be printed after it.
      return "this line should be of form (base)(space)(quality)(space)(peak position) where "
             "quality and peak position are numeric but something non-numeric follows the peak "
             "position.  Line is:\n";
    case phdDnaNumberTooLarge:
      return "quality or peak position is too large a number";
    // phdDnaOk, which is no fault, and any value outside the enum get an empty message.
    default:
      return "";
  }
}
