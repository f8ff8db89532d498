#include "display/terminal_display.h"

#include "display/terminal_output.h"
#include "display/terminal_signals.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace platform::display {

namespace {

constexpr int kEscapeDelayMs = 50;    // Esc alone, or the start of a sequence
constexpr int kPasteSilenceMs = 1000; // a paste whose end marker never came
// Any motion is reported (1003; 1002, motion with a button held, where a terminal lacks it),
// so that an open menu follows the pointer as it does in the window. Meta and Alt send Esc
// before the key (xterm's 1036 and 1039), their settings saved first and restored at the end.
constexpr char kModesOn[] = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h\033[?2004h"
                            "\033[?1036;1039s\033[?1036;1039h";
constexpr char kModesOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l\033[?2004l"
                             "\033[?1036;1039r";
constexpr char32_t kBusySign = U'*';

void WriteAll(const char* bytes, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(STDOUT_FILENO, bytes, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Wide characters need a UTF-8 locale; take the user's, else C.UTF-8.
bool UseUtf8Locale() {
    auto utf8 = [] {
        const char* cs = nl_langinfo(CODESET);
        return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
    };
    if (std::setlocale(LC_CTYPE, "") && utf8())
        return true;
    return std::setlocale(LC_CTYPE, "C.UTF-8") && utf8();
}

// A code point the terminal shows in `cells` columns, else a placeholder.
char32_t Showable(char32_t ch, int cells) {
    bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
    if (!control && wcwidth(static_cast<wchar_t>(ch)) == cells)
        return ch;
    return wcwidth(static_cast<wchar_t>(U'\uFFFD')) == 1 ? U'\uFFFD' : U'?';
}

// Keys, typed text, pastes and the mouse: what the user does, as against what the host says.
bool IsUserInput(const InputEvent& e) {
    return !std::holds_alternative<ResizeEvent>(e) && !std::holds_alternative<SessionEvent>(e);
}

constexpr int kShortestSkip = 4; // cells: a cursor move costs about as much as three

} // namespace

// The curses screen and the terminal settings it was started from.
struct TerminalScreen {
    SCREEN* screen = nullptr;
    termios saved{};

    ~TerminalScreen() {
        if (!screen)
            return;
        // Also after a hangup: a terminal that is really gone just refuses the bytes.
        WriteAll(kModesOff, sizeof kModesOff - 1);
        if (const char* cnorm = tigetstr("cnorm"); cnorm && cnorm != reinterpret_cast<char*>(-1))
            WriteAll(cnorm, std::strlen(cnorm));
        endwin();
        delscreen(screen);
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
};

std::unique_ptr<TerminalDisplay> TerminalDisplay::open() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return nullptr;
    auto d = std::make_unique<TerminalDisplay>();
    if (!d->start())
        return nullptr;
    return d;
}

TerminalDisplay::TerminalDisplay()
    : surface_(kMinCols, kMinRows), theme_(metrics_), out_(std::make_unique<TerminalOutput>()) {}

TerminalDisplay::~TerminalDisplay() {
    screen_.reset();
    signals_.reset();
}

bool TerminalDisplay::start() {
    if (!UseUtf8Locale())
        return false;
    auto screen = std::make_unique<TerminalScreen>();
    if (tcgetattr(STDIN_FILENO, &screen->saved) != 0)
        return false;
    // Our handlers go first, so that curses keeps its hands off these signals.
    signals_ = std::make_unique<TerminalSignals>(screen->saved);
    screen->screen = newterm(nullptr, stdout, stdin);
    if (!screen->screen) {
        signals_.reset();
        return false;
    }
    screen_ = std::move(screen);
    raw();
    noecho();
    nonl();
    if (has_colors() && start_color() == OK)
        depth_ = DepthForColors(COLORS);
    getmaxyx(stdscr, termRows_, termCols_);
    forgetShown();
    surface_.resize(std::max(termCols_, kMinCols), std::max(termRows_, kMinRows));
    // curses sets the terminal up (its own screen, a blank page); the frames are ours.
    refresh();
    out_->start(STDOUT_FILENO);
    out_->append(kModesOn);
    out_->forget();
    return true;
}

void TerminalDisplay::drawCell(int col, int row, char32_t ch, bool wide, const Cell& look) {
    if (out_->lastCellScrolls() && row == termRows_ - 1 && col + (wide ? 2 : 1) >= termCols_)
        return;
    TerminalOutput::Pen pen;
    pen.colors = MapColors(look.shownFg(), look.shownBg(), depth_);
    pen.underline = look.underline;
    char32_t shown = ch;
    if (ch < 0x20 || ch >= 0x7F)
        shown = Showable(ch, wide ? 2 : 1);
    if (wide && shown != ch) {
        // The terminal would not give it two columns: the character in one (a placeholder
        // when it has no width there at all) and a blank, so that the row stays aligned.
        drawCell(col, row, ch, false, look);
        drawCell(col + 1, row, U' ', false, look);
        return;
    }
    out_->moveTo(row, col);
    out_->setPen(pen, depth_ != ColorDepth::None);
    out_->put(shown, wide ? 2 : 1, termCols_);
}

void TerminalDisplay::drawRow(int row) {
    DirtySpan span = surface_.dirty(row);
    if (span.empty() || row >= termRows_)
        return;
    int begin = span.begin;
    int end = std::min(span.end, termCols_);
    if (begin > 0 && surface_.at(begin, row).wideTrail)
        --begin;
    if (end > 0 && end < termCols_ && surface_.at(end - 1, row).wideLead)
        ++end;
    Cell* shown = shown_.data() + static_cast<std::size_t>(row) * termCols_;
    for (int col = begin; col < end; ++col) {
        // A run of cells the terminal already shows is stepped over when that is shorter
        // than writing it again (the cursor's move costs a few bytes).
        if (int run = shownRun(col, row, end); run >= kShortestSkip || col + run >= end) {
            col += run - 1;
            continue;
        }
        const Cell& c = surface_.at(col, row);
        shown[col] = c;
        if (c.wideLead && col + 1 < termCols_ && surface_.at(col + 1, row).wideTrail) {
            drawCell(col, row, c.ch, true, c);
            ++col;
            shown[col] = surface_.at(col, row);
        } else if (c.wideLead || c.wideTrail) {
            drawCell(col, row, U' ', false, c);
        } else {
            drawCell(col, row, c.ch, false, c);
        }
    }
}

// The number of cells from col on, before end, that the terminal shows as the surface has
// them; a double-width character counts only whole.
int TerminalDisplay::shownRun(int col, int row, int end) const {
    const Cell* shown = shown_.data() + static_cast<std::size_t>(row) * termCols_;
    int at = col;
    while (at < end) {
        const Cell& c = surface_.at(at, row);
        if (c.wideLead && at + 1 < termCols_ && surface_.at(at + 1, row).wideTrail) {
            if (shown[at] != c || shown[at + 1] != surface_.at(at + 1, row))
                break;
            at += 2;
        } else {
            if (shown[at] != c)
                break;
            ++at;
        }
    }
    return std::min(at, end) - col;
}

void TerminalDisplay::forgetShown() {
    Cell unknown;
    unknown.ch = 0;
    shown_.assign(static_cast<std::size_t>(termCols_) * std::max(termRows_, 0), unknown);
}

void TerminalDisplay::drawBusySign() {
    int col = termCols_ - 1;
    int row = termRows_ - 1;
    if (col < 0 || row < 0)
        return;
    shown_[static_cast<std::size_t>(row) * termCols_ + col].ch = 0;
    if (shape_ == CursorShape::Wait) {
        Cell look;
        look.fg = Color::Yellow;
        look.bg = Color::DarkRed;
        drawCell(col, row, kBusySign, false, look);
        signShown_ = true;
    } else if (signShown_) {
        // Put back what lies under the sign (the whole character when it is wide).
        const Cell& c = surface_.at(col, row);
        if (c.wideTrail && col > 0)
            drawCell(col - 1, row, surface_.at(col - 1, row).ch, true, surface_.at(col - 1, row));
        else
            drawCell(col, row, c.wideLead ? U' ' : c.ch, false, c);
        signShown_ = false;
    }
}

void TerminalDisplay::drawNotice() {
    out_->clearScreen();
    forgetShown();
    const std::string lines[] = {"Dorvu needs a terminal", "of at least " +
                                                               std::to_string(kMinCols) + " x " +
                                                               std::to_string(kMinRows) + "."};
    int top = std::max(0, termRows_ / 2 - 1);
    for (int i = 0; i < 2; ++i) {
        int len = static_cast<int>(lines[i].size());
        if (top + i >= termRows_)
            continue;
        out_->moveTo(top + i, std::max(0, (termCols_ - len) / 2));
        for (int k = 0; k < len && k < termCols_; ++k)
            out_->put(static_cast<unsigned char>(lines[i][k]), 1, termCols_);
    }
    out_->showCursor(false);
    out_->flush();
    noticeShown_ = true;
}

void TerminalDisplay::placeCursor() {
    // The cell whose top-left pixel is the first at or after the caret, as text is placed.
    auto cellOf = [](int px, int size) { return px >= 0 ? (px + size - 1) / size : -1; };
    int col = cellOf(caret_.x, kCellWidth);
    int row = cellOf(caret_.y, kCellHeight);
    if (caretVisible_ && col >= 0 && col < termCols_ && row >= 0 && row < termRows_) {
        out_->moveTo(row, col);
        out_->showCursor(true);
    } else {
        out_->showCursor(false);
    }
}

void TerminalDisplay::present() {
    if (lost_ || !screen_)
        return;
    if (tooSmall()) {
        if (!noticeShown_)
            drawNotice();
        return;
    }
    bool changed = caretMoved_ || signChanged_;
    if (cleared_) {
        out_->clearScreen();
        forgetShown();
        cleared_ = false;
    }
    for (int row = 0; row < surface_.rows(); ++row) {
        if (!surface_.dirty(row).empty()) {
            changed = true;
            drawRow(row);
        }
    }
    surface_.clearDirty();
    if (!changed)
        return;
    if (shape_ == CursorShape::Wait || signChanged_)
        drawBusySign();
    placeCursor();
    out_->flush();
    caretMoved_ = false;
    signChanged_ = false;
}

void TerminalDisplay::beep() {
    if (lost_ || !screen_)
        return;
    out_->bell();
    out_->flush();
}

void TerminalDisplay::setPointer(CursorShape shape, const PointerImage*) {
    if (shape == shape_)
        return;
    shape_ = shape;
    if (lost_ || !screen_ || tooSmall())
        return;
    if (shape != CursorShape::Wait) {
        // Taken away with the next frame, which follows the work that showed it.
        signChanged_ = signShown_;
        return;
    }
    // Shown at once: the busy sign matters most while nothing else is drawn.
    drawBusySign();
    placeCursor();
    out_->flush();
}

void TerminalDisplay::setCaret(bool visible, POINT pt) {
    if (visible == caretVisible_ && pt.x == caret_.x && pt.y == caret_.y)
        return;
    caretVisible_ = visible;
    caret_ = pt;
    caretMoved_ = true;
}

std::optional<InputEvent> TerminalDisplay::resized() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return std::nullopt;
    termCols_ = ws.ws_col;
    termRows_ = ws.ws_row;
    resizeterm(termRows_, termCols_);
    forgetShown();
    cleared_ = true;
    out_->forget();
    noticeShown_ = false;
    signShown_ = false;
    caretMoved_ = true;
    int cols = std::max(termCols_, kMinCols);
    int rows = std::max(termRows_, kMinRows);
    bool same = cols == surface_.cols() && rows == surface_.rows();
    surface_.resize(cols, rows); // everything is drawn anew
    if (same) {
        // Nothing to lay out again (a notice left at the least size): the screen is drawn
        // anew now, since no event comes to make the queue present it.
        present();
        return std::nullopt;
    }
    return ResizeEvent{surface_.width(), surface_.height()};
}

std::optional<InputEvent> TerminalDisplay::nextSignal() {
    TerminalSignals::Pending p = signals_->take();
    if (p.hangup && !lost_) {
        lost_ = true;
        return SessionEvent{SessionEvent::Kind::Hangup};
    }
    if (p.terminate && !lost_)
        pending_.push_back(SessionEvent{SessionEvent::Kind::EndSession});
    if (p.resize && !lost_)
        if (auto r = resized())
            return r;
    return std::nullopt;
}

// Waits up to waitMs for bytes and decodes them; false when nothing came.
bool TerminalDisplay::readInput(int waitMs) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_->wakeFd(), POLLIN, 0}};
    if (lost_) {
        // Nothing will come from the terminal any more; wait without spinning.
        poll(&fds[1], 1, waitMs < 0 ? 100 : waitMs);
        return false;
    }
    int n = poll(fds, 2, waitMs);
    if (n <= 0)
        return false;
    if (fds[1].revents & POLLIN)
        return true;
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
        return false;
    char buf[4096];
    ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    if (got <= 0) {
        // The terminal is gone.
        lost_ = true;
        pending_.push_back(SessionEvent{SessionEvent::Kind::Hangup});
        return true;
    }
    decoder_.feed(std::string_view(buf, static_cast<std::size_t>(got)));
    return true;
}

std::optional<InputEvent> TerminalDisplay::waitInput(int timeoutMs) {
    for (;;) {
        if (auto s = nextSignal())
            return s;
        for (InputEvent& e : decoder_.take())
            pending_.push_back(std::move(e));
        if (decoder_.takeRefused() > 0)
            beep();
        if (!pending_.empty()) {
            InputEvent e = std::move(pending_.front());
            pending_.pop_front();
            if (const auto* s = std::get_if<SessionEvent>(&e);
                s && s->kind == SessionEvent::Kind::Hangup)
                lost_ = true;
            // While the notice hides the program, keys and clicks would act unseen.
            if (tooSmall() && IsUserInput(e))
                continue;
            return e;
        }
        if (lost_ && timeoutMs == 0)
            return std::nullopt;
        int wait = timeoutMs;
        bool escape = decoder_.escapePending() && timeoutMs != 0;
        bool paste = decoder_.pasting() && timeoutMs != 0;
        if (escape)
            wait = timeoutMs < 0 ? kEscapeDelayMs : std::min(timeoutMs, kEscapeDelayMs);
        else if (paste)
            wait = timeoutMs < 0 ? kPasteSilenceMs : std::min(timeoutMs, kPasteSilenceMs);
        if (readInput(wait))
            continue;
        if (escape && wait == kEscapeDelayMs) {
            decoder_.escapeTimeout();
            continue;
        }
        if (paste && wait == kPasteSilenceMs) {
            decoder_.endPaste();
            continue;
        }
        if (timeoutMs >= 0 || lost_)
            return std::nullopt;
    }
}

} // namespace platform::display
