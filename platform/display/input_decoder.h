#pragma once

#include "display/host_codeset.h"
#include "display/input.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::display {

// Turns the bytes a terminal sends into input events: keys (also in the forms
// xterm, the Linux console and rxvt send, Alt as an Esc before any of them or as
// the eighth bit of a letter), UTF-8 text as CP932, bracketed paste, SGR mouse
// reports and cursor position reports. Pure and bounded: any byte sequence is accepted, what
// cannot be understood is dropped.
class InputDecoder {
public:
    // Text comes in this set (UTF-8 when none is given); the set outlives the decoder.
    void setCodeset(HostCodeset* codeset) { codeset_ = codeset; }
    // Decodes what it can; an incomplete sequence waits for more bytes.
    void feed(std::string_view bytes);
    // No byte came within the escape delay: a lone Esc is the Esc key, an
    // unfinished sequence is dropped. A paste in progress goes on.
    void escapeTimeout();
    // The terminal stayed silent long after a paste began: what came is pasted.
    void endPaste();

    // Bytes are held, waiting for the rest of a sequence (not a paste).
    bool escapePending() const { return state_ != State::Ground && state_ != State::Paste; }
    bool pasting() const { return state_ == State::Paste; }

    // The events decoded so far, oldest first; the queue is emptied.
    std::vector<InputEvent> take();
    // Characters refused since the last call (each deserves a beep).
    int takeRefused();
    // The cursor positions the terminal reported since the last call, oldest first (CSI
    // row;col R with row > 1, which no key sends, or any row while answers are due):
    // 1-based rows and columns.
    std::vector<std::pair<int, int>> takeCursorReports();
    // A position was asked for: the next report is one even in row 1, where it reads like F3
    // with modifiers.
    void expectCursorReport() { ++reportsDue_; }
    static constexpr std::size_t kMaxCursorReports = 8;

    static constexpr std::size_t kMaxSequence = 64;
    static constexpr std::size_t kMaxPaste = 64 * 1024;

private:
    enum class State { Ground, Escape, EscapeEscape, Csi, Ss3, CsiBracket, X10Mouse, Utf8, Paste };

    void ground(unsigned char b, bool alt);
    void control(unsigned char b, bool alt);
    void ascii(unsigned char b, bool alt);
    void escape(unsigned char b);
    void escapeEscape(unsigned char b);
    bool meta(unsigned char b);
    void csi(unsigned char b);
    void finishCsi(unsigned char final);
    void ss3(unsigned char b);
    void utf8(unsigned char b);
    void paste(unsigned char b);
    void finishPaste();
    void mouseSgr(const std::vector<int>& params, bool release);
    void mouseX10();
    void text(std::string_view utf8);
    void hostText(std::string_view bytes);
    bool hostUtf8() const { return !codeset_ || codeset_->utf8(); }
    void key(WORD vk, Modifiers mods);
    Modifiers prefixed(Modifiers mods) const;

    State state_ = State::Ground;
    std::string seq_;       // the sequence being read, bounded by kMaxSequence
    bool overflow_ = false; // the sequence grew too long: drop it at its end
    std::size_t utf8Need_ = 0;
    bool altPrefix_ = false; // the sequence or character being read came after an Esc
    std::string paste_;      // UTF-8 of the paste, bounded by kMaxPaste
    std::string pasteTail_;
    std::vector<InputEvent> out_;
    int refused_ = 0;
    std::vector<std::pair<int, int>> cursorReports_;
    int reportsDue_ = 0;
    HostCodeset* codeset_ = nullptr;
};

} // namespace platform::display
