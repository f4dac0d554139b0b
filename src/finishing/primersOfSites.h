#ifndef PRIMERSOFSITES_H
#define PRIMERSOFSITES_H

// The primers found for the custom-primer sites of a contig, by site (its
// position, strand, and whether its read is of the whole clone).

#include <memory>
#include <unordered_map>
#include <vector>

#include "primerType.h"

class primersOfSites {
 public:
  // False when the site was not looked at yet; else true, with its primer
  // (null for none).
  bool bFind(int nStart, bool bTopStrand, bool bWholeClone, primerType*& pPrimer) const {
    auto it = aPrimers_.find(nKey(nStart, bTopStrand, bWholeClone));
    if (it == aPrimers_.end()) return false;
    pPrimer = it->second;
    return true;
  }
  // Keeps a copy of the site's primer (null for none) and returns it.
  primerType* pKeep(int nStart, bool bTopStrand, bool bWholeClone, const primerType* pPrimer) {
    primerType* pKept = nullptr;
    if (pPrimer) {
      apOwned_.emplace_back(new primerType(*pPrimer));
      pKept = apOwned_.back().get();
    }
    aPrimers_[nKey(nStart, bTopStrand, bWholeClone)] = pKept;
    return pKept;
  }
  // Keeps the site's primer where it is (null for none): in primers taken
  // over with takeOver.
  void keepInPlace(int nStart, bool bTopStrand, bool bWholeClone, primerType* pPrimer) {
    aPrimers_[nKey(nStart, bTopStrand, bWholeClone)] = pPrimer;
  }
  void takeOver(std::vector<primerType>&& aPrimers) { aTakenOver_.push_back(std::move(aPrimers)); }
  // room for this many sites more
  void reserveMore(size_t nSites) { aPrimers_.reserve(aPrimers_.size() + nSites); }
  // every site not looked at
  void clear() {
    aPrimers_.clear();
    apOwned_.clear();
    aTakenOver_.clear();
  }

 private:
  static long long nKey(int nStart, bool bTopStrand, bool bWholeClone) {
    return (((long long)nStart * 2 + (bTopStrand ? 1 : 0)) * 2) + (bWholeClone ? 1 : 0);
  }
  std::unordered_map<long long, primerType*> aPrimers_;
  std::vector<std::unique_ptr<primerType>> apOwned_;
  std::vector<std::vector<primerType>> aTakenOver_;
};

#endif
