// Writes a complete synthetic project: an ace file in edit_dir, the reads'
// phd data as a phd ball in phdball_dir and/or single phd files in phd_dir,
// and SCF chromatograms in chromat_dir.
#pragma once

#include <cstdint>
#include <string>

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
