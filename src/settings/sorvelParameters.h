#ifndef SORVELPARAMETERS_H
#define SORVELPARAMETERS_H

// The run-time parameter object: one process-wide instance, built at
// start-up from the settings record in force and reached through
// sorvelParameters::pGlobalSorvelParameters_ (by convention held in a local
// named pCP). It holds a copy of every setting from printPS on (the window
// colours, tag colours and custom tag types stay in the settings record),
// the lists built from list-valued settings, the primer limits in use, and
// the state that the subsystems share during a run.
//
// Further instances made by the default constructor are save areas for the
// primer-picking settings; they are never published or post-processed.

#include <cstdio>
#include <ctime>

#include "assemblyViewTagTypeAndLine.h"
#include "restrictionEnzyme.h"
#include "rwcregexp.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"
#include "sorvelResources.h"
#include "sorvelSettingRanges.h"
#include "vekPtrOrderedVector.h"
#include "vekValOrderedVectorOfRWCString.h"

class listOfLibraries;
class library;
class pickPCRPrimers;

class sorvelParameters {
 public:
  static sorvelParameters* pGlobalSorvelParameters_;
  static bool bSorvelParametersCreated_;
  static sorvelParameters* pGetSorvelParameters() { return pGlobalSorvelParameters_; }

  // The table of tag types belongs to a higher layer, which installs this
  // test at start-up: true when a registered tag type has exactly this name.
  // While it is not installed no name counts as a tag type.
  static bool (*pfnIsAValidTagType_)(const RWCString& soTagType);

  // ---- run-time and derived members, in declaration order ----
  RWCString soCommandLine_;
  bool bWarnOnUppercaseOverstrikeInTraces_ = false;
  bool bWarningShownWhileOpeningAssembly_ = false;
  bool bUsingGraphicalInterface_ = false;
  int nWhatIsRunning_ = 0;
  bool bReadOnly_ = false;
  bool bSocketRequested_ = false;
  int nSocketPortNumber_ = 0;
  int nSocket_ = 0;
  int nSocketLocalPortNumber_ = 0;
  int nShowProteinTranslation_ = 0;  // 1 top strand, -1 bottom strand, 0 none
  // the aligned reads window's warning about very long read names was shown
  bool bAlreadyWarnedAboutLongReadNames_ = false;
  RWCString soReadListOptionsLastTime_;
  bool bPelorunDoExperiments_ = false;
  int nHighestExperimentID_ = 0;
  RWTValOrderedVector<RWCString> aDoNotFinishTagTypes_;
  RWTValOrderedVector<RWCString> aDoNotExtendTagTypes_;
  FileName filPelorunFOF_;
  FileName filUnivReverses_;
  FileName filUnivForwards_;
  FileName filCustomPrimers_;
  FileName filSortedExperiments_;
  FileName filOutput_;
  FileName filNavigation_;
  FileName filMinilibraries_;
  FILE* pFOF_ = nullptr;
  FILE* pUnivReverses_ = nullptr;
  FILE* pUnivForwards_ = nullptr;
  FILE* pCustomPrimers_ = nullptr;
  FILE* pSortedExperiments_ = nullptr;
  FILE* pOutput_ = nullptr;
  FILE* pLog_ = nullptr;
  FILE* pNavigation_ = nullptr;
  FILE* pMinilibraries_ = nullptr;
  RWCString soDocumentation_;
  double dPelorunMinNumberOfErrorsFixedByAnExpToUse_ = 0.0;
  FileName filFileOfPhdFiles_;
  FileName filNewPhdBall_;
  FileName filFileOfPhdFilesBeingRead_;
  bool bTerminate_ = false;
  RWTValOrderedVector<int> aUserDefinedKeys_;
  RWTValOrderedVector<RWCString> aProgramsForUserDefinedKeys_;
  RWTValOrderedVector<RWCString> aArgumentsToPassToUserDefinedPrograms_;
  RWTValOrderedVector<RWCString> aTagsToApplyWithUserDefinedKeys_;
  pickPCRPrimers* pPickPCRPrimers_ = nullptr;
  bool bReadyToPickSecondPCRPrimer_ = false;
  int nPrimersMinimumLengthOfAPrimerToUse_ = 0;
  int nPrimersMaximumLengthOfAPrimerToUse_ = 0;
  int nPrimersMinMeltingTempToUse_ = 0;
  int nPrimersMaxMeltingTempToUse_ = 0;
  int nPrimersWindowSizeInLookingToUse_ = 0;
  int nPrimersMaxMatchElsewhereScoreToUse_ = 0;
  library* pDefaultLibrary_ = nullptr;
  listOfLibraries* pListOfLibraries_ = nullptr;
  int nPhdFilesRead_ = 0;
  vekPtrOrderedVector<restrictionEnzyme> apRestrictionEnzymes_;
  RWTValOrderedVector<RWCString> aCommonRestrictionEnzymes_;
  bool bTemplateArraysNeedResetting_ = false;
  char cWhatToDigestLastTime_ = '\0';  // 'w' whole clone, 'p' part, 't' one contig
  RWCString soContigMapLastTime_;
  int nLeftmostContigStartPosLastTime_ = 0;
  int nRightmostContigEndPosLastTime_ = 0;
  RWCString soSingleContigLastTime_;
  RWTValOrderedVector<RWCString> aNamesOfNewContigs_;
  bool bWarnOnAmbiguityCodeInTraces_ = false;
  vekPtrOrderedVector<assemblyViewTagTypeAndLine> apAssemblyViewTagTypeAndLine_;
  RWCString soAssemblyViewJustShowTheseContigs_;
  RWTPtrOrderedVector<RWCRegexp> apReadOrderRegexp_;
  vekValOrderedVectorOfRWCString aAutoReportIgnoreReadsContainingThis_;
  bool bAllowTimestampMismatch_ = false;
  time_t lLastTime_ = 0;
  int nNumberOfErrors_ = 0;
  bool bLoadingAssembly_ = false;
  bool bPrintContigEndPairInfo_ = false;
  RWCString soContigEndRepairDateTime_;
  FileName filMapperOutputFile_;
  FileName filSamFile_;
  bool bUsePhdFiles_ = false;
  RWCString soQuestionableConsensusMethod_;
  RWCString soArgv0_;
  int nGenotypeDebug_ = 0;
  bool bLongReadNamesWarningShown_ = false;
  bool bCalledFromLumrak_ = false;
  FileName filFileToAppendNewAceFileName_;
  RWCString soOperatingSystem_;
  // False in batch modes, which clear it at their start: information boxes
  // then show nothing.
  bool bInteractive_ = false;
  // The name of the batch log file once a batch mode has opened it.
  RWCString soLogFileName_;

  // ---- one member per setting from printPS to the last built-in line ----
#define SORVEL_SETTING(position, kind, member, name, defaultValue, flags, refusedWording) \
  SORVEL_IF_PARAMETER(position)(SORVEL_SETTING_TYPE_##kind member{};)
#include "sorvelSettings.def"
#undef SORVEL_SETTING

  // The process-wide object: every member at its initial value, then the
  // settings copied from *pResources and post-processed. A second
  // construction ends the process with status 255; an error found while
  // post-processing ends it with status 1 after the error's report.
  explicit sorvelParameters(sorvelResources* pResources);

  // A save area: every member zero, false, null or empty.
  sorvelParameters();

  // Frees the lists this object owns (only save areas are ever destroyed).
  ~sorvelParameters();

  sorvelParameters(const sorvelParameters&) = delete;
  sorvelParameters& operator=(const sorvelParameters&) = delete;

  // Loads the six primer limits in use from the sequencing-primer settings
  // (true) or from the PCR-primer settings (false).
  void setParametersForSequencingPrimersNotPCRPrimers(bool bSequencingPrimers);

  // Copies the primer-picking settings and the primer limits in use from
  // *pFrom into this object.
  void copyPrimerPickingParametersToSelf(sorvelParameters* pFrom);

  // List-valued settings into lists, and their checks; throw InputDataError.
  void postProcessing();
  void readFileToOrderReadsInAlignedReadsWindow();
  void postProcessingAfterTagTypes();
  void processDoNotFinishTagTypes();
  void processDoNotExtendTagTypes();

  // The built-in and additional restriction enzymes, and the common ones.
  void makeListOfRestrictionEnzymes();

  // The built-in manual, assembled on first request.
  RWCString soGetDocumentation();
  void setDocumentation();

 private:
  void installToolkitHooks();
};

// The shared line buffer of the system's file readers, one reader at a time.
extern RWCString soLine;

#endif
