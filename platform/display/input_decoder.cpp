/*
 * Turns the byte stream of a terminal into key, text, paste and mouse events. feed() runs a state
 * machine one byte at a time, and its state lasts between calls, so a sequence may arrive split at
 * any point. Since Esc is both a key and the start of sequences, the owner calls escapeTimeout()
 * when no more bytes follow, to settle what is pending. Finished events collect in out_ until
 * take(); input that cannot be represented is counted in refused_. altPrefix_ carries an Esc seen
 * before a sequence or character until it is known whether it meant Alt.
 */
#include "display/input_decoder.h"

#include "display/cell_surface.h"
#include "display/utf8.h"
#include "kernel/codepage.h"
#include "kernel/host_text.h"

#include <algorithm>

namespace platform::display {

namespace {

constexpr unsigned char kEsc = 0x1B;
// The sequence that closes a bracketed paste; finishCsi() recognises its opening counterpart by
// the parameter 200.
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr WORD kVkMinus = 0xBD;
// Parameters stop growing here, so a long run of digits cannot overflow an int.
constexpr int kMaxParam = 100000;

// The modifiers of an xterm parameter ("CSI 1;5A": 5 is 1 + Ctrl).
Modifiers XtermModifiers(int param) {
    Modifiers m;
    if (param < 2)
        return m;
    // The parameter is 1 plus a bit mask: 6 gives 5, which is Shift and Ctrl. Bit 8 is Meta and
    // counts as Alt.
    int bits = param - 1;
    m.shift = (bits & 1) != 0;
    m.alt = (bits & 2) != 0 || (bits & 8) != 0;
    m.ctrl = (bits & 4) != 0;
    return m;
}

// The parameters of a control sequence; empty ones are 0.
std::vector<int> Params(std::string_view s) {
    std::vector<int> params;
    int value = 0;
    // Tells an empty string, which has no parameters, from one with empty fields: "" gives {},
    // ";5" gives {0, 5} and "5;" gives {5, 0}.
    bool any = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            value = std::min(kMaxParam, value * 10 + (c - '0'));
            any = true;
        } else if (c == ';' || c == ':') {
            params.push_back(value);
            value = 0;
            any = true;
        }
    }
    if (any)
        params.push_back(value);
    return params;
}

// The key of a "CSI n ~" sequence, 0 when unknown.
WORD TildeKey(int n) {
    // The numbering has gaps at 16 and 22, hence three separate runs for the function keys: 15 is
    // F5, 17 is F6, 21 is F10 and 23 is F11.
    switch (n) {
        case 1:
        case 7:
            return VK_HOME;
        case 2:
            return VK_INSERT;
        case 3:
            return VK_DELETE;
        case 4:
        case 8:
            return VK_END;
        case 5:
            return VK_PRIOR;
        case 6:
            return VK_NEXT;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<WORD>(VK_F1 + n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<WORD>(VK_F6 + n - 17);
        case 23:
        case 24:
            return static_cast<WORD>(VK_F11 + n - 23);
        default:
            return 0;
    }
}

// The key a final byte names in "CSI 1;m X" and "SS3 X" forms, 0 when unknown.
WORD FinalKey(unsigned char f) {
    switch (f) {
        case 'A':
            return VK_UP;
        case 'B':
            return VK_DOWN;
        case 'C':
            return VK_RIGHT;
        case 'D':
            return VK_LEFT;
        case 'H':
            return VK_HOME;
        case 'F':
            return VK_END;
        case 'P':
            return VK_F1;
        case 'Q':
            return VK_F2;
        case 'R':
            return VK_F3;
        case 'S':
            return VK_F4;
        default:
            return 0;
    }
}

// The key of a character code in the "CSI 27;m;c ~" and "CSI c;m u" forms.
WORD CodeKey(int code, Modifiers& mods) {
    // Virtual keys of letters are their capital codes, so 'a' and 'A' give the same key. The
    // capital also sets Shift in mods, which the caller passes on with the key.
    if (code >= 'a' && code <= 'z')
        return static_cast<WORD>(code - 'a' + 'A');
    if (code >= 'A' && code <= 'Z') {
        mods.shift = true;
        return static_cast<WORD>(code);
    }
    if (code >= '0' && code <= '9')
        return static_cast<WORD>(code);
    switch (code) {
        case 9:
            return VK_TAB;
        case 13:
            return VK_RETURN;
        case 27:
            return VK_ESCAPE;
        case 8:
        case 127:
            return VK_BACK;
        case ' ':
            return VK_SPACE;
        case '-':
            return kVkMinus;
        default:
            return 0;
    }
}

// One UTF-8 character's code point, or nothing when it is malformed.
std::optional<char32_t> DecodeUtf8(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    // An ASCII first byte is returned without a look at the rest, so s has to be one character.
    if (static_cast<unsigned char>(s[0]) < 0x80)
        return static_cast<unsigned char>(s[0]);
    char32_t cp = 0;
    // The sequence must span all of s; a shorter one means stray bytes after it.
    if (host::Utf8SequenceAt(s, 0, cp) != s.size())
        return std::nullopt;
    return cp;
}

// One character as CP932, or nothing when it is a control or CP932 lacks it.
std::optional<std::string> CharToCp932(std::string_view utf8) {
    auto cp = DecodeUtf8(utf8);
    if (!cp || *cp < 0x20 || (*cp >= 0x7F && *cp < 0xA0))
        return std::nullopt;
    auto cp932 = codepage::Utf8ToCp932(utf8);
    if (!cp932 || cp932->empty())
        return std::nullopt;
    // Checks the converted bytes as well. The second byte of a two-byte CP932 character is at
    // least 0x40 and not 0x7F, so no real character is lost here.
    for (unsigned char c : *cp932)
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
    return cp932;
}

// A letter or '-' with the eighth bit set, as Meta sends it.
bool IsMetaByte(unsigned char b) {
    // 'a' (0x61) arrives as 0xE1 and '-' (0x2D) as 0xAD.
    auto low = static_cast<unsigned char>(b & 0x7F);
    bool letter = (low >= 'a' && low <= 'z') || (low >= 'A' && low <= 'Z');
    return b >= 0x80 && (letter || low == '-');
}

} // namespace

void InputDecoder::feed(std::string_view bytes) {
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        switch (state_) {
            case State::Ground:
                ground(b, false);
                break;
            case State::Escape:
                escape(b);
                break;
            case State::EscapeEscape:
                escapeEscape(b);
                break;
            case State::Csi:
                csi(b);
                break;
            case State::Ss3:
                ss3(b);
                break;
            case State::CsiBracket:
                // The Linux console sends F1 to F5 as Esc [ [ A to Esc [ [ E. Another printable
                // byte is swallowed with the sequence; a control or high byte is handled as fresh
                // input.
                state_ = State::Ground;
                if (b >= 'A' && b <= 'E')
                    key(static_cast<WORD>(VK_F1 + (b - 'A')), prefixed({}));
                else if (b < 0x20 || b >= 0x7F)
                    ground(b, false);
                break;
            case State::X10Mouse:
                // The three bytes after CSI M are raw values, so they are collected without being
                // interpreted, even if one looks like a control.
                seq_ += static_cast<char>(b);
                if (seq_.size() == 3) {
                    state_ = State::Ground;
                    mouseX10();
                }
                break;
            case State::Utf8:
                utf8(b);
                break;
            case State::Paste:
                paste(b);
                break;
        }
    }
}

// Called when the terminal has gone quiet, so that whatever is pending gets its stand-alone
// meaning. Unfinished CSI and mouse sequences yield no event.
void InputDecoder::escapeTimeout() {
    switch (state_) {
        case State::Escape:
            key(VK_ESCAPE, {});
            break;
        case State::EscapeEscape:
            key(VK_ESCAPE, {});
            key(VK_ESCAPE, {});
            break;
        case State::Ss3:
            if (altPrefix_)
                key(VK_ESCAPE, {});
            // Esc O with nothing after it was Alt with a capital O: Shift and Alt are set.
            if (seq_.empty())
                key('O', Modifiers{true, false, true});
            break;
        case State::Utf8:
            if (altPrefix_)
                key(VK_ESCAPE, {});
            // A lone lead byte may be a Meta letter; anything else is an incomplete character.
            if (seq_.size() != 1 || !meta(static_cast<unsigned char>(seq_[0])))
                ++refused_;
            break;
        case State::Paste:
            // A pause does not end a paste, whose text may arrive in several reads; endPaste() or
            // the end marker does.
            return;
        default:
            break;
    }
    state_ = State::Ground;
    seq_.clear();
    overflow_ = false;
    altPrefix_ = false;
}

// Ends a paste whose end marker did not come. The part of a marker matched so far turns out to be
// pasted text and is kept if it still fits.
void InputDecoder::endPaste() {
    if (state_ != State::Paste)
        return;
    if (paste_.size() + pasteTail_.size() <= kMaxPaste)
        paste_ += pasteTail_;
    pasteTail_.clear();
    finishPaste();
}

std::vector<InputEvent> InputDecoder::take() {
    std::vector<InputEvent> events;
    // Swapping hands over the events and leaves out_ empty. Text that follows then starts a new
    // event, as text() joins only with events not yet taken.
    events.swap(out_);
    return events;
}

int InputDecoder::takeRefused() {
    int n = refused_;
    refused_ = 0;
    return n;
}

std::vector<std::pair<int, int>> InputDecoder::takeCursorReports() {
    std::vector<std::pair<int, int>> reports;
    reports.swap(cursorReports_);
    return reports;
}

Modifiers InputDecoder::prefixed(Modifiers mods) const {
    // Adds the Alt of an Esc that came before the sequence to the modifiers stated within it.
    mods.alt = mods.alt || altPrefix_;
    return mods;
}

// A byte with the eighth bit set as Meta sends it (a letter or '-' with 0x80 added);
// false when it is no such byte.
bool InputDecoder::meta(unsigned char b) {
    if (!IsMetaByte(b))
        return false;
    ascii(static_cast<unsigned char>(b & 0x7F), true);
    return true;
}

// Handles a byte outside any sequence. alt says that an Esc came directly before it, and matters
// only for control and ASCII bytes.
void InputDecoder::ground(unsigned char b, bool alt) {
    if (b == kEsc) {
        state_ = State::Escape;
        seq_.clear();
        overflow_ = false;
        altPrefix_ = false;
    } else if (b < 0x20 || b == 0x7F) {
        control(b, alt);
    } else if (b < 0x80) {
        ascii(b, alt);
    } else if (!hostUtf8()) {
        // Lead bytes of the set go first and Meta is tried only on bytes that start no character,
        // since the two ranges overlap.
        auto need = codeset_->followers(b);
        if (!need) {
            if (!meta(b))
                ++refused_;
        } else if (*need == 0) {
            hostText(std::string_view(reinterpret_cast<const char*>(&b), 1));
        } else {
            state_ = State::Utf8;
            seq_.assign(1, static_cast<char>(b));
            utf8Need_ = *need;
        }
    } else if (std::size_t need = Utf8Continuations(b)) {
        // 0xE1 can start a three-byte character or be Meta with 'a'. Only what follows can tell,
        // so utf8() or escapeTimeout() decides.
        state_ = State::Utf8;
        seq_.assign(1, static_cast<char>(b));
        utf8Need_ = need;
    } else if (!meta(b)) {
        ++refused_;
    }
}

void InputDecoder::control(unsigned char b, bool alt) {
    Modifiers mods;
    mods.alt = alt;
    switch (b) {
        case '\r':
        case '\n':
            key(VK_RETURN, mods);
            return;
        case '\t':
            key(VK_TAB, mods);
            return;
        case 0x08:
        case 0x7F:
            key(VK_BACK, mods);
            return;
        case 0x00:
            mods.ctrl = true;
            key(VK_SPACE, mods);
            return;
        default:
            // 0x03 becomes 'A' + 2, which is Ctrl+C. Bytes 0x1C to 0x1F yield nothing.
            if (b <= 0x1A) {
                mods.ctrl = true;
                key(static_cast<WORD>('A' + b - 1), mods);
            }
            return;
    }
}

// Letters, digits, space and '-' become key events; other characters become text. With Alt those
// others yield no event.
void InputDecoder::ascii(unsigned char b, bool alt) {
    Modifiers mods;
    mods.alt = alt;
    if (b >= 'a' && b <= 'z') {
        key(static_cast<WORD>(b - 'a' + 'A'), mods);
    } else if (b >= 'A' && b <= 'Z') {
        mods.shift = true;
        key(b, mods);
    } else if (b >= '0' && b <= '9') {
        key(b, mods);
    } else if (b == ' ') {
        key(VK_SPACE, mods);
    } else if (b == '-') {
        key(kVkMinus, mods);
    } else if (!alt) {
        text(std::string_view(reinterpret_cast<const char*>(&b), 1));
    }
}

void InputDecoder::escape(unsigned char b) {
    // Set first, because ground() below may move on to another state.
    state_ = State::Ground;
    if (b == '[') {
        state_ = State::Csi;
        seq_.clear();
        overflow_ = false;
    } else if (b == 'O') {
        state_ = State::Ss3;
        seq_.clear();
        overflow_ = false;
    } else if (b == kEsc) {
        // Alt with a key that sends a sequence (rxvt: Alt+F4 is Esc Esc [14~), or Esc twice.
        state_ = State::EscapeEscape;
    } else if (b < 0x80) {
        // Esc directly before an ASCII byte is how terminals send Alt with that key: Esc x is
        // Alt+X, and Esc with a carriage return is Alt+Enter.
        ground(b, true);
    } else {
        // A character after Esc: Alt with a kana key, or Esc and then typing (text() tells).
        ground(b, false);
        altPrefix_ = state_ == State::Utf8;
    }
}

void InputDecoder::escapeEscape(unsigned char b) {
    if (b == '[' || b == 'O') {
        state_ = b == '[' ? State::Csi : State::Ss3;
        seq_.clear();
        overflow_ = false;
        // The first Esc becomes Alt for the sequence now starting; prefixed() adds it once the key
        // is known.
        altPrefix_ = true;
        return;
    }
    // The first Esc was a key press of its own, and the second is judged again with b. Esc Esc x
    // gives Escape and then Alt+X; a third Esc gives one Escape and leaves two pending.
    key(VK_ESCAPE, {});
    state_ = State::Escape;
    escape(b);
}

void InputDecoder::csi(unsigned char b) {
    // Parameter and intermediate bytes. A sequence that grows too long is still read up to its
    // final byte, so that its rest does not show up as typing, and is then dropped.
    if (b >= 0x20 && b <= 0x3F) {
        if (seq_.size() < kMaxSequence)
            seq_ += static_cast<char>(b);
        else
            overflow_ = true;
        return;
    }
    if (b >= 0x40 && b <= 0x7E) {
        // Both forms count only directly after CSI; with parameters before them, '[' and 'M' are
        // ordinary final bytes.
        if (seq_.empty() && b == '[') {
            state_ = State::CsiBracket;
            return;
        }
        if (seq_.empty() && b == 'M') {
            state_ = State::X10Mouse;
            return;
        }
        // Must come before finishCsi(), which switches to State::Paste when a paste begins.
        // altPrefix_ is cleared only afterwards because finishCsi() still reads it.
        state_ = State::Ground;
        if (!overflow_)
            finishCsi(b);
        seq_.clear();
        overflow_ = false;
        altPrefix_ = false;
        return;
    }
    // Anything else breaks the sequence off and counts on its own.
    state_ = State::Ground;
    seq_.clear();
    overflow_ = false;
    altPrefix_ = false;
    // An Esc here starts a new sequence right away.
    ground(b, false);
}

// Interprets a complete control sequence from the bytes in seq_ and its final byte. Esc [ 1;5 A
// has the parameters 1 and 5 and gives Ctrl+Up. Sequences it does not know yield no event.
void InputDecoder::finishCsi(unsigned char final) {
    char prefix = seq_.empty() ? 0 : seq_[0];
    bool privateForm = prefix == '<' || prefix == '=' || prefix == '>' || prefix == '?';
    bool intermediate = seq_.find_first_of(" !\"#$%&'()*+,-./") != std::string::npos;
    std::vector<int> params = Params(privateForm ? std::string_view(seq_).substr(1) : seq_);
    if (prefix == '<') {
        if (final == 'M' || final == 'm')
            mouseSgr(params, final == 'm');
        return;
    }
    // Answers and reports in private forms are not keys. Without this test their parameters could
    // be taken for one.
    if (privateForm || intermediate)
        return;
    int p0 = params.empty() ? 0 : params[0];
    // "CSI 1;5R" can be Ctrl+F3 or the cursor at row 1, column 5. It counts as a report only while
    // one is due; a first parameter above 1 cannot be F3.
    if (final == 'R' && params.size() == 2 && (p0 > 1 || reportsDue_ > 0)) {
        // Where the cursor is: an answer to CSI 6n (F3 with modifiers has 1 first).
        if (reportsDue_ > 0)
            --reportsDue_;
        // A report beyond the bound is dropped, but it still counts as the answer that was due.
        if (cursorReports_.size() < kMaxCursorReports)
            cursorReports_.emplace_back(p0, params[1]);
        return;
    }
    Modifiers mods = prefixed(XtermModifiers(params.size() > 1 ? params[1] : 0));
    if (final == '~' || final == '^' || final == '@') {
        if (p0 == 200) {
            // Bytes go to paste() from here on, until the end marker.
            state_ = State::Paste;
            paste_.clear();
            pasteTail_.clear();
            return;
        }
        // "CSI 27;5;9~" is Ctrl+Tab: the second parameter holds the modifiers and the third the
        // character code.
        if (p0 == 27 && params.size() >= 3) {
            if (WORD vk = CodeKey(params[2], mods))
                key(vk, mods);
            return;
        }
        // rxvt marks Ctrl with '^' and Ctrl+Shift with '@'.
        if (final != '~') {
            mods.ctrl = true;
            mods.shift = mods.shift || final == '@';
        }
        if (WORD vk = TildeKey(p0))
            key(vk, mods);
        return;
    }
    // "CSI 97;5u" is Ctrl+A: here the character code comes first.
    if (final == 'u') {
        if (WORD vk = CodeKey(p0, mods))
            key(vk, mods);
        return;
    }
    if (final == 'Z') {
        // This sequence is Shift+Tab even when it has no modifier parameter.
        mods.shift = true;
        key(VK_TAB, mods);
        return;
    }
    if (final >= 'a' && final <= 'd' && params.empty()) {
        // rxvt: Shift with an arrow.
        key(FinalKey(static_cast<unsigned char>(final - 'a' + 'A')),
            prefixed({true, false, false}));
        return;
    }
    if (WORD vk = FinalKey(final))
        key(vk, mods);
}

void InputDecoder::ss3(unsigned char b) {
    if (b >= '0' && b <= '9') {
        // Some terminals put the modifier here: "SS3 5 P".
        if (seq_.size() < kMaxSequence)
            seq_ += static_cast<char>(b);
        return;
    }
    state_ = State::Ground;
    // Only digits get into seq_ in this state, so Params() returns exactly one value: "SS3 5 P" is
    // Ctrl+F1.
    Modifiers mods = prefixed(XtermModifiers(seq_.empty() ? 0 : Params(seq_).back()));
    seq_.clear();
    altPrefix_ = false;
    if (b >= 'a' && b <= 'd') {
        // rxvt: Ctrl with an arrow.
        key(FinalKey(static_cast<unsigned char>(b - 'a' + 'A')), Modifiers{false, true, mods.alt});
    } else if (b == 'M') {
        // Enter on the keypad in application mode.
        key(VK_RETURN, mods);
    } else if (WORD vk = FinalKey(b)) {
        key(vk, mods);
    } else if (b < 0x20 || b >= 0x7F) {
        // A control or high byte does not belong to the sequence and is handled afresh; an unknown
        // printable byte is dropped with it.
        ground(b, false);
    }
}

void InputDecoder::utf8(unsigned char b) {
    if (hostUtf8() ? (b & 0xC0) != 0x80 : !codeset_->follows(b)) {
        // A lead byte alone: Meta with a letter, from a terminal that sends it as 8 bits.
        if (altPrefix_)
            key(VK_ESCAPE, {});
        // 0xE1 followed by 'b' gives Alt+A, and then 'b' is handled as a key of its own. If more
        // than the lead byte had been collected, the character is broken and counts as refused.
        if (seq_.size() != 1 || !meta(static_cast<unsigned char>(seq_[0])))
            ++refused_;
        state_ = State::Ground;
        seq_.clear();
        altPrefix_ = false;
        ground(b, false);
        return;
    }
    seq_ += static_cast<char>(b);
    // utf8Need_ counts the bytes after the lead byte, hence the 1.
    if (seq_.size() < utf8Need_ + 1)
        return;
    state_ = State::Ground;
    std::string ch;
    // Empties seq_ before the character is handed on. altPrefix_ stays set, since text() decides
    // what the Esc before it meant.
    ch.swap(seq_);
    hostText(ch);
}

// One character in the terminal's set.
void InputDecoder::hostText(std::string_view bytes) {
    if (hostUtf8()) {
        text(bytes);
        return;
    }
    if (auto utf8 = codeset_->toUtf8(bytes)) {
        text(*utf8);
        return;
    }
    // The character is lost, but an Esc before it was still pressed and is reported as a key.
    if (altPrefix_)
        key(VK_ESCAPE, {});
    altPrefix_ = false;
    ++refused_;
}

// Collects pasted bytes while looking for the end marker. pasteTail_ holds the part of the marker
// matched so far and joins the text when the next byte does not fit: after Esc [ 2 0 x, all five
// bytes are text.
void InputDecoder::paste(unsigned char b) {
    auto keep = [this](std::string_view bytes) {
        // The inner min keeps the unsigned subtraction from wrapping. Bytes beyond kMaxPaste are
        // dropped.
        std::size_t room = kMaxPaste - std::min(kMaxPaste, paste_.size());
        paste_.append(bytes.substr(0, std::min(room, bytes.size())));
    };
    if (b == static_cast<unsigned char>(kPasteEnd[pasteTail_.size()])) {
        pasteTail_ += static_cast<char>(b);
        if (pasteTail_.size() == kPasteEnd.size()) {
            pasteTail_.clear();
            finishPaste();
        }
        return;
    }
    keep(pasteTail_);
    pasteTail_.clear();
    // Esc occurs in the marker only as its first byte, so after a mismatch only an Esc can begin a
    // new match.
    if (b == kEsc)
        pasteTail_ += static_cast<char>(b);
    else
        keep(std::string_view(reinterpret_cast<const char*>(&b), 1));
}

// Turns the collected bytes into one PasteEvent in CP932, with line ends made CR LF. Characters
// that CP932 lacks are left out, and however many there are, the paste adds just one to refused_.
void InputDecoder::finishPaste() {
    state_ = State::Ground;
    if (!hostUtf8()) {
        // The paste is converted as a whole, so one invalid byte drops all of it.
        auto utf8 = codeset_->toUtf8(paste_);
        if (!utf8) {
            paste_.clear();
            ++refused_;
            return;
        }
        paste_ = std::move(*utf8);
    }
    std::string cp932;
    bool bad = false;
    // Line ends grow to CR LF: the result too stays within the bound.
    auto add = [&cp932](std::string_view bytes) {
        // A piece that does not fit is left out whole, so neither a two-byte character nor a CR LF
        // is split.
        if (cp932.size() + bytes.size() <= kMaxPaste)
            cp932 += bytes;
    };
    std::size_t i = 0;
    while (i < paste_.size()) {
        auto b = static_cast<unsigned char>(paste_[i]);
        if (b == '\r' || b == '\n') {
            // CR LF, LF and CR all end a line the same way.
            add("\r\n");
            i += (b == '\r' && i + 1 < paste_.size() && paste_[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (b == '\t') {
            add("\t");
            ++i;
            continue;
        }
        std::size_t len = b < 0x80 ? 1 : Utf8Continuations(b) + 1;
        // A high byte that can start no character: skip just this byte and go on with the next.
        if (len == 1 && b >= 0x80) {
            bad = true;
            ++i;
            continue;
        }
        // The last character may be cut off; the limit keeps i from passing the end.
        len = std::min(len, paste_.size() - i);
        auto ch = CharToCp932(std::string_view(paste_).substr(i, len));
        if (ch)
            add(*ch);
        else if (b >= 0x20 && b != 0x7F)
            bad = true; // a control byte is dropped quietly
        i += len;
    }
    paste_.clear();
    if (bad)
        ++refused_;
    // A paste with nothing left in it yields no event.
    if (!cp932.empty())
        out_.emplace_back(std::in_place_type<PasteEvent>, PasteEvent{std::move(cp932)});
}

// Decodes a mouse report. The low two bits of the first parameter are the button, 4, 8 and 16 are
// Shift, Alt and Ctrl, 32 marks motion and 64 the wheel. "CSI <20;10;5M" has 20 = 16 + 4: the left
// button goes down with Ctrl and Shift in column 9, row 4, counted from 0.
void InputDecoder::mouseSgr(const std::vector<int>& params, bool release) {
    if (params.size() < 3)
        return;
    int b = params[0];
    MouseEvent m;
    m.mods.shift = (b & 4) != 0;
    m.mods.alt = (b & 8) != 0;
    m.mods.ctrl = (b & 16) != 0;
    // Reports count cells from 1. The clamp bounds the pixel position, which is the top left
    // corner of the cell.
    int col = std::clamp(params[1], 1, 4096) - 1;
    int row = std::clamp(params[2], 1, 4096) - 1;
    m.pt = POINT{col * kCellWidth, row * kCellHeight};
    int button = b & 3;
    // Terminals number middle before right, MouseEvent right before middle. The fourth entry is
    // for motion with no button held, which is reported as 0.
    static constexpr int kButtons[] = {0, 2, 1, 0}; // left, middle, right
    if (b & 64) {
        // 64 is a step up and 65 a step down. The other two wheel codes and wheel releases are
        // ignored.
        if (release || button > 1)
            return;
        m.action = MouseEvent::Action::Wheel;
        m.wheel = button == 0 ? 1 : -1;
    } else if (b & 32) {
        m.action = MouseEvent::Action::Move;
        m.button = kButtons[button];
    } else {
        if (button == 3)
            return;
        m.action = release ? MouseEvent::Action::Up : MouseEvent::Action::Down;
        m.button = kButtons[button];
    }
    out_.emplace_back(std::in_place_type<MouseEvent>, m);
}

// Undoes the offset of 32 that the old form adds to each value, and hands over to mouseSgr(). The
// bytes 32, 33, 33 become 0, 1, 1: the left button pressed in the top left cell.
void InputDecoder::mouseX10() {
    int b = static_cast<unsigned char>(seq_[0]) - 32;
    int x = static_cast<unsigned char>(seq_[1]) - 32;
    int y = static_cast<unsigned char>(seq_[2]) - 32;
    seq_.clear();
    if (b < 0 || x < 1 || y < 1)
        return;
    std::vector<int> params{b, x, y};
    // Button bits of 3 mean a release only when neither the motion nor the wheel bit is set (96 =
    // 32 + 64).
    if ((b & 3) == 3 && !(b & 96)) {
        params[0] = b & ~3; // X10 does not say which button went up: call it the left
        mouseSgr(params, true);
        return;
    }
    mouseSgr(params, false);
}

void InputDecoder::text(std::string_view utf8) {
    // Taken and cleared at once, so that the Esc applies to this character alone on every path out
    // of here.
    bool alt = altPrefix_;
    altPrefix_ = false;
    // Meta as the eighth bit, which a UTF-8 terminal sends as a character of U+00C1-U+00FA:
    // a letter with Alt. The multiplication and division signs stay what they are.
    if (auto cp = DecodeUtf8(utf8); cp && *cp <= 0xFF && *cp != 0xD7 && *cp != 0xF7 &&
                                    IsMetaByte(static_cast<unsigned char>(*cp))) {
        // The byte already means Alt with a letter, so an Esc before it can only have been a key
        // of its own.
        if (alt)
            key(VK_ESCAPE, {});
        meta(static_cast<unsigned char>(*cp));
        return;
    }
    auto cp932 = CharToCp932(utf8);
    if (alt && !(cp932 && cp932->size() == 1)) {
        // Only a one-byte character (a half-width kana) is a key with Alt; before anything
        // else the Esc was pressed on its own.
        key(VK_ESCAPE, {});
        alt = false;
    }
    if (!cp932) {
        ++refused_;
        return;
    }
    if (alt) {
        out_.emplace_back(std::in_place_type<TextEvent>, TextEvent{std::move(*cp932), true});
        return;
    }
    // Characters typed in a row join one event. A key or another event in between starts a new
    // one, which keeps the order, and text with Alt stays on its own.
    if (!out_.empty())
        if (auto* last = std::get_if<TextEvent>(&out_.back()); last && !last->alt) {
            last->cp932 += *cp932;
            return;
        }
    out_.emplace_back(std::in_place_type<TextEvent>, TextEvent{std::move(*cp932)});
}

// Drops key 0, which the lookup functions return for an unknown key, so their result can be passed
// on directly.
void InputDecoder::key(WORD vk, Modifiers mods) {
    if (vk)
        out_.emplace_back(std::in_place_type<KeyEvent>, KeyEvent{vk, mods});
}

} // namespace platform::display
