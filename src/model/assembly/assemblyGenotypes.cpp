// Genotype calls of the whole assembly: the report mode's VCF file, the SNP
// navigator and the window that explains its columns.

#include <cerrno>
#include <cstring>
#include <ctime>

#include "assembly.h"
#include "contig.h"
#include "gotoList.h"
#include "modelParameters.h"
#include "modelWindows.h"
#include "safeOutputFile.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Handler for the navigator's Info button; it does nothing when no assembly is current.
void cbCalculateGenotypesInfo(const gotoItem*, void*) {
  if (Assembly* pAssembly = Assembly::pGetCurrentAssembly()) pAssembly->calculateGenotypesInfo();
}

// Failure handler for safeOutputFile; it turns the errno of a failed open into an InputDataError
// and never returns.
[[noreturn]] void reportVCFOpenFailure(const char* szPath, bool, int nErrno) {
  throw InputDataError(RWCString("could not open file ") + szPath + " due to error " + strerror(nErrno) +
                       "\nError from file assembly.cpp line " + RWCString((long)__LINE__) + "\n");
}

// Today's local date as YYYYMMDD; the 16-byte buffer holds the eight digits and the terminator.
RWCString soToday() {
  char sz[16];
  const time_t t = time(nullptr);
  struct tm tmLocal;
  // localtime_r fills the caller's struct instead of a shared static one.
  localtime_r(&t, &tmLocal);
  strftime(sz, sizeof(sz), "%Y%m%d", &tmLocal);
  return sz;
}

}  // namespace

// Builds the VCF header: the INFO and FORMAT fields, the genotype parameters as sorvel lines, a
// ##contig line for each contig, and the column line last.
RWCString Assembly::soGetVCFHeader(const RWCString& soDate, const RWTPtrOrderedVector<Contig>& aContigs) {
  sorvelParameters* pCP = pModelParameters();
  RWCString so;
  so += "##fileformat=VCFv4.0\n";
  so += "##fileDate=" + soDate + "\n";
  so += "##INFO=<ID=DP4,Number=4,Type=Integer,Description=\"# high-quality ref-forward bases, ref-reverse, "
        "alt-forward and alt-reverse bases\">\n";
  so += "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n";
  so += "##FORMAT=<ID=DP,Number=1,Type=Integer,Description=\"Depth quality>=10 and elim lib dups\">\n";
  so += "##FORMAT=<ID=GQ,Number=1,Type=Integer,Description=\"Genotype Quality\">\n";
  so += "##sorvel=\"sorvel.calculateGenotypesMinimumSNPQuality: " +
        RWCString((long)pCP->nCalculateGenotypesMinimumSNPQuality_) + "\"\n";
  so += "##sorvel=\"sorvel.calculateGenotypesMinimumQualityDiscrepancy: " +
        RWCString((long)pCP->nCalculateGenotypesMinimumQualityDiscrepancy_) + "\"\n";
  so += "##sorvel=\"Will only calculate the genotype at a position if that position has a discrepancy (with the "
        "consensus) of this quality or higher.\"\n";
  so += "##sorvel=\"sorvel.calculateGenotypesMinimumConsensusQuality: " +
        RWCString((long)pCP->nCalculateGenotypesMinimumConsensusQuality_) + "\"\n";
  so += "##sorvel=\"sorvel.calculateGenotypesMinimumMappingQuality: " +
        RWCString((long)pCP->nCalculateGenotypesMinimumMappingQuality_) + "\"\n";
  so += "##sorvel=\"there must be at least 1 read that has this mapping quality or better.  Otherwise this site is "
        "not considered.\"\n";
  so += "##sorvel=\"sorvel.calculateGenotypesMinimumBaseQuality: " +
        RWCString((long)pCP->nCalculateGenotypesMinimumBaseQuality_) + "\"\n";
  so += "##sorvel=\"bases below this base quality are ignored\"\n";
  so += "##sorvel=\"name or chromosome\tcontig pos or genomic pos if available\t.\treference base(s)\talternative "
        "base(s)\tQUAL\tFILTER\tINFO\tFORMAT\tSAMPLE\"\n";
  // every sequence the data lines name, as VCF readers require: the contig
  // with its length in the numbering the data lines use
  for (int c = 0; c < aContigs.length(); ++c) {
    Contig* pContig = aContigs[c];
    // The user numbering is set up first, because the length below reads bUserDefinedNumberingSet_
    // and nUserDefinedStartNumber_.
    pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
    // The length is the last position as the data lines number it. Example: 5000 unpadded bases
    // with the user start at 1001 give 5000+1000 = 6000.
    const long long nLength =
        (long long)pContig->nGetUnpaddedSeqLength() + (pContig->bUserDefinedNumberingSet_ ? pContig->nUserDefinedStartNumber_ - 1 : 0);
    // The length is reported as at least 1, even for a contig whose computed length is 0.
    so += "##contig=<ID=" + pContig->soGetName() + ",length=" + RWCString((long)std::max(1LL, nLength)) + ">\n";
  }
  so += "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tSAMPLEID\n";
  return so;
}

// Writes the genotypes of every contig to a VCF file named after the log file, bracketed in the
// log by START_SNPS and END_SNPS.
void Assembly::calculateGenotypes() {
  sorvelParameters* pCP = pModelParameters();
  FILE* pLog = pModelRunOutput();
  // Read mates are set before any contig calculates genotypes.
  setReadMates();
  fprintf(pLog, "START_SNPS\n");
  // Flushing puts the marker in the log before any output that follows it.
  fflush(pLog);
  RWCString soName = pCP->soLogFileName_;
  // Only a trailing ".out" is replaced: "run.out" becomes "run.vcf", but "run.log" becomes
  // "run.log.vcf".
  if (soName.length() >= 4 && soName(soName.length() - 4, 4) == ".out") soName = soName(0, soName.length() - 4);
  soName += ".vcf";
  safeOutputFile vcf(soName.data(), ("could not write VCF file " + soName).data(), reportVCFOpenFailure);
  fprintf(pLog, "see VCF file %s\n", soName.data());
  // The header covers dapContigs_, the same contigs that the loop below writes.
  vcf.write(soGetVCFHeader(soToday(), dapContigs_).data());
  // A null goto list with an open file makes each contig write VCF lines.
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->calculateGenotypes(nullptr, vcf.pFile());
  // The file is committed only after every contig has written; an exception before this line skips
  // the commit.
  vcf.commit();
  fprintf(pLog, "END_SNPS\n");
  fflush(pLog);
}

void Assembly::navigateBySnps() {
  setReadMates();
  gotoList* pList = new gotoList;
  // Here the calls are reversed from calculateGenotypes: a goto list and no file, so the calls
  // fill the navigator instead of writing VCF.
  for (int c = 0; c < nNumContigs(); ++c) pGetContig(c)->calculateGenotypes(pList, nullptr);
  navigatorRequest r;
  r.soTitle = "SNPs";
  r.soHeading1 = "click Info (below) for the key and more info";
  r.soHeading2 = "genotype     gt  rd bases   ref alt      contig                 ref contig";
  r.soHeading3 = "           qual  dp rf alt  t,b t,b                             pos pos";
  r.nColumns = 80;
  r.soExtraButtonLabel = "Info";
  r.pfnExtraButton = cbCalculateGenotypesInfo;
  // Info stays usable when no SNP was found, so the key can still be read.
  r.bExtraButtonWorksWithEmptyList = true;
  modelPopupNavigator(pList, r);
}

// Shows the column key for the SNP navigator, followed by the current values of the same
// parameters that the VCF header records.
void Assembly::calculateGenotypesInfo() {
  sorvelParameters* pCP = pModelParameters();
  RWCString so =
      "genotype\n"
      "   sub means substitution\n"
      "   del means deletion\n"
      "   ins means insertion\n"
      "   het means heterozygote\n"
      "   homo-ref means homozygous reference\n"
      "   homo-alt means homozygous alternate\n"
      "gt qual means genotype quality\n"
      "rd dp means read depth\n"
      "bases rf alt means the reference and alternate allele bases\n"
      "ref t,b means depth of coverage of reference reads, top and bottom strand\n"
      "alt t,b means depth of coverage of alternate allele, reads top and bottom strand\n"
      "   (these correspond to DP4 in VCF format)\n"
      "ref pos means reference position\n"
      "contig pos means contig position\n"
      "   (these differ if the contig doesn't start at the beginning of the reference)\n"
      "\n"
      "sorvelrc parameters used in genotype calculations:\n";
  so += "sorvel.calculateGenotypesMinimumSNPQuality: " + RWCString((long)pCP->nCalculateGenotypesMinimumSNPQuality_) + "\n";
  so += "sorvel.calculateGenotypesMinimumQualityDiscrepancy: " +
        RWCString((long)pCP->nCalculateGenotypesMinimumQualityDiscrepancy_) + "\n";
  so += "sorvel.calculateGenotypesMinimumConsensusQuality: " +
        RWCString((long)pCP->nCalculateGenotypesMinimumConsensusQuality_) + "\n";
  so += "sorvel.calculateGenotypesMinimumMappingQuality: " +
        RWCString((long)pCP->nCalculateGenotypesMinimumMappingQuality_) + "\n";
  so += "sorvel.calculateGenotypesMinimumBaseQuality: " + RWCString((long)pCP->nCalculateGenotypesMinimumBaseQuality_);
  modelShowReportWindow("Calculate Genotypes Info", 23, so);
}
