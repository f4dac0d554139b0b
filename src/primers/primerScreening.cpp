/*
 * Screens primer candidates against the sequences of two files, one for subclone primers and one
 * for whole-clone primers. Each file is read once into a global screeningSet holding the
 * sequences, their reverse complements and, for each of these, a 4-mer lookup table, a packed copy
 * of the bases and a flat array of 4-mer locations. For each acceptable candidate of the minimum
 * primer length, the entry points scan every sequence and its complement at the sites of the
 * candidate's low eight bits of its 3' 4-mer code. They keep the stickiest match's score, sequence
 * index, position and strand on the candidate. A score above the maximum-match setting rejects the
 * candidate. bPrimerScreeningReady lets callers build a set before several threads only read it.
 */
#include "soFormat.h"
#include "primerScreening.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "baseTables.h"
#include "createPrimerCandidates.h"
#include "modelParameters.h"
#include "packedPrimerScore.h"
#include "primerAcceptance.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// All per-sequence vectors are parallel and are indexed by the sequence number j. bAlreadyRead_
// becomes true only once every vector is built.
struct screeningSet {
  bool bAlreadyRead_ = false;
  // The lookup tables point into these strings' buffers, so the strings must not change while the
  // tables exist.
  std::vector<primerScreenSequence> aSequences_;
  std::vector<primerScreenSequence> aComplemented_;
  std::vector<contigMatchTablesStruct*> aUncomplementedTables_;
  std::vector<contigMatchTablesStruct*> aComplementedTables_;
  // the sequences' bases packed, for scoring a match without looking base
  // by base
  std::vector<std::vector<unsigned long long>> aUncomplementedPacked_;
  std::vector<std::vector<unsigned long long>> aComplementedPacked_;
  // the 4-mer locations of each table in one array, in the chains' order,
  // with the code of the eight bases before each (nPrefixCodeBefore)
  struct flatLocations {
    std::vector<int> aFirst;  // 257 entries: code c's are aLocations[aFirst[c] .. aFirst[c + 1])
    std::vector<int> aLocations;
    std::vector<unsigned short> aPrefixes;
  };
  std::vector<flatLocations> aUncomplementedFlat_;
  std::vector<flatLocations> aComplementedFlat_;
  ~screeningSet();
};

screeningSet subcloneSet;
screeningSet cloneSet;

// Frees each table's lookup structure and then the table itself. The vector is emptied afterwards,
// so a second call frees nothing.
void freeTables(std::vector<contigMatchTablesStruct*>& aTables) {
  for (contigMatchTablesStruct* pTable : aTables) {
    freeMatchLookupTable(pTable);
    delete pTable;
  }
  aTables.clear();
}

// the sets live until the process ends; their tables go with them
screeningSet::~screeningSet() {
  freeTables(aUncomplementedTables_);
  freeTables(aComplementedTables_);
}

void forget(screeningSet& set) {
  freeTables(set.aUncomplementedTables_);
  freeTables(set.aComplementedTables_);
  // Assigning a fresh set clears bAlreadyRead_, so the next screening reads the file again. The
  // temporary's destructor only sees empty table vectors, so nothing is freed twice.
  set = screeningSet();
}

// Builds the flat locations with a counting sort over 4-mer codes. A sequence of length 10 has 7
// starts, and one shorter than 4 has none. Each code's count is stored at code + 1 and then
// prefix-summed, so aFirst[c] is where code c's block begins and aFirst[256] is the total.
void makeFlatLocations(const contigMatchTablesStruct& table, screeningSet::flatLocations& flat) {
  const int nStarts = table.nLength_ >= 4 ? table.nLength_ - 3 : 0;
  flat.aFirst.assign(257, 0);
  for (int s = 0; s < nStarts; ++s) ++flat.aFirst[size_t(n4MerCode(table.pBases_ + s)) + 1];
  for (size_t c = 1; c < flat.aFirst.size(); ++c) flat.aFirst[c] += flat.aFirst[c - 1];
  std::vector<unsigned short> aPrefixes;
  makePrefixCodes(table.pBases_, table.nLength_, aPrefixes);
  flat.aLocations.resize(size_t(nStarts));
  flat.aPrefixes.resize(size_t(nStarts));
  // aNext holds each block's next free slot, so starts are placed in increasing order within their
  // block.
  std::vector<int> aNext(flat.aFirst.begin(), flat.aFirst.end() - 1);
  for (int s = 0; s < nStarts; ++s) {
    const size_t n = size_t(aNext[size_t(n4MerCode(table.pBases_ + s))]++);
    // Locations are stored as s + 1, so the flat path computes the primer offset r = location - L
    // + 3 exactly as the block chains do.
    flat.aLocations[n] = s + 1;
    flat.aPrefixes[n] = aPrefixes[size_t(s)];
  }
}

void readSetIfNecessary(screeningSet& set, bool bWholeCloneTemplate) {
  if (set.bAlreadyRead_) return;
  const sorvelParameters* pCP = pModelParameters();
  const RWCString soPath = bWholeCloneTemplate ? pCP->soPrimersCloneFullPathnameOfFileOfSequencesForScreening_
                                               : pCP->soPrimersSubcloneFullPathnameOfFileOfSequencesForScreening_;
  // With no file named, the set is left unread, so every screening silently skips it and checks
  // again the next time.
  if (soPath.isNull()) return;
  std::vector<primerScreenSequence> aSequences;
  RWCString soError;
  // A read failure throws before anything is stored, so the set stays unread.
  if (!bReadPrimerScreenSequences(soPath, aSequences, soError)) throw InputDataError(soError);
  set.aSequences_ = std::move(aSequences);
  set.aComplemented_ = set.aSequences_;
  for (primerScreenSequence& s : set.aComplemented_) {
    // Each complement is the reversed sequence with every base complemented.
    std::string sReversed(s.sBases_.rbegin(), s.sBases_.rend());
    for (char& c : sReversed) c = cComplementBase(c);
    s.sBases_ = sReversed;
  }
  makeVectorLookupTables(set.aUncomplementedTables_, set.aSequences_);
  makeVectorLookupTables(set.aComplementedTables_, set.aComplemented_);
  // Loops over the two table vectors and picks the matching packed and flat vectors by comparing
  // addresses.
  for (auto* pTables : {&set.aUncomplementedTables_, &set.aComplementedTables_}) {
    std::vector<std::vector<unsigned long long>>& aPacked =
        pTables == &set.aUncomplementedTables_ ? set.aUncomplementedPacked_ : set.aComplementedPacked_;
    aPacked.resize(pTables->size());
    for (size_t j = 0; j < pTables->size(); ++j) packBases((*pTables)[j]->pBases_, (*pTables)[j]->nLength_, aPacked[j]);
    std::vector<screeningSet::flatLocations>& aFlat =
        pTables == &set.aUncomplementedTables_ ? set.aUncomplementedFlat_ : set.aComplementedFlat_;
    aFlat.resize(pTables->size());
    for (size_t j = 0; j < pTables->size(); ++j) makeFlatLocations(*(*pTables)[j], aFlat[j]);
  }
  // The set is marked read only after every structure is built.
  set.bAlreadyRead_ = true;
}

}  // namespace

bool bReadPrimerScreenSequences(const RWCString& soPath, std::vector<primerScreenSequence>& aSequences,
                                RWCString& soError) {
  // The output is cleared first, so it holds only this file's sequences, and holds nothing on
  // failure.
  aSequences.clear();
  std::ifstream file(soPath.data());
  if (!file) {
    soError = soFormat(
        "Could not open primer screen file %s defined by Sorvel resources "
        "sorvel.primersSubcloneFullPathnameOfFileOfSequencesForScreening or "
        "sorvel.primersCloneFullPathnameOfFileOfSequencesForScreening  Please check the permissions on this file.  "
        "You probably did not correctly install sorvel.  For more information on this, click the Help menu in "
        "sorvel and search for INSTALLING SORVEL.  Complete all the steps, including those dealing with "
        "primerCloneScreen.seq and primerSubcloneScreen.seq",
        soPath.data());
    return false;
  }
  std::string sLine;
  if (!std::getline(file, sLine)) {
    soError = soFormat("The vector file %s was empty", soPath.data());
    return false;
  }
  // The first line must be a header. This guarantees that aSequences.back() exists when the first
  // base line arrives.
  if (sLine.empty() || sLine[0] != '>') {
    soError = soFormat(
        "The vector file %s must be in FASTA format.  The bases must be preceded by a line of the form "
        ">(sequence name) where the > must be included",
        soPath.data());
    return false;
  }
  do {
    if (!sLine.empty() && sLine[0] == '>') {
      aSequences.emplace_back();
      // Each header line starts a new sequence, named by everything after '>'.
      aSequences.back().sName_ = sLine.substr(1);
      continue;
    }
    std::string& sBases = aSequences.back().sBases_;
    for (char c : sLine)
      if (isalpha((unsigned char)c)) sBases += (char)tolower((unsigned char)c);
  } while (std::getline(file, sLine));
  // Reaching end of file ends the loop normally. Only a stream error fails, and it discards what
  // was read.
  if (file.bad()) {
    soError = soFormat("could not read the vector file %s", soPath.data());
    aSequences.clear();
    return false;
  }
  return true;
}

void makeVectorLookupTables(std::vector<contigMatchTablesStruct*>& aTables,
                            std::vector<primerScreenSequence>& aSequences) {
  aTables.clear();
  for (primerScreenSequence& s : aSequences) {
    // Builds one table per sequence with no qualities. pBases_ points into the string, so
    // aSequences must outlive the tables and must not be resized.
    auto* pTable = new contigMatchTablesStruct();
    pTable->nLength_ = (int)s.sBases_.size();
    pTable->pBases_ = &s.sBases_[0];
    pTable->pQualities_ = nullptr;
    setMatchLookupTable(pTable);
    aTables.push_back(pTable);
  }
}

namespace {

// Keeps the stickiest match above nFloor (0 for the stickiest of all); true
// when the primer is rejected and only its rejection was asked for.
// The match at r, seeded by the primer's 3'-terminal 4-mer; true when the
// primer is rejected and only its rejection was asked for.
__attribute__((always_inline)) inline bool bLookAtScreenMatch(primerType* p, contigMatchTablesStruct* pTable,
                                                              const std::vector<unsigned long long>* pPacked,
                                                              const packedPrimer& packed, int r, int nSequence,
                                                              bool bComplemented, int nFloor, int nMax,
                                                              bool bUntilRejected) {
  const int L = p->nPrimerLength_;
  // only a match stickier than the stickiest so far is kept
  const int nAbove = std::max(p->nScoreOfStickiestScreenMatch_, nFloor);
  const int nScore = pPacked ? nScoreOfMatchAbove(packed, pPacked->data(), pTable->pBases_, L, r, nAbove)
                             : nFindScoreOfMatchAbove(L, pTable->pBases_ + r, nAbove);
  if (nScore <= 7) throwFailedAssertion("primerScreening.cpp", __LINE__, "nScore > 7");
  // A match that does not beat the floor is not recorded, even when no match has been kept yet.
  if (nScore <= nFloor) return false;
  if (nScore > p->nScoreOfStickiestScreenMatch_) {
    p->nScoreOfStickiestScreenMatch_ = nScore;
    p->nScreenSequenceOfStickiestMatch_ = nSequence;
    p->nScreenPosOfStickiestMatch_ = r;
    p->bScreenMatchOnComplementedSequence_ = bComplemented;
    // Rejection happens on the first kept score above the setting. In until-rejected mode the true
    // return stops the whole scan.
    if (nScore > nMax) {
      p->bAcceptable_ = false;
      p->nWhyNotAcceptable_ = nPrimerAnnealsToScreenSequence;
      if (bUntilRejected) return true;
    }
  }
  return false;
}

// Keeps the stickiest match above nFloor (0 for the stickiest of all); true
// when the primer is rejected and only its rejection was asked for. With the
// table's locations in one array, a match that cannot pass the floor is
// passed over before it is scored.
bool bCompareWithOneSequence(primerType* p, contigMatchTablesStruct* pTable,
                             const std::vector<unsigned long long>* pPacked,
                             const screeningSet::flatLocations* pFlat, int nSequence, bool bComplemented,
                             int nFloor, bool bUntilRejected) {
  const int L = p->nPrimerLength_;
  packedPrimer packed;
  // Without packed bases the packed primer is left unfilled and the base-by-base scorer is used
  // instead.
  if (pPacked) packPrimer(p, packed);
  const int nMax = pModelParameters()->nPrimersMaxMatchElsewhereScoreToUse_;
  // Only the low eight bits of the 3' 4-mer code are used, which matches the 256 code slots of the
  // tables.
  const int nCode = p->n3Prime4MerCode_ & 255;
  if (pFlat) {
    const prefixFilter filter = prefixFilterFor(p, nFloor);
    for (int n = pFlat->aFirst[size_t(nCode)]; n < pFlat->aFirst[size_t(nCode) + 1]; ++n) {
      // Places the primer so that the 4-mer found sits at its last four bases. With L = 20 and
      // location 30, r = 13. A negative r would start before the sequence, so that site is
      // skipped.
      const int r = pFlat->aLocations[size_t(n)] - L + 3;
      if (r < 0) continue;
      // When the filter has a row, a site is skipped if its eight-base prefix code shows the score
      // cannot pass the floor.
      if (filter.pRow && !bPrefixMayPass(filter, pFlat->aPrefixes[size_t(n)])) continue;
      if (bLookAtScreenMatch(p, pTable, pPacked, packed, r, nSequence, bComplemented, nFloor, nMax, bUntilRejected))
        return true;
    }
    return false;
  }
  // Without flat locations, the table's chain of location blocks for the code is walked instead.
  for (const blockOfLocationsOfA4Mer* pBlock = &pTable->aFirstBlocks_[nCode]; pBlock; pBlock = pBlock->pNext_) {
    for (int k = 0; k < pBlock->nCount_; ++k) {
      const int r = pBlock->nLocations_[k] - L + 3;
      if (r < 0) continue;
      if (bLookAtScreenMatch(p, pTable, pPacked, packed, r, nSequence, bComplemented, nFloor, nMax, bUntilRejected))
        return true;
    }
  }
  return false;
}

}  // namespace

void compareOnePrimerAndOneSequence(primerType* p, contigMatchTablesStruct* pTable, int nSequence,
                                    bool bComplemented) {
  // Takes the slow path with floor 0 and no early stop, so the stickiest match of all is kept. The
  // caller must reset the primer's stickiest score and set its false-match score array beforehand.
  bCompareWithOneSequence(p, pTable, nullptr, nullptr, nSequence, bComplemented, 0, false);
}

void findPrimerMatchesAgainstSequencesInFile(primerType* p, int n, bool bWholeCloneTemplate) {
  // The set is picked by bWholeCloneTemplate: cloneSet for whole-clone primers, subcloneSet
  // otherwise.
  screeningSet& set = bWholeCloneTemplate ? cloneSet : subcloneSet;
  readSetIfNecessary(set, bWholeCloneTemplate);
  if (!set.bAlreadyRead_) return;
  const int nMinLength = pModelParameters()->nPrimersMinimumLengthOfAPrimerToUse_;
  for (int i = 0; i < n; ++i) {
    primerType* q = &p[i];
    // Only acceptable candidates of exactly the minimum primer length are screened.
    if (q->nPrimerLength_ != nMinLength || !q->bAcceptable_) continue;
    setPrimerFalseMatchScoreArray(q);
    // The score is reset so that a result from an earlier screening does not raise the floor.
    q->nScoreOfStickiestScreenMatch_ = 0;
    for (size_t j = 0; j < set.aUncomplementedTables_.size(); ++j) {
      // Sequence j is checked on both strands and recorded with the same index j. This function
      // itself never rejects a candidate unless the score exceeds the maximum during the scan.
      bCompareWithOneSequence(q, set.aUncomplementedTables_[j], &set.aUncomplementedPacked_[j],
                              &set.aUncomplementedFlat_[j], (int)j, false, 0, false);
      bCompareWithOneSequence(q, set.aComplementedTables_[j], &set.aComplementedPacked_[j],
                              &set.aComplementedFlat_[j], (int)j, true, 0, false);
    }
  }
}

bool bPrimerHasMatchesAgainstSequencesInFile(primerType* p, bool bWholeCloneTemplate) {
  // A primer that the search skips, because of its length or state, is judged on the score it
  // already holds.
  findPrimerMatchesAgainstSequencesInFile(p, 1, bWholeCloneTemplate);
  if (p->nScoreOfStickiestScreenMatch_ > pModelParameters()->nPrimersMaxMatchElsewhereScoreToUse_) {
    p->bAcceptable_ = false;
    p->nWhyNotAcceptable_ = nPrimerAnnealsToScreenSequence;
    return true;
  }
  return false;
}

bool bPrimerAnnealsToSequencesInFile(primerType* p, bool bWholeCloneTemplate) {
  screeningSet& set = bWholeCloneTemplate ? cloneSet : subcloneSet;
  readSetIfNecessary(set, bWholeCloneTemplate);
  const int nMax = pModelParameters()->nPrimersMaxMatchElsewhereScoreToUse_;
  if (set.bAlreadyRead_ && p->nPrimerLength_ == pModelParameters()->nPrimersMinimumLengthOfAPrimerToUse_ &&
      p->bAcceptable_) {
    setPrimerFalseMatchScoreArray(p);
    p->nScoreOfStickiestScreenMatch_ = 0;
    for (size_t j = 0; j < set.aUncomplementedTables_.size(); ++j) {
      if (bCompareWithOneSequence(p, set.aUncomplementedTables_[j], &set.aUncomplementedPacked_[j],
                                  &set.aUncomplementedFlat_[j], (int)j, false, std::max(nMax, 0), true))
        break;
      if (bCompareWithOneSequence(p, set.aComplementedTables_[j], &set.aComplementedPacked_[j],
                                  &set.aComplementedFlat_[j], (int)j, true, std::max(nMax, 0), true))
        break;
    }
  }
  // When the set is unread or the primer is skipped, the test uses the score the primer already
  // holds.
  if (p->nScoreOfStickiestScreenMatch_ > nMax) {
    p->bAcceptable_ = false;
    p->nWhyNotAcceptable_ = nPrimerAnnealsToScreenSequence;
    return true;
  }
  return false;
}

bool bPrimerScreeningReady(bool bWholeCloneTemplate) {
  screeningSet& set = bWholeCloneTemplate ? cloneSet : subcloneSet;
  // Only InputDataError is caught. A set with no file named also returns true, with nothing read.
  try {
    readSetIfNecessary(set, bWholeCloneTemplate);
  } catch (const InputDataError&) {
    return false;
  }
  return true;
}

const std::vector<primerScreenSequence>* pGetPrimerScreenSequences(bool bWholeCloneTemplate) {
  const screeningSet& set = bWholeCloneTemplate ? cloneSet : subcloneSet;
  return set.bAlreadyRead_ ? &set.aSequences_ : nullptr;
}

void forgetPrimerScreenSequences() {
  forget(subcloneSet);
  forget(cloneSet);
}
