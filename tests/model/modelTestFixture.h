/*
 * Builds a small test contig and serializes its state so tests can compare before and after a
 * change. The constructor sets a consensus with generated qualities and derives the displayable
 * range and unpadded positions. The helpers then add reads, peak positions, base segments and
 * tags. Reads and consensus tags are owned by the fixture's vectors, while the contig only holds
 * pointers to them. sSnapshot writes the consensus, every read, the segments and the consensus
 * tags as text, so two snapshots compare as plain strings.
 */
#ifndef MODELTESTFIXTURE_H
#define MODELTESTFIXTURE_H

// A small contig with reads, segments and tags for the model tests, and a
// snapshot of everything a column change or a complement must restore.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "tag.h"

// the padded bases of a sequence as text
inline std::string sBases(const Sequence* p) {
  // The unique_ptr<char[]> releases the copy with delete[] once the std::string has been built
  // from it.
  std::unique_ptr<char[]> sz(p->szGetCopyOfSeq());
  return std::string(sz.get());
}

struct modelFixture {
  std::unique_ptr<Contig> pContig;
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
  std::vector<std::unique_ptr<tag>> aConsensusTags;

  explicit modelFixture(const char* szConsensus, const char* szName = "Contig1") {
    // Fills the complement table before any sequence is created, so the table is ready for every
    // later call.
    setComplementBaseTable();
    pContig.reset(new Contig((char*)szName, 4, 1, false, nullptr));
    RWCString so(szConsensus);
    pContig->setSequence(so);
    // Gives each column a quality of 10 + n % 50, so a shifted quality shows in the snapshot:
    // column 1 gets 11, column 40 gets 50, and column 50 wraps back to 10.
    for (int n = 1; n <= pContig->length(); ++n) (*pContig)[n].ucQuality_ = (unsigned char)(10 + n % 50);
    pContig->updateFirstAndLastDisplayableContigPos();
    // Run only after setSequence, because both the displayable range and the unpadded positions
    // are derived from the consensus just set.
    pContig->setUnpaddedPositionsArray();
  }
  LocatedFragment* pAddRead(const char* szName, const char* szBases, int nAlignStart, bool bComplemented = false) {
    auto* p = new LocatedFragment(RWCString(szName), bComplemented, pContig.get(), nAlignStart);
    RWCString so(szBases);
    p->setSequence(so);
    // Gives read qualities of 5 + (n * 7) % 60, a pattern unlike the consensus pattern: base 1
    // gets 12 and base 9 gets 8.
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = (unsigned char)(5 + (n * 7) % 60);
    // Both clip ranges span the whole aligned read, from nAlignStart to its align end, so no base
    // is clipped away.
    p->nQualityClipStart_ = p->nAlignClipStart_ = nAlignStart;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd();
    // aReads takes ownership of the read; the contig gets the same raw pointer on the next line.
    aReads.emplace_back(p);
    pContig->addLocatedFragment(p);
    // Recomputed after each read so that the displayable range takes the new read into account.
    pContig->updateFirstAndLastDisplayableContigPos();
    return p;
  }
  void addPeaks(LocatedFragment* p, int nStep) {
    p->nTraceArrayMinIndex_ = 0;
    // The trace range runs from 0 to nStep * (length + 1): with step 10 and 4 bases that is 0..50,
    // so peaks at 10, 20, 30 and 40 all fall strictly inside it.
    p->nTraceArrayMaxIndex_ = nStep * (p->length() + 1);
    p->createPointPosArray2('b', p->length(), false);
    // Peaks are appended in base order, one per base and nStep apart.
    for (int n = 1; n <= p->length(); ++n) p->appendPointPos(n * nStep);
  }
  void addSegment(LocatedFragment* p, int nStart, int nEnd) {
    pContig->baseSegArray_.insert(new BaseSegment(p, nStart, nEnd));
  }
  tag* pAddConsensusTag(const char* szType, int nStart, int nEnd, const char* szMisc = "") {
    tag* p = new tag(nullptr, pContig.get(), szType, nStart, nEnd, false, "", "sorvel", "100101:000000", false);
    p->soMiscData_ = szMisc;
    aConsensusTags.emplace_back(p);
    // aConsensusTags owns the tag and the contig keeps the pointer, as with reads.
    pContig->addConsensusTag(p);
    return p;
  }
  tag* pAddReadTag(LocatedFragment* pRead, const char* szType, int nStart, int nEnd, bool bPhd = true) {
    tag* p = new tag(pRead, nullptr, szType, nStart, nEnd, bPhd, "a comment", "sorvel", "10/01/01 00:00:00", false);
    pRead->addTag(p);
    return p;
  }
  // consensus tags made by the code under test are adopted here
  void adoptNewConsensusTags() {
    for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) {
      tag* p = pContig->aConsensusTags_[n];
      bool bKnown = false;
      // Tags are matched by pointer identity, so a tag the fixture already owns is not stored a
      // second time.
      for (auto& q : aConsensusTags) bKnown = bKnown || q.get() == p;
      if (!bKnown) aConsensusTags.emplace_back(p);
    }
  }
  ~modelFixture() {
    // Tags that the code under test added to the contig are adopted first, so the vector frees
    // them too. The contig is then destroyed ahead of the member vectors that free the reads and
    // tags.
    adoptNewConsensusTags();
    pContig.reset();
  }

  std::string sSnapshot() const {
    std::ostringstream os;
    const Contig& c = *pContig;
    os << "cons";
    // Writes each column as its base followed by its quality, for example " a11".
    for (int n = 1; n <= c.length(); ++n) os << ' ' << c[n].cBase_ << (int)c[n].ucQuality_;
    os << "\ndisplay " << c.nFirstDisplayableContigPos_ << ".." << c.nLastDisplayableContigPos_ << "\n";
    for (auto& p : aReads) {
      os << p->soName_ << " c" << p->bComplemented_ << " at " << p->nAlignStart_ << " q" << p->nQualityClipStart_
         << ".." << p->nQualityClipEnd_ << " a" << p->nAlignClipStart_ << ".." << p->nAlignClipEnd_ << " u"
         << p->bWholeReadUnaligned_ << ":";
      for (int n = 1; n <= p->length(); ++n) os << ' ' << (*p)[n].cBase_ << (int)(*p)[n].ucQuality_;
      // Peaks are written only for reads whose peak choice is not 'n', so reads without peaks add
      // nothing here.
      if (p->cWhichPeakPositionsAreUsed_ != 'n') {
        os << " peaks";
        for (int n = 1; n <= p->length(); ++n) os << ' ' << p->nGetPointPos(n);
      }
      for (int n = 0; n < p->aTags_.length(); ++n)
        os << " tag " << p->aTags_[n]->soType_ << ' ' << p->aTags_[n]->nPaddedConsPosStart_ << ".."
           << p->aTags_[n]->nPaddedConsPosEnd_;
      os << "\n";
    }
    for (int n = 0; n < c.baseSegArray_.length(); ++n)
      os << "seg " << c.baseSegArray_[n]->pLocFrag_->soName_ << ' ' << c.baseSegArray_[n]->nStartInConsensus_
         << ".." << c.baseSegArray_[n]->nEndInConsensus_ << "\n";
    for (int n = 0; n < c.aConsensusTags_.length(); ++n)
      os << "ctag " << c.aConsensusTags_[n]->soType_ << ' ' << c.aConsensusTags_[n]->nPaddedConsPosStart_ << ".."
         << c.aConsensusTags_[n]->nPaddedConsPosEnd_ << ' ' << c.aConsensusTags_[n]->soMiscData_ << "\n";
    return os.str();
  }
};

#endif
