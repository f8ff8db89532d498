#pragma once

#include "display/canvas.h"
#include "display/color_scheme.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::display {

// The colours of a control, resolved by USER from its state and the colour scheme: the
// text (grayed when the control is disabled), the window behind it, a selection's or the
// focus's highlight, a button's face, shadow and outline.
struct Roles {
    Color text = Color::Black;
    Color buttonText = Color::Black;
    Color window = Color::White;
    Color highlightText = Color::White;
    Color highlight = Color::DarkBlue;
    Color face = Color::LightGray;
    Color shadow = Color::DarkGray;
    Color frame = Color::Black;
};

// How a window's non-client area looks; rectangles are window-local pixels.
struct FrameLook {
    RECT window{};       // 0, 0, width, height
    RECT caption{};      // empty when the window has no caption
    RECT menuBar{};      // empty when the window has no menu bar
    RECT vscroll{};      // empty without WS_VSCROLL
    RECT hscroll{};      // empty without WS_HSCROLL
    bool border = false; // WS_BORDER (a single line)
    bool thickFrame = false;
    bool dialogFrame = false;
    bool active = false;
    RECT sysBox{}; // the caption's boxes, as USER placed them (empty: none)
    RECT minBox{};
    RECT maxBox{};
    bool maximized = false;
    Color captionText = Color::White; // active or inactive, as USER resolved them
    Color captionBack = Color::DarkBlue;
    Color borderBand = Color::LightGray; // a frame's band, active or inactive
    bool childWindow = false;
    std::string_view title; // CP932
};

// A scroll bar and its parts along it, as platform/user placed them: arrows, the track
// before and after the thumb, the thumb (empty parts are not there; without a thumb the
// whole track is pageUp).
// The caption between its boxes, where the title goes.
inline RECT TitleArea(const FrameLook& f) {
    RECT r = f.caption;
    if (!RectEmpty(f.sysBox))
        r.left = f.sysBox.right;
    if (!RectEmpty(f.minBox))
        r.right = f.minBox.left;
    else if (!RectEmpty(f.maxBox))
        r.right = f.maxBox.left;
    return r;
}

struct ScrollLook {
    RECT rect{};
    bool vertical = true;
    bool enabled = true;
    RECT lineUp{};
    RECT pageUp{};
    RECT thumb{};
    RECT pageDown{};
    RECT lineDown{};
};

// A single-line edit control: text is the visible part (from the first shown
// character), the selection is in bytes of it (empty: nothing highlighted).
struct EditLook {
    RECT rect{}; // the client area
    int textTop = 0;
    std::string_view text; // CP932
    int selStart = 0;
    int selEnd = 0;
    // The part of text an input method is composing, underlined ([start, end) in bytes).
    int compositionStart = 0;
    int compositionEnd = 0;
    bool enabled = true;
    Roles roles;
};

// One entry of a menu bar or a popup; rect is its row (popup) or its box (bar).
struct MenuItemLook {
    enum class Kind { Text, SysBox, RestoreBox };
    Kind kind = Kind::Text;
    RECT rect{};
    std::string_view text;        // CP932 as shown (markers removed)
    int mnemonicByte = -1;        // underlined character, -1 for none
    std::string_view accelerator; // right-aligned in a popup
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    bool selected = false;
    bool popup = false;      // opens a cascading popup
    Color fg = Color::Black; // the text and its background, as USER resolved them
    Color bg = Color::White;
};

// A list box: the visible items from the first shown one, row by row; the
// selected and the caret row as indexes into items (-1: none).
struct ListLook {
    RECT rect{}; // the client area
    int itemHeight = 16;
    std::span<const std::string_view> items; // CP932
    int selected = -1;
    int caret = -1;
    bool focused = false;
    bool enabled = true;
    Roles roles;
};

// A button; text is its label without markers, mnemonicByte the index in it of
// the underlined character (-1: none).
struct ButtonLook {
    enum class Kind { Push, DefaultPush, CheckBox, RadioButton, GroupBox };
    RECT rect{}; // the client area
    Kind kind = Kind::Push;
    std::string_view text; // CP932
    int mnemonicByte = -1;
    int check = 0; // 0, 1, or 2 for the grayed state of a three-state box
    bool pushed = false;
    bool focused = false;
    bool enabled = true;
    Roles roles;
};

// A static text: one line aligned in its rectangle (SS_LEFT, SS_CENTER, SS_RIGHT).
struct LabelLook {
    RECT rect{};
    std::string_view text; // CP932
    int mnemonicByte = -1;
    int align = 0;
    bool enabled = true;
    Roles roles;
};

// How a popup menu is laid out, in pixels: the room around its rows (the
// shadow included on the right and at the bottom), the row heights, and across
// a row the check mark's room, the gap before an accelerator and the space after.
struct PopupMetrics {
    int left = 8;
    int top = 16;
    int right = 16;
    int bottom = 32;
    int rowHeight = 16;
    int separatorHeight = 16;
    int indent = 16;
    int accelGap = 16;
    int trail = 8;
};

// A picture in the sixteen colours: palette indexes, top row first; pixels the
// mask marks are left as they are (no mask: all opaque).
struct PictureLook {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> pixels;
    const std::vector<bool>* transparent = nullptr;
};

// The look of every element, one theme per kind of surface (cells, pixels).
// Behaviour lives in platform/user; this only draws.
class Theme {
public:
    virtual ~Theme() = default;

    // The colour of a COLOR_* index: the default scheme unless a theme has its own.
    virtual Color sysColor(int index) const { return DefaultSchemeColor(index); }
    virtual void drawFrame(const Canvas& c, const FrameLook& f) = 0;
    virtual void drawScrollBar(const Canvas& c, const ScrollLook& s) = 0;
    virtual void drawEdit(const Canvas& c, const EditLook& e) = 0;
    virtual void drawButton(const Canvas& c, const ButtonLook& b) = 0;
    virtual void drawLabel(const Canvas& c, const LabelLook& l) = 0;
    virtual void drawList(const Canvas& c, const ListLook& l) = 0;
    // One entry of a menu bar, on its background (USER filled the bar and the entry).
    virtual void drawMenuBarItem(const Canvas& c, const MenuItemLook& item) = 0;
    // box: the popup's whole rectangle, its last column and row are the shadow.
    virtual void drawMenuPopup(const Canvas& c, const RECT& box,
                               std::span<const MenuItemLook> items) = 0;
    virtual PopupMetrics popupMetrics() const { return {}; }
    // Pictures pixel for pixel, where the surface can show them; false: not
    // drawn, the caller draws its own approximation.
    virtual bool drawPicture(const Canvas& c, int x, int y, const PictureLook& p) {
        (void)c, (void)x, (void)y, (void)p;
        return false;
    }
};

// What every theme draws, declared once for the themes' own classes.
#define THEME_PARTS                                                                                \
    void drawFrame(const Canvas& c, const FrameLook& f) override;                                  \
    void drawScrollBar(const Canvas& c, const ScrollLook& s) override;                             \
    void drawEdit(const Canvas& c, const EditLook& e) override;                                    \
    void drawButton(const Canvas& c, const ButtonLook& b) override;                                \
    void drawLabel(const Canvas& c, const LabelLook& l) override;                                  \
    void drawList(const Canvas& c, const ListLook& l) override;                                    \
    void drawMenuBarItem(const Canvas& c, const MenuItemLook& item) override;                      \
    void drawMenuPopup(const Canvas& c, const RECT& box, std::span<const MenuItemLook> items)      \
        override;

} // namespace platform::display
