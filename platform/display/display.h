#pragma once

#include "display/input.h"
#include "display/screen_overlay.h"
#include "display/surface.h"
#include "kernel/cursor_image.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::display {

class Theme;

// The mouse pointer shows a cursor's picture.
using PointerImage = resources::CursorImage;

// System metrics in pixels; on a cell display every value is whole cells.
struct Metrics {
    int cxBorder = 8;   // WS_BORDER, left and right
    int cyBorder = 16;  // WS_BORDER, top and bottom
    int cxFrame = 8;    // WS_THICKFRAME and DS_MODALFRAME
    int cyFrame = 16;
    int cyCaption = 16; // the caption bar
    int cyMenu = 16;    // one menu bar line
    int cxVScroll = 8;
    int cyHScroll = 16;
    int cxIcon = 32;
    int cyIcon = 32;
    int cxSize = 24;    // caption buttons
    int cySize = 16;
    int cxChildBorder = 0; // WS_BORDER of a control (a child without caption or frame)
    int cyChildBorder = 0;
    // Window sizes the platform chooses itself are whole multiples of this grid
    // (the character cell on a cell display).
    int gridX = 8;
    int gridY = 16;
    // On a cell display the caption takes the place of the top frame line.
    bool captionInTopFrame = true;
    // Moving and sizing drag an outline, and the window takes its place on release
    // (the pixel look); otherwise the window itself follows.
    bool trackOutline = false;
};

enum class CursorShape { Arrow, IBeam, Wait, Cross, Size, SizeNWSE, SizeNESW, SizeWE, SizeNS };

// One display backend: headless, terminal or graphical.
class Display {
public:
    virtual ~Display() = default;

    virtual Surface& surface() = 0;
    virtual Theme& theme() = 0;
    virtual const Metrics& metrics() const = 0;

    // Pushes what changed on the surface to the device.
    virtual void present() = 0;
    // Waits up to timeoutMs (negative: forever) for input from the host.
    virtual std::optional<InputEvent> waitInput(int timeoutMs) = 0;
    virtual void beep() = 0;
    // The mouse pointer: its kind (a terminal shows only Wait, as its busy sign)
    // and its picture (nullptr: no pointer shown). Pictures are never freed, so a
    // display may keep what it made of one.
    virtual void setPointer(CursorShape shape, const PointerImage* picture) = 0;
    // The text caret (the terminal cursor), in screen pixels.
    virtual void setCaret(bool visible, POINT pt) = 0;
    // The outline of a window being moved or sized, in screen pixels, shown only within
    // clip (nothing: none), where metrics().trackOutline asks for one.
    virtual void setTrackingOutline(std::optional<RECT> outline, const RECT& clip) {
        (void)outline;
        (void)clip;
    }
    // The icon of a minimised window being dragged (nothing: none), where
    // metrics().trackOutline asks for an outline.
    virtual void setDraggedPicture(std::optional<DraggedPicture> picture) { (void)picture; }
    // The screen as UTF-8 text, one line per cell row.
    virtual std::string screenText() const = 0;
    // The host's clipboard as CP932 text, where the display has one (nothing:
    // the platform keeps its own).
    virtual std::optional<std::string> hostClipboardText() { return std::nullopt; }
    virtual void setHostClipboardText(const std::string& cp932) { (void)cp932; }
};

// The display the platform draws on; the headless one until a backend is set.
Display& ActiveDisplay();
void SetActiveDisplay(std::unique_ptr<Display> display);

} // namespace platform::display
