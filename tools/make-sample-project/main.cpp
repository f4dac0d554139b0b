// make-sample-project: writes a synthetic but complete sequencing project
// (ace file, phd ball and/or phd files, SCF chromatograms) of any size.
// It uses only the C++ standard library, so that its files serve as an
// independent check of the project's readers.

#include "sampleProject.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {

// Read count up to which chromatograms are written when neither --chromats nor --no-chromats is
// given.
const long long kChromatsByDefaultUpTo = 5000;

// Prints the option summary: to stdout for --help, which exits 0, and to stderr after an argument
// error, which exits 2.
void usage(std::ostream& out)
{
    out << "usage: make-sample-project --out DIR [--reads N] [--contigs C] [--read-length L]\n"
           "                           [--depth D] [--seed S] [--name NAME]\n"
           "                           [--phd-files] [--no-phd-ball] [--chromats | --no-chromats]\n"
           "                           [--library NAME:MEAN:SD ...] [--scaffolds S] [--gap G]\n"
           "                           [--inconsistent-pairs N] [--planted-repeat N] [--planted-overlaps N]\n"
           "                           [--orphans] [--truth]\n"
           "Writes DIR/edit_dir/NAME.fasta.screen.ace.1, DIR/phdball_dir/phd.ball.1,\n"
           "DIR/phd_dir/<read>.phd.1 (with --phd-files) and DIR/chromat_dir/<read> (SCF).\n"
           "Defaults: 200 reads, 2 contigs, read length 700, depth 6, seed 1, name sample;\n"
           "--library (repeatable) makes mate pairs of that library over S scaffolds with gaps\n"
           "of G bases (default 1 and 300), and writes librariesInfo.txt, layout.txt and\n"
           "templates.txt (each template's library, true insert and reads) and scaffolds.fa;\n"
           "--orphans (with --library) keeps the read of a pair whose mate would lie in a gap;\n"
           "--planted-repeat N (with --library) makes the first N bases of the last contig\n"
           "a copy of the last N bases of contig 1, as if the two overlapped;\n"
           "--planted-overlaps N (with --library) makes every contig overlap the next one of its\n"
           "scaffold by N bases, at the ends the pairs link (as the scaffold lays them out);\n"
           "--truth writes edit_dir/truth.fa, every contig's true sequence as far as its reads go.\n"
           "chromatograms are written by default for up to "
        << kChromatsByDefaultUpTo << " reads.\n";
}

// Parses a base-10 whole number within the inclusive range [low, high]. It returns false for empty
// text, for text std::stoll rejects or that overflows (stoll throws and the exception is caught),
// for trailing characters such as "12x" (used stops short of the size) and for out-of-range
// values. value may already be set when false is returned.
bool parseNumber(const std::string& text, long long low, long long high, long long& value)
{
    if (text.empty())
        return false;
    std::size_t used = 0;
    try {
        value = std::stoll(text, &used, 10);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv)
{
    SampleOptions options;
    // Tri-state: -1 means neither chromatogram flag was seen, so the default chosen after parsing
    // applies; otherwise the last of --chromats and --no-chromats given wins.
    int chromats = -1;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            // Takes the next argument as this option's value and advances i past it, so the loop
            // does not read it again as an option; throws when the option is the last argument.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(arg + " needs a value");
                return argv[++i];
            };
            // Reads the value and converts it with range checking; the error names the option, the
            // range and the offending text, e.g. --depth must be a whole number from 1 to 1000,
            // not "0".
            auto number = [&](long long low, long long high) {
                std::string text = value();
                long long v = 0;
                if (!parseNumber(text, low, high, v))
                    throw std::invalid_argument(arg + " must be a whole number from " + std::to_string(low) +
                                                " to " + std::to_string(high) + ", not \"" + text + "\"");
                return v;
            };
            // Every range below fits in int, so the narrowing casts cannot overflow.
            if (arg == "--reads")
                options.reads = number(1, 1000000000LL);
            else if (arg == "--contigs")
                options.contigs = number(1, 1000000000LL);
            else if (arg == "--read-length")
                options.readLength = static_cast<int>(number(50, 100000));
            else if (arg == "--depth")
                options.depth = static_cast<int>(number(1, 1000));
            else if (arg == "--seed")
                options.seed = static_cast<std::uint64_t>(number(0, 9223372036854775807LL));
            else if (arg == "--out")
                options.outDir = value();
            else if (arg == "--name")
                options.name = value();
            else if (arg == "--phd-files")
                options.phdFiles = true;
            else if (arg == "--no-phd-ball")
                options.phdBall = false;
            else if (arg == "--chromats")
                chromats = 1;
            else if (arg == "--no-chromats")
                chromats = 0;
            else if (arg == "--library") {
                std::string text = value();
                // c1 is the first colon and c2 the second, npos if either is missing; for
                // "lib1:3000:300", c1 is 4, c2 is 9, the mean text is "3000" and the sd text is
                // "300".
                std::size_t c1 = text.find(':'), c2 = c1 == std::string::npos ? c1 : text.find(':', c1 + 1);
                long long mean = 0, sd = 0;
                // Rejects fewer than two colons, an empty name, any slash, blank or tab, a mean
                // outside 1..1000000 and an sd outside 0..1000000. A third colon stays in the sd
                // text, e.g. "2:3", and parseNumber then fails on it.
                if (c2 == std::string::npos || c1 == 0 || text.find_first_of("/ \t") != std::string::npos ||
                    !parseNumber(text.substr(c1 + 1, c2 - c1 - 1), 1, 1000000, mean) ||
                    !parseNumber(text.substr(c2 + 1), 0, 1000000, sd))
                    throw std::invalid_argument("--library must be NAME:MEAN:SD, not \"" + text + "\"");
                // The library name is everything before the first colon; the option may be
                // repeated.
                options.libraries.push_back({text.substr(0, c1), static_cast<int>(mean), static_cast<int>(sd)});
            } else if (arg == "--scaffolds")
                options.scaffolds = number(1, 1000000000LL);
            else if (arg == "--gap")
                options.gapSize = static_cast<int>(number(0, 1000000));
            else if (arg == "--orphans")
                options.keepOrphans = true;
            else if (arg == "--truth")
                options.truth = true;
            else if (arg == "--inconsistent-pairs")
                options.inconsistentPairs = static_cast<int>(number(0, 1000));
            else if (arg == "--planted-repeat")
                options.plantedRepeat = static_cast<int>(number(0, 1000000));
            else if (arg == "--planted-overlaps")
                options.plantedOverlaps = static_cast<int>(number(0, 1000000));
            else if (arg == "--help" || arg == "-h") {
                // Help ends the program at once, and options after it are not checked.
                usage(std::cout);
                return 0;
            } else
                throw std::invalid_argument("unknown option " + arg);
        }
        // The cross-option checks run only after every argument is read, so the order of options
        // on the command line does not matter.
        if (options.outDir.empty())
            throw std::invalid_argument("--out DIR is required");
        // Together with the next check, this keeps scaffolds ≤ contigs ≤ reads, so each scaffold
        // can hold a contig and, without libraries, reads / contigs is at least 1.
        if (options.scaffolds > options.contigs)
            throw std::invalid_argument("--scaffolds must not exceed --contigs");
        if (options.contigs > options.reads)
            throw std::invalid_argument("--contigs must not exceed --reads");
        // A planted repeat or overlap needs a mate-pair layout and two contigs to copy between.
        if (options.plantedRepeat > 0 && (options.libraries.empty() || options.contigs < 2))
            throw std::invalid_argument("--planted-repeat needs --library and at least 2 contigs");
        if (options.plantedOverlaps > 0 && (options.libraries.empty() || options.contigs < 2))
            throw std::invalid_argument("--planted-overlaps needs --library and at least 2 contigs");
        // At least one form of phd data must be written, because every read's DS line names a phd
        // file.
        if (!options.phdBall && !options.phdFiles)
            throw std::invalid_argument("--no-phd-ball needs --phd-files: the reads need phd data");
        // The name becomes part of the ace file name and of every oligo name, so it must be a
        // single path component.
        if (options.name.empty() || options.name.find_first_of("/ \t\n") != std::string::npos)
            throw std::invalid_argument("--name must be a non-empty word without slashes");
    } catch (const std::invalid_argument& e) {
        // Argument errors exit with status 2, failures while writing exit with 1.
        std::cerr << "make-sample-project: " << e.what() << "\n";
        usage(std::cerr);
        return 2;
    }
    // The default for 5000 reads writes chromatograms and for 5001 does not; an explicit flag
    // overrides either way.
    options.chromats = chromats < 0 ? options.reads <= kChromatsByDefaultUpTo : chromats == 1;

    try {
        // Only project generation is timed, not argument parsing.
        auto begin = std::chrono::steady_clock::now();
        SampleSummary summary = makeSampleProject(options);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::cout << "make-sample-project: " << summary.reads << " reads (" << summary.readBases << " bases) in "
                  << summary.contigs << " contigs (" << summary.consensusColumns << " consensus positions, "
                  << summary.consensusPads << " pads), " << summary.readTags << " read tags, "
                  << summary.consensusTags << " consensus tags\n"
                  << "ace file: " << summary.aceFile << "\n"
                  << "phd data:" << (options.phdBall ? " phd ball" : "") << (options.phdFiles ? " phd files" : "")
                  << "; chromatograms: " << (options.chromats ? "yes" : "no") << "\n";
        // %.2f always gives two decimals, e.g. 1.5 becomes "1.50", whatever the state of the
        // stream.
        char time[64];
        std::snprintf(time, sizeof time, "%.2f", seconds);
        std::cout << "written in " << time << " s\n";
        std::cout.flush();
        // Flushing and then testing the stream turns a failed write of the summary into exit
        // status 1.
        if (!std::cout)
            return 1;
    } catch (const std::exception& e) {
        // Pending stdout output is flushed before the error message goes to stderr.
        std::cout.flush();
        std::cerr << "make-sample-project: " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cout.flush();
        std::cerr << "make-sample-project: unexpected failure\n";
        return 1;
    }
    return 0;
}
