/*
 * Builds the one run-wide parameter record from the resources, publishes it through a static
 * pointer and installs toolkit hooks that read the record's counters, flags, start time and output
 * stream. After every parameter is copied from the resources, postProcessing splits the
 * list-valued settings into arrays, checks them and loads the read-order patterns. The lists that
 * name tag types are filled by separate calls and depend on pfnIsAValidTagType_; while that is
 * null, every tag type is refused. The primer limits in force are chosen between a sequencing set
 * and a PCR set, and the documentation text is assembled on first request.
 */
#include "sorvelParameters.h"
#include "fopenForReading.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "bReadLongLine.h"
#include "rwctokenizer.h"
#include "sorvelParameters2.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

sorvelParameters* sorvelParameters::pGlobalSorvelParameters_ = nullptr;
bool sorvelParameters::bSorvelParametersCreated_ = false;
bool (*sorvelParameters::pfnIsAValidTagType_)(const RWCString&) = nullptr;

// The line buffer reused for each line of the read-order file in
// readFileToOrderReadsInAlignedReadsWindow, constructed with a size argument of 10002.
RWCString soLine(static_cast<size_t>(10002));

namespace {

// The name the location prefix of post-processing errors gives this file.
const char szThisSourceFile[] = "sorvelParameters";

// An output stream over whatever pOutput_ of the parameter object is at the
// moment of writing (stderr while it is null), so that the toolkit writes
// where the run writes.
class runOutputBuffer : public std::streambuf {
 protected:
  // End-of-file passes through as a non-end value, so the request counts as success; a character
  // goes out by fputc, and a failed fputc is reported to the stream as end-of-file.
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    return fputc(c, pFile()) == EOF ? traits_type::eof() : c;
  }
  // Returns the count fwrite took, so a short write reaches the stream as a count below n.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return static_cast<std::streamsize>(fwrite(s, 1, static_cast<size_t>(n), pFile()));
  }
  int sync() override { return fflush(pFile()) == 0 ? 0 : -1; }

 private:
  // Chosen again at each write, so changing pOutput_ redirects later output without making a new
  // stream.
  static FILE* pFile() {
    sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    return pCP && pCP->pOutput_ ? pCP->pOutput_ : stderr;
  }
};

// The buffer and the stream are function-local statics: they are made on the first call, and every
// later call returns the same stream.
std::ostream* pRunOutputStream() {
  static runOutputBuffer buffer;
  static std::ostream stream(&buffer);
  return &stream;
}

// The hooks that start-up installed before the object existed; the object's
// own members take over once start-up has written them.
const char* (*pfnEarlierInvocationName)() = nullptr;
const char* (*pfnEarlierOperatingSystemName)() = nullptr;

// The record's soArgv0_ wins once the record exists and the value is set. Before that, the hook
// that was in place before installation answers, or null if there was none.
const char* szInvocationName() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && !pCP->soArgv0_.isNull()) return pCP->soArgv0_.data();
  return pfnEarlierInvocationName ? pfnEarlierInvocationName() : nullptr;
}

const char* szOperatingSystemName() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (pCP && !pCP->soOperatingSystem_.isNull()) return pCP->soOperatingSystem_.data();
  return pfnEarlierOperatingSystemName ? pfnEarlierOperatingSystemName() : nullptr;
}

// An optional sign and decimal digits, nothing else, within the range of an
// int.
bool bIsPlainInteger(const RWCString& so, int& nValue) {
  const char* sz = so.data();
  const char* p = sz;
  // With "+12" the sign is skipped and the digits give 12. Both "-" and "" are refused just below,
  // and "1x" is refused inside the loop.
  if (*p == '+' || *p == '-') ++p;
  if (*p == '\0') return false;
  for (const char* q = p; *q; ++q)
    if (*q < '0' || *q > '9') return false;
  // errno is cleared so that ERANGE can only come from this strtol. Where long is wider than int,
  // the explicit bounds still refuse values such as "3000000000", which strtol accepts but which
  // exceed INT_MAX.
  errno = 0;
  long l = strtol(sz, nullptr, 10);
  if (errno == ERANGE || l < INT_MIN || l > INT_MAX) return false;
  nValue = static_cast<int>(l);
  return true;
}

// The location prefix of the first two post-processing errors.
std::string soLocation(int nLine) {
  // Called with __LINE__ at each throw, so the message reads "File 'sorvelParameters', line N "
  // with the line of the throwing code in this source.
  return std::string("File '") + szThisSourceFile + "', line " + std::to_string(nLine) + " ";
}

}  // namespace

// ------------------------------------------------------------ construction

sorvelParameters::sorvelParameters(sorvelResources* pResources)
    : bWarnOnUppercaseOverstrikeInTraces_(true),
      bUsingGraphicalInterface_(true),
      aDoNotFinishTagTypes_(0, "aDoNotFinishTagTypes_"),
      aDoNotExtendTagTypes_(0, "aDoNotExtendTagTypes_"),
      pOutput_(stdout),
      aUserDefinedKeys_(0, "aUserDefinedKeys_"),
      aProgramsForUserDefinedKeys_(0, "aProgramsForUserDefinedKeys_"),
      aArgumentsToPassToUserDefinedPrograms_(0, "aArgumentsToPassToUserDefinedPrograms_"),
      aTagsToApplyWithUserDefinedKeys_(0, "aTagsToApplyWithUserDefinedKeys_"),
      apRestrictionEnzymes_(0, "apRestrictionEnzymes_"),
      aCommonRestrictionEnzymes_(0, "aCommonRestrictionEnzymes_"),
      bTemplateArraysNeedResetting_(true),
      cWhatToDigestLastTime_('w'),
      nLeftmostContigStartPosLastTime_(-666),
      nRightmostContigEndPosLastTime_(-666),
      aNamesOfNewContigs_(0, "aNamesOfNewContigs_"),
      bWarnOnAmbiguityCodeInTraces_(true),
      apAssemblyViewTagTypeAndLine_(0, "apAssemblyViewTagTypeAndLine_"),
      apReadOrderRegexp_(0, "apReadOrderRegexp_"),
      aAutoReportIgnoreReadsContainingThis_(64, "aAutoReportIgnoreReadsContainingThis_"),
      bPrintContigEndPairInfo_(true),
      bUsePhdFiles_(true),
      bInteractive_(true) {
  // Marked unsorted because tokens are appended in the order the setting gives them;
  // postProcessing marks it unsorted again after refilling.
  aAutoReportIgnoreReadsContainingThis_.bSorted_ = false;

  // A second construction ends the process with status 255 before anything is published, so the
  // first record and its hooks stay in place.
  if (bSorvelParametersCreated_) {
    std::cerr << "Fatal program error:  sorvelParameters ctor called twice." << std::endl;
    exit(255);
  }
  pGlobalSorvelParameters_ = this;
  bSorvelParametersCreated_ = true;
  // The installed functions reach this record through pGlobalSorvelParameters_, which is set just
  // above.
  installToolkitHooks();

  // Stored as 0 or 1 from the resources' flag.
  nShowProteinTranslation_ = pResources->bShowProteinTranslation_ ? 1 : 0;

// Each setting that the settings list marks as a parameter is copied member by member from the
// resources.
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_PARAMETER(position)(member = pResources->member;)
#include "sorvelSettings.def"
#undef SORVEL_SETTING

  // An error in a list-valued setting is a settings error: like every other
  // one found at start-up it ends the process with status 1, after the
  // exception's own report.
  try {
    postProcessing();
  } catch (const ExceptionBase&) {
    endProcessAfterReport(1);
  }
}

// Unlike the other constructor, this one neither publishes the record, sets the created flag nor
// installs hooks, so it can be used any number of times.
sorvelParameters::sorvelParameters() {
  // Every member is already zero, false, null or empty through its
  // initialiser; the vectors have no storage and no name.
}

// Only these three lists hold heap objects owned by the record; the other lists hold values.
sorvelParameters::~sorvelParameters() {
  apRestrictionEnzymes_.clearAndDestroy();
  apAssemblyViewTagTypeAndLine_.clearAndDestroy();
  apReadOrderRegexp_.clearAndDestroy();
}

// The hooks point at members of this record, so the toolkit's error count, loading flag, report
// limit, bounds flag and start time are read and written here.
void sorvelParameters::installToolkitHooks() {
  toolkitHooks& hooks = getToolkitHooks();
  hooks.pnErrorCount = &nNumberOfErrors_;
  hooks.pbLoadingAssembly = &bLoadingAssembly_;
  hooks.pnMaximumStartupErrorsToReport = &nMaximumStartupErrorsToReport_;
  hooks.pbDumpCoreIfBoundsError = &bDumpCoreIfBoundsError_;
  // The comparison stops a repeated installation from recording this record's own function as the
  // earlier one. Without it, szInvocationName would call itself without end whenever soArgv0_ is
  // null.
  if (hooks.pfnInvocationName != szInvocationName) {
    pfnEarlierInvocationName = hooks.pfnInvocationName;
    hooks.pfnInvocationName = szInvocationName;
  }
  if (hooks.pfnOperatingSystemName != szOperatingSystemName) {
    pfnEarlierOperatingSystemName = hooks.pfnOperatingSystemName;
    hooks.pfnOperatingSystemName = szOperatingSystemName;
  }
  hooks.pfnRunOutputStream = pRunOutputStream;
  hooks.ptStartTime = &lLastTime_;
  // printTime measures from the mark and then restarts it
  hooks.pfnSetStartTime = [](time_t tNow) {
    // The lambda has no capture, so it reaches the record through the static pointer and does
    // nothing before the record exists.
    if (pGlobalSorvelParameters_) pGlobalSorvelParameters_->lLastTime_ = tNow;
  };
}

// ------------------------------------------------------------ primer limits

void sorvelParameters::setParametersForSequencingPrimersNotPCRPrimers(bool bSequencingPrimers) {
  // A limit already in force is not written again: primer searches on
  // other threads may be reading it.
  auto use = [](int& nInForce, int nLimit) {
    if (nInForce != nLimit) nInForce = nLimit;
  };
  // The ...ToUse members are the limits in force: sequencing selects the plain set and PCR selects
  // the ForPCR set. For example, with a sequencing minimum length of 18 and a PCR minimum of 20,
  // switching to PCR writes 20, and switching to PCR again writes nothing.
  if (bSequencingPrimers) {
    use(nPrimersMinimumLengthOfAPrimerToUse_, nPrimersMinimumLengthOfAPrimer_);
    use(nPrimersMaximumLengthOfAPrimerToUse_, nPrimersMaximumLengthOfAPrimer_);
    use(nPrimersMinMeltingTempToUse_, nPrimersMinMeltingTemp_);
    use(nPrimersMaxMeltingTempToUse_, nPrimersMaxMeltingTemp_);
    use(nPrimersWindowSizeInLookingToUse_, nPrimersWindowSizeInLooking_);
    use(nPrimersMaxMatchElsewhereScoreToUse_, nPrimersMaxMatchElsewhereScore_);
  } else {
    use(nPrimersMinimumLengthOfAPrimerToUse_, nPrimersMinimumLengthOfAPrimerForPCR_);
    use(nPrimersMaximumLengthOfAPrimerToUse_, nPrimersMaximumLengthOfAPrimerForPCR_);
    use(nPrimersMinMeltingTempToUse_, nPrimersMinMeltingTempForPCR_);
    use(nPrimersMaxMeltingTempToUse_, nPrimersMaxMeltingTempForPCR_);
    use(nPrimersWindowSizeInLookingToUse_, nPrimersWindowSizeInLookingForPCR_);
    use(nPrimersMaxMatchElsewhereScoreToUse_, nPrimersMaxMatchElsewhereScoreForPCR_);
  }
}

// pFrom must not be null. These are plain assignments, unlike
// setParametersForSequencingPrimersNotPCRPrimers, so every field is written even when unchanged,
// and this record takes whichever limits pFrom had in force along with both configured sets.
void sorvelParameters::copyPrimerPickingParametersToSelf(sorvelParameters* pFrom) {
  nPrimersMinimumLengthOfAPrimerToUse_ = pFrom->nPrimersMinimumLengthOfAPrimerToUse_;
  nPrimersMaximumLengthOfAPrimerToUse_ = pFrom->nPrimersMaximumLengthOfAPrimerToUse_;
  nPrimersMinMeltingTempToUse_ = pFrom->nPrimersMinMeltingTempToUse_;
  nPrimersMaxMeltingTempToUse_ = pFrom->nPrimersMaxMeltingTempToUse_;
  nPrimersWindowSizeInLookingToUse_ = pFrom->nPrimersWindowSizeInLookingToUse_;
  nPrimersMaxMatchElsewhereScoreToUse_ = pFrom->nPrimersMaxMatchElsewhereScoreToUse_;

  nPrimersMaxMeltingTemp_ = pFrom->nPrimersMaxMeltingTemp_;
  nPrimersMaxMeltingTempForPCR_ = pFrom->nPrimersMaxMeltingTempForPCR_;
  nPrimersMinMeltingTemp_ = pFrom->nPrimersMinMeltingTemp_;
  nPrimersMinMeltingTempForPCR_ = pFrom->nPrimersMinMeltingTempForPCR_;
  bPrimersOKToChoosePrimersInSingleSubcloneRegion_ =
      pFrom->bPrimersOKToChoosePrimersInSingleSubcloneRegion_;
  bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_ =
      pFrom->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_;
  bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_ =
      pFrom->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_;
  nPrimersWindowSizeInLooking_ = pFrom->nPrimersWindowSizeInLooking_;
  nPrimersMinNumberOfTemplatesForPrimers_ = pFrom->nPrimersMinNumberOfTemplatesForPrimers_;
  nPrimersMinimumLengthOfAPrimer_ = pFrom->nPrimersMinimumLengthOfAPrimer_;
  nPrimersMaximumLengthOfAPrimer_ = pFrom->nPrimersMaximumLengthOfAPrimer_;
  nPrimersMinimumLengthOfAPrimerForPCR_ = pFrom->nPrimersMinimumLengthOfAPrimerForPCR_;
  nPrimersMaximumLengthOfAPrimerForPCR_ = pFrom->nPrimersMaximumLengthOfAPrimerForPCR_;
  dPrimersMaxMeltingTempDifferenceForPCR_ = pFrom->dPrimersMaxMeltingTempDifferenceForPCR_;
  nPrimersMaxPCRPrimerPairsToDisplay_ = pFrom->nPrimersMaxPCRPrimerPairsToDisplay_;
  bPrimersCheckJustSomePCRPrimerPairsRatherThanAll_ =
      pFrom->bPrimersCheckJustSomePCRPrimerPairsRatherThanAll_;
  nPrimersNumberOfTemplatesToDisplayInFront_ = pFrom->nPrimersNumberOfTemplatesToDisplayInFront_;
  nPrimersMaxLengthOfMononucleotideRepeat_ = pFrom->nPrimersMaxLengthOfMononucleotideRepeat_;
  filPrimersBadLibrariesFile_ = pFrom->filPrimersBadLibrariesFile_;
  filPrimersLibrariesInfoFile_ = pFrom->filPrimersLibrariesInfoFile_;
  filPrimersBadTemplatesFile_ = pFrom->filPrimersBadTemplatesFile_;
  bPrimersChooseTemplatesByPositionInsteadOfQuality_ =
      pFrom->bPrimersChooseTemplatesByPositionInsteadOfQuality_;
  nPrimersWhenChoosingATemplateMinPotentialReadLength_ =
      pFrom->nPrimersWhenChoosingATemplateMinPotentialReadLength_;
  nPrimersWindowSizeInLookingForPCR_ = pFrom->nPrimersWindowSizeInLookingForPCR_;
  nPrimersPCRPrimersGroupedIntoWindowOfThisManyBases_ =
      pFrom->nPrimersPCRPrimersGroupedIntoWindowOfThisManyBases_;
  nPrimersLookForThisManyPCRPrimerPairsPerPairOfGroups_ =
      pFrom->nPrimersLookForThisManyPCRPrimerPairsPerPairOfGroups_;
  nPrimersLookThisFarForForwardVectorInsertJunction_ =
      pFrom->nPrimersLookThisFarForForwardVectorInsertJunction_;
  dPrimersDNAConcentrationNanomolar_ = pFrom->dPrimersDNAConcentrationNanomolar_;
  nPrimersMaxMatchElsewhereScore_ = pFrom->nPrimersMaxMatchElsewhereScore_;
  nPrimersMaxMatchElsewhereScoreForPCR_ = pFrom->nPrimersMaxMatchElsewhereScoreForPCR_;
  nPrimersMaxSelfMatchScore_ = pFrom->nPrimersMaxSelfMatchScore_;
  nPrimersMaxPrimerDimerScoreForPCR_ = pFrom->nPrimersMaxPrimerDimerScoreForPCR_;
  nPrimersMinQuality_ = pFrom->nPrimersMinQuality_;
  bPrimersPrintInfoOnRejectedTemplates_ = pFrom->bPrimersPrintInfoOnRejectedTemplates_;
  dPrimersSaltConcentrationMillimolar_ = pFrom->dPrimersSaltConcentrationMillimolar_;
  bPrimersScreenForVector_ = pFrom->bPrimersScreenForVector_;
  nPrimersToleranceForDifferentBeginningLocationOfUniversalPrimerReads_ =
      pFrom->nPrimersToleranceForDifferentBeginningLocationOfUniversalPrimerReads_;
  nPrimersTooManyVectorBasesInWalkingRead_ = pFrom->nPrimersTooManyVectorBasesInWalkingRead_;
}

// ------------------------------------------------------------ post-processing

void sorvelParameters::postProcessing() {
  // The in-force value starts as the configured one.
  dPelorunMinNumberOfErrorsFixedByAnExpToUse_ = dPelorunMinNumberOfErrorsFixedByAnExp_;

  // The lengths are reset so that a repeated call refills the lists instead of appending to the
  // old entries.
  aUserDefinedKeys_.nCurrentLength_ = 0;
  aProgramsForUserDefinedKeys_.nCurrentLength_ = 0;
  aArgumentsToPassToUserDefinedPrograms_.nCurrentLength_ = 0;
  aTagsToApplyWithUserDefinedKeys_.nCurrentLength_ = 0;

  {
    RWCTokenizer tokNext(soUserDefinedKeys_);
    RWCString soKey;
    while (!(soKey = tokNext()).isNull()) {
      int nKey = 0;
      // Any token that is not a plain integer throws InputDataError, and the message quotes the
      // whole setting; the keys read before it stay in the list.
      if (!bIsPlainInteger(soKey, nKey)) {
        std::string soError = soLocation(__LINE__) +
                              "resource sorvel.userDefinedKeys should contain just integers "
                              "which are the values of keysyms of keys defined in "
                              "/usr/include/X11/keysymdefs.h, but instead it contains " +
                              soUserDefinedKeys_.data();
        throw InputDataError(soError.c_str());
      }
      aUserDefinedKeys_.append(nKey);
    }
  }

  // The three text settings are split the same way, one list entry per token from the tokenizer's
  // default delimiters.
  struct {
    const RWCString* pSetting;
    RWTValOrderedVector<RWCString>* pList;
  } aTextLists[] = {
      {&soProgramsForUserDefinedKeys_, &aProgramsForUserDefinedKeys_},
      {&soArgumentsToPassToUserDefinedPrograms_, &aArgumentsToPassToUserDefinedPrograms_},
      {&soTagsToApplyWithUserDefinedKeys_, &aTagsToApplyWithUserDefinedKeys_},
  };
  for (auto& list : aTextLists) {
    RWCTokenizer tokNext(*list.pSetting);
    RWCString soToken;
    while (!(soToken = tokNext()).isNull()) list.pList->append(soToken);
  }

  // The four lists must have equal lengths. For example, two keys and three programs throws
  // InputDataError, which names the counts and values of the settings.
  int nKeys = aUserDefinedKeys_.length();
  if (aProgramsForUserDefinedKeys_.length() != nKeys ||
      aArgumentsToPassToUserDefinedPrograms_.length() != nKeys ||
      aTagsToApplyWithUserDefinedKeys_.length() != nKeys) {
    std::string soError =
        soLocation(__LINE__) + "resource sorvel.userDefinedKeys has # of keys: " +
        std::to_string(nKeys) + " with value " + soUserDefinedKeys_.data() +
        " resource sorvel.programsForUserDefinedKeys has # of entries: " +
        std::to_string(aProgramsForUserDefinedKeys_.length()) + " with value " +
        soProgramsForUserDefinedKeys_.data() +
        " resource sorvel.argumentsToPassToUserDefinedPrograms " + " has # of entries: " +
        std::to_string(aArgumentsToPassToUserDefinedPrograms_.length()) + " with value " +
        soArgumentsToPassToUserDefinedPrograms_.data() +
        " but these should all have the same number of entries";
    throw InputDataError(soError.c_str());
  }

  // Read-order patterns are cleared and rebuilt here; a missing file is not an error.
  readFileToOrderReadsInAlignedReadsWindow();

  {
    // Refilled from its setting on every call, in setting order, and then marked unsorted.
    aAutoReportIgnoreReadsContainingThis_.nCurrentLength_ = 0;
    RWCTokenizer tokNext(soAutoReportPrintDiscrepantRegionsButIgnoreReadsContainingThis_);
    RWCString soToken;
    while (!(soToken = tokNext()).isNull()) aAutoReportIgnoreReadsContainingThis_.append(soToken);
    aAutoReportIgnoreReadsContainingThis_.bSorted_ = false;
  }

  // The comparisons are exact, so "Auto" or "SANGER33" is refused.
  if (soSolexa64FastqOrSanger33Fastq_ != "auto" && soSolexa64FastqOrSanger33Fastq_ != "solexa64" &&
      soSolexa64FastqOrSanger33Fastq_ != "sanger33") {
    std::string soError =
        std::string("sorvel.solexa64FastqOrSanger33Fastq: should be one of auto, solexa64, or "
                    "sanger33 but is ") +
        soSolexa64FastqOrSanger33Fastq_.data() + "\n";
    throw InputDataError(soError.c_str());
  }
}

void sorvelParameters::readFileToOrderReadsInAlignedReadsWindow() {
  // The old patterns are deleted first, so a failed open leaves the list empty.
  apReadOrderRegexp_.clearAndDestroy();

  FILE* pFile = fopenForReading(filShowReadsInAlignedReadsWindowOrderedByThisFile_.data());
  // A file that cannot be opened is only reported on standard error, and the run goes on without
  // ordering patterns.
  if (!pFile) {
    std::cerr << "couldn't open " << filShowReadsInAlignedReadsWindowOrderedByThisFile_.data()
              << "--that's ok\n";
    return;
  }

  // Each line is read whole and is a pattern in which '*' stands for any
  // run of characters; a line that gives no pattern is reported and passed
  // over.
  long nLine = 0;
  // Reading stops when bReadLongLine fails or gives an empty line. A line of only whitespace
  // becomes empty after stripping and is skipped without ending the loop.
  while (bReadLongLine(soLine, pFile) && !soLine.isNull()) {
    // Counted before the skip, so nLine is the line's position in the file for messages.
    ++nLine;
    soLine.stripTrailingWhitespaceFast();
    if (soLine.isNull()) continue;
    // The list takes ownership of each pattern returned here and deletes it in clearAndDestroy.
    if (RWCRegexp* p = pNewPatternOfLineOrNull(soLine, filShowReadsInAlignedReadsWindowOrderedByThisFile_, nLine))
      apReadOrderRegexp_.append(p);
  }
  fclose(pFile);
}

// Rebuilt from nothing on every call. It needs pfnIsAValidTagType_ set; while that is null, the
// first tag type is refused and the list stays empty.
void sorvelParameters::postProcessingAfterTagTypes() {
  apAssemblyViewTagTypeAndLine_.clearAndDestroy();

  const RWCString& soValue = soAssemblyViewDisplayTheseTagTypesOnTheseLines_;
  auto warn = [&soValue](const std::string& soText) {
    std::cerr << soText << " in line: \nsorvel.assemblyViewDisplayTheseTagTypesOnTheseLines: "
              << soValue.data() << std::endl;
  };

  RWCTokenizer tokNext(soValue);
  RWCString soTagType;
  // The setting is read as pairs of tag type and line number.
  while (!(soTagType = tokNext()).isNull()) {
    if (!pfnIsAValidTagType_ || !pfnIsAValidTagType_(soTagType)) {
      warn(std::string("Warning: ") + soTagType.data() + " is not a valid tag type ");
      break;
    }
    RWCString soLineNumber = tokNext();
    if (soLineNumber.isNull()) {
      warn(std::string("Warning: There must be a pair of tagType and line number but ") +
           soTagType.data() + " does not have an associated line number ");
      break;
    }
    int nLine = 0;
    if (!bIsPlainInteger(soLineNumber, nLine)) {
      warn(std::string("Warning:  ") + soLineNumber.data() + " is not numeric but should be ");
      break;
    }
    if (nLine < 0 || nLine > 4) {
      warn(std::string("Warning: ") + soLineNumber.data() +
           " is out of bounds.  Should be between 0 and 4");
      break;
    }
    apAssemblyViewTagTypeAndLine_.append(new assemblyViewTagTypeAndLine(soTagType, nLine));
  }
  // Sorting compares tag-type names alone, so the list can then be searched by name.
  apAssemblyViewTagTypeAndLine_.resort();
}

namespace {

// Unlike the assembly-view setting, an unknown tag type here throws InputDataError, with szEnding
// appended to the message; the entries appended before the bad token remain.
void fillTagTypeList(RWTValOrderedVector<RWCString>& aList, const RWCString& soSetting,
                     const char* szSettingName, const char* szEnding) {
  aList.nCurrentLength_ = 0;
  RWCTokenizer tokNext(soSetting);
  RWCString soToken;
  while (!(soToken = tokNext()).isNull()) {
    if (!sorvelParameters::pfnIsAValidTagType_ ||
        !sorvelParameters::pfnIsAValidTagType_(soToken)) {
      std::string soError = std::string("You specified ") + szSettingName + ": " +
                            soSetting.data() + " but \"" + soToken.data() +
                            "\" is not a recognized tag type." + szEnding;
      throw InputDataError(soError.c_str());
    }
    aList.append(soToken);
  }
}

}  // namespace

void sorvelParameters::processDoNotFinishTagTypes() {
  fillTagTypeList(aDoNotFinishTagTypes_, soPelorunDoNotFinishWhereTheseTagsAre_,
                  "sorvel.pelorunDoNotFinishWhereTheseTagsAre", "");
}

void sorvelParameters::processDoNotExtendTagTypes() {
  fillTagTypeList(aDoNotExtendTagTypes_, soPelorunDoNotExtendContigsWhereTheseTagsAre_,
                  "sorvel.pelorunDoNotExtendContigsWhereTheseTagsAre", "\n");
}

// ------------------------------------------------------------ documentation

RWCString sorvelParameters::soGetDocumentation() {
  // Built on the first request; later calls return the stored text.
  if (soDocumentation_.isNull()) setDocumentation();
  return soDocumentation_;
}

void sorvelParameters::setDocumentation() {
  soDocumentation_ = "";
  // Reserves room before the appends; the capacity only grows.
  soDocumentation_.increaseButNotDecreaseMaxLength(6180);
  // aszReadMe is read up to its null entry.
  for (int n = 0; aszReadMe[n]; ++n) soDocumentation_.append(aszReadMe[n]);
}
