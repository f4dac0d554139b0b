/*
 * Builds SNP-annotated copies of a genome's chromosomes from a tab-separated SNP table. doIt first
 * reads the exclusion list and the genome table through readInputLists, then walks the SNP table
 * record by record. A change of chromosome closes the previous one and opens the next;
 * openChromosome loads its bases, 1-based, into soChromosomeBases_ and into a working copy
 * soAnnotated_. bAcceptRecord filters and normalizes each record, and placeRecord writes its code
 * letters into soAnnotated_, while aRSNames_ and aRSNameIndexes_ keep the record names for each
 * position. closeChromosome writes the annotated chromosome, its lines in filteredSnps.txt and its
 * conversion table; copyChromosomesWithoutSnps then copies the chromosomes that had no records.
 * Records must come grouped by chromosome.
 */
#include "snpGenome.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "checkInputFile.h"
#include "commandLine.h"
#include "genomeFiles.h"
#include "rwcstring.h"
#include "safeOutputFile.h"
#include "sequenceUtilities.h"
#include "snpCodes.h"
#include "soAddCommas.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

using namespace snpCodes;

namespace {

const char szSource[] = "snpGenome";

std::string soUpper(std::string so) {
  for (char& c : so) c = (char)std::toupper((unsigned char)c);
  return so;
}

bool bOnlyACGT(const std::string& so) {
  return so.find_first_not_of("ACGT") == std::string::npos;
}

// Applied to the alleles and deleted bases of records on strand '-' before they are compared with
// the chromosome.
std::string soReverseComplement(const std::string& so) {
  return soComplementSO(RWCString(so.c_str())).data();
}

// The table path of a SNP-annotated chromosome: ".fa" replaced by ".table".
std::string soTablePath(const std::string& soSnpPath) {
  // Example: "out/chr1.fa" gives "out/chr1.table"; a path shorter than three characters or without
  // the ".fa" ending throws.
  if (soSnpPath.size() < 3 || soSnpPath.compare(soSnpPath.size() - 3, 3, ".fa") != 0)
    throwGenomeDataError("the SNP-annotated chromosome file " + soSnpPath +
                             " of the genome table must end in \".fa\" (its conversion table gets \".table\" "
                             "instead)",
                         szSource, 700);
  return soSnpPath.substr(0, soSnpPath.size() - 3) + ".table";
}

// Writes soText from index nFrom on, 50 characters to a line, each line ended by a newline.
// Example: 121 characters written from index 1 give lines of 50, 50 and 20. Nothing is written
// when nFrom is at or past the end.
void writeLinesOf50(FILE* pFile, const std::string& soText, size_t nFrom) {
  for (size_t n = nFrom; n < soText.size(); n += 50) {
    const size_t nLength = std::min<size_t>(50, soText.size() - n);
    std::fwrite(soText.data() + n, 1, nLength, pFile);
    std::fputc('\n', pFile);
  }
}

// Accepts a decimal integer with blanks or tabs on either side. An empty field, other trailing
// characters, an overflow or a value beyond a billion throws, so nValue is only written for a good
// field.
void bIsNumericOrFail(const std::string& soField, int& nValue, const std::string& soWhere) {
  char* pEnd = nullptr;
  const char* sz = soField.c_str();
  while (*sz == ' ' || *sz == '\t') ++sz;
  errno = 0;
  const long l = std::strtol(sz, &pEnd, 10);
  // within a billion either way, so that sums and differences of positions fit
  bool bOk = pEnd != sz && errno == 0 && l >= -1000000000L && l <= 1000000000L;
  if (bOk)
    for (const char* p = pEnd; *p; ++p)
      if (*p != ' ' && *p != '\t') bOk = false;
  if (!bOk) throwGenomeDataError(soWhere + " is not a number: " + soField, szSource, 300);
  nValue = (int)l;
}

}  // namespace

// One SNP table line after parsing; aFields[n] is its n-th tab-separated column. n0ChrStart is the
// 0-based start from column 2 and n1ChrSnpStart is the same position 1-based, while n1ChrSnpEnd
// takes column 3 unchanged as the 1-based inclusive end. Example: columns 100 and 101 give a
// single base at 1-based position 101.
struct snpGenome::record {
  std::string soLine;
  long nLineNumber = 0;
  std::vector<std::string> aFields;  // 18 of them
  std::string soChromosome;
  int n0ChrStart = 0;
  int n1ChrSnpStart = 0;
  int n1ChrSnpEnd = 0;
  std::string soStrand, soRefNCBI, soRefUCSC, soObserved, soClass, soLocType;
  bool bSingle = false;
  char cReference = 0;
  int nLengthOfDeletion = 0;
};

// A record of the SNP table that cannot be what the table says it is.
void snpGenome::throwBadRecord(const record& r, const std::string& soWhat, int nSourceLine) const {
  throwGenomeDataError("line " + std::to_string(r.nLineNumber) + " of the SNP table " + soSnpTable_ + ": " + soWhat +
                           ": " + r.soLine,
                       szSource, nSourceLine);
}

// Only stores the three paths; doIt opens every file.
snpGenome::snpGenome(const std::string& soSnpTable, const std::string& soGenomeTable, const std::string& soValid)
    : soSnpTable_(soSnpTable), soGenomeTable_(soGenomeTable), soValid_(soValid) {}

snpGenome::~snpGenome() {
}

// A linear scan of the kept genome table lines, in which the first line whose first word is
// soChromosome wins. readInputLists kept only lines with three words, so both paths are present
// here.
void snpGenome::getPathsFromChromosome(const std::string& soChromosome, std::string& filFastaPath,
                                       std::string& filSnpChromosomePath, bool& bFound) const {
  bFound = false;
  for (const std::string& soLine : aGenomeTableLines_) {
    const std::vector<std::string> aWords = aSplitWords(soLine);
    if (aWords.empty() || aWords[0] != soChromosome) continue;
    filFastaPath = aWords.size() > 1 ? aWords[1] : "";
    filSnpChromosomePath = aWords.size() > 2 ? aWords[2] : "";
    if (filSnpChromosomePath.empty()) throwFailedAssertion(szSource, 130, "!filSnpChromosomePath.bIsNull()");
    bFound = true;
    return;
  }
}

// The list is sorted once, on the first call, so readInputLists must have filled it beforehand;
// the match is exact, case included.
bool snpGenome::bIsThisValidationFieldAnExcludedOne(const std::string& soValid) {
  if (!bExcludedSorted_) {
    std::sort(aExcludedValidations_.begin(), aExcludedValidations_.end());
    bExcludedSorted_ = true;
  }
  return std::binary_search(aExcludedValidations_.begin(), aExcludedValidations_.end(), soValid);
}

// Every line of the validation list, with trailing whitespace stripped, becomes an excluded value
// of column 12.
void snpGenome::readInputLists() {
  FILE* pValid = pOpenOrThrow(soValid_, "r", szSource, 90);
  std::string soLine;
  aExcludedValidations_.reserve(100);
  while (bReadWholeLine(pValid, soLine)) {
    stripTrailingWhitespace(soLine);
    aExcludedValidations_.push_back(soLine);
  }
  std::fclose(pValid);
  FILE* pGenome = pOpenOrThrow(soGenomeTable_, "r", szSource, 100);
  aGenomeTableLines_.reserve(30);
  long nLine = 0;
  while (bReadWholeLine(pGenome, soLine)) {
    ++nLine;
    if (!soLine.empty() && soLine[0] == '#') continue;
    stripTrailingWhitespace(soLine);
    if (soLine.empty()) continue;  // a blank line names no chromosome
    // Every line is checked before anything is written, so that a bad line
    // cannot stop the run half way through the genome.
    const std::vector<std::string> aWords = aSplitWords(soLine);
    if (aWords.size() < 3)
      throwGenomeDataError("line " + std::to_string(nLine) + " of the genome table " + soGenomeTable_ +
                               " needs 3 fields (chromosome, its FASTA file and the SNP-annotated file to "
                               "write): " + soLine,
                           szSource, 110);
    // Called only for its check: it throws when the third word does not end in ".fa".
    soTablePath(aWords[2]);
    aGenomeTableLines_.push_back(soLine);
  }
  // a table that names no chromosome (an empty one too) is a genome of none:
  // every record is skipped and no chromosome is written
  std::fclose(pGenome);
}

void snpGenome::openChromosome(const std::string& soChromosome, const std::string& soFasta,
                               const std::string& soSnpPath) {
  std::fprintf(stderr, "starting to process %s\n", soChromosome.c_str());
  FILE* pFasta = pOpenOrThrow(soFasta, "r", szSource, 200);
  const int cFirst = std::getc(pFasta);
  if (cFirst != '>') {
    std::fclose(pFasta);
    throwGenomeDataError("the chromosome file " + soFasta + " of " + soChromosome +
                             " does not start with a FASTA header line (\">\")",
                         szSource, 202);
  }
  // The first byte is only peeked at and put back, so the header line is copied whole below.
  std::ungetc(cFirst, pFasta);
  pSnpChromosomeOut_ = pOpenOutputOrThrow(soSnpPath, szSource, 205);
  pSnpChromosome_ = pSnpChromosomeOut_->pFile();
  int c;
  // Copies the header line, up to and including its newline byte, unchanged into the new file.
  while ((c = std::getc(pFasta)) != EOF) {
    std::fputc(c, pSnpChromosome_);
    if (c == '\n') break;
  }
  // Index 0 holds a padding space so that 1-based positions index the string directly. Each base
  // line is stripped of trailing whitespace and upper-cased.
  soChromosomeBases_.assign(1, ' ');
  std::string soLine;
  while (bReadWholeLine(pFasta, soLine)) {
    stripTrailingWhitespace(soLine);
    soChromosomeBases_ += soUpper(soLine);
  }
  std::fclose(pFasta);
  std::fprintf(stderr, "finished reading %s\n", soFasta.c_str());
  // In the working copy a reference N becomes 'n', which bIsModified treats as unmodified, so
  // closeChromosome does not list it in filteredSnps.txt.
  soAnnotated_ = soChromosomeBases_;
  for (size_t n = 1; n < soAnnotated_.size(); ++n)
    if (soAnnotated_[n] == 'N') soAnnotated_[n] = 'n';
  // One name index per position, -1 where no record has been placed; it is sized like
  // soChromosomeBases_, padding included.
  aRSNameIndexes_.assign(soChromosomeBases_.size(), -1);
  aRSNames_.clear();
  aProcessedChromosomes_.push_back(soChromosome);
  soCurrentChromosome_ = soChromosome;
  soCurrentFasta_ = soFasta;
  soCurrentSnpPath_ = soSnpPath;
}

void snpGenome::closeChromosome() {
  std::fprintf(stderr, "printing %s of length %d\n", soCurrentChromosome_.c_str(), (int)soAnnotated_.size());
  writeLinesOf50(pSnpChromosome_, soAnnotated_, 1);
  pSnpChromosome_ = nullptr;
  // The file is committed before writeConversionTable, which reopens the same path for reading.
  pSnpChromosomeOut_->commit();
  pSnpChromosomeOut_.reset();
  // Each modified position gives one line: chromosome, 1-based position, code letter, upper-case
  // reference base and the names of the latest record placed there. A modified letter without a
  // name index draws a warning and is printed with an empty name.
  for (size_t n = 1; n < soAnnotated_.size(); ++n) {
    const char cLetter = soAnnotated_[n];
    if (!bIsModified(cLetter)) continue;
    const int nIndex = aRSNameIndexes_[n];
    if (nIndex < 0)
      std::fprintf(stderr, "warning: base is %c but index is %d at %d %s\n", cLetter, nIndex, (int)n,
                   soCurrentChromosome_.c_str());
    std::fprintf(pFilteredSnps_, "%s %d %c %c %s\n", soCurrentChromosome_.c_str(), (int)n, cLetter,
                 (char)std::toupper((unsigned char)soChromosomeBases_[n]),
                 nIndex < 0 ? "" : aRSNames_[(size_t)nIndex].c_str());
  }
  writeConversionTable(soCurrentSnpPath_);
  std::fprintf(stderr, "finished with %s\n", soCurrentChromosome_.c_str());
  // An empty current chromosome tells doIt that nothing is open.
  soCurrentChromosome_.clear();
}

bool snpGenome::bAcceptRecord(record& r) {
  ++nSnpLinesOfWantedChromosomes_;
  // nLength excludes the padding space, so valid 1-based positions run from 1 to nLength.
  const int nLength = (int)soChromosomeBases_.size() - 1;
  auto beyondChromosome = [&](int nEnd) {
    if (r.n1ChrSnpStart < 1 || nEnd > nLength)
      throwGenomeDataError("snp line: " + r.soLine + " says that in " + r.soChromosome + " pos " + r.aFields[2] +
                               " there is a snp but chromosome file " + soCurrentFasta_ +
                               " does not have that many bases",
                           szSource, 420);
  };
  if (r.soClass == "single" && r.soLocType == "exact") {
    ++nSingleExact_;
    std::string soAlleles = r.soObserved;
    // Example: observed "a/g" becomes "AG" once the slashes are removed and the letters raised.
    soAlleles.erase(std::remove(soAlleles.begin(), soAlleles.end(), '/'), soAlleles.end());
    soAlleles = soUpper(soAlleles);
    if (!bOnlyACGT(soAlleles)) {
      ++nSingleIgnoredBecauseAlleleIsStrange_;
      return false;
    }
    if (r.soStrand == "-") soAlleles = soReverseComplement(soAlleles);
    r.soObserved = soAlleles;
    beyondChromosome(r.n1ChrSnpStart);
    const char cR = (char)std::toupper((unsigned char)soChromosomeBases_[(size_t)r.n1ChrSnpStart]);
    if (r.soRefNCBI.size() != 1)
      throwBadRecord(r, "the NCBI reference allele " + r.soRefNCBI + " of a single base SNP is not one base", 440);
    if (r.soRefUCSC.size() != 1)
      throwBadRecord(r, "the UCSC reference allele " + r.soRefUCSC + " of a single base SNP is not one base", 441);
    // On a mismatch with the UCSC reference the line is printed, and the run stops only when the
    // chromosome base is A, C, G or T. Over any other base the record goes on and is refused
    // below, since its alleles, all ACGT, cannot contain that base.
    if (cR != (char)std::toupper((unsigned char)r.soRefUCSC[0])) {
      std::fprintf(stderr, "%d ref %c doesn't match ucsc: %s ncbi: %s %s\n", r.n1ChrSnpStart, cR,
                   r.soRefUCSC.c_str(), r.soRefNCBI.c_str(), r.soLine.c_str());
      if (std::strchr("ACGT", cR))
        throwGenomeDataError("ref sequence at 1-based chr pos " + std::to_string(r.n1ChrSnpStart) + " is " +
                                 std::string(1, cR) + " doesn't match ucsc " + r.soRefUCSC +
                                 " ncbi = " + r.soRefNCBI,
                             szSource, 450);
    }
    if (soAlleles.find(cR) == std::string::npos) {
      ++nEntriesIgnoredDueToAlleleNotContainingReference_;
      return false;
    }
    // an accepted record must lie on the chromosome to its end, not only
    // at its start
    beyondChromosome(r.n1ChrSnpEnd);
    r.bSingle = true;
    r.cReference = cR;
    return true;
  }
  if (r.soClass == "deletion") {
    ++nDeletions_;
    if (r.soLocType != "exact" && r.soLocType != "range")
      throwBadRecord(r, "the location type " + r.soLocType + " of a deletion is neither exact nor range", 470);
    // Only "-/bases" is taken, so "-/AC" gives the deleted bases "AC"; any other observed field is
    // counted and refused.
    if (r.soObserved.compare(0, 2, "-/") != 0) {
      ++nDeletionAllelesBothNotEmpty_;
      return false;
    }
    std::string soBases = r.soObserved.substr(2);
    if (!bOnlyACGT(soBases)) {
      ++nDeletionAlleleBasesNotACGT_;
      return false;
    }
    if (r.soStrand == "-") soBases = soReverseComplement(soBases);
    if (soBases != r.soRefUCSC) {
      ++nDeletionAlleleBasesNotMatchingUCSC_;
      return false;
    }
    r.nLengthOfDeletion = r.n1ChrSnpEnd - r.n1ChrSnpStart + 1;
    beyondChromosome(r.n1ChrSnpEnd);
    // The end was checked against the chromosome just before, so the substring stays inside it.
    if (r.nLengthOfDeletion < 1 ||
        r.soRefUCSC != soChromosomeBases_.substr((size_t)r.n1ChrSnpStart, (size_t)r.nLengthOfDeletion))
      throwBadRecord(r, "the deleted bases " + r.soRefUCSC + " are not the bases of the chromosome at " +
                            std::to_string(r.n1ChrSnpStart) + "-" + std::to_string(r.n1ChrSnpEnd),
                     490);
    // Shifts the deletion right as far as an equal deletion reaches: removing positions s to e
    // leaves the same sequence as removing s+1 to e+1 when base e+1 equals base s. Example: with
    // bases CAAAG at 10 to 14, a deletion of 11 moves to 13, because base 14 is G.
    bool bMoved = false;
    while (r.n1ChrSnpEnd + 1 <= nLength &&
           soChromosomeBases_[(size_t)r.n1ChrSnpEnd + 1] == soChromosomeBases_[(size_t)r.n1ChrSnpStart]) {
      ++r.n1ChrSnpStart;
      ++r.n1ChrSnpEnd;
      bMoved = true;
    }
    if (bMoved) ++nDeletionsMoved_;
    r.bSingle = false;
    return true;
  }
  // Every other class is refused, and so are single records whose location type is not exact; only
  // the latter are counted.
  if (r.soClass == "single") ++nSingleButNotExact_;
  return false;
}

void snpGenome::placeRecord(record& r) {
  ++nPassingMostFilters_;
  if (r.bSingle)
    ++nPassingMostFiltersSingle_;
  else
    ++nPassingMostFiltersDeletion_;
  ++nPassingOverlapFilter_;
  ++nPassingWantedChromosomeFilter_;  // beyond the chromosome was refused while accepting
  // Column 4 holds the record name that goes to filteredSnps.txt.
  const std::string soName = r.aFields[4];
  if (r.bSingle) {
    const size_t nPos = (size_t)r.n1ChrSnpStart;
    char cLetter = cCodeOfSingleBaseRecord(r.cReference, r.soObserved, r.soLine);
    ++nFinalFiltered_;
    ++nFilteredSubstitutions_;
    std::string soNames = soName;
    const char cOld = soAnnotated_[nPos];
    // A second record at an already modified position is merged through cCombineBases, and when a
    // merge happens the names of both records are kept, the new one first. Over a deletion letter,
    // the SNP letter replaces it and keeps only its own name.
    if (bIsModified(cOld)) {
      if (cOld != cLetter) {
        ++nMultipleSnpsSameLocation_;
        if (!bIsDeletionLetter(cOld) && !bIsDeletionLetter(cLetter)) ++nMultipleSubsSnpsSameLocation_;
      }
      bool bCombined = false;
      cLetter = cCombineBases(cOld, cLetter, r.cReference, bCombined);
      if (bCombined && aRSNameIndexes_[nPos] >= 0)
        soNames = soName + " " + aRSNames_[(size_t)aRSNameIndexes_[nPos]];
    }
    soAnnotated_[nPos] = cLetter;
    // Every placed SNP adds a names entry and the position points to the newest one, so earlier
    // entries for that position are no longer referenced.
    aRSNames_.push_back(soNames);
    aRSNameIndexes_[nPos] = (int)aRSNames_.size() - 1;
    return;
  }
  // A deletion adds one names entry shared by all its positions. Positions already modified keep
  // their letter and name, and the rest get the deletion letter of their reference base.
  aRSNames_.push_back(soName);
  const int nIndex = (int)aRSNames_.size() - 1;
  for (int n = r.n1ChrSnpStart; n <= r.n1ChrSnpEnd; ++n) {
    if (bIsModified(soAnnotated_[(size_t)n])) continue;
    soAnnotated_[(size_t)n] = cDeletionTable[(unsigned char)soChromosomeBases_[(size_t)n]];
    aRSNameIndexes_[(size_t)n] = nIndex;
  }
  ++nFinalFiltered_;
  ++nFilteredDeletions_;
}

void snpGenome::printSummary() {
  // Counts are printed with thousands separators, except the entry with no format, which gets its
  // own line with a plain number.
  auto c = [](long n) { return std::string(soAddCommas(n).data()); };
  const struct {
    const char* szFormat;
    long nCount;
  } aLines[] = {
      {"nNumberOfSnpRecordsRead =        %12s\n", nNumberOfSnpRecordsRead_},
      {"nNumberPassingValidationFilter = %12s\n", nNumberPassingValidationFilter_},
      {"nNumberPassingWeightFilter =     %12s\n", nNumberPassingWeightFilter_},
      {"nSnpLinesOfWantedChromosomes:    %12s\n", nSnpLinesOfWantedChromosomes_},
      {"nSingleExact:                    %12s\n", nSingleExact_},
      {"nDeletions:                      %12s\n", nDeletions_},
      {"nPassingMostFilters =            %12s\n", nPassingMostFilters_},
      {"nPassingOverlapFilter =          %12s\n", nPassingOverlapFilter_},
      {"nPassingWantedChromosomeFilter = %12s\n", nPassingWantedChromosomeFilter_},
      {nullptr, nEntriesIgnoredDueToAlleleNotContainingReference_},
      {"final filtered =                 %12s\n", nFinalFiltered_},
      {"filtered deletions:              %12s\n", nFilteredDeletions_},
      {"filtered insertions:             %12s\n", 0},
      {"filtered substitutions:          %12s\n", nFilteredSubstitutions_},
      {"deletions moved (perhaps redund. %12s\n", nDeletionsMoved_},
      {"single but not exact:            %12s\n", nSingleButNotExact_},
      {"nSingleIgnoredBecauseAlleleIsStrange: %12s\n", nSingleIgnoredBecauseAlleleIsStrange_},
      {"nDeletionAlleleBasesNotMatchingUCSC: %12s\n", nDeletionAlleleBasesNotMatchingUCSC_},
      {"nPassingMostFiltersSingle:       %12s\n", nPassingMostFiltersSingle_},
      {"nPassingMostFiltersDeletion: %12s\n", nPassingMostFiltersDeletion_},
      {"nDeletionAllelesBothNotEmpty:    %12s\n", nDeletionAllelesBothNotEmpty_},
      {"nDeletionAlleleBasesNotACGT:     %12s\n", nDeletionAlleleBasesNotACGT_},
      {"nSingleExact:                    %12s\n", nSingleExact_},
      {"nMultipleSnpsSameLocation:       %12s\n", nMultipleSnpsSameLocation_},
      {"nMultipleSubsSnpsSameLocation:   %12s\n", nMultipleSubsSnpsSameLocation_},
  };
  for (const auto& l : aLines) {
    if (!l.szFormat)
      std::fprintf(stderr, "nEntriesIgnoredDueToAlleleNotContainingReference = %ld\n", l.nCount);
    else
      std::fprintf(stderr, l.szFormat, c(l.nCount).c_str());
  }
}

// For each genome table chromosome that no SNP record opened, writes the SNP-annotated file
// straight from the FASTA file without loading it. The header line is copied unchanged, followed
// by every non-space character upper-cased, with N turned to 'n', 50 to a line.
void snpGenome::copyChromosomesWithoutSnps() {
  for (const std::string& soLine : aGenomeTableLines_) {
    const std::vector<std::string> aWords = aSplitWords(soLine);
    const std::string& soChromosome = aWords[0];
    if (std::find(aProcessedChromosomes_.begin(), aProcessedChromosomes_.end(), soChromosome) !=
        aProcessedChromosomes_.end())
      continue;
    std::fprintf(stderr, "no snps for %s so now processing it\n", soChromosome.c_str());
    const std::string& soFasta = aWords[1];
    const std::string& soSnpPath = aWords[2];
    const std::string soTable = soTablePath(soSnpPath);
    std::fprintf(stderr, "starting to process %s\n", soChromosome.c_str());
    FILE* pFasta = pOpenOrThrow(soFasta, "r", szSource, 800);
    const int cFirst = std::getc(pFasta);
    if (cFirst != '>') {
      std::fclose(pFasta);
      throwGenomeDataError("the chromosome file " + soFasta + " of " + soChromosome +
                               " does not start with a FASTA header line (\">\")",
                           szSource, 802);
    }
    std::ungetc(cFirst, pFasta);
    std::unique_ptr<safeOutputFile> pOutFile = pOpenOutputOrThrow(soSnpPath, szSource, 805);
    FILE* pOut = pOutFile->pFile();
    int c;
    while ((c = std::getc(pFasta)) != EOF) {
      std::fputc(c, pOut);
      if (c == '\n') break;
    }
    long nBases = 0;
    while ((c = std::getc(pFasta)) != EOF) {
      if (std::isspace(c)) continue;
      c = std::toupper(c);
      if (c == 'N') c = 'n';
      std::fputc(c, pOut);
      if (++nBases % 50 == 0) std::fputc('\n', pOut);
    }
    // Ends a partial last line; with no bases, a lone newline follows the header. Example: 120
    // bases give lines of 50, 50 and 20.
    if (nBases % 50 != 0 || nBases == 0) std::fputc('\n', pOut);
    std::fclose(pFasta);
    pOutFile->commit();
    // With no insertion letters, the conversion table is the single line "<bases> 0".
    std::unique_ptr<safeOutputFile> pTable = pOpenOutputOrThrow(soTable, szSource, 830);
    std::fprintf(pTable->pFile(), "%ld 0\n", nBases);
    pTable->commit();
    std::fprintf(stderr, "finished with %s\n", soChromosome.c_str());
  }
}

// Reads the annotated chromosome back from disk after its header and writes one line per run of
// insertion letters: the count of other letters before the run, then the run's length. A last line
// covers the letters after the final run. Example: "ACeeGT" gives "2 2" then "2 0".
void snpGenome::writeConversionTable(const std::string& filSnpChromosomePath) {
  const std::string soTable = soTablePath(filSnpChromosomePath);
  std::unique_ptr<safeOutputFile> pTableFile = pOpenOutputOrThrow(soTable, szSource, 600);
  FILE* pTable = pTableFile->pFile();
  FILE* pSnpChrReadOnly = fopen(filSnpChromosomePath.c_str(), "r");
  if (!pSnpChrReadOnly) throwCouldNotOpen(filSnpChromosomePath, szSource, 605);
  std::string soLine;
  if (!bReadWholeLine(pSnpChrReadOnly, soLine)) {
    std::fclose(pSnpChrReadOnly);
    throwFailedAssertion(szSource, 610, "fgets( soLine.data(), nMaxLineSize, pSnpChrReadOnly )");
  }
  if (soLine.empty() || soLine[0] != '>') {
    std::fclose(pSnpChrReadOnly);
    throwFailedAssertion(szSource, 612, "soLine[0] == '>'");
  }
  long nNonInsertions = 0;
  long nInsertions = 0;
  bool bInRun = false;
  while (bReadWholeLine(pSnpChrReadOnly, soLine)) {
    stripTrailingWhitespace(soLine);
    for (const char c : soLine) {
      if (ucIfInsertionTable[(unsigned char)c] == 1) {
        if (bInRun) {
          ++nInsertions;
        } else {
          nInsertions = 1;
          bInRun = true;
        }
      } else if (bInRun) {
        std::fprintf(pTable, "%ld %ld\n", nNonInsertions, nInsertions);
        // The letter that ended the run is the first of the next stretch, hence 1 and not 0.
        nNonInsertions = 1;
        bInRun = false;
      } else {
        ++nNonInsertions;
      }
    }
  }
  // A last line is always written; an empty chromosome gives "0 0".
  if (bInRun)
    std::fprintf(pTable, "%ld %ld\n", nNonInsertions, nInsertions);
  else
    std::fprintf(pTable, "%ld 0\n", nNonInsertions);
  std::fclose(pSnpChrReadOnly);
  pTableFile->commit();
}

void snpGenome::doIt() {
  // Set first, because bIsModified, cDeletionTable and the other lookups used below read these
  // tables.
  setSnpCodeTables();
  checkInputFileIsAFile(soGenomeTable_.c_str(), "genome table ");
  // an empty SNP table is a genome without SNPs: every chromosome is copied
  checkInputFileIsAFile(soSnpTable_.c_str(), "SNP table ");
  FILE* pSnpTable = pOpenOrThrow(soSnpTable_, "r", szSource, 60);
  // Closes the SNP table on every exit, thrown errors included.
  struct closer {
    FILE* p;
    ~closer() { std::fclose(p); }
  } snpTableCloser{pSnpTable};
  pFilteredSnpsOut_ = pOpenOutputOrThrow("filteredSnps.txt", szSource, 65);
  pFilteredSnps_ = pFilteredSnpsOut_->pFile();
  readInputLists();
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Without global parameters the weight filter stays on.
  const bool bFilterByWeight = pCP ? pCP->bSnpGenomeFilterByWeight_ : true;

  std::string soSkippedChromosome;
  std::string soLine;
  long nLineNumber = 0;
  for (;;) {
    record r;
    const bool bHaveLine = bReadWholeLine(pSnpTable, soLine);
    if (!bHaveLine) {
      // End of file gives a sentinel chromosome that differs from any open one, so the code below
      // closes the last chromosome and then leaves the loop.
      r.soChromosome = "LAST";
    } else {
      ++nLineNumber;
      if (!soLine.empty() && soLine.back() == '\r') soLine.pop_back();
      // A line beginning with "#" is read as a record like any other: the
      // header of a UCSC table is dropped by the weight filter (its weight
      // is not 1) and, with the filter off, stops the run at its start.
      r.soLine = soLine;
      r.nLineNumber = nLineNumber;
      ++nNumberOfSnpRecordsRead_;
      // Splits the first 17 columns at tabs. Runs of tabs count as one separator, so an empty
      // column is not kept and later columns move up. The 18th field is the first
      // whitespace-separated word of what is left.
      size_t n = 0;
      while (n < soLine.size() && r.aFields.size() < 17) {
        while (n < soLine.size() && soLine[n] == '\t') ++n;
        const size_t nStart = n;
        while (n < soLine.size() && soLine[n] != '\t') ++n;
        if (n > nStart) r.aFields.push_back(soLine.substr(nStart, n - nStart));
      }
      const std::vector<std::string> aRest = aSplitWords(soLine.substr(n));
      if (!aRest.empty() && r.aFields.size() == 17) r.aFields.push_back(aRest[0]);
      if (r.aFields.size() < 13)
        throwGenomeDataError("line " + std::to_string(nLineNumber) + " of the SNP table " + soSnpTable_ +
                                 " has only " + std::to_string(r.aFields.size()) + " fields: " + soLine,
                             szSource, 250);
      // Column 12 is checked against the excluded values, and column 17 against weight "1", before
      // all 17 columns are required.
      if (bIsThisValidationFieldAnExcludedOne(r.aFields[12])) continue;
      ++nNumberPassingValidationFilter_;
      if (bFilterByWeight && (r.aFields.size() < 18 || r.aFields[17] != "1")) continue;
      ++nNumberPassingWeightFilter_;
      if (r.aFields.size() < 17)
        throwGenomeDataError("line " + std::to_string(nLineNumber) + " of the SNP table " + soSnpTable_ +
                                 " has only " + std::to_string(r.aFields.size()) + " fields: " + soLine,
                             szSource, 260);
      r.soChromosome = r.aFields[1];
      const std::string soWhere = "line " + std::to_string(nLineNumber) + " of the SNP table " + soSnpTable_;
      bIsNumericOrFail(r.aFields[2], r.n0ChrStart, soWhere + ": the chromosome start");
      bIsNumericOrFail(r.aFields[3], r.n1ChrSnpEnd, soWhere + ": the chromosome end");
      // Column 2 is 0-based; adding 1 gives the 1-based start of the same base.
      r.n1ChrSnpStart = r.n0ChrStart + 1;
      r.soStrand = r.aFields[6];
      if (r.soStrand != "-" && r.soStrand != "+")
        throwBadRecord(r, "the strand " + r.soStrand + " is neither + nor -", 320);
      r.soRefNCBI = r.aFields[7];
      r.soRefUCSC = r.aFields[8];
      r.soObserved = r.aFields[9];
      r.soClass = r.aFields[11];
      r.soLocType = r.aFields[16];
    }
    if (r.soChromosome != soCurrentChromosome_) {
      if (!soCurrentChromosome_.empty()) closeChromosome();
      if (r.soChromosome == "LAST") break;
      // Only the last skipped chromosome is remembered, so a run of its records is skipped without
      // another lookup.
      if (r.soChromosome == soSkippedChromosome) continue;
      std::string soFasta, soSnpPath;
      bool bFound = false;
      getPathsFromChromosome(r.soChromosome, soFasta, soSnpPath, bFound);
      if (!bFound) {
        std::fprintf(stderr, "skipping %s\n", r.soChromosome.c_str());
        soSkippedChromosome = r.soChromosome;
        continue;
      }
      // A chromosome met again after others would be written anew from its
      // second group only: the table must be sorted by chromosome.
      if (std::find(aProcessedChromosomes_.begin(), aProcessedChromosomes_.end(), r.soChromosome) !=
          aProcessedChromosomes_.end())
        throwGenomeDataError("line " + std::to_string(r.nLineNumber) + " of the SNP table " + soSnpTable_ +
                                 ": " + r.soChromosome +
                                 " appears again after other chromosomes; the table must be sorted by "
                                 "chromosome",
                             szSource, 340);
      openChromosome(r.soChromosome, soFasta, soSnpPath);
    }
    if (bAcceptRecord(r)) placeRecord(r);
  }
  // Chromosomes never met in the SNP table are copied after the summary, and filteredSnps.txt is
  // committed last, after every chromosome file.
  printSummary();
  copyChromosomesWithoutSnps();
  std::fprintf(stderr, "for output chromosomes, see:\n");
  for (const std::string& s : aGenomeTableLines_) std::fprintf(stderr, "%s\n", s.c_str());
  pFilteredSnps_ = nullptr;
  pFilteredSnpsOut_->commit();
  pFilteredSnpsOut_.reset();
}

// Runs the whole mode with the paths given by the SNP table, genome table and validation list
// options.
void runSnpGenome(const commandLineOptions& options) {
  snpGenome mode(options.soValue(eOptSnpGenome), options.soValue(eOptGenome), options.soValue(eOptValid));
  mode.doIt();
}
