#include "messages.h"

#include <libintl.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

namespace catalog {

namespace {

constexpr const char kDomain[] = "dorvu";

// The catalogues beside the program: share/locale of its prefix when installed, locale/ in
// the build tree.
std::string CatalogueDirectory() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return {};
    exe[n] = '\0';
    const std::filesystem::path dir = std::filesystem::path(exe).parent_path();
    std::error_code ec;
    for (const auto& candidate : {dir.parent_path() / "share" / "locale", dir / "locale"})
        if (std::filesystem::is_directory(candidate, ec))
            return candidate.string();
    return {};
}

// The environment's locale for messages, with UTF-8 characters, for the host's error texts;
// 0 when the environment names none this host has.
locale_t MessagesLocale() {
    static const locale_t messages = [] {
        locale_t language = newlocale(LC_MESSAGES_MASK, "", 0);
        if (!language)
            return locale_t(0);
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", language);
        if (!utf8)
            freelocale(language);
        return utf8;
    }();
    return messages;
}

} // namespace

void StartMessages() {
    // Only the messages' category follows the environment: sorting, letter case and numbers
    // stay those of the C locale, so that every output is the same in every locale.
    setlocale(LC_MESSAGES, "");
    const std::string dir = CatalogueDirectory();
    if (!dir.empty())
        bindtextdomain(kDomain, dir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Tr(const char* english) {
    return dgettext(kDomain, english);
}

std::string Format(const char* message, std::initializer_list<std::string_view> args) {
    std::string out;
    std::size_t next = 0;
    for (const char* p = message; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::size_t index = next++;
        const char* q = p + 1;
        if (*q >= '1' && *q <= '9' && q[1] == '$') {
            index = static_cast<std::size_t>(*q - '1');
            q += 2;
        }
        if (*q != 's') { // not a conversion of ours: kept as written
            out += *p;
            continue;
        }
        if (index < args.size())
            out += *(args.begin() + index);
        p = q;
    }
    return out;
}

std::string HostError(int errnum) {
    if (locale_t messages = MessagesLocale())
        return strerror_l(errnum, messages);
    return std::strerror(errnum);
}

} // namespace catalog
