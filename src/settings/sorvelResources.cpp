// The settings record, the line parser, the settings sources and layers,
// and the cross-checks run on the record in force.
#include "sorvelResources.h"
#include "fopenForReading.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>

#include "toolkitHooks.h"

// Each layer pointer is null until getSorvelResources creates that layer. Each later layer starts
// as a copy of the one before it and is then overwritten by its own source. pCurrentResources_
// ends up pointing at the same object as pCurrentDirectoryResources_, not at a copy of it.
sorvelResources* sorvelResources::pDefaultResources_ = nullptr;
sorvelResources* sorvelResources::pEnvVariableResources_ = nullptr;
sorvelResources* sorvelResources::pUsersHomeResources_ = nullptr;
sorvelResources* sorvelResources::pCurrentDirectoryResources_ = nullptr;
sorvelResources* sorvelResources::pCurrentResources_ = nullptr;
RWCString sorvelResources::soSorvelHome_;

// Shared with the two report functions. readNamedFile and loadEnvVariableResources set
// soFilenameStatic before opening a file, and readSettingsFile counts nCurrentLineStatic from 1
// within each file. Lines from the fallback table are parsed without touching either variable.
RWCString soFilenameStatic;
int nCurrentLineStatic = 0;
// The getline buffer, reused for every file read; getline grows it and updates nLineCapacity. It
// stays null until the first file is read, so reports raised while the fallback table is parsed
// print an empty raw line.
char* szLine = nullptr;
static size_t nLineCapacity = 0;

static const char szSourceFile[] = "sorvelResources.cpp";
static const char szSorvelVersion[] = "Version 26.0 (130828)";

// One entry per SORVEL_SETTING line of sorvelSettings.def, in that order, and only the member
// pointer of the setting's kind is non-null. storeValue reads this table and aSorvelSettings at
// the same index, so both must follow the same order of positions.
const sorvelResourceField aSorvelResourceFields[] = {
#define SORVEL_FIELD_BOOL(m) {&sorvelResources::m, nullptr, nullptr, nullptr, nullptr}
#define SORVEL_FIELD_INT(m) {nullptr, &sorvelResources::m, nullptr, nullptr, nullptr}
#define SORVEL_FIELD_DOUBLE(m) {nullptr, nullptr, &sorvelResources::m, nullptr, nullptr}
#define SORVEL_FIELD_TEXT(m) {nullptr, nullptr, nullptr, &sorvelResources::m, nullptr}
#define SORVEL_FIELD_FILENAME(m) {nullptr, nullptr, nullptr, nullptr, &sorvelResources::m}
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_FIELD_##kind(member),
#include "sorvelSettings.def"
#undef SORVEL_SETTING
#undef SORVEL_FIELD_BOOL
#undef SORVEL_FIELD_INT
#undef SORVEL_FIELD_DOUBLE
#undef SORVEL_FIELD_TEXT
#undef SORVEL_FIELD_FILENAME
};

// Fails the build if the .def file yields a different number of entries from the count written
// here.
static_assert(sizeof(aSorvelResourceFields) / sizeof(aSorvelResourceFields[0]) == 742,
              "one field per setting");

// Gives the RWCString behind a text or filename setting. It returns null for the bool, int and
// double kinds, whose values are not strings.
RWCString* pSorvelResourceText(sorvelResources& res, int nPosition) {
  const sorvelResourceField& f = aSorvelResourceFields[nPosition];
  if (f.pso) return &(res.*f.pso);
  if (f.pfil) return &(res.*f.pfil);
  return nullptr;
}

// Only adds const; the non-const overload it calls never writes through the record.
const RWCString* pSorvelResourceText(const sorvelResources& res, int nPosition) {
  return pSorvelResourceText(const_cast<sorvelResources&>(res), nPosition);
}

// Compares one setting of two records by its kind. Doubles are compared exactly. Text and filename
// values are compared as C strings, which relies on pSorvelResourceText returning non-null for
// those two kinds.
bool bSameSorvelResourceValue(const sorvelResources& a, const sorvelResources& b,
                              int nPosition) {
  const sorvelResourceField& f = aSorvelResourceFields[nPosition];
  if (f.pb) return a.*f.pb == b.*f.pb;
  if (f.pn) return a.*f.pn == b.*f.pn;
  if (f.pd) return a.*f.pd == b.*f.pd;
  return std::strcmp(*pSorvelResourceText(a, nPosition), *pSorvelResourceText(b, nPosition)) == 0;
}

// Ends start-up after an error has been reported; output streams are
// flushed first so that no part of the report is lost.
[[noreturn]] static void endProcess() { endProcessAfterReport(1); }

// Keeps the reports from streaming a null pointer before any file has been read.
static const char* szRawLine() { return szLine ? szLine : ""; }

// Prints the message, the current file name and line number, the line as parsed, the last raw line
// read from a file, and the line of this source that raised it; endProcess then ends start-up, so
// this never returns. For a fallback-table line, the raw line can come from an earlier file or be
// empty.
[[noreturn]] static void lineReport(const char* szMessage, const RWCString& soResourceLine,
                                    int nSourceLine) {
  std::cerr << szMessage << "\n"
            << "Error in file " << soFilenameStatic << " at line " << nCurrentLineStatic
            << ".  Line:\n"
            << soResourceLine << "\n"
            << "or:\n"
            << szRawLine() << "\n"
            << " sorvel resources error detected from source file " << szSourceFile << " at "
            << nSourceLine << "\n"
            << szSorvelVersion << "\n";
  endProcess();
}

// Same report as lineReport, but it also quotes the refused value. Because it never returns, the
// store that follows a failed parse in storeValue is never reached.
[[noreturn]] static void valueReport(const std::string& soMessage, const std::string& soValue,
                                     const RWCString& soResourceLine, int nSourceLine) {
  std::cerr << soMessage << "\n"
            << "Value: \"" << soValue << "\"Error in file " << soFilenameStatic << " at line "
            << nCurrentLineStatic << ". Line (soResourceLine):\n"
            << soResourceLine << "\n"
            << "or (szLine):\n"
            << szRawLine() << "\n"
            << " source file: " << szSourceFile << " at " << nSourceLine << "\n"
            << szSorvelVersion << "\n";
  endProcess();
}

// The six C-locale whitespace characters, tested directly so the result does not depend on the
// current locale.
static bool bIsSettingsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

static bool bIsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and one or more digits, within the 32-bit range.
static bool bParseInteger(const std::string& soValue, int& nValue) {
  // First checks the shape: an optional sign, then at least one digit, then nothing else. So "+42"
  // passes, while "-", "4 2" and "12a" fail. strtoll then gives the value, and errno is cleared
  // first because strtoll sets it only on overflow. A value such as "3000000000" fits a long long
  // but exceeds INT_MAX, so it is refused.
  size_t i = 0;
  if (i < soValue.size() && (soValue[i] == '+' || soValue[i] == '-')) ++i;
  size_t nDigits = 0;
  while (i < soValue.size() && bIsDigit(soValue[i])) ++i, ++nDigits;
  if (nDigits == 0 || i != soValue.size()) return false;
  errno = 0;
  long long ll = std::strtoll(soValue.c_str(), nullptr, 10);
  if (errno == ERANGE || ll < INT_MIN || ll > INT_MAX) return false;
  nValue = static_cast<int>(ll);
  return true;
}

// One of: [+-]?digits[.]?digits*, [+-]?.digits, or the first form followed
// by [Ee][+-]digits; a value that overflows to infinity is refused.
static bool bParseDecimal(const std::string& soValue, double& dValue) {
  // The first branch handles values with no leading digits: they must be "." plus at least one
  // digit and nothing after it. For example, ".5" and "-.25" pass, while "." and ".5e+3" fail.
  size_t i = 0;
  const size_t n = soValue.size();
  if (i < n && (soValue[i] == '+' || soValue[i] == '-')) ++i;
  size_t nLeading = 0;
  while (i < n && bIsDigit(soValue[i])) ++i, ++nLeading;
  if (nLeading == 0) {
    if (i >= n || soValue[i] != '.') return false;
    ++i;
    size_t nFraction = 0;
    while (i < n && bIsDigit(soValue[i])) ++i, ++nFraction;
    if (nFraction == 0 || i != n) return false;
  } else {
    if (i < n && soValue[i] == '.') ++i;
    while (i < n && bIsDigit(soValue[i])) ++i;
    if (i < n) {
      if (soValue[i] != 'E' && soValue[i] != 'e') return false;
      ++i;
      if (i >= n || (soValue[i] != '+' && soValue[i] != '-')) return false;
      ++i;
      size_t nExponent = 0;
      while (i < n && bIsDigit(soValue[i])) ++i, ++nExponent;
      if (nExponent == 0 || i != n) return false;
    }
  }
  // The shape check has already matched all the text, so strtod consumes it all. "1e+999"
  // overflows to infinity and is refused. A value that underflows toward zero is accepted.
  double d = std::strtod(soValue.c_str(), nullptr);
  if (std::isinf(d)) return false;
  dValue = d;
  return true;
}

// Texts whose lines may have nothing after the colon (a substring test on
// the name, so the numbered custom tag settings are all covered).
static const char* const aszMayBeEmpty[] = {
    "sorvel.tagColorCustomTag",
    "sorvel.customTag",
    "sorvel.tagColorCustomConsensusTag",
    "sorvel.customConsensusTag",
    "sorvel.fileOfAdditionalRestrictionEnzymes",
    "sorvel.defaultVectorPathnameForRestrictionFragments",
    "sorvel.fileOfTagTypes",
    "sorvel.dumpContigOrderAndOrientationInfoToThisFile",
    "sorvel.assemblyViewOnlyShowSequenceMatchesToThisContig",
    "sorvel.userWantsToSaveToThisAceFile",
    "sorvel.autoReportPrintDiscrepantRegionsButIgnoreReadsContainingThis",
    "sorvel.potentialJoinTrindleOptions",
    "sorvel.humanGenomeFOF",
    "sorvel.exomicRegions",
    "sorvel.addNewReads2TrindleOptions",
};

// Called before withdrawn or unknown names are checked. An empty value under any name containing
// one of these texts is therefore skipped silently, even when that name is not a setting;
// "sorvel.customTag12", for example, matches "sorvel.customTag".
bool bSorvelSettingMayBeEmpty(const char* szFullName) {
  for (const char* sz : aszMayBeEmpty)
    if (std::strstr(szFullName, sz)) return true;
  return false;
}

namespace {

// The action parseResourceLine takes when a line's name exactly matches an entry of
// aWithdrawnNames. Only the first matching entry is used.
enum withdrawnAction {
  eStoreUnderOldName,   // parsed into the target; messages name the old name
  eReadAsCurrentName,   // the line is read as if it named the target
  eWarn,                // warning, the line has no further effect
  eWarnThenStore,       // warning, then as eStoreUnderOldName
  eFatalWarning,        // warning, then status 1
  eFatalLineReport      // the line report with the warning as its message
};

// szTarget must be a current full name for the three actions that store or rename, because its
// position is looked up and used without a check.
struct withdrawnName {
  const char* szName;
  withdrawnAction eAction;
  const char* szTarget;   // current setting's full name, or null
  const char* szMessage;  // warning text, or null
};

// Compared, in this order, before the current names.
const withdrawnName aWithdrawnNames[] = {
    // The mutation counts' positions block has been documented under three
    // names; each reads the one setting (the last line that sets it wins, as
    // for any setting), and the listing gives the current name.
    {"sorvel.autoReportPrintPositionsForPobrin", eStoreUnderOldName,
     "sorvel.autoReportPrintPositionsForOskel", nullptr},
    {"sorvel.autoReportPrintPositionsForMarsk", eStoreUnderOldName,
     "sorvel.autoReportPrintPositionsForOskel", nullptr},
    {"sorvel.consensusTagColorRepeat", eStoreUnderOldName, "sorvel.tagColorRepeat", nullptr},
    {"sorvel.nMaximumNumberOfTracesShown", eStoreUnderOldName,
     "sorvel.maximumNumberOfTracesShown", nullptr},
    {"sorvel.showProteinTranslation", eReadAsCurrentName, "sorvel.showProteinTranslation",
     nullptr},
    {"sorvel.primersMinInsertSizeOfASubclone", eWarn, nullptr,
     "Warning: resource sorvel.primersMinInsertSizeOfASubclone is no longer used.  Instead, use "
     "sorvel.pelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize for the same effect."},
    {"sorvel.pelorunCostOfUniversalPrimerSubcloneReaction", eWarnThenStore,
     "sorvel.pelorunCostOfResequencingUniversalPrimerSubcloneReaction",
     "Warning:  change resource name in sorvelrc file from old name: \n"
     "sorvel.pelorunCostOfUniversalPrimerSubcloneReaction\n"
     "to new name\n"
     "sorvel.pelorunCostOfResequencingUniversalPrimerSubcloneReaction"},
    {"sorvel.primersALittleLessThanAverageInsertSizeOfASubclone", eWarn, nullptr,
     "Warning: sorvel.primersALittleLessThanAverageInsertSizeOfASubclone is no longer used.  "
     "Instead, use sorvel.pelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize for the same "
     "effect."},
    {"sorvel.pelorunCreateExpSummaryFiles", eWarn, nullptr,
     "Warning:  sorvel.pelorunCreateExpSummaryFiles is no longer used."},
    {"sorvel.pelorunMinNumberOfForwardReversePairsToCalculateAverageInsertSize", eWarn, nullptr,
     "Warning: sorvel.pelorunMinNumberOfForwardReversePairsToCalculateAverageInsertSize is not "
     "longer used.  It is superceded by "
     "sorvel.pelorunMinNumberOfForwardReversePairsInLibraryToCalculateAverageInsertSize"},
    {"sorvel.pelorunIfNotEnoughFwdRevPairUseThisPerCentOfInsertSize", eFatalWarning, nullptr,
     "Warning: sorvel.pelorunIfNotEnoughFwdRevPairUseThisPerCentOfInsertSize superceded by "
     "sorvel.pelorunIfNotEnoughFwdRevPairsUseThisPerCentOfInsertSize (just changed Pair to "
     "Pairs)"},
    {"sorvel.pelorunNumberOfGapClosingReadsPerContigEnd", eWarn, nullptr,
     "Warning: sorvel.pelorunNumberOfGapClosingReadsPerContigEnd is no longer used."},
    {"sorvel.pelorunTryHarderToSuggestExperimentsToCoverLowQualityRegions", eWarn, nullptr,
     "Warning:  sorvel.pelorunTryHarderToSuggestExperimentsToCoverLowQualityRegions is no longer "
     "used."},
    {"sorvel.pelorunLookForRepeatedForwardUniversalPrimerReadThisFarAway", eWarn, nullptr,
     "Warning: sorvel.pelorunLookForRepeatedForwardUniversalPrimerReadThisFarAway is no longer "
     "used."},
    {"sorvel.pelorunExcludeContigIfDepthOfCoverageOutOfLine", eWarn, nullptr,
     "Warning: sorvel.pelorunExcludeContigIfDepthOfCoverageOutOfLine is no longer used and is "
     "superceded by sorvel.pelorunExcludeContigIfDepthOfCoverageGreaterThanThis"},
    {"sorvel.pelorunExcludeContigIfDepthOfCoverageThisMuchMoreThanLargestContig", eWarn, nullptr,
     "Warning: sorvel.pelorunExcludeContigIfDepthOfCoverageThisMuchMoreThanLargestContig is no "
     "longer used and is superceded by "
     "sorvel.pelorunExcludeContigIfDepthOfCoverageGreaterThanThis"},
    {"sorvel.pelorunModelReadLengthForPoorQualityProjects", eWarn, nullptr,
     "Warning: sorvel.pelorunModelReadLengthForPoorQualityProjects is no longer used"},
    {"sorvel.pelorunExcludeContigIfTooShort", eWarn, nullptr,
     "Warning: sorvel.pelorunExcludeContigIfTooShort is no longer used.  Instead use "
     "sorvel.pelorunExcludeContigIfThisManyBasesOrLess which can even be 0"},
    {"sorvel.showReadsSortedByQualityValuesAtCursor", eWarn, nullptr,
     "Warning: sorvel.showReadsSortedByQualityValuesAtCursor is no longer used.  Instead use "
     "sorvel.showReadsAtCursorSortedHow: which can take values quality, base, or none.  Note "
     "that currently this only applies when the cursor is set on the consensus position.  When "
     "scrolling, the reads are sorted according to sorvel.showReadsAlphabetically and "
     "sorvel.showReadsInAlignedReadsWindowOrderedByFile"},
    {"sorvel.addNewReadsExtendConsensusUsingProtrudingNewReads", eFatalLineReport, nullptr,
     "FATAL: sorvel.addNewReadsExtendConsensusUsingProtrudingNewReads is no longer used.  "
     "Instead, add new reads without extending and then use sorvel -ace (ace file) "
     "-fixContigEnds"},
    {"sorvel.addNewReadsExtendConsensusScript", eWarn, nullptr,
     "Warning: sorvel.addNewReadsExtendConsensusScript is no longer used.  If you are trying to "
     "extend the consensus, use sorvel (ace file) -fixContigEnds"},
    {"sorvel.removeReadsDeleteNotJustPutInOwnContig", eWarn, nullptr,
     "Warning: sorvel.removeReadsDeleteNotJustPutInOwnContig is no longer used.  Instead use "
     "sorvel.removeReadsWhatToDoWithReads which can have values removeTogether, delete, or "
     "eachIntoOwnContig"},
    {"sorvel.bvReadsInReferenceWindowWidth", eReadAsCurrentName,
     "sorvel.BVReadsInReferenceWindowWidth", nullptr},
    {"sorvel.bvHighQualityDiscrepancyMinimum", eReadAsCurrentName,
     "sorvel.BVHighQualityDiscrepancyMinimum", nullptr},
    {"sorvel.bamViewHighQualityDiscrepancyMinimum", eReadAsCurrentName,
     "sorvel.BVHighQualityDiscrepancyMinimum", nullptr},
    {"sorvel.bvSubregionSizeForDiscrepancies", eReadAsCurrentName,
     "sorvel.BVSubregionSizeForDiscrepancies", nullptr},
    {"sorvel.removeReadsRecalculatedConsensus", eReadAsCurrentName,
     "sorvel.removeReadsRecalculateConsensus", nullptr},
};

// Full name -> position, built once.
const std::unordered_map<std::string, int>& currentNames() {
  // The lambda runs once, on the first call, as a function-local static initializer. The map is
  // allocated and never freed, so the reference returned stays valid until the process ends. If
  // two settings had the same full name, emplace would keep the first.
  static const std::unordered_map<std::string, int>* pMap = [] {
    auto* p = new std::unordered_map<std::string, int>();
    p->reserve(nNumberOfSorvelSettings * 2);
    for (const sorvelSettingInfo& s : aSorvelSettings) p->emplace(s.szFullName, s.nPosition);
    return p;
  }();
  return *pMap;
}

// Returns -1 for any name that is not a current full name. parseResourceLine turns that into
// "unrecognized sorvel resource".
int nPositionOf(const char* szFullName) {
  auto it = currentNames().find(szFullName);
  return it == currentNames().end() ? -1 : it->second;
}

// Stores the value by the kind of the setting at nPosition; szReportedName
// is the name the messages give.
void storeValue(sorvelResources* pResources, int nPosition, const std::string& soReportedName,
                std::string soValue, const RWCString& soResourceLine) {
  // soValue is taken by value because the bool case lower-cases it in place. The caller has
  // already trimmed it, and the reported name can be a withdrawn name that differs from the
  // setting being stored.
  const sorvelSettingInfo& info = aSorvelSettings[nPosition];
  const sorvelResourceField& field = aSorvelResourceFields[nPosition];
  const std::string soMessageStart = "value for resource " + soReportedName + " ";
  switch (info.eKind) {
    case eSettingBool:
      // Booleans ignore case, so "TRUE" and "False" are accepted. The setting's own refusal
      // wording replaces the generic one when the table gives a non-empty wording.
      for (char& c : soValue) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (soValue == "true")
        pResources->*field.pb = true;
      else if (soValue == "false")
        pResources->*field.pb = false;
      else
        valueReport(soMessageStart + (*info.szRefusedWording ? info.szRefusedWording
                                                               : "must be true or false"),
                    soValue, soResourceLine, __LINE__);
      return;
    // valueReport never returns, so the member is written only after a successful parse; a refused
    // value leaves the record unchanged before start-up ends.
    case eSettingInt: {
      int n = 0;
      if (!bParseInteger(soValue, n))
        valueReport(soMessageStart + "must be numeric", soValue, soResourceLine, __LINE__);
      pResources->*field.pn = n;
      return;
    }
    case eSettingDouble: {
      double d = 0.0;
      if (!bParseDecimal(soValue, d))
        valueReport(soMessageStart + "must be a decimal number", soValue, soResourceLine,
                    __LINE__);
      pResources->*field.pd = d;
      return;
    }
    // Text and filename values are stored as given after trimming, including any inner spaces or
    // colons. SORVEL_HOME translation happens later, in getSorvelResources.
    case eSettingText:
    case eSettingFileName:
      *pSorvelResourceText(*pResources, nPosition) = soValue.c_str();
      return;
  }
}

}  // namespace

void sorvelResources::parseResourceLine(sorvelResources* pResources,
                                        const RWCString& soResourceLine,
                                        bool bSkipBlankAndCommentLines,
                                        bool bIgnoreLinesWithoutPrefix) {
  const std::string soLine(static_cast<const char*>(soResourceLine));

  if (bSkipBlankAndCommentLines) {
    // Comments need '!' in the first column. A line such as "  ! note" is not skipped here and
    // falls through to the "sorvel." check.
    if (soLine.empty() || soLine[0] == '!') return;
    // This blank test uses four whitespace characters, while the value trimming below uses six.
    if (soLine.find_first_not_of(" \t\n\r") == std::string::npos) return;
  }

  // "sorvel." may appear anywhere in the line. A line like "x sorvel.foo: 1" passes this check but
  // then fails lookup, because its name becomes "x sorvel.foo".
  if (soLine.find("sorvel.") == std::string::npos) {
    if (bIgnoreLinesWithoutPrefix) return;
    lineReport("line doesn't begin with sorvel.", soResourceLine, __LINE__);
  }

  // The split is at the first colon, so values may contain further colons (for example "a:b"
  // paths). The name is not trimmed, so "sorvel.foo : 1" looks up "sorvel.foo " and is refused.
  const size_t nColon = soLine.find(':');
  if (nColon == std::string::npos)
    lineReport("resource line doesn't have \":\" in it", soResourceLine, __LINE__);

  std::string soName = soLine.substr(0, nColon);
  size_t nStart = nColon + 1;
  // Trimming both ends also removes the newline that getline leaves on each line.
  size_t nEnd = soLine.size();
  while (nStart < nEnd && bIsSettingsWhiteSpace(soLine[nStart])) ++nStart;
  while (nEnd > nStart && bIsSettingsWhiteSpace(soLine[nEnd - 1])) --nEnd;
  const std::string soValue = soLine.substr(nStart, nEnd - nStart);

  if (soValue.empty()) {
    if (bSorvelSettingMayBeEmpty(soName.c_str())) return;
    lineReport("resource line has sorvel.xxxx: with nothing following it", soResourceLine,
               __LINE__);
  }

  // Names are compared exactly and only the first matching entry acts. eReadAsCurrentName replaces
  // soName and breaks out to the normal lookup below; every other action returns or ends start-up.
  // endProcess and lineReport never return, so the last two cases cannot fall through.
  for (const withdrawnName& w : aWithdrawnNames) {
    if (soName != w.szName) continue;
    switch (w.eAction) {
      case eReadAsCurrentName:
        soName = w.szTarget;
        break;
      case eWarnThenStore:
        std::cerr << w.szMessage << "\n";
        // The message has been printed; the value is then stored in the target setting, but any
        // value error still names the old name.
        storeValue(pResources, nPositionOf(w.szTarget), soName, soValue, soResourceLine);
        return;
      case eStoreUnderOldName:
        storeValue(pResources, nPositionOf(w.szTarget), soName, soValue, soResourceLine);
        return;
      case eWarn:
        std::cerr << w.szMessage << "\n";
        return;
      case eFatalWarning:
        std::cerr << w.szMessage << "\n";
        endProcess();
      case eFatalLineReport:
        lineReport(w.szMessage, soResourceLine, __LINE__);
    }
    break;
  }

  // Reached for current names and for names that eReadAsCurrentName rewrote.
  const int nPosition = nPositionOf(soName.c_str());
  if (nPosition < 0) lineReport("unrecognized sorvel resource", soResourceLine, __LINE__);
  storeValue(pResources, nPosition, soName, soValue, soResourceLine);
}

// ---------------------------------------------------------------------------
// Sources and layers

static bool bPathExists(const std::string& soPath) {
  // stat follows links, so a dangling link counts as absent. Any kind of file, including a
  // directory, counts as present.
  struct stat st;
  return stat(soPath.c_str(), &st) == 0;
}

// Reads every line of an opened settings file into pResources. Lines are
// read whole, whatever their length; a read error ends start-up.
static void readSettingsFile(FILE* pFile, sorvelResources* pResources,
                             bool bSkipBlankAndCommentLines, bool bIgnoreLinesWithoutPrefix) {
  // closed however the reading ends
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, std::fclose);
  // Lines are counted per file so reports give the line within the file being read. errno is
  // cleared before each read so the error code reported after a failed read belongs to that read.
  nCurrentLineStatic = 0;
  for (;;) {
    errno = 0;
    ssize_t nRead = getline(&szLine, &nLineCapacity, pFile);
    // A negative result means either end of file or an error. ferror tells the two apart: end of
    // file just ends the loop, while an error ends start-up with the saved errno.
    if (nRead < 0) {
      if (ferror(pFile)) {
        int nError = errno;
        std::cerr << "Error:  couldn't read resources file " << soFilenameStatic
                  << " due to error " << nError << " " << std::strerror(nError) << "\n";
        endProcess();
      }
      break;
    }
    ++nCurrentLineStatic;
    // The line still has its newline here; parseResourceLine's trimming removes it.
    RWCString soResourceLine(szLine);
    sorvelResources::parseResourceLine(pResources, soResourceLine, bSkipBlankAndCommentLines,
                                       bIgnoreLinesWithoutPrefix);
  }
}

// The folder above the bin/ folder that holds the executable at this path,
// when that folder is a whole installation tree (bin/sorvel beside
// lib/screenLibs/); empty otherwise.
static std::string soTreeAboveBin(const std::string& soExecutable) {
  // For "/opt/sorvel/bin/sorvel", the last slash is at 15, soBin is "/opt/sorvel/bin" and soTree
  // is "/opt/sorvel". The tree is accepted only if /opt/sorvel/bin/sorvel is a regular file and
  // /opt/sorvel/lib/screenLibs is a directory. A slash before 4 leaves no room for "/bin", and
  // "/bin/sorvel" is refused because its tree would be empty.
  const size_t nSlash = soExecutable.rfind('/');
  if (nSlash == std::string::npos || nSlash < 4) return "";
  const std::string soBin = soExecutable.substr(0, nSlash);
  if (soBin.compare(soBin.size() - 4, 4, "/bin") != 0) return "";
  const std::string soTree = soBin.substr(0, soBin.size() - 4);
  if (soTree.empty()) return "";
  struct stat st;
  // This tests bin/sorvel inside the tree, not the path passed in, and stat follows links to reach
  // the file.
  if (stat((soTree + "/bin/sorvel").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  if (stat((soTree + "/lib/screenLibs").c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  return soTree;
}

// The path the program was started by: its name as invoked, made absolute
// (a bare name is looked for in PATH, as the shell found it).
static std::string soInvokedPath() {
  // Without the toolkit's invocation-name hook there is nothing to resolve and the result is
  // empty. A relative name containing a slash is joined to the current directory without
  // normalizing, so "./bin/sorvel" becomes "<cwd>/./bin/sorvel".
  const char* (*pfnInvocationName)() = getToolkitHooks().pfnInvocationName;
  const char* szName = pfnInvocationName ? pfnInvocationName() : nullptr;
  const std::string soName = szName ? szName : "";
  if (soName.empty()) return "";
  if (soName[0] == '/') return soName;
  if (soName.find('/') != std::string::npos) {
    char szCurrent[PATH_MAX];
    return getcwd(szCurrent, sizeof szCurrent) ? std::string(szCurrent) + "/" + soName : "";
  }
  const char* szPath = std::getenv("PATH");
  std::istringstream is(szPath ? szPath : "");
  std::string soDirectory;
  // Empty and relative PATH entries are skipped, and the first entry holding an executable file of
  // that name wins, as in the shell's search.
  while (std::getline(is, soDirectory, ':')) {
    if (soDirectory.empty() || soDirectory[0] != '/') continue;
    const std::string soCandidate = soDirectory + "/" + soName;
    if (access(soCandidate.c_str(), X_OK) == 0) return soCandidate;
  }
  return "";
}

// realpath with a null buffer allocates its result, which must be released with free. Any failure,
// such as a missing file, gives an empty string.
static std::string soRealPath(const std::string& soPath) {
  if (soPath.empty()) return "";
  char* sz = realpath(soPath.c_str(), nullptr);
  if (!sz) return "";
  const std::string so(sz);
  free(sz);
  return so;
}

// The installation tree this program runs from: the folder above the bin/
// that holds it as invoked (the build tree's bin/sorvel is a link), else as
// the links lead (a link in another bin/ to an installed sorvel), else the
// executable the system runs; empty when none of them lies in a tree.
static std::string soTreeOfThisExecutable() {
  // Three candidates are tried in order, and the first that lies in an installation tree wins. For
  // "/home/u/build/bin/sorvel", where that file is a link, the first candidate keeps the link's
  // own folder, so the build tree is used when it has lib/screenLibs. The second candidate follows
  // the link to its target. The third is the running executable as the Linux /proc entry gives it.
  const std::string soInvoked = soInvokedPath();
  // its folder without "." or ".." and links, the executable itself as named
  std::string soInFolder;
  const size_t nSlash = soInvoked.rfind('/');
  if (nSlash != std::string::npos) {
    // A slash at 0 means the program sits directly in "/", whose folder is "/" itself.
    const std::string soFolder = soRealPath(nSlash == 0 ? "/" : soInvoked.substr(0, nSlash));
    if (!soFolder.empty()) soInFolder = soFolder + soInvoked.substr(nSlash);
  }
  for (const std::string& soPath : {soInFolder, soRealPath(soInvoked), soRealPath("/proc/self/exe")}) {
    if (soPath.empty()) continue;
    const std::string soTree = soTreeAboveBin(soPath);
    if (!soTree.empty()) return soTree;
  }
  return "";
}

// SORVEL_HOME wins whenever it is set, even to an empty string, because getenv then returns
// non-null. Without it, the installation tree is used, and "/usr/local/genome" is the last
// fallback.
void sorvelResources::setSorvelHome() {
  if (const char* sz = std::getenv("SORVEL_HOME")) {
    soSorvelHome_ = sz;
    return;
  }
  const std::string soTree = soTreeOfThisExecutable();
  soSorvelHome_ = soTree.empty() ? "/usr/local/genome" : soTree.c_str();
}

// The fallback table ends with a null entry. Its lines go through the same strict parser as files,
// so a bad entry ends start-up. pDefaultResources_ must already exist before this is called.
void sorvelResources::loadDefaultResources() {
  for (int i = 0; aszFallbackSorvelResources[i]; ++i) {
    RWCString soResourceLine(aszFallbackSorvelResources[i]);
    parseResourceLine(pDefaultResources_, soResourceLine, true, false);
  }
}

// A settings file that is a directory opens, so that its read fails with
// the settings reader's own message; FIFOs and devices are refused at once.
static FILE* fopenForReadingOrDirectory(const char* szPath) {
  FILE* pFile = fopenForReading(szPath);
  // Reopens with plain fopen only when fopenForReading reported EISDIR, so that the later read
  // fails and is reported by readSettingsFile.
  if (!pFile && errno == EISDIR) pFile = std::fopen(szPath, "r");
  return pFile;
}

// When the variable is unset, this layer stays an exact copy of the defaults. When it is set, the
// file must open, and lines lacking "sorvel." are errors here.
void sorvelResources::loadEnvVariableResources() {
  const char* szValue = std::getenv("SORVEL_PARAMETERS");
  if (!szValue) return;
  std::cerr << "SORVEL_PARAMETERS is set to " << szValue << "\n";
  soFilenameStatic = szValue;
  FILE* pFile = fopenForReadingOrDirectory(szValue);
  if (!pFile) {
    int nError = errno;
    std::cerr << "Error: SORVEL_PARAMETERS is set to " << szValue
              << " but couldn't open that file due to error " << nError << " "
              << std::strerror(nError) << "\n";
    endProcess();
  }
  readSettingsFile(pFile, pEnvVariableResources_, true, false);
}

static void readNamedFile(const std::string& soPath, sorvelResources* pResources,
                          bool bIgnoreLinesWithoutPrefix, const char* szOpenErrorStart) {
  // The file name is recorded before opening so that every later report names this file.
  soFilenameStatic = soPath.c_str();
  FILE* pFile = fopenForReadingOrDirectory(soPath.c_str());
  if (!pFile) {
    int nError = errno;
    std::cerr << szOpenErrorStart << soPath << " due to error " << nError << " "
              << std::strerror(nError) << "\n";
    endProcess();
  }
  readSettingsFile(pFile, pResources, true, bIgnoreLinesWithoutPrefix);
}

// Lacking HOME is only a warning; the layer then stays a copy of the previous one. .sorvelrc and
// sorvelrc together end start-up. Either one alone is read strictly. Only when neither exists is
// ~/.Xdefaults read, with lines lacking "sorvel." skipped.
void sorvelResources::loadUsersHomeResources() {
  const char* szHome = std::getenv("HOME");
  if (!szHome) {
    std::cerr << "something is really screwed up because HOME is not set.  Thus no "
                 "user-defined resources can be set\n";
    return;
  }
  const std::string soDotName = std::string(szHome) + "/.sorvelrc";
  const std::string soPlainName = std::string(szHome) + "/sorvelrc";
  const bool bDot = bPathExists(soDotName);
  const bool bPlain = bPathExists(soPlainName);
  const char szOpenError[] = "Error:  couldn't open user resources file ";
  if (bDot && bPlain) {
    std::cerr << "Fatal:  there is both a .sorvelrc and a sorvelrc in the home directory\n";
    endProcess();
  }
  if (bDot || bPlain) {
    readNamedFile(bDot ? soDotName : soPlainName, pUsersHomeResources_, false, szOpenError);
    return;
  }
  const std::string soXdefaults = std::string(szHome) + "/.Xdefaults";
  if (bPathExists(soXdefaults)) {
    readNamedFile(soXdefaults, pUsersHomeResources_, true, szOpenError);
    return;
  }
  std::cerr << "no ~/sorvelrc file so no user resources will be used--that's ok\n";
}

// The current directory's absolute path, however long it is.
static std::string soCurrentDirectory() {
  // Starts at 512 bytes and doubles on each ERANGE (512, 1024, 2048, ...). Any other getcwd error
  // ends start-up. The c_str copy drops the unused tail of the buffer.
  std::string soBuffer(512, '\0');
  for (;;) {
    if (getcwd(&soBuffer[0], soBuffer.size())) return std::string(soBuffer.c_str());
    if (errno != ERANGE) {
      int nError = errno;
      std::cerr << "Error:  couldn't get the current directory due to error " << nError << " "
                << std::strerror(nError) << "\n";
      endProcess();
    }
    soBuffer.resize(soBuffer.size() * 2);
  }
}

// Follows the same rules as the home directory, with no .Xdefaults fallback; lines lacking
// "sorvel." are errors.
void sorvelResources::loadCurrentDirectoryResources() {
  const std::string soDirectory = soCurrentDirectory();
  const std::string soDotName = soDirectory + "/.sorvelrc";
  const std::string soPlainName = soDirectory + "/sorvelrc";
  const bool bDot = bPathExists(soDotName);
  const bool bPlain = bPathExists(soPlainName);
  if (bDot && bPlain) {
    std::cerr << "Fatal:  there is both a .sorvelrc and a sorvelrc in the current directory\n";
    endProcess();
  }
  if (!bDot && !bPlain) {
    std::cerr << "no sorvelrc file so no project-specific resources--that's ok\n";
    return;
  }
  readNamedFile(bDot ? soDotName : soPlainName, pCurrentDirectoryResources_, false,
                "Error:  couldn't open current directory resources file ");
}

// The home folder is set first because the SORVEL_HOME translation of the defaults needs it. Each
// layer copies the previous one before its own source is read, so a later source's line overrides
// an earlier one. Within one file, the last line for a setting wins. Translation runs again on the
// final record so values from files are translated too, and the cross-checks run only on that
// final record.
void sorvelResources::getSorvelResources() {
  setSorvelHome();

  pDefaultResources_ = new sorvelResources();
  loadDefaultResources();
  pDefaultResources_->translateSORVEL_HOMEForAllResources();

  pEnvVariableResources_ = new sorvelResources();
  *pEnvVariableResources_ = *pDefaultResources_;
  loadEnvVariableResources();

  pUsersHomeResources_ = new sorvelResources();
  *pUsersHomeResources_ = *pEnvVariableResources_;
  loadUsersHomeResources();

  pCurrentDirectoryResources_ = new sorvelResources();
  *pCurrentDirectoryResources_ = *pUsersHomeResources_;
  loadCurrentDirectoryResources();

  pCurrentResources_ = pCurrentDirectoryResources_;
  pCurrentResources_->translateSORVEL_HOMEForAllResources();
  pCurrentResources_->additionalChecksOnResources();
}

// ---------------------------------------------------------------------------
// Cross-checks on the record in force

void sorvelResources::additionalChecksOnResources() {
  // Equal values are refused as well: a start and end of 50 and 50 fail.
  if (!(nPelorunPotentialHighQualityPartOfReadStart_ < nPelorunPotentialHighQualityPartOfReadEnd_)) {
    std::cerr << "Error:  you must have sorvel.pelorunPotentialHighQualityPartOfReadStart < "
                 "sorvel.pelorunPotentialHighQualityPartOfReadEnd but "
                 "sorvel.pelorunPotentialHighQualityPartOfReadStart = "
              << nPelorunPotentialHighQualityPartOfReadStart_
              << " and sorvel.pelorunPotentialHighQualityPartOfReadEnd = "
              << nPelorunPotentialHighQualityPartOfReadEnd_ << "\n";
    endProcess();
  }
  // Written as a negated test so that a NaN value would also be refused.
  if (!(dPelorunRedundancy_ > 0)) {
    std::ostringstream os;  // the stream's default form, whatever std::cerr's state
    os << dPelorunRedundancy_;
    std::cerr << "Error:  sorvel.pelorunRedundancy must be > 0 but instead is " << os.str()
              << "\n";
    endProcess();
  }
  // Zero and negatives are refused, as the message explains.
  if (!(nPelorunCallHowManyReversesToFlankGaps_ > 0)) {
    std::cerr << "sorvel.pelorunCallHowManyReversesToFlankGaps must be positive.  If you want to "
                 "turn off gap-flanking reverses, do it by using "
                 "sorvel.pelorunCallReversesToFlankGaps: false\n"
                 "sorvel.pelorunCallHowManyReversesToFlankGaps is used to determine how many "
                 "fwd/rev pairs are required to be confident in a particular order/orientation "
                 "of two contigs so clearly it must be at least 1.\n";
    endProcess();
  }
  if (!(nPelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions_ > 0)) {
    std::cerr << "sorvel.pelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions "
                 "must be at least 1\n"
                 "if you are attempting to shut off custom primer subclone reactions, do it by "
                 "using sorvel.pelorunAllowCustomPrimerSubcloneReads: false\n";
    endProcess();
  }
  // These two display orders exclude each other, so both being true ends start-up.
  if (bShowReadsAlphabetically_ && bShowReadsInAlignedReadsWindowOrderedByFile_) {
    std::cerr << "sorvel.showReadsAlphabetically and "
                 "sorvel.showReadsInAlignedReadsWindowOrderedByFile must not both be true\n";
    endProcess();
  }
  // Compared exactly and case-sensitively, so "True" is refused here, unlike boolean settings.
  if (soAlwaysRunProgramToGetChromats_ != "true" && soAlwaysRunProgramToGetChromats_ != "false" &&
      soAlwaysRunProgramToGetChromats_ != "last") {
    std::cerr << "sorvel.alwaysRunProgramToGetChromats was " << soAlwaysRunProgramToGetChromats_
              << " but must be either true, false or last.  last means that the program will "
                 "first try to find the chromat in chromat_dir and then, if the read is a 454 "
                 "read, will try to use glimber.  If all of these fail, it will then try the "
                 "program sorvel.programToRunToGetChromats\n";
    endProcess();
  }
  // Exact, case-sensitive match against the two accepted words.
  if (soRemoveReadsWhatToDoIfZeroDepthRegions_ != "break" &&
      soRemoveReadsWhatToDoIfZeroDepthRegions_ != "nobreak") {
    std::cerr << "sorvel.removeReadsWhatToDoIfZeroDepthRegions was "
              << soRemoveReadsWhatToDoIfZeroDepthRegions_
              << " but must be either break or nobreak\n";
    endProcess();
  }
  if (soRemoveReadsWhatToDoWithReads_ != "removeTogether" &&
      soRemoveReadsWhatToDoWithReads_ != "delete" &&
      soRemoveReadsWhatToDoWithReads_ != "eachIntoOwnContig") {
    std::cerr << "sorvel.removeReadsWhatToDoWithReads was " << soRemoveReadsWhatToDoWithReads_
              << " but must be either removeTogether, delete, or eachIntoOwnContig\n";
    endProcess();
  }
  // Unlike the checks above, this value is compared after lower-casing, so "WhenChromatAvailable"
  // and "ALWAYS" are accepted. The message quotes the value as it was written.
  std::string soStore(static_cast<const char*>(soStoreTracePeakPositions_));
  for (char& c : soStore) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (soStore != "always" && soStore != "never" && soStore != "whenchromatavailable") {
    std::cerr << "sorvel.storeTracePeakPositions was " << soStoreTracePeakPositions_
              << " but must be one of always, never, or whenChromatAvailable\n";
    endProcess();
  }
}
