/*
 * Keeps a rank-ordered list of the backends that registered themselves and starts one of them on
 * request. Registration fills the list; OpenDisplay then either looks up the one the setting names
 * or walks the offered ones in rank order, and the first that opens becomes the active display.
 * When none starts, the result is false, a message goes to standard error and the active display
 * stays as it was.
 */
#include "display/backend.h"

#include "kernel/module.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace platform::display {

namespace {

// A function-local static, so the list exists at its first use even when a registration runs
// during another file's static initialization, whose order is unspecified.
std::vector<Backend>& Backends() {
    static std::vector<Backend> backends;
    return backends;
}

void Complain(const std::string& text) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(module::ShortName().size()),
                 module::ShortName().data(), text.c_str());
}

bool Start(const Backend& backend, std::string& why) {
    std::unique_ptr<Display> display = backend.open(why);
    if (!display)
        return false;
    SetActiveDisplay(std::move(display));
    return true;
}

std::string Names() {
    std::string names;
    for (const Backend& b : Backends())
        names += (names.empty() ? "" : ", ") + std::string(b.name);
    return names;
}

} // namespace

BackendRegistration::BackendRegistration(const Backend& backend) {
    std::vector<Backend>& all = Backends();
    // upper_bound places a backend after those of equal rank: a new 10 added to ranks 10 and 20
    // lands between them.
    all.insert(std::upper_bound(all.begin(), all.end(), backend,
                                [](const Backend& a, const Backend& b) { return a.rank < b.rank; }),
               backend);
}

bool OpenDisplay() {
    const char* named = module::Setting("DISPLAY");
    std::string why;
    // A named backend is started without asking offered(), and its failure ends the search: no
    // other is tried in its place.
    if (named) {
        auto it = std::find_if(Backends().begin(), Backends().end(),
                               [&](const Backend& b) { return std::string_view(b.name) == named; });
        if (it == Backends().end()) {
            Complain(module::SettingName("DISPLAY") + "=" + named + " names no display of this " +
                     "build (it has " + Names() + ")");
            return false;
        }
        if (Start(*it, why))
            return true;
        Complain("cannot start the " + std::string(it->name) + " display" +
                 (why.empty() ? "" : " (" + why + ")"));
        return false;
    }
    const Backend* tried = nullptr;
    for (const Backend& b : Backends()) {
        if (!b.offered())
            continue;
        if (Start(b, why))
            return true;
        // The message names the last offered backend that failed, not the first.
        tried = &b;
    }
    if (tried)
        Complain("cannot start the " + std::string(tried->name) + " display" +
                 (why.empty() ? "" : " (" + why + ")"));
    else
        // The headless display is for tests: without a terminal or a display nobody could use
        // the program, and it would wait for input that never comes.
        Complain("no terminal and no display: start " + std::string(module::Title()) +
                 " in a terminal or with DISPLAY set");
    return false;
}

} // namespace platform::display
