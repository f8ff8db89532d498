#pragma once

#include "display/palette_map.h"

#include <array>
#include <string>
#include <string_view>

namespace platform::display {

class TerminalWriter;

// The bytes of one frame for the terminal, built with the terminal's own
// (terminfo) sequences and written in one piece by flush(). It keeps what the
// terminal shows now (cursor, attributes, colours), so that a frame holds only
// the changes.
class TerminalOutput {
public:
    // Reads the sequences of the terminal whose description was loaded last (terminfo::Load);
    // frames go through `writer`.
    void start(const TerminalWriter& writer);
    // The terminal set up for full-screen frames of `rows` rows: its own screen (smcup), the
    // whole of it scrolling, characters written over others (not pushing them along), the
    // line-drawing set enabled, the default colours, a blank page.
    void setUp(int rows, bool useColors);
    // Puts back what setUp and the frames changed: attributes and colours off, the cursor shown
    // at the start of the last row, `back` (see savedAt), the terminal's own screen again.
    void tearDown(int rows, bool useColors, const std::string& back);
    // The bytes that save (row, col) as the terminal's saved cursor position: where a terminal
    // that keeps one such position for its own screen's too (GNU screen) puts the cursor back
    // as its own screen returns. Empty when the terminal cannot.
    std::string savedAt(int row, int col);

    // The look of the characters that follow.
    struct Pen {
        TerminalColors colors;
        bool underline = false;
        bool lineDrawing = false; // the terminal's line-drawing set (smacs)
        bool operator==(const Pen&) const = default;
    };

    // The shortest of the terminal's absolute and relative moves, by tabs where useTabs
    // allows them, back to where the cursor left by restoring it where saveCursor allows that.
    void moveTo(int row, int col);
    // To the cell of first..last in the row that is cheapest to reach; returns its column.
    int moveToAny(int row, int first, int last);
    // Whether the terminal's line settings send tabs as they are (not as spaces): a move right
    // may then go by tabs (terminfo ht, stops every it columns).
    void useTabs(bool kept);
    // Whether the position the terminal saves (sc) is ours to use: only where the display puts
    // back what it held before the end.
    void saveCursor(bool allowed);
    // Whether the terminal inserts and deletes characters in a row (ich/dch): the cells right
    // of the cursor move along, those pushed past the margin are lost, those pulled in blank.
    bool shiftsCells() const { return (ich1_ || ich_) && (dch1_ || dch_); }
    // At the cursor, which stays where it is; false when the terminal cannot.
    bool insertCells(int count);
    bool deleteCells(int count);
    void setPen(const Pen& pen, bool useColors);
    // One character of cells columns at the cursor (UTF-8 of ch); the cursor moves on.
    void put(char32_t ch, int cells, int cols);
    // The same, already in the terminal's character set.
    void putBytes(std::string_view bytes, int cells, int cols);
    // What the terminal's line-drawing set has in place of a letter of the VT100's
    // (terminfo acsc: 'q' a horizontal line, 'l' a top-left corner...), 0 when it lacks it.
    char lineDrawing(char letter) const;
    void showCursor(bool visible);
    // The whole screen blank in the terminal's own colours, the cursor at home.
    void clearScreen();
    void bell();
    void append(const char* bytes);
    bool empty() const { return out_.empty(); }
    // What was built, not written (the buffer starts anew).
    std::string take();
    // Writes what was built (one write() unless the terminal takes less), then starts anew;
    // false when the terminal did not take it all (it stopped reading, or a signal came while
    // it was waited for): what it shows is then not known.
    bool flush();
    // The cursor may stand anywhere now (after bytes of others).
    void forget();

    // The bottom-right cell cannot be written without scrolling the screen.
    bool lastCellScrolls() const { return lastCellScrolls_; }

private:
    const std::string& colorSequence(bool background, int index);
    // The bytes of a capability with one parameter, padding left out.
    std::string sequence(const char* cap, int n, int m = 0);
    std::string motion(int row, int col);
    bool shift(const char* one, const char* many, int count);
    void advance(int cells, int cols);
    void resetPen();

    const TerminalWriter* writer_ = nullptr;
    std::string out_;
    const char* cup_ = nullptr;
    const char* sgr0_ = nullptr;
    const char* bold_ = nullptr;
    const char* rev_ = nullptr;
    const char* smul_ = nullptr;
    const char* op_ = nullptr;
    const char* setaf_ = nullptr;
    const char* setab_ = nullptr;
    const char* civis_ = nullptr;
    const char* cnorm_ = nullptr;
    const char* clear_ = nullptr;
    const char* bel_ = nullptr;
    const char* cuf_ = nullptr;
    const char* cub_ = nullptr;
    const char* cuf1_ = nullptr;
    const char* cub1_ = nullptr;
    const char* hpa_ = nullptr;
    const char* ich_ = nullptr;
    const char* ich1_ = nullptr;
    const char* dch_ = nullptr;
    const char* dch1_ = nullptr;
    const char* sc_ = nullptr;
    const char* rc_ = nullptr;
    const char* ht_ = nullptr;
    int tabWidth_ = 0;
    bool tabsMove_ = false;
    bool savesCursor_ = false;
    const char* smacs_ = nullptr;
    const char* rmacs_ = nullptr;
    std::array<char, 128> acs_{};
    bool sgr0EndsLineDrawing_ = false;
    bool lastCellScrolls_ = false;
    std::array<std::string, 256> fgSeq_;
    std::array<std::string, 256> bgSeq_;

    // What the terminal shows now; row -1 when the cursor's place is not known.
    int row_ = -1;
    int col_ = 0;
    bool penKnown_ = false;
    bool colorsKnown_ = false;
    int lineDrawing_ = 0; // the line-drawing set is on (1), off (0), or may be on (-1)
    Pen pen_;
    int cursorShown_ = -1; // -1 not known

    // Where the cursor stood before its last move, in the frame being built, and the pen then.
    struct Left {
        int row = -1;
        int col = 0;
        std::size_t offset = 0; // where in out_ it stood there
        Pen pen;
        bool penKnown = false;
        bool colorsKnown = false;
        int lineDrawing = 0;
    };
    Left left_;
};

} // namespace platform::display
