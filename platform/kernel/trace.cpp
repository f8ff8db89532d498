#include "kernel/trace.h"

#include "kernel/codepage.h"
#include "kernel/module.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform::trace {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct Trace {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::atomic<unsigned> channels = 0; // read by the kernel's worker threads too
    int depth = 0;
};

constexpr struct {
    std::string_view name;
    unsigned bits;
} kChannels[] = {
    {"messages", static_cast<unsigned>(Channel::Messages)},
    {"paint", static_cast<unsigned>(Channel::Paint)},
    {"files", static_cast<unsigned>(Channel::Files)},
    {"fixme", static_cast<unsigned>(Channel::Fixme)},
    {"all", 0xF},
};

// The channels of a list such as "messages,paint"; the names not known, for the first line.
unsigned ParseChannels(std::string_view list, std::string& unknown) {
    // "files,,x" gives 4 for files, skips the empty piece and puts x in unknown; the result is 4 |
    // 8 = 12.
    unsigned bits = 0;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        // The last name has no comma: npos + 1 would wrap to 0, and substr would return the same
        // list without end.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty())
            continue;
        bool known = false;
        for (const auto& c : kChannels)
            if (c.name == name) {
                bits |= c.bits;
                known = true;
            }
        if (!known)
            unknown += (unknown.empty() ? "" : ", ") + std::string(name);
    }
    // Any channel brings the FIXME lines.
    return bits ? bits | static_cast<unsigned>(Channel::Fixme) : 0;
}

// Closes the old file and clears the mask first, so On stays false when no new file is opened. An
// existing file at path is emptied.
void Open(Trace& t, const char* path, const char* channels) {
    t.file.reset();
    t.channels = 0;
    if (!path || !channels)
        return;
    std::string unknown;
    unsigned bits = ParseChannels(channels, unknown);
    // Unknown names alone still open the file, to hold the line that reports them, though the mask
    // stays 0.
    if (!bits && unknown.empty())
        return;
    t.file.reset(std::fopen(path, "w"));
    if (!t.file)
        return;
    t.channels = bits;
    if (!unknown.empty())
        std::fprintf(t.file.get(), "trace: no channel %s (messages, paint, files, fixme, all)\n",
                     unknown.c_str());
    std::fflush(t.file.get());
}

Trace& Current() {
    static Trace trace;
    // Initialising opened runs the lambda once; other threads that arrive meanwhile wait until it
    // is done.
    static const bool opened = [] {
        const char* named = module::Setting("TRACE_FILE");
        std::string path = named ? named : std::string(module::ShortName()) + "-trace.log";
        Open(trace, path.c_str(), module::Setting("TRACE"));
        return true;
    }();
    (void)opened;
    return trace;
}

// Whole lines, also from the kernel's worker threads.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

void Write(Channel channel, const char* head, const char* format, va_list args) {
    // A longer text is cut to 1023 bytes and the terminator.
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    const char* name = "FIXME";
    for (const auto& c : kChannels)
        if (channel != Channel::Fixme && c.bits == static_cast<unsigned>(channel))
            name = c.name.data();
    std::lock_guard<std::mutex> hold(Lock());
    Trace& t = Current();
    // On was asked without the lock, so Start may have closed the file since.
    if (!t.file)
        return;
    std::fprintf(t.file.get(), "%-8s %*s%s%s\n", name, t.depth * 2, "", head, text);
    std::fflush(t.file.get());
}

} // namespace

bool On(Channel channel) {
    return (Current().channels & static_cast<unsigned>(channel)) != 0;
}

void Line(Channel channel, const char* format, ...) {
    if (!On(channel))
        return;
    va_list args;
    va_start(args, format);
    Write(channel, "", format, args);
    va_end(args);
}

void Fixme(const char* service, const char* format, ...) {
    if (!On(Channel::Fixme))
        return;
    std::string head = std::string(service) + ": ";
    va_list args;
    va_start(args, format);
    Write(Channel::Fixme, head.c_str(), format, args);
    va_end(args);
}

std::string Text(std::string_view cp932) {
    if (auto utf8 = codepage::Cp932ToUtf8(cp932))
        return *utf8;
    // One byte that does not convert brings the whole text here, so valid double-byte characters
    // are shown byte by byte too.
    std::string shown;
    for (unsigned char c : cp932) {
        char hex[8];
        std::snprintf(hex, sizeof hex, c < 0x20 || c >= 0x7F ? "\\x%02X" : "%c", c);
        shown += hex;
    }
    return shown;
}

Nested::Nested() {
    ++Current().depth;
}

Nested::~Nested() {
    --Current().depth;
}

void Start(const char* path, const char* channels) {
    Trace& t = Current();
    // Current() has already applied the settings by now, so this Open has the last word.
    std::lock_guard<std::mutex> hold(Lock());
    Open(t, path, channels);
}

} // namespace platform::trace
