// The add-reads engine: contig ends extended by reassembling their reads
// together with a reference read cut from the end's consensus.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addNewReads.h"
#include "assembly.h"
#include "baseSegment.h"
#include "baseTables.h"
#include "contig.h"
#include "contigEndPair.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "addNewReadsContigEnds.cpp";

// the consensus positions of a read's bases (pads left out), in order
std::vector<int> aColumnsOfBases(const LocatedFragment* pRead) {
  std::vector<int> a;
  for (int i = 1; i <= pRead->length(); ++i)
    if (!(*pRead)[i].bIsPad()) a.push_back(pRead->nGetAlignStart() + i - 1);
  return a;
}

int nBasesWithoutPads(const Sequence* p) {
  int n = 0;
  for (int i = 1; i <= p->length(); ++i)
    if (!(*p)[i].bIsPad()) ++n;
  return n;
}

// The read moved into the contig takes over the earlier read's copy of the
// base caller's calls, and with it their qualities and trace positions, and
// what the earlier read knew of its phd data.
void takeEarlierCalls(LocatedFragment* pMoved, LocatedFragment* pEarlier) {
  Sequence* pCalls = pEarlier->pSeqOmbryCalledBases_;
  pEarlier->pSeqOmbryCalledBases_ = nullptr;
  delete pMoved->pSeqOmbryCalledBases_;
  pMoved->pSeqOmbryCalledBases_ = pCalls;
  if (pMoved->bComplemented_ != pEarlier->bComplemented_) pCalls->complementSequence();
  const bool bPeaks = pCalls->nGetNumberOfPointPositions() == pCalls->length() && pCalls->length() > 0;
  if (bPeaks) pMoved->createPointPosArray2(pCalls->cWhichPeakPositionsAreUsed_, (unsigned long)pMoved->length(), true);
  int k = 0;
  for (int i = 1; i <= pMoved->length(); ++i) {
    if ((*pMoved)[i].bIsPad()) continue;
    ++k;
    (*pMoved)[i].setQuality((*pCalls)[k].ucQuality_);
    if (bPeaks) pMoved->setPointPos(i, pCalls->nGetPointPos(k));
  }
  pMoved->assignQualityAndPeakPositionsToPads(bPeaks);
  pMoved->soPHDFilename_ = pEarlier->soPHDFilename_;
  pMoved->soPhdBallFilename_ = pEarlier->soPhdBallFilename_;
  pMoved->soChromatFilename_ = pEarlier->soChromatFilename_;
  pMoved->soPHDTimeStamp_ = pEarlier->soPHDTimeStamp_;
  pMoved->nVersion_ = pEarlier->nVersion_;
  pMoved->soChemistry_ = pEarlier->soChemistry_;
  pMoved->soDye_ = pEarlier->soDye_;
  pMoved->bPHDRead_ = true;
}

}  // namespace

void addNewReads::fixTrindleOutputCoordinates() {
  for (int n = 0; n < aTrindleInfoForReads_.length(); ++n) {
    trindleInfoForRead* pRecord = aTrindleInfoForReads_[n];
    if (pRecord->bIgnoreThisAlignment_ || !pRecord->pLocFrag_ || !pRecord->pLocFrag_->pContig_) continue;
    contigEndReadList key(pRecord->pLocFrag_->pContig_, nLeftGap);
    auto it = std::lower_bound(aContigEndReadLists_.begin(), aContigEndReadLists_.end(), &key,
                               [](const contigEndReadList* a, const contigEndReadList* b) { return *a < *b; });
    if (it == aContigEndReadLists_.end() || !(**it == key)) continue;
    const int nOffset = (*it)->nOffset_;
    pRecord->nUnpaddedContigStart_ += nOffset;
    pRecord->nUnpaddedContigEnd_ += nOffset;
    for (int i = 0; i < pRecord->nGetNumberOfIndels(); ++i) pRecord->pGetIndel(i)->nUnpaddedContigPos_ += nOffset;
  }
}

void addNewReads::openAceFileAndAlignReads(const FileName& filAceFile, contigEndReadList* pCERL) {
  Contig* pContig = pCERL->pContig_;
  const bool bLeftEnd = pCERL->nWhichEnd_ == nLeftGap;
  fprintf(stderr, "processing %s of %s using ace file %s\n", szEndName(pCERL->nWhichEnd_),
          pContig->soGetName().data(), filAceFile.data());

  // The reassembly is read without phd files: its reads get their
  // qualities from their earlier calls.
  sorvelParameters* pCP = pModelParameters();
  const bool bUsePhdFiles = pCP->bUsePhdFiles_;
  pCP->bUsePhdFiles_ = false;
  std::unique_ptr<Assembly> pReassembly;
  try {
    pReassembly.reset(new Assembly(filAceFile.data(), false, true));
  } catch (...) {
    pCP->bUsePhdFiles_ = bUsePhdFiles;
    throw;
  }
  pCP->bUsePhdFiles_ = bUsePhdFiles;
  struct dropReassembly {
    std::unique_ptr<Assembly>& p;
    ~dropReassembly() {
      if (!p) return;
      for (int n = 0; n < p->nNumContigs(); ++n) p->pGetContig(n)->pAssembly_ = nullptr;
      p.reset();
    }
  } dropIt{pReassembly};

  LocatedFragment* pReference = pReassembly->pGetLocatedFragmentByName(pCERL->soReferenceReadName_);
  if (!pReference || !pReference->pContig_) {
    fprintf(stderr,
            "Error:  %s end of contig %s did not assemble correctly (reference read was not part of the assembly) so "
            "cannot extend this contig end\n",
            bLeftEnd ? "left" : "right", pContig->soGetName().data());
    return;
  }
  Contig* pNew = pReference->pContig_;

  // The earlier read of each read of the reassembly, by name.
  std::map<std::string, trindleInfoForRead*> aRecordOfRead;
  for (int n = 0; n < pCERL->aTrindleInfoForReads_.length(); ++n) {
    trindleInfoForRead* pRecord = pCERL->aTrindleInfoForReads_[n];
    aRecordOfRead[std::string(pRecord->soGetReadName().data())] = pRecord;
  }

  // Everything is checked before anything changes. The reference read, as
  // sent, is the old consensus over its stretch in the contig's orientation.
  const int nUnpaddedLength = pContig->nGetUnpaddedEndIndex();
  if (!(1 <= pCERL->nUnpaddedConsPosStart_ && pCERL->nUnpaddedConsPosStart_ <= pCERL->nUnpaddedConsPosEnd_ &&
        pCERL->nUnpaddedConsPosEnd_ <= nUnpaddedLength))
    throwFailedAssertion(szSource, __LINE__, "the reference read's stretch lies within the contig");
  const int nStretchFromEnd = bLeftEnd ? pCERL->nUnpaddedConsPosStart_ - 1 : nUnpaddedLength - pCERL->nUnpaddedConsPosEnd_;
  if (nStretchFromEnd != 0) throwFailedAssertion(szSource, __LINE__, "the reference read's stretch ends the contig");
  RWCString soSent;
  pContig->appendPartOfUnpaddedConsensus(soSent, false, pCERL->nUnpaddedConsPosStart_, pCERL->nUnpaddedConsPosEnd_);
  // with the end on the right, the reference read lies as sent for a right
  // end and complemented for a left end
  const bool bTurnNew = pReference->bComplemented_ != bLeftEnd;
  std::string soReference;
  for (int i = 1; i <= pReference->length(); ++i)
    if (!(*pReference)[i].bIsPad()) soReference += (char)tolower((unsigned char)(*pReference)[i].cGetBase());
  if (pReference->bComplemented_) {
    // the bases as sent: the read's own orientation
    std::reverse(soReference.begin(), soReference.end());
    for (char& c : soReference) c = cComplementBase(c);
  }
  std::string soSentLower(soSent.data(), (size_t)soSent.length());
  for (char& c : soSentLower) c = (char)tolower((unsigned char)c);
  if (soReference != soSentLower)
    throw InputDataError(
        "the reference read coming from quelp's output doesn't match the read sent to quelp that was part of the "
        "consensus");
  std::set<std::string> aReadsOfTheContig;
  for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n)
    aReadsOfTheContig.insert(std::string(pContig->pLocatedFragmentGet(n)->soGetName().data()));
  for (int n = 0; n < pNew->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pRead = pNew->pLocatedFragmentGet(n);
    if (pRead == pReference) continue;
    // a read may be in a contig only once
    if (aReadsOfTheContig.count(std::string(pRead->soGetName().data())))
      throw InputDataError("read " + pRead->soGetName() + " of " + filAceFile + " is already in contig " +
                           pContig->soGetName());
    auto it = aRecordOfRead.find(std::string(pRead->soGetName().data()));
    if (it == aRecordOfRead.end()) continue;
    const Sequence* pCalls = it->second->pLocFrag_->pSeqOmbryCalledBases_;
    if (pCalls && pCalls->length() != nBasesWithoutPads(pRead))
      throw InputDataError("read " + pRead->soGetName() + " has " + RWCString((long)nBasesWithoutPads(pRead)) +
                           " bases in " + filAceFile + " but " + RWCString((long)pCalls->length()) +
                           " bases were sent to quelp");
  }

  // Both contigs with the end on the right.
  if (bLeftEnd) pContig->complementContig();
  if (bTurnNew) pNew->complementContig();
  pContig->setPaddedPositionsArray();
  const int nStart = bLeftEnd ? nUnpaddedLength - pCERL->nUnpaddedConsPosEnd_ + 1 : pCERL->nUnpaddedConsPosStart_;
  std::vector<int> aOld;
  for (int u = nStart; u <= nUnpaddedLength; ++u) aOld.push_back(pContig->nPaddedIndex(u));
  std::vector<int> aNew = aColumnsOfBases(pReference);
  if (aOld.size() != aNew.size()) throwFailedAssertion(szSource, __LINE__, "aOld.size() == aNew.size()");
  const int m = (int)aOld.size();

  // The pads after each base of the stretch, evened out from the end back,
  // so that the columns still to come stay where they are. Pad columns of
  // the old contig after its last base are matched in the new one.
  const int nTrailingOld = pContig->length() - aOld[size_t(m - 1)];
  int nTrailingNew = 0;
  for (int c = aNew[size_t(m - 1)] + 1; c <= pNew->length() && (*pNew)[c].bIsPad(); ++c) ++nTrailingNew;
  for (int n = nTrailingNew; n < nTrailingOld && aNew[size_t(m - 1)] + 1 <= pNew->length(); ++n)
    pNew->insertColOfPads(aNew[size_t(m - 1)] + 1);
  for (int k = m - 2; k >= 0; --k) {
    const int nPadsOld = aOld[size_t(k + 1)] - aOld[size_t(k)] - 1;
    const int nPadsNew = aNew[size_t(k + 1)] - aNew[size_t(k)] - 1;
    for (int n = nPadsOld; n < nPadsNew; ++n) pContig->insertColOfPads(aOld[size_t(k)] + 1);
    for (int n = nPadsNew; n < nPadsOld; ++n) pNew->insertColOfPads(aNew[size_t(k)] + 1);
  }
  pContig->setPaddedPositionsArray();
  aNew = aColumnsOfBases(pReference);
  const int nLastOld = pContig->nPaddedIndex(nUnpaddedLength);
  const int nOffset = nLastOld - aNew[size_t(m - 1)];
  if (pContig->nPaddedIndex(nStart) - aNew[0] != nOffset)
    throwFailedAssertion(szSource, __LINE__, "the stretch has the same columns in both contigs");

  // The consensus beyond the reference read.
  const int nFirstAppended = pContig->length() - nOffset + 1;
  int nBasesAdded = 0;
  for (int c = nFirstAppended; c <= pNew->length(); ++c) {
    pContig->appendNtide((*pNew)[c]);
    if (!(*pNew)[c].bIsPad()) ++nBasesAdded;
  }
  pCERL->nNumberOfBasesAdded_ = nBasesAdded;
  if (bLeftEnd) pCERL->nOffset_ = nBasesAdded;
  if (pContig->baseSegArray_.length() > 0)
    for (int n = 0; n < pNew->baseSegArray_.length(); ++n) {
      const BaseSegment* pBs = pNew->baseSegArray_[n];
      if (pBs->nEndInConsensus_ < nFirstAppended || pBs->pLocFrag_ == pReference) continue;
      pContig->baseSegArray_.insert(new BaseSegment(pBs->pLocFrag_, std::max(pBs->nStartInConsensus_, nFirstAppended) + nOffset,
                                                    pBs->nEndInConsensus_ + nOffset));
    }

  // The other reads move, each with its earlier calls; their alignments
  // are no longer needed.
  std::vector<LocatedFragment*> aMoving;
  for (int n = 0; n < pNew->nGetNumberOfFragsInContig(); ++n)
    if (pNew->pLocatedFragmentGet(n) != pReference) aMoving.push_back(pNew->pLocatedFragmentGet(n));
  for (LocatedFragment* pRead : aMoving) {
    auto it = aRecordOfRead.find(std::string(pRead->soGetName().data()));
    if (it != aRecordOfRead.end()) {
      if (it->second->pLocFrag_->pSeqOmbryCalledBases_) takeEarlierCalls(pRead, it->second->pLocFrag_);
      it->second->bIgnoreThisAlignment_ = true;
    }
    pRead->moveReadAndReadTagsToNewContig(pContig, nOffset);
  }
  // the reassembly keeps only the reference read, which goes with it
  while (pNew->apLocatedFragment_.length() > 0) pNew->apLocatedFragment_.removeLast();
  pNew->apLocatedFragment_.append(pReference);
  pNew->bReadListsNeedFixing_ = true;
  pCERL->nNumberOfReadsMoved_ = (int)aMoving.size();
  pContig->bReadListsNeedFixing_ = true;
  pContig->fixReadLists();
  pContig->updateFirstAndLastDisplayableContigPos();
  pContig->setUnpaddedPositionsArray();
  pContig->setPaddedPositionsArray();
  if (bLeftEnd) {
    pContig->complementContig();
    pContig->setPaddedPositionsArray();
  }
}
