/*
 * Reassembles a chosen set of contigs, independent of any window. Chosen contigs are remembered
 * with their serial numbers, and the assembler options are checked and joined into one string.
 * pRunAndLoadNewAssembly writes the chosen contigs' reads to FASTA, quality and phd-ball files,
 * runs the configured miniassembly script through the pfnRunScript_ hook, and loads the ace file
 * the script names. aMergeNewAssembly then replaces the chosen contigs with the new ones and can
 * turn reads the new assembly left out into one-read contigs. Both the run and the merge first
 * check that every chosen contig is still in the open assembly with an unchanged serial number,
 * and the run is refused while the assembly has unsaved changes.
 */
#include "miniassembly.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unordered_set>

#include "addReadsRun.h"
#include "assembly.h"
#include "bIsNumeric.h"
#include "contig.h"
#include "filGetUniqueFilename.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "runProgramAndWait.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Compared as strings, not numbers, by bOmbryQuelpVersionIsOK; a version between these bounds is
// accepted.
const char* const szOldestVersion = "120312";
const char* const szNewestVersion = "800000";

// The default runner waits for the program with no window and only logs a failure.
void runAndWait(const std::vector<std::string>& aArgv) {
  const programEnd end = runProgramAndWaitForItsEnd(aArgv);
  if (!end.bSucceeded())
    std::cerr << "error " << end.soDescription() << " when running ombryQuelp.  See xterm for details." << std::endl;
}

// Null when there is no global SorVel object or it has no assembly.
Assembly* pOpenAssembly() { return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr; }

RWCString soStripped(const RWCString& so) { return RWCString(so.stripWhitespace(RWCString::both)); }

// Throws InputDataError instead of returning null, so callers need no check.
FILE* pCreateForWriting(const FileName& fil) {
  FILE* p = fopen(fil.data(), "w");
  if (!p)
    throw InputDataError("could not open file " + fil + " due to error " + soGetErrno() +
                         "\nError from file miniassembly.cpp line 420");
  return p;
}

// Compares names byte by byte; the merge's two-list walk depends on both lists being sorted this
// same way.
bool bNameLess(const LocatedFragment* p1, const LocatedFragment* p2) {
  return strcmp(p1->soName_.data(), p2->soName_.data()) < 0;
}

// The mate's pointer is cleared only when it points back to this read, so a mate linked elsewhere
// keeps its link.
void detachAndDeleteRead(LocatedFragment* p) {
  if (p->pMate_ && p->pMate_->pMate_ == p) p->pMate_->pMate_ = nullptr;
  p->pMate_ = nullptr;
  // its whole-read items and tags go with it; its contig is gone already
  delete p;
}

}  // namespace

// Shared by every object; the window subclass's constructor replaces it.
void (*miniassembly::pfnRunScript_)(const std::vector<std::string>&) = runAndWait;

miniassembly::miniassembly()
    : aContigsToReassemble_(0, "miniassembly::aContigsToReassemble_"), bPutSingletsIntoSeparateContigs_(false) {}

// A one-read contig shows its fancy name, ": " and the read's name. Any other contig shows counts,
// for example " (12 reads, 3400 bps)", which fits easily in the 100-byte buffer.
RWCString miniassembly::soContigItemText(Contig* pContig) {
  RWCString so = pContig->soGetFancyName();
  if (pContig->nGetNumberOfFragsInContig() == 1) return so + ": " + pContig->pLocatedFragmentGet(0)->soName_;
  char sz[100];
  snprintf(sz, sizeof sz, " (%d reads, %d bps)", pContig->nGetNumberOfFragsInContig(), pContig->nGetUnpaddedSeqLength());
  return so + sz;
}

// Names not found in the open assembly are skipped; the parameter list itself is emptied only by a
// merge.
void miniassembly::putNewContigsInList() {
  Assembly* pAssembly = pOpenAssembly();
  const RWTValOrderedVector<RWCString>& aNames = sorvelParameters::pGlobalSorvelParameters_->aNamesOfNewContigs_;
  for (int n = 0; pAssembly && n < aNames.length(); ++n)
    if (Contig* p = pAssembly->pGetContigByName(aNames[n])) chooseContig(p);
}

// Records the serial number at the moment of choosing. Choosing the same contig again appends it a
// second time and overwrites the recorded serial.
void miniassembly::chooseContig(Contig* pContig) {
  aContigsToReassemble_.append(pContig);
  aSerialNumberWhenChosen_[pContig] = pContig->lSerialNumber_;
}

// Rebuilds soAssemblerOptions_ from scratch: each non-blank numeric box adds its option and
// stripped value, then the free-text options are appended as typed. For example, minscore " 30 ",
// an empty minmatch, forcelevel "2" and other options "-v" give "-minscore 30 -forcelevel 2 -v ".
// A non-numeric box stops with an error before the singlet flag is stored.
bool miniassembly::bUserEnteredFieldsAreOK(const RWCString& soMinscore, const RWCString& soMinmatch,
                                           const RWCString& soForcelevel, const RWCString& soOtherOptions,
                                           bool bPutSingletsIntoSeparateContigs) {
  soAssemblerOptions_ = "";
  const struct {
    const RWCString& soValue;
    const char* szOption;
  } aFields[] = {{soMinscore, "-minscore"}, {soMinmatch, "-minmatch"}, {soForcelevel, "-forcelevel"}};
  for (const auto& f : aFields) {
    const RWCString so = soStripped(f.soValue);
    // A blank box adds nothing, leaving that option to the assembler.
    if (so.isNull()) continue;
    if (!bIsNumeric(so)) {
      popupErrorMessage("The %s box must either be left empty or else must have a whole number but instead it has %s\n",
                        f.szOption, so.data());
      return false;
    }
    soAssemblerOptions_ += RWCString(f.szOption) + " " + so + " ";
  }
  soAssemblerOptions_ += soOtherOptions + " ";
  bPutSingletsIntoSeparateContigs_ = bPutSingletsIntoSeparateContigs;
  return true;
}

// Only a script path containing ombryQuelp is checked; any other script is accepted. The script is
// run with -V and the first line of its output is read through a temporary file. Failures to run
// it or read from it are reported but still return true, so only a version outside the bounds,
// when obsolete scripts are not allowed, blocks the run.
bool miniassembly::bOmbryQuelpVersionIsOK() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const RWCString soScript = pCP->filFullPathnameOfMiniassemblyScript_;
  if (soScript.index("ombryQuelp") < 0) return true;
  const RWCString soCommand = soScript + " -V";
  // the script's first line on its standard output, run from its path
  char szTemplate[] = "/tmp/sorvelVersionXXXXXX";
  // mkstemp creates the file with a unique name; the descriptor is closed at once because the
  // helper writes to the path.
  const int nFd = mkstemp(szTemplate);
  if (nFd < 0) {
    popupErrorMessageNoFormat("could not open pipe to process running " + soCommand + " " + soGetErrno());
    return true;
  }
  close(nFd);
  const int nStatus = nRunProgramAndWaitWithOutputTo({soScript.data(), "-V"}, szTemplate);
  RWCString soVersion;
  bool bGotLine = false;
  if (nStatus >= 0) {
    if (FILE* p = fopen(szTemplate, "r")) {
      char sz[500];
      bGotLine = fgets(sz, sizeof sz, p) != nullptr;
      if (bGotLine) soVersion = sz;
      fclose(p);
    }
  }
  // The temporary file is removed whether or not the run worked.
  unlink(szTemplate);
  if (nStatus < 0) {
    popupErrorMessageNoFormat("could not open pipe to process running " + soCommand + " " + soGetErrno());
    return true;
  }
  if (!bGotLine) {
    popupErrorMessageNoFormat("opened pipe to process running " + soCommand +
                              " but could not read anything from the pipe");
    return true;
  }
  // Strips the newline fgets keeps, so it does not affect the comparison.
  soVersion.stripTrailingWhitespaceFast();
  if (pCP->bOkToUseObsoleteMiniassemblyScript_) return true;
  // String order applies: "130101" passes, while "9" sorts after "800000" and fails.
  if (soVersion >= RWCString(szOldestVersion) && soVersion <= RWCString(szNewestVersion)) {
    std::cerr << "Using ombryQuelp version " << soVersion.data() << " --good." << std::endl;
    return true;
  }
  popupErrorMessageNoFormat(RWCString("To run miniassemblies, you must have ombryQuelp version ") + szOldestVersion +
                            " or better.  Instead you have version " + soVersion +
                            " The ombryQuelp script is part of the Sorvel distribution which you can get from " +
                            szSorvelDistributionSite);
  return false;
}

namespace {

// Holds the open assembly's contig addresses so membership checks are fast; the set is empty when
// there is no assembly.
std::unordered_set<const Contig*> aContigsOf(Assembly* pAssembly) {
  std::unordered_set<const Contig*> a;
  for (int n = 0; pAssembly && n < pAssembly->nNumContigs(); ++n) a.insert(pAssembly->pGetContig(n));
  return a;
}

}  // namespace

// A contig at a remembered address counts as the chosen one only while its serial number is the
// one recorded by chooseContig.
bool miniassembly::bChosenContigIsThere(const std::unordered_set<const Contig*>& aInAssembly,
                                        const Contig* pContig) const {
  // only a contig of the assembly is looked into
  if (!aInAssembly.count(pContig)) return false;
  // one put on the list without chooseContig is taken as it is
  const auto it = aSerialNumberWhenChosen_.find(pContig);
  return it == aSerialNumberWhenChosen_.end() || it->second == pContig->lSerialNumber_;
}

// Stops at the first chosen contig that is gone; an empty list gives true.
bool miniassembly::bContigsStillInAssembly() {
  const std::unordered_set<const Contig*> aInAssembly = aContigsOf(pOpenAssembly());
  for (int n = 0; n < aContigsToReassemble_.length(); ++n)
    if (!bChosenContigIsThere(aInAssembly, aContigsToReassemble_[n])) return false;
  return true;
}

// Walks backward so removeAt does not shift entries not yet checked; returns whether any entry was
// removed.
bool miniassembly::bForgetContigsNoLongerInAssembly() {
  const std::unordered_set<const Contig*> aInAssembly = aContigsOf(pOpenAssembly());
  bool bForgot = false;
  for (int n = aContigsToReassemble_.length() - 1; n >= 0; --n)
    if (!bChosenContigIsThere(aInAssembly, aContigsToReassemble_[n])) {
      aContigsToReassemble_.removeAt(static_cast<size_t>(n));
      bForgot = true;
    }
  return bForgot;
}

// Leaves the list sorted by contig name, dropping any entry that is the same contig as the entry
// just before it. Returns a message naming each dropped contig, or an empty string when none was
// dropped.
RWCString miniassembly::soRemoveDuplicateContigs() {
  std::vector<Contig*> a;
  for (int n = 0; n < aContigsToReassemble_.length(); ++n) a.push_back(aContigsToReassemble_[n]);
  std::stable_sort(a.begin(), a.end(), [](Contig* p1, Contig* p2) {
    const Contig* c1 = p1;
    const Contig* c2 = p2;
    return nCompareContigsByName(&c1, &c2) < 0;
  });
  RWCString soRemoved;
  aContigsToReassemble_.clear();
  for (size_t n = 0; n < a.size(); ++n) {
    if (n > 0 && a[n] == a[n - 1]) {
      soRemoved += a[n]->soName_ + " ";
      continue;
    }
    aContigsToReassemble_.append(a[n]);
  }
  return soRemoved.isNull() ? soRemoved : "removed duplicate contigs: " + soRemoved;
}

// Returns the loaded new assembly, or null after reporting why; failures writing the input files
// throw InputDataError. The checks run in order: empty list, stale contigs, script version,
// unsaved changes.
Assembly* miniassembly::pRunAndLoadNewAssembly() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  Assembly* pAssembly = pOpenAssembly();
  if (aContigsToReassemble_.length() == 0) {
    popupErrorMessageNoFormat(
        "You have not specified any contigs to be reassembled.  Do so by adding contigs to the right list.");
    return nullptr;
  }
  if (!bContigsStillInAssembly()) {
    popupErrorMessageNoFormat(
        "A contig of the list to reassemble is no longer in the assembly (it was joined, torn or removed).  "
        "Clear the list and choose the contigs again.");
    return nullptr;
  }
  if (!bOmbryQuelpVersionIsOK()) return nullptr;
  // pAssembly cannot be null here: without an assembly, the non-empty list would have failed the
  // stale-contig check.
  if (pAssembly->bChanged_) {
    popupErrorMessageNoFormat("You must first save the assembly before making a miniassembly");
    return nullptr;
  }
  const RWCString soDuplicates = soRemoveDuplicateContigs();
  if (!soDuplicates.isNull()) popupInfoOrErrorMessageNoFormat(nullptr, false, soDuplicates, false);

  // The files share a unique base name: base.fasta.screen, base.fasta.screen.qual and
  // base.contigs.txt in the current directory, and base.phd.ball under ../phdball_dir.
  filBase_ = filGetUniqueFilename("mini");
  const FileName filFasta(filBase_ + ".fasta.screen");
  const FileName filQual(filFasta + ".qual");
  const FileName filContigs(filBase_ + ".contigs.txt");
  FILE* pFasta = pCreateForWriting(filFasta);
  FILE* pQual = nullptr;
  FILE* pContigs = nullptr;
  FILE* pBall = nullptr;
  const RWCString soBallDir = "../phdball_dir";
  const FileName filBall(soBallDir + "/" + filBase_ + ".phd.ball");
  try {
    pQual = pCreateForWriting(filQual);
    pContigs = pCreateForWriting(filContigs);
    struct stat st;
    // A missing directory is created; a failure is only reported, and opening the ball file then
    // throws.
    if (stat(soBallDir.data(), &st) != 0 && mkdir(soBallDir.data(), 0777) != 0)
      popupErrorMessageNoFormat("trying to make directory " + soBallDir + " but got error: " + soGetErrno());
    pBall = pCreateForWriting(filBall);
    // Every read goes to the FASTA and quality files; only reads flagged as phd reads also go to
    // the ball.
    for (int c = 0; c < aContigsToReassemble_.length(); ++c) {
      Contig* pContig = aContigsToReassemble_[c];
      fprintf(pContigs, "%s\n", pContig->soName_.data());
      for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n) {
        LocatedFragment* p = pContig->pLocatedFragmentGet(n);
        p->writeReadToFasta(pFasta, pQual, false);
        if (p->bPHDRead_) p->writeReadToPhdBall(pBall);
      }
    }
  } catch (...) {
    for (FILE* p : {pFasta, pQual, pContigs, pBall})
      if (p) fclose(p);
    throw;
  }
  bool bWritten = true;
  // Putting fclose first in the && means every file is closed even after one fails.
  for (FILE* p : {pFasta, pQual, pContigs, pBall}) bWritten = fclose(p) == 0 && bWritten;
  if (!bWritten) throw InputDataError("could not write the reads of the contigs to reassemble: " + soGetErrno());
  const FileName filBallsFof(filBase_ + ".phdballs.fof");
  FILE* pBallsFof = pCreateForWriting(filBallsFof);
  fprintf(pBallsFof, "%s\n", filBall.data());
  if (fclose(pBallsFof) != 0) throw InputDataError("could not write " + filBallsFof + ": " + soGetErrno());

  filNewAceFileNameFile_ = FileName(filGetUniqueFilename("mini") + ".fof");
  // The script setting is split into words so it can carry its own arguments; the assembler
  // options are split the same way and added last.
  std::vector<std::string> aArgv = aWordsOfProgramSetting(pCP->filFullPathnameOfMiniassemblyScript_.data());
  for (const char* sz : {filBase_.data(), "-miniassembly", "-phdballs", filBallsFof.data(),
                         "-file_with_new_ace_file_name", filNewAceFileNameFile_.data(),
                         "-ace_file_with_consensus_tags", pAssembly->soAceFileName_.data()})
    aArgv.push_back(sz);
  if (!pCP->bOkToUseObsoleteMiniassemblyScript_) {
    aArgv.push_back("-old_contigs_with_consensus_tags");
    aArgv.push_back(filContigs.data());
  }
  for (const std::string& so : aWordsOfProgramSetting(soAssemblerOptions_.data())) aArgv.push_back(so);
  // Built only for the log line; it is not what runs, since aArgv is passed as separate words.
  soCommandLine_ = pCP->filFullPathnameOfMiniassemblyScript_ + " " + filBase_ + " -miniassembly -phdballs " +
                   filBallsFof + " -file_with_new_ace_file_name " + filNewAceFileNameFile_ +
                   " -ace_file_with_consensus_tags " + pAssembly->soAceFileName_;
  if (!pCP->bOkToUseObsoleteMiniassemblyScript_) soCommandLine_ += "  -old_contigs_with_consensus_tags " + filContigs;
  soCommandLine_ += " " + soAssemblerOptions_;
  std::cerr << "running: " << soCommandLine_.data() << std::endl;
  // Blocks until the script ends; with the window subclass, the user can also cancel.
  pfnRunScript_(aArgv);

  // The script reports the new ace file by writing its name into this file, so a missing file
  // means no usable result.
  FILE* pFof = fopen(filNewAceFileNameFile_.data(), "r");
  if (!pFof) {
    popupErrorMessageNoFormat("ombryQuelp was supposed to put the name of the new ace file in a file called " +
                              filNewAceFileNameFile_ +
                              ".  However, this file cannot be opened.  Thus we cannot merge this new assembly.  See "
                              "the xterm for what went wrong.");
    return nullptr;
  }
  // Only the first line is used, up to 199 characters.
  char szLine[200];
  const bool bLine = fgets(szLine, sizeof szLine, pFof) != nullptr;
  fclose(pFof);
  if (!bLine) {
    popupErrorMessageNoFormat("The file " + filNewAceFileNameFile_ +
                              " was supposed to contain the name of the new ace file but instead it is empty. (If you "
                              "terminated the assembly, that would be the cause, so don't worry.)");
    return nullptr;
  }
  const RWCString soNewAce = soStripped(RWCString(szLine));
  // The new assembly is loaded with its reads' phd data (qualities, peaks,
  // tags, whole-read items) from the phd ball written above, which the new
  // ace file names; only the file of phd files of the run is not read.
  Assembly* pNew = nullptr;
  try {
    // The open assembly is made current again on both paths, so the new assembly is never left
    // current.
    pNew = new Assembly(soNewAce.data(), false, true);
  } catch (...) {
    Assembly::setCurrentAssembly(pAssembly);
    throw;
  }
  Assembly::setCurrentAssembly(pAssembly);
  // Only the ball file is removed here; the FASTA, quality, contig-list and fof files stay.
  if (unlink(filBall.data()) != 0)
    std::cerr << "failed to remove " << filBall.data() << " due to error: " << soGetErrno().data() << std::endl;
  return pNew;
}

void miniassembly::discardNewAssembly(Assembly* pNewAssembly) {
  // its contigs and reads are left to the end of the process, like every
  // assembly's; windows never show them
  delete pNewAssembly;
}

// First checks the chosen contigs again and closes the views. Reads of the old contigs that are
// missing from the new assembly are found and can become one-read contigs. The old reads then
// leave the template lists, the old contigs and their remaining reads are deleted, and the new
// contigs move into the open assembly under fresh names. Returns the new contigs followed by the
// singlet contigs, or an empty vector when the merge is refused.
std::vector<Contig*> miniassembly::aMergeNewAssembly(Assembly* pNewAssembly) {
  Assembly* pAssembly = pOpenAssembly();
  std::vector<Contig*> aResult;
  if (!bContigsStillInAssembly()) {
    popupErrorMessageNoFormat(
        "A contig of the list to reassemble is no longer in the assembly (it was joined, torn or removed).  "
        "The new assembly is not merged.");
    discardNewAssembly(pNewAssembly);
    return aResult;
  }
  // the merge closes the assembly view; one that was open opens again on
  // the new contigs
  const bool bAssemblyViewWasOpen = SorVel::pGlobalSorVel_->pAssemblyView_ != nullptr;
  SorVel::pGlobalSorVel_->whatToDoBeforeModifyAssembly();
  std::vector<LocatedFragment*> aNew, aOld;
  for (int c = 0; c < pNewAssembly->nNumContigs(); ++c) {
    Contig* p = pNewAssembly->pGetContig(c);
    for (int n = 0; n < p->nGetNumberOfFragsInContig(); ++n) aNew.push_back(p->pLocatedFragmentGet(n));
  }
  for (int c = 0; c < aContigsToReassemble_.length(); ++c) {
    Contig* p = aContigsToReassemble_[c];
    for (int n = 0; n < p->nGetNumberOfFragsInContig(); ++n) aOld.push_back(p->pLocatedFragmentGet(n));
  }
  std::stable_sort(aNew.begin(), aNew.end(), bNameLess);
  std::stable_sort(aOld.begin(), aOld.end(), bNameLess);
  RWCString soMessage;
  std::vector<LocatedFragment*> aSinglets;
  size_t i = 0, j = 0;
  // Both lists are sorted by name. For example, new {a, c} and old {a, b, c} match a, take b as a
  // singlet, then match c. A name found only in the new list is reported, a name only in the old
  // list becomes a singlet, and an exhausted side compares as greater.
  while (i < aNew.size() || j < aOld.size()) {
    const int nCmp = i == aNew.size()   ? 1
                     : j == aOld.size() ? -1
                                        : strcmp(aNew[i]->soName_.data(), aOld[j]->soName_.data());
    if (nCmp < 0) {
      soMessage += "Program bug since there is a read in the new assembly that was not in the original assembly: " +
                   aNew[i++]->soName_ + "\n";
    } else if (nCmp > 0) {
      aSinglets.push_back(aOld[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  if (!soMessage.isNull()) popupErrorMessageNoFormat(soMessage);

  std::vector<Contig*> aSingletContigs;
  // Singlets are taken out of their old contig's read list first, so the deletion below does not
  // reach them; when the option is off, they are deleted along with their contig.
  if (bPutSingletsIntoSeparateContigs_ && !aSinglets.empty()) {
    std::cerr << "putting singlets into own contigs..." << std::flush;
    for (LocatedFragment* p : aSinglets) {
      Contig* pOld = p->pContig_;
      const int nIndex = pOld->apLocatedFragment_.indexByPointers(p);
      if (nIndex >= 0) pOld->apLocatedFragment_.removeAt(size_t(nIndex));
      aSingletContigs.push_back(p->pMakeAContigOutOfThisRead());
    }
    std::cerr << "done" << std::endl;
  }
  // the old reads leave the template lists while every old contig is still
  // there, so that no list points to a deleted read
  for (int c = 0; c < aContigsToReassemble_.length(); ++c) {
    Contig* pOld = aContigsToReassemble_[c];
    for (int n = 0; n < pOld->nGetNumberOfFragsInContig(); ++n)
      pAssembly->takeReadOutOfTemplateLists(pOld->pLocatedFragmentGet(n));
  }
  // The read pointers are copied before the contig is deleted, because they are reached through
  // it.
  for (int c = 0; c < aContigsToReassemble_.length(); ++c) {
    Contig* pOld = aContigsToReassemble_[c];
    std::vector<LocatedFragment*> aReads;
    for (int n = 0; n < pOld->nGetNumberOfFragsInContig(); ++n) aReads.push_back(pOld->pLocatedFragmentGet(n));
    // the consensus tags go with their contig (its reads' tags with the reads)
    pOld->aConsensusTags_.clearAndDestroy();
    delete pOld;
    for (LocatedFragment* p : aReads) detachAndDeleteRead(p);
  }
  aContigsToReassemble_.clear();
  for (int c = 0; c < pNewAssembly->nNumContigs(); ++c) {
    Contig* p = pNewAssembly->pGetContig(c);
    p->soName_ = pAssembly->soGetNewContigName();
    pAssembly->addContig(p);
    p->pAssembly_ = pAssembly;
    aResult.push_back(p);
  }
  // The new assembly's contig list is emptied before that assembly is deleted, because its contigs
  // now belong to the open assembly.
  pNewAssembly->dapContigs_.clear();
  discardNewAssembly(pNewAssembly);
  // Emptied so that these names no longer pre-choose contigs for the right list.
  RWTValOrderedVector<RWCString>& aNames = sorvelParameters::pGlobalSorvelParameters_->aNamesOfNewContigs_;
  while (aNames.length() > 0) aNames.removeLast();
  aResult.insert(aResult.end(), aSingletContigs.begin(), aSingletContigs.end());
  // Read lookups and counts are brought up to date, the assembly is marked as changed so it must
  // be saved, undo is turned off, and the view is reopened if it was open.
  pAssembly->setReadsSortedByReadNameOutOfDate();
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  pAssembly->bChanged_ = true;
  SorVel::pGlobalSorVel_->disallowUndos();
  SorVel::pGlobalSorVel_->reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
  return aResult;
}
