/*
 * Writes every scaffold the assembly reports as one record, either FASTA with a matching quality
 * file or FASTQ, then names on standard error the contigs that no scaffold held. doIt sets the
 * global parameters for a batch, read-only run, initializes from the ace file and hands over to
 * doItMore. It turns any ExceptionBase into a fatal message and exit status 1. doItMore cuts each
 * contig of a scaffold to its piece with getPiece, joins the pieces with runs of 'n', and collects
 * every contig it visits in a set. tellContigsLeftOut then checks the whole assembly against that
 * set.
 */
#include "exportScaffolds.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "assembly.h"
#include "baseTables.h"
#include "batchStartup.h"
#include "clScaffold.h"
#include "conversionFiles.h"
#include "contig.h"
#include "exitSorvel.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// Negative input gives 0, and input above 255 is clamped before the lookup. The error rate becomes
// a Phred value as -10·log10(rate), rounded: a rate of 0.001 gives 30, a rate of 1 or more gives
// 0, and anything past 93 is held at 93.
int exportScaffolds::nFastqQualityOfConsensusQuality(int nQuality) {
  if (nQuality < 0) return 0;
  const double dErrorRate = dErrorRateOfQuality(static_cast<unsigned char>(nQuality > 255 ? 255 : nQuality));
  const long lPhred = dErrorRate >= 1.0 ? 0 : std::lround(-10.0 * log10(dErrorRate));
  return static_cast<int>(lPhred > 93 ? 93 : lPhred);
}

void exportScaffolds::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsingGraphicalInterface_ = false;
  // Both flags go in before automatedSorvelInit reads the ace file.
  pCP->bReadOnly_ = true;
  // Only exceptions derived from ExceptionBase are caught here; any other exception passes out of
  // doIt.
  try {
    automatedSorvelInit(filAce_);
    doItMore();
  } catch (const ExceptionBase& e) {
    // The batch start made standard output the run's output stream, but the
    // scaffolds go to files and the run's messages to standard error, which
    // is where a failure is reported too.
    if (!e.bAlreadyShown_) {
      fprintf(stderr, "Fatal: exception thrown: %s\n", e.szGetMessage());
      fflush(stderr);
    }
    std::cerr << "Fatal: exception thrown: " << e.szGetMessage() << std::endl;
    exitSorvel(1);
  }
}

void exportScaffolds::getPiece(Contig* pContig, double dAllowance, RWCString& soBases,
                               RWTValOrderedVector<int>& aQualities) {
  // Both outputs are cleared first, so a contig without a high-quality segment gives an empty
  // piece and adds no bases to its scaffold.
  soBases = "";
  aQualities = RWTValOrderedVector<int>(0, "aQualities");
  bool bFound = false;
  int nUnpaddedStart = 0, nUnpaddedEnd = 0, nPaddedStart = 0, nPaddedEnd = 0;
  pContig->findHighQualitySegmentWithUserDefinedQuality(dAllowance, bFound, nUnpaddedStart, nUnpaddedEnd, nPaddedStart,
                                                        nPaddedEnd);
  if (!bFound) return;
  // The padded bounds of the segment are passed with the contig's scaffold orientation flag; the
  // unpadded bases come back with one quality per base.
  pContig->getPartOfUnpaddedConsensusWithQuality(nPaddedStart, nPaddedEnd, pContig->bComplementedInScaffold_, soBases,
                                                 &aQualities);
}

void exportScaffolds::doItMore() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Any value other than "fasta" selects FASTQ.
  const bool bFasta = pCP->soExportScaffoldsFastaOrFastq_ == "fasta";
  std::unique_ptr<conversionOutput> pFasta, pQual, pFastq;
  // FASTA needs two outputs, the bases under the given name and the qualities under that name plus
  // ".qual"; FASTQ needs one.
  if (bFasta) {
    pFasta.reset(new conversionOutput(filScaffoldsFile_));
    pQual.reset(new conversionOutput(filScaffoldsFile_ + ".qual"));
  } else {
    pFastq.reset(new conversionOutput(filScaffoldsFile_));
  }
  double dAllowance = 2.0;
  // With trimming, the quality threshold becomes an error-rate allowance: 20 gives 10^-2 +
  // 0.000001 = 0.010001, and 30 gives 0.001001. The assertion keeps the threshold within 0..100.
  // Without trimming the allowance stays at 2.0.
  if (pCP->bExportScaffoldsTrimEnds_) {
    VEK_ASSERT(( 0 <= pCP->nExportScaffoldsTrimEndsQuality_ ) && ( pCP->nExportScaffoldsTrimEndsQuality_ <= 100 ));
    dAllowance = pow(10.0, -pCP->nExportScaffoldsTrimEndsQuality_ / 10.0) + 0.000001;
  }
  // A negative gap setting is treated as no gap.
  const int nGap = pCP->nExportScaffoldsNsBetweenContigs_ > 0 ? pCP->nExportScaffoldsNsBetweenContigs_ : 0;
  const std::string sGap(static_cast<size_t>(nGap), 'n');
  const int nOffset = pCP->nSolexa64FastqOrSanger33FastqForOutput_;
  // A FASTQ gap base has quality 0, which is written as the offset character itself, e.g. '!' for
  // an offset of 33.
  const std::string sFastqGapQualities(static_cast<size_t>(nGap), static_cast<char>(nOffset));

  RWTPtrOrderedVector<clScaffold> aScaffolds(0, "aScaffolds");
  // The scaffolds are destroyed when doItMore leaves, whether it returns or throws.
  struct freeScaffolds {
    RWTPtrOrderedVector<clScaffold>& a;
    ~freeScaffolds() { a.clearAndDestroy(); }
  } freeAtEnd{aScaffolds};
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pAssembly->getScaffolds(aScaffolds);
  RWCString soBases;
  RWTValOrderedVector<int> aQualities(0, "aQualities");
  std::string s, sQual;
  const size_t nFastaLineLength = 50;
  std::set<const Contig*> aExported;
  for (int nScaffold = 0; nScaffold < aScaffolds.length(); ++nScaffold) {
    clScaffold* pScaffold = aScaffolds[nScaffold];
    // A record is named after the scaffold's first contig, followed by the scaffold's description.
    const RWCString soName = pScaffold->aContigs_[0]->soGetName();
    const RWCString soHeader = soName + " " + pScaffold->soGetDescription();
    const int nContigs = pScaffold->aContigs_.length();
    // Every contig of the scaffold counts as exported, even one whose piece turns out empty.
    for (int nContig = 0; nContig < nContigs; ++nContig) aExported.insert(pScaffold->aContigs_[nContig]);
    if (bFasta) {
      // the whole scaffold, gaps included, in lines of one width, so that
      // indexing tools (samtools faidx) take the file; the qualities in
      // lines of as many numbers. Written as it is made.
      s = std::string(">") + soHeader.data() + "\n";
      sQual = s;
      size_t nColumn = 0;
      // put appends one base and its quality, and ends both lines after every 50th base. Only at
      // such a line end does it flush the buffers, once the bases pass 1,000,000 bytes, so a flush
      // never splits a line.
      auto put = [&](char cBase, int nQuality) {
        s += cBase;
        appendDecimal(sQual, nQuality);
        sQual += ' ';
        if (++nColumn < nFastaLineLength) return;
        s += '\n';
        sQual += '\n';
        nColumn = 0;
        if (s.size() > 1000000) {
          pFasta->write(s);
          pQual->write(sQual);
          s.clear();
          sQual.clear();
        }
      };
      for (int nContig = 0; nContig < nContigs; ++nContig) {
        if (nContig > 0)
          for (int n = 0; n < nGap; ++n) put('n', 0);
        getPiece(pScaffold->aContigs_[nContig], dAllowance, soBases, aQualities);
        for (int n = 0; n < soBases.length(); ++n) put(soBases.data()[n], aQualities[n]);
      }
      // A last partial line still needs its newline. 120 bases give lines of 50, 50 and 20 plus
      // this newline; 100 bases leave nColumn at 0 and need none.
      if (nColumn > 0) {
        s += '\n';
        sQual += '\n';
      }
      pFasta->write(s);
      pQual->write(sQual);
    } else {
      // FASTQ keeps each record on one sequence line and one quality line of equal length. Each
      // quality character is the converted quality plus the offset.
      s = std::string("@") + soHeader.data() + "\n";
      sQual.clear();
      for (int nContig = 0; nContig < nContigs; ++nContig) {
        if (nContig > 0) {
          s += sGap;
          sQual += sFastqGapQualities;
        }
        getPiece(pScaffold->aContigs_[nContig], dAllowance, soBases, aQualities);
        s.append(soBases.data(), static_cast<size_t>(soBases.length()));
        for (int k = 0; k < aQualities.length(); ++k)
          sQual += static_cast<char>(nFastqQualityOfConsensusQuality(aQualities[k]) + nOffset);
      }
      s += "\n+\n";
      s += sQual;
      s += '\n';
      pFastq->write(s);
    }
  }
  // The outputs are committed only after every scaffold has been written.
  if (bFasta) {
    pFasta->commit();
    pQual->commit();
  } else {
    pFastq->commit();
  }
  tellContigsLeftOut(pAssembly, aExported);
  std::cerr << "see " << filScaffoldsFile_ << std::endl;
}

// Each contig missing from aExported gets the first reason that matches, tested in this order: too
// few bases, too few reads, too deep coverage, a contig list given in
// sorvel.assemblyViewJustShowTheseContigs, and otherwise no scaffold. The reason is chosen from
// the parameter values alone.
void exportScaffolds::tellContigsLeftOut(Assembly* pAssembly, const std::set<const Contig*>& aExported) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
    Contig* pContig = pAssembly->pGetContig(c);
    if (aExported.count(pContig)) continue;
    // snprintf cuts any reason that would not fit in the 400 bytes.
    char szWhy[400];
    const int nBases = pContig->nGetUnpaddedSeqLength();
    const int nReads = pContig->nGetNumberOfFragsInContig();
    if (nBases <= pCP->nPelorunExcludeContigIfThisManyBasesOrLess_)
      snprintf(szWhy, sizeof(szWhy), "it has only %d bases (sorvel.pelorunExcludeContigIfThisManyBasesOrLess = %d)",
               nBases, pCP->nPelorunExcludeContigIfThisManyBasesOrLess_);
    else if (nReads <= pCP->nPelorunExcludeContigIfOnlyThisManyReadsOrLess_)
      snprintf(szWhy, sizeof(szWhy), "it has only %d reads (sorvel.pelorunExcludeContigIfOnlyThisManyReadsOrLess = %d)",
               nReads, pCP->nPelorunExcludeContigIfOnlyThisManyReadsOrLess_);
    else if (pContig->dGetDepthOfCoverage() > pCP->dPelorunExcludeContigIfDepthOfCoverageGreaterThanThis_)
      snprintf(szWhy, sizeof(szWhy),
               "its depth of coverage is %.1f (sorvel.pelorunExcludeContigIfDepthOfCoverageGreaterThanThis = %.1f)",
               pContig->dGetDepthOfCoverage(), pCP->dPelorunExcludeContigIfDepthOfCoverageGreaterThanThis_);
    else if (!pCP->soAssemblyViewJustShowTheseContigs_.isNull())
      snprintf(szWhy, sizeof(szWhy), "its scaffold has none of the contigs sorvel.assemblyViewJustShowTheseContigs names");
    else
      snprintf(szWhy, sizeof(szWhy), "it is in no scaffold");
    std::cerr << "left out of " << filScaffoldsFile_ << ": contig " << pContig->soGetName() << ", because " << szWhy
              << std::endl;
  }
}
