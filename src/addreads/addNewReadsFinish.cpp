// The add-reads engine after placing: reads that did not align, consensus
// qualities where reads were added, the report and the navigation file.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

#include "addNewReads.h"
#include "assembly.h"
#include "contig.h"
#include "datedOutputs.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "readPHD.h"
#include "safeOutputFile.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {
// Source name used in the messages of failed assertions in this file.
const char szSource[] = "addNewReadsFinish.cpp";
}

// The base caller's calls of a new read from its own phd file (the version
// its phd file name gives) in the phd directory, complemented when the read is.
void readCallsOfNewReadFromItsPhdFile(LocatedFragment* pLocFrag) {
  // For example, a read whose soPHDFilename_ is "abc.phd.2" is read from that file in the model's
  // phd directory.
  const FileName filPhd(soModelPhdDirectory() + "/" + pLocFrag->soPHDFilename_);
  const int nRoom = nReadPHDFileForSize(filPhd);
  // The arrays get at least one element, so data() has storage to give even when the size found is
  // zero or negative.
  std::vector<char> aBases(size_t(nRoom > 0 ? nRoom : 1), 0);
  std::vector<int> aQualities(aBases.size(), 0), aPeaks(aBases.size(), 0);
  std::unique_ptr<Sequence> pCalls(new Sequence());
  bool bMaxGiven = false;
  int nBasesRead = 0;
  readPHDFileAndMaybeComplement(filPhd, pLocFrag->bComplemented_, pLocFrag, nRoom, aBases.data(), aQualities.data(),
                                aPeaks.data(), pLocFrag->soPHDTimeStamp_, pLocFrag->soABIThumbprint_,
                                pLocFrag->soOmbryVersion_, pLocFrag->soCallMethod_, pLocFrag->soChemistry_,
                                pLocFrag->soDye_, pCalls->nTraceArrayMinIndex_, pCalls->nTraceArrayMaxIndex_,
                                bMaxGiven, pLocFrag->nQualityLevels_, nBasesRead, true);
  // The point position array is sized by the number of bases actually read.
  pCalls->createPointPosArray(bMaxGiven, pCalls->nTraceArrayMaxIndex_, (unsigned long)nBasesRead, false);
  pCalls->resize(size_t(nBasesRead));
  for (int i = 0; i < nBasesRead; ++i) {
    // Each quality must lie in 0..ucQualityMax before it is narrowed to unsigned char. On a bad
    // value the new Sequence is freed by its unique_ptr and the read keeps its old calls.
    if (aQualities[size_t(i)] < 0 || aQualities[size_t(i)] > ucQualityMax)
      throw InputDataError(RWCString("quality ") + RWCString(long(aQualities[size_t(i)])) +
                           " out of range in phd file " + filPhd);
    // Bases are stored in lower case.
    pCalls->appendNtide(Ntide((char)tolower((unsigned char)aBases[size_t(i)]), (unsigned char)aQualities[size_t(i)]));
    pCalls->appendPointPos(aPeaks[size_t(i)]);
  }
  // The old calls are replaced only after every base has passed, and the read takes ownership of
  // the new Sequence.
  delete pLocFrag->pSeqOmbryCalledBases_;
  pLocFrag->pSeqOmbryCalledBases_ = pCalls.release();
  pLocFrag->nTraceArrayMinIndex_ = pLocFrag->pSeqOmbryCalledBases_->nTraceArrayMinIndex_;
  pLocFrag->nTraceArrayMaxIndex_ = pLocFrag->pSeqOmbryCalledBases_->nTraceArrayMaxIndex_;
  pLocFrag->bPHDHasTraceArrayIndexes_ = bMaxGiven;
  pLocFrag->bPHDRead_ = true;
}

// Every listed name without an alignment record becomes a contig of its own; placeReadsOfTheEditor
// calls this only when bPutReadsThatDidNotAlignIntoTheirOwnContigs_ is set.
void addNewReads::makeReadsThatDidNotAlignIntoTheirOwnContigs() {
  for (int n = 0; n < aTryingToAddTheseReads_.length(); ++n) {
    const RWCString soName = aTryingToAddTheseReads_[size_t(n)];
    if (!bWasThisReadAdded(soName)) makeThisReadIntoItsOwnContig(soName, nullptr);
  }
}

bool addNewReads::bWasThisReadAdded(const RWCString& soReadName) {
  // every record is named in the index of records by read name
  return aRecordByReadName_.count(std::string(soReadName.data())) > 0;
}

void addNewReads::makeThisReadIntoItsOwnContig(const RWCString& soReadName, LocatedFragment* pLocFrag) {
  Assembly* pAssembly = pGetAssembly();
  const RWCString soContigName = pAssembly->soGetNewContigName();
  // The unique_ptr frees the contig on a throw or the early return that come before addContig.
  std::unique_ptr<Contig> pContig(new Contig((char*)soContigName.data(), 1, 1, false, pAssembly));
  // until it joins the assembly, a contig dropped on the way leaves no trace there
  pContig->pAssembly_ = nullptr;
  LocatedFragment* pRead = pLocFrag;
  std::unique_ptr<LocatedFragment> pOwnRead;
  // In nAddNewReads2 mode the caller supplies the read and keeps it, so it must not be null. In
  // the other modes a read is made here from the listed name and its phd file.
  if (nMode_ == nAddNewReads2) {
    if (!pRead) throwFailedAssertion(szSource, __LINE__, "pLocFrag");
    pRead->pContig_ = pContig.get();
    pRead->nAlignStart_ = 1;
  } else {
    // pOwnRead frees this read if reading its phd file throws or it turns out to have no bases.
    pOwnRead.reset(new LocatedFragment(soReadName, false, pContig.get(), 1));
    pRead = pOwnRead.get();
    int nVersion = 1;
    auto it = aPhdVersionOfListedRead_.find(std::string(soReadName.data()));
    if (it != aPhdVersionOfListedRead_.end()) nVersion = it->second;
    // The phd version comes from the list when a phd file name was given there, for example
    // "abc.phd.3"; otherwise it is 1.
    pRead->soPHDFilename_ = soReadName + ".phd." + RWCString(long(nVersion));
    pRead->soChromatFilename_ = soReadName;
    pRead->nVersion_ = nVersion;
    readCallsOfNewReadFromItsPhdFile(pRead);
  }
  const Sequence* pC = pRead->pSeqOmbryCalledBases_;
  // A read without bases is reported and its contig is dropped. A read made here is freed, while a
  // caller's read is only detached from the contig.
  if (!pC || pC->length() == 0) {
    modelPopupErrorMessage("read " + soReadName + " doesn't have any bases");
    pRead->pContig_ = nullptr;
    return;
  }
  // The contig is exactly as long as the read, so the read covers positions 1..N of it.
  const int N = pC->length();
  pContig->resize(size_t(N));
  pAssembly->addContig(pContig.get());
  Contig* pNewContig = pContig.release();
  // The callback is optional and is called only when it is set.
  if (getModelServices().pfnNoteNewContigName) getModelServices().pfnNoteNewContigName(soContigName);
  pRead->nCurrentLength_ = 0;
  pRead->resize(size_t(N));
  // Peak positions are copied unless cWhichPeakPositionsAreUsed_ of the calls is 'n'.
  const bool bPeaks = pC->cWhichPeakPositionsAreUsed_ != 'n';
  // Room is reserved for 10% more positions than bases, for example 1100 for 1000 bases.
  if (bPeaks) pRead->createPointPosArray2(pC->cWhichPeakPositionsAreUsed_, (unsigned long)(N * 1.1), false);
  // Sequences are indexed from 1, so positions 1..N are copied into both the read and the contig.
  for (int i = 1; i <= N; ++i) {
    pRead->appendNtide((*pC)[i]);
    pNewContig->appendNtide((*pC)[i]);
    if (bPeaks) pRead->appendPointPos(pC->nGetPointPos(i));
  }
  // The whole read is both its alignment clip range and its quality clip range.
  pRead->nAlignClipStart_ = pRead->nQualityClipStart_ = 1;
  pRead->nAlignClipEnd_ = pRead->nQualityClipEnd_ = N;
  pRead->bNoHighQualitySegment_ = false;
  pRead->bWholeReadUnaligned_ = false;
  pNewContig->addLocatedFragment(pRead);
  // a base segment, so that the contig is complete in the ace file
  pNewContig->baseSegArray_.insert(new BaseSegment(pRead, 1, N));
  pNewContig->updateLastDisplayableContigPos();
  // The position arrays are rebuilt after all bases are in the contig.
  pNewContig->setUnpaddedPositionsArray();
  pNewContig->setPaddedPositionsArray();
  pNewContig->setChanged();
  // Released only once the contig holds the read, so an earlier throw still frees it.
  pOwnRead.release();
  // Kept for tellUserAllAboutIt2, which lists these reads among those added.
  aLocatedFragmentsThatDidNotAlign_.append(pRead);
  // A new read name means the name-sorted list of reads must be rebuilt.
  pAssembly->setReadsSortedByReadNameOutOfDate();
}

void addNewReads::updateFirstAndLastDisplayableContigPositions() {
  Assembly* pAssembly = pGetAssembly();
  // Every contig of the assembly is updated, not only those that received reads.
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) pAssembly->pGetContig(n)->updateFirstAndLastDisplayableContigPos();
}

namespace {
// Orders by contig name, then by left end; the result of strcmp is reduced to -1 or 1.
int nCompareContigIntervals(const contigInterval* p1, const contigInterval* p2) {
  const int nNames = strcmp(p1->pContig_->soName_.data(), p2->pContig_->soName_.data());
  if (nNames != 0) return nNames < 0 ? -1 : 1;
  if (p1->nConsPosLeft_ != p2->nConsPosLeft_) return p1->nConsPosLeft_ < p2->nConsPosLeft_ ? -1 : 1;
  return 0;
}
// Ends are inclusive: on the same contig [5,10] and [10,20] intersect, while [5,10] and [11,20] do
// not, so adjacent intervals stay separate.
bool bContigIntervalsIntersect(const contigInterval* p1, const contigInterval* p2) {
  return p1->pContig_ == p2->pContig_ && p1->nConsPosLeft_ <= p2->nConsPosRight_ &&
         p2->nConsPosLeft_ <= p1->nConsPosRight_;
}
// Progress is shown for each interval below 40, then every 10th up to 99, every 100th up to 999,
// every 1000th up to 9999, and every 20000th after that. For example 50 is shown and 55 is not.
bool bShowIntervalProgress(int i) {
  return i < 40 || (i <= 99 && i % 10 == 0) || (i <= 999 && i % 100 == 0) || (i <= 9999 && i % 1000 == 0) ||
         i % 20000 == 0;
}
}  // namespace

void addNewReads::recalculateConsensusQualityValues() {
  std::cerr << "recalculating consensus quality values..." << std::endl;
  // Makes room for the intervals of this call, which are appended after any kept from earlier
  // calls.
  aContigIntervals_.increaseButNotDecreaseMaxLength(size_t(aContigIntervals_.length() + aTrindleInfoForReads_.length()));
  std::vector<contigInterval*> a;
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) {
    const trindleInfoForRead* pRecord = aTrindleInfoForReads_[n];
    // An alignment flagged to be ignored gives no interval.
    if (pRecord->bIgnoreThisAlignment_) continue;
    const LocatedFragment* pRead = pRecord->pLocFrag_;
    a.push_back(new contigInterval(pRead->pContig_, pRead->nAlignClipStart_, pRead->nAlignClipEnd_));
  }
  // After sorting, the intervals that overlap on one contig lie next to each other, which the
  // single merging pass below relies on.
  std::stable_sort(a.begin(), a.end(),
                   [](const contigInterval* p1, const contigInterval* p2) { return nCompareContigIntervals(p1, p2) < 0; });
  // Only the intervals appended in this call, nFirst..nLast, are merged and recalculated.
  const int nFirst = aContigIntervals_.length();
  for (contigInterval* p : a) aContigIntervals_.append(p);
  const int nLast = aContigIntervals_.length() - 1;

  // merging: every column of a contig is recalculated at most once
  auto nextInUse = [&](int& i) {
    // Moves the index to the next interval still in use and returns true once it has passed nLast.
    do ++i;
    while (i <= nLast && !aContigIntervals_[i]->bInUse_);
    return i > nLast;
  };
  // With fewer than two new intervals there is nothing to merge.
  if (nLast - nFirst >= 1) {
    int i = nFirst, j = nFirst + 1;
    for (;;) {
      contigInterval* pI = aContigIntervals_[i];
      contigInterval* pJ = aContigIntervals_[j];
      if (!pI->bInUse_ || !pJ->bInUse_) throwFailedAssertion(szSource, __LINE__, "bInUse_");
      // For example, the sorted intervals [1,50], [40,90] and [100,120] on one contig become
      // [1,90] plus [100,120], with [40,90] marked unused. Because the left ends only grow, the
      // first j that misses i means no later interval can reach i.
      if (bContigIntervalsIntersect(pI, pJ)) {
        pI->nConsPosLeft_ = std::min(pI->nConsPosLeft_, pJ->nConsPosLeft_);
        pI->nConsPosRight_ = std::max(pI->nConsPosRight_, pJ->nConsPosRight_);
        pJ->bInUse_ = false;
        if (nextInUse(j)) break;
      } else {
        // With no overlap, i moves to the next interval in use, which is j, since everything
        // between them was marked unused, and j moves on past it.
        if (nextInUse(i)) break;
        j = i;
        if (nextInUse(j)) break;
      }
    }
  }
  // The reported total is the index of the last interval counted from 0.
  const int nCount = nLast - nFirst;
  for (int i = nFirst; i <= nLast; ++i) {
    if (bShowIntervalProgress(i - nFirst))
      std::cerr << "now recalculating consensus qualities for interval " << soAddCommas(i - nFirst).data() << " out of "
                << soAddCommas(nCount).data() << std::endl;
    contigInterval* p = aContigIntervals_[i];
    // a read may reach past the consensus: only consensus columns are recalculated
    const int nLeft = std::max(p->nConsPosLeft_, 1), nRight = std::min(p->nConsPosRight_, p->pContig_->length());
    // Intervals lying wholly outside the consensus, and intervals merged away, are skipped.
    if (p->bInUse_ && nLeft <= nRight) p->pContig_->recalculateConsensusQualitiesAndChange(nLeft, nRight);
  }
  std::cerr << "done" << std::endl;
}

// Compares a sorted copy so that equal names sit side by side; the first pair in sorted order is
// the one reported.
bool addNewReads::bAreThereAnyDuplicates(RWCString& soMessage) {
  std::vector<std::string> a;
  for (int n = 0; n < aTryingToAddTheseReads_.length(); ++n) a.push_back(aTryingToAddTheseReads_[size_t(n)].data());
  std::sort(a.begin(), a.end());
  for (size_t n = 1; n < a.size(); ++n) {
    if (a[n] == a[n - 1]) {
      soMessage = RWCString("Fatal:  Bad boy!\nYou are trying to add 2 copies of read ") + a[n].c_str();
      if (!filFileOfReadNames_.isNull()) soMessage += " in file " + filFileOfReadNames_;
      return true;
    }
  }
  return false;
}

void addNewReads::tellUserAllAboutIt2(RWCString& soReport) {
  std::vector<trindleInfoForRead*> aRecords;
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) aRecords.push_back(aTrindleInfoForReads_[n]);
  // The records are sorted by their own operator< and written back in that order, so
  // createNavigationFile later sees the same order.
  std::stable_sort(aRecords.begin(), aRecords.end(),
                   [](const trindleInfoForRead* p1, const trindleInfoForRead* p2) { return *p1 < *p2; });
  for (size_t n = 0; n < aRecords.size(); ++n) aTrindleInfoForReads_[n] = aRecords[n];
  // Names of the reads that have an alignment record.
  std::set<std::string> aAdded;
  for (const trindleInfoForRead* p : aRecords) aAdded.insert(p->soGetReadName().data());

  std::vector<std::string> aNames;
  for (int n = 0; n < aTryingToAddTheseReads_.length(); ++n) aNames.push_back(aTryingToAddTheseReads_[size_t(n)].data());
  std::stable_sort(aNames.begin(), aNames.end());
  // The listed reads that went into contigs of their own because they did
  // not align were added too (the list holds those of earlier lists as
  // well), in read-name order.
  const std::set<std::string> aListed(aNames.begin(), aNames.end());
  std::vector<LocatedFragment*> aOwnContig;
  for (int n = 0; n < aLocatedFragmentsThatDidNotAlign_.length(); ++n) {
    LocatedFragment* pRead = aLocatedFragmentsThatDidNotAlign_[size_t(n)];
    const std::string soName = pRead->soName_.data();
    // A read counts only if it still has a contig (a read without bases was detached), is on the
    // list and has no alignment record.
    if (pRead->pContig_ && aListed.count(soName) && !aAdded.count(soName)) aOwnContig.push_back(pRead);
  }
  std::stable_sort(aOwnContig.begin(), aOwnContig.end(), [](const LocatedFragment* p1, const LocatedFragment* p2) {
    return std::strcmp(p1->soName_.data(), p2->soName_.data()) < 0;
  });
  for (const LocatedFragment* p : aOwnContig) aAdded.insert(p->soName_.data());
  const size_t nAddedLines = aRecords.size() + aOwnContig.size();
  // Reserves about 100 characters for each added line, plus room for the headers.
  soReport.increaseMaxLengthIfNecessary(size_t(100) * nAddedLines + 200);
  std::vector<std::string> aNotAdded;
  // aNames is sorted, so the back() test drops repeated names from the list of reads not added.
  for (const std::string& so : aNames)
    if (!aAdded.count(so) && (aNotAdded.empty() || aNotAdded.back() != so)) aNotAdded.push_back(so);
  // Three cases: every name was added; nothing was added, in which case every listed name is
  // printed, repeats included; or only some were added, in which case the missing ones are listed.
  if (aNotAdded.empty()) {
    soReport += "All reads were successfully added\n";
  } else if (nAddedLines == 0) {
    soReport += "No reads could be entered at all:\n";
    for (const std::string& so : aNames) soReport += RWCString("    ") + so.c_str() + "\n";
  } else {
    soReport += "The following " + RWCString(long(aNotAdded.size())) + " reads could not be entered:\n";
    for (const std::string& so : aNotAdded) soReport += RWCString(so.c_str()) + "\n";
  }
  soReport += "\n";
  if (nAddedLines > 0) {
    soReport.appendFormat("The following %d  read(s) were added:\n", int(nAddedLines));
    soReport += "                                        start      end\n";
    soReport += "                                          pos      pos\n";
    soReport += "\n\n";
    auto addLine = [&](LocatedFragment* pRead) {
      // Contig positions are written unpadded.
      soReport.appendFormat("%-20s %-15s %8d %8d\n", pRead->soName_.data(), pRead->pContig_->soName_.data(),
                            pRead->nGetAlignStartUnpadded(), pRead->nGetAlignEndUnpadded());
    };
    // both lists in read-name order, merged
    size_t nOwn = 0;
    // For example, records "b" and "d" with own-contig reads "a", "c" and "e" are written as a, b,
    // c, d, e.
    for (trindleInfoForRead* p : aRecords) {
      for (; nOwn < aOwnContig.size() &&
             std::strcmp(aOwnContig[nOwn]->soName_.data(), p->pLocFrag_->soName_.data()) < 0;
           ++nOwn)
        addLine(aOwnContig[nOwn]);
      addLine(p->pLocFrag_);
    }
    for (; nOwn < aOwnContig.size(); ++nOwn) addLine(aOwnContig[nOwn]);
  }
}

void addNewReads::createNavigationFile() {
  // The base name joins the project stem of the ace file and the current time, and ends in ".nav".
  const RWCString soStem = FileName(pGetAssembly()->soAceFileName_).soGetProjectFromAceFilename();
  const time_t tNow = time(nullptr);
  FileName filNav(soDatedBase(soStem, tNow, 1) + ".nav");
  // the navigation file first, then the list that names it: each appears
  // only once it is whole, the first under a name no run of the same
  // second has taken
  try {
    safeOutputFile nav(filNav.data(), ("could not write " + filNav).data());
    // Every fprintf must write at least one character. bOk gathers this over all writes and is
    // checked once, after the loop.
    bool bOk = fprintf(nav.pFile(), "TITLE: %d reads added\n\n", aTrindleInfoForReads_.length()) > 0;
    for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) {
      LocatedFragment* pRead = aTrindleInfoForReads_[n]->pLocFrag_;
      int nPadded = 0;
      // An uncomplemented read is marked at the left end of its high-quality range, or of its
      // alignment when it has none; a complemented read is marked at the right end.
      if (!pRead->bComplemented_)
        nPadded = pRead->bNoHighQualitySegment_ ? pRead->nGetAlignStart() : pRead->nQualityClipStart_;
      else
        nPadded = pRead->bNoHighQualitySegment_ ? pRead->nGetAlignEnd() : pRead->nQualityClipEnd_;
      // The padded position is turned into an unpadded consensus position, and the region is that
      // single position.
      const int nUnpadded = pRead->pContig_->nUnpaddedIndex(nPadded);
      bOk = fprintf(nav.pFile(),
                    "BEGIN_REGION\nTYPE: READ\nCONTIG: %s\nREAD: %s\nUNPADDED_CONS_POS: %d %d\nCOMMENT: Successfully "
                    "added read\nEND_REGION\n\n",
                    pRead->pContig_->soName_.data(), pRead->soName_.data(), nUnpadded, nUnpadded) > 0 &&
            bOk;
    }
    // Throws before the commit, into the handler below.
    if (!bOk) throw SysRequestFailed("could not write " + filNav, true);
    // filNav becomes the name the file was committed under, which the list then names.
    filNav = FileName(soCommitUnderFreeDatedName(nav, soStem, tNow, ".nav"));
  } catch (const SysRequestFailed&) {
    // The text of errno is taken when the exception is handled.
    modelPopupErrorMessage("could not write " + filNav + " due to " + soGetErrno());
    return;
  }
  try {
    // The list is written in the current directory, only after the navigation file exists.
    safeOutputFile fof("navFileForAddedReads.fof", "could not write navFileForAddedReads.fof");
    fof.write((filNav + "\n").data());
    fof.commit();
  } catch (const SysRequestFailed&) {
    modelPopupErrorMessage("could not write navFileForAddedReads.fof due to " + soGetErrno());
    return;
  }
  // Printed only when both files were written.
  std::cerr << "see " << filNav.data() << std::endl;
}
