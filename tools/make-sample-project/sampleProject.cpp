/*
 * Generates a complete synthetic assembly project: random genome, reads with errors laid over it,
 * an ace file with contigs, consensus, alignments and tags, phd data as a ball and/or per-read
 * files, SCF chromatograms and, with libraries, mate-pair truth files. ProjectWriter::run either
 * plans mate pairs over scaffolds first (planMatePairs, writeMateFiles) or lays reads out contig
 * by contig (writeContig). Both paths end in writeContigBody, which builds the padded consensus
 * and then generates and writes each read in order of its left end. Members hold the current
 * contig and read, so these steps run strictly in sequence. Each contig, plan and read draws from
 * its own Rng seeded from the user seed and a stream number.
 */
#include "sampleProject.h"

#include "outputFile.h"
#include "scfWriter.h"

#include <algorithm>
#include <map>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <numeric>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace {

// splitmix64: small, fast and good enough for simulated data.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    // One generator step: the state advances by a fixed constant and the result is scrambled by
    // xor-shifts and multiplications.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Maps a 64-bit draw into [0, n) by taking the high 64 bits of the 128-bit product, with no
    // division; e.g. n = 4 yields the top two bits of the draw. below(0) returns 0.
    std::uint64_t below(std::uint64_t n)
    {
        return static_cast<std::uint64_t>((static_cast<unsigned __int128>(next()) * n) >> 64);
    }
    // Both ends are included: between(90, 110) gives one of 21 values.
    long long between(long long low, long long high)
    {
        return low + static_cast<long long>(below(static_cast<std::uint64_t>(high - low + 1)));
    }

private:
    std::uint64_t state_;
};

// Derives a separate seed for a numbered stream from the user seed with one generator step.
// Contigs use 0x1000000 + c or 0x3000000 + c, the mate plan uses 0x2000000 and reads use their
// project-wide number.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t stream)
{
    Rng r(seed ^ (stream * 0xD1B54A32D192ED03ULL));
    return r.next();
}

// A draw below oneIn(n) happens about once in n draws. Thresholds can be added, so one draw tests
// several outcomes, e.g. clipWrong = clipMissing + oneIn(1500).
constexpr std::uint64_t oneIn(std::uint64_t n) { return ~0ULL / n; }

// Bases are kept in lower case; upper case is applied only when writing bases of high quality.
const char kBases[4] = {'a', 'c', 'g', 't'};
const char* const kSource = "makeSampleProject";
const std::time_t kBaseTime = 1205951908;  // Wed Mar 19 18:38:28 2008 UTC
// Trace samples between neighbouring peaks; the SCF sample count and the phd TRACE_ARRAY_MAX_INDEX
// are both derived from it.
const int kPeakSpacing = 10;

// Index into kBases; any character other than c, g or t, including 'a' and '*', maps to 0.
int baseIndex(char c)
{
    switch (c) {
    case 'c': return 1;
    case 'g': return 2;
    case 't': return 3;
    default: return 0;
    }
}

// Another base than `base`, picked by `bits`.
char otherBase(char base, std::uint64_t bits)
{
    // Adding 1 + bits % 3 modulo 4 moves one to three places around kBases, never back to the same
    // base; e.g. 'g' (2) with bits % 3 == 2 gives (2 + 3) % 4 = 1, 'c'.
    return kBases[(baseIndex(base) + 1 + bits % 3) % 4];
}

// Characters other than the four lower-case bases, such as '*', come back unchanged.
char complementBase(char c)
{
    switch (c) {
    case 'a': return 't';
    case 'c': return 'g';
    case 'g': return 'c';
    case 't': return 'a';
    default: return c;
    }
}

// Quality above 25 gives upper case, 25 or below stays lower case, and pads stay '*'; e.g. ('g',
// 26) gives 'G' and ('g', 25) gives 'g'.
char inCaseOfQuality(char base, int quality)
{
    if (base == '*' || quality <= 25)
        return base;
    return static_cast<char>(base - 'a' + 'A');
}

// Last two decimal digits, zero padded: 7 gives "07", 2008 gives "08".
std::string twoDigits(int v)
{
    char b[3] = {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10), 0};
    return b;
}

// The phd TIME form: "Wed Mar 19 18:38:28 2008" (single blanks, day not padded).
std::string timeText(std::time_t t)
{
    // gmtime_r makes the text independent of the local time zone; the day is written by
    // std::to_string, so it is not padded.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&t, &tm);
    return std::string(days[tm.tm_wday]) + " " + months[tm.tm_mon] + " " + std::to_string(tm.tm_mday) + " " +
           twoDigits(tm.tm_hour) + ":" + twoDigits(tm.tm_min) + ":" + twoDigits(tm.tm_sec) + " " +
           std::to_string(tm.tm_year + 1900);
}

// Tag and item dates: one word, yymmdd:hhmmss.
std::string dateWord(std::time_t t)
{
    // Two digits each for year, month and day, a colon, then two each for hour, minute and second;
    // the constructor slices this 13-character layout by fixed offsets.
    std::tm tm{};
    gmtime_r(&t, &tm);
    return twoDigits(tm.tm_year % 100) + twoDigits(tm.tm_mon + 1) + twoDigits(tm.tm_mday) + ":" +
           twoDigits(tm.tm_hour) + twoDigits(tm.tm_min) + twoDigits(tm.tm_sec);
}

// An existing path is accepted only if stat shows a directory, because EEXIST alone would also
// accept a file. errno is tested straight after mkdir, before stat can change it.
void makeDirectory(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat st{};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return;
        throw std::runtime_error("cannot create directory " + path + ": a file of that name is in the way");
    }
    throw std::runtime_error("cannot create directory " + path + ": " + std::strerror(errno));
}

void makeDirectories(const std::string& path)
{
    // Works like mkdir -p: it creates each prefix ending before a slash. The search starts at
    // index 1 so a leading '/' never yields an empty path, and a slash that follows another is
    // skipped, so "a//b" creates "a" once and then "a//b".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (slash > 0 && path[slash - 1] != '/')
            makeDirectory(path.substr(0, slash));
    makeDirectory(path);
}

// A read's identity and place. Mate planning first fills the ...U fields in scaffold positions,
// and intoContig then turns them into unpadded contig positions; writeContigBody derives the
// padded fields from them.
struct ReadLayout {
    std::string name;
    std::string templateName;
    bool complemented = false;
    bool reversePrimer = false;     // ".g1" read (universal reverse primer)
    int length = 0;                 // genome positions the read spans
    int lowLeft = 0, lowRight = 0;  // low-quality ends, in contig orientation
    long long clipStartU = 0;       // unpadded consensus positions of the high-quality part
    long long clipEndU = 0;
    // Unpadded contig positions of the whole read, low-quality ends included; firstU may be below
    // 1 and lastU beyond the consensus, which is why a contig's genome reaches past its consensus.
    long long firstU = 0, lastU = 0;
    long long padStart = 0, padEnd = 0, clipStart = 0, clipEnd = 0;  // padded consensus positions
    // Per-read seed for its base errors, tags, peaks and chromatogram.
    std::uint64_t seed = 0;
    long long number = 0;           // over the whole project, from 0
    std::string library = "lib1";   // empty: the read names no library
};

// Where a contig lies in its scaffold (mate-pair projects): scaffold
// position offset + u holds unpadded consensus position u of a forward
// contig, offset + length + 1 - u of a reversed one.
struct ContigPlacement {
    std::size_t scaffold = 0;
    long long offset = 0;
    long long length = 0;
    bool reversed = false;
};

// A run of padded consensus columns start..end whose bases come from reads[read]; written as one
// BS line.
struct Segment {
    long long start, end;
    std::size_t read;
};

struct ReadTag {
    std::string type;
    // Positions are 1-based within the padded read.
    long long start = 0, end = 0;   // padded read positions
    std::string comment;
};

// Holds the output files and the state of the contig and read being written. The per-read buffers
// are overwritten by each generateRead, so every output for a read is written before the next one
// is generated.
class ProjectWriter {
public:
    explicit ProjectWriter(const SampleOptions& options);
    SampleSummary run();

private:
    void writeContig(long long contigNumber, long long readCount);
    void writeContigBody(long long contigNumber, std::vector<ReadLayout>& reads, Rng& rng);
    void assignNames(std::vector<ReadLayout>& reads, Rng& rng);
    std::string templateNameFor(long long number) const;
    void planMatePairs();
    // the first bases of `to` become a copy of the last ones of `from`
    void plantRepeat(const ContigPlacement& from, const ContigPlacement& to, long long wanted);
    void plantOverlap(const ContigPlacement& from, const ContigPlacement& to, long long wanted);
    void writeMateFiles();
    void generateRead(const ReadLayout& read);
    void chooseReadTags(const ReadLayout& read, std::vector<ReadTag>& tags);
    void writeAceRead(const ReadLayout& read, const std::vector<ReadTag>& tags);
    void buildDnaBlock(const ReadLayout& read);
    void writePhdBallEntry(const ReadLayout& read);
    void writePhdFile(const ReadLayout& read);
    void writeWholeReadItems(OutputFile& out, const ReadLayout& read);
    void writePhdTags(OutputFile& out, const ReadLayout& read);
    void addConsensusTags(const std::string& contigName, const std::vector<Segment>& segments,
                          const std::vector<ReadLayout>& reads, Rng& rng);

    const SampleOptions& options_;
    OutputFile ace_;
    OutputFile ball_;
    OutputFile truth_;
    // Reused for each phd file, opened and closed per read, and passed to the ScfWriter for
    // chromatograms; it has a smaller buffer than the long-lived files.
    OutputFile single_{1 << 16};
    ScfWriter scf_;
    std::string phdDir_, chromatDir_, ballPath_;
    std::string date_;
    std::string phdTagDate_;
    // Width to which template numbers are zero-padded; set in the constructor.
    int templateDigits_ = 6;
    // These counters run across all contigs: template numbers name templates, read numbers seed
    // reads and space their times, and oligo numbers name oligo tags.
    long long nextTemplate_ = 0;
    long long nextRead_ = 0;
    long long nextOligo_ = 0;
    // CT blocks are collected across contigs and written after the last contig, because the ace
    // file puts them after every CO block.
    std::vector<std::string> consensusTagBlocks_;
    SampleSummary summary_;

    // Mate-pair projects: the scaffolds' sequences (with a margin of
    // kMargin bases before position 1), each contig's place and its reads.
    static constexpr long long kMargin = 2000;
    // Index p + kMargin holds scaffold position p.
    std::vector<std::string> scaffoldGenomes_;
    std::vector<ContigPlacement> placements_;
    std::vector<std::vector<ReadLayout>> plannedReads_;
    // the true insert of each mate-pair template, for templates.txt
    std::vector<std::pair<std::string, long long>> pairInserts_;
    // Null in projects without libraries, which makes writeContigBody draw random bases instead of
    // copying a scaffold.
    const ContigPlacement* placement_ = nullptr;  // of the contig being written

    // Current contig.
    long long unpaddedLength_ = 0, paddedLength_ = 0, genomeStart_ = 0;
    // genome_[u - genomeStart_] holds the true base of unpadded contig position u, for every
    // position any read covers.
    std::vector<char> genome_;
    // padAfter_[u] is 1 when a pad column follows unpadded position u, and padsBefore_[u] counts
    // the pads left of u; both index 0..U.
    std::vector<char> padAfter_;
    std::vector<int> padsBefore_;
    std::string consensus_;          // index 1..paddedLength_
    std::vector<int> coverage_;      // high-quality coverage per padded position

    // Current read.
    std::string paddedBases_;        // contig orientation, lower case, '*' for pads
    std::vector<int> paddedQualities_;
    std::string ownBases_;           // direction of sequencing, no pads
    std::vector<int> ownQualities_;
    // Trace sample index of each base's peak, in sequencing order.
    std::vector<int> ownPeaks_;
    // The BEGIN_DNA lines of the current read, shared by the phd ball entry and the phd file.
    std::string dnaBlock_;
    // TIME text of the current read, used in the DS line and in the phd data.
    std::string time_;

    // Converts an unpadded position to a padded one by adding the pads before it. Positions below
    // 1 are unchanged, since no pad lies left of position 1, and positions past the end add all
    // pads. E.g. with a single pad after 100, padded(100) is 100 and padded(101) is 102.
    long long padded(long long u) const
    {
        if (u < 1)
            return u;
        if (u > unpaddedLength_)
            return u + padsBefore_[unpaddedLength_] + padAfter_[unpaddedLength_];
        return u + padsBefore_[u];
    }
};

// The date word comes from the fixed kBaseTime, so the output does not depend on when the program
// runs.
ProjectWriter::ProjectWriter(const SampleOptions& options) : options_(options), date_(dateWord(kBaseTime))
{
    // yy/mm/dd hh:mm:ss from the yymmdd:hhmmss word
    phdTagDate_ = date_.substr(0, 2) + "/" + date_.substr(2, 2) + "/" + date_.substr(4, 2) + " " +
                  date_.substr(7, 2) + ":" + date_.substr(9, 2) + ":" + date_.substr(11, 2);
    // Template names get at least six digits, more when the read count has more; e.g. 2000000
    // reads give seven.
    long long templates = options.reads;
    int digits = 1;
    for (long long t = templates; t >= 10; t /= 10)
        ++digits;
    templateDigits_ = std::max(6, digits);
}

// Order matters: directories come first, then mate planning, which fixes the read total for the AS
// line, then the ace header, every contig, the buffered consensus tags and finally the WA records.
SampleSummary ProjectWriter::run()
{
    const std::string& dir = options_.outDir;
    makeDirectories(dir);
    makeDirectory(dir + "/edit_dir");
    if (options_.phdBall) {
        makeDirectory(dir + "/phdball_dir");
        ballPath_ = dir + "/phdball_dir/phd.ball.1";
        ball_.open(ballPath_);
    }
    if (options_.phdFiles) {
        phdDir_ = dir + "/phd_dir";
        makeDirectory(phdDir_);
    }
    if (options_.chromats) {
        chromatDir_ = dir + "/chromat_dir";
        makeDirectory(chromatDir_);
    }
    summary_.aceFile = dir + "/edit_dir/" + options_.name + ".fasta.screen.ace.1";
    const bool mates = !options_.libraries.empty();
    // Without libraries exactly the requested reads are written; with libraries the total is
    // whatever planning produced, which can differ from --reads.
    long long totalReads = options_.reads;
    if (mates) {
        planMatePairs();
        writeMateFiles();
        totalReads = 0;
        for (const auto& reads : plannedReads_)
            totalReads += static_cast<long long>(reads.size());
    }
    if (options_.truth)
        truth_.open(dir + "/edit_dir/truth.fa");
    ace_.open(summary_.aceFile);
    ace_.write("AS ");
    ace_.putUnsigned(static_cast<unsigned long long>(options_.contigs));
    ace_.put(' ');
    ace_.putUnsigned(static_cast<unsigned long long>(totalReads));
    ace_.put('\n');

    // Each contig's generator depends only on the seed and the contig number.
    if (mates) {
        for (long long c = 0; c < options_.contigs; ++c) {
            Rng rng(mixSeed(options_.seed, 0x3000000ULL + static_cast<std::uint64_t>(c)));
            placement_ = &placements_[static_cast<std::size_t>(c)];
            writeContigBody(c, plannedReads_[static_cast<std::size_t>(c)], rng);
        }
    } else {
        // Reads are spread evenly and the first reads % contigs contigs get one more; e.g. 200
        // reads in 3 contigs gives 67, 67 and 66.
        long long perContig = options_.reads / options_.contigs;
        long long extra = options_.reads % options_.contigs;
        for (long long c = 0; c < options_.contigs; ++c)
            writeContig(c, perContig + (c < extra ? 1 : 0));
    }

    // Consensus tags from every contig follow the last contig.
    for (const std::string& block : consensusTagBlocks_)
        ace_.write(block);
    if (options_.phdBall) {
        ace_.write("\nWA{\nphdBall " + std::string(kSource) + " " + date_ + "\n../phdball_dir/phd.ball.1\n}\n");
    }
    ace_.write("\nWA{\nsampleProject " + std::string(kSource) + " " + date_ + "\nreads: " +
               std::to_string(totalReads) + "\ncontigs: " + std::to_string(options_.contigs) +
               "\nread length: " + std::to_string(options_.readLength) + "\nseed: " +
               std::to_string(options_.seed) + "\n}\n");
    // Closing writes and checks the rest of the buffer; a failure throws before any summary is
    // returned.
    ace_.close();
    if (options_.phdBall)
        ball_.close();
    if (options_.truth)
        truth_.close();
    summary_.contigs = options_.contigs;
    summary_.reads = totalReads;
    summary_.consensusTags = static_cast<long long>(consensusTagBlocks_.size());
    return summary_;
}

// Zero-pads number + 1 to templateDigits_, e.g. number 41 with six digits gives template000042; a
// number with more digits than that is written in full.
std::string ProjectWriter::templateNameFor(long long number) const
{
    std::string digits = std::to_string(number + 1);
    return "template" + std::string(static_cast<std::size_t>(templateDigits_) - std::min<std::size_t>(digits.size(), templateDigits_), '0') + digits;
}

// Reads are paired by template in blocks of up to 16 neighbours: the left
// read of a pair lies uncomplemented, its mate further right complemented.
void ProjectWriter::assignNames(std::vector<ReadLayout>& reads, Rng& rng)
{
    const std::size_t n = reads.size();
    auto templateName = [this](long long number) { return templateNameFor(number); };
    // In a block of size s, read t pairs with read t + s/2: 16 reads pair 0 with 8 up to 7 with
    // 15, and 5 reads pair 0-2 and 1-3, leaving read 4 alone with a random strand. writeContig
    // gives later indices positions that never go left, so the left read of each pair lies left of
    // its mate.
    for (std::size_t block = 0; block < n; block += 16) {
        std::size_t size = std::min<std::size_t>(16, n - block);
        std::size_t half = size / 2;
        for (std::size_t t = 0; t < half; ++t) {
            std::string name = templateName(nextTemplate_++);
            // Which read of the pair gets the reverse-primer (.g1) name is random.
            bool reverseOnLeft = rng.below(2) != 0;
            ReadLayout& left = reads[block + t];
            ReadLayout& right = reads[block + half + t];
            left.templateName = right.templateName = name;
            left.complemented = false;
            right.complemented = true;
            left.reversePrimer = reverseOnLeft;
            right.reversePrimer = !reverseOnLeft;
        }
        if (size % 2 == 1) {
            ReadLayout& single = reads[block + size - 1];
            single.templateName = templateName(nextTemplate_++);
            single.complemented = rng.below(2) != 0;
            single.reversePrimer = false;
        }
    }
    // The name is the template plus ".g1" for the reverse primer or ".b1" otherwise.
    for (ReadLayout& r : reads)
        r.name = r.templateName + (r.reversePrimer ? ".g1" : ".b1");
}


// A normally distributed whole number (Box-Muller).
long long normalDraw(Rng& rng, double mean, double sd)
{
    // Adding 0.5 keeps u1 above zero so log(u1) is finite, while u2 may be 0. The result is
    // rounded and can be negative; the caller raises it to a read length.
    double u1 = (static_cast<double>(rng.next() >> 11) + 0.5) / 9007199254740992.0;
    double u2 = static_cast<double>(rng.next() >> 11) / 9007199254740992.0;
    double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    return static_cast<long long>(std::llround(mean + sd * z));
}

// Lays out the contigs along their scaffolds, places the mate pairs of the
// libraries and covers what they leave with unpaired reads.
void ProjectWriter::planMatePairs()
{
    // One generator serves the whole plan, so the order of draws below fixes the layout for a
    // given seed.
    Rng rng(mixSeed(options_.seed, 0x2000000ULL));
    const int L = options_.readLength;
    const long long C = options_.contigs;
    const long long S = options_.scaffolds;
    const long long perContig = std::max<long long>(1, options_.reads / C);
    // Contig length targets reads per contig × 80% of a read / depth, and at least three read
    // lengths; e.g. 200 reads, 2 contigs, L = 700, depth 6 gives 100 × 560 / 6 = 9333.
    const long long baseLength = std::max<long long>(3LL * L, perContig * (L * 8 / 10) / std::max(1, options_.depth));

    placements_.resize(static_cast<std::size_t>(C));
    std::vector<long long> scaffoldLength(static_cast<std::size_t>(S), 0);
    for (long long c = 0; c < C; ++c) {
        ContigPlacement& p = placements_[static_cast<std::size_t>(c)];
        // c * S / C hands each scaffold a run of consecutive contigs; e.g. C = 5, S = 2 puts
        // contigs 0-2 in scaffold 0 and 3-4 in scaffold 1.
        p.scaffold = static_cast<std::size_t>(c * S / C);
        long long& cursor = scaffoldLength[p.scaffold];
        bool first = cursor == 0;
        // The gap goes before every contig of a scaffold except the first, which starts at offset
        // 0.
        if (!first)
            cursor += options_.gapSize;
        p.offset = cursor;
        // Each contig is 90% to 110% of baseLength.
        p.length = baseLength * rng.between(90, 110) / 100;
        // every second contig of a chain lies reversed
        long long indexInScaffold = c - (static_cast<long long>(p.scaffold) * C + S - 1) / S;
        // (scaffold * C + S - 1) / S is the first contig of the scaffold, so indexInScaffold
        // counts from 0 within it and the odd ones are reversed; e.g. C = 5, S = 2, contig 4:
        // scaffold 1 starts at contig 3, index 1, reversed.
        p.reversed = indexInScaffold % 2 == 1;
        cursor += p.length;
    }
    scaffoldGenomes_.resize(static_cast<std::size_t>(S));
    for (std::size_t s = 0; s < scaffoldGenomes_.size(); ++s) {
        std::string& g = scaffoldGenomes_[s];
        // A margin of kMargin on each side plus one extra base, so positions up to kMargin beyond
        // a scaffold's ends still have a base.
        g.resize(static_cast<std::size_t>(scaffoldLength[s] + 2 * kMargin + 1));
        for (char& b : g)
            b = kBases[rng.below(4)];
    }
    // The repeat goes from the first contig to the last, which may lie in another scaffold.
    if (options_.plantedRepeat > 0)
        plantRepeat(placements_.front(), placements_.back(), options_.plantedRepeat);
    // Only neighbours in the same scaffold are made to overlap; nothing runs when the option is 0.
    for (std::size_t c = 1; options_.plantedOverlaps > 0 && c < placements_.size(); ++c)
        if (placements_[c - 1].scaffold == placements_[c].scaffold)
            plantOverlap(placements_[c - 1], placements_[c], options_.plantedOverlaps);

    plannedReads_.assign(static_cast<std::size_t>(C), {});
    // Draws a read length of L ± 10% and low-quality ends: a short one at the start of sequencing
    // (3-8% of L, at least 1) and a longer one at the end (6-15%, at least 2), swapped into contig
    // order for a complemented read. For L = 700 that is 630-770 bases with ends of 21-56 and
    // 42-105.
    auto lengths = [&](ReadLayout& r) {
        r.length = static_cast<int>(L + rng.between(-L / 10, L / 10));
        int lowStart = std::max(1, static_cast<int>(L * rng.between(3, 8) / 100));
        int lowEnd = std::max(2, static_cast<int>(L * rng.between(6, 15) / 100));
        r.lowLeft = r.complemented ? lowEnd : lowStart;
        r.lowRight = r.complemented ? lowStart : lowEnd;
    };
    // in scaffold positions: the read's high-quality part from `clipStart`
    // (forward read) or to `clipEnd` (reverse read)
    auto scaffoldRead = [&](bool complemented, long long anchor) {
        // anchor is the first high-quality base of a forward read or the last of a reverse one, so
        // the two reads of a pair span exactly the insert between the outer ends of their
        // high-quality parts.
        ReadLayout r;
        r.complemented = complemented;
        lengths(r);
        long long clipLength = r.length - r.lowLeft - r.lowRight;
        if (!complemented) {
            r.clipStartU = anchor;
            r.clipEndU = anchor + clipLength - 1;
        } else {
            r.clipEndU = anchor;
            r.clipStartU = anchor - clipLength + 1;
        }
        r.firstU = r.clipStartU - r.lowLeft;
        r.lastU = r.firstU + r.length - 1;
        return r;
    };
    // the contig holding the whole read, the read turned into its positions
    auto intoContig = [&](std::size_t scaffold, ReadLayout& r) -> long long {
        // Finds the contig in this scaffold that holds the whole read, starting at contig position
        // 1 or later and ending at or before its last position, and rewrites the read into that
        // contig's positions. A reversed contig mirrors positions through e = offset + length + 1,
        // swaps the low ends and flips the strand; e.g. offset 100, length 50 maps scaffold
        // 110..120 to contig 31..41. Returns -1 when no contig holds the read, e.g. when it
        // touches a gap.
        for (long long c = 0; c < C; ++c) {
            const ContigPlacement& p = placements_[static_cast<std::size_t>(c)];
            if (p.scaffold != scaffold || r.firstU <= p.offset || r.lastU > p.offset + p.length)
                continue;
            if (!p.reversed) {
                r.clipStartU -= p.offset;
                r.clipEndU -= p.offset;
                r.firstU -= p.offset;
                r.lastU -= p.offset;
            } else {
                long long e = p.offset + p.length + 1;
                long long cs = e - r.clipEndU, ce = e - r.clipStartU, f = e - r.lastU, l = e - r.firstU;
                r.clipStartU = cs;
                r.clipEndU = ce;
                r.firstU = f;
                r.lastU = l;
                r.complemented = !r.complemented;
                std::swap(r.lowLeft, r.lowRight);
            }
            return c;
        }
        return -1;
    };
    long long totalLength = 0;
    for (long long l : scaffoldLength)
        totalLength += l;
    // Half the reads become pair attempts, minus those used for planted inconsistent pairs;
    // attempts dropped below mean fewer reads come from pairs.
    const long long templates = std::max<long long>(0, options_.reads / 2 - options_.inconsistentPairs);
    for (long long t = 0; t < templates; ++t) {
        // Libraries take turns by template attempt.
        const SampleLibrary& lib = options_.libraries[static_cast<std::size_t>(t) % options_.libraries.size()];
        // Inserts shorter than a read length are raised to it.
        long long insert = std::max<long long>(L, normalDraw(rng, lib.meanInsert, lib.sdInsert));
        // Draws a position over all scaffolds laid end to end and reduces it to one scaffold; e.g.
        // lengths 1000 and 800 with at = 1300 give scaffold 1, position 300.
        long long at = rng.between(1, totalLength);
        std::size_t scaffold = 0;
        while (at > scaffoldLength[scaffold]) {
            at -= scaffoldLength[scaffold];
            ++scaffold;
        }
        // A pair that would run past its scaffold's end is dropped, not moved.
        if (at + insert - 1 > scaffoldLength[scaffold])
            continue;
        ReadLayout forward = scaffoldRead(false, at);
        ReadLayout reverse = scaffoldRead(true, at + insert - 1);
        long long cf = intoContig(scaffold, forward);
        long long cr = intoContig(scaffold, reverse);
        // When neither read lies wholly inside a contig, the attempt is dropped.
        if (cf < 0 && cr < 0)
            continue;
        if (cf < 0 || cr < 0) {
            // one read would lie in a gap: keep the other one, or neither
            if (!options_.keepOrphans)
                continue;
            // The kept read gets its own template but still records its library and true insert;
            // it is named .g1 when it is the reverse read.
            ReadLayout& kept = cf < 0 ? reverse : forward;
            kept.templateName = templateNameFor(nextTemplate_++);
            kept.reversePrimer = cf < 0;
            kept.library = lib.name;
            pairInserts_.emplace_back(kept.templateName, insert);
            plannedReads_[static_cast<std::size_t>(cf < 0 ? cr : cf)].push_back(kept);
            continue;
        }
        // Both reads of a pair share a template: the forward read is .b1 and the reverse read .g1.
        forward.templateName = reverse.templateName = templateNameFor(nextTemplate_++);
        forward.reversePrimer = false;
        reverse.reversePrimer = true;
        forward.library = reverse.library = lib.name;
        pairInserts_.emplace_back(forward.templateName, insert);
        plannedReads_[static_cast<std::size_t>(cf)].push_back(forward);
        plannedReads_[static_cast<std::size_t>(cr)].push_back(reverse);
    }
    // the planted misassembly signal: pairs in contig 1 pointing the same way
    {
        // Puts pairs with both reads forward into the first placement, starting from its middle
        // and 20 bases further per pair, 1500 bases between their clip starts. scaffoldRead
        // supplies only lengths and low ends, and place sets contig positions directly. Pairs
        // running off the contig are skipped, and they get no entry in pairInserts_, so
        // templates.txt shows "-" for their insert.
        const ContigPlacement& p = placements_[0];
        for (int i = 0; i < options_.inconsistentPairs; ++i) {
            long long start = p.length / 2 + 20LL * i;
            ReadLayout forward = scaffoldRead(false, 0);
            ReadLayout reverse = scaffoldRead(false, 0);
            auto place = [&](ReadLayout& r, long long clipStart) {
                long long clipLength = r.length - r.lowLeft - r.lowRight;
                r.clipStartU = clipStart;
                r.clipEndU = clipStart + clipLength - 1;
                r.firstU = clipStart - r.lowLeft;
                r.lastU = r.firstU + r.length - 1;
            };
            place(forward, start);
            place(reverse, start + 1500);
            if (reverse.lastU > p.length || forward.firstU < 1)
                continue;
            forward.templateName = reverse.templateName = templateNameFor(nextTemplate_++);
            reverse.reversePrimer = true;
            forward.library = reverse.library = options_.libraries[0].name;
            plannedReads_[0].push_back(forward);
            plannedReads_[0].push_back(reverse);
        }
    }
    // reads of their own where the pairs leave a hole or do not reach an end
    for (long long c = 0; c < C; ++c) {
        // Walks the reads by the start of their high-quality parts and tracks the furthest covered
        // position. Wherever the next read starts more than one past it, and finally up to the
        // contig's end U, unpaired forward reads are added, so writeContigBody finds no hole in
        // the consensus.
        std::vector<ReadLayout>& reads = plannedReads_[static_cast<std::size_t>(c)];
        const long long U = placements_[static_cast<std::size_t>(c)].length;
        std::stable_sort(reads.begin(), reads.end(),
                         [](const ReadLayout& a, const ReadLayout& b) { return a.clipStartU < b.clipStartU; });
        std::vector<ReadLayout> fillers;
        long long covered = 0;
        auto fill = [&](long long upTo) {
            while (covered < upTo) {
                ReadLayout r;
                r.complemented = false;
                lengths(r);
                long long clipLength = r.length - r.lowLeft - r.lowRight;
                // Each filler starts 20 bases before the covered end but not before 1, so
                // consecutive high-quality parts overlap; e.g. covered 500 gives clipStartU 480.
                // The end is cut at U.
                r.clipStartU = std::max<long long>(1, covered - 20);
                r.clipEndU = std::min(U, r.clipStartU + clipLength - 1);
                r.firstU = r.clipStartU - r.lowLeft;
                r.lastU = r.firstU + r.length - 1;
                r.templateName = templateNameFor(nextTemplate_++);
                // Fillers name no library, so their phd template item carries no lib line.
                r.library.clear();
                covered = r.clipEndU;
                fillers.push_back(r);
            }
        };
        for (const ReadLayout& r : reads) {
            if (r.clipStartU > covered + 1)
                fill(r.clipStartU - 1);
            covered = std::max(covered, r.clipEndU);
        }
        fill(U);
        reads.insert(reads.end(), fillers.begin(), fillers.end());
        // The second sort moves the fillers into place, and being stable it keeps reads with equal
        // starts in their earlier order.
        std::stable_sort(reads.begin(), reads.end(),
                         [](const ReadLayout& a, const ReadLayout& b) { return a.clipStartU < b.clipStartU; });
        // Names, project-wide numbers and seeds are given after sorting, so read numbers follow
        // contig order.
        for (ReadLayout& r : reads) {
            r.name = r.templateName + (r.reversePrimer ? ".g1" : ".b1");
            r.number = nextRead_++;
            r.seed = mixSeed(options_.seed, static_cast<std::uint64_t>(r.number));
        }
    }
}

// librariesInfo.txt (what the finishing analyses read) and layout.txt (the
// truth the tests compare with): the libraries and each scaffold's contigs
// in order, "c" after a reversed one.
// The base of a contig position in its scaffold's genome, read or written
// in the contig's own orientation.
char& baseOfPlacement(std::vector<std::string>& genomes, const ContigPlacement& p, long long u, long long margin)
{
    // Returns a reference so one mapping serves both reading and writing; position u of a reversed
    // contig lies at offset + length + 1 - u. The base is as stored on the scaffold strand, and
    // callers complement it for reversed contigs.
    long long at = p.reversed ? p.offset + p.length + 1 - u : p.offset + u;
    return genomes[p.scaffold][static_cast<std::size_t>(at + margin)];
}

void ProjectWriter::plantRepeat(const ContigPlacement& from, const ContigPlacement& to, long long wanted)
{
    // n is capped by both contig lengths. The last n bases of from, in from's own orientation,
    // become the first n bases of to in to's orientation, so both contig sequences carry the copy
    // whichever way each lies.
    const long long n = std::min<long long>(wanted, std::min(from.length, to.length));
    for (long long k = 0; k < n; ++k) {
        char b = baseOfPlacement(scaffoldGenomes_, from, from.length - n + 1 + k, kMargin);
        if (from.reversed)
            b = complementBase(b);
        baseOfPlacement(scaffoldGenomes_, to, 1 + k, kMargin) = to.reversed ? complementBase(b) : b;
    }
}

// The first bases of the later contig in the scaffold copy the last ones of
// the earlier, on the scaffold's strand: the two overlap at the ends the
// mate pairs across their gap link, whichever way each contig lies.
void ProjectWriter::plantOverlap(const ContigPlacement& from, const ContigPlacement& to, long long wanted)
{
    // Copies on the scaffold strand directly: the n scaffold bases ending at from's last position
    // go to the first n scaffold positions of to, so both contigs carry the same stretch in
    // scaffold order.
    const long long n = std::min<long long>(wanted, std::min(from.length, to.length));
    std::string& genome = scaffoldGenomes_[from.scaffold];
    for (long long k = 0; k < n; ++k)
        genome[static_cast<std::size_t>(to.offset + 1 + k + kMargin)] =
            genome[static_cast<std::size_t>(from.offset + from.length - n + 1 + k + kMargin)];
}

void ProjectWriter::writeMateFiles()
{
    // Needs planMatePairs to have run, since it reads the placements, the planned reads and the
    // inserts.
    const std::string dir = options_.outDir + "/edit_dir/";
    OutputFile libraries;
    libraries.open(dir + "librariesInfo.txt");
    OutputFile layout;
    layout.open(dir + "layout.txt");
    for (const SampleLibrary& lib : options_.libraries) {
        libraries.write("LIB{\nname: " + lib.name + "\navgInsertSize: " + std::to_string(lib.meanInsert) +
                        "\nmaxInsertSize: " + std::to_string(lib.meanInsert + 3 * lib.sdInsert) +
                        "\nstranded: double\ncost: 500.0\n}\n\n");
        layout.write("library " + lib.name + " " + std::to_string(lib.meanInsert) + " " + std::to_string(lib.sdInsert) +
                     "\n");
    }
    for (std::size_t s = 0; s < scaffoldGenomes_.size(); ++s) {
        layout.write("scaffold " + std::to_string(s + 1));
        for (std::size_t c = 0; c < placements_.size(); ++c)
            if (placements_[c].scaffold == s)
                layout.write(" Contig" + std::to_string(c + 1) + (placements_[c].reversed ? "c" : ""));
        layout.write("\n");
    }
    libraries.close();
    layout.close();

    // templates.txt: every template with its library ("-" for none), the
    // true insert size of a mate pair ("-" for a read of its own or a
    // planted inconsistent pair) and each read with its contig and strand
    // ("+" uncomplemented in the contig, "-" complemented)
    std::map<std::string, std::string> lines;
    // Templates with a known true insert: mate pairs and kept orphans.
    std::map<std::string, long long> inserts(pairInserts_.begin(), pairInserts_.end());
    for (std::size_t c = 0; c < plannedReads_.size(); ++c)
        for (const ReadLayout& r : plannedReads_[c]) {
            // The map orders lines by template name, and zero padding makes that numeric order.
            // The first read of a template writes the line's head, and each read of the template
            // then appends its contig and strand.
            std::string& line = lines[r.templateName];
            if (line.empty()) {
                auto it = inserts.find(r.templateName);
                line = r.templateName + " " + (r.library.empty() ? "-" : r.library) + " " +
                       (it == inserts.end() ? "-" : std::to_string(it->second));
            }
            line += " " + r.name + ":Contig" + std::to_string(c + 1) + ":" + (r.complemented ? "-" : "+");
        }
    // scaffolds.fa: the true sequence of every scaffold, gaps included (with
    // a margin before its first contig and after its last)
    OutputFile scaffolds;
    scaffolds.open(dir + "scaffolds.fa");
    for (std::size_t sc = 0; sc < scaffoldGenomes_.size(); ++sc) {
        scaffolds.write(">scaffold" + std::to_string(sc + 1) + "\n");
        const std::string& g = scaffoldGenomes_[sc];
        // Sixty bases per line, with a shorter last line.
        for (std::size_t at = 0; at < g.size(); at += 60)
            scaffolds.write(g.substr(at, 60) + "\n");
    }
    scaffolds.close();

    OutputFile templates;
    templates.open(dir + "templates.txt");
    for (const auto& entry : lines)
        templates.write(entry.second + "\n");
    templates.close();
}

void ProjectWriter::writeContig(long long contigNumber, long long readCount)
{
    // The contig's generator depends only on the seed and the contig number.
    Rng rng(mixSeed(options_.seed, 0x1000000ULL + static_cast<std::uint64_t>(contigNumber)));
    const std::size_t n = static_cast<std::size_t>(readCount);
    const int L = options_.readLength;
    std::vector<ReadLayout> reads(n);
    assignNames(reads, rng);

    // Lengths and low-quality ends: the start of a read is short and poor,
    // its end longer and poor; a complemented read shows them mirrored.
    const long long meanStep = std::max<long long>(1, (L * 8 / 10) / std::max(1, options_.depth));
    // meanStep is the average step between read starts that piles high-quality parts (about 80% of
    // L) to the requested depth, e.g. L = 700 and depth 6 give 93; steps are drawn from 0 to twice
    // that.
    const long long overlap = 10;
    long long maxEnd = 0;
    long long previousStart = 1;
    for (std::size_t i = 0; i < n; ++i) {
        ReadLayout& r = reads[i];
        r.number = nextRead_++;
        r.seed = mixSeed(options_.seed, static_cast<std::uint64_t>(r.number));
        r.length = static_cast<int>(L + rng.between(-L / 10, L / 10));
        int lowStart = std::max(1, static_cast<int>(L * rng.between(3, 8) / 100));
        int lowEnd = std::max(2, static_cast<int>(L * rng.between(6, 15) / 100));
        r.lowLeft = r.complemented ? lowEnd : lowStart;
        r.lowRight = r.complemented ? lowStart : lowEnd;
        long long clipLength = r.length - r.lowLeft - r.lowRight;
        long long start = 1;
        if (i > 0) {
            start = previousStart + rng.between(0, 2 * meanStep);
            // A start never moves left and never beyond maxEnd - overlap, so coverage has no hole;
            // e.g. previousStart 100, maxEnd 600 and a draw of 650 give 590.
            start = std::max(previousStart, std::min(start, maxEnd - overlap));
        }
        r.clipStartU = start;
        r.clipEndU = start + clipLength - 1;
        // firstU can be 0 or negative, e.g. for the first read, whose high-quality part starts at
        // 1.
        r.firstU = start - r.lowLeft;
        r.lastU = r.firstU + r.length - 1;
        maxEnd = std::max(maxEnd, r.clipEndU);
        previousStart = start;
    }
    // The consensus runs from 1 to the furthest high-quality end.
    unpaddedLength_ = maxEnd;
    // No placement makes writeContigBody draw a random genome.
    placement_ = nullptr;
    writeContigBody(contigNumber, reads, rng);
}

// Writes a contig whose reads are laid out (sorted by the start of their
// high-quality parts, which cover 1 to unpaddedLength_ without a hole).
void ProjectWriter::writeContigBody(long long contigNumber, std::vector<ReadLayout>& reads, Rng& rng)
{
    const std::size_t n = reads.size();
    // In mate projects the consensus ends at the furthest high-quality end of the planned reads;
    // writeContig sets it otherwise.
    if (placement_) {
        unpaddedLength_ = 0;
        for (const ReadLayout& r : reads)
            unpaddedLength_ = std::max(unpaddedLength_, r.clipEndU);
    }
    const long long maxEnd = unpaddedLength_;
    long long genomeEnd = maxEnd;
    // The genome runs from the lower of position 1 and the leftmost read base up to the rightmost
    // read base, so low-quality ends outside the consensus also have true bases.
    genomeStart_ = 1;
    for (const ReadLayout& r : reads) {
        genomeStart_ = std::min(genomeStart_, r.firstU);
        genomeEnd = std::max(genomeEnd, r.lastU);
    }
    genome_.resize(static_cast<std::size_t>(genomeEnd - genomeStart_ + 1));
    if (placement_) {
        const std::string& scaffold = scaffoldGenomes_[placement_->scaffold];
        for (std::size_t i = 0; i < genome_.size(); ++i) {
            long long u = genomeStart_ + static_cast<long long>(i);
            // Same mapping as baseOfPlacement, and the base is complemented for a reversed contig
            // so genome_ holds the contig's own strand.
            long long at = placement_->reversed ? placement_->offset + placement_->length + 1 - u : placement_->offset + u;
            char b = scaffold[static_cast<std::size_t>(at + kMargin)];
            genome_[i] = placement_->reversed ? complementBase(b) : b;
        }
    } else {
        for (char& b : genome_)
            b = kBases[rng.below(4)];
    }
    if (options_.truth) {
        // "first" gives the contig position of the first base written, which may be 0 or negative.
        truth_.write(">Contig" + std::to_string(contigNumber + 1) + " first " + std::to_string(genomeStart_) + "\n");
        for (std::size_t at = 0; at < genome_.size(); at += 60)
            truth_.write(std::string(genome_.data() + at, std::min<std::size_t>(60, genome_.size() - at)) + "\n");
    }

    // Pad columns, one after every 80 to 400 consensus bases.
    const long long U = unpaddedLength_;
    padAfter_.assign(static_cast<std::size_t>(U + 1), 0);
    padsBefore_.assign(static_cast<std::size_t>(U + 1), 0);
    // The first pad follows a position between 80 and 400 and each next one 80-400 further on,
    // never after the last base, since u stays below U.
    for (long long u = 80 + rng.between(0, 320); u < U; u += 80 + rng.between(0, 320))
        padAfter_[u] = 1;
    // Running total: with pads after 100 and 300, padsBefore_ is 0 up to 100, 1 from 101 to 300
    // and 2 from 301.
    for (long long u = 2; u <= U; ++u)
        padsBefore_[u] = padsBefore_[u - 1] + padAfter_[u - 1];
    paddedLength_ = U + padsBefore_[U] + padAfter_[U];
    const long long P = paddedLength_;
    consensus_.assign(static_cast<std::size_t>(P + 1), ' ');
    // consensus_[0] is unused; x runs over padded columns and places '*' after each padded
    // position.
    for (long long u = 1, x = 1; u <= U; ++u) {
        consensus_[x++] = genome_[u - genomeStart_];
        if (padAfter_[u])
            consensus_[x++] = '*';
    }

    // Difference array: +1 at each clipStart and -1 just after each clipEnd, then a running sum
    // gives the number of high-quality parts over each column. P + 2 entries leave room for
    // clipEnd + 1 = P + 1.
    coverage_.assign(static_cast<std::size_t>(P + 2), 0);
    for (ReadLayout& r : reads) {
        r.padStart = padded(r.firstU);
        r.padEnd = padded(r.lastU);
        r.clipStart = padded(r.clipStartU);
        r.clipEnd = padded(r.clipEndU);
        coverage_[r.clipStart] += 1;
        coverage_[r.clipEnd + 1] -= 1;
    }
    for (long long x = 1; x <= P; ++x)
        coverage_[x] += coverage_[x - 1];

    // Base segments: at each position the high-quality read reaching furthest right.
    std::vector<Segment> segments;
    {
        // Greedy cover: of the reads starting at or before cur, the one reaching furthest supplies
        // cur..bestEnd. This relies on reads being sorted by clipStart, and a column no
        // high-quality part reaches throws.
        long long cur = 1;
        std::size_t next = 0, best = 0;
        long long bestEnd = 0;
        while (cur <= P) {
            while (next < n && reads[next].clipStart <= cur) {
                if (reads[next].clipEnd > bestEnd) {
                    bestEnd = reads[next].clipEnd;
                    best = next;
                }
                ++next;
            }
            if (bestEnd < cur)
                throw std::logic_error("reads leave a gap in the consensus");
            segments.push_back({cur, bestEnd, best});
            cur = bestEnd + 1;
        }
    }

    // Reads in order of their left ends.
    std::vector<std::size_t> order(n);
    // AF and RD records follow padded left ends, and the stable sort keeps ties in layout order.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return reads[a].padStart < reads[b].padStart; });

    const std::string contigName = "Contig" + std::to_string(contigNumber + 1);
    ace_.write("\nCO " + contigName + " ");
    ace_.putUnsigned(static_cast<unsigned long long>(P));
    ace_.put(' ');
    ace_.putUnsigned(n);
    ace_.put(' ');
    ace_.putUnsigned(segments.size());
    ace_.write(" U\n");
    // Consensus quality is 15 plus 10 per covering high-quality read, capped at 90; e.g. 3 reads
    // give 45 and 8 or more give 90.
    auto consensusQuality = [this](long long x) { return std::min(90, 15 + 10 * coverage_[x]); };
    for (long long x = 1; x <= P; x += 50) {
        long long end = std::min(P, x + 49);
        // One reservation holds up to 50 bases plus the newline.
        char* out = ace_.reserve(51);
        std::size_t k = 0;
        for (long long y = x; y <= end; ++y)
            out[k++] = inCaseOfQuality(consensus_[y], consensusQuality(y));
        out[k++] = '\n';
        ace_.commit(k);
    }
    ace_.write("\n\nBQ\n");
    int onLine = 0;
    for (long long x = 1; x <= P; ++x) {
        // BQ skips pads: one quality per unpadded base, 50 to a line.
        if (consensus_[x] == '*')
            continue;
        ace_.put(' ');
        ace_.putUnsigned(static_cast<unsigned long long>(consensusQuality(x)));
        if (++onLine == 50) {
            ace_.put('\n');
            onLine = 0;
        }
    }
    if (onLine != 0)
        ace_.put('\n');
    ace_.put('\n');
    for (std::size_t i : order) {
        const ReadLayout& r = reads[i];
        // C marks a complemented read; padStart can be 0 or negative, hence putSigned.
        ace_.write("AF " + r.name + (r.complemented ? " C " : " U "));
        ace_.putSigned(r.padStart);
        ace_.put('\n');
    }
    for (const Segment& s : segments) {
        ace_.write("BS ");
        ace_.putUnsigned(static_cast<unsigned long long>(s.start));
        ace_.put(' ');
        ace_.putUnsigned(static_cast<unsigned long long>(s.end));
        ace_.put(' ');
        ace_.write(reads[s.read].name);
        ace_.put('\n');
    }
    ace_.put('\n');

    std::vector<ReadTag> tags;
    for (std::size_t i : order) {
        const ReadLayout& r = reads[i];
        // Read times are 7 seconds apart by read number.
        time_ = timeText(kBaseTime + static_cast<std::time_t>(r.number) * 7);
        generateRead(r);
        chooseReadTags(r, tags);
        writeAceRead(r, tags);
        // generateRead fills the buffers that the tags, the RD record, the DNA block and the
        // chromatogram all read, so it runs first; the DNA block is built once for both kinds of
        // phd output.
        if (options_.phdBall || options_.phdFiles)
            buildDnaBlock(r);
        if (options_.phdBall)
            writePhdBallEntry(r);
        if (options_.phdFiles)
            writePhdFile(r);
        if (options_.chromats) {
            ScfRead trace;
            trace.name = r.name;
            trace.bases = ownBases_.data();
            trace.qualities = ownQualities_.data();
            trace.peaks = ownPeaks_.data();
            trace.count = ownBases_.size();
            // The last peak is at most kPeakSpacing × count + 2, so count × spacing + 2 × spacing
            // samples hold every peak; phd TRACE_ARRAY_MAX_INDEX is this count minus one.
            trace.samples = ownBases_.size() * kPeakSpacing + 2 * kPeakSpacing;
            scf_.write(single_, chromatDir_ + "/" + r.name, trace, r.seed);
        }
        summary_.readBases += static_cast<long long>(ownBases_.size());
    }

    // Consensus tags continue the contig's generator after the pad draws.
    addConsensusTags(contigName, segments, reads, rng);
    summary_.consensusColumns += P;
    // P - U is the number of pad columns added.
    summary_.consensusPads += P - U;
}

// Copies the consensus with a few differences: substitutions and missing
// bases, rare in the high-quality part (and only where at least three reads
// agree there), common in the low-quality ends; now and then a base where
// the consensus has a pad.
void ProjectWriter::generateRead(const ReadLayout& r)
{
    // A per-read generator, so a read's bases do not depend on any other read.
    Rng rng(r.seed);
    paddedBases_.clear();
    paddedQualities_.clear();
    const long long U = unpaddedLength_;
    // In the high-quality part about 1 base in 3000 goes missing and 1 in 1500 is wrong; in the
    // low ends, 1 in 150 and 1 in 30.
    const std::uint64_t clipMissing = oneIn(3000), clipWrong = clipMissing + oneIn(1500);
    const std::uint64_t lowMissing = oneIn(150), lowWrong = lowMissing + oneIn(30);
    const std::uint64_t insertion = oneIn(6);

    auto emit = [this](char base, int quality) {
        paddedBases_.push_back(base);
        paddedQualities_.push_back(quality);
    };
    // Quality in a low end rises from about 8 at the read's outer end toward 25 beside the
    // high-quality part, plus 0-3. E.g. lowLength 40 and a base 10 before clipStart gives rest 30
    // and 8 + 17 × 30 / 40 = 20.
    auto rampQuality = [&](long long x, std::uint64_t bits) {
        long long distance = x < r.clipStart ? r.clipStart - x : x - r.clipEnd;
        long long lowLength = x < r.clipStart ? r.lowLeft : r.lowRight;
        long long rest = std::max<long long>(0, lowLength - distance);
        return static_cast<int>(8 + 17 * rest / std::max<long long>(1, lowLength) + bits % 4);
    };

    long long x = r.padStart;
    // u walks the read's unpadded positions while x follows padded consensus columns, starting at
    // padStart and also stepping over pad columns.
    for (long long u = r.firstU; u <= r.lastU; ++u, ++x) {
        char base = genome_[u - genomeStart_];
        bool inClip = x >= r.clipStart && x <= r.clipEnd;
        // No base goes missing in the first or last three columns of a read.
        bool atEdge = x - r.padStart < 3 || r.padEnd - x < 3;
        std::uint64_t roll = rng.next();
        std::uint64_t bits = rng.next();
        if (inClip) {
            bool covered = coverage_[x] >= 3;
            // Quality -1 marks a pad in the padded read; pads are dropped before qualities are
            // written.
            if (covered && !atEdge && roll < clipMissing)
                emit('*', -1);
            else if (covered && roll < clipWrong)
                emit(otherBase(base, bits),
                     static_cast<int>(8 + bits % 11));
            else
                emit(base, static_cast<int>(32 + bits % 29));
        } else {
            if (!atEdge && roll < lowMissing)
                emit('*', -1);
            else if (roll < lowWrong)
                emit(otherBase(base, bits),
                     static_cast<int>(5 + bits % 6));
            else
                emit(base, rampQuality(x, bits));
        }
        // At a consensus pad column inside the read, the read gets a pad, or with chance 1 in 6 an
        // extra base of quality 5-15. In the high-quality part that extra base needs three
        // covering reads, and no pad follows the read's last base.
        if (u >= 1 && u < U && padAfter_[u] && u < r.lastU) {
            ++x;
            bool inClipPad = x >= r.clipStart && x <= r.clipEnd;
            std::uint64_t padRoll = rng.next();
            bool extra = padRoll < insertion && (!inClipPad || coverage_[x] >= 3);
            if (extra)
                emit(kBases[padRoll % 4], static_cast<int>(5 + (padRoll >> 8) % 11));
            else
                emit('*', -1);
        }
    }

    ownBases_.clear();
    ownQualities_.clear();
    // Dropping pads gives the read as sequenced; a complemented read is reversed and complemented,
    // so ownBases_ runs in the direction of sequencing.
    for (std::size_t k = 0; k < paddedBases_.size(); ++k) {
        if (paddedBases_[k] == '*')
            continue;
        ownBases_.push_back(paddedBases_[k]);
        ownQualities_.push_back(paddedQualities_[k]);
    }
    if (r.complemented) {
        std::reverse(ownBases_.begin(), ownBases_.end());
        std::reverse(ownQualities_.begin(), ownQualities_.end());
        for (char& b : ownBases_)
            b = complementBase(b);
    }
    ownPeaks_.resize(ownBases_.size());
    // Peaks lie about kPeakSpacing apart: the j-th is at 10(j + 1) - 2 plus 0-4 depending on j and
    // the seed. E.g. with a seed divisible by 5, j = 0 gives 8 and j = 1 gives 20 + 7 % 5 - 2 =
    // 20.
    for (std::size_t j = 0; j < ownPeaks_.size(); ++j)
        ownPeaks_[j] = static_cast<int>(kPeakSpacing * (j + 1) + (j * 7 + r.seed) % 5) - 2;
}

void ProjectWriter::chooseReadTags(const ReadLayout& r, std::vector<ReadTag>& tags)
{
    tags.clear();
    // A stream separate from the one generateRead uses with the same seed.
    Rng rng(r.seed ^ 0x5A5A5A5A5A5A5A5AULL);
    // About one read in 25 gets a tag, and never more than one.
    if (rng.below(25) != 0)
        return;
    const long long length = static_cast<long long>(paddedBases_.size());
    // Converts to 1-based padded read positions; e.g. padStart -5 and clipStart 20 give 26.
    const long long clipStart = r.clipStart - r.padStart + 1;
    const long long clipEnd = r.clipEnd - r.padStart + 1;
    ReadTag tag;
    switch (rng.below(3)) {
    case 0:
        tag.type = "comment";
        tag.start = rng.between(clipStart, clipEnd);
        tag.end = std::min(clipEnd, tag.start + rng.between(0, 9));
        tag.comment = "synthetic note on read " + r.name;
        break;
    case 1:
        tag.type = "polymorphism";
        tag.start = tag.end = rng.between(clipStart, clipEnd);
        break;
    default: {
        // Vector at the start of sequencing.
        long long vector = std::min<long long>(20, r.complemented ? r.lowRight : r.lowLeft);
        tag.type = "sequencingVector";
        tag.start = r.complemented ? length - vector + 1 : 1;
        tag.end = r.complemented ? length : vector;
        break;
    }
    }
    tags.push_back(tag);
    summary_.readTags += 1;
}

void ProjectWriter::writeAceRead(const ReadLayout& r, const std::vector<ReadTag>& tags)
{
    // The RD line gives the padded read length and the number of read tags that follow.
    const std::size_t length = paddedBases_.size();
    ace_.write("RD " + r.name + " ");
    ace_.putUnsigned(length);
    ace_.write(" 0 ");
    ace_.putUnsigned(tags.size());
    ace_.put('\n');
    for (std::size_t k = 0; k < length; k += 50) {
        std::size_t end = std::min(length, k + 50);
        char* out = ace_.reserve(51);
        std::size_t used = 0;
        for (std::size_t j = k; j < end; ++j)
            out[used++] = inCaseOfQuality(paddedBases_[j], paddedQualities_[j]);
        out[used++] = '\n';
        ace_.commit(used);
    }
    ace_.write("\nQA ");
    // The QA line repeats the same pair twice, the high-quality part, in 1-based padded read
    // positions.
    long long clipStart = r.clipStart - r.padStart + 1;
    long long clipEnd = r.clipEnd - r.padStart + 1;
    for (int pair = 0; pair < 2; ++pair) {
        ace_.putUnsigned(static_cast<unsigned long long>(clipStart));
        ace_.put(' ');
        ace_.putUnsigned(static_cast<unsigned long long>(clipEnd));
        ace_.put(pair == 0 ? ' ' : '\n');
    }
    // The chromatogram and phd file are named after the read, matching the files written below.
    ace_.write("DS CHROMAT_FILE: " + r.name + " PHD_FILE: " + r.name + ".phd.1 CHEM: term DYE: big TIME: " +
               time_ + "\n");
    for (const ReadTag& tag : tags) {
        ace_.write("RT{\n" + r.name + " " + tag.type + " " + kSource + " ");
        ace_.putUnsigned(static_cast<unsigned long long>(tag.start));
        ace_.put(' ');
        ace_.putUnsigned(static_cast<unsigned long long>(tag.end));
        ace_.write(" " + date_ + "\n");
        if (!tag.comment.empty())
            ace_.write("COMMENT{\n" + tag.comment + "\nC}\n");
        ace_.write("}\n\n");
    }
}

void ProjectWriter::buildDnaBlock(const ReadLayout&)
{
    // 16 bytes per base is enough while quality and peak together take at most 12 digits; the
    // string is trimmed to the bytes used.
    dnaBlock_.resize(ownBases_.size() * 16);
    char* out = &dnaBlock_[0];
    std::size_t used = 0;
    for (std::size_t j = 0; j < ownBases_.size(); ++j) {
        out[used++] = ownBases_[j];
        out[used++] = ' ';
        used += formatUnsigned(out + used, static_cast<unsigned long long>(ownQualities_[j]));
        out[used++] = ' ';
        used += formatUnsigned(out + used, static_cast<unsigned long long>(ownPeaks_[j]));
        out[used++] = '\n';
    }
    dnaBlock_.resize(used);
}

void ProjectWriter::writeWholeReadItems(OutputFile& out, const ReadLayout& r)
{
    const std::string head = std::string(kSource) + " " + date_ + "\n";
    // The template item names the template and, if the read has one, its library.
    out.write("WR{\ntemplate " + head + "name: " + r.templateName + (r.library.empty() ? "" : "\nlib: " + r.library) +
              "\n}\n\n");
    out.write("WR{\nprimer " + head + "type: " + (r.reversePrimer ? "univ rev" : "univ fwd") + "\n}\n\n");
    // Every tenth read by project-wide number gets an extra note item.
    if (r.number % 10 == 0)
        out.write("WR{\nsampleNote " + head + "synthetic read " + std::to_string(r.number + 1) + "\n}\n\n");
}

// Every 20th read carries a tag in its phd data; positions count unpadded
// bases in the direction of sequencing.
void ProjectWriter::writePhdTags(OutputFile& out, const ReadLayout& r)
{
    // Only reads numbered 5, 25, 45 and so on with at least 30 bases get a tag, ten positions
    // starting a third of the way in; e.g. 600 bases give 200 to 209.
    if (r.number % 20 != 5 || ownBases_.size() < 30)
        return;
    std::size_t start = ownBases_.size() / 3;
    out.write("BEGIN_TAG\nTYPE: comment\nSOURCE: " + std::string(kSource) + "\nUNPADDED_READ_POS: " +
              std::to_string(start) + " " + std::to_string(start + 9) + "\nDATE: " + phdTagDate_ +
              "\nBEGIN_COMMENT\nsynthetic note in the phd data of " + r.name + "\nEND_COMMENT\nEND_TAG\n\n");
}

void ProjectWriter::writePhdBallEntry(const ReadLayout& r)
{
    // The highest sample index, one less than the sample count given to the SCF writer.
    const unsigned long long maxIndex = ownBases_.size() * kPeakSpacing + 2 * kPeakSpacing - 1;
    ball_.write("BEGIN_SEQUENCE " + r.name + " 1\nBEGIN_COMMENT\nCHROMAT_FILE: " + r.name + "\nTIME: " + time_ +
                "\nTRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: ");
    ball_.putUnsigned(maxIndex);
    ball_.write("\nCHEM: term\nEND_COMMENT\nBEGIN_DNA\n");
    ball_.write(dnaBlock_);
    ball_.write("END_DNA\n\n");
    writeWholeReadItems(ball_, r);
    writePhdTags(ball_, r);
    ball_.write("END_SEQUENCE\n");
}

void ProjectWriter::writePhdFile(const ReadLayout& r)
{
    const unsigned long long maxIndex = ownBases_.size() * kPeakSpacing + 2 * kPeakSpacing - 1;
    // single_ is opened and closed for each read, and closing checks the write.
    single_.open(phdDir_ + "/" + r.name + ".phd.1");
    single_.write("BEGIN_SEQUENCE " + r.name + "\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: " + r.name +
                  "\nABI_THUMBPRINT: 0\nCALL_METHOD: ombry\nQUALITY_LEVELS: 99\nTIME: " + time_ +
                  "\nTRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: ");
    single_.putUnsigned(maxIndex);
    single_.write("\nCHEM: term\nDYE: big\n\nEND_COMMENT\n\nBEGIN_DNA\n");
    single_.write(dnaBlock_);
    single_.write("END_DNA\n\n");
    writeWholeReadItems(single_, r);
    writePhdTags(single_, r);
    single_.write("END_SEQUENCE\n");
    single_.close();
}

// A comment tag in the middle of every contig, a repeat at the left end of
// every other one, and an oligo on pad-free consensus where there is room.
void ProjectWriter::addConsensusTags(const std::string& contigName, const std::vector<Segment>& segments,
                                     const std::vector<ReadLayout>& reads, Rng& rng)
{
    const long long P = paddedLength_;
    auto line = [&](const std::string& type, long long start, long long end) {
        return "CT{\n" + contigName + " " + type + " " + kSource + " " + std::to_string(start) + " " +
               std::to_string(end) + " " + date_ + "\n";
    };
    // The comment tag spans 11 columns around the middle, clamped to 1..P; e.g. P = 101 gives 46
    // to 56.
    long long middle = (P + 1) / 2;
    consensusTagBlocks_.push_back(line("comment", std::max(1LL, middle - 5), std::min(P, middle + 5)) +
                                  "COMMENT{\nsynthetic region of interest in " + contigName + "\nC}\n}\n\n");
    // About half the contigs get a repeat tag on the first 40 columns.
    if (rng.below(2) == 0)
        consensusTagBlocks_.push_back(line("repeat", 1, std::min(P, 40LL)) + "}\n\n");

    const long long oligoLength = 20;
    // Scans from a third of the way in for the first 20 columns without a pad; the break after a
    // match gives each contig at most one oligo.
    for (long long start = std::max(1LL, P / 3); start + oligoLength - 1 <= P; ++start) {
        long long end = start + oligoLength - 1;
        bool padFree = true;
        for (long long x = start; x <= end && padFree; ++x)
            padFree = consensus_[x] != '*';
        if (!padFree)
            continue;
        std::string bases = consensus_.substr(static_cast<std::size_t>(start), oligoLength);
        // upper_bound finds the first segment starting after start, so the one before it holds
        // start; segments begin at column 1, so that segment always exists.
        auto segment = std::upper_bound(segments.begin(), segments.end(), start,
                                        [](long long x, const Segment& s) { return x < s.start; });
        const ReadLayout& read = reads[std::prev(segment)->read];
        std::string oligoName = options_.name + "." + std::to_string(++nextOligo_);
        // The oligo's number comes from a project-wide counter, and the tag names the template of
        // the read that supplies those consensus bases.
        consensusTagBlocks_.push_back(line("oligo", start, end) + oligoName + " " + bases + " " +
                                      std::to_string(55 + rng.below(8)) + " U\n" + read.templateName + "\n}\n\n");
        break;
    }
}

}  // namespace

SampleSummary makeSampleProject(const SampleOptions& options)
{
    // Each call builds a fresh writer, so no state is carried from one project to the next.
    ProjectWriter writer(options);
    return writer.run();
}
