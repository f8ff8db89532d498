#include "gdi/dc.h"

#include "display/cp932_text.h"
#include "display/label.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::gdi {

namespace {

constexpr int kCell = 8;
constexpr int kLineHeight = 16;
constexpr int kTabCells = 8;

// One line to draw, with its mnemonic (a byte index into text) if it has one.
struct Line {
    std::string text;
    int mnemonic = -1;
};

// Splits at CR LF, CR or LF.
std::vector<Line> HardLines(const std::string& text, int mnemonic) {
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0;; ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            Line line{text.substr(start, i - start), -1};
            if (mnemonic >= static_cast<int>(start) && mnemonic < static_cast<int>(i))
                line.mnemonic = mnemonic - static_cast<int>(start);
            lines.push_back(std::move(line));
            if (i == text.size())
                break;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    return lines;
}

Line ExpandTabs(const Line& in) {
    Line out;
    int cells = 0;
    for (const display::TextChar& c : display::SplitCp932(in.text)) {
        if (c.offset == in.mnemonic)
            out.mnemonic = static_cast<int>(out.text.size());
        if (in.text[c.offset] == '\t') {
            int n = kTabCells - cells % kTabCells;
            out.text.append(static_cast<std::size_t>(n), ' ');
            cells += n;
        } else {
            out.text.append(in.text, c.offset, c.bytes);
            cells += c.cells;
        }
    }
    return out;
}

// A word (a run of single-byte characters), one double-byte character, or a
// run of blanks: lines break only between units.
struct Unit {
    int begin = 0; // bytes [begin, end)
    int end = 0;
    int cells = 0;
    bool blank = false;
};

// Closing punctuation never starts a line (。、，．・：；？！ー）］｝」』】 and the
// half-width 。「」、): it stays with the character before it.
bool NoLineStart(const std::string& text, const display::TextChar& c) {
    auto b0 = static_cast<unsigned char>(text[c.offset]);
    if (c.bytes == 1)
        return b0 == 0xA1 || b0 == 0xA3 || b0 == 0xA4;
    auto b1 = static_cast<unsigned char>(text[c.offset + 1]);
    return b0 == 0x81 && ((b1 >= 0x41 && b1 <= 0x49) || b1 == 0x5B || b1 == 0x6A || b1 == 0x6E ||
                          b1 == 0x70 || b1 == 0x76 || b1 == 0x78 || b1 == 0x7A);
}

std::vector<Unit> Units(const std::string& text) {
    std::vector<Unit> units;
    bool open = false; // the last unit can still grow
    for (const display::TextChar& c : display::SplitCp932(text)) {
        bool blank = text[c.offset] == ' ';
        bool wide = c.bytes == 2;
        if (!units.empty() && !units.back().blank && NoLineStart(text, c)) {
            units.back().end = c.offset + c.bytes;
            units.back().cells += c.cells;
            open = false;
            continue;
        }
        if (open && !wide && units.back().blank == blank) {
            units.back().end = c.offset + c.bytes;
            units.back().cells += c.cells;
            continue;
        }
        units.push_back(Unit{c.offset, c.offset + c.bytes, c.cells, blank});
        open = !wide;
    }
    return units;
}

// Breaks a line at blanks and around double-byte characters so that it fits in
// maxCells where it can; a word longer than that stands alone and is cut by
// the clip. The blanks at a break are dropped.
void WrapLine(const Line& in, int maxCells, std::vector<Line>& out) {
    std::vector<Unit> units = Units(in.text);
    if (units.empty()) {
        out.push_back(in);
        return;
    }
    auto emit = [&](int begin, int end) {
        Line line{in.text.substr(begin, end - begin), -1};
        if (in.mnemonic >= begin && in.mnemonic < end)
            line.mnemonic = in.mnemonic - begin;
        out.push_back(std::move(line));
    };
    int begin = units[0].begin;
    int end = units[0].end;
    int cells = units[0].cells; // a leading run of blanks indents the first line
    int pending = 0;            // blanks between the line so far and the next word
    for (std::size_t i = 1; i < units.size(); ++i) {
        const Unit& u = units[i];
        if (u.blank) {
            pending += u.cells;
            continue;
        }
        if (cells + pending + u.cells > maxCells) {
            emit(begin, end);
            begin = u.begin;
            cells = 0;
        } else {
            cells += pending;
        }
        end = u.end;
        cells += u.cells;
        pending = 0;
    }
    emit(begin, end);
}

int CellsBefore(const std::string& text, int byte) {
    return display::TextCells(std::string_view(text).substr(0, static_cast<std::size_t>(byte)));
}

// Width of the character that starts at byte.
int CharCellsAt(const std::string& text, int byte) {
    auto chars = display::SplitCp932(std::string_view(text).substr(static_cast<std::size_t>(byte)));
    return chars.empty() ? 0 : chars.front().cells;
}

// Lays out the text as the flags ask; draws it unless DT_CALCRECT.
int DrawTextOn(DeviceContext& dc, std::string_view source, RECT& rect, UINT format) {
    std::string text(source);
    int mnemonic = -1;
    if (!(format & DT_NOPREFIX)) {
        display::Label label = display::ParseLabel(source);
        text = std::move(label.text);
        mnemonic = label.mnemonicByte;
    }

    bool single = (format & DT_SINGLELINE) != 0;
    std::vector<Line> lines =
        single ? std::vector<Line>{Line{text, mnemonic}} : HardLines(text, mnemonic);
    if (format & DT_EXPANDTABS)
        for (Line& line : lines)
            line = ExpandTabs(line);
    int width = rect.right - rect.left;
    if ((format & DT_WORDBREAK) && !single) {
        std::vector<Line> wrapped;
        for (const Line& line : lines)
            WrapLine(line, width / kCell, wrapped);
        lines.swap(wrapped);
    }

    int height = static_cast<int>(lines.size()) * kLineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, display::TextCells(line.text) * kCell);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }

    display::Canvas canvas = (format & DT_NOCLIP) ? dc.canvas : dc.canvas.clippedTo(rect);
    int y = rect.top;
    if (single && (format & DT_VCENTER))
        y = rect.top + (rect.bottom - rect.top - kLineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect.bottom - kLineHeight;
    display::Color fg = NearestColor(dc.textColor);
    display::Color bg = NearestColor(dc.bkColor);
    for (const Line& line : lines) {
        int lineWidth = display::TextCells(line.text) * kCell;
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (width - lineWidth) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - lineWidth;
        canvas.text(x, y, line.text, fg, bg, dc.bkMode == OPAQUE);
        if (line.mnemonic >= 0) {
            int at = x + CellsBefore(line.text, line.mnemonic) * kCell;
            int cells = CharCellsAt(line.text, line.mnemonic);
            canvas.underline(RECT{at, y, at + cells * kCell, y + kLineHeight});
        }
        y += kLineHeight;
    }
    return height;
}

} // namespace

} // namespace platform::gdi

extern "C" {

int WINAPI DrawText(HDC hDC, LPCSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
    auto* dc = platform::gdi::FromHandle(hDC);
    if (!dc || !lpString || !lpRect)
        return 0;
    std::size_t length = nCount < 0 ? std::strlen(lpString) : static_cast<std::size_t>(nCount);
    if (length == 0) {
        if (uFormat & DT_CALCRECT) {
            lpRect->right = lpRect->left;
            lpRect->bottom = lpRect->top;
        }
        return 0;
    }
    return platform::gdi::DrawTextOn(*dc, std::string_view(lpString, length), *lpRect, uFormat);
}

} // extern "C"
