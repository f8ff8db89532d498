// The options of the command-line mode: usage and version, and wrong options answered with
// one line that names --help.

#include "catalog_support.h"

using namespace catalog_test;

namespace {

TEST(Options, UsageVersionAndWrongOptions) {
    struct OptionCase {
        std::vector<std::string> args;
        int code;
        std::string out; // what standard output starts with
        std::string err; // what the one line on standard error holds; empty: no line
    };
    const std::vector<OptionCase> cases = {
        {{"--help"}, 0, "Usage: dorvu [SONG]\n", ""},
        {{"--version"}, 0, "dorvu ", ""},
        {{"--bogus"}, 2, "", "unknown option: --bogus (see dorvu --help)"},
        {{"--list=."}, 2, "", "see dorvu --help"},
        {{"---"}, 2, "", "see dorvu --help"},
        {{"--list", "--dry-run"}, 2, "", "unknown option for --list: --dry-run"},
        {{"--check", "--json"}, 2, "", "unknown option for --check: --json"},
        {{"--sync", "-n"}, 2, "", "unknown option for --sync: -n"},
        {{"--list", "/tmp", "/"}, 2, "", "--list takes one directory"},
        {{"--bogus\n\x1b[2J"}, 2, "", "unknown option: --bogus\\x0A\\x1B[2J"},
        // short forms, and help or version after other options
        {{"-h"}, 0, "Usage: dorvu [SONG]\n", ""},
        {{"-V"}, 0, "dorvu ", ""},
        {{"--list", "--help"}, 0, "Usage: dorvu [SONG]\n", ""},
        {{"--sync", "/nowhere", "-h"}, 0, "Usage: dorvu [SONG]\n", ""},
        {{"--check", "--version"}, 0, "dorvu ", ""},
        {{"SONG1.SNG", "--help"}, 0, "Usage: dorvu [SONG]\n", ""},
        {{"-x"}, 2, "", "unknown option: -x"},
        // the window program opens one song; a second is refused before any display
        {{"A.SNG", "B.SNG"}, 2, "", "one song at a time: B.SNG is not opened"},
        {{"--", "-A.SNG", "-B.SNG"}, 2, "", "one song at a time: -B.SNG is not opened"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.args.front());
        Result r = RunDorvu(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out.compare(0, c.out.size(), c.out), 0) << r.out;
        if (c.out.empty()) {
            EXPECT_EQ(r.out, "");
        }
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
            EXPECT_EQ(r.err.rfind("dorvu: ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
        }
    }
}

// After "--" the arguments are directories, even those that start with "-".
TEST(Options, DirectoriesAfterTheEndOfOptions) {
    ScratchDir dir;
    ASSERT_EQ(mkdir(dir.Host("-songs").c_str(), 0755), 0);
    dir.Put("-songs/A.SNG", SongImage("Alpha"));
    Result r = RunDorvu({"--list", "--json", "--", "-songs"}, dir.Path());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "[\n  {\"file\": \"A.SNG\", \"song\": \"Alpha\", \"source\": \"file\"}\n]\n");
}

} // namespace
