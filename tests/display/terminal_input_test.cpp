/*
 * Feeds byte strings, as a terminal would send them, to an InputDecoder and compares the events it
 * gives back with expected ones. Events are turned into short strings first, so that tables of
 * cases can state bytes and results side by side. One large table is run twice, once with each
 * case in a single read and once byte by byte, which must come to the same result. Further tests
 * cover input left waiting for the escape delay, cursor reports, other character sets and the
 * bounds on pastes. The last one feeds pseudo-random bytes and checks only what must hold for
 * whatever arrives.
 */
#include "display/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using platform::display::InputDecoder;
using platform::display::InputEvent;
using platform::display::KeyEvent;
using platform::display::MouseEvent;
using platform::display::PasteEvent;
using platform::display::TextEvent;

namespace {

// Gives two upper-case digits per byte with nothing between them, so the bytes 82 A0 become
// "82A0". The loop variable must be unsigned: a negative char would be widened to FFFFFF82 before
// printing, and buf has room for two digits and the terminator only.
std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

// The order shift, ctrl, alt is part of the format, because events are compared as strings. A
// table entry written "+ctrl+shift" could never match.
std::string Mods(const platform::display::Modifiers& m) {
    std::string s;
    if (m.shift)
        s += "+shift";
    if (m.ctrl)
        s += "+ctrl";
    if (m.alt)
        s += "+alt";
    return s;
}

// One event as a short text, so that a table can say what it expects.
std::string Describe(const InputEvent& e) {
    char buf[96];
    // Each get_if gives null unless the event holds that type, so exactly one branch, or the last
    // line, describes an event.
    if (const auto* k = std::get_if<KeyEvent>(&e)) {
        std::snprintf(buf, sizeof buf, "key %02X", k->vk);
        return buf + Mods(k->mods);
    }
    // A text event has alt as its only modifier here, so Mods is not used. The suffix "+alt" is
    // also what JoinText looks for.
    if (const auto* t = std::get_if<TextEvent>(&e))
        return "text " + Hex(t->cp932) + (t->alt ? "+alt" : "");
    if (const auto* p = std::get_if<PasteEvent>(&e))
        return "paste " + Hex(p->cp932);
    if (const auto* m = std::get_if<MouseEvent>(&e)) {
        // Indexed by the numeric value of MouseEvent::Action, so the names must stay in the order
        // of that enumeration.
        static const char* actions[] = {"down", "up", "move", "wheel"};
        // The first number is the wheel step for a wheel event and the button otherwise: "mouse
        // wheel -1 32,64" against "mouse down 1 0,0".
        std::snprintf(buf, sizeof buf, "mouse %s %d %d,%d", actions[static_cast<int>(m->action)],
                      m->action == MouseEvent::Action::Wheel ? m->wheel : m->button,
                      static_cast<int>(m->pt.x), static_cast<int>(m->pt.y));
        return buf + Mods(m->mods);
    }
    // No table expects "other", so an event of a further type makes the comparison fail instead of
    // passing unseen.
    return "other";
}

// The tests count on take() handing out each event once: the byte-by-byte test calls this after
// every byte and appends the results, so an event given twice would show up as a duplicate.
std::vector<std::string> Decode(InputDecoder& d) {
    std::vector<std::string> out;
    for (const InputEvent& e : d.take())
        out.push_back(Describe(e));
    return out;
}

// One row of the table: the bytes sent, the events in the form Describe gives them, and how many
// refusals the decoder counts meanwhile.
struct Case {
    const char* name;
    // A plain literal is converted only up to its first NUL, so the Ctrl+Space row passes the
    // length 1 explicitly. Without it the row would feed nothing.
    std::string bytes;
    std::vector<std::string> events;
    // A refused character counts once however long it is: the four bytes of an emoji give 1. Bytes
    // that form no character can count singly, as C0 AF does with 2.
    int refused = 0;
};

// Built on the first call and shared by both tests that walk it. Some literals are split in two
// because a hex escape swallows every hex digit after it: "\x1bf" would be read as one escape,
// while "\x1b" "f" is Esc and the letter.
const std::vector<Case>& Cases() {
    // Key numbers are Windows virtual key codes in hex, and text is CP932. Mouse cells count from
    // 1 and are 8 by 16 pixels, so column 3, row 2 gives (3-1)*8 = 16 and (2-1)*16 = 16. The huge
    // column ends at 32760 = 4095*8, which is column 4096, and a zero coordinate counts as the
    // first cell. SGR button 2 is reported as 1 and button 1 as 2.
    static const std::vector<Case> cases = {
        // Function keys in the xterm, VT220, Linux console and rxvt forms.
        {"F1 SS3", "\x1bOP", {"key 70"}},
        {"F1 tilde", "\x1b[11~", {"key 70"}},
        {"F1 console", "\x1b[[A", {"key 70"}},
        {"F5 console", "\x1b[[E", {"key 74"}},
        {"F5", "\x1b[15~", {"key 74"}},
        {"F6", "\x1b[17~", {"key 75"}},
        {"F10", "\x1b[21~", {"key 79"}},
        {"F11", "\x1b[23~", {"key 7A"}},
        {"F12", "\x1b[24~", {"key 7B"}},
        {"Ctrl+F4", "\x1b[1;5S", {"key 73+ctrl"}},
        {"Alt+F4", "\x1b[1;3S", {"key 73+alt"}},
        {"Ctrl+F6", "\x1b[17;5~", {"key 75+ctrl"}},
        {"Shift+F1 SS3 with modifier", "\x1bO2P", {"key 70+shift"}},
        {"Ctrl+F4 rxvt", "\x1b[14^", {"key 73+ctrl"}},
        {"Ctrl+Shift+F6 rxvt", "\x1b[17@", {"key 75+shift+ctrl"}},
        // Cursor and editing keys.
        {"Up", "\x1b[A", {"key 26"}},
        {"Down application mode", "\x1bOB", {"key 28"}},
        {"Shift+Right", "\x1b[1;2C", {"key 27+shift"}},
        {"Ctrl+Left", "\x1b[1;5D", {"key 25+ctrl"}},
        {"Shift+Up rxvt", "\x1b[a", {"key 26+shift"}},
        {"Ctrl+Down rxvt", "\x1bOb", {"key 28+ctrl"}},
        {"Home", "\x1b[H", {"key 24"}},
        {"End", "\x1b[F", {"key 23"}},
        {"Home tilde", "\x1b[1~", {"key 24"}},
        {"End tilde", "\x1b[4~", {"key 23"}},
        {"Home rxvt", "\x1b[7~", {"key 24"}},
        {"PgUp", "\x1b[5~", {"key 21"}},
        {"PgDn", "\x1b[6~", {"key 22"}},
        {"Ins", "\x1b[2~", {"key 2D"}},
        {"Del", "\x1b[3~", {"key 2E"}},
        {"Shift+Del", "\x1b[3;2~", {"key 2E+shift"}},
        {"Ctrl+Alt+Home", "\x1b[1;7H", {"key 24+ctrl+alt"}},
        {"Tab", "\t", {"key 09"}},
        {"Shift+Tab", "\x1b[Z", {"key 09+shift"}},
        {"Enter", "\r", {"key 0D"}},
        {"Enter as LF", "\n", {"key 0D"}},
        {"Keypad Enter", "\x1bOM", {"key 0D"}},
        {"Backspace DEL", "\x7f", {"key 08"}},
        {"Backspace BS", "\x08", {"key 08"}},
        {"Alt+Backspace", "\x1b\x7f", {"key 08+alt"}},
        {"Ctrl+C is a key", "\x03", {"key 43+ctrl"}},
        {"Ctrl+Space", std::string("\0", 1), {"key 20+ctrl"}},
        {"modifyOtherKeys Ctrl+Tab", "\x1b[27;5;9~", {"key 09+ctrl"}},
        {"CSI u Ctrl+a", "\x1b[97;5u", {"key 41+ctrl"}},
        // Alt as an Esc prefix.
        {"Alt+f",
         "\x1b"
         "f",
         {"key 46+alt"}},
        {"Alt+Shift+F",
         "\x1b"
         "F",
         {"key 46+shift+alt"}},
        {"Alt+minus", "\x1b-", {"key BD+alt"}},
        {"Alt+Space", "\x1b ", {"key 20+alt"}},
        {"Alt+digit",
         "\x1b"
         "1",
         {"key 31+alt"}},
        {"Esc then a hiragana", "\x1b\xe3\x81\x82", {"key 1B", "text 82A0"}},
        // Alt with a function key, as the terminals send it: urxvt puts Esc before the key's
        // sequence, xterm puts the modifier in it.
        {"Alt+F4 urxvt", "\x1b\x1b[14~", {"key 73+alt"}},
        {"Alt+F4 xterm", "\x1b[1;3S", {"key 73+alt"}},
        {"Alt+Up urxvt", "\x1b\x1b[A", {"key 26+alt"}},
        {"Alt+F1 SS3 urxvt", "\x1b\x1bOP", {"key 70+alt"}},
        {"Alt+F1 console", "\x1b\x1b[[A", {"key 70+alt"}},
        {"Alt+Ctrl+Down urxvt", "\x1b\x1bOb", {"key 28+ctrl+alt"}},
        {"Alt+F6 urxvt Ctrl", "\x1b\x1b[17^", {"key 75+ctrl+alt"}},
        {"Esc, then Alt+f",
         "\x1b\x1b"
         "f",
         {"key 1B", "key 46+alt"}},
        {"Esc then text is no Alt sequence",
         "\x1b\x1b[1;3S"
         "a",
         {"key 73+alt", "key 41"}},
        // Meta as the eighth bit: raw (xterm under a non-UTF-8 locale) or as the character
        // U+0080 + key (xterm under UTF-8).
        {"Meta+f UTF-8", "\xc3\xa6", {"key 46+alt"}},
        {"Meta+Shift+F UTF-8", "\xc3\x86", {"key 46+shift+alt"}},
        {"Meta+minus UTF-8", "\xc2\xad", {"key BD+alt"}},
        {"times sign stays text", "\xc3\x97", {"text 817E"}},
        {"Meta+o raw",
         "\xef"
         "a",
         {"key 4F+alt", "key 41"}},
        {"Meta+A raw", "\xc1", {"key 41+shift+alt"}},
        {"Esc before Meta+f", "\x1b\xc3\xa6", {"key 1B", "key 46+alt"}},
        // Alt with a kana key: a one-byte character with Alt.
        {"Alt+ri", "\x1b\xef\xbe\x98", {"text D8+alt"}},
        {"Alt+ri then ri", "\x1b\xef\xbe\x98\xef\xbe\x98", {"text D8+alt", "text D8"}},
        {"Esc then a kanji", "\x1b\xe6\xbc\xa2", {"key 1B", "text 8ABF"}},
        {"Esc then an emoji", "\x1b\xf0\x9f\x98\x80", {"key 1B"}, 1},
        // Cursor position reports are no keys; F3 with modifiers has row 1.
        {"cursor report", "\x1b[2;3R", {}},
        {"Shift+F3", "\x1b[1;2R", {"key 72+shift"}},
        // Letters, digits and text.
        {"letter", "a", {"key 41"}},
        {"capital", "A", {"key 41+shift"}},
        {"digit", "5", {"key 35"}},
        {"space", " ", {"key 20"}},
        {"punctuation is text", ".\\", {"text 2E5C"}},
        {"hiragana", "\xe3\x81\x82\xe3\x81\x84", {"text 82A082A2"}},
        {"kanji", "\xe6\xbc\xa2", {"text 8ABF"}},
        {"half-width kana", "\xef\xbd\xb1", {"text B1"}},
        {"so (trail 5C)", "\xe3\x82\xbd", {"text 835C"}},
        {"text then key",
         "\xe3\x81\x82"
         "a",
         {"text 82A0", "key 41"}},
        // What CP932 cannot hold, and what is not UTF-8 at all.
        {"emoji refused", "\xf0\x9f\x98\x80", {}, 1},
        {"hangul refused", "\xea\xb0\x80", {}, 1},
        {"C1 control refused", "\xc2\x85", {}, 1},
        {"overlong refused", "\xc0\xaf", {}, 2},
        {"surrogate refused", "\xed\xa0\x80", {}, 1},
        {"stray continuation",
         "\x80"
         "a",
         {"key 41"},
         1},
        {"cut-off character",
         "\xe3\x81"
         "a",
         {"key 41"},
         1},
        {"invalid byte", "\xff", {}, 1},
        // Bracketed paste.
        {"paste", "\x1b[200~ab\r\nc\x1b[201~", {"paste 61620D0A63"}},
        {"paste lines", "\x1b[200~a\nb\rc\x1b[201~", {"paste 610D0A620D0A63"}},
        {"paste Japanese", "\x1b[200~\xe3\x81\x82\x1b[201~", {"paste 82A0"}},
        {"paste drops controls",
         "\x1b[200~a\x1b"
         "b\x07"
         "c\x1b[20x\x1b[201~",
         {"paste 6162635B323078"}},
        {"paste refuses emoji",
         "\x1b[200~a\xf0\x9f\x98\x80"
         "b\x1b[201~",
         {"paste 6162"},
         1},
        {"empty paste", "\x1b[200~\x1b[201~", {}},
        {"keys after paste", "\x1b[200~x\x1b[201~\r", {"paste 78", "key 0D"}},
        // SGR mouse: cells become pixels.
        {"left down", "\x1b[<0;3;2M", {"mouse down 0 16,16"}},
        {"left up", "\x1b[<0;3;2m", {"mouse up 0 16,16"}},
        {"right down", "\x1b[<2;1;1M", {"mouse down 1 0,0"}},
        {"middle down", "\x1b[<1;1;1M", {"mouse down 2 0,0"}},
        {"wheel up", "\x1b[<64;5;5M", {"mouse wheel 1 32,64"}},
        {"wheel down", "\x1b[<65;5;5M", {"mouse wheel -1 32,64"}},
        {"drag", "\x1b[<32;4;4M", {"mouse move 0 24,48"}},
        {"ctrl click", "\x1b[<16;1;1M", {"mouse down 0 0,0+ctrl"}},
        {"shift click", "\x1b[<4;2;1M", {"mouse down 0 8,0+shift"}},
        {"zero coordinates", "\x1b[<0;0;0M", {"mouse down 0 0,0"}},
        {"huge coordinates", "\x1b[<0;999999999;5M", {"mouse down 0 32760,64"}},
        {"too few fields", "\x1b[<0;1M", {}},
        {"X10 mouse", "\x1b[M !!", {"mouse down 0 0,0"}},
        {"X10 release", "\x1b[M#!!", {"mouse up 0 0,0"}},
        // What is not a key is dropped.
        {"unknown tilde", "\x1b[99~", {}},
        {"focus in", "\x1b[I", {}},
        {"device attributes", "\x1b[?1;2c", {}},
        {"intermediate byte", "\x1b[1 q", {}},
        {"end marker alone", "\x1b[201~", {}},
        {"sequence broken by Esc", "\x1b[1\x1b[B", {"key 28"}},
        {"sequence broken by text", "\x1b[1\xe3\x81\x82", {"text 82A0"}},
        {"two in one read", "\x1b[A\x1b[B", {"key 26", "key 28"}},
        {"overlong sequence",
         "\x1b[" + std::string(1000, '1') +
             "A"
             "b",
         {"key 42"}},
    };
    return cases;
}

// Feeds each row in one read to a decoder of its own, so no state leaks from row to row.
TEST(TerminalInput, DecodesWhatTerminalsSend) {
    for (const Case& c : Cases()) {
        InputDecoder d;
        d.feed(c.bytes);
        EXPECT_EQ(Decode(d), c.events) << c.name;
        EXPECT_EQ(d.takeRefused(), c.refused) << c.name;
        // Each row must end with nothing waiting. That is why the raw Meta+o row has an "a" behind
        // it: EF can start a UTF-8 character, so only the next byte settles what it was. C1 can
        // start none and is settled at once.
        EXPECT_FALSE(d.escapePending()) << c.name;
    }
}

// Text split across reads may come as several events: join them to compare.
std::vector<std::string> JoinText(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (const std::string& e : events) {
        // Only neighbouring plain texts are merged: "text 82A0" and "text 82A2" become "text
        // 82A082A2". A text with Alt is a keystroke of its own, so "text D8+alt" followed by "text
        // D8" stays two events.
        if (e.starts_with("text ") && !e.ends_with("+alt") && !out.empty() &&
            out.back().starts_with("text ") && !out.back().ends_with("+alt"))
            out.back() += e.substr(5);
        else
            out.push_back(e);
    }
    return out;
}

// No escape timeout is called between the bytes, so a sequence cut at any point must simply wait
// for its next byte.
TEST(TerminalInput, SameEventsWhenBytesComeOneByOne) {
    for (const Case& c : Cases()) {
        InputDecoder d;
        std::vector<std::string> events;
        for (char b : c.bytes) {
            // The length is given because b has no terminator behind it and may itself be NUL, as
            // in the Ctrl+Space row.
            d.feed(std::string_view(&b, 1));
            for (auto& e : Decode(d))
                events.push_back(e);
        }
        // Only the received events are joined, so a row of the table must not list two plain texts
        // in succession.
        EXPECT_EQ(JoinText(events), c.events) << c.name;
        EXPECT_EQ(d.takeRefused(), c.refused) << c.name;
    }
}

// Each row's first bytes could still grow into something longer. The timeout must settle them, and
// what comes after it must be read afresh.
TEST(TerminalInput, EscapeDelayEndsWhatWaits) {
    struct TimeoutCase {
        const char* name;
        std::string before;
        std::string after;
        std::vector<std::string> events;
    };
    // After "\x1b[1;5" an "A" at once would make Ctrl+Up; after the timeout the sequence is gone
    // and the "A" is a plain capital. Likewise "\x1b\x1b" followed at once by "[A" is Alt+Up, but
    // after the timeout it is two Esc keys, the text "[" and a capital A.
    const TimeoutCase cases[] = {
        {"lone Esc", "\x1b", "", {"key 1B"}},
        {"Esc twice", "\x1b\x1b", "", {"key 1B", "key 1B"}},
        {"Esc, then a letter later", "\x1b", "f", {"key 1B", "key 46"}},
        {"Alt+Shift+O", "\x1bO", "", {"key 4F+shift+alt"}},
        {"cut sequence is dropped", "\x1b[1;5", "A", {"key 41+shift"}},
        {"cut character is refused", "\xe3\x81", "a", {"key 41"}},
        {"Esc Esc", "\x1b\x1b", "[A", {"key 1B", "key 1B", "text 5B", "key 41+shift"}},
        {"Meta+a raw alone", "\xe1", "", {"key 41+alt"}},
        {"Esc, then a kana later", "\x1b", "\xef\xbe\x98", {"key 1B", "text D8"}},
        {"Esc and a cut kana", "\x1b\xef\xbe", "", {"key 1B"}},
        {"cut mouse report is dropped", "\x1b[<0;3", "a", {"key 41"}},
    };
    for (const TimeoutCase& c : cases) {
        InputDecoder d;
        d.feed(c.before);
        EXPECT_TRUE(d.escapePending()) << c.name;
        d.escapeTimeout();
        EXPECT_FALSE(d.escapePending()) << c.name;
        d.feed(c.after);
        // Events are collected once, at the end, so the expected list covers both what the timeout
        // released and what followed.
        EXPECT_EQ(Decode(d), c.events) << c.name;
    }
}

TEST(TerminalInput, CursorReportsAreKeptAmongKeys) {
    InputDecoder d;
    // The rows are 2 and 3 on purpose: with row 1 the same form is F3 with a modifier, as
    // "\x1b[1;2R" is Shift+F3 in the table.
    d.feed("a\x1b[2;3Rb\x1b[3;2R");
    EXPECT_EQ(Decode(d), (std::vector<std::string>{"key 41", "key 42"}));
    using Reports = std::vector<std::pair<int, int>>;
    EXPECT_EQ(d.takeCursorReports(), (Reports{{2, 3}, {3, 2}}));
    // Taking the reports also empties the list, so a second call finds none.
    EXPECT_EQ(d.takeCursorReports(), Reports{});
    // A terminal that answers without end keeps only a few.
    for (int i = 0; i < 100; ++i)
        d.feed("\x1b[2;2R");
    // The check needs a bound of at most 100, the number of reports fed.
    EXPECT_EQ(d.takeCursorReports().size(), InputDecoder::kMaxCursorReports);
}

// A terminal under an EUC-JP or Shift_JIS locale types in that set.
TEST(TerminalInput, TextInTheTerminalsSet) {
    struct SetCase {
        const char* set;
        std::string bytes;
        std::vector<std::string> events;
        int refused = 0;
    };
    // In EUC-JP, E6 needs a second byte with the high bit set. The "a" is none, so E6 is read as
    // Meta with 66, the letter f. A4 before 41 is instead refused as a cut character, and the 41
    // still counts as a key.
    const SetCase cases[] = {
        {"EUC-JP", "\xa4\xa2\x8e\xb1", {"text 82A0B1"}},
        {"EUC-JP", "\x1b\x8e\xd8", {"text D8+alt"}}, // Alt with ﾘ
        {"EUC-JP",
         "\xe6"
         "a",
         {"key 46+alt", "key 41"}},                  // Meta+f
        {"EUC-JP", "\xa4\x41", {"key 41+shift"}, 1}, // a cut character
        {"EUC-JP", "\x1b[200~\xa4\xa2\x1b[201~", {"paste 82A0"}},
        {"SHIFT_JIS", "\x82\xa0\xb1", {"text 82A0B1"}},
        {"SHIFT_JIS", "\x83\x5c", {"text 835C"}}, // a trail byte of 0x5C
    };
    for (const SetCase& c : cases) {
        // The decoder is handed a bare pointer, so the set has to outlive its use. Being declared
        // first, it is destroyed after the decoder.
        auto set = platform::display::HostCodeset::ForName(c.set);
        InputDecoder d;
        d.setCodeset(set.get());
        d.feed(c.bytes);
        // Settles whatever a row leaves waiting before its events are compared.
        d.escapeTimeout();
        EXPECT_EQ(JoinText(Decode(d)), c.events) << c.set << " " << Hex(c.bytes);
        EXPECT_EQ(d.takeRefused(), c.refused) << c.set << " " << Hex(c.bytes);
    }
}

TEST(TerminalInput, PasteSurvivesTheEscapeDelayAndIsBounded) {
    InputDecoder d;
    d.feed("\x1b[200~abc");
    // The delay ends a waiting Esc or sequence, but it must not end a paste, whose bytes may come
    // in several reads.
    d.escapeTimeout();
    EXPECT_TRUE(d.pasting());
    d.feed("\x1b[201~");
    EXPECT_EQ(Decode(d), std::vector<std::string>{"paste 616263"});

    // A paste far larger than the bound keeps only the bound.
    d.feed("\x1b[200~" + std::string(InputDecoder::kMaxPaste * 2, 'x') +
           "\x1b[201~"
           "a");
    auto events = d.take();
    // An assertion that stops the test, because the elements are accessed by index below. The
    // second event shows that the end marker is still recognised after the surplus was discarded.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<PasteEvent>(events[0]).cp932.size(), InputDecoder::kMaxPaste);
    EXPECT_EQ(Describe(events[1]), "key 41");

    // Line ends that grow to CR LF do not carry it past the bound either.
    d.feed("\x1b[200~" + std::string(InputDecoder::kMaxPaste, '\n') + "\x1b[201~");
    events = d.take();
    ASSERT_EQ(events.size(), 1u);
    std::string crlf;
    // Each line feed grows to two bytes, so of kMaxPaste line feeds only half fit. The expected
    // text consists of whole CR LF pairs, so the bound must not cut one in two.
    for (std::size_t i = 0; i < InputDecoder::kMaxPaste / 2; ++i)
        crlf += "\r\n";
    EXPECT_EQ(std::get<PasteEvent>(events[0]).cp932, crlf);

    // A paste whose end never came ends when the terminal falls silent.
    d.feed("\x1b[200~hello\x1b[20");
    d.endPaste();
    // The unfinished end marker becomes part of the text without its Esc: "hello" is followed by
    // 5B 32 30, which is "[20".
    EXPECT_EQ(Decode(d), std::vector<std::string>{"paste 68656C6C6F5B3230"});
    EXPECT_FALSE(d.pasting());
}

// Whatever comes, the decoder stays within its bounds and gives only events
// the platform can take: text of printable CP932, mouse points on the screen.
TEST(TerminalInput, AnyBytesGiveSaneEvents) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    // Pieces of real sequences, mixed in because random bytes alone would rarely form a paste or a
    // mouse report.
    const std::string seeds[] = {"\x1b", "\x1b[", "\x1b[<", "\x1bO", "\x1b[200~", "\x1b[201~", ";",
                                 "1",    "~",     "M",      "\xe3",  "\x81",      "\x1b[M"};
    // One decoder serves all rounds, so a sequence or paste left open by one chunk runs on into
    // the next.
    InputDecoder d;
    std::size_t events = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string chunk;
        int n = static_cast<int>(rng() % 16);
        for (int i = 0; i < n; ++i) {
            if (rng() % 3 == 0)
                chunk += seeds[rng() % std::size(seeds)];
            else
                chunk += static_cast<char>(rng() & 0xFF);
        }
        d.feed(chunk);
        if (rng() % 50 == 0)
            d.escapeTimeout();
        // Ends a paste now and then; otherwise one opened by a seed could swallow the input until
        // its end marker happened to turn up.
        if (rng() % 500 == 0)
            d.endPaste();
        for (const InputEvent& e : d.take()) {
            ++events;
            if (const auto* t = std::get_if<TextEvent>(&e)) {
                ASSERT_FALSE(t->cp932.empty());
                // Unsigned again: the high bytes of CP932 would be negative in a signed char and
                // fail the comparison with 0x20.
                for (unsigned char c : t->cp932)
                    ASSERT_TRUE(c >= 0x20 && c != 0x7F);
            }
            if (const auto* m = std::get_if<MouseEvent>(&e)) {
                ASSERT_GE(m->pt.x, 0);
                ASSERT_GE(m->pt.y, 0);
                // The limits are 4096 cells of 8 by 16 pixels, in line with the largest x of 32760
                // in the table.
                ASSERT_LT(m->pt.x, 4096 * 8);
                ASSERT_LT(m->pt.y, 4096 * 16);
            }
            if (const auto* p = std::get_if<PasteEvent>(&e)) {
                ASSERT_LE(p->cp932.size(), InputDecoder::kMaxPaste);
            }
        }
        d.takeRefused();
    }
    // Guards against a loop that passes only because no event ever came.
    EXPECT_GT(events, 0u);
}

} // namespace
