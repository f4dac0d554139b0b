/*
 * Maps the primer dialog's rows onto fields of sorvelParameters through parallel tables. Label
 * arrays give each row's text, and member-pointer tables tie each number row and choice row, by
 * index, to the field it edits. currentPrimerPreferences reads the parameters in force into
 * strings and flags for display. bApplyPrimerPreferences parses those strings back, checks them
 * and writes fields one at a time in its own step order, which differs from the row order. The
 * functions share only the index layout, so a new row needs the same index in every table and in
 * the apply's row numbers.
 */
#include "primerPickingPreferences.h"

#include <cstdio>

#include "bIsNumericDouble.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "rwcstring.h"
#include "sorvelParameters.h"

// Index n here is row n of asNumber and of apnMembers. This is the dialog's order, not the order
// in which bApplyPrimerPreferences checks the rows; for example, row 20 is applied at step 6.
const char* const aszPrimerPreferenceNumberLabels[nPrimerPreferenceNumbers] = {
    "PrimersWindowSizeInLooking",
    "PrimersWindowSizeInLookingForPCR",
    "PrimersMinimumLengthOfAPrimer",
    "PrimersMaximumLengthOfAPrimer",
    "PrimersMinimumLengthOfAPrimerForPCR",
    "PrimersMaximumLengthOfAPrimerForPCR",
    "PelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize",
    "PrimersMaxInsertSizeOfASubclone",
    "PrimersMinMeltingTemp",
    "PrimersMaxMeltingTemp",
    "PrimersMinMeltingTempForPCR",
    "PrimersMaxMeltingTempForPCR",
    "PrimersMaxMeltingTempDifferenceForPCR",
    "PrimersMaxSelfMatchScore",
    "PrimersMaxPrimerDimerScoreForPCR",
    "PrimersMaxMatchElsewhereScore",
    "PrimersMaxMatchElsewhereScoreForPCR",
    "PrimersMinQuality",
    "PrimersNumberOfBasesToBackUpToStartLooking",
    "PrimersMaxLengthOfMononucleotideRepeat",
    "PrimersNumberOfTemplatesToDisplayInFront",
    "PrimersMinNumberOfTemplatesForPrimers",
};

// Rows 0 to 2 are copied to the parameters on apply. Only rows 3 to 5 are compared first, and a
// change in them sets bProblemsChoiceChanged.
const char* const aszPrimerPreferenceChoiceLabels[nPrimerPreferenceChoices] = {
    "Screen Primers Against Sequences in File?",
    "Pick subclone templates for primers?",
    "Check All PCR Pairs (huge) or Just a Sample?",
    "OK to choose primers in single subclone region?",
    "OK to choose primers where high qual discrep?",
    "OK to choose primers where unaligned high quality?",
};

// Two captions per choice row, one for each state of that row's flag.
const char* const aszPrimerPreferenceChoiceToggles[nPrimerPreferenceChoices][2] = {
    {"True", "False"}, {"True", "False"}, {"Sample", "All"}, {"Yes", "No"}, {"Yes", "No"}, {"Yes", "No"},
};

// The index order matches soFileOf: 0 is the bad-templates file name, and 1 and 2 are the subclone
// and clone screening files.
const char* const aszPrimerPreferenceFileLabels[nPrimerPreferenceFiles] = {
    "File of templates you do not want the primer picker to choose.\n(Not full pathname--assumed to be in the same "
    "directory as the ace file):",
    "Full Pathname of File of Sequences Used To Screen Primers (subclone template):",
    "Full Pathname of File of Sequences Used To Screen Primers (clone template):",
};

namespace {

// The integer members of the number rows (row 13, the decimal, has none).
int sorvelParameters::* const apnMembers[nPrimerPreferenceNumbers] = {
    &sorvelParameters::nPrimersWindowSizeInLooking_,
    &sorvelParameters::nPrimersWindowSizeInLookingForPCR_,
    &sorvelParameters::nPrimersMinimumLengthOfAPrimer_,
    &sorvelParameters::nPrimersMaximumLengthOfAPrimer_,
    &sorvelParameters::nPrimersMinimumLengthOfAPrimerForPCR_,
    &sorvelParameters::nPrimersMaximumLengthOfAPrimerForPCR_,
    &sorvelParameters::nPelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize_,
    &sorvelParameters::nPrimersMaxInsertSizeOfASubclone_,
    &sorvelParameters::nPrimersMinMeltingTemp_,
    &sorvelParameters::nPrimersMaxMeltingTemp_,
    &sorvelParameters::nPrimersMinMeltingTempForPCR_,
    &sorvelParameters::nPrimersMaxMeltingTempForPCR_,
    nullptr,
    &sorvelParameters::nPrimersMaxSelfMatchScore_,
    &sorvelParameters::nPrimersMaxPrimerDimerScoreForPCR_,
    &sorvelParameters::nPrimersMaxMatchElsewhereScore_,
    &sorvelParameters::nPrimersMaxMatchElsewhereScoreForPCR_,
    &sorvelParameters::nPrimersMinQuality_,
    &sorvelParameters::nPrimersNumberOfBasesToBackUpToStartLooking_,
    &sorvelParameters::nPrimersMaxLengthOfMononucleotideRepeat_,
    &sorvelParameters::nPrimersNumberOfTemplatesToDisplayInFront_,
    &sorvelParameters::nPrimersMinNumberOfTemplatesForPrimers_,
};

// Flags in the order of aszPrimerPreferenceChoiceLabels. Every entry is set, so unlike apnMembers
// no row needs a null check.
bool sorvelParameters::* const apbChoices[nPrimerPreferenceChoices] = {
    &sorvelParameters::bPrimersScreenForVector_,
    &sorvelParameters::bPrimersPickTemplatesForPrimers_,
    &sorvelParameters::bPrimersCheckJustSomePCRPrimerPairsRatherThanAll_,
    &sorvelParameters::bPrimersOKToChoosePrimersInSingleSubcloneRegion_,
    &sorvelParameters::bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_,
    &sorvelParameters::bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_,
};

// the texts of the file rows
RWCString& soFileOf(sorvelParameters* pCP, int n) {
  // Row 0 is a FileName member returned as RWCString&, so assigning through the reference changes
  // that FileName in place. Any n other than 0 or 1 selects the clone file.
  if (n == 0) return pCP->filPrimersBadTemplatesFile_;
  return n == 1 ? pCP->soPrimersSubcloneFullPathnameOfFileOfSequencesForScreening_
                : pCP->soPrimersCloneFullPathnameOfFileOfSequencesForScreening_;
}

// Formats one int into a 200-byte buffer; snprintf truncates a longer result instead of
// overflowing. For example, sFormat("... cannot exceed %d", 300) gives "... cannot exceed 300".
std::string sFormat(const char* szFormat, int n) {
  char sz[200];
  snprintf(sz, sizeof(sz), szFormat, n);
  return sz;
}

}  // namespace

// Integer rows are shown via std::to_string and the decimal row via %g, which drops trailing zeros
// (2.50 shows as 2.5). Choices are copied as flags and file names as text.
primerPreferenceValues currentPrimerPreferences(const sorvelParameters* pCP) {
  primerPreferenceValues v;
  for (int n = 0; n < nPrimerPreferenceNumbers; ++n) {
    // A null member pointer marks row 12, the only double-valued row, which is read from
    // dPrimersMaxMeltingTempDifferenceForPCR_ directly.
    if (apnMembers[n]) {
      v.asNumber[n] = std::to_string(pCP->*apnMembers[n]);
    } else {
      char sz[64];
      snprintf(sz, sizeof(sz), "%g", pCP->dPrimersMaxMeltingTempDifferenceForPCR_);
      v.asNumber[n] = sz;
    }
  }
  for (int n = 0; n < nPrimerPreferenceChoices; ++n) v.abChoice[n] = pCP->*apbChoices[n];
  // soFileOf takes a non-const pointer because the apply writes through it. The cast only lets
  // this read use the same accessor; nothing is written here.
  for (int n = 0; n < nPrimerPreferenceFiles; ++n) v.asFile[n] = soFileOf(const_cast<sorvelParameters*>(pCP), n).data();
  return v;
}

// bProblemsChoiceChanged is cleared first, so it is false on every early return and can only
// become true once steps 1 to 18 have all passed.
bool bApplyPrimerPreferences(const primerPreferenceValues& v, sorvelParameters* pCP, std::string& sError,
                             bool& bProblemsChoiceChanged) {
  bProblemsChoiceChanged = false;
  // Parses one row into nValue, allowing surrounding whitespace. On failure it sets sError to the
  // given message and returns false, so each caller only needs to return false.
  auto number = [&](int nRow, const char* szNotNumeric, int& nValue) {
    if (bIsNumericMaybeWithWhitespace(RWCString(v.asNumber[nRow].c_str()), nValue)) return true;
    sError = szNotNumeric;
    return false;
  };
  // Sets the message and yields false, so each check reads as a single return refuse(...).
  auto refuse = [&](const std::string& s) {
    sError = s;
    return false;
  };
  // a and b are reused by every step. A pair step parses both rows before any range check, so a
  // non-numeric row is reported before an out-of-range one.
  int a = 0, b = 0;
  // step 1
  if (!number(0, "primers window size in looking must be numeric", a)) return false;
  // Zero passes here, while the PCR window at the next step must be at least 1.
  if (a < 0) return refuse("primers window size in looking must be positive");
  pCP->nPrimersWindowSizeInLooking_ = a;
  // step 2
  if (!number(1, "PrimersWindowSizeInLookingForPCR must be numeric", a)) return false;
  if (a < 1) return refuse("PrimersWindowSizeInLookingForPCR must be positive");
  pCP->nPrimersWindowSizeInLookingForPCR_ = a;
  // steps 3 and 4: the sequencing lengths, checked as a pair like the PCR
  // lengths, so that the shortest can never exceed the longest
  if (!number(2, "nPrimersMinimumLengthOfAPrimer must be numeric", a)) return false;
  if (!number(3, "Maximum Length Of A Primer must be numeric", b)) return false;
  if (a < 1) return refuse("nPrimersMinimumLengthOfAPrimer must be positive");
  if (b < 1) return refuse("Maximum Length Of A Primer must be positive");
  // The order check comes before the cap. Min 40 with max 30 is refused as out of order; min 20
  // with max 350 passes this line and is refused by the 300 cap.
  if (a > b) return refuse("PrimersMinimumLengthOfAPrimer must be <= PrimersMaximumLengthOfAPrimer");
  if (b > 300) return refuse(sFormat("Maximum Length Of A Primer cannot exceed %d", 300));
  // Both lengths are written only after all checks of the pair pass, so a refused pair leaves both
  // old values in place.
  pCP->nPrimersMinimumLengthOfAPrimer_ = a;
  pCP->nPrimersMaximumLengthOfAPrimer_ = b;
  // step 5
  if (!number(4, "PrimersMinimumLengthOfAPrimerForPCR must be numeric", a)) return false;
  if (!number(5, "PrimersMaximumLengthOfAPrimerForPCR must be numeric", b)) return false;
  if (a < 1) return refuse("PrimersMinimumLengthOfAPrimerForPCR must be positive");
  if (b < 1) return refuse("PrimersMaximumLengthOfAPrimerForPCR must be positive");
  if (a > b) return refuse("PrimersMinimumLengthOfAPrimerForPCR must be <= PrimersMaximumLengthOfAPrimerForPCR");
  if (b > 300) return refuse(sFormat("Maximum length of a primer cannot exceed %d", 300));
  pCP->nPrimersMinimumLengthOfAPrimerForPCR_ = a;
  pCP->nPrimersMaximumLengthOfAPrimerForPCR_ = b;
  // step 6
  if (!number(20, "nPrimersNumberOfTemplatesToDisplayInFront_ must be numeric", a)) return false;
  // The range is 1 to 5 inclusive, so 0 and 6 are both refused.
  if (a < 1 || a > 5) return refuse(sFormat("nPrimersNumberOfTemplatesToDisplayInFront_ must be between 1 and %d", 5));
  pCP->nPrimersNumberOfTemplatesToDisplayInFront_ = a;
  // step 7
  if (!number(21, "PrimersMinNumberOfTemplatesForPrimers must be numeric", a)) return false;
  pCP->nPrimersMinNumberOfTemplatesForPrimers_ = a;
  // step 8
  if (!number(6, "PelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize must be numeric", a)) return false;
  if (a < 1) return refuse("MPelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize must be positive");
  pCP->nPelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize_ = a;
  // step 9
  if (!number(7, "Maximum Length Of A Clone must be numeric", a)) return false;
  if (a < 1) return refuse("Maximum Length Of A Clone must be positive");
  pCP->nPrimersMaxInsertSizeOfASubclone_ = a;
  // step 10
  if (!number(8, "Min Melting Temp must be numeric", a)) return false;
  if (!number(9, "Max Melting Temp must be numeric", b)) return false;
  // Only the order is checked: equal values such as 60 and 60 pass, and no bound is placed on
  // either value.
  if (a > b) return refuse("Min Melting Temp must be <= Max Melting Temp");
  pCP->nPrimersMinMeltingTemp_ = a;
  pCP->nPrimersMaxMeltingTemp_ = b;
  // step 11
  if (!number(10, "PrimersMinMeltingTempForPCR must be numeric", a)) return false;
  if (!number(11, "PrimersMaxMeltingTempForPCR must be numeric", b)) return false;
  if (a > b) return refuse("Min Melting Temp for PCR must be <= Max Melting Temp for PCR.  Have a nice day!");
  pCP->nPrimersMinMeltingTempForPCR_ = a;
  pCP->nPrimersMaxMeltingTempForPCR_ = b;
  // step 12
  double d = 0;
  // The only row parsed as a double; 0 is allowed.
  if (!bIsNumericDouble(RWCString(v.asNumber[12].c_str()), d))
    return refuse("PrimersMaxMeltingTempDifferenceForPCR must be numeric (floating point)");
  if (d < 0)
    return refuse("PrimersMaxMeltingTempDifferenceForPCR must not be negative.  (If you managed to get this message, "
                  "you may be a winner already!)");
  pCP->dPrimersMaxMeltingTempDifferenceForPCR_ = d;
  // step 13
  if (!number(13, "Maximum Self-Match Score must be numeric", a)) return false;
  if (a < 0) return refuse("Maximum Self-Match Score must be >= 0");
  pCP->nPrimersMaxSelfMatchScore_ = a;
  // step 14
  if (!number(14, "PrimersMaxPrimerDimerScoreForPCR must be numeric", a)) return false;
  pCP->nPrimersMaxPrimerDimerScoreForPCR_ = a;
  // step 15
  if (!number(15, "Max Match Elsewhere Score", a)) return false;
  if (a < 0) return refuse("Max Match Elsewhere Score must be >= 0");
  pCP->nPrimersMaxMatchElsewhereScore_ = a;
  // step 16
  if (!number(16, "PrimersMaxMatchElsewhereScoreForPCR must be numeric", a)) return false;
  if (a < 1) return refuse("PrimersMaxMatchElsewhereScoreForPCR must be positive");
  pCP->nPrimersMaxMatchElsewhereScoreForPCR_ = a;
  // step 17
  if (!number(17, "Min Quality in Primer must be numeric", a)) return false;
  // Quality must lie in 0..100 inclusive. The message is built in a 100-byte buffer.
  if (a < 0 || a > 100) {
    char sz[100];
    snprintf(sz, sizeof(sz), "primer min quality must be between %d and %d ", 0, 100);
    return refuse(sz);
  }
  pCP->nPrimersMinQuality_ = a;
  // step 18
  if (!number(18, "PrimersNumberOfBasesToBackUpToStartLooking must be numeric", a)) return false;
  pCP->nPrimersNumberOfBasesToBackUpToStartLooking_ = a;
  // step 19
  for (int n = 0; n < 3; ++n) pCP->*apbChoices[n] = v.abChoice[n];
  // step 20
  for (int n = 3; n < 6; ++n)
    if (pCP->*apbChoices[n] != v.abChoice[n]) bProblemsChoiceChanged = true;
  // The comparison pass just above must run before this write: once the new values are stored, the
  // old ones are gone and a change could no longer be detected.
  for (int n = 3; n < 6; ++n) pCP->*apbChoices[n] = v.abChoice[n];
  // step 21: the screening files, then the bad-templates file
  soFileOf(pCP, 1) = v.asFile[1].c_str();
  // File names are stored as typed, without any check, so this step never refuses.
  soFileOf(pCP, 2) = v.asFile[2].c_str();
  soFileOf(pCP, 0) = v.asFile[0].c_str();
  // step 22
  if (!number(19, "PrimersMaxLengthOfMononucleotideRepeat must be numeric", a)) return false;
  // Row 19 is applied last, after the choices and file names are already written. A non-numeric
  // value here refuses the apply with those changes kept.
  pCP->nPrimersMaxLengthOfMononucleotideRepeat_ = a;
  return true;
}
