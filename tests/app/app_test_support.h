#pragma once

// What the application's scenario tests share: keys with modifiers and the
// song files and tables they write.

#include "fixtures/songs.h"
#include "kernel/codepage.h"
#include "testing/scenario.h"

#include "resource.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace app_test {

inline constexpr platform::display::Modifiers kShift{true, false, false};
inline constexpr platform::display::Modifiers kAlt{false, false, true};

using Records = std::vector<std::pair<std::string, std::string>>; // song name, base name

// A song file of `length` bytes (tests/fixtures).
inline std::string Song(const std::string& name, size_t length = 140) {
    return fixtures::SongImageOfLength(name, length);
}

// A song table of these records, each dated 260101.
inline std::string Table(const Records& records) {
    std::vector<std::string> bytes;
    for (const auto& [song, base] : records)
        bytes.push_back(fixtures::Record(song, base, "260101"));
    return fixtures::TableImage(bytes, std::string(16, '\0'));
}

// The screen without blanks, line ends and the frame, scroll bar and box
// characters (U+2500 to U+25FF), so that a wrapped text reads as one.
inline std::string Flatten(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c == ' ' || c == '\n')
            continue;
        if (c == 0xE2 && i + 2 < utf8.size()) {
            auto c1 = static_cast<unsigned char>(utf8[i + 1]);
            if (c1 >= 0x94 && c1 <= 0x97) {
                i += 2;
                continue;
            }
        }
        out += utf8[i];
    }
    return out;
}

// A CP932 text as the screen shows it.
inline std::string Utf8(const std::string& cp932) {
    return platform::codepage::Cp932ToUtf8(cp932).value_or("?");
}

// The CP932 text is on the screen as it stands.
inline bool OnScreen(const platform::testing::Scenario& s, const std::string& cp932) {
    return s.screen().find(Utf8(cp932)) != std::string::npos;
}

// The message box (or dialog) that is up.
inline HWND Box(const platform::testing::Scenario& s) {
    return s.find("#32770");
}

// The text is on the screen, also when a message box wrapped it.
inline bool Shows(const platform::testing::Scenario& s, const char8_t* utf8) {
    const std::string want(reinterpret_cast<const char*>(utf8));
    return Flatten(s.screen()).find(Flatten(want)) != std::string::npos;
}

// The save-as dialog, the name typed into it, and a name typed over whatever it holds.
inline HWND SaveAs(const platform::testing::Scenario& s) {
    return s.find("#32770", "新規保管");
}

inline std::string NameText(const platform::testing::Scenario& s) {
    return s.text(GetDlgItem(SaveAs(s), IDC_NEW_NAME));
}

inline void Retype(platform::testing::Scenario& s, const std::string& text) {
    s.key(VK_HOME);
    s.key(VK_END, kShift);
    s.key(VK_DELETE);
    if (!text.empty())
        s.type(text);
}

} // namespace app_test
