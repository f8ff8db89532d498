#pragma once

#include "display/display.h"
#include "display/host_screen.h"
#include "display/pixel_surface.h"
#include "display/pixel_theme.h"
#include "display/screen_overlay.h"
#include "display/sdl/sdl_keys.h"

#include <deque>
#include <memory>

namespace platform::display {

struct SdlWindow;
struct SdlBeeper;

// The pixel display in a host window through SDL2: the window is the desktop,
// drawn at a whole multiple of the virtual screen's size.
class SdlDisplay : public Display {
public:
    // Nothing when SDL finds no video device.
    static std::unique_ptr<SdlDisplay> open();
    ~SdlDisplay() override;

    Surface& surface() override { return surface_; }
    Theme& theme() override { return theme_; }
    const Metrics& metrics() const override { return metrics_; }

    void present() override;
    std::optional<InputEvent> waitInput(int timeoutMs) override;
    void beep() override;
    void setPointer(CursorShape shape, const PointerImage* picture) override;
    void setCaret(bool visible, POINT pt) override;
    void setTrackingOutline(std::optional<RECT> outline, const RECT& clip) override;
    void setDraggedPicture(std::optional<DraggedPicture> picture) override;
    std::string screenText() const override { return surface_.toText(); }
    std::optional<std::string> hostClipboardText() override;
    void setHostClipboardText(const std::string& cp932) override;

private:
    SdlDisplay();
    bool start();
    void resized(int windowWidth, int windowHeight);

    PixelSurface surface_;
    Metrics metrics_;
    PixelTheme theme_;
    std::unique_ptr<SdlWindow> window_;
    std::deque<InputEvent> pending_;
    int scale_ = 1;
    ScreenOverlay overlay_;
    bool redraw_ = true;
    SdlKeyState keyState_;
    std::unique_ptr<SdlBeeper> beeper_;
    static constexpr int kCaretHeight = 16;
};

} // namespace platform::display
