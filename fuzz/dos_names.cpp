// DOS name parsing and resolution, OpenFile's OF_PARSE and DOS patterns on
// arbitrary bytes, inside a small directory tree that is the current directory.

#include <windows.h>

#include "fuzz_support.h"
#include "kernel/codepage.h"
#include "kernel/dos_names.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace {

struct Tree {
    fuzz::ScratchDir dir;
    std::string dosDir;

    Tree() {
        std::filesystem::create_directories(dir.Host("Sub/Deeper"));
        std::filesystem::create_directories(
            dir.Host("\xe3\x82\xbd\xe3\x83\xb3\xe3\x82\xb0")); // ソング
        for (const char* name : {"SONG1.SNG", "song2.Sng", "Sub/A.TBL", "Sub/Deeper/x",
                                 "\xe8\xa1\xa8.TBL" /* 表 */, "\xf0\x9f\x8e\xb5" /* no CP932 */})
            std::ofstream(dir.Host(name)) << "x";
        FUZZ_CHECK(platform::dos::SetCurrentDosDirectory(dir.Dos()));
        dosDir = platform::dos::CurrentDosDirectory();
    }
};

const Tree& Setup() {
    static Tree tree;
    return tree;
}

// A full DOS path: "X:\" and components separated by single backslashes.
void CheckFullPath(const std::string& full) {
    FUZZ_CHECK(full.size() >= 3 && full.size() <= platform::dos::kMaxDosPath);
    FUZZ_CHECK(full[0] >= 'A' && full[0] <= 'Z' && full[1] == ':' && full[2] == '\\');
    FUZZ_CHECK(full.size() == 3 || full[3] != '\\');
    for (size_t i = 3; i < full.size(); i++) {
        if (platform::codepage::IsLeadByte(static_cast<unsigned char>(full[i])) &&
            i + 1 < full.size()) {
            i++;
            continue;
        }
        FUZZ_CHECK(full[i] != '/');
        if (full[i] == '\\')
            FUZZ_CHECK(i + 1 < full.size() && full[i + 1] != '\\');
    }
    // A full path names the same thing again.
    FUZZ_CHECK(platform::dos::FullDosPath(full) == full);
}

// The name with its single-byte letters upper-cased, trail bytes untouched.
std::string UpperSingleBytes(const std::string& s) {
    std::string out = s;
    for (size_t i = 0; i < out.size(); i++) {
        if (platform::codepage::IsLeadByte(static_cast<unsigned char>(out[i])) &&
            i + 1 < out.size())
            i++;
        else if (out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
    return out;
}

// True when the last character is a lead byte with nothing after it; text
// appended to such a name would pair with it.
bool EndsInLoneLead(const std::string& s) {
    size_t i = 0;
    bool lone = false;
    while (i < s.size()) {
        bool lead = platform::codepage::IsLeadByte(static_cast<unsigned char>(s[i]));
        lone = lead && i + 1 == s.size();
        i += lead && i + 1 < s.size() ? 2 : 1;
    }
    return lone;
}

bool HasDot(const std::string& s) {
    for (size_t i = 0; i < s.size(); i++) {
        if (platform::codepage::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size())
            i++;
        else if (s[i] == '.')
            return true;
    }
    return false;
}

char FoldLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The plain recursive glob on single-byte text, the model of the matcher's fast paths.
bool ModelGlob(std::string_view n, std::string_view p) {
    if (p.empty())
        return n.empty();
    if (p[0] == '*')
        return ModelGlob(n, p.substr(1)) || (!n.empty() && ModelGlob(n.substr(1), p));
    return !n.empty() && (p[0] == '?' || FoldLetter(p[0]) == FoldLetter(n[0])) &&
           ModelGlob(n.substr(1), p.substr(1));
}

bool ModelMatch(std::string_view n, std::string_view p) {
    if (ModelGlob(n, p))
        return true;
    const bool noDot = n.find('.') == std::string_view::npos;
    if (noDot && p.size() >= 2 && p.ends_with(".*"))
        return ModelGlob(n, p.substr(0, p.size() - 2));
    if (noDot && p.ends_with('.'))
        return ModelGlob(n, p.substr(0, p.size() - 1));
    return false;
}

bool SingleByteText(const std::string& s) {
    for (char c : s)
        if (platform::codepage::IsLeadByte(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void CheckPatterns(const std::string& name, const std::string& pattern) {
    using platform::dos::MatchesDosPattern;
    const bool match = MatchesDosPattern(name, pattern);
    FUZZ_CHECK(platform::dos::DosPattern(pattern).matches(name) == match);
    if (SingleByteText(name) && SingleByteText(pattern) && pattern.size() <= 12 &&
        name.size() <= 24)
        FUZZ_CHECK(ModelMatch(name, pattern) == match);
    MatchesDosPattern(pattern, name);
    // The matcher takes names and patterns of at most 256 characters; longer ones match nothing.
    if (name.size() > 256)
        return;
    FUZZ_CHECK(MatchesDosPattern(name, name));
    FUZZ_CHECK(MatchesDosPattern(name, "*"));
    FUZZ_CHECK(MatchesDosPattern(UpperSingleBytes(name), name));
    FUZZ_CHECK(MatchesDosPattern(name, UpperSingleBytes(name)));
    if (!HasDot(name) && !EndsInLoneLead(name) && name.size() + 2 <= 256) {
        FUZZ_CHECK(MatchesDosPattern(name, name + ".*"));
        FUZZ_CHECK(MatchesDosPattern(name, name + "."));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Tree& tree = Setup();
    FuzzedDataProvider in(data, size);
    bool changeDirectory = in.ConsumeBool();
    std::string name = in.ConsumeRandomLengthString(300);
    std::string pattern = in.ConsumeRemainingBytesAsString();

    auto full = platform::dos::FullDosPath(name);
    if (full)
        CheckFullPath(*full);
    auto host = platform::dos::ResolveToHost(name);
    if (host) {
        FUZZ_CHECK(full.has_value());
        FUZZ_CHECK(!host->empty() && (*host)[0] == '/');
    }
    platform::dos::Resolved resolved = platform::dos::LookUpDosName(name);
    FUZZ_CHECK((resolved.status == platform::dos::Lookup::Invalid) == !full.has_value());
    if (full)
        FUZZ_CHECK(resolved.dosPath == *full);

    // OpenFile sees a C string: the name up to its first zero byte.
    std::string cName(name.c_str());
    auto cFull = cName.empty() ? std::nullopt : platform::dos::FullDosPath(cName);
    OFSTRUCT of;
    std::memset(&of, 0x55, sizeof of);
    HFILE h = OpenFile(cName.c_str(), &of, OF_PARSE);
    size_t stored = strnlen(of.szPathName, sizeof of.szPathName);
    FUZZ_CHECK(stored < sizeof of.szPathName);
    if (cFull) {
        FUZZ_CHECK(h == 0);
        // OpenFile keeps the name upper-cased, as DOS does.
        std::string upper = *cFull;
        AnsiUpper(upper.data());
        FUZZ_CHECK(std::string(of.szPathName) == upper);
    } else {
        FUZZ_CHECK(h == HFILE_ERROR);
        FUZZ_CHECK(of.nErrCode != 0);
    }

    CheckPatterns(name, pattern);

    if (changeDirectory && platform::dos::SetCurrentDosDirectory(name)) {
        std::string current = platform::dos::CurrentDosDirectory();
        CheckFullPath(current);
        FUZZ_CHECK(platform::dos::FullDosPath(".") == current);
        FUZZ_CHECK(platform::dos::SetCurrentDosDirectory(tree.dosDir));
    }
    return 0;
}
