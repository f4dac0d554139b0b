#ifndef SYNTHETICCONTIG_H
#define SYNTHETICCONTIG_H

// A generated contig for the column analyses: a random consensus, reads
// tiled along it at a chosen depth per stretch, and planted variants. Reads
// copy the consensus except where a variant or a sequencing error is
// planted. Used by the genotype tests (which also write the same reads as a
// BAM for an independent caller) and by the benchmarks.

#include <memory>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "baseTables.h"
#include "contig.h"

struct plantedVariant {
  int nUnpadded;   // the consensus base it changes, or the base an insertion follows
  char cKind;      // 's' substitution, 'i' insertion (a pad column is added), 'd' deletion
  bool bHomozygous;
  char cAlt;       // the new base of a substitution or insertion
  int nPadded = 0;  // filled in: the padded column of the variant
  int nDepth = 0;   // filled in: reads covering it
};

struct depthStretch {
  int nUnpaddedEnd;  // this depth holds up to here
  int nDepth;
};

struct syntheticContig {
  std::unique_ptr<Contig> pContig;
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
  std::string sReference;  // the unpadded consensus in upper case

  ~syntheticContig() { pContig.reset(); }

  // nErrorsPerMillion: random substitutions of quality 20 in reads.
  void build(int nUnpaddedLength, const std::vector<depthStretch>& aDepths, std::vector<plantedVariant>& aVariants,
             unsigned nSeed, int nReadLength = 100, int nErrorsPerMillion = 0) {
    setComplementBaseTable();
    setNumberFromBaseTable();
    setErrorRateFromQuality();
    std::mt19937 rng(nSeed);
    static const char szBases[] = "acgt";
    std::string sUnpadded(nUnpaddedLength, 'a');
    for (char& c : sUnpadded) c = szBases[rng() % 4];

    // padded consensus: a pad column after each planted insertion's base
    std::vector<char> aInsertAfter(nUnpaddedLength + 2, 0);
    for (auto& v : aVariants)
      if (v.cKind == 'i') aInsertAfter[v.nUnpadded] = 1;
    std::string sPadded;
    std::vector<int> aPaddedOfUnpadded(nUnpaddedLength + 2, 0);
    for (int u = 1; u <= nUnpaddedLength; ++u) {
      sPadded += sUnpadded[u - 1];
      aPaddedOfUnpadded[u] = (int)sPadded.size();
      if (aInsertAfter[u]) sPadded += '*';
    }
    for (auto& v : aVariants) {
      v.nPadded = aPaddedOfUnpadded[v.nUnpadded] + (v.cKind == 'i' ? 1 : 0);
      // a substitution must change the base
      if (v.cKind == 's' && tolower(v.cAlt) == sUnpadded[v.nUnpadded - 1])
        v.cAlt = szBases[(strchr(szBases, tolower(v.cAlt)) - szBases + 1) % 4];
    }
    sReference.clear();
    for (char c : sUnpadded) sReference += (char)toupper(c);

    pContig.reset(new Contig((char*)"Contig1", 0, 0, false, nullptr));
    RWCString so(sPadded.c_str());
    pContig->setSequence(so);
    const int L = (int)sPadded.size();
    for (int n = 1; n <= L; ++n) (*pContig)[n].ucQuality_ = 60;

    // read starts: every nReadLength / depth columns within each stretch
    std::vector<int> aStarts;
    int nFrom = 1;
    for (auto& d : aDepths) {
      const int nTo = aPaddedOfUnpadded[d.nUnpaddedEnd < nUnpaddedLength ? d.nUnpaddedEnd : nUnpaddedLength];
      const double dStep = (double)nReadLength / d.nDepth;
      for (double x = nFrom - nReadLength + dStep; x <= nTo; x += dStep) {
        int nStart = (int)x;
        if (nStart < 1) nStart = 1;
        if (nStart + nReadLength - 1 > L) nStart = L - nReadLength + 1;
        aStarts.push_back(nStart);
      }
      nFrom = nTo + 1;
    }

    std::vector<const plantedVariant*> aVariantAt(L + 2, nullptr);
    for (auto& v : aVariants) aVariantAt[v.nPadded] = &v;
    std::vector<int> aAltCount(L + 2, 0);
    aReads.reserve(aStarts.size());
    for (size_t r = 0; r < aStarts.size(); ++r) {
      const int nStart = aStarts[r];
      const int nEnd = nStart + nReadLength - 1;
      const bool bComplemented = rng() % 2 == 1;
      std::string sRead = sPadded.substr(nStart - 1, nReadLength);
      std::vector<unsigned char> aQuality(nReadLength);
      for (auto& q : aQuality) q = (unsigned char)(20 + rng() % 21);
      for (int p = nStart; p <= nEnd; ++p) {
        char& c = sRead[p - nStart];
        const plantedVariant* pV = aVariantAt[p];
        if (pV) {
          // heterozygous: every other read covering the column shows the variant
          const bool bAlt = pV->bHomozygous || (aAltCount[p]++ % 2 == 0);
          if (bAlt) c = pV->cKind == 'd' ? '*' : (char)tolower(pV->cAlt);
        } else if (c != '*' && nErrorsPerMillion > 0 && (int)(rng() % 1000000) < nErrorsPerMillion) {
          c = szBases[(strchr(szBases, c) - szBases + 1 + rng() % 3) % 4];
          aQuality[p - nStart] = 20;
        }
      }
      auto* pRead = new LocatedFragment(RWCString(("read" + std::to_string(r)).c_str()), bComplemented,
                                        pContig.get(), nStart);
      RWCString soRead(sRead.c_str());
      pRead->setSequence(soRead);
      for (int n = 1; n <= nReadLength; ++n) (*pRead)[n].ucQuality_ = aQuality[n - 1];
      pRead->nQualityClipStart_ = pRead->nAlignClipStart_ = nStart;
      pRead->nQualityClipEnd_ = pRead->nAlignClipEnd_ = nEnd;
      aReads.emplace_back(pRead);
      pContig->addLocatedFragment(pRead);
    }
    pContig->updateFirstAndLastDisplayableContigPos();
    pContig->setUnpaddedPositionsArray();
    for (auto& v : aVariants) {
      v.nDepth = 0;
      for (int s : aStarts)
        if (s <= v.nPadded && v.nPadded <= s + nReadLength - 1) ++v.nDepth;
    }
  }

  // The reads as SAM records against sReference (pads of both removed).
  std::string sSam() const {
    std::string s = "@HD\tVN:1.6\tSO:unsorted\n@SQ\tSN:Contig1\tLN:" + std::to_string(sReference.size()) + "\n";
    const Contig& c = *pContig;
    for (auto& p : aReads) {
      std::string sCigar, sSeq, sQual;
      char cOp = 0;
      int nOp = 0;
      auto op = [&](char o) {
        if (o == cOp) {
          ++nOp;
          return;
        }
        if (nOp) sCigar += std::to_string(nOp) + cOp;
        cOp = o;
        nOp = 1;
      };
      int nPos = 0;
      for (int n = 1; n <= p->length(); ++n) {
        const int nConsPos = p->nAlignStart_ + n - 1;
        const bool bConsPad = c[nConsPos].cBase_ == '*';
        const char cRead = (*p)[n].cBase_;
        if (cRead == '*' && bConsPad) continue;
        if (cRead == '*') {
          if (nPos) op('D');  // a deletion before the first aligned base is dropped
          continue;
        }
        sSeq += (char)toupper(cRead);
        sQual += (char)(33 + (*p)[n].ucQuality_);
        if (bConsPad) {
          op(nPos ? 'I' : 'S');
        } else {
          if (!nPos) nPos = const_cast<Contig&>(c).nUnpaddedIndex(nConsPos);
          op('M');
        }
      }
      if (cOp == 'D') nOp = 0;  // nor one after the last
      if (cOp == 'I') cOp = 'S';
      if (nOp) sCigar += std::to_string(nOp) + cOp;
      s += std::string(p->soName_.data()) + "\t" + (p->bComplemented_ ? "16" : "0") + "\tContig1\t" +
           std::to_string(nPos) + "\t60\t" + sCigar + "\t*\t0\t0\t" + sSeq + "\t" + sQual + "\n";
    }
    return s;
  }
};

#endif
