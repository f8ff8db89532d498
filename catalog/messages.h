#pragma once

// The command line's messages in the user's language, through gettext as GNU tools do: each
// message is written in English in the source, marked with Tr(), and looked up in the domain
// "dorvu" (po/LL.po, compiled to LL/LC_MESSAGES/dorvu.mo under share/locale beside the
// program, or under locale/ beside it in the build tree) for the locale that LC_ALL,
// LC_MESSAGES or LANG names. A message the catalogue lacks, or a locale without one, stays
// English. What scripts read (the --list lines and JSON, the kind words of --check and
// --sync) is never marked, so it is the same in every locale.

#include <initializer_list>
#include <string>
#include <string_view>

namespace catalog {

// Binds the catalogue for the environment's locale; once, before the first message.
void StartMessages();

// The message in the user's language (UTF-8), or the English one as given.
const char* Tr(const char* english);

// Marks a message that is translated where it is used (Tr(kName)), not where it is written.
constexpr const char* N_(const char* english) {
    return english;
}

// The message with its "%s" filled in order by args ("%2$s" names the second one, so that a
// translation may reorder them; "%%" is a percent sign).
std::string Format(const char* message, std::initializer_list<std::string_view> args);

// The host's text for an errno value, in the messages' language.
std::string HostError(int errnum);

} // namespace catalog
