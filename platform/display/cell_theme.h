#pragma once

#include "display/display.h"
#include "display/theme.h"

namespace platform::display {

// The Windows 3.0 default colours on sixteen colours, frames in box-drawing
// characters, one cell per element.
class CellTheme : public Theme {
public:
    explicit CellTheme(const Metrics& metrics = Metrics{}) : metrics_(metrics) {}

    Color sysColor(int index) const override;
    void drawFrame(const Canvas& c, const FrameLook& f) override;
    void drawScrollBar(const Canvas& c, const ScrollLook& s) override;
    void drawEdit(const Canvas& c, const EditLook& e) override;
    void drawButton(const Canvas& c, const ButtonLook& b) override;
    void drawLabel(const Canvas& c, const LabelLook& l) override;
    void drawList(const Canvas& c, const ListLook& l) override;
    void drawMenuBar(const Canvas& c, const RECT& bar, std::span<const MenuItemLook> items) override;
    void drawMenuPopup(const Canvas& c, const RECT& box, std::span<const MenuItemLook> items) override;

private:
    void drawBorder(const Canvas& c, const FrameLook& f) const;
    void drawCaption(const Canvas& c, const FrameLook& f) const;

    Metrics metrics_;
};

// A box of single or double lines, cols x rows cells from (left, top).
void DrawBox(const Canvas& c, int left, int top, int cols, int rows, bool doubleLine, Color fg,
             Color bg);

} // namespace platform::display
