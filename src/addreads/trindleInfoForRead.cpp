/*
 * Owns the indel list of one alignment record, which is created on first use and freed with the
 * record, and orders records by their read's name.
 */
#include "trindleInfoForRead.h"

#include "locatedFragment.h"

trindleInfoForRead::~trindleInfoForRead() { deleteIndels(); }

void trindleInfoForRead::deleteIndels() {
  if (!pTrindleIndelList_) return;
  pTrindleIndelList_->clearAndDestroy();
  delete pTrindleIndelList_;
  pTrindleIndelList_ = nullptr;
}

void trindleInfoForRead::appendIndel(trindleIndel* pIndel) {
  // Until the first append there is no list, and nGetNumberOfIndels reports 0.
  if (!pTrindleIndelList_) pTrindleIndelList_ = new RWTPtrOrderedVector<trindleIndel>(2, "trindleIndelList");
  pTrindleIndelList_->append(pIndel);
}

const RWCString& trindleInfoForRead::soGetReadName() const { return pLocFrag_->soName_; }

bool trindleInfoForRead::operator<(const trindleInfoForRead& other) const {
  return soGetReadName() < other.soGetReadName();
}
