#pragma once

#include "display/cell_surface.h"
#include "display/cell_theme.h"
#include "display/display.h"
#include "display/glyph_width.h"
#include "display/host_codeset.h"
#include "display/input_decoder.h"
#include "display/terminal/terminal_output.h"
#include "display/palette_map.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

class TerminalSignals;
struct TerminalScreen;

// The cell display in a real terminal, drawn with the sequences its terminfo description
// gives: the desktop is the whole terminal, input comes from the terminal's bytes.
class TerminalDisplay : public Display {
public:
    // Nothing when standard input and output cannot drive a terminal; refusal then says
    // why when the locale's character set is one the platform cannot write.
    static std::unique_ptr<TerminalDisplay> open(std::string* refusal = nullptr);
    TerminalDisplay(); // not started: use open()
    ~TerminalDisplay() override;

    Surface& surface() override { return surface_; }
    Theme& theme() override { return theme_; }
    const Metrics& metrics() const override { return metrics_; }

    void present() override;
    std::optional<InputEvent> waitInput(int timeoutMs) override;
    void beep() override;
    void setPointer(CursorShape shape, const PointerImage* picture) override;
    void setCaret(bool visible, POINT pt) override;
    std::string screenText() const override { return surface_.toText(); }

    // Below this the desktop or the largest box does not fit (the song chooser is 80 cells
    // wide, the save-as dialog 20 rows high under the menu bar): a notice shows instead.
    static constexpr int kMinCols = 80;
    static constexpr int kMinRows = 24;

private:
    bool start();
    std::optional<InputEvent> nextSignal();
    std::optional<InputEvent> resized();
    bool readInput(int waitMs);
    void drawRow(int row);
    int shownRun(int col, int row, int end) const;
    void shiftRow(int row, int begin, int end);
    void forgetShown();
    void drawAllAnew();
    void drawCell(int col, int row, char32_t ch, bool wide, const Cell& look);
    void askWidths();
    void askShellCursor();
    void keepShellCursor();
    bool widthsAsked() const;
    bool takeCursorReports();
    int encode(char32_t ch, std::string& bytes);
    void standIn(char32_t ch, const Cell& look, TerminalOutput::Pen& pen, std::string& bytes);
    void drawBusySign();
    void drawNotice();
    void placeCursor();
    void startAfresh();
    void send();
    bool tooSmall() const { return termCols_ < kMinCols || termRows_ < kMinRows; }

    CellSurface surface_;
    // What the terminal shows, cell by cell, as last drawn: a frame writes only the cells of
    // its dirty spans that differ (a cell whose ch is 0 is not known).
    bool framePresented_ = false; // a frame was written since the start
    std::vector<Cell> shown_;
    Metrics metrics_;
    CellTheme theme_;
    InputDecoder decoder_;
    std::deque<InputEvent> pending_;
    std::unique_ptr<TerminalSignals> signals_;
    std::unique_ptr<TerminalScreen> screen_;
    std::unique_ptr<TerminalOutput> out_; // the bytes of the frame being built
    std::unique_ptr<HostCodeset> codeset_;
    AmbiguousWidth ambiguous_ = AmbiguousWidth::Narrow;
    bool lineDrawingWide_ = false;
    // The cursor position questions not answered yet, in the order asked: where the shell
    // left the cursor (asked before the terminal's own screen), and the widths.
    enum class Question { ShellCursor, Ambiguous, LineDrawing };
    std::deque<Question> asked_;
    int shellRow_ = -1; // where the shell left the cursor (0-based), -1 when not known
    int shellCol_ = 0;
    ColorDepth depth_ = ColorDepth::None;
    int termCols_ = 0;
    int termRows_ = 0;
    bool lost_ = false; // the terminal went away: draw nothing more
    bool noticeShown_ = false;
    bool caretVisible_ = false;
    POINT caret_{0, 0};
    bool caretMoved_ = true;
    CursorShape shape_ = CursorShape::Arrow;
    bool signShown_ = false;
    bool signChanged_ = false; // the sign is to go with the next frame
    bool cleared_ = false;     // the next frame starts from a cleared screen
    bool behind_ = false;      // a frame did not reach the terminal whole
    std::string enter_;        // what sets the terminal up for us again after a stop
};

} // namespace platform::display
