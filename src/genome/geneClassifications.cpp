/*
 * Classifies each location of a list (chromosome, 1-based position, allele) against a table of
 * transcripts and writes one line per location to a file beside the list whose extension is
 * replaced by "class". doIt reads the whole transcript table into aKnownGenes_ and the lists of
 * chromosome and score files. It then streams the locations, loading a chromosome's bases (and
 * scores, when a score list is given) each time the chromosome name changes, so a chromosome's
 * locations read it once only when they are grouped together. For each location a binary search
 * over the table, which is assumed sorted by chromosome and then txStart, finds the first
 * transcript that could cover it. Every candidate is classified by cFindGeneType and the classes
 * are combined by precedence. For a coding base, cFindGeneType leaves the gene's exon arrays,
 * coding bounds and strand in members, and nConvertCodingPositionToChrPos reads them from there to
 * find the codon's other bases.
 */
#include "geneClassifications.h"

#include <cstdlib>
#include <cstring>

#include "baseTables.h"
#include "checkInputFile.h"
#include "commandLine.h"
#include "filename.h"
#include "genomeFiles.h"
#include "rwcstring.h"
#include "sequenceUtilities.h"
#include "vek_exception.h"

namespace {

// The name given with every data error raised here.
const char szSource[] = "geneClassifications";

// The k-th item of a comma-separated list (runs of commas are one
// separator); false when there is none.
bool bListItem(const std::string& soList, int k, long& lValue) {
  // Items are counted only after skipping separators, so "5,,7," has item 0 = 5 and item 1 = 7,
  // and k = 2 gives false; a trailing comma adds no empty item.
  size_t n = 0;
  int nItem = 0;
  while (n < soList.size()) {
    while (n < soList.size() && soList[n] == ',') ++n;
    if (n >= soList.size()) break;
    const size_t nStart = n;
    while (n < soList.size() && soList[n] != ',') ++n;
    if (nItem == k) {
      // The item's end is not checked, so a non-numeric item reads as 0; the clamp matches the one
      // applied to the gene's other columns.
      const long l = std::strtol(soList.substr(nStart, n - nStart).c_str(), nullptr, 10);
      lValue = std::max(-1000000000L, std::min(1000000000L, l));
      return true;
    }
    ++nItem;
  }
  return false;
}

bool bStartsWith(const std::string& so, const char* szPrefix) {
  // compare() limits the length to the string's size, so a string shorter than the prefix compares
  // unequal and gives false.
  return so.compare(0, std::strlen(szPrefix), szPrefix) == 0;
}

}  // namespace

// Chromosomes are ordered by byte comparison of their names ("chr10" before "chr2"); the table's
// order check and both searches use this same order.
int nCompareLocations(const std::string& soChromosome, int n1Pos, const std::string& soGeneChromosome,
                      long lTxStart) {
  const int nCmp = soChromosome.compare(soGeneChromosome);
  if (nCmp < 0) return -1;
  if (nCmp > 0) return 1;
  // txStart is zero-based, so the transcript's first base is txStart + 1: with txStart 99,
  // position 100 compares equal and position 99 compares before.
  const long lStart = lTxStart + 1;
  if (n1Pos < lStart) return -1;
  if (n1Pos > lStart) return 1;
  return 0;
}

// Only stores the four paths; nothing is opened until doIt.
geneClassifications::geneClassifications(const std::string& filGenomicLocations,
                                         const std::string& filChromosomesFOF, const std::string& filKnownGene,
                                         const std::string& filPhyloFOF)
    : filGenomicLocations_(filGenomicLocations),
      filChromosomesFOF_(filChromosomesFOF),
      filKnownGene_(filKnownGene),
      filPhyloFOF_(filPhyloFOF) {}

geneClassifications::~geneClassifications() {
}

// Maps the one-letter class to the word written in the class file; any other letter gives "?".
const char* geneClassifications::szClassWord(char cClass) {
  switch (cClass) {
    case 'n': return "intergenic";
    case 'i': return "intron";
    case 'p': return "splice";
    case 'u': return "utr";
    case 's': return "syn";
    case 'o': return "nonsyn";
    case 'f': return "from_stop";
    case 't': return "to_stop";
  }
  return "?";
}

char geneClassifications::cCombineGeneTypes(char c1, char c2) {
  // The letters are in precedence order, so the combined class is the first of t, f, p, o, s, u, i
  // that either input has: 'i' with 's' gives 's', 'n' with 'i' gives 'i', and 'n' comes out only
  // when neither input is one of them.
  for (const char c : std::string("tfposui"))
    if (c1 == c || c2 == c) return c;
  return 'n';
}

void geneClassifications::addKnownGeneLine(const std::string& soLine, long nLineNumber) {
  // Columns used: 1 chromosome, 2 strand, 3 txStart, 4 txEnd, 5 cdsStart, 6 cdsEnd, 7 exon count,
  // 8 exonStarts, 9 exonEnds; column 0 is read by no code here.
  const std::vector<std::string> aCols = aSplitWords(soLine);
  knownGene g;
  g.nLineNumber = nLineNumber;
  if (aCols.size() > 1) g.soChrom = aCols[1];
  if (aCols.size() > 2) g.soStrand = aCols[2];
  // positions kept within a billion either way, so that no sum of them overflows
  auto num = [&](size_t n) {
    const long l = aCols.size() > n ? std::strtol(aCols[n].c_str(), nullptr, 10) : 0L;
    return std::max(-1000000000L, std::min(1000000000L, l));
  };
  g.lTxStart = num(3);
  g.lTxEnd = num(4);
  g.lCdsStart = num(5);
  g.lCdsEnd = num(6);
  g.nExonCount = (int)num(7);
  if (aCols.size() > 8) g.soExonStarts = aCols[8];
  // Whether exonEnds is present is recorded so that cFindGeneType can reject the gene when a
  // location actually lies in its transcript, rather than while loading.
  if (aCols.size() > 9) {
    g.soExonEnds = aCols[9];
    g.bHasExonEnds = true;
  }
  // The count is checked only after the fields are taken, which is harmless because absent numeric
  // columns read as 0 and absent text columns stay empty.
  if (aCols.size() < 5)
    throwGenomeDataError("line " + std::to_string(nLineNumber) + " of the knownGene table " + filKnownGene_ +
                             " has fewer than the 5 columns name, chrom, strand, txStart and txEnd: " + soLine,
                         szSource, 150);
  // The widest txEnd - txStart bounds how far before a location a covering transcript can start;
  // nFindBeginningOfGenesPossiblyOverlappingPos depends on it being the maximum over every gene
  // added.
  lLongestTranscript_ = std::max(lLongestTranscript_, g.lTxEnd - g.lTxStart);
  aKnownGenes_.push_back(g);
}

void geneClassifications::throwBadGene(const knownGene& gene, const std::string& soWhat, int nSourceLine) const {
  throwGenomeDataError("line " + std::to_string(gene.nLineNumber) + " of the knownGene table " + filKnownGene_ +
                           ": " + soWhat,
                       szSource, nSourceLine);
}

void geneClassifications::readKnownGene() {
  // a table without genes (an empty one too) puts every location outside
  // every transcript
  checkInputFileIsAFile(filKnownGene_.c_str(), "knownGene table ");
  FILE* pFile = pOpenOrThrow(filKnownGene_, "r", szSource, 140);
  std::string soLine;
  size_t nLongest = 0;
  long nLine = 0;
  while (bReadWholeLine(pFile, soLine)) {
    ++nLine;
    // Blank and '#' lines are skipped after being counted, so each gene's nLineNumber is its line
    // in the file.
    if (soLine.empty() || soLine[0] == '#') continue;
    nLongest = std::max(nLongest, soLine.size());
    addKnownGeneLine(soLine, nLine);
  }
  std::fclose(pFile);
  std::printf("longest line %d\n", (int)nLongest);
  std::fprintf(stderr, "done\n");
  std::fflush(stderr);
  // Order problems are only printed to standard output, not thrown, although both searches assume
  // the table is sorted.
  for (size_t i = 1; i < aKnownGenes_.size(); ++i) {
    const knownGene& a = aKnownGenes_[i - 1];
    const knownGene& b = aKnownGenes_[i];
    if (a.soChrom > b.soChrom)
      std::printf("known genes at index %d has %s then %s\n", (int)i, a.soChrom.c_str(), b.soChrom.c_str());
    // Compares a's first base (txStart + 1) with b's start: a at chr1 txStart 500 and b at chr1
    // txStart 300 gives 501 after 301, so the pair is printed as out of order.
    if (nCompareLocations(a.soChrom, (int)(a.lTxStart + 1), b.soChrom, b.lTxStart) > 0)
      std::printf("genes out of order: %s %s %ld %ld\n", a.soChrom.c_str(), b.soChrom.c_str(), a.lTxStart,
                  b.lTxStart);
  }
}

// One path per line with trailing white space removed; a blank line becomes an empty entry, and
// entries are appended to aFiles without clearing it.
void geneClassifications::readFileOfFiles(const std::string& filFOF, std::vector<std::string>& aFiles) {
  FILE* pFile = pOpenOrThrow(filFOF, "r", szSource, 170);
  std::string soLine;
  while (bReadWholeLine(pFile, soLine)) {
    stripTrailingWhitespace(soLine);
    aFiles.push_back(soLine);
  }
  std::fclose(pFile);
}

// Reads the bases of one chromosome (and its scores when a score list is given), replacing those
// of the chromosome before.
void geneClassifications::startNextChromosome(const std::string& soChromosome) {
  std::string soFasta;
  for (const std::string& so : aChromosomeFiles_)
    if (so.find(soChromosome + ".fa") != std::string::npos) {
      soFasta = so;
      break;
    }
  std::fprintf(stderr, "reading %s\n", soFasta.c_str());
  std::fflush(stderr);
  FILE* pChromosome = pOpenOrThrow(soFasta, "r", szSource, 200);
  std::string soLine;
  // The first line must be a FASTA header; it is read and discarded, and every later line is taken
  // as bases.
  if (!bReadWholeLine(pChromosome, soLine) || soLine.empty() || soLine[0] != '>') {
    std::fclose(pChromosome);
    throwGenomeDataError("the chromosome file " + soFasta + " of " + soChromosome +
                             " does not start with a FASTA header line (\">\")",
                         szSource, 205);
  }
  // Index 0 holds a blank so that soChromosomeBases_[p] is the base at 1-based position p, which
  // is how cFindGeneType indexes it.
  soChromosomeBases_.assign(1, ' ');
  while (bReadWholeLine(pChromosome, soLine)) {
    stripTrailingWhitespace(soLine);
    soChromosomeBases_ += soLine;
  }
  std::fclose(pChromosome);
  std::fprintf(stderr, "done\n");
  std::fflush(stderr);
  // Without a score list, no scores are loaded and processCurrentLine prints no score column.
  if (filPhyloFOF_.empty()) return;

  const size_t N = soChromosomeBases_.size();
  // N counts the blank too, so the chromosome has N - 1 bases; slots 0 to N exist, and positions
  // no score line reaches keep the fill value, which is printed like a score.
  aConservationScores_.assign(N + 1, -666.0f);
  std::string soScores;
  for (const std::string& so : aPhyloFiles_)
    if (so.find(soChromosome + ".") != std::string::npos) {
      soScores = so;
      break;
    }
  std::fprintf(stderr, "reading %s\n", soScores.c_str());
  std::fflush(stderr);
  FILE* pScores = pOpenOrThrow(soScores, "r", szSource, 230);
  long p = 0;
  long nLine = 0;
  while (bReadWholeLine(pScores, soLine)) {
    ++nLine;
    // A fixedStep header sets the position from its start= value; the chromosome is taken from
    // chrom= up to the next blank or tab, and it must equal the one being loaded.
    if (bStartsWith(soLine, "fixedStep")) {
      const size_t nChrom = soLine.find("chrom=");
      const size_t nStart = soLine.find("start=");
      if (nChrom == std::string::npos || nStart == std::string::npos) {
        std::fclose(pScores);
        throw InputDataError(RWCString("do not understand conservation line ") + soLine.c_str() + "\n\n");
      }
      const size_t nChromEnd = soLine.find_first_of(" \t", nChrom);
      const std::string soScoreChrom =
          soLine.substr(nChrom + 6, nChromEnd == std::string::npos ? std::string::npos : nChromEnd - nChrom - 6);
      if (soScoreChrom != soChromosome) {
        std::fclose(pScores);
        throwGenomeDataError("line " + std::to_string(nLine) + " of the score file " + soScores + " is for " +
                                 soScoreChrom + ", but the file is listed for " + soChromosome + ": " + soLine,
                             szSource, 245);
      }
      const long lStart = std::strtol(soLine.c_str() + nStart + 6, nullptr, 10);
      // Set one before start because each value line first advances p: start=101 gives p = 100, so
      // the first value lands at 101 and every later one moves a single position on.
      p = std::max(-1000000000L, std::min(1000000000L, lStart)) - 1;
      continue;
    }
    char* pEnd = nullptr;
    // A value line must begin with a number strtof can read; any text after the number is ignored,
    // and any other line throws.
    const float f = std::strtof(soLine.c_str(), &pEnd);
    if (pEnd == soLine.c_str()) {
      std::fclose(pScores);
      throw InputDataError(RWCString("do not understand conservation line ") + soLine.c_str() + "\n\n");
    }
    ++p;
    // Only positions 0 to N have a slot in aConservationScores_; a score beyond that throws
    // instead of writing past the vector.
    if (p < 0 || (size_t)p > N) {
      std::fclose(pScores);
      throw InputDataError(RWCString("line ") + RWCString(nLine) + " of " + soScores.c_str() +
                           " gives a score for position " + RWCString(p) + ", beyond the end of " +
                           soChromosome.c_str() + " (" + RWCString((long)N - 1) + " bases)");
    }
    aConservationScores_[(size_t)p] = f;
  }
  std::fclose(pScores);
  std::fprintf(stderr, "done\n");
  std::fflush(stderr);
}

// Returns the lowest index whose transcript starts at or after the location, or -1 when every
// transcript starts before it.
int geneClassifications::nFindIndexOfMatchOrSuccessor(const std::string& soChromosome, int n1Pos) {
  const int nLines = (int)aKnownGenes_.size();
  if (nLines == 0) return -1;
  auto cmp = [&](int n) {
    return nCompareLocations(soChromosome, n1Pos, aKnownGenes_[(size_t)n].soChrom, aKnownGenes_[(size_t)n].lTxStart);
  };
  // Checking both ends first keeps the invariant cmp(lo) > 0 and cmp(hi) <= 0 for the halving
  // below.
  if (cmp(nLines - 1) > 0) return -1;
  if (cmp(0) <= 0) return 0;
  int lo = 0, hi = nLines - 1;
  // With first bases 100, 200 and 300 on the location's chromosome and position 150, mid = 1
  // compares before 200, so hi becomes 1 and index 1 is returned.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (cmp(mid) > 0)
      lo = mid;
    else
      hi = mid;
  }
  return hi;
}

int geneClassifications::nFindBeginningOfGenesPossiblyOverlappingPos(const std::string& soChromosome, int n1Pos) {
  // Every transcript that covers the position starts within the longest
  // transcript's length before it.
  long q = (long)n1Pos - lLongestTranscript_;
  // Clamped at 1 because positions are 1-based: at position 5000 with a longest transcript of
  // 3000, q is 2000, while at position 100 q is 1.
  if (q < 1) q = 1;
  // -1 means every transcript starts before q, so none can reach the location.
  int i = nFindIndexOfMatchOrSuccessor(soChromosome, (int)q);
  if (i < 0) return -1;
  auto atQ = [&](int n) {
    return nCompareLocations(soChromosome, (int)q, aKnownGenes_[(size_t)n].soChrom,
                             aKnownGenes_[(size_t)n].lTxStart) == 0;
  };
  // Steps back over earlier genes that start exactly at q, so the first of several equal starts is
  // returned.
  if (atQ(i))
    while (i > 0 && atQ(i - 1)) --i;
  return i;
}

// Fills the exon arrays that nConvertCodingPositionToChrPos walks, as 1-based inclusive ranges.
void geneClassifications::putExonsIntoAnArray(const knownGene& gene) {
  aExonStarts_.clear();
  aExonEnds_.clear();
  for (int k = 0; k < gene.nExonCount; ++k) {
    long lStart = 0, lEnd = 0;
    // Only exonEnds is checked for having enough items; a missing exonStarts item leaves lStart at
    // 0.
    if (!bListItem(gene.soExonEnds, k, lEnd))
      throwBadGene(gene, "its exonEnds list holds fewer than its " + std::to_string(gene.nExonCount) + " exons", 400);
    bListItem(gene.soExonStarts, k, lStart);
    // Starts become 1-based by adding one and ends are kept as they are, so a table exon 99..200
    // becomes bases 100..200.
    aExonStarts_.push_back((int)lStart + 1);
    aExonEnds_.push_back((int)lEnd);
  }
}

// Walks the exons in transcript direction, each clipped to the coding region, counting coding
// bases until nCodingPos is reached. It uses the exon arrays, coding bounds and strand that
// cFindGeneType has just set, so it is valid only for the gene last classified as coding. With
// coding exons 100..102 and 200..205 on the plus strand, coding position 5 passes 3 bases in the
// first exon and returns 200 + (5 - 3) - 1 = 201. On the minus strand the walk starts at 200..205,
// so coding position 2 returns 205 - 2 + 1 = 204.
long geneClassifications::nConvertCodingPositionToChrPos(long nCodingPos) {
  const int nExons = (int)aExonStarts_.size();
  long g = 0;
  for (int m = 0; m < nExons; ++m) {
    const int k = bPlusStrand_ ? m : nExons - 1 - m;
    const int s = std::max(aExonStarts_[(size_t)k], n1ChrPosCodingRegionStart_);
    const int e = std::min(aExonEnds_[(size_t)k], n1ChrPosCodingRegionEnd_);
    // An exon that lies wholly outside the coding region clips to an empty range and adds nothing.
    if (s > e) continue;
    if (g + e - s + 1 >= nCodingPos) return bPlusStrand_ ? s + (nCodingPos - g) - 1 : e - (nCodingPos - g) + 1;
    g += (long)e - s + 1;
  }
  return 0;
}

// Classifies position p against one gene and, for a coding base, gives the reference and variant
// amino acids through cRef and cVar, which stay '?' otherwise.
char geneClassifications::cFindGeneType(const std::string& soChromosome, int p, char cAllele,
                                        const knownGene& gene, char& cRef, char& cVar) {
  cRef = cVar = '?';
  if (soChromosome != gene.soChrom) return 'n';
  if (!gene.bHasExonEnds) throwBadGene(gene, "the gene has no exonEnds column", 300);
  // The transcript covers txStart + 1 to txEnd; anything outside is intergenic for this gene.
  if (p < gene.lTxStart + 1 || p > gene.lTxEnd) return 'n';
  enum { eNotInExon, eSplice, eInExon } eWhere = eNotInExon;
  // The walk stops at the first exon starting after p, so the exon lists are assumed to be
  // ascending.
  for (int k = 0; k < gene.nExonCount; ++k) {
    long lStart = 0, lEnd = 0;
    bListItem(gene.soExonStarts, k, lStart);
    if (!bListItem(gene.soExonEnds, k, lEnd))
      throwBadGene(gene, "its exonEnds list holds fewer than its " + std::to_string(gene.nExonCount) + " exons", 310);
    const long s1 = lStart + 1;
    const long e1 = lEnd;
    // The two bases before every exon but the first are splice bases: an exon with table start 999
    // begins at 1000, making 998 and 999 splice.
    if (k > 0 && s1 - 2 <= p && p <= s1 - 1) {
      eWhere = eSplice;
      break;
    }
    // The two bases after every exon but the last are splice bases too: an end of 500 makes 501
    // and 502 splice.
    if (k < gene.nExonCount - 1 && e1 + 1 <= p && p <= e1 + 2) {
      eWhere = eSplice;
      break;
    }
    // Before this exon and in no splice window of it: p lies in the intron before it.
    if (p < s1) break;
    if (p <= e1) {
      eWhere = eInExon;
      break;
    }
  }
  if (eWhere == eSplice) return 'p';
  // Reaching here with no exon found means p lies inside the transcript but between or after the
  // exons.
  if (eWhere == eNotInExon) return 'i';
  putExonsIntoAnArray(gene);
  n1ChrPosCodingRegionStart_ = (int)gene.lCdsStart + 1;
  // The coding region is cdsStart + 1 to cdsEnd; when cdsStart equals cdsEnd the region is empty,
  // so every exon base of such a transcript is classed 'u'.
  n1ChrPosCodingRegionEnd_ = (int)gene.lCdsEnd;
  if (p < n1ChrPosCodingRegionStart_ || p > n1ChrPosCodingRegionEnd_) return 'u';
  if (gene.soStrand != "+" && gene.soStrand != "-")
    throwBadGene(gene, "the strand " + gene.soStrand + " is neither + nor -", 330);
  // The strand is checked only for coding bases, since only they depend on it.
  bPlusStrand_ = gene.soStrand == "+";

  // the position in the coding sequence, in the transcript's direction
  const int nExons = (int)aExonStarts_.size();
  long c = 0;
  bool bFoundCodingPositionOfSnp = false;
  // c becomes p's 1-based position within the coding sequence in transcript direction: coding
  // exons 100..102 and 200..205 on the plus strand and p = 203 give 3 + 4 = 7.
  for (int m = 0; m < nExons && !bFoundCodingPositionOfSnp; ++m) {
    const int k = bPlusStrand_ ? m : nExons - 1 - m;
    const int n1ChrPosCodingRegionExonStart = std::max(aExonStarts_[(size_t)k], n1ChrPosCodingRegionStart_);
    const int n1ChrPosCodingRegionExonEnd = std::min(aExonEnds_[(size_t)k], n1ChrPosCodingRegionEnd_);
    if (n1ChrPosCodingRegionExonStart > n1ChrPosCodingRegionExonEnd) continue;
    const int n1ChrPos = p;
    if (bPlusStrand_) {
      if (n1ChrPosCodingRegionExonEnd < n1ChrPos) {
        c += n1ChrPosCodingRegionExonEnd - n1ChrPosCodingRegionExonStart + 1;
        continue;
      }
      if (!(n1ChrPosCodingRegionExonStart <= n1ChrPos))
        throwBadGene(gene, "its exons are not in order or overlap", 350);
      c += n1ChrPos - n1ChrPosCodingRegionExonStart + 1;
    } else {
      if (n1ChrPosCodingRegionExonStart > n1ChrPos) {
        c += n1ChrPosCodingRegionExonEnd - n1ChrPosCodingRegionExonStart + 1;
        continue;
      }
      if (!(n1ChrPos <= n1ChrPosCodingRegionExonEnd))
        throwBadGene(gene, "its exons are not in order or overlap", 360);
      c += n1ChrPosCodingRegionExonEnd - n1ChrPos + 1;
    }
    bFoundCodingPositionOfSnp = true;
  }
  if (!bFoundCodingPositionOfSnp)
    throwBadGene(gene, "position " + std::to_string(p) +
                           " lies in an exon and in the coding region, but in no exon's coding part: the exon "
                           "lists disagree",
                 370);

  long aCodingPos[3];
  int nOwn = 0;
  // The remainder tells which base of its codon p is: c = 7 gives 7 % 3 = 1, the first base, with
  // codon positions 7, 8 and 9; c = 8 makes p the second base of that same codon.
  switch (c % 3) {
    case 1: nOwn = 0; aCodingPos[0] = c; aCodingPos[1] = c + 1; aCodingPos[2] = c + 2; break;
    case 2: nOwn = 1; aCodingPos[0] = c - 1; aCodingPos[1] = c; aCodingPos[2] = c + 1; break;
    default: nOwn = 2; aCodingPos[0] = c - 2; aCodingPos[1] = c - 1; aCodingPos[2] = c; break;
  }
  char aRef[3], aVar[3];
  for (int n = 0; n < 3; ++n) {
    // p's own base needs no conversion; the other two are found through the exon walk, which may
    // land in another exon.
    const long nChrPos = n == nOwn ? p : nConvertCodingPositionToChrPos(aCodingPos[n]);
    // A codon that runs past the end of the coding sequence (its length no
    // multiple of three) cannot be translated: amino acids unknown.
    if (nChrPos == 0) return 's';  // '?' for both, as for any codon that does not translate
    // Converted positions must lie within the loaded chromosome, whose index 0 is the blank.
    if (nChrPos < 1 || (size_t)nChrPos >= soChromosomeBases_.size())
      throw InputDataError(RWCString("position ") + RWCString(nChrPos) + " of " + soChromosome.c_str() +
                           " is beyond its end (" + RWCString((long)soChromosomeBases_.size() - 1) +
                           " bases), but a codon of a transcript there needs it");
    aRef[n] = aVar[n] = soChromosomeBases_[(size_t)nChrPos];
  }
  // The location's allele replaces only p's base; the caller passes 'a' for insertions and
  // deletions.
  aVar[nOwn] = cAllele;
  // No reversal is needed: aCodingPos already runs in transcript direction, so after complementing
  // each base, aRef[0] is the codon's first base on the minus strand too.
  if (!bPlusStrand_)
    for (int n = 0; n < 3; ++n) {
      aRef[n] = cComplementBase(aRef[n]);
      aVar[n] = cComplementBase(aVar[n]);
    }
  cRef = cGetProtein(aRef[0], aRef[1], aRef[2]);
  cVar = cGetProtein(aVar[0], aVar[1], aVar[2]);
  // The checks run in this order: an unchanged amino acid is 's' even when both are stops, a
  // reference stop is 'f', and a new stop is 't'.
  if (cRef == cVar) return 's';
  if (cRef == '*') return 'f';
  if (cVar == '*') return 't';
  return 'o';
}

char geneClassifications::cFindGeneTypeAllGenes(const std::string& soChromosome, int n1Pos,
                                                const std::string& soAllele, char& cRef, char& cVar) {
  // An allele starting with "del" or "ins" is reduced to 'a'; any other allele contributes only
  // its first character.
  const char cAllele = (bStartsWith(soAllele, "del") || bStartsWith(soAllele, "ins")) ? 'a' : soAllele[0];
  const int i = nFindBeginningOfGenesPossiblyOverlappingPos(soChromosome, n1Pos);
  if (i < 0) return 'n';
  char cResult = 'n';
  // Genes are visited from the first that could cover the location until one starts after it,
  // since every later gene in the sorted table starts later still.
  for (size_t n = (size_t)i; n < aKnownGenes_.size(); ++n) {
    const knownGene& g = aKnownGenes_[n];
    if (nCompareLocations(soChromosome, n1Pos, g.soChrom, g.lTxStart) < 0) break;
    char cLineRef = '?', cLineVar = '?';
    const char x = cFindGeneType(soChromosome, n1Pos, cAllele, g, cLineRef, cLineVar);
    cResult = cCombineGeneTypes(cResult, x);
    // cResult equals x only when this gene's class won or tied, so the amino acids reported come
    // from the last gene that carries the reported class.
    if (cResult == x) {
      cRef = cLineRef;
      cVar = cLineVar;
    }
  }
  return cResult;
}

void geneClassifications::processCurrentLine(const std::string& soChromosome, int n1Pos,
                                             const std::string& soAllele) {
  char cRef = '?', cVar = '?';
  const char cClass = cFindGeneTypeAllGenes(soChromosome, n1Pos, soAllele, cRef, cVar);
  // Without a score list, six fields are written: chromosome, position, allele, class word,
  // reference and variant amino acid.
  if (filPhyloFOF_.empty()) {
    std::fprintf(pClassFile_, "%s %d %s %s %c %c\n", soChromosome.c_str(), n1Pos, soAllele.c_str(),
                 szClassWord(cClass), cRef, cVar);
    return;
  }
  // The score column needs the location to fall within the score slots of the chromosome loaded
  // for it.
  if (n1Pos < 0 || (size_t)n1Pos >= aConservationScores_.size())
    throw InputDataError(RWCString("line ") + RWCString(nLocationsLine_) + " of " + filGenomicLocations_.c_str() +
                         ": position " + RWCString((long)n1Pos) + " is beyond the end of " + soChromosome.c_str());
  std::fprintf(pClassFile_, "%s %d %s %s %c %c %.3f\n", soChromosome.c_str(), n1Pos, soAllele.c_str(),
               szClassWord(cClass), cRef, cVar, aConservationScores_[(size_t)n1Pos]);
}

void geneClassifications::doIt() {
  // The class file sits beside the locations file with its extension replaced by "class".
  soClassFile_ = FileName(filGenomicLocations_.c_str()).filReplaceExtension("class").data();
  // The output is opened before anything is read, so an unwritable target fails before the inputs
  // are read.
  pClassFileOut_ = pOpenOutputOrThrow(soClassFile_, szSource, 100);
  pClassFile_ = pClassFileOut_->pFile();
  readKnownGene();
  readFileOfFiles(filChromosomesFOF_, aChromosomeFiles_);
  if (!filPhyloFOF_.empty()) readFileOfFiles(filPhyloFOF_, aPhyloFiles_);
  FILE* pLocations = pOpenOrThrow(filGenomicLocations_, "r", szSource, 110);
  // Closes the locations file on every way out of doIt, including a thrown error.
  struct closer {
    FILE* p;
    ~closer() { std::fclose(p); }
  } locationsCloser{pLocations};
  std::string soCurrent;
  std::string soLine;
  for (;;) {
    std::string soChromosome, soAllele;
    int n1Pos = 0;
    if (!bReadWholeLine(pLocations, soLine)) {
      // End of input is marked by the chromosome name "LAST", which differs from the current name
      // and so reaches the break below.
      soChromosome = "LAST";
    } else {
      ++nLocationsLine_;
      stripTrailingWhitespace(soLine);
      // Blank and '#' lines are skipped after counting, so nLocationsLine_ is the file line used
      // in messages.
      if (soLine.empty() || soLine[0] == '#') continue;
      const std::vector<std::string> aWords = aSplitWords(soLine);
      char* pEnd = nullptr;
      const long lPos = aWords.size() >= 2 ? std::strtol(aWords[1].c_str(), &pEnd, 10) : 0;
      // The position must be the whole second word, from 1 up to the largest int; fewer than three
      // words throws, and words after the third are ignored.
      if (aWords.size() < 3 || !pEnd || *pEnd || lPos < 1 || lPos > 2147483647L)
        throw InputDataError(RWCString("line ") + RWCString(nLocationsLine_) + " of " +
                             filGenomicLocations_.c_str() +
                             " is not a chromosome, a position of 1 or more and an allele: " + soLine.c_str());
      soChromosome = aWords[0];
      n1Pos = (int)lPos;
      soAllele = aWords[2];
    }
    // The bases (and scores) of a new chromosome are loaded before its first location is
    // classified.
    if (soChromosome != soCurrent) {
      if (soChromosome == "LAST") break;
      startNextChromosome(soChromosome);
      soCurrent = soChromosome;
    }
    processCurrentLine(soChromosome, n1Pos, soAllele);
  }
  // The stream belongs to the output object released below; the class file replaces its target
  // only at commit, after every line is written.
  pClassFile_ = nullptr;
  pClassFileOut_->commit();
  pClassFileOut_.reset();
  std::fprintf(stderr, "see %s\n", soClassFile_.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
}

// Builds the classifier from the four option values and runs it.
void runGeneClassifications(const commandLineOptions& options) {
  geneClassifications mode(options.soValue(eOptGeneClassifications), options.soValue(eOptChromosomesFOF),
                           options.soValue(eOptKnownGene), options.soValue(eOptPhyloFOF));
  mode.doIt();
}
