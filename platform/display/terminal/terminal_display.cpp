#include "display/terminal/terminal_display.h"

#include "display/cp932_text.h"
#include "display/glyph_width.h"
#include "display/terminal/terminal_mode.h"
#include "display/terminal/terminal_output.h"
#include "display/terminal/terminal_signals.h"
#include "display/terminal/terminal_writer.h"
#include "display/terminal/terminfo.h"
#include "kernel/module.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>
#include <tuple>
#include <utility>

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
constexpr char32_t kUnheld = U'〓'; // a double-byte character the terminal's set lacks
// At the end, how long the terminal may take no bytes before it is left as it stands.
constexpr int kEndStallMs = 500;
// Cancels an escape sequence a dropped frame may have cut in two.
constexpr char kCancel[] = "\030";

// A terminfo string, or "" when the terminal lacks it.
const char* CapabilityOrEmpty(const char* name) {
    const char* s = terminfo::String(name);
    return s ? s : "";
}

// Whether the terminal sets colours by number (setaf/setab), as the frames do.
int ColorsOfTerminal() {
    if (!terminfo::String("setaf") || !terminfo::String("setab") || terminfo::Number("pairs") <= 0)
        return 0;
    return std::max(terminfo::Number("colors"), 0);
}

// The terminal's size: as the terminal says, else as LINES and COLUMNS or its description
// say, else 80 x 24.
std::pair<int, int> SizeOfTerminal() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        return {ws.ws_row, ws.ws_col};
    auto given = [](const char* var, const char* cap, int fallback) {
        if (const char* v = std::getenv(var); v && *v) {
            int n = std::atoi(v);
            if (n > 0)
                return n;
        }
        int n = terminfo::Number(cap);
        return n > 0 ? n : fallback;
    };
    return {given("LINES", "lines", 24), given("COLUMNS", "cols", 80)};
}

// The user's locale, and its character set: what the terminal takes. A locale that is not
// installed but names UTF-8 (LANG=ja_JP.UTF-8 on a system without it) is taken as C.UTF-8.
std::string UseLocale() {
    if (!std::setlocale(LC_CTYPE, "")) {
        std::string name;
        for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"})
            if (const char* v = std::getenv(var); v && *v) {
                name = v;
                break;
            }
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name.find(".utf-8") != std::string::npos || name.find(".utf8") != std::string::npos)
            std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const char* cs = nl_langinfo(CODESET);
    return cs ? cs : "";
}

// The program's setting AMBIGUOUS=narrow or wide: how the terminal draws the ambiguous characters,
// as the user says; nothing when it is to be asked.
std::optional<AmbiguousWidth> AmbiguousFromEnvironment() {
    const char* v = module::Setting("AMBIGUOUS");
    std::string_view s = v ? v : "";
    if (s == "narrow")
        return AmbiguousWidth::Narrow;
    if (s == "wide")
        return AmbiguousWidth::Wide;
    return std::nullopt;
}

// Keys, typed text, pastes and the mouse: what the user does, as against what the host says.
bool IsUserInput(const InputEvent& e) {
    return !std::holds_alternative<ResizeEvent>(e) && !std::holds_alternative<SessionEvent>(e);
}

constexpr int kShortestSkip = 4;   // cells: a cursor move costs about as much as three
constexpr int kShortestShift = 12; // cells moved: fewer are written again at less cost
constexpr int kLongestShift = 4;   // cells inserted or deleted at once
constexpr int kRunReach = 8;       // cells a deletion may move along a run (a tab's reach)

// The width questions: a box-drawing line at the start of the second row, a line of the
// terminal's line-drawing set at the start of the third, and where is the cursor after each?
// Rows 2 and 3 keep the answers apart from F3 with modifiers (CSI 1;m R).
constexpr int kAmbiguousRow = 1;
constexpr int kLineDrawingRow = 2;
constexpr char32_t kProbeChar = U'─';
constexpr int kProbeWaitMs = 300; // later answers are still taken

} // namespace

// The terminal as the display has it: its description loaded, its line settings ours, and
// what puts its screen back at the end.
struct TerminalScreen {
    TerminalMode mode; // declared first: the settings go back last
    bool loaded = false;
    TerminalWriter writer; // the frames' way to the terminal
    std::string leave;     // the bytes that put the screen back

    ~TerminalScreen() {
        // A terminal that is gone, or that takes no bytes, is left as it stands.
        if (!leave.empty())
            writer.write(leave.data(), leave.size(), kEndStallMs, false);
        if (loaded)
            terminfo::Release();
    }
};

std::unique_ptr<TerminalDisplay> TerminalDisplay::open(std::string* refusal) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return nullptr;
    auto d = std::make_unique<TerminalDisplay>();
    std::string codeset = UseLocale();
    d->codeset_ = HostCodeset::ForName(codeset);
    if (!d->codeset_) {
        if (refusal)
            *refusal = "the locale's character set " + codeset +
                       " is none of UTF-8, EUC-JP and Shift_JIS: set LANG, e.g. "
                       "LANG=ja_JP.UTF-8";
        return nullptr;
    }
    if (!d->start())
        return nullptr;
    return d;
}

TerminalDisplay::TerminalDisplay()
    : surface_(kMinCols, kMinRows), theme_(metrics_), out_(std::make_unique<TerminalOutput>()) {}

TerminalDisplay::~TerminalDisplay() {
    if (screen_ && screen_->writer.fd() >= 0) {
        out_->append(kModesOff);
        std::string back;
        if (shellRow_ >= 0)
            back = out_->savedAt(std::min(shellRow_, termRows_ - 1),
                                 std::min(shellCol_, termCols_ - 1));
        out_->tearDown(termRows_, depth_ != ColorDepth::None, back);
        screen_->leave = out_->take();
    }
    screen_.reset();
    signals_.reset();
}

bool TerminalDisplay::start() {
    auto screen = std::make_unique<TerminalScreen>();
    if (!screen->mode.save(STDIN_FILENO))
        return false;
    signals_ = std::make_unique<TerminalSignals>(screen->mode.saved());
    screen->loaded = terminfo::Load(STDOUT_FILENO);
    if (!screen->loaded) {
        signals_.reset();
        return false;
    }
    screen->mode.apply();
    screen_ = std::move(screen);
    // NO_COLOR (set and not empty) asks for the look of a terminal without colours.
    const char* noColor = std::getenv("NO_COLOR");
    if (!(noColor && *noColor))
        depth_ = DepthForColors(ColorsOfTerminal());
    std::tie(termRows_, termCols_) = SizeOfTerminal();
    forgetShown();
    surface_.resize(std::max(termCols_, kMinCols), std::max(termRows_, kMinRows));
    screen_->writer.open(STDOUT_FILENO, signals_->wakeFd());
    signals_->useOutput(screen_->writer.fd());
    enter_ = std::string(CapabilityOrEmpty("smcup")) + kModesOn;
    out_->start(screen_->writer);
    out_->useTabs(screen_->mode.keepsTabs());
    decoder_.setCodeset(codeset_.get());
    askShellCursor();
    // The terminal set up, its modes and the width questions go in one write (or with the
    // first frame when nothing is asked).
    out_->setUp(termRows_, depth_ != ColorDepth::None);
    out_->append(kModesOn);
    askWidths();
    out_->forget();
    return true;
}

// A UTF-8 terminal is asked how wide it draws an ambiguous character and its line-drawing
// set (GNU screen with cjkwidth on draws that wide too), where it answers cursor position
// requests; the answers are waited for a moment, and taken when they come later. The other
// sets say the width by their bytes.
void TerminalDisplay::askWidths() {
    auto user = AmbiguousFromEnvironment();
    if (user)
        ambiguous_ = *user;
    const char* u7 = terminfo::String("u7");
    if (!codeset_->utf8() || !u7 || termRows_ < 3)
        return;
    if (!user) {
        out_->moveTo(kAmbiguousRow, 0);
        out_->put(kProbeChar, 1, termCols_);
        out_->append(u7);
        asked_.push_back(Question::Ambiguous);
        decoder_.expectCursorReport();
    }
    if (char q = out_->lineDrawing('q')) {
        TerminalOutput::Pen pen;
        pen.lineDrawing = true;
        out_->moveTo(kLineDrawingRow, 0);
        out_->setPen(pen, false);
        out_->put(static_cast<unsigned char>(q), 1, termCols_);
        out_->setPen(TerminalOutput::Pen{}, false);
        out_->append(u7);
        asked_.push_back(Question::LineDrawing);
        decoder_.expectCursorReport();
    }
    if (!widthsAsked())
        return;
    // Both questions, and the terminal's modes, in one write.
    out_->flush();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeWaitMs);
    for (int turn = 0; widthsAsked() && turn < 50; ++turn) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readInput(static_cast<int>(left.count())))
            break;
        takeCursorReports();
    }
    // The questions' characters go with the first frame, which draws every cell anyway: the
    // probe costs that frame no write of its own.
    out_->forget();
    out_->moveTo(kAmbiguousRow, 0);
    out_->append("  ");
    out_->moveTo(kLineDrawingRow, 0);
    out_->append("  ");
    out_->forget();
}

// Where the shell left the cursor, asked before the terminal's own screen is entered (with
// the set-up's bytes, answered in turn): a terminal that keeps one saved position for its
// own screen's and sc's (GNU screen) gets it back before that screen ends, and until then sc
// and rc are the frames' to use. Nothing is waited for. A terminal without a screen of its
// own for programs is not asked: the end leaves its cursor below the frame.
void TerminalDisplay::askShellCursor() {
    shellRow_ = -1;
    out_->saveCursor(false);
    signals_->restoreFirst("");
    const char* u7 = terminfo::String("u7");
    if (!u7 || !terminfo::String("smcup") || !terminfo::String("rmcup") ||
        out_->savedAt(0, 0).empty() || !terminfo::String("rc"))
        return;
    out_->append(u7);
    asked_.push_back(Question::ShellCursor);
    decoder_.expectCursorReport();
}

// The shell's cursor position put back as the terminal's saved one, also when a signal puts
// the terminal back.
void TerminalDisplay::keepShellCursor() {
    if (shellRow_ < 0 || termRows_ <= 0 || termCols_ <= 0)
        return;
    signals_->restoreFirst(
        out_->savedAt(std::min(shellRow_, termRows_ - 1), std::min(shellCol_, termCols_ - 1)));
}

bool TerminalDisplay::widthsAsked() const {
    return std::any_of(asked_.begin(), asked_.end(),
                       [](Question q) { return q != Question::ShellCursor; });
}

// The answers, in the order asked. For the widths the cursor one cell on (narrow) or two
// (wide). True when the screen is to be drawn anew.
bool TerminalDisplay::takeCursorReports() {
    bool changed = false;
    for (auto [row, col] : decoder_.takeCursorReports()) {
        if (asked_.empty())
            continue;
        Question q = asked_.front();
        asked_.pop_front();
        if (q == Question::ShellCursor) {
            shellRow_ = row - 1;
            shellCol_ = std::max(col - 1, 0);
            out_->saveCursor(true);
            keepShellCursor();
            continue;
        }
        int askedRow = q == Question::Ambiguous ? kAmbiguousRow : kLineDrawingRow;
        if (row != askedRow + 1 || (col != 2 && col != 3))
            continue;
        bool wide = col == 3;
        if (q == Question::Ambiguous) {
            AmbiguousWidth answer = wide ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow;
            changed = changed || answer != ambiguous_;
            ambiguous_ = answer;
        } else {
            changed = changed || wide != lineDrawingWide_;
            lineDrawingWide_ = wide;
        }
    }
    if (changed) {
        cleared_ = true;
        surface_.markAllDirty();
    }
    return changed;
}

// The cells the terminal draws ch in as it is written (its bytes appended), 0 when the
// terminal's set cannot hold it.
int TerminalDisplay::encode(char32_t ch, std::string& bytes) {
    int cells = codeset_->encode(ch, bytes);
    if (cells == 1 && ch >= 0x80 && ambiguous_ == AmbiguousWidth::Wide &&
        (IsAmbiguousWidth(ch) || StandInFor(ch)))
        cells = 2;
    return cells;
}

// A one-cell glyph the terminal cannot show in one cell: its line-drawing letter, a glyph
// that is one cell everywhere, or ASCII; a full block is a blank in swapped colours.
void TerminalDisplay::standIn(char32_t ch, const Cell& look, TerminalOutput::Pen& pen,
                              std::string& bytes) {
    bytes.clear();
    auto in = StandInFor(ch);
    if (!in) {
        if (encode(kPlaceholder, bytes) != 1) {
            bytes.clear();
            bytes.push_back('?');
        }
        return;
    }
    if (in->solid) {
        pen.colors = MapColors(look.shownBg(), look.shownFg(), depth_);
        bytes.push_back(' ');
        return;
    }
    if (char acs = in->lineDrawing && !lineDrawingWide_ ? out_->lineDrawing(in->lineDrawing) : 0) {
        pen.lineDrawing = true;
        bytes.push_back(acs);
        return;
    }
    if (in->glyph && encode(in->glyph, bytes) == 1)
        return;
    bytes.clear();
    bytes.push_back(in->ascii);
}

void TerminalDisplay::drawCell(int col, int row, char32_t ch, bool wide, const Cell& look) {
    if (out_->lastCellScrolls() && row == termRows_ - 1 && col + (wide ? 2 : 1) >= termCols_)
        return;
    TerminalOutput::Pen pen;
    pen.colors = MapColors(look.shownFg(), look.shownBg(), depth_);
    pen.underline = look.underline;
    std::string bytes;
    int cells = encode(ch, bytes);
    if (wide && cells != 2) {
        bytes.clear();
        if (cells == 0 && encode(kUnheld, bytes) == 2) {
            // The terminal's set cannot hold it: the sign for that, in its two cells.
            cells = 2;
        } else {
            // The terminal would not give it two columns: the character in one and a blank,
            // so that the row stays aligned.
            drawCell(col, row, ch, false, look);
            drawCell(col + 1, row, U' ', false, look);
            return;
        }
    } else if (!wide && cells != 1) {
        standIn(ch, look, pen, bytes);
        cells = 1;
    }
    out_->moveTo(row, col);
    out_->setPen(pen, depth_ != ColorDepth::None);
    out_->putBytes(bytes, cells, termCols_);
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
    shiftRow(row, begin, end);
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

// A row whose cells moved along by a few columns (a character typed or deleted before the
// rest of a line): the terminal moves them itself, and only the new cells are written. For k
// cells inserted at d, the cells up to q moving right: k deleted at q - k, then k inserted at
// d, which brings everything right of q back where it was; a deletion the other way round.
void TerminalDisplay::shiftRow(int row, int begin, int end) {
    if (!out_->shiftsCells())
        return;
    Cell* shown = shown_.data() + static_cast<std::size_t>(row) * termCols_;
    auto same = [&](int col, int shownCol) {
        return shown[shownCol].ch != 0 && surface_.at(col, row) == shown[shownCol];
    };
    int d = begin;
    while (d < end && same(d, d))
        ++d;
    int q = end;
    while (q > d && same(q - 1, q - 1))
        --q;
    // Where the terminal cuts a row, no double-width character may stand across the cut.
    auto cuttable = [&](int col) { return col >= termCols_ || !shown[col].wideTrail; };
    for (int k = 1; k <= kLongestShift && q - d - k >= kShortestShift; ++k) {
        bool inserted = cuttable(d) && cuttable(q - k) && cuttable(q);
        for (int col = d + k; inserted && col < q; ++col)
            inserted = same(col, col - k);
        bool deleted = !inserted && cuttable(d) && cuttable(d + k) && cuttable(q);
        for (int col = d; deleted && col < q - k; ++col)
            deleted = same(col, col + k);
        if (!inserted && !deleted)
            continue;
        Cell unknown;
        unknown.ch = 0;
        if (inserted) {
            // The k cells deleted may be any k of a run of like cells the moved ones end in:
            // the cursor goes to the cheapest to reach.
            int last = q - k;
            auto like = [&](int col) {
                return col < termCols_ && shown[col].ch != 0 && shown[col] == shown[q - k] &&
                       (col < q || same(col, col));
            };
            bool run = true;
            for (int col = q - k; run && col < q; ++col)
                run = like(col);
            while (run && last - (q - k) < kRunReach && like(last + k) && cuttable(last + 1) &&
                   cuttable(last + 1 + k))
                ++last;
            int at = out_->moveToAny(row, q - k, last);
            out_->deleteCells(k);
            out_->moveTo(row, d);
            out_->insertCells(k);
            std::move_backward(shown + d, shown + at, shown + at + k);
            std::fill(shown + d, shown + d + k, unknown);
        } else {
            out_->moveTo(row, d);
            out_->deleteCells(k);
            out_->moveTo(row, q - k);
            out_->insertCells(k);
            std::move(shown + d + k, shown + q, shown + d);
            std::fill(shown + q - k, shown + q, unknown);
        }
        return;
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
    startAfresh();
    const std::string lines[] = {std::string(module::Title()) + " needs a terminal",
                                 "of at least " + std::to_string(kMinCols) + " x " +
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
    send();
    noticeShown_ = true;
}

void TerminalDisplay::placeCursor() {
    // The cell whose top-left pixel is the first at or after the caret, as text is placed.
    auto cellOf = [](int px, int size) { return px >= 0 ? (px + size - 1) / size : -1; };
    int col = cellOf(caret_.x, kCellWidth);
    int row = cellOf(caret_.y, kCellHeight);
    if (caretVisible_ && col >= 0 && col < termCols_ && row >= 0 && row < termRows_) {
        out_->moveTo(row, col);
        // The pen of the cell at the caret, which the next character typed most likely takes:
        // that frame then needs no attribute bytes.
        if (row < surface_.rows() && col < surface_.cols()) {
            const Cell& c = surface_.at(col, row);
            TerminalOutput::Pen pen;
            pen.colors = MapColors(c.shownFg(), c.shownBg(), depth_);
            pen.underline = c.underline;
            out_->setPen(pen, depth_ != ColorDepth::None);
        }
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
        startAfresh();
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
    send();
    framePresented_ = true;
    caretMoved_ = false;
    signChanged_ = false;
}

void TerminalDisplay::startAfresh() {
    if (behind_)
        out_->append(kCancel);
    behind_ = false;
    out_->clearScreen();
    forgetShown();
}

void TerminalDisplay::send() {
    if (out_->flush())
        return;
    // Not all of it reached the terminal: the next frame draws everything anew.
    behind_ = true;
    drawAllAnew();
    surface_.markAllDirty();
}

// Nothing the terminal shows is known any more: the next frame clears it and draws the
// cells, the notice, the busy sign and the cursor again.
void TerminalDisplay::drawAllAnew() {
    cleared_ = true;
    noticeShown_ = false;
    signShown_ = false;
    caretMoved_ = true;
    forgetShown();
}

void TerminalDisplay::beep() {
    if (lost_ || !screen_)
        return;
    out_->bell();
    send();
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
    // Shown at once: the busy sign matters most while nothing else is drawn. Before the first
    // frame it goes with that frame: alone on the blank page it would be a write of its own.
    if (!framePresented_) {
        signChanged_ = true;
        return;
    }
    drawBusySign();
    placeCursor();
    send();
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
    keepShellCursor();
    drawAllAnew();
    out_->forget();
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
        return SessionEvent{SessionEvent::Kind::Hangup, SIGHUP};
    }
    if (p.terminate && !lost_)
        pending_.push_back(SessionEvent{SessionEvent::Kind::EndSession, p.terminate});
    if (p.continued && !lost_) {
        // Back from a stop: the terminal as we set it up, and the whole screen again.
        screen_->mode.apply();
        // The shell's cursor may stand elsewhere now.
        askShellCursor();
        out_->append(enter_.c_str());
        auto r = resized();
        if (!r)
            present();
        return r;
    }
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
        pending_.push_back(SessionEvent{SessionEvent::Kind::Hangup, SIGHUP});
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
        if (takeCursorReports())
            present(); // drawn anew for the terminal's ambiguous width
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
