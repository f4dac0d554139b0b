// Keys bound by the settings to external programs: the program runs with
// the place of the cursor as its arguments, each one word of its own (no
// shell sees them), and on success a tag of the bound type may be put on
// the cursor's base.
#include <cstring>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "editTags.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "runProgramAndWait.h"
#include "sorvel.h"
#include "tagTypes.h"
#include "vek_exception.h"

void ContigWin::userPressedUserDefinedKey(const RWCString& soProgram, const RWCString& soArgument,
                                          const RWCString& soTagType) {
  if (!editCursor_.bIsSet() || !pContig_) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s", "You must first set the cursor before pressing this key");
    return;
  }
  const int p = editCursor_.nConsPos_;
  if (p < nLeftEdgeConsensusPosition_ || p > nGetLastShownConsensusPosition()) {
    popupErrorMessage2(pGuiContigWin_->widTopLevel_, "%s",
                       "use the left mouse button to set the cursor in the aligned reads window before striking this "
                       "key");
    return;
  }
  if (soTagType != "none" && !tagTypes::pGlobalTagTypes_->bIsAValidTagType(soTagType))
    throw InputDataError("unrecognized tag type for user defined key: \"" + soTagType +
                         "\nSee Info/Show Current Sorvel Resources:\nsorvel.tagsToApplyWithUserDefinedKeys\nTo define "
                         "tags, click on \"Help\" and look for \"CREATING CUSTOM TAG TYPES\"\n");
  if (editCursor_.pGetContigEvenIfCursorIsOnRead() != pContig_)
    throwFailedAssertion("contigwin.cpp", __LINE__, "editCursor_.pGetContigEvenIfCursorIsOnRead() == pContig_");

  LocatedFragment* pRead = editCursor_.pLocFrag_;
  const Ntide nt = pRead ? pRead->ntGetFragFromConsPos(p) : (*pContig_)[p];
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  const std::vector<std::string> aArgv = {
      soProgram.data(),
      soArgument.data(),
      pRead ? pRead->soName_.data() : "consensus",
      std::to_string(pRead ? pRead->nOrientedUnpaddedFragPosFromConsPos(p) : -1),
      pContig_->soGetName().data(),
      std::to_string(pContig_->nUnpaddedIndex(p)),
      std::to_string(p),
      std::string(1, nt.cBase_),
      std::to_string(static_cast<int>(nt.ucQuality_)),
      pAssembly ? pAssembly->filGetAceFileFullPathname().data() : "",
      "a.r.window"};
  // The program runs as a child while this process waits: no window is
  // redrawn meanwhile, and nothing else happens.
  // (what the program started for the user, a viewer, may go on after it)
  const programEnd end = runProgramAndWaitForItsEnd(aArgv, false);
  if (!end.bSucceeded()) {
    std::string soLine;
    for (const std::string& so : aArgv) soLine += (soLine.empty() ? "" : " ") + so;
    // what became of the program, not whatever errno holds
    const std::string soMeaning =
        end.eKind == programEnd::eExited      ? "the program exited with status " + std::to_string(end.nStatus)
        : end.eKind == programEnd::eSignalled ? "the program was ended by signal " + std::to_string(end.nStatus)
                                              : std::string("the program could not be started: ") +
                                                    std::strerror(end.nErrno);
    throw InputDataError(RWCString("unable to run command ") + soLine.c_str() + " because of return status " +
                         end.soDescription().c_str() + " meaning " + soMeaning.c_str() + "\n");
  }
  if (soTagType == "none") return;
  bool bCancelled = false;
  if (pRead) {
    tag* pTag = tagTypes::pGlobalTagTypes_->pCreateReadTag(soTagType, "", p, p, pRead, true, bCancelled);
    if (!bCancelled && pTag) SorVel::pGlobalSorVel_->doEditAction(new editAddReadTag(pTag), true);
  } else {
    tag* pTag =
        tagTypes::pGlobalTagTypes_->pCreateConsensusTag(soTagType, "", p, p, pContig_, false, bCancelled, "");
    if (!bCancelled && pTag) SorVel::pGlobalSorVel_->doEditAction(new editAddConsensusTag(pTag), true);
  }
}
