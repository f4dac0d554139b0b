#ifndef PRIMERSOFSITES_H
#define PRIMERSOFSITES_H

// The primers found for the custom-primer sites of a contig, by site (its
// position, strand, and whether its read is of the whole clone): a site's
// entry is found by its position in blocks of positions (which stay for the
// next contig), and the primers are kept in large pieces.

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "primerType.h"

class primersOfSites {
 public:
  // False when the site was not looked at yet; else true, with its primer
  // (null for none).
  bool bFind(int nStart, bool bTopStrand, bool bWholeClone, primerType*& pPrimer) {
    const uint32_t n = entry(nStart, bTopStrand, bWholeClone);
    if (n == 0) return false;
    pPrimer = n == 1 ? nullptr : pPrimerAt(n - 2);
    return true;
  }
  // Keeps a copy of the site's primer (null for none) and returns it.
  primerType* pKeep(int nStart, bool bTopStrand, bool bWholeClone, const primerType* pPrimer) {
    uint32_t& n = entry(nStart, bTopStrand, bWholeClone);
    if (!pPrimer) {
      n = 1;
      return nullptr;
    }
    if (nPrimers_ == aPieces_.size() * nPrimersAPiece) aPieces_.emplace_back(new primerType[nPrimersAPiece]);
    primerType* pKept = pPrimerAt(nPrimers_);
    *pKept = *pPrimer;
    n = uint32_t(nPrimers_ + 2);
    ++nPrimers_;
    return pKept;
  }
  // every site not looked at, and the primers let go
  void clear() {
    for (auto& block : aBlocks_) memset(block.second.get(), 0, sizeof(uint32_t) * nEntriesABlock);
    aPieces_.clear();
    nPrimers_ = 0;
    nLastBlock_ = 0;
    pLastBlock_ = nullptr;
  }

 private:
  static constexpr int nPositionsABlockLog = 10;
  static constexpr size_t nEntriesABlock = size_t(4) << nPositionsABlockLog;
  static constexpr size_t nPrimersAPiece = 4096;
  primerType* pPrimerAt(size_t n) { return &aPieces_[n / nPrimersAPiece][n % nPrimersAPiece]; }
  // 0: not looked at; 1: no primer; else 2 + the primer's number
  uint32_t& entry(int nStart, bool bTopStrand, bool bWholeClone) {
    // (a shift that keeps the sign: positions before the contig have
    // blocks of their own)
    const int nBlock = nStart >= 0 ? nStart >> nPositionsABlockLog : -1 - ((-1 - nStart) >> nPositionsABlockLog);
    if (!pLastBlock_ || nBlock != nLastBlock_) {
      std::unique_ptr<uint32_t[]>& pBlock = aBlocks_[nBlock];
      if (!pBlock) pBlock.reset(new uint32_t[nEntriesABlock]());
      pLastBlock_ = pBlock.get();
      nLastBlock_ = nBlock;
    }
    const size_t nPosition = size_t(nStart - nBlock * (1 << nPositionsABlockLog));
    return pLastBlock_[nPosition * 4 + (bTopStrand ? 2 : 0) + (bWholeClone ? 1 : 0)];
  }
  std::unordered_map<int, std::unique_ptr<uint32_t[]>> aBlocks_;
  int nLastBlock_ = 0;
  uint32_t* pLastBlock_ = nullptr;
  std::vector<std::unique_ptr<primerType[]>> aPieces_;
  size_t nPrimers_ = 0;
};

#endif
