// Writes a synthetic SCF version 3 chromatogram: four channels of two-byte
// samples with one Gaussian peak per base call at its peak position, stored
// as second differences, followed by the base records and a comment block.
#pragma once

#include "outputFile.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScfRead {
    std::string name;
    const char* bases = nullptr;   // base calls in the direction of sequencing
    const int* qualities = nullptr;
    const int* peaks = nullptr;     // sample index of each call, increasing
    std::size_t count = 0;
    std::size_t samples = 0;        // must exceed the last peak
};

class ScfWriter {
public:
    // Writes the chromatogram of `read` to `path` through `out`.
    void write(OutputFile& out, const std::string& path, const ScfRead& read, std::uint64_t noiseSeed);

private:
    std::vector<std::uint32_t> channels_[4];
};
