// The edit control fed arbitrary characters (double-byte ones come as two
// WM_CHARs), keys with Shift and Ctrl, selections, replacements, texts, limits
// and clipboard contents. After each message the text, the selection and the
// limit must still hold together.

#include <windows.h>

#include "display/headless_display.h"
#include "fuzz_support.h"
#include "kernel/codepage.h"
#include "user/input.h"
#include "user/window.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Parent for the edit control. It leaves everything to DefWindowProc, so what the control reports
// to its parent changes nothing in the run.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The static is initialised on the first call only, so the headless display is installed once per
// process, while the window system is reset for each input.
void Setup() {
    static bool done = [] {
        platform::display::SetActiveDisplay(std::make_unique<platform::display::HeadlessDisplay>());
        return true;
    }();
    (void)done;
}

const WORD kKeys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK,   VK_INSERT,
                      'A',     'C',      'V',     'X',    'Z',       VK_RETURN, VK_TAB};
const DWORD kStyles[] = {0,
                         ES_AUTOHSCROLL,
                         ES_UPPERCASE,
                         ES_LOWERCASE,
                         ES_PASSWORD,
                         ES_AUTOHSCROLL | ES_UPPERCASE,
                         ES_CENTER,
                         ES_RIGHT};

// Reads the text through the control's own messages and checks that they agree. The buffer has one
// byte more than the reported length and is filled with 0x55, so a missing terminator or a zero
// byte inside the text makes strnlen differ from the length.
std::string TextOf(HWND edit) {
    LRESULT length = SendMessage(edit, WM_GETTEXTLENGTH, 0, 0L);
    FUZZ_CHECK(length >= 0 && length < 0x10000);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\x55');
    LRESULT got = SendMessage(edit, WM_GETTEXT, static_cast<WPARAM>(buffer.size()),
                              reinterpret_cast<LPARAM>(buffer.data()));
    FUZZ_CHECK(got == length);
    FUZZ_CHECK(strnlen(buffer.data(), buffer.size()) == static_cast<size_t>(length));
    return std::string(buffer.data(), static_cast<size_t>(length));
}

// Positions where a character starts, and the end; a lead byte without a
// valid trail byte stands alone.
std::vector<bool> Boundaries(const std::string& text) {
    // One entry more than there are bytes, since a caret may stand after the last character. The
    // bytes 82 A0 41 give true, false, true, true: A0 is the trail of 82, and index 3 is the end.
    std::vector<bool> at(text.size() + 1, false);
    size_t i = 0;
    while (i < text.size()) {
        at[i] = true;
        auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        bool pair = platform::codepage::IsLeadByte(static_cast<unsigned char>(text[i])) &&
                    ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
        // A pair needs a byte at i + 1, so a step of two never passes the end of the text.
        i += pair ? 2 : 1;
    }
    at[text.size()] = true;
    return at;
}

// The last byte must start a character as well as be in the lead range, because a trail byte can
// have a lead byte's value: 82 82 is one whole character, not a lone lead. The empty test comes
// first and guards the index and back().
bool EndsInLoneLead(const std::string& text) {
    auto at = Boundaries(text);
    return !text.empty() && at[text.size() - 1] &&
           platform::codepage::IsLeadByte(static_cast<unsigned char>(text.back()));
}

// DORVU_FUZZ_TRACE=1 prints every step, for reading a failing input.
bool Trace() {
    static const bool trace = [] {
        const char* v = std::getenv("DORVU_FUZZ_TRACE");
        return v && *v == '1';
    }();
    return trace;
}

// Runs until the queue is empty, so a WM_CHAR that TranslateMessage posts for a key is handled in
// the same step, before the checks that follow.
void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    platform::user::ResetWindowSystem();
    FuzzedDataProvider in(data, size);

    WNDCLASS wc{};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = "fuzzhost";
    RegisterClass(&wc);
    HWND host =
        CreateWindow("fuzzhost", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 480, 120, 0, 0, 0, nullptr);
    // The style, the width and then the steps are drawn from the same bytes. Changing the order or
    // the ranges of these draws gives saved inputs another meaning.
    DWORD style = in.PickValueInArray(kStyles);
    int width = in.ConsumeIntegralInRange(0, 400);
    HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 8, 16, width,
                             24, host, static_cast<HMENU>(1), 0, nullptr);
    FUZZ_CHECK(host && edit);
    SetFocus(edit);

    int limit = 0; // 0: not set here
    // Choosing the operation uses up input, so the loop ends. Each pass compares the text before
    // and after one step.
    while (in.remaining_bytes() > 0) {
        std::string before = TextOf(edit);
        // Set for steps whose result must obey the typing rules below. WM_SETTEXT and undo leave
        // it false, as they may bring in text that breaks those rules.
        bool inserts = false;
        unsigned op = in.ConsumeIntegralInRange(0u, 11u);
        switch (op) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const uint8_t ch = in.ConsumeIntegral<uint8_t>();
                // One byte goes in per step, so another operation can fall between the two halves
                // of a double-byte character.
                SendMessage(edit, WM_CHAR, ch, 1L);
                inserts = ch != 0x1A; // Ctrl+Z undoes
                break;
            }
            case 4: {
                platform::display::Modifiers mods;
                mods.shift = in.ConsumeBool();
                mods.ctrl = in.ConsumeBool();
                WORD vk = in.PickValueInArray(kKeys);
                // Posted rather than sent, so that the key passes through TranslateMessage in
                // Pump.
                platform::user::PostInputMessage(edit, WM_KEYDOWN, vk, 1L, mods, POINT{0, 0});
                Pump();
                // Ctrl+V pastes; Ctrl+Z brings back an earlier text as it was, not typed
                inserts = !(mods.ctrl && vk == 'Z');
                break;
            }
            case 5:
                SendMessage(
                    edit, EM_SETSEL, 0,
                    MAKELONG(in.ConsumeIntegral<uint16_t>(), in.ConsumeIntegral<uint16_t>()));
                break;
            case 6: {
                std::string s = in.ConsumeRandomLengthString(40);
                SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(s.c_str()));
                inserts = true;
                break;
            }
            case 7: {
                std::string s = in.ConsumeRandomLengthString(300);
                SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.c_str()));
                break;
            }
            case 8:
                // WM_CUT, WM_COPY, WM_PASTE and WM_CLEAR have consecutive numbers, so the offsets
                // 0 to 3 reach all four.
                SendMessage(edit, WM_CUT + in.ConsumeIntegralInRange(0, 3), 0, 0L);
                inserts = true;
                break;
            case 9:
                limit = in.ConsumeIntegralInRange(0, 64);
                SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0L);
                break;
            case 10:
                platform::user::SetClipboardText(in.ConsumeRandomLengthString(80));
                break;
            case 11: {
                // A short buffer gets a terminated, shortened text and nothing beyond.
                size_t room = in.ConsumeIntegralInRange<size_t>(1, 8);
                std::vector<char> small(room, '\x55');
                LRESULT got = SendMessage(edit, WM_GETTEXT, static_cast<WPARAM>(room),
                                          reinterpret_cast<LPARAM>(small.data()));
                FUZZ_CHECK(got >= 0 && static_cast<size_t>(got) < room);
                FUZZ_CHECK(strnlen(small.data(), room) == static_cast<size_t>(got));
                FUZZ_CHECK(before.compare(0, static_cast<size_t>(got), small.data()) == 0);
                break;
            }
        }

        std::string after = TextOf(edit);
        // Printed ahead of the selection and typing checks, so a step that fails them is already
        // in the trace.
        if (Trace()) {
            DWORD s = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0L));
            std::fprintf(stderr, "op %u: sel %u..%u text", op, LOWORD(s), HIWORD(s));
            for (unsigned char c : after)
                std::fprintf(stderr, " %02X", c);
            std::fprintf(stderr, "\n");
        }
        DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0L));
        size_t start = LOWORD(sel), end = HIWORD(sel);
        // Must come before at[] is indexed: at has after.size() + 1 entries, so the bound makes
        // both lookups valid.
        FUZZ_CHECK(start <= end && end <= after.size());
        auto at = Boundaries(after);
        if (!at[start] || !at[end]) {
            std::fprintf(stderr, "selection %zu..%zu in", start, end);
            for (unsigned char c : after)
                std::fprintf(stderr, " %02X", c);
            std::fprintf(stderr, "\n");
        }
        FUZZ_CHECK(at[start] && at[end]);
        if (inserts) {
            // Typing and pasting keep to one line, to whole characters and to the limit.
            bool oneLine = before.find_first_of("\r\n") == std::string::npos;
            if (oneLine)
                FUZZ_CHECK(after.find_first_of("\r\n") == std::string::npos);
            // A lone lead byte is accepted if the text had one already or did not grow.
            if (!EndsInLoneLead(before))
                FUZZ_CHECK(!EndsInLoneLead(after) || after.size() <= before.size());
            // Only growth is held to the limit, since the text may already be longer than a limit
            // set later. With 20 bytes and a limit of 10, shrinking to 18 passes and growing to 21
            // fails. A limit of 0 turns the check off.
            if (limit > 0 && after.size() > before.size())
                FUZZ_CHECK(after.size() <= static_cast<size_t>(limit));
        }
    }
    // Destroying the parent destroys the edit control with it.
    DestroyWindow(host);
    return 0;
}
