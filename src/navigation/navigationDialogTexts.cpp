/*
 * Builds the strings that the navigation dialogs show and write, with no widgets involved.
 * forEachChange compares loaded and current highlyDiscrepantSettings value by value in one fixed
 * order. It feeds both the summary shown in the question and the lines appended to the settings
 * file, so the two always list the same changes in the same order.
 */
#include "navigationDialogTexts.h"

RWCString soTagsInAllContigsTitle(const RWTValOrderedVector<RWCString>& aTagTypes) {
  RWCString soTypes;
  // Each type is followed by a blank, so "repeat" and "comment" become "repeat comment " before
  // soPadOrTruncate brings it to 20 characters.
  for (int n = 0; n < aTagTypes.length(); ++n) soTypes += aTagTypes[static_cast<size_t>(n)] + " ";
  return soTypes.soPadOrTruncate(20) + " tags in all contigs";
}

RWCString soReadDepthTitle(bool bHighDepth) {
  return bHighDepth ? "High Depth of Coverage Regions" : "Low Depth of Coverage Regions";
}

RWCString soReadDepthHeading1(bool bHighDepth, int nDepth) {
  // For example, high depth with 30 gives "regions with at least 30 reads".
  return RWCString(bHighDepth ? "regions with at least " : "regions with at most ") +
         RWCString(static_cast<long>(nDepth)) + " reads";
}

RWCString soReadDepthHeading2(int nQuality, int nCoalesce) {
  return "of at least quality " + RWCString(static_cast<long>(nQuality)) + "  Regions combined if this close: " +
         RWCString(static_cast<long>(nCoalesce));
}

RWCString soHighlyDiscrepantHeading1(const highlyDiscrepantSettings& h) {
  return "min # of discrepant reads: " + RWCString(static_cast<long>(h.nMinDiscrepantReads)) +
         ", min quality: " + RWCString(static_cast<long>(h.nIgnoreBasesBelowThisQuality)) +
         ", \"r\": base of reference seq";
}

RWCString soHighlyDiscrepantHeading2(const highlyDiscrepantSettings& h) {
  return "max depth of coverage: " + RWCString(static_cast<long>(h.nMaxDepthOfCoverage)) +
         (h.bJustListIndels ? " just indels" : "") + ".  Ignore duplicate reads: " +
         (h.bIgnoreOtherReadsStartingAtSameLocation ? "yes" : "no");
}

const char szHighlyDiscrepantHeading3[] =
    "  A           C           G           T           *              pos     contig";

namespace {

// The soValue overloads turn each kind of setting into its text, with a bool written as "true" or
// "false".
RWCString soValue(int n) { return RWCString(static_cast<long>(n)); }
RWCString soValue(bool b) { return b ? "true" : "false"; }
RWCString soValue(const RWCString& so) { return so; }

// Calls f(label, setting name, old text, new text) for each differing value.
template <class F>
void forEachChange(const highlyDiscrepantSettings& a, const highlyDiscrepantSettings& b, F f) {
  // The generic lambda compares with ==, so one check handles the int, bool and RWCString values;
  // equal values produce nothing.
  auto check = [&](const char* szLabel, const char* szName, const auto& oldValue, const auto& newValue) {
    if (!(oldValue == newValue)) f(szLabel, szName, soValue(oldValue), soValue(newValue));
  };
  check("min discrepant reads", "navigateByHighlyDiscrepantPositionsMinDiscrepantReads", a.nMinDiscrepantReads,
        b.nMinDiscrepantReads);
  check("max depth of coverage", "navigateByHighlyDiscrepantPositionsMaxDepthOfCoverage", a.nMaxDepthOfCoverage,
        b.nMaxDepthOfCoverage);
  check("igrore bases below this quality", "navigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality",
        a.nIgnoreBasesBelowThisQuality, b.nIgnoreBasesBelowThisQuality);
  check("just list indels", "navigateByHighlyDiscrepantPositionsJustListIndels", a.bJustListIndels,
        b.bJustListIndels);
  check("multiple reads starting at same location should be counted only once",
        "navigateByHighlyDiscrepantPositionsIgnoreOtherReadsStartingAtSameLocation",
        a.bIgnoreOtherReadsStartingAtSameLocation, b.bIgnoreOtherReadsStartingAtSameLocation);
  check("ignore discrepancies when the consensus is one of these",
        "navigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus", a.bIgnoreIfListedBasesInConsensus,
        b.bIgnoreIfListedBasesInConsensus);
  check("when these bases are in consensus, ignore discrepancy",
        "navigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus", a.soIgnoreIfTheseBasesInConsensus,
        b.soIgnoreIfTheseBasesInConsensus);
}

}  // namespace

RWCString soHighlyDiscrepantChangesSummary(const highlyDiscrepantSettings& loaded,
                                           const highlyDiscrepantSettings& current) {
  RWCString so;
  forEachChange(loaded, current, [&](const char* szLabel, const char*, const RWCString& soOld, const RWCString& soNew) {
    // For example, nMinDiscrepantReads going from 2 to 3 gives: changing "min discrepant reads"
    // from 2 to 3.
    so += RWCString("changing \"") + szLabel + "\" from " + soOld + " to " + soNew + "\n";
  });
  return so;
}

RWCString soHighlyDiscrepantSettingsLines(const highlyDiscrepantSettings& loaded,
                                          const highlyDiscrepantSettings& current) {
  RWCString so;
  forEachChange(loaded, current, [&](const char*, const char* szName, const RWCString&, const RWCString& soNew) {
    // The same change gives "sorvel.navigateByHighlyDiscrepantPositionsMinDiscrepantReads: 3".
    so += RWCString("sorvel.") + szName + ": " + soNew + "\n";
  });
  return so;
}

bool bChooseProjectSettingsFile(bool bDotSorvelrcExists, bool bSorvelrcExists, RWCString& soFile,
                                RWCString& soError) {
  // Both files existing is refused and soFile is left untouched; neither existing gives
  // "sorvelrc".
  if (bDotSorvelrcExists && bSorvelrcExists) {
    soError =
        "There is both a .sorvelrc and a sorvelrc in this directory.  You cannot have both.  Remove the .sorvelrc "
        "and try again.";
    return false;
  }
  soFile = bDotSorvelrcExists ? ".sorvelrc" : "sorvelrc";
  return true;
}
