// The sample-project generator, checked from outside: Biopython reads its
// ace file and phd data, io_lib's scf_dump its chromatograms.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Wraps a word in single quotes for the shell. Each ' inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

struct Result {
    // Stays -1 when the pipe cannot be opened or the command did not exit normally, for example
    // when it was killed by a signal.
    int status = -1;
    std::string output;  // standard output and standard error
};

// Quotes every word, joins the words with spaces and appends 2>&1, so both streams arrive through
// the one pipe. It reads to end of file before pclose, whose wait status is decoded into the exit
// code.
Result run(const std::vector<std::string>& words)
{
    std::string command;
    for (const std::string& w : words)
        command += quoted(w) + " ";
    command += "2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

// Puts the generator path and --out <dir> ahead of the given options. options is taken by value,
// so the caller's list is untouched.
Result generate(const std::string& out, std::vector<std::string> options)
{
    options.insert(options.begin(), {MAKE_SAMPLE_PROJECT, "--out", out});
    return run(options);
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool haveProgram(const std::string& name)
{
    // command -v succeeds only when the name resolves to a program or a builtin; quoting keeps the
    // name one word.
    return run({"sh", "-c", "command -v " + quoted(name)}).status == 0;
}

class SampleProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array; each test
        // gets its own directory.
        char pattern[] = "/tmp/sorvel-sample-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // Skips removal when SetUp's assertion failed before dir_ was set.
        if (!dir_.empty())
            run({"rm", "-rf", dir_});
    }
    std::string dir_;
};

TEST_F(SampleProject, BiopythonReadsConsistentAceAndPhdData)
{
    std::string project = dir_ + "/p";
    Result made = generate(project, {"--reads", "75", "--contigs", "3", "--read-length", "320", "--seed", "7",
                                     "--phd-files"});
    ASSERT_EQ(made.status, 0) << made.output;
    // The generator's summary reports the read count.
    EXPECT_NE(made.output.find("75 reads"), std::string::npos) << made.output;

    Result checked = run({"/usr/bin/python3", SAMPLE_PROJECT_CHECKER, "--project", project, "--contigs", "3",
                          "--reads", "75"});
    // Exit codes 77 and 127 skip the test instead of failing it. 127 is also the shell's code for
    // a command that was not found.
    if (checked.status == 77 || checked.status == 127)
        GTEST_SKIP() << "Biopython not available: " << checked.output;
    EXPECT_EQ(checked.status, 0) << checked.output;
}

// Each base call of a chromatogram stands at the peak position of its phd
// line, with the highest of the four traces in its own channel.
TEST_F(SampleProject, ScfDumpShowsTracesThatMatchThePhdFile)
{
    if (!haveProgram("scf_dump"))
        GTEST_SKIP() << "scf_dump (io_lib) not installed";
    std::string project = dir_ + "/p";
    Result made = generate(project, {"--reads", "6", "--contigs", "1", "--read-length", "200", "--phd-files"});
    ASSERT_EQ(made.status, 0) << made.output;

    for (const char* read : {"template000001.b1", "template000001.g1", "template000003.b1"}) {
        SCOPED_TRACE(read);
        std::vector<std::pair<char, long>> phd;  // base, peak
        {
            // The DNA lines of a phd file are base, quality and peak. Bases are uppercased to
            // compare them with the chromatogram's calls.
            std::istringstream in(slurp(project + "/phd_dir/" + read + ".phd.1"));
            std::string line;
            bool inDna = false;
            while (std::getline(in, line)) {
                if (line == "BEGIN_DNA")
                    inDna = true;
                else if (line == "END_DNA")
                    break;
                else if (inDna) {
                    std::istringstream words(line);
                    char base;
                    int quality;
                    long peak;
                    words >> base >> quality >> peak;
                    phd.push_back({static_cast<char>(toupper(base)), peak});
                }
            }
        }
        // Ensures most of the 200-base read was parsed, so the comparisons below are not empty.
        ASSERT_GT(phd.size(), 150u);

        Result dump = run({"scf_dump", project + "/chromat_dir/" + read});
        ASSERT_EQ(dump.status, 0) << dump.output;
        std::istringstream in(dump.output);
        std::string line, section;
        std::map<std::string, long> header;
        std::vector<std::pair<char, long>> bases;
        std::map<char, std::vector<long>> traces;
        // The dump is split into sections headed by a bracketed line. Header lines read "value #
        // key", base lines "base peak", and each [X_Trace] section holds one sample per line,
        // filed under the letter X.
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            if (line[0] == '[') {
                section = line;
                continue;
            }
            std::istringstream words(line);
            if (section == "[Header]") {
                std::string value, hash, key;
                words >> value >> hash >> key;
                header[key] = std::atol(value.c_str());
                if (key == "version") {
                    EXPECT_EQ(value, "3.00");
                }
            } else if (section == "[Bases]") {
                char base;
                long peak;
                words >> base >> peak;
                bases.push_back({base, peak});
            } else if (section.size() == 9 && section.compare(2, 7, "_Trace]") == 0) {
                long value;
                words >> value;
                traces[section[1]].push_back(value);
            }
        }
        EXPECT_EQ(header["bases"], static_cast<long>(phd.size()));
        EXPECT_EQ(bases, phd);
        for (char channel : {'A', 'C', 'G', 'T'})
            ASSERT_EQ(traces[channel].size(), static_cast<size_t>(header["samples"])) << channel;
        // For each call, counts the other channels whose sample at the call's peak is as high or
        // higher; a tie counts as misplaced.
        int misplaced = 0;
        for (const auto& [base, peak] : bases) {
            for (char other : {'A', 'C', 'G', 'T'})
                if (other != base && traces[other][peak] >= traces[base][peak])
                    ++misplaced;
        }
        EXPECT_EQ(misplaced, 0);
    }
}

TEST_F(SampleProject, SameSeedWritesTheSameProjectAndAnotherSeedAnother)
{
    // a and b share seed 1 and must match byte for byte in the ace file, the phd ball and one
    // chromatogram. c uses seed 2, and its ace file must differ.
    for (const char* name : {"a", "b", "c"}) {
        Result made = generate(dir_ + "/" + name, {"--reads", "40", "--contigs", "2", "--read-length", "250",
                                                   "--seed", name[0] == 'c' ? "2" : "1"});
        ASSERT_EQ(made.status, 0) << made.output;
    }
    const std::string ace = "/edit_dir/sample.fasta.screen.ace.1", ball = "/phdball_dir/phd.ball.1";
    const std::string chromat = "/chromat_dir/template000001.b1";
    EXPECT_EQ(slurp(dir_ + "/a" + ace), slurp(dir_ + "/b" + ace));
    EXPECT_EQ(slurp(dir_ + "/a" + ball), slurp(dir_ + "/b" + ball));
    EXPECT_EQ(slurp(dir_ + "/a" + chromat), slurp(dir_ + "/b" + chromat));
    EXPECT_NE(slurp(dir_ + "/a" + ace), slurp(dir_ + "/c" + ace));
}

// Each case lists the options and whether a phd ball, separate phd files and chromatograms are
// expected. With 10 reads the ball and chromatograms are written by default; with 5001 reads
// chromatograms appear only with --chromats.
TEST_F(SampleProject, OptionsChooseTheFilesWritten)
{
    struct Case {
        std::vector<std::string> options;
        bool ball, phdFiles, chromats;
    };
    const Case cases[] = {
        {{"--reads", "10"}, true, false, true},
        {{"--reads", "10", "--no-chromats", "--phd-files"}, true, true, false},
        {{"--reads", "10", "--no-phd-ball", "--phd-files", "--name", "proj"}, false, true, true},
        {{"--reads", "5001", "--contigs", "5", "--read-length", "60"}, true, false, false},
        {{"--reads", "5001", "--contigs", "5", "--read-length", "60", "--chromats"}, true, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string project = dir_ + "/p" + std::to_string(n++);
        std::string args;
        for (const auto& o : c.options)
            args += o + " ";
        SCOPED_TRACE(args);
        Result made = generate(project, c.options);
        ASSERT_EQ(made.status, 0) << made.output;
        // Only the case ending in --name proj changes the project name; this check relies on proj
        // being the last option.
        std::string name = c.options.back() == "proj" ? "proj" : "sample";
        std::string ace = slurp(project + "/edit_dir/" + name + ".fasta.screen.ace.1");
        EXPECT_EQ(ace.compare(0, 3, "AS "), 0);
        EXPECT_EQ(exists(project + "/phdball_dir/phd.ball.1"), c.ball);
        // The ace file mentions the phd ball in a WA item exactly when the ball is written.
        EXPECT_EQ(ace.find("\nWA{\nphdBall ") != std::string::npos, c.ball);
        EXPECT_EQ(exists(project + "/phd_dir/template000001.b1.phd.1"), c.phdFiles);
        EXPECT_EQ(exists(project + "/chromat_dir/template000001.b1"), c.chromats);
    }
}

TEST_F(SampleProject, RefusesBadArgumentsAndUnwritableDirectories)
{
    // Zero reads, more contigs than reads, a non-numeric count, a read length of 10, --seed
    // without a value, --no-phd-ball on its own, a name with a slash, and an unknown option: each
    // is a usage error.
    const std::vector<std::vector<std::string>> bad = {
        {"--reads", "0"},
        {"--reads", "5", "--contigs", "6"},
        {"--reads", "12x"},
        {"--read-length", "10"},
        {"--seed"},
        {"--no-phd-ball"},
        {"--name", "a/b"},
        {"--colour", "red"},
    };
    for (const auto& options : bad) {
        Result r = generate(dir_ + "/bad", options);
        // Usage errors exit with 2, print a message starting with the program's name, and create
        // nothing under the --out path.
        EXPECT_EQ(r.status, 2) << options[0] << ": " << r.output;
        EXPECT_EQ(r.output.rfind("make-sample-project: ", 0), 0u) << r.output;
    }
    EXPECT_FALSE(exists(dir_ + "/bad"));

    // Leaving out --out is also a usage error.
    Result noOut = run({MAKE_SAMPLE_PROJECT, "--reads", "3"});
    EXPECT_EQ(noOut.status, 2) << noOut.output;

    // A regular file where a parent directory is needed makes creation fail with exit 1, apart
    // from the usage errors' 2.
    std::ofstream(dir_ + "/file") << "x";
    Result blocked = generate(dir_ + "/file/p", {"--reads", "3"});
    EXPECT_EQ(blocked.status, 1) << blocked.output;
    EXPECT_NE(blocked.output.find("cannot create directory"), std::string::npos) << blocked.output;
}

}  // namespace
