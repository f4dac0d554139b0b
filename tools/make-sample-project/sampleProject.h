// Writes a complete synthetic project: an ace file in edit_dir, the reads'
// phd data as a phd ball in phdball_dir and/or single phd files in phd_dir,
// and SCF chromatograms in chromat_dir.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A library of subclone templates for mate pairs: its insert sizes are
// drawn from a normal distribution of this mean and standard deviation.
struct SampleLibrary {
    std::string name;
    int meanInsert = 0;
    int sdInsert = 0;
};

struct SampleOptions {
    long long reads = 200;
    long long contigs = 2;
    int readLength = 700;
    int depth = 6;                 // average read coverage of the high-quality parts
    std::uint64_t seed = 1;
    std::string outDir;
    std::string name = "sample";   // project name, first part of the ace file name
    bool phdBall = true;
    bool phdFiles = false;
    bool chromats = false;
    // Mate pairs: when libraries are given, templates of these libraries are
    // placed over the scaffolds with a forward read at one end of the insert
    // and a reverse read at the other, the contigs lie in `scaffolds` chains
    // separated by gaps of `gapSize` bases (every second contig of a chain
    // reversed), reads without a mate fill what the pairs leave uncovered,
    // and edit_dir gets librariesInfo.txt and layout.txt (the true order of
    // the contigs and the libraries' sizes). Without libraries the output is
    // the plain project, unchanged.
    std::vector<SampleLibrary> libraries;
    long long scaffolds = 1;
    int gapSize = 300;
    // templates in contig 1 whose two reads point the same way, all in one
    // place, so that they confirm each other as a misassembly signal
    int inconsistentPairs = 0;
    // with libraries: a mate pair whose other read would lie in a gap keeps
    // the read that lies in a contig (its mate is "left out")
    bool keepOrphans = false;
    // with libraries: the first plantedRepeat bases of the last contig are a
    // copy of the last plantedRepeat bases of contig 1 (each in its own
    // orientation), as if the two contigs overlapped
    int plantedRepeat = 0;
    // with libraries: every contig overlaps the next one of its scaffold by
    // plantedOverlaps bases, at the ends the mate pairs across their gap
    // link (in the scaffold's orientation: the next contig's first bases
    // copy the last ones of the one before it, whichever way each lies)
    int plantedOverlaps = 0;
    // edit_dir/truth.fa: the true sequence of every contig, from the first
    // base of its reads to their last (past the consensus where the poor
    // ends of reads stick out), headed ">ContigN first F" with F the contig
    // position of its first base
    bool truth = false;
};

struct SampleSummary {
    std::string aceFile;
    long long contigs = 0;
    long long reads = 0;
    long long readBases = 0;        // unpadded, as in the phd data
    long long consensusColumns = 0; // padded
    long long consensusPads = 0;
    long long readTags = 0;
    long long consensusTags = 0;
};

// Throws std::runtime_error when a directory or file cannot be written.
SampleSummary makeSampleProject(const SampleOptions& options);
