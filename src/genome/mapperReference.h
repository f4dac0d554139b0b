#ifndef MAPPERREFERENCE_H
#define MAPPERREFERENCE_H

// The reference genome of the mapper comparison (-compareTarvex): the
// chromosomes' bases loaded by name, the read mapper's chromosome table that
// lays the chromosomes end to end on one running "genomic coordinate", and
// the exomic regions on that coordinate. The tables are process-wide, filled
// at the start of a run and only read afterwards; resetMapperReference
// empties them so that a second run in one process starts alike.
//
// Chromosome bases are held with a blank at index 0, so that character i is
// the base at 1-based position i.

#include <cstdint>
#include <string>

void resetMapperReference();

// Every FASTA file named by the file of files (one name a line; trailing
// white space removed; a blank line is skipped). Each file holds one
// sequence whose name is its whole header line after '>'.
void loadHumanGenome(const std::string& soFileOfFiles);

// The bases of the named chromosome (index = 1-based position) and their
// number; a name that was not loaded is a failed assertion.
const std::string& soGetChromosomeBases(const std::string& soName);

// The chromosome table: the first run of lines ">name  COORDS:first-last" of
// a read-mapper output file. A table line of another form is an error.
void setUpConversionTable(const std::string& soMapperFile);
int nNumberOfTableChromosomes();

// first(name) + position - 1; a name not in the table is an InputDataError.
int64_t lGetGenomic(const std::string& soChromosome, int64_t lPosition);
// The same, false for a name not in the table or a position beyond the
// chromosome's range.
bool bFindGenomic(const std::string& soChromosome, int64_t lPosition, int64_t& lGenomic);
// Whether the coordinate lies on a chromosome of the table (true while there
// is no table).
bool bIsOnTableChromosome(int64_t lGenomic);
// The chromosome whose range holds the coordinate and the 1-based position
// in it; a coordinate in no range is an InputDataError.
void genomicToChrAndChrPos(int64_t lGenomic, std::string& soChromosome, int64_t& lPosition);

int nGetNumberOfNonPads(const std::string& so);

// Regions "chr:first-last", one a line, each widened by 50 at both ends.
// A file without any region gives no regions. A line that is not a region
// is an InputDataError that names the file and the line; a region on a
// chromosome the table does not know fails as lGetGenomic does.
void loadExomicRegions(const std::string& soFile);
int nNumberOfExomicRegions();
// 'x' when [a, b] overlaps a region by more than 50 positions, 's' by 1 to
// 50, 'n' not at all.
char cHitHasExomic(int64_t lFirst, int64_t lLast);

#endif
