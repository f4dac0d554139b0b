// Custom-primer candidates: reads primed from the consensus itself, on
// subclone templates or on the whole clone, and the subclone templates a
// primer can be used on.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <unordered_map>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "findPrimerMatchesElsewhere.h"
#include "primerAcceptance.h"
#include "primerScreening.h"
#include "contigFinishing.h"
#include "experiment.h"
#include "modelParameters.h"
#include "orderedWork.h"
#include "pickPrimers.h"
#include "pelorunAssembly.h"
#include "pelorunModelRead.h"
#include "pelorunPrimerServices.h"
#include "primerType.h"
#include "readTypes.h"
#include "rwtvalvector.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "subcloneTemplateQueries.h"
#include "vek_exception.h"

pelorunPrimerServices& getPelorunPrimerServices() {
  // the primer engine's own functions, unless a test puts others in
  static pelorunPrimerServices services = [] {
    pelorunPrimerServices s;
    s.pfnCreatePrimerCandidatesWith3PrimeEnd = createPrimerCandidatesWith3PrimeEnd;
    s.pfnFindShortestAcceptablePrimer = pFindShortestAcceptablePrimer;
    // only whether a primer anneals elsewhere is used, not where
    s.pfnPrimerHasMatchesElsewhere = bPrimerAnnealsElsewhere;
    s.pfnPrimerHasMatchesAgainstSequencesInFile = bPrimerAnnealsToSequencesInFile;
    s.pfnCopyPrimerMatchesFromShorterToLongerPrimers = copyPrimerMatchesFromShorterToLongerPrimers;
    s.pfnWhichPrimersHaveAcceptableMeltingTemp = whichPrimersHaveAcceptableMeltingTemp;
    s.pfnWhichPrimersHaveAcceptableSelfMatch = whichPrimersHaveAcceptableSelfMatch;
    s.pfnCheckPrimersForMononucleotideRepeats = checkPrimersForMononucleotideRepeats;
    s.pfnCheckPrimersForACGT = checkPrimersForACGT;
    return s;
  }();
  return services;
}

namespace {

sorvelParameters* pParameters() { return pModelParameters(); }

void printPrimer(const primerType* p) {
  std::cerr << RWCString(p->pBases_, size_t(p->nPrimerLength_)).data() << " " << p->nUnpaddedStart_ << " to "
            << p->nUnpaddedEnd_ << std::endl;
}

bool bAnyDebugPrimer(Assembly* pAssembly, primerType* p, int n) {
  if (!pAssembly) return false;
  for (int i = 0; i < n; ++i)
    if (bFoundPelorunDebugPrimer(pAssembly, &p[i])) return true;
  return false;
}


}  // namespace

// ---- templates for a primer ----

bool bPreferSelfTemplate(subcloneTTemplate* pSelf, primerType* pPrimer, subcloneTTemplate* pOther) {
  if (pParameters()->bPrimersChooseTemplatesByPositionInsteadOfQuality_) {
    if (pSelf->bHasForwardReversePair_ != pOther->bHasForwardReversePair_) return pSelf->bHasForwardReversePair_;
    if (pPrimer->bTopStrandNotBottomStrand_) return pSelf->nUnpaddedEnd_ > pOther->nUnpaddedEnd_;
    return pSelf->nUnpaddedStart_ <= pOther->nUnpaddedStart_;
  }
  // in quality mode the template whose reads have the lower error rate
  // comes first
  pSelf->calculateErrorRateIfNecessary();
  pOther->calculateErrorRateIfNecessary();
  return pSelf->dErrorRate_ < pOther->dErrorRate_;
}

void tryToAddTemplateToPrimer(subcloneTTemplate* pTemplate, primerType* pPrimer) {
  if (!pParameters()->bPrimersChooseTemplatesByPositionInsteadOfQuality_) pTemplate->calculateErrorRateIfNecessary();
  for (int n = 0; n < 5; ++n) {
    subcloneTTemplate* pHere = pPrimer->pSubcloneTemplates_[n];
    if (!pHere) {
      pPrimer->pSubcloneTemplates_[n] = pTemplate;
      return;
    }
    if (bPreferSelfTemplate(pTemplate, pPrimer, pHere)) {
      for (int m = 4; m > n; --m) pPrimer->pSubcloneTemplates_[m] = pPrimer->pSubcloneTemplates_[m - 1];
      pPrimer->pSubcloneTemplates_[n] = pTemplate;
      return;
    }
  }
}

bool bFindTemplatesForPrimer(Contig* pContig, primerType* pPrimer, unsigned char ucStrandAndChemistry) {
  sorvelParameters* pCP = pParameters();
  const bool bTop = bIsTopStrandRead(ucStrandAndChemistry);
  const int W = pCP->nPrimersWhenChoosingATemplateMinPotentialReadLength_;
  for (subcloneTTemplate*& p : pPrimer->pSubcloneTemplates_) p = nullptr;
  int nLeftLimit, nNeededRight;
  if (bTop) {
    nLeftLimit = pPrimer->nUnpaddedStart_;
    nNeededRight = pPrimer->nUnpaddedStart_ + W;
  } else {
    nLeftLimit = pPrimer->nUnpaddedEnd_ - W;
    nNeededRight = pPrimer->nUnpaddedEnd_;
  }
  RWTPtrOrderedVector<subcloneTTemplate>& aTemplates = pContig->aSubcloneTemplates_;
  // the templates are sorted by left end: jump to the first that can reach
  const int nFirstLeft = nNeededRight - pCP->nPrimersMaxInsertSizeOfASubclone_;
  int nLow = 0, nHigh = aTemplates.length();
  while (nLow < nHigh) {
    const int nMiddle = nLow + (nHigh - nLow) / 2;
    if (aTemplates[nMiddle]->nUnpaddedStart_ < nFirstLeft)
      nLow = nMiddle + 1;
    else
      nHigh = nMiddle;
  }
  for (int n = nLow; n < aTemplates.length() && aTemplates[n]->nUnpaddedStart_ <= nLeftLimit; ++n) {
    subcloneTTemplate* pTemplate = aTemplates[n];
    if (!pTemplate->bOKToUse_ || pTemplate->nUnpaddedEnd_ < nNeededRight) continue;
    if (bTop ? !pTemplate->bTopStrand_ : !pTemplate->bBottomStrand_) continue;
    tryToAddTemplateToPrimer(pTemplate, pPrimer);
  }
  int nFilled = 0;
  while (nFilled < 5 && pPrimer->pSubcloneTemplates_[nFilled]) ++nFilled;
  if (nFilled >= pCP->nPrimersMinNumberOfTemplatesForPrimers_) return true;
  pPrimer->bAcceptable_ = false;
  pPrimer->nWhyNotAcceptable_ = nFilled == 0 ? 8 : 12;
  return false;
}

void installTemplateFindingForPrimers() {
  pfnFindTemplatesForPrimer = [](Contig* pContig, primerType* pPrimer, int nReadCode) {
    return bFindTemplatesForPrimer(pContig, pPrimer, static_cast<unsigned char>(nReadCode));
  };
}

// ---- the search ----

bool contigFinishing::bCustomPrimerQualityTest(int j, bool bTopStrand) {
  const int P = pParameters()->nPrimersMinimumLengthOfAPrimer_;
  const int nFrom = bTopStrand ? j - P : j + 1;
  const int nTo = bTopStrand ? j - 1 : j + P;
  if (nFrom < 1 || nTo > L_) return false;
  contigMatchTablesStruct* pTable = pContig_->pContigMatchTablesTopStrand_;
  const int nMin = pParameters()->nPrimersMinQuality_;
  for (int n = nFrom; n <= nTo; ++n) {
    int nQuality = 0;
    if (pTable && pTable->pQualities_ && n <= pTable->nLength_)
      nQuality = pTable->pQualities_[n - 1];
    else
      nQuality = pContig_->ntGetCons(pContig_->nPaddedIndex(n)).ucGetQuality();
    if (nQuality < nMin) return false;
  }
  return true;
}

void contigFinishing::createExperimentsWithCustomPrimers() {
  pelorunPrimerServices& services = getPelorunPrimerServices();
  if (!services.bInstalled()) return;
  sorvelParameters* pCP = pParameters();
  pCP->setParametersForSequencingPrimersNotPCRPrimers(true);
  const int P = pCP->nPrimersMinimumLengthOfAPrimer_;
  const double dMin = pCP->dPelorunMinNumberOfErrorsFixedByAnExp_;
  errorsFixedReuse reuse(this);
  // A read fixes at most the errors expected now at the bases it covers.
  // The error model does not change while the sites are tried, so one
  // table of running sums bounds every site's read; a site whose read
  // cannot fix enough is passed over before its primer is looked for. The
  // running sums round differently from the read's own sum, hence the
  // margin.
  const int M = pelorunModelRead::pGetRunModel()->nLength();
  const int nErrorsFirst = pUnpaddedErrorProbabilities_.nFirst();
  const int nErrorsLast = pUnpaddedErrorProbabilities_.nLast();
  std::vector<double> aErrorsBefore(size_t(pUnpaddedErrorProbabilities_.length() + 1), 0.0);
  for (int x = nErrorsFirst; x <= nErrorsLast; ++x)
    aErrorsBefore[size_t(x - nErrorsFirst + 1)] = aErrorsBefore[size_t(x - nErrorsFirst)] + pUnpaddedErrorProbabilities_[x];
  // (each running sum is within n rounding units of the total of the
  // table, and so is the read's own sum)
  const double dMargin =
      4.0e-16 * double(aErrorsBefore.size() + size_t(std::max(M, 0))) * std::max(1.0, aErrorsBefore.back());
  auto bReadCanFixEnough = [&](int j, bool bTop) {
    const int nLeft = std::max(bTop ? j : j - M + 1, nErrorsFirst);
    const int nRight = std::min(bTop ? j + M - 1 : j, nErrorsLast);
    if (nLeft > nRight) return dMin <= 0.0;
    return aErrorsBefore[size_t(nRight - nErrorsFirst + 1)] - aErrorsBefore[size_t(nLeft - nErrorsFirst)] + dMargin >=
           dMin;
  };
  // The sites of a strand with a primer are scored together, in one walk
  // over the bases, and then made candidates in their order.
  struct siteWithPrimer {
    int j;
    bool bWholeClone;
    bool bDebug;
    primerType* pPrimer;
  };
  std::vector<siteWithPrimer> aSites;
  std::vector<readToScore> aReads;
  const int H = std::min(5, pCP->nPelorunHowManyTemplatesYouIntendToUseForCustomPrimerSubcloneReactions_);
  // The sites worth a primer on both strands, whose primers are looked for
  // ahead: those of the bottom strand while the top strand's are scored.
  std::vector<primerSite> aSitesToTry;
  size_t aStrandEnds[2] = {0, 0};
  for (int nStrand = 0; nStrand < 2; ++nStrand) {
    const bool bTop = nStrand == 0;
    const int nFirst = bTop ? P + 1 : 0;
    const int nLast = bTop ? L_ - P + 1 : L_ - P;
    for (int j = nFirst; j <= nLast; ++j) {
      if (dGetInitialMaxErrorsFixed2(j, bTop) < dMin) continue;
      if (!bReadCanFixEnough(j, bTop)) continue;
      if (!bCustomPrimerQualityTest(j, bTop)) continue;
      if (pCP->bPelorunAllowWholeCloneReads_) aSitesToTry.push_back(primerSite{j, bTop, true});
      if (pCP->bPelorunAllowCustomPrimerSubcloneReads_) aSitesToTry.push_back(primerSite{j, bTop, false});
    }
    aStrandEnds[nStrand] = aSitesToTry.size();
  }
  std::shared_ptr<primerSearchAhead> pAhead = pLookForPrimersAhead(aSitesToTry, true);
  for (int nStrand = 0; nStrand < 2; ++nStrand) {
    const bool bTop = nStrand == 0;
    const unsigned char ucCode = bTop ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
    aSites.clear();
    aReads.clear();
    auto addSite = [&](int j, bool bWholeClone) {
      bool bDebug = false;
      primerType* pPrimer = pFindPrimerForSite(ucCode, bTop, j, bWholeClone, bDebug);
      if (!pPrimer) return;
      aSites.push_back(siteWithPrimer{j, bWholeClone, bDebug, pPrimer});
      readToScore r;
      r.nStart = j;
      if (bWholeClone) {
        if (!pFakeWholeCloneTemplate_) createFakeSubcloneTTemplatesForWholeCloneReads();
        r.apTemplates[r.nTemplates++] = pFakeWholeCloneTemplate_.get();
      } else {
        for (int n = 0; n < H; ++n)
          if (pPrimer->pSubcloneTemplates_[n]) r.apTemplates[r.nTemplates++] = pPrimer->pSubcloneTemplates_[n];
      }
      aReads.push_back(r);
    };
    keepPrimersAhead(pAhead.get(), aStrandEnds[nStrand]);
    for (size_t n = bTop ? 0 : aStrandEnds[0]; n < aStrandEnds[nStrand]; ++n)
      addSite(aSitesToTry[n].nStart, aSitesToTry[n].bWholeClone);
    scoreReadsOnOneStrand(bTop, aReads);
    for (size_t n = 0; n < aSites.size(); ++n) {
      const siteWithPrimer& site = aSites[n];
      if (site.bDebug) {
        std::cerr << "found primer after all checks except errors fixed ";
        printPrimer(site.pPrimer);
      }
      const double dFixed = aReads[n].dErrorsFixed;
      if (dFixed < pCP->dPelorunMinNumberOfErrorsFixedByAnExp_) continue;
      if (site.bDebug)
        std::cerr << "found primer before createExperimentWithCustomPrimer  dErrorsFixed = " << dFixed << std::endl;
      createExperimentWithCustomPrimer(site.pPrimer, ucCode, bTop, site.j, site.bWholeClone, false, dFixed);
    }
  }
}

namespace {

// The search of a site's primer up to its templates: the shortest candidate
// that passes every test, in the calling thread's buffer of candidates, or
// null. It reads only the consensus of the contigs and the screening
// sequences, so that sites may be searched on several threads at once
// where the engine's own functions are in use.
primerType* pSearchPrimerOfSite(Contig* pContig, int nContigLength, bool bTop, int j, bool bWholeClone,
                                std::vector<int>& aOrder, bool& bDebug) {
  pelorunPrimerServices& services = getPelorunPrimerServices();
  sorvelParameters* pCP = pParameters();
  Assembly* pAssembly = pContig->pAssembly_;
  const int P = pCP->nPrimersMinimumLengthOfAPrimer_;
  primerType* pCandidates = nullptr;
  int nCandidates = 0;
  bool bSome = false;
  const int n3Prime = bTop ? j - 1 : j + 1;
  if (n3Prime < 1 || n3Prime > nContigLength) return nullptr;
  services.pfnCreatePrimerCandidatesWith3PrimeEnd(pContig, n3Prime, bTop, pCandidates, nCandidates, bSome);
  if (!bSome || nCandidates == 0) return nullptr;
  primerType* pShortest = services.pfnFindShortestAcceptablePrimer(pCandidates, nCandidates);
  // a site whose primer of the shortest length is not acceptable (a
  // problem of the contig there) is passed over
  if (!pShortest || pShortest->nPrimerLength_ != P) return nullptr;
  bDebug = bAnyDebugPrimer(pAssembly, pCandidates, nCandidates);
  if (bDebug) {
    std::cerr << "found primer before bPrimerHasMatchesElsewhere, shortest version with same 3' end is  ";
    printPrimer(pShortest);
  }
  if (services.pfnPrimerHasMatchesElsewhere(pShortest, bTop, bWholeClone)) return nullptr;
  if (services.pfnPrimerHasMatchesAgainstSequencesInFile(pShortest, bWholeClone)) return nullptr;
  if (services.pfnCopyPrimerMatchesFromShorterToLongerPrimers)
    services.pfnCopyPrimerMatchesFromShorterToLongerPrimers(pCandidates, nCandidates, bTop);
  // Each test looks at one candidate alone and only the shortest survivor
  // is used, so the candidates are tested shortest first (the first of a
  // length first) until one survives; the self match, which costs the most
  // of the tests, comes last. Candidates after the survivor stay untested.
  aOrder.resize(size_t(nCandidates));
  // (an insertion sort: a dozen candidates, often in order already)
  for (int n = 0; n < nCandidates; ++n) {
    int m = n;
    for (; m > 0 && pCandidates[aOrder[size_t(m - 1)]].nPrimerLength_ > pCandidates[n].nPrimerLength_; --m)
      aOrder[size_t(m)] = aOrder[size_t(m - 1)];
    aOrder[size_t(m)] = n;
  }
  bool bSurvivor = false;
  for (int n : aOrder) {
    primerType* q = &pCandidates[n];
    if (!q->bAcceptable_) continue;
    bool bAcceptable = false;
    services.pfnWhichPrimersHaveAcceptableMeltingTemp(q, 1, bAcceptable);
    if (!bAcceptable) continue;
    int nAcceptable = 0;
    services.pfnCheckPrimersForMononucleotideRepeats(q, 1, nAcceptable);
    if (nAcceptable == 0) continue;
    services.pfnCheckPrimersForACGT(q, 1, nAcceptable);
    if (nAcceptable == 0) continue;
    services.pfnWhichPrimersHaveAcceptableSelfMatch(q, 1, bAcceptable);
    if (!bAcceptable) continue;
    bSurvivor = true;
    break;
  }
  if (!bSurvivor) return nullptr;
  return services.pfnFindShortestAcceptablePrimer(pCandidates, nCandidates);
}

// True when the custom-primer search uses the engine's own functions, which
// may run on several threads.
bool bEngineOwnPrimerServices(const pelorunPrimerServices& services) {
  return services.pfnCreatePrimerCandidatesWith3PrimeEnd == createPrimerCandidatesWith3PrimeEnd &&
         services.pfnFindShortestAcceptablePrimer == pFindShortestAcceptablePrimer &&
         services.pfnPrimerHasMatchesElsewhere == bPrimerAnnealsElsewhere &&
         services.pfnPrimerHasMatchesAgainstSequencesInFile == bPrimerAnnealsToSequencesInFile &&
         services.pfnCopyPrimerMatchesFromShorterToLongerPrimers == copyPrimerMatchesFromShorterToLongerPrimers &&
         services.pfnWhichPrimersHaveAcceptableMeltingTemp == whichPrimersHaveAcceptableMeltingTemp &&
         services.pfnWhichPrimersHaveAcceptableSelfMatch == whichPrimersHaveAcceptableSelfMatch &&
         services.pfnCheckPrimersForMononucleotideRepeats == checkPrimersForMononucleotideRepeats &&
         services.pfnCheckPrimersForACGT == checkPrimersForACGT;
}

}  // namespace

primerType* contigFinishing::pFindPrimerForSite(unsigned char ucCode, bool bTop, int j, bool bWholeClone,
                                               bool& bDebug) {
  bDebug = false;
  primerType* pKept = nullptr;
  if (aPrimersOfSites_.bFind(j, bTop, bWholeClone, pKept)) {
    if (pKept && pContig_->pAssembly_) bDebug = bFoundPelorunDebugPrimer(pContig_->pAssembly_, pKept);
    return pKept;
  }
  primerType* pPrimer = pSearchPrimerOfSite(pContig_, L_, bTop, j, bWholeClone, aCandidateOrder_, bDebug);
  if (pPrimer && !bWholeClone && !bFindTemplatesForPrimer(pContig_, pPrimer, ucCode)) pPrimer = nullptr;
  return aPrimersOfSites_.pKeep(j, bTop, bWholeClone, pPrimer);
}

// The sites listed, in pieces of consecutive sites searched on the
// threads, each in the thread's own tables; the templates of each piece's
// primers are chosen on the calling thread in the order of the sites.
class contigFinishing::primerSearchAhead {
 public:
  static constexpr size_t nSitesAPiece = 128;
  std::vector<primerSite> aSites_;
  std::vector<size_t> aPlacesInList_;  // of the sites in the caller's list
  // the primers found in each piece, and for each site of the piece the
  // number of its primer among them (-1: none)
  struct piece {
    std::vector<primerType> aPrimers;
    std::vector<int> aOfSite;
  };
  std::vector<piece> aPieces_;
  size_t nPieces_ = 0;
  size_t nKeptPieces_ = 0;
  // (last: the threads end before what they fill goes)
  std::unique_ptr<orderedWork> pWork_;
};

std::shared_ptr<contigFinishing::primerSearchAhead> contigFinishing::pLookForPrimersAhead(
    const std::vector<primerSite>& aSites, bool bForWeakRegions) {
  if (!apSearchEarly_.empty()) keepPrimersFoundEarly(aSites, bForWeakRegions);
  // (a few hundred sites at least: the search of a site takes some
  // microseconds)
  const size_t nLeastSites = 256;
  if (aSites.size() < nLeastSites) return nullptr;
  const unsigned nThreads = nLoadSaveThreads();
  if (nThreads < 2) return nullptr;
  if (!bEngineOwnPrimerServices(getPelorunPrimerServices())) return nullptr;
  // the lines about the primers looked out for come in the order of the
  // sites only on one thread
  if (pContig_->pAssembly_ && pContig_->pAssembly_->aPelorunDebugCustomPrimers_.length() != 0) return nullptr;
  Assembly* pAssembly = pContig_->pAssembly_ ? pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
  std::shared_ptr<primerSearchAhead> pAhead = std::make_shared<primerSearchAhead>();
  pAhead->aSites_.reserve(aSites.size());
  pAhead->aPlacesInList_.reserve(aSites.size());
  bool bSomeWholeClone = false;
  bool bSomeSubclone = false;
  for (size_t n = 0; n < aSites.size(); ++n) {
    const primerSite& site = aSites[n];
    primerType* pKept = nullptr;
    if (aPrimersOfSites_.bFind(site.nStart, site.bTopStrand, site.bWholeClone, pKept)) continue;
    pAhead->aSites_.push_back(site);
    pAhead->aPlacesInList_.push_back(n);
    (site.bWholeClone ? bSomeWholeClone : bSomeSubclone) = true;
  }
  if (pAhead->aSites_.size() < nLeastSites) return nullptr;
  // What the searches would make on first use is made here, so that the
  // threads only read: the contigs' match tables and unpadded positions,
  // the contig's problems and the screening sequences. A whole-clone search
  // looks in every contig; where one has no tables (which pelorun makes for
  // all at its start) the sites are left to the calling thread.
  if (!pContig_->pContigMatchTablesTopStrand_) pContig_->setContigMatchTables();
  pContig_->nGetUnpaddedEndIndex();
  makePrimerSearchIndexes(pContig_);
  if (bSomeWholeClone && pAssembly) {
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
      Contig* pOther = pAssembly->pGetContig(c);
      if (!pOther->pContigMatchTablesTopStrand_) return nullptr;
      pOther->nGetUnpaddedEndIndex();
    }
  }
  if ((bSomeWholeClone && !bPrimerScreeningReady(true)) || (bSomeSubclone && !bPrimerScreeningReady(false)))
    return nullptr;
  sorvelParameters* pCP = pParameters();
  if (!pCP->bPrimersOKToChoosePrimersInSingleSubcloneRegion_ ||
      !pCP->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_ ||
      !pCP->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_) {
    int nReason = 0;
    pContig_->bIsThereAProblemHere(1, 1, nReason);
  }
  primerSearchAhead& ahead = *pAhead;
  ahead.nPieces_ = (ahead.aSites_.size() + primerSearchAhead::nSitesAPiece - 1) / primerSearchAhead::nSitesAPiece;
  ahead.aPieces_.resize(ahead.nPieces_);
  aPrimersOfSites_.reserveMore(ahead.aSites_.size());
  Contig* pContig = pContig_;
  const int L = L_;
  // (no limit on how far ahead: the caller takes the primers when it needs
  // them, and all are kept then)
  ahead.pWork_.reset(new orderedWork(ahead.nPieces_, nThreads - 1, ahead.nPieces_, [&ahead, pContig, L](size_t nPiece,
                                                                                                        unsigned) {
    thread_local std::vector<int> aOrder;
    const size_t nBegin = nPiece * primerSearchAhead::nSitesAPiece;
    const size_t nEnd = std::min(ahead.aSites_.size(), nBegin + primerSearchAhead::nSitesAPiece);
    primerSearchAhead::piece& piece = ahead.aPieces_[nPiece];
    piece.aPrimers.reserve(nEnd - nBegin);
    piece.aOfSite.assign(nEnd - nBegin, -1);
    for (size_t n = nBegin; n < nEnd; ++n) {
      const primerSite& site = ahead.aSites_[n];
      bool bDebug = false;
      const primerType* pPrimer =
          pSearchPrimerOfSite(pContig, L, site.bTopStrand, site.nStart, site.bWholeClone, aOrder, bDebug);
      if (!pPrimer) continue;
      piece.aOfSite[n - nBegin] = int(piece.aPrimers.size());
      piece.aPrimers.push_back(*pPrimer);
    }
    // (the primers are kept as they are, for as long as the contig's search)
    piece.aPrimers.shrink_to_fit();
  }));
  return pAhead;
}

void contigFinishing::keepPrimersAhead(primerSearchAhead* pAhead, size_t nSites) {
  if (!pAhead) return;
  primerSearchAhead& ahead = *pAhead;
  while (ahead.nKeptPieces_ < ahead.nPieces_ &&
         ahead.aPlacesInList_[ahead.nKeptPieces_ * primerSearchAhead::nSitesAPiece] < nSites) {
    const size_t nPiece = ahead.nKeptPieces_;
    ahead.pWork_->waitFor(nPiece);
    // the templates in the order of the sites: their error rates are
    // worked out on first use
    const size_t nBegin = nPiece * primerSearchAhead::nSitesAPiece;
    const size_t nEnd = std::min(ahead.aSites_.size(), nBegin + primerSearchAhead::nSitesAPiece);
    primerSearchAhead::piece& piece = ahead.aPieces_[nPiece];
    for (size_t n = nBegin; n < nEnd; ++n) {
      const primerSite& site = ahead.aSites_[n];
      const int nOfSite = piece.aOfSite[n - nBegin];
      primerType* pPrimer = nOfSite < 0 ? nullptr : &piece.aPrimers[size_t(nOfSite)];
      const unsigned char ucCode = site.bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
      if (pPrimer && !site.bWholeClone && !bFindTemplatesForPrimer(pContig_, pPrimer, ucCode)) pPrimer = nullptr;
      aPrimersOfSites_.keepInPlace(site.nStart, site.bTopStrand, site.bWholeClone, pPrimer);
    }
    // (the primers stay where the thread put them)
    aPrimersOfSites_.takeOver(std::move(piece.aPrimers));
    piece = primerSearchAhead::piece();
    ahead.pWork_->release(nPiece + 1);
    ++ahead.nKeptPieces_;
  }
}

// ---- the primers of a contig's likely sites, looked for early ----

// The positions of each strand in tasks of consecutive positions, the top
// strand's first: a task decides which of its sites are likely to be tried
// and looks for their primers, in a buffer of its own. The sites an earlier
// search covers are left to it.
class contigFinishing::primerSearchEarly {
 public:
  static constexpr int nPositionsATask = 4096;
  int L_ = 0;
  int nTasksAStrand_ = 0;
  bool bKinds_[2] = {false, false};  // [whole clone, subclone]
  const primerSearchEarly* pEarlier_ = nullptr;
  // the weak-region search: the errors expected at each position summed up
  // to it (from nErrorsFirst_), and the least sum over a read that makes a
  // site worth a primer
  bool bWeakRegions_ = false;
  int nErrorsFirst_ = 0, nErrorsLast_ = 0;
  int P_ = 0, M_ = 0;
  double dMin_ = 0.0, dMargin_ = 0.0;
  std::vector<double> aErrorsBefore_;
  // the single-subclone search: the single-subclone bases up to each
  // position, and the likely aligned part of a read
  bool bSingleSubclone_ = false;
  int nLongestPrimer_ = 0, nAlignedStart_ = 0, nAlignedEnd_ = 0, nMinSingleSubcloneBases_ = 0;
  std::vector<int> aSingleSubcloneBasesTo_;
  // each site's entry by [top strand 0, bottom 1][whole clone 0, subclone
  // 1] and position: not looked at (-2), no primer (-1), else the number of
  // its primer among those of its task (each task fills its positions; none
  // for a kind of read not allowed)
  std::unique_ptr<int[]> aEntry_[2][2];
  std::vector<std::vector<primerType>> aPrimersOfTask_;
  // each task's when it has ended (and its primers, once kept)
  std::unique_ptr<std::atomic<bool>[]> abTaskEnded_;
  std::vector<primerType*> apFirstOfTask_;
  std::vector<char> abTaskKept_;
  size_t nTasksKept_ = 0;
  // (last: the threads end before what they fill goes)
  std::unique_ptr<orderedWork> pWork_;

  int nTaskOf(int j, bool bTop) const { return (bTop ? 0 : nTasksAStrand_) + j / nPositionsATask; }
  // whether the site is likely to be tried (apart from the quality of its
  // primer's bases)
  bool bLikely(int j, bool bTop) const {
    if (bWeakRegions_ && (bTop ? j >= P_ + 1 && j <= L_ - P_ + 1 : j >= 0 && j <= L_ - P_)) {
      const int nLeft = std::max(bTop ? j : j - M_ + 1, nErrorsFirst_);
      const int nRight = std::min(bTop ? j + M_ - 1 : j, nErrorsLast_);
      if (nLeft > nRight ? dMin_ <= 0.0
                         : aErrorsBefore_[size_t(nRight - nErrorsFirst_ + 1)] -
                                   aErrorsBefore_[size_t(nLeft - nErrorsFirst_)] + dMargin_ >=
                               dMin_)
        return true;
    }
    if (bSingleSubclone_ && (bTop ? j >= nLongestPrimer_ + 1 && j <= L_ + 1 : j >= 0 && j <= L_ - nLongestPrimer_)) {
      int s = bTop ? j + nAlignedStart_ - 1 : j - nAlignedEnd_ + 1;
      int e = bTop ? j + nAlignedEnd_ - 1 : j - nAlignedStart_ + 1;
      s = std::max(s, 1);
      e = std::min(e, L_);
      if (e >= s && aSingleSubcloneBasesTo_[size_t(e)] - aSingleSubcloneBasesTo_[size_t(s - 1)] >=
                        nMinSingleSubcloneBases_)
        return true;
    }
    return false;
  }
  bool bMine(int j, bool bTop) const { return bLikely(j, bTop) && !(pEarlier_ && pEarlier_->bMine(j, bTop)); }
  // -2 where the site is not looked at here
  int nEntry(const primerSite& site) const {
    const std::unique_ptr<int[]>& a = aEntry_[site.bTopStrand ? 0 : 1][site.bWholeClone ? 0 : 1];
    if (!a || site.nStart < 0 || site.nStart > L_ + 1 || !abTaskKept_[size_t(nTaskOf(site.nStart, site.bTopStrand))])
      return -2;
    return a[size_t(site.nStart)];
  }
};

void contigFinishing::endSearchEarly::operator()(primerSearchEarly* p) const { delete p; }

bool contigFinishing::bReadyToLookForPrimersEarly(bool bWeakRegions) {
  sorvelParameters* pCP = pParameters();
  if (pCP->bPelorunEmulate9_66Behavior_) return false;
  if (!(pCP->bPelorunAllowWholeCloneReads_ || pCP->bPelorunAllowCustomPrimerSubcloneReads_)) return false;
  if (nLoadSaveThreads() < 2) return false;
  pelorunPrimerServices& services = getPelorunPrimerServices();
  if (!services.bInstalled() || !bEngineOwnPrimerServices(services)) return false;
  if (pContig_->pAssembly_ && pContig_->pAssembly_->aPelorunDebugCustomPrimers_.length() != 0) return false;
  // The searches read the limits of sequencing primers, which the contig's
  // weak-region search puts in force as it starts (nothing before it reads
  // them): they are put in force now where that search comes. Where only
  // the single-subclone search would, and others are in force, the sites
  // are left to it.
  if (pCP->nPrimersMinimumLengthOfAPrimerToUse_ != pCP->nPrimersMinimumLengthOfAPrimer_ ||
      pCP->nPrimersMaximumLengthOfAPrimerToUse_ != pCP->nPrimersMaximumLengthOfAPrimer_ ||
      pCP->nPrimersMinMeltingTempToUse_ != pCP->nPrimersMinMeltingTemp_ ||
      pCP->nPrimersMaxMeltingTempToUse_ != pCP->nPrimersMaxMeltingTemp_ ||
      pCP->nPrimersWindowSizeInLookingToUse_ != pCP->nPrimersWindowSizeInLooking_ ||
      pCP->nPrimersMaxMatchElsewhereScoreToUse_ != pCP->nPrimersMaxMatchElsewhereScore_) {
    if (!bWeakRegions) return false;
    pCP->setParametersForSequencingPrimersNotPCRPrimers(true);
  }
  if (pelorunModelRead::pGetRunModel()->nLength() == 0 || L_ < 1) return false;
  // What the searches would make on first use, made here (as for the
  // search ahead), but for the indexes of the contig's tables, which the
  // first search makes for all.
  if (!pContig_->pContigMatchTablesTopStrand_) pContig_->setContigMatchTables();
  const contigMatchTablesStruct* pTable = pContig_->pContigMatchTablesTopStrand_;
  if (!pTable || !pTable->pQualities_ || pTable->nLength_ < L_) return false;
  pContig_->nGetUnpaddedEndIndex();
  Assembly* pAssembly = pContig_->pAssembly_ ? pContig_->pAssembly_ : Assembly::pGetCurrentAssembly();
  if (pCP->bPelorunAllowWholeCloneReads_ && pAssembly) {
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
      Contig* pOther = pAssembly->pGetContig(c);
      if (!pOther->pContigMatchTablesTopStrand_) return false;
      pOther->nGetUnpaddedEndIndex();
    }
  }
  if ((pCP->bPelorunAllowWholeCloneReads_ && !bPrimerScreeningReady(true)) ||
      (pCP->bPelorunAllowCustomPrimerSubcloneReads_ && !bPrimerScreeningReady(false)))
    return false;
  if (!pCP->bPrimersOKToChoosePrimersInSingleSubcloneRegion_ ||
      !pCP->bPrimersOKToChoosePrimersWhereHighQualityDiscrepancies_ ||
      !pCP->bPrimersOKToChoosePrimersWhereUnalignedHighQualityRegion_) {
    int nReason = 0;
    pContig_->bIsThereAProblemHere(1, 1, nReason);
  }
  return true;
}

void contigFinishing::lookForPrimersEarly() {
  endEarlySearch();
  sorvelParameters* pCP = pParameters();
  // The single-subclone bases only become fewer as reads are chosen, so the
  // sites the contig has for them now are those its single-subclone search
  // may try. (Most of the sites the weak regions have now are covered by
  // the reads with universal primers chosen first.)
  if (!pCP->bPelorunCoverSingleSubcloneRegions_ || !pContig_->pSingleSubcloneArray_ ||
      int(pContig_->pSingleSubcloneArray_->length()) <= L_)
    return;
  const RWTValVector<int>& aCodes = *pContig_->pSingleSubcloneArray_;
  std::vector<int> aBasesTo(size_t(L_ + 1), 0);
  for (int u = 1; u <= L_; ++u) aBasesTo[size_t(u)] = aBasesTo[size_t(u - 1)] + (aCodes[u] < 2 ? 1 : 0);
  // (a contig without such bases has no single-subclone search)
  if (aBasesTo.back() == 0) return;
  const bool bWeakRegions = pCP->bPelorunCoverLowConsensusQualityRegions_ || pCP->bPelorunCloseGaps_;
  if (!bReadyToLookForPrimersEarly(bWeakRegions)) return;
  std::unique_ptr<primerSearchEarly, endSearchEarly> pEarly(new primerSearchEarly);
  const pelorunModelRead* pModel = pelorunModelRead::pGetRunModel();
  pEarly->bSingleSubclone_ = true;
  pEarly->aSingleSubcloneBasesTo_.swap(aBasesTo);
  pEarly->nLongestPrimer_ = pCP->nPrimersMaximumLengthOfAPrimerToUse_;
  pEarly->nAlignedStart_ = pModel->nModelReadAlignedSegmentStart_;
  pEarly->nAlignedEnd_ = pModel->nModelReadAlignedSegmentEnd_;
  pEarly->nMinSingleSubcloneBases_ = pCP->nPelorunMinNumberOfSingleSubcloneBasesFixedByAnExp_;
  startEarlySearch(std::move(pEarly));
}

void contigFinishing::lookForWeakRegionPrimersEarly() {
  // (after the first search: the reads the redundant reads with universal
  // primers and the weak-region search come to)
  if (apSearchEarly_.size() > 1 || pUnpaddedErrorProbabilities_.bEmpty()) return;
  if (!bReadyToLookForPrimersEarly(true)) return;
  sorvelParameters* pCP = pParameters();
  std::unique_ptr<primerSearchEarly, endSearchEarly> pEarly(new primerSearchEarly);
  primerSearchEarly& early = *pEarly;
  early.bWeakRegions_ = true;
  early.P_ = pCP->nPrimersMinimumLengthOfAPrimer_;
  early.M_ = pelorunModelRead::pGetRunModel()->nLength();
  early.dMin_ = pCP->dPelorunMinNumberOfErrorsFixedByAnExp_;
  const offsetArray<double>& aErrors = pUnpaddedErrorProbabilities_;
  early.nErrorsFirst_ = aErrors.nFirst();
  early.nErrorsLast_ = aErrors.nLast();
  early.aErrorsBefore_.assign(size_t(aErrors.length() + 1), 0.0);
  for (int x = aErrors.nFirst(); x <= aErrors.nLast(); ++x)
    early.aErrorsBefore_[size_t(x - aErrors.nFirst() + 1)] = early.aErrorsBefore_[size_t(x - aErrors.nFirst())] + aErrors[x];
  // (generous: a site let in needlessly costs only its search)
  early.dMargin_ = 1.0e-9 * std::max(1.0, early.aErrorsBefore_.back());
  startEarlySearch(std::move(pEarly));
}

void contigFinishing::startEarlySearch(std::unique_ptr<primerSearchEarly, endSearchEarly> pEarly) {
  sorvelParameters* pCP = pParameters();
  primerSearchEarly& early = *pEarly;
  early.L_ = L_;
  early.bKinds_[0] = pCP->bPelorunAllowWholeCloneReads_;
  early.bKinds_[1] = pCP->bPelorunAllowCustomPrimerSubcloneReads_;
  early.pEarlier_ = apSearchEarly_.empty() ? nullptr : apSearchEarly_.back().get();
  for (auto& aOfStrand : early.aEntry_)
    for (int nKind = 0; nKind < 2; ++nKind)
      if (early.bKinds_[nKind]) aOfStrand[nKind].reset(new int[size_t(L_ + 2)]);
  early.nTasksAStrand_ = (L_ + 2 + primerSearchEarly::nPositionsATask - 1) / primerSearchEarly::nPositionsATask;
  const size_t nTasks = 2 * size_t(early.nTasksAStrand_);
  early.aPrimersOfTask_.resize(nTasks);
  early.abTaskEnded_.reset(new std::atomic<bool>[nTasks]);
  for (size_t n = 0; n < nTasks; ++n) early.abTaskEnded_[n].store(false, std::memory_order_relaxed);
  early.apFirstOfTask_.assign(nTasks, nullptr);
  early.abTaskKept_.assign(nTasks, 0);
  Contig* pContig = pContig_;
  const int L = L_;
  early.pWork_.reset(new orderedWork(nTasks, nLoadSaveThreads() - 1, nTasks, [this, &early, pContig, L](size_t nTask,
                                                                                                         unsigned) {
    thread_local std::vector<int> aOrder;
    const bool bTop = nTask < size_t(early.nTasksAStrand_);
    const int nFrom = int(bTop ? nTask : nTask - size_t(early.nTasksAStrand_)) * primerSearchEarly::nPositionsATask;
    const int nTo = std::min(nFrom + primerSearchEarly::nPositionsATask, L + 2);
    std::vector<primerType>& aPrimers = early.aPrimersOfTask_[nTask];
    const int nStrand = bTop ? 0 : 1;
    for (std::unique_ptr<int[]>& a : early.aEntry_[nStrand])
      if (a) std::fill(a.get() + nFrom, a.get() + nTo, -2);
    for (int j = nFrom; j < nTo; ++j) {
      if (!early.bMine(j, bTop) || !bCustomPrimerQualityTest(j, bTop)) continue;
      for (int nKind = 0; nKind < 2; ++nKind) {
        if (!early.bKinds_[nKind]) continue;
        bool bDebug = false;
        const primerType* pPrimer = pSearchPrimerOfSite(pContig, L, bTop, j, nKind == 0, aOrder, bDebug);
        int& nEntry = early.aEntry_[nStrand][nKind][size_t(j)];
        if (!pPrimer) {
          nEntry = -1;
          continue;
        }
        nEntry = int(aPrimers.size());
        aPrimers.push_back(*pPrimer);
      }
    }
    aPrimers.shrink_to_fit();
    early.abTaskEnded_[nTask].store(true, std::memory_order_release);
  }));
  apSearchEarly_.push_back(std::move(pEarly));
}

void contigFinishing::keepPrimersFoundEarly(const std::vector<primerSite>& aSites, bool bForWeakRegions) {
  for (auto& pEarly : apSearchEarly_) {
    primerSearchEarly& early = *pEarly;
    const size_t nTasks = early.aPrimersOfTask_.size();
    if (early.nTasksKept_ == nTasks) continue;
    // The weak-region search waits only for the early search of its own
    // sites: of the one of the single-subclone sites, which it shares some
    // sites with, it keeps what has been found, and looks for the rest.
    const bool bWait = !bForWeakRegions || early.bWeakRegions_;
    for (size_t n = 0; n < nTasks; ++n) {
      if (early.abTaskKept_[n]) continue;
      if (bWait) {
        try {
          early.pWork_->waitFor(n);
        } catch (...) {
          // (the contig's own searches meet what went wrong, in their order)
          endEarlySearch();
          return;
        }
      } else if (!early.abTaskEnded_[n].load(std::memory_order_acquire)) {
        continue;
      }
      // the primers stay where the thread put them
      early.apFirstOfTask_[n] = early.aPrimersOfTask_[n].data();
      aPrimersOfSites_.takeOver(std::move(early.aPrimersOfTask_[n]));
      early.abTaskKept_[n] = 1;
      ++early.nTasksKept_;
    }
    if (early.nTasksKept_ == nTasks) early.pWork_.reset();
  }
  aPrimersOfSites_.reserveMore(aSites.size());
  // their templates in the order of the sites, here
  for (const primerSite& site : aSites) {
    const primerSearchEarly* pFound = nullptr;
    int nEntry = -2;
    for (auto& pEarly : apSearchEarly_) {
      nEntry = pEarly->nEntry(site);
      if (nEntry != -2) {
        pFound = pEarly.get();
        break;
      }
    }
    if (!pFound) continue;
    primerType* pKept = nullptr;
    if (aPrimersOfSites_.bFind(site.nStart, site.bTopStrand, site.bWholeClone, pKept)) continue;
    primerType* pPrimer =
        nEntry < 0 ? nullptr : pFound->apFirstOfTask_[size_t(pFound->nTaskOf(site.nStart, site.bTopStrand))] + nEntry;
    const unsigned char ucCode = site.bTopStrand ? TOP_STRAND_TERMINATOR_READS : BOTTOM_STRAND_TERMINATOR_READS;
    if (pPrimer && !site.bWholeClone && !bFindTemplatesForPrimer(pContig_, pPrimer, ucCode)) pPrimer = nullptr;
    aPrimersOfSites_.keepInPlace(site.nStart, site.bTopStrand, site.bWholeClone, pPrimer);
  }
}

void contigFinishing::endEarlySearch() {
  // (the later searches first: they look at the earlier ones)
  while (!apSearchEarly_.empty()) apSearchEarly_.pop_back();
}

void contigFinishing::forgetPrimersOfSites() { aPrimersOfSites_.clear(); }

void contigFinishing::maybeCreateExperimentWithCustomPrimer(unsigned char ucCode, bool bTop, int j, bool bWholeClone,
                                                            bool bForSingleSubcloneRegions) {
  sorvelParameters* pCP = pParameters();
  bool bDebug = false;
  primerType* pPrimer = pFindPrimerForSite(ucCode, bTop, j, bWholeClone, bDebug);
  if (!pPrimer) return;
  if (bDebug) {
    std::cerr << "found primer after all checks except errors fixed ";
    printPrimer(pPrimer);
  }
  double dFixed = -2.0;
  if (!bForSingleSubcloneRegions) {
    dFixed = bWholeClone ? dGetErrorsFixedForWholeCloneRead(bTop, j, false, false, false)
                         : dGetErrorsFixedForCustomPrimerSubcloneRead(pPrimer, bTop, j, false, false, false);
    if (dFixed < pCP->dPelorunMinNumberOfErrorsFixedByAnExp_) return;
  }
  if (bDebug) std::cerr << "found primer before createExperimentWithCustomPrimer  dErrorsFixed = " << dFixed << std::endl;
  createExperimentWithCustomPrimer(pPrimer, ucCode, bTop, j, bWholeClone, bForSingleSubcloneRegions, dFixed);
}

void contigFinishing::createExperimentWithCustomPrimer(primerType* pPrimer, unsigned char ucCode, bool bTop, int j,
                                                       bool bWholeClone, bool bForSingleSubcloneRegions,
                                                       double dErrorsFixed) {
  sorvelParameters* pCP = pParameters();
  const int M = pelorunModelRead::pGetRunModel()->nLength();
  std::unique_ptr<experiment> pExp(new experiment);
  pExp->pOwnedPrimer_.reset(new primerType(*pPrimer));
  pExp->pCustomPrimer_ = pExp->pOwnedPrimer_.get();
  pExp->dErrorsFixed_ = dErrorsFixed;
  pExp->ucStrandAndChemistry_ = ucCode;
  pExp->nReadType_ = nCustomPrimerWalk;
  pExp->bCloneNotSubcloneTemplate_ = bWholeClone;
  pExp->fCost_ = float(bWholeClone ? pCP->dPelorunCostOfCustomPrimerCloneReaction_
                                   : pCP->dPelorunCostOfCustomPrimerSubcloneReaction_);
  pExp->pContig_ = pContig_;
  pExp->nUnpaddedStartOfRead_ = j;
  pExp->nUnpaddedLeft_ = bTop ? j : j - M + 1;
  pExp->nUnpaddedRight_ = bTop ? j + M - 1 : j;
  pExp->bTopStrandNotBottomStrand_ = bTop;
  if (bForSingleSubcloneRegions) {
    orderTemplatesAndSetSingleSubcloneValues(pExp.get());
    if (pExp->nSingleSubcloneBasesFixed_ < pCP->nPelorunMinNumberOfSingleSubcloneBasesFixedByAnExp_) return;
  } else {
    setVariousErrorData(pExp.get());
  }
  aExperimentCandidates_.append(pExp.release());
}
