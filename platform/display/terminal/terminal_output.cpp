#include "display/terminal/terminal_output.h"

#include "display/terminal/terminal_writer.h"
#include "display/terminal/terminfo.h"
#include "display/utf8.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::display {

namespace {

// How long a frame waits for a terminal that takes none of its bytes.
constexpr int kStallMs = 1000;

} // namespace

void TerminalOutput::start(const TerminalWriter& writer) {
    writer_ = &writer;
    cup_ = terminfo::String("cup");
    sgr0_ = terminfo::String("sgr0");
    bold_ = terminfo::String("bold");
    rev_ = terminfo::String("rev");
    smul_ = terminfo::String("smul");
    op_ = terminfo::String("op");
    setaf_ = terminfo::String("setaf");
    setab_ = terminfo::String("setab");
    civis_ = terminfo::String("civis");
    cnorm_ = terminfo::String("cnorm");
    clear_ = terminfo::String("clear");
    bel_ = terminfo::String("bel");
    cuf_ = terminfo::String("cuf");
    cub_ = terminfo::String("cub");
    cuf1_ = terminfo::String("cuf1");
    cub1_ = terminfo::String("cub1");
    hpa_ = terminfo::String("hpa");
    ich_ = terminfo::String("ich");
    ich1_ = terminfo::String("ich1");
    dch_ = terminfo::String("dch");
    dch1_ = terminfo::String("dch1");
    sc_ = terminfo::String("sc");
    rc_ = terminfo::String("rc");
    ht_ = terminfo::String("ht");
    tabWidth_ = terminfo::Number("it");
    tabsMove_ = false;
    savesCursor_ = false;
    left_ = {};
    lastCellScrolls_ = terminfo::Flag("am") && !terminfo::Flag("xenl");
    smacs_ = terminfo::String("smacs");
    rmacs_ = terminfo::String("rmacs");
    acs_.fill(0);
    if (const char* acsc = terminfo::String("acsc"); acsc && smacs_ && rmacs_) {
        for (const char* p = acsc; p[0] && p[1]; p += 2)
            if (static_cast<unsigned char>(p[0]) < 128)
                acs_[static_cast<unsigned char>(p[0])] = p[1];
    }
    sgr0EndsLineDrawing_ = sgr0_ && rmacs_ && std::strstr(sgr0_, rmacs_) != nullptr;
}

char TerminalOutput::lineDrawing(char letter) const {
    auto i = static_cast<unsigned char>(letter);
    return i < acs_.size() ? acs_[i] : 0;
}

// Terminfo strings may hold padding ("$<5>", "$<2*/>"): a delay, never bytes for the
// terminal. Modern terminals need none, so it is left out.
void TerminalOutput::append(const char* bytes) {
    if (!bytes)
        return;
    for (const char* p = bytes; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* q = p + 2;
            while ((*q >= '0' && *q <= '9') || *q == '.' || *q == '*' || *q == '/')
                ++q;
            if (*q == '>') {
                p = q;
                continue;
            }
        }
        out_.push_back(*p);
    }
}

std::string TerminalOutput::sequence(const char* cap, int n, int m) {
    std::string saved;
    saved.swap(out_);
    if (cap)
        append(n < 0 ? cap : terminfo::Format(cap, n, m));
    std::string seq;
    seq.swap(out_);
    out_.swap(saved);
    return seq;
}

// The shortest way from where the cursor stands to (row, col): the absolute move, or along
// the row by relative moves, by the column, or by tabs and then steps.
std::string TerminalOutput::motion(int row, int col) {
    std::string best;
    auto offer = [&](std::string seq) {
        if (!seq.empty() && (best.empty() || seq.size() < best.size()))
            best = std::move(seq);
    };
    if (cup_)
        offer(sequence(cup_, row, col));
    if (row != row_ || row_ < 0)
        return best;
    // Steps of one cell, or one move by n: whichever is shorter.
    auto along = [&](int n) {
        const char* one = n > 0 ? cuf1_ : cub1_;
        const char* many = n > 0 ? cuf_ : cub_;
        int count = n > 0 ? n : -n;
        std::string seq = many ? sequence(many, count) : std::string();
        if (one && count <= 3) {
            std::string steps;
            for (int i = 0; i < count; ++i)
                steps += sequence(one, -1);
            if (seq.empty() || steps.size() < seq.size())
                seq = std::move(steps);
        }
        return seq;
    };
    offer(along(col - col_));
    offer(sequence(hpa_, col));
    if (tabsMove_ && col > col_) {
        std::string tabs;
        int at = col_;
        while ((at / tabWidth_ + 1) * tabWidth_ <= col) {
            tabs += sequence(ht_, -1);
            at = (at / tabWidth_ + 1) * tabWidth_;
        }
        if (at > col_)
            offer(at == col ? tabs : tabs + along(col - at));
    }
    return best;
}

void TerminalOutput::moveTo(int row, int col) {
    if (row == row_ && col == col_)
        return;
    std::string best = motion(row, col);
    // Back where the cursor was before its last move: restoring a position saved there (the
    // save put in where the cursor stood) may be shorter. The terminal restores the pen saved
    // with it, so only while the pen is the same.
    if (left_.row == row && left_.col == col && left_.offset <= out_.size() && savesCursor_ &&
        left_.pen == pen_ && left_.penKnown == penKnown_ && left_.colorsKnown == colorsKnown_ &&
        left_.lineDrawing == lineDrawing_) {
        std::string sc = sequence(sc_, -1);
        std::string rc = sequence(rc_, -1);
        if (sc.size() + rc.size() < best.size()) {
            out_.insert(left_.offset, sc);
            best = std::move(rc);
        }
    }
    left_ = {};
    if (row_ >= 0)
        left_ = {row_, col_, out_.size(), pen_, penKnown_, colorsKnown_, lineDrawing_};
    out_ += best;
    row_ = row;
    col_ = col;
}

int TerminalOutput::moveToAny(int row, int first, int last) {
    if (row == row_ && col_ >= first && col_ <= last)
        return col_;
    // Further cells cost more to reach, but for the tab stops among them.
    int col = first;
    std::size_t cost = motion(row, first).size();
    int step = tabsMove_ ? tabWidth_ : 0;
    for (int c = step ? (first / step + 1) * step : last + 1; c <= last; c += step) {
        std::size_t n = motion(row, c).size();
        if (n < cost) {
            cost = n;
            col = c;
        }
    }
    moveTo(row, col);
    return col;
}

bool TerminalOutput::shift(const char* one, const char* many, int count) {
    if (count <= 0 || row_ < 0)
        return false;
    if (count == 1 && one)
        append(one);
    else if (many)
        append(terminfo::Format(many, count));
    else if (one)
        for (int i = 0; i < count; ++i)
            append(one);
    else
        return false;
    return true;
}

bool TerminalOutput::insertCells(int count) {
    return shift(ich1_, ich_, count);
}

bool TerminalOutput::deleteCells(int count) {
    return shift(dch1_, dch_, count);
}

const std::string& TerminalOutput::colorSequence(bool background, int index) {
    std::string& seq = (background ? bgSeq_ : fgSeq_)[static_cast<std::size_t>(index & 0xFF)];
    const char* cap = background ? setab_ : setaf_;
    if (seq.empty() && cap) {
        std::string saved;
        saved.swap(out_);
        append(terminfo::Format(cap, index));
        seq.swap(out_);
        out_.swap(saved);
    }
    return seq;
}

void TerminalOutput::setPen(const Pen& want, bool useColors) {
    if (penKnown_ && want == pen_ && (!useColors || colorsKnown_))
        return;
    const TerminalColors& w = want.colors;
    const TerminalColors& c = pen_.colors;
    if (!penKnown_ || (c.bold && !w.bold) || (c.reverse && !w.reverse) ||
        (pen_.underline && !want.underline)) {
        // Attributes only turn off all together; the colours may go with them.
        resetPen();
    }
    if (want.lineDrawing && lineDrawing_ != 1) {
        append(smacs_);
        lineDrawing_ = 1;
    } else if (!want.lineDrawing && lineDrawing_ != 0) {
        append(rmacs_);
        lineDrawing_ = 0;
    }
    if (w.bold && !pen_.colors.bold)
        append(bold_);
    if (w.reverse && !pen_.colors.reverse)
        append(rev_);
    if (want.underline && !pen_.underline)
        append(smul_);
    if (useColors) {
        bool fgSame = colorsKnown_ && w.fg == c.fg;
        bool bgSame = colorsKnown_ && w.bg == c.bg;
        if ((!fgSame && w.fg < 0) || (!bgSame && w.bg < 0)) {
            append(op_);
            fgSame = w.fg < 0;
            bgSame = w.bg < 0;
        }
        if (!fgSame)
            out_ += colorSequence(false, w.fg);
        if (!bgSame)
            out_ += colorSequence(true, w.bg);
        colorsKnown_ = true;
    }
    pen_ = want;
}

void TerminalOutput::put(char32_t ch, int cells, int cols) {
    if (ch < 0x80)
        out_.push_back(static_cast<char>(ch));
    else
        AppendUtf8(out_, ch);
    advance(cells, cols);
}

void TerminalOutput::putBytes(std::string_view bytes, int cells, int cols) {
    out_ += bytes;
    advance(cells, cols);
}

void TerminalOutput::advance(int cells, int cols) {
    col_ += cells;
    if (col_ >= cols)
        row_ = -1; // at the margin: terminals differ on where the cursor stands
}

// sgr0: every attribute off, the colours as the terminal's own.
void TerminalOutput::resetPen() {
    append(sgr0_);
    pen_ = Pen{};
    penKnown_ = true;
    colorsKnown_ = false;
    if (sgr0EndsLineDrawing_)
        lineDrawing_ = 0;
}

void TerminalOutput::showCursor(bool visible) {
    if (cursorShown_ == static_cast<int>(visible))
        return;
    append(visible ? cnorm_ : civis_);
    cursorShown_ = visible;
}

void TerminalOutput::clearScreen() {
    if (sgr0_)
        resetPen();
    append(clear_);
    row_ = 0;
    col_ = 0;
}

void TerminalOutput::setUp(int rows, bool useColors) {
    append(terminfo::String("smcup"));
    if (const char* csr = terminfo::String("csr"); csr && rows > 0)
        append(terminfo::Format(csr, 0, rows - 1));
    append(terminfo::String("rmir"));
    append(terminfo::String("smam"));
    // Some terminals take the line-drawing set only once it is enabled.
    if (smacs_ && rmacs_)
        append(terminfo::String("enacs"));
    if (useColors)
        append(op_);
    clearScreen();
}

void TerminalOutput::tearDown(int rows, bool useColors, const std::string& back) {
    append(sgr0_);
    append(rmacs_);
    append(cnorm_);
    if (useColors)
        append(op_);
    forget();
    if (rows > 0)
        moveTo(rows - 1, 0);
    append(terminfo::String("el"));
    out_ += back;
    append(terminfo::String("rmcup"));
    out_.push_back('\r');
}

std::string TerminalOutput::savedAt(int row, int col) {
    if (!cup_ || !sc_)
        return {};
    return sequence(cup_, row, col) + sequence(sc_, -1);
}

std::string TerminalOutput::take() {
    left_ = {};
    std::string bytes;
    bytes.swap(out_);
    return bytes;
}

void TerminalOutput::bell() {
    append(bel_ ? bel_ : "\a");
}

void TerminalOutput::useTabs(bool kept) {
    // Tabs that only move the cursor (not those of a terminal that erases with them), to stops
    // every tabWidth_ columns as the terminal starts with.
    tabsMove_ = kept && ht_ && tabWidth_ > 0 && !terminfo::Flag("xt");
}

void TerminalOutput::saveCursor(bool allowed) {
    savesCursor_ = allowed && sc_ && rc_;
    if (!savesCursor_)
        left_ = {};
}

void TerminalOutput::forget() {
    left_ = {};
    row_ = -1;
    penKnown_ = false;
    colorsKnown_ = false;
    if (lineDrawing_ != 0)
        lineDrawing_ = -1;
    cursorShown_ = -1;
}

bool TerminalOutput::flush() {
    left_ = {};
    bool whole = !writer_ || writer_->write(out_.data(), out_.size(), kStallMs);
    out_.clear();
    if (!whole)
        forget();
    return whole;
}

} // namespace platform::display
