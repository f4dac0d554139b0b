/*
 * Renders a read's base calls as four synthetic trace channels and writes them as an SCF version 3
 * file. Each channel starts as low xorshift noise seeded from noiseSeed, then every call adds a
 * 15-sample bell peak at its position. The file is the 128-byte header, the samples, the peak
 * positions, the qualities per channel, the bases, and the comment block. channels_ is scratch
 * refilled on every call.
 */
#include "scfWriter.h"

#include <cmath>

namespace {

const int kHalfWidth = 7;

struct PeakShape {
    double weight[2 * kHalfWidth + 1];
    PeakShape()
    {
        // With this sigma the weight at the window edge (d = ±7) is exp(-49 / 11.52), about 0.014,
        // so cutting the peak there loses little.
        const double sigma = 2.4;
        for (int d = -kHalfWidth; d <= kHalfWidth; ++d)
            weight[d + kHalfWidth] = std::exp(-(d * d) / (2.0 * sigma * sigma));
    }
};

int channelOf(char base)
{
    switch (base) {
    case 'a': case 'A': return 0;
    case 'c': case 'C': return 1;
    case 'g': case 'G': return 2;
    case 't': case 'T': return 3;
    default: return -1;
    }
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void ScfWriter::write(OutputFile& out, const std::string& path, const ScfRead& read, std::uint64_t noiseSeed)
{
    static const PeakShape shape;
    const std::size_t samples = read.samples;
    // Setting the low bit keeps the xorshift state nonzero, since a zero state would stay zero
    // forever.
    std::uint64_t noise = noiseSeed | 1;
    for (auto& channel : channels_) {
        channel.assign(samples, 0);
        for (std::size_t i = 0; i < samples; ++i) {
            noise ^= noise << 13;
            noise ^= noise >> 7;
            noise ^= noise << 17;
            channel[i] = static_cast<std::uint32_t>(noise % 12);
        }
    }
    for (std::size_t b = 0; b < read.count; ++b) {
        int q = read.qualities[b];
        // Quality 0 gives height 300 and quality 40 gives 1300.
        double height = 300.0 + 25.0 * q;
        int ch = channelOf(read.bases[b]);
        long peak = read.peaks[b];
        for (int d = -kHalfWidth; d <= kHalfWidth; ++d) {
            long at = peak + d;
            if (at < 0 || at >= static_cast<long>(samples))
                continue;
            double w = shape.weight[d + kHalfWidth];
            // A call that is not A, C, G or T adds 30% of its height to all four channels.
            if (ch < 0) {
                for (auto& channel : channels_)
                    channel[at] += static_cast<std::uint32_t>(height * 0.3 * w);
                continue;
            }
            channels_[ch][at] += static_cast<std::uint32_t>(height * w);
            if (q < 20)  // a weak call shows a second, smaller peak
                channels_[(ch + 1) % 4][at] += static_cast<std::uint32_t>(height * (20 - q) / 40.0 * w);
        }
    }

    std::string comments = "NAME=" + read.name + "\nMACH=synthetic\nDYEP=big\nSPAC=10.00\n"
                           "CONV=make-sample-project\n";
    const std::uint32_t count = static_cast<std::uint32_t>(read.count);
    const std::uint32_t samplesOffset = 128;
    // Eight bytes per sample point: four channels of two bytes.
    const std::uint32_t basesOffset = samplesOffset + static_cast<std::uint32_t>(samples) * 8;
    // Twelve bytes per base: a 4-byte peak, four quality bytes, the base and three zero bytes.
    const std::uint32_t commentsOffset = basesOffset + 12 * count;
    const std::uint32_t commentsSize = static_cast<std::uint32_t>(comments.size());

    out.open(path);
    out.write(".scf", 4);
    out.putBigEndian32(static_cast<std::uint32_t>(samples));
    out.putBigEndian32(samplesOffset);
    out.putBigEndian32(count);
    out.putBigEndian32(0);  // left clip
    out.putBigEndian32(0);  // right clip
    out.putBigEndian32(basesOffset);
    out.putBigEndian32(commentsSize);
    out.putBigEndian32(commentsOffset);
    out.write("3.00", 4);
    out.putBigEndian32(2);  // two-byte samples
    out.putBigEndian32(0);  // code set
    out.putBigEndian32(0);  // private size
    out.putBigEndian32(commentsOffset + commentsSize);
    out.putZeros(18 * 4);

    for (auto& channel : channels_) {
        std::uint16_t previous = 0, previousDelta = 0;
        for (std::size_t i = 0; i < samples; ++i) {
            std::uint16_t value = static_cast<std::uint16_t>(channel[i] > 65535 ? 65535 : channel[i]);
            // Second differences wrap in 16 bits. For example, values 5, 9, 10 give deltas 5, 4, 1
            // and stored 5, -1, -3; summing twice restores them.
            std::uint16_t delta = static_cast<std::uint16_t>(value - previous);
            out.putBigEndian16(static_cast<std::uint16_t>(delta - previousDelta));
            previous = value;
            previousDelta = delta;
        }
    }
    for (std::size_t b = 0; b < read.count; ++b)
        out.putBigEndian32(static_cast<std::uint32_t>(read.peaks[b]));
    for (int ch = 0; ch < 4; ++ch)
        for (std::size_t b = 0; b < read.count; ++b)
            out.put(channelOf(read.bases[b]) == ch ? static_cast<char>(read.qualities[b]) : '\0');
    for (std::size_t b = 0; b < read.count; ++b)
        out.put(upper(read.bases[b]));
    out.putZeros(3 * read.count);
    out.write(comments);
    out.close();
}
