#pragma once

#include "display/display.h"
#include "display/theme.h"

namespace platform::display {

// The metrics of the pixel display: thin frames, a 20-pixel caption, 8 x 16
// text cells, windows placed to the pixel.
Metrics PixelMetrics();

// The Windows 3.0 look drawn pixel by pixel: grey 3D buttons, captions with
// the system-menu box and the minimise and maximise arrows, scroll bars with
// arrows and thumb.
class PixelTheme : public Theme {
public:
    explicit PixelTheme(const Metrics& metrics = PixelMetrics()) : metrics_(metrics) {}

    THEME_PARTS
    PopupMetrics popupMetrics() const override;
    bool drawPicture(const Canvas& c, int x, int y, const PictureLook& p) override;

private:
    void drawCaption(const Canvas& c, const FrameLook& f) const;

    Metrics metrics_;
};

// Drawing helpers shared by the pixel theme's files (local coordinates).
namespace pixel {
void Frame(const Canvas& c, const RECT& r, Color color, int thickness = 1);
void Raised(const Canvas& c, const RECT& r, Color light, Color shadow, int depth);
// A raised grey box with a black outline (scroll arrows, thumbs, caption boxes).
void BoxButton(const Canvas& c, const RECT& r, bool pushed = false);
enum class Arrow { Up, Down, Left, Right };
// A filled triangle centred in r.
void ArrowMark(const Canvas& c, const RECT& r, Arrow dir, Color color);
// A dotted rectangle (the focus mark).
void Dotted(const Canvas& c, const RECT& r, Color color);
// Text with its mnemonic underlined; returns the advance.
int Label(const Canvas& c, int x, int y, std::string_view text, int mnemonicByte, Color fg,
          Color bg, bool opaque = true);
int TextWidth(std::string_view cp932);
} // namespace pixel

} // namespace platform::display
