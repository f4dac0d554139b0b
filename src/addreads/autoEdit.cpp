/*
 * Runs the batch -autoEdit mode. doIt sets up a non-interactive editor, opens a dated log that
 * pRunOutput then writes to, and loads the assembly. doItMore then applies, in a fixed order, each
 * edit whose setting is on, and saveAssembly writes the result under a free numbered name. The
 * edits recalculate high-quality segments, turn bases at cloneEnd tags into Xs, tell quelp not to
 * overlap reads at multiple high-quality discrepancies, and tag editable low-quality consensus.
 * They can also make a fake read from two overlapping reads, merge a secondary assembly along that
 * read, and fix runs while writing a dated navigation file. State passes through the global
 * parameters and editor objects, not through arguments.
 */
#include "autoEdit.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <vector>

#include "assembly.h"
#include "batchStartup.h"
#include "batchSaving.h"
#include "contig.h"
#include "datedOutputs.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "library.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "safeOutputFile.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "tagSNPs.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Requires the global parameters to exist; once openAutoEditOutputFile has run, pOutput_ is the
// dated log, so the messages of the later steps land there.
FILE* pRunOutput() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  return pCP->pOutput_ ? pCP->pOutput_ : stderr;
}

// Quality in the form nQualityForArithmetic gives, used here only to compare the two reads' bases
// in makeFakeRead.
int nCountedQuality(unsigned char uc) { return nQualityForArithmetic(uc); }

// The files of the fixing of runs that cannot be written: "could not write",
// the name, "due to" and the system's reason.
[[noreturn]] void failedToWriteRunsFile(const char* szPath, bool, int nErrno) {
  errno = nErrno;
  throw InputDataError(RWCString("could not write ") + szPath + " due to " + soGetErrno());
}

// The secondary assembly of a merge. The reads moved from it into the
// primary assembly may keep pointers into its records (templates, the read
// index), so it lives as long as the primary one: to the end of the process.
Assembly* pMergedSecondaryAssembly = nullptr;

}  // namespace

Assembly* pMergedSecondaryAssemblyOfRun() { return pMergedSecondaryAssembly; }

// Example: dir/proj.ace.3 splits into directory dir and base proj.ace.3, its .3 is dropped, and
// with dir holding proj.ace.1 and proj.ace.5 the result is dir/proj.ace.6.
FileName filNextFreeVersionInItsDirectory(const FileName& fil) {
  RWCString soPath = fil;
  RWCString soDir = ".", soBase = soPath;
  const int nSlash = soPath.last('/');
  if (nSlash >= 0) {
    soDir = nSlash == 0 ? RWCString("/") : RWCString(soPath.data(), size_t(nSlash));
    soBase = soPath.soGetRestOfString(size_t(nSlash) + 1);
  }
  // without its own version number
  const int nDot = soBase.last('.');
  // A dot at position 0 is not taken as a version separator, and a trailing dot with nothing after
  // it leaves the base as is, since a null digit string counts as not digits.
  if (nDot > 0) {
    const RWCString soDigits = soBase.soGetRestOfString(size_t(nDot) + 1);
    bool bDigits = !soDigits.isNull();
    for (int n = 0; n < soDigits.length(); ++n) bDigits = bDigits && soDigits[n] >= '0' && soDigits[n] <= '9';
    if (bDigits) soBase.truncate(size_t(nDot));
  }
  long lHighest = 0;
  // A directory that cannot be opened counts as holding no versions, which gives version 1.
  if (DIR* pDir = opendir(soDir.data())) {
    const std::string soPrefix = std::string(soBase.data()) + ".";
    while (dirent* p = readdir(pDir)) {
      const std::string so = p->d_name;
      // Only names made of the base, a dot and one to nine digits count; the nine-digit cap keeps
      // atol within the range of a 32-bit long.
      if (so.compare(0, soPrefix.size(), soPrefix) != 0 || so.size() == soPrefix.size() ||
          so.size() - soPrefix.size() > 9)
        continue;
      const std::string soNumber = so.substr(soPrefix.size());
      if (soNumber.find_first_not_of("0123456789") != std::string::npos) continue;
      lHighest = std::max(lHighest, atol(soNumber.c_str()));
    }
    closedir(pDir);
  }
  const RWCString soName = soBase + "." + RWCString(lHighest + 1);
  // The directory is put back only when the input had one other than '.', so ./x.ace.2 comes back
  // as a bare x.ace.N.
  return FileName(nSlash >= 0 && soDir != "." ? soDir + "/" + soName : soName);
}

autoEdit::autoEdit(const FileName& filAceFile, const FileName& filNewAceFile)
    : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile) {}

// Any step that throws ends the run before saveAssembly, so no new ace file is written unless
// every step returned normally.
void autoEdit::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsingGraphicalInterface_ = false;
  pCP->bInteractive_ = false;
  // The object is not kept here; the steps below reach it only through SorVel::pGlobalSorVel_.
  new SorVel();
  SorVel::endIfAceFileCannotBeOpened(filAceFile_.data());
  openAutoEditOutputFile(filAceFile_);
  terminateIfNoPhdDir();
  maybeTerminateIfAnotherReadWriteSorvel();
  readLibrariesFileIfNotRead();
  SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile_.data());
  SorVel::pGlobalSorVel_->whatToDoBeforeModifyAssembly();
  doItMore();
  saveAssembly();
  fflush(pRunOutput());
  std::cerr << "Wrote new ace file: " << filNewAceFile_.data() << "\nSee output in " << filOutputFile_.data()
            << std::endl;
}

// The output and the log pointers of the parameters are both set to the new file, so pRunOutput
// and pAddReadsOutput write to the same place; autoEdit.fof then names that log file.
void autoEdit::openAutoEditOutputFile(const FileName& filAceFile) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // a name that a run of the same second took already is left to it
  RWCString soName;
  FILE* pFile = pCreateDatedLogFile(filAceFile, time(nullptr), soName);
  filOutputFile_ = FileName(soName);
  // The name is stored before the check, so the error names the file that could not be made.
  if (!pFile) throw InputDataError("cannot open file: " + filOutputFile_);
  pCP->pOutput_ = pFile;
  pCP->pLog_ = pFile;
  pCP->soLogFileName_ = filOutputFile_;
  std::cerr << "opened file " << filOutputFile_.data() << " for output" << std::endl;
  // the list is replaced only once it is whole; whatever step fails, the
  // list could not be made
  safeOutputFile fof("autoEdit.fof", "", [](const char*, bool, int nErrno) {
    char sz[300];
    snprintf(sz, sizeof sz, "cannot open autoEdit.fof because of %d which means %s", nErrno, strerror(nErrno));
    throw InputDataError(sz);
  });
  fof.write((filOutputFile_ + "\n").data());
  fof.commit();
}

void autoEdit::doItMore() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  if (pCP->bAutoEditRecalculateHighQualitySegmentsOfReads_)
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
      Contig* pContig = pAssembly->pGetContig(c);
      for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n)
        pContig->pLocatedFragmentGet(n)->calculateHighQualitySegmentOfRead();
    }
  // A cloneEnd tag's direction picks the position and side letter: for a tag over padded 100..120,
  // '->' gives position 119 with 'l' and '<-' gives 101 with 'r'; any other direction text stops
  // the run, naming the tag's unpadded span.
  if (pCP->bAutoEditConvertCloneEndBasesToXs_) {
    RWTPtrOrderedVector<tag> aTags(0, "cloneEnd tags");
    pAssembly->findAllTagsOfAType("cloneEnd", &aTags);
    for (int n = 0; n < aTags.length(); ++n) {
      tag* pTag = aTags[n];
      Contig* pContig = pTag->pContig_;
      if (pTag->soMiscData_ == "->") {
        pContig->changeToXsInAllReads(pTag->nPaddedConsPosEnd_ - 1, 'l');
      } else if (pTag->soMiscData_ == "<-") {
        pContig->changeToXsInAllReads(pTag->nPaddedConsPosStart_ + 1, 'r');
      } else {
        char sz[1000];
        snprintf(sz, sizeof sz,
                 "something wrong with cloneEnd tag in %s from %d to %d since soMiscData = %s but should be either <- "
                 "or ->",
                 pContig->soName_.data(), pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_),
                 pContig->nUnpaddedIndex(pTag->nPaddedConsPosEnd_), pTag->soMiscData_.data());
        throw InputDataError(sz);
      }
    }
  }
  if (pCP->bAutoEditTellQuelpNotToOverlapMultiplyDiscrepantReads_) {
    // The template arrays are set before the discrepancy search over all contigs; each location
    // found is then handed to its own contig by its padded start.
    pAssembly->setContigTemplateArrays();
    gotoList list;
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) pAssembly->pGetContig(c)->findMultipleHighQualityDiscrepancies(&list);
    for (int n = 0; n < list.nGetNumGotoItems(); ++n) {
      gotoItem* p = list.apGotoItem_[n];
      p->pContig_->tellQuelpNotToOverlapReadsDiscrepantAtThisLocation(p->nPaddedStart_);
    }
    // The goto items that the search appended are deleted along with the list's contents.
    list.apGotoItem_.clearAndDestroy();
  }
  if (pCP->bAutoEditTagEditableLowConsensusQualityRegions_) {
    gotoList list;
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) pAssembly->pGetContig(c)->addEditableSites(&list);
    for (int n = 0; n < list.nGetNumGotoItems(); ++n) {
      gotoItem* p = list.apGotoItem_[n];
      // Each editable site becomes a consensus tag of type editable over its padded range, marked
      // as made by autoEdit.
      p->pContig_->addConsensusTag(
          new tag(nullptr, p->pContig_, "editable", p->nPaddedStart_, p->nPaddedEnd_, false, "", "autoEdit", "", false));
    }
    list.apGotoItem_.clearAndDestroy();
  }
  // The fake read is made before the merge, which looks up a read under the same configured name
  // in both assemblies.
  if (pCP->bAutoEditMakeFakeRead_) makeFakeRead();
  if (pCP->bAutoEditMergeAssembly_) mergeAssembly();
  if (pCP->bAutoEditFixRunsInConsensus_) {
    const RWCString soStem = FileName(pAssembly->soAceFileName_).soGetProjectFromAceFilename();
    const time_t tNow = time(nullptr);
    FileName filNav(soDatedBase(soStem, tNow, 1) + ".nav");
    // the navigation file, then the list that names it, each under its
    // name only once it is whole; a name that a run of the same second took
    // already is left to it
    {
      // While the runs are fixed, pNavigation_ points at the open navigation file; it is cleared
      // on both the normal and the failing path, so it is not left pointing at the file once that
      // file is closed.
      safeOutputFile nav(filNav.data(), "", failedToWriteRunsFile);
      pCP->pNavigation_ = nav.pFile();
      fprintf(nav.pFile(), "TITLE: runs fixed\n");
      try {
        for (int c = 0; c < pAssembly->nNumContigs(); ++c) pAssembly->pGetContig(c)->fixRunsInConsensus();
      } catch (...) {
        pCP->pNavigation_ = nullptr;
        throw;
      }
      pCP->pNavigation_ = nullptr;
      // The committed name can differ from filNav as first made, so the list below names the file
      // actually written.
      filNav = FileName(soCommitUnderFreeDatedName(nav, soStem, tNow, ".nav"));
    }
    safeOutputFile fof("navFileForFixingRuns.fof", "", failedToWriteRunsFile);
    fof.write((filNav + "\n").data());
    fof.commit();
    printf("see %s\n", filNav.data());
    fflush(stdout);
  }
}

void autoEdit::makeFakeRead() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  FILE* pOut = pRunOutput();
  const RWCString soName1 = pCP->soAutoEditMakeFakeReadFromRead1_, soName2 = pCP->soAutoEditMakeFakeReadFromRead2_;
  LocatedFragment* p1 = pAssembly->pGetLocatedFragmentByName(soName1);
  LocatedFragment* p2 = pAssembly->pGetLocatedFragmentByName(soName2);
  // A missing read, reads in different contigs or reads that do not overlap are reported and the
  // step is skipped without an error, so the run still goes on to save.
  if (!p1 || !p2) {
    fprintf(pOut, "fatal: read %s doesn't exist in assembly\n", (!p1 ? soName1 : soName2).data());
    return;
  }
  if (p1->pContig_ != p2->pContig_) {
    fprintf(pOut, "fatal: read %s is in contig %s but read %s is in contig %s--must be in the same contig\n",
            soName1.data(), p1->pContig_->soName_.data(), soName2.data(), p2->pContig_->soName_.data());
    return;
  }
  const int s1 = p1->nGetAlignStart(), e1 = p1->nGetAlignEnd(), s2 = p2->nGetAlignStart(), e2 = p2->nGetAlignEnd();
  // For example, 10..50 and 40..90 overlap, while 10..50 and 60..90 do not, since 60 > 50.
  if (s1 > e2 || s2 > e1) {
    fprintf(pOut, "fatal:  reads %s and %s do not overlap\n", soName1.data(), soName2.data());
    return;
  }
  // a name no read of the assembly has, and a phd file version not taken
  const RWCString soBase = pCP->soAutoEditMakeFakeReadName_;
  RWCString soName = soBase;
  // Candidates run base, base_2, base_3 and so on, until no read has the name.
  for (int n = 2; pAssembly->pGetLocatedFragmentByName(soName); ++n) soName = soBase + "_" + RWCString(long(n));
  if (soName != soBase)
    fprintf(pOut, "a read %s is in the assembly already, so the fake read is %s\n", soBase.data(), soName.data());
  Contig* pContig = p1->pContig_;
  // The fake read spans both reads: for 10..50 and 40..90 it covers 10..90, which is 81 positions,
  // each with point position 0.
  const int nStart = std::min(s1, s2), nEnd = std::max(e1, e2);
  LocatedFragment* pFake = new LocatedFragment(soName, false, pContig, nStart);
  pFake->createPointPosArray(true, 0, (unsigned long)(nEnd - nStart + 1), false);
  for (int p = nStart; p <= nEnd; ++p) {
    const bool bIn1 = p >= s1 && p <= e1, bIn2 = p >= s2 && p <= e2;
    Ntide nt;
    if (bIn1 && !bIn2)
      nt = p1->ntGetFragFromConsPos(p);
    else if (bIn2 && !bIn1)
      nt = p2->ntGetFragFromConsPos(p);
    else {
      const Ntide nt1 = p1->ntGetFragFromConsPos(p), nt2 = p2->ntGetFragFromConsPos(p);
      // Where both reads cover a position, read 1's base is taken only when its quality is
      // strictly higher, so ties go to read 2.
      nt = nCountedQuality(nt2.ucGetQuality()) < nCountedQuality(nt1.ucGetQuality()) ? nt1 : nt2;
    }
    pFake->appendNtide(nt);
    pFake->appendPointPos(0);
  }
  // No quality clip and no high-quality segment are recorded, and the alignment clip covers the
  // whole read.
  pFake->nQualityClipStart_ = pFake->nQualityClipEnd_ = -1;
  pFake->nAlignClipStart_ = nStart;
  pFake->nAlignClipEnd_ = nStart + pFake->length() - 1;
  pFake->bNoHighQualitySegment_ = true;
  pContig->addLocatedFragment(pFake);
  // The contig's longest-read value is raised to the fake read's length when the fake read is
  // longer.
  if (pFake->length() > pContig->nLongestReadInLeftEndList_) pContig->nLongestReadInLeftEndList_ = pFake->length();
  int nVersion = 1;
  struct stat st;
  while (stat((soModelPhdDirectory() + "/" + soName + ".phd." + RWCString(long(nVersion))).data(), &st) == 0) ++nVersion;
  pFake->nVersion_ = nVersion;
  pFake->soPHDFilename_ = soName + ".phd." + RWCString(long(nVersion));
  pFake->soChromatFilename_ = "no_chromat";
  const time_t tNow = time(nullptr);
  char szTime[64];
  ctime_r(&tNow, szTime);
  RWCString soTime(szTime);
  // ctime_r ends its text with a newline, which is stripped before the text becomes the phd time
  // stamp.
  soTime.stripTrailingWhitespaceFast();
  pFake->soPHDTimeStamp_ = soTime;
  (new wholeReadItem(pFake, "fake", "sorvel", soGetDateTime(2), ""))->appendThyself();
  pFake->writePHD(pFake->soPHDFilename_);
  // The name-sorted read list is marked out of date, and the assembly and contig are marked
  // changed, so later lookups and the save see the fake read.
  pAssembly->setReadsSortedByReadNameOutOfDate();
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  pAssembly->bChanged_ = true;
  pContig->setChanged();

  // The FASTA file holds the unpadded bases, 50 to a line: 120 unpadded bases give lines of 50, 50
  // and 20, then the final newline.
  const RWCString soFasta = pCP->filAutoEditMakeFakeReadFastaFilename_;
  FILE* pFasta = fopen(soFasta.data(), "w");
  if (!pFasta) throw InputDataError("couldn't open file " + soFasta + " for write");
  fprintf(pFasta, ">%s\n", soName.data());
  int nOnLine = 0;
  for (int n = 1; n <= pFake->length(); ++n) {
    const char c = (*pFake)[n].cGetBase();
    if (c == '*') continue;
    if (nOnLine == 50) {
      fputc('\n', pFasta);
      nOnLine = 0;
    }
    fputc(c, pFasta);
    ++nOnLine;
  }
  fputc('\n', pFasta);
  const bool bWritten = !ferror(pFasta);
  // A write error or a failed close is reported with the same message as a failed open.
  if (fclose(pFasta) != 0 || !bWritten) throw InputDataError("couldn't open file " + soFasta + " for write");
}

// Joins the secondary assembly's contig to the primary one along a read present in both. The two
// copies are padded to the same column layout, every other read of the secondary contig is moved
// over by the offset between them, and the primary copy is then removed.
void autoEdit::mergeAssembly() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  Assembly* pPrimary = SorVel::pGlobalSorVel_->pAssembly_;
  const RWCString soName = pCP->soAutoEditMakeFakeReadName_;
  const RWCString soSecondary = pCP->filAutoEditSecondaryAceFile_;
  pMergedSecondaryAssembly = new Assembly(soSecondary.data(), false, false);
  Assembly* pSecondary = pMergedSecondaryAssembly;
  // The primary assembly is made current right after the secondary one is loaded, for the lookups
  // and moves that follow.
  Assembly::setCurrentAssembly(pPrimary);
  LocatedFragment* pFwdRev = pSecondary->pGetLocatedFragmentByName(soName);
  if (!pFwdRev) throw InputDataError("read " + soName + " cannot be found in assembly " + soSecondary);
  LocatedFragment* pOther = pPrimary->pGetLocatedFragmentByName(soName);
  if (!pOther) throwFailedAssertion("autoEdit.cpp", __LINE__, "pFakeReadAmongOtherSpecies");
  // The secondary copy gets a 2 appended, so the two copies no longer share a name once its contig
  // is listed in the primary assembly.
  pFwdRev->soName_ += "2";
  Contig* pSecondContig = pFwdRev->pContig_;
  // The copies must lie in different contigs and have the same unpadded length, since the pad
  // tables below index both of them base by base.
  if (pOther->pContig_ == pSecondContig)
    throwFailedAssertion("autoEdit.cpp", __LINE__,
                         "pFakeReadAmongOtherSpecies->pGetContig() != pFakeReadAmongFwdRevPair->pGetContig()");
  const int nUnpaddedLength = pOther->nGetUnpaddedSeqLength();
  if (nUnpaddedLength != pFwdRev->nGetUnpaddedSeqLength())
    throwFailedAssertion("autoEdit.cpp", __LINE__, "nUnpaddedLength == pFakeReadAmongFwdRevPair->nGetUnpaddedSeqLength()");
  // the contig changes owner: the secondary assembly no longer lists it (it
  // goes with the primary one's list), so that no list outlives it
  pSecondary->removeContig(pSecondContig);
  pPrimary->addContig(pSecondContig);
  std::cerr << "contigs in primary assembly now: " << pPrimary->nNumContigs() << std::endl;
  for (int i = 0; i < pPrimary->nNumContigs(); ++i)
    std::cerr << "contig " << i << " " << pPrimary->pGetContig(i)->soName_.data() << std::endl;
  pPrimary->bChanged_ = true;

  // a[u] is the number of pads just before the u-th unpadded base, with a[0] unused; for A**CG*T
  // it holds 0, 2, 0, 1, and pads after the last base are not counted.
  auto padsBefore = [&](const LocatedFragment* p) {
    std::vector<int> a(size_t(nUnpaddedLength) + 1, 0);
    int nPads = 0, u = 0;
    for (int n = 1; n <= p->length(); ++n) {
      if ((*p)[n].bIsPad()) {
        ++nPads;
      } else {
        a[size_t(++u)] = nPads;
        nPads = 0;
      }
    }
    return a;
  };
  const std::vector<int> aOther = padsBefore(pOther), aFwdRev = padsBefore(pFwdRev);
  // Walks the read's bases from its aligned end leftward. Wherever the other copy has more pads
  // before base u, that many pad columns are inserted at the base. Going right to left leaves the
  // positions still to visit unshifted, and after both calls the two copies line up column by
  // column.
  auto padContig = [&](LocatedFragment* pRead, const std::vector<int>& aThis, const std::vector<int>& aThat) {
    int u = nUnpaddedLength;
    for (int p = pRead->nGetAlignEnd(); p >= pRead->nGetAlignStart() && u >= 1; --p) {
      if (pRead->ntGetFragFromConsPos(p).bIsPad()) continue;
      for (int d = aThat[size_t(u)] - aThis[size_t(u)]; d > 0; --d) pRead->pContig_->insertColOfPads(p);
      --u;
    }
  };
  padContig(pOther, aOther, aFwdRev);
  padContig(pFwdRev, aFwdRev, aOther);
  // Computed after the padding: with the primary copy starting at 500 and the secondary one at
  // 120, each moved read shifts by 380.
  const int nOffset = pOther->nGetAlignStart() - pFwdRev->nGetAlignStart();
  Contig* pPrimaryContig = pOther->pContig_;
  std::vector<LocatedFragment*> aMoving;
  // The reads to move are gathered first, leaving out the secondary copy, so the moves do not run
  // while the loop walks a list they may change.
  for (int n = 0; n < pSecondContig->nGetNumberOfFragsInContig(); ++n)
    if (pSecondContig->pLocatedFragmentGet(n) != pFwdRev) aMoving.push_back(pSecondContig->pLocatedFragmentGet(n));
  for (LocatedFragment* p : aMoving) p->moveReadAndReadTagsToNewContig(pPrimaryContig, nOffset);
  delete pSecondContig;
  pPrimaryContig->updateFirstAndLastDisplayableContigPos();
  pPrimaryContig->setChanged();
  RWTPtrOrderedVector<LocatedFragment> aRemove(1, "fake read");
  // The primary copy is taken out through the remove-reads operation, with no dialog.
  aRemove.append(pOther);
  removeReadsWithoutDialog(aRemove);
  pPrimary->setReadsSortedByReadNameOutOfDate();
  pPrimary->setNumberOfReadsInAssemblyAccurate();
}

void autoEdit::saveAssembly() {
  // A given name is renumbered too, since only the directory's highest version counts: if
  // proj.ace.7 is asked for and proj.ace.1 to 3 are present, the assembly is saved as proj.ace.4.
  if (filNewAceFile_.isNull()) filNewAceFile_ = filAceFile_.filGetNextVersion();
  filNewAceFile_ = filNextFreeVersionInItsDirectory(filNewAceFile_);
  fprintf(pRunOutput(), "writing new ace file %s\n", filNewAceFile_.data());
  fflush(pRunOutput());
  saveAssemblyOfBatchRun(SorVel::pGlobalSorVel_->pAssembly_, filNewAceFile_);
}
