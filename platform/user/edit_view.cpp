#include "user/colour_roles.h"
#include "user/caret.h"
#include "user/composition.h"
#include "user/edit_control.h"

#include "user/paint.h"

#include "display/display.h"
#include "display/theme.h"

#include <algorithm>
#include <string>

namespace platform::user::edit {

namespace {

int ClientWidth(const Window& w) {
    return w.client.right - w.client.left;
}

// Room for the text in front of the caret: the caret takes a cell at the end.
int CaretRoom(const Window& w) {
    // A client 100 pixels wide leaves 92, and a very narrow one still leaves one cell.
    return std::max(kSingleWidth, ClientWidth(w) - kSingleWidth);
}

// The bytes from `from` that are at least partly visible in `width` pixels.
std::string_view VisiblePart(std::string_view text, int from, int width) {
    int i = from;
    int px = 0;
    // The test uses the width before the character is added, so one cut by the right edge is
    // included: 20 pixels take three single-byte characters.
    while (i < static_cast<int>(text.size()) && px < width) {
        int n = CharBytesAt(text, i);
        px += n * kSingleWidth;
        i += n;
    }
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(i - from));
}

// What the control shows: its text, or while an input method composes for it, the text
// with the composition in place of the selection.
struct Shown {
    std::string text;
    int compositionStart = 0;
    int compositionEnd = 0;
    int caret = 0; // bytes
    int first = 0; // the first byte in view
};

Shown ShownText(const Window& w, const EditState& st) {
    Shown s;
    const Composition& c = CompositionOf(st.focused ? w.hwnd : 0);
    if (c.text.empty()) {
        s.text = w.text;
        s.caret = st.sel.caret;
        s.first = st.scroll;
        return s;
    }
    const std::string_view text = w.text;
    const auto start = static_cast<std::size_t>(st.sel.start());
    const auto end = static_cast<std::size_t>(st.sel.end());
    s.text = std::string(text.substr(0, start)) + c.text + std::string(text.substr(end));
    s.compositionStart = static_cast<int>(start);
    s.compositionEnd = static_cast<int>(start + c.text.size());
    s.caret = s.compositionStart + c.caret;
    s.first = std::min(st.scroll, s.compositionStart);
    return s;
}

} // namespace

EditState* StateOf(Window& w) {
    return ClassData<EditState>(w);
}

int TextTop(const Window& w) {
    return std::max(0, (w.client.bottom - w.client.top - 16) / 2);
}

void KeepCaretVisible(Window& w, EditState& st) {
    if (!(w.style & ES_AUTOHSCROLL)) {
        st.scroll = 0;
        return;
    }
    const std::string_view text = w.text;
    const int caret = st.sel.caret;
    const int room = CaretRoom(w);
    // The text may have changed since the last call, so the old offset is put back on a boundary.
    // A caret left of the view pulls the view to itself.
    st.scroll = std::min(FloorBoundary(text, st.scroll), caret);
    int ahead = PixelWidth(text.substr(static_cast<std::size_t>(st.scroll),
                                       static_cast<std::size_t>(caret - st.scroll)));
    // Drops characters from the front until the caret fits. With room for 40 pixels and the caret
    // after ten single-byte characters, scroll goes from 0 to 5.
    while (ahead > room && st.scroll < caret) {
        int n = CharBytesAt(text, st.scroll);
        ahead -= n * kSingleWidth;
        st.scroll += n;
    }
    // Scroll back while the rest of the text fits, so no room is wasted at the end.
    int shown = PixelWidth(text.substr(static_cast<std::size_t>(st.scroll)));
    while (st.scroll > 0) {
        int prev = PrevBoundary(text, st.scroll);
        int more = (st.scroll - prev) * kSingleWidth;
        if (shown + more > room)
            break;
        shown += more;
        st.scroll = prev;
    }
}

void ShowCaret(const Window& w, const EditState& st) {
    if (!st.focused)
        return;
    // The composition's own cursor is the caret while an input method composes; where it
    // lies past the control, the caret is not seen.
    const Shown shown = ShownText(w, st);
    const std::string_view text = shown.text;
    int x =
        PixelWidth(text.substr(static_cast<std::size_t>(shown.first),
                               static_cast<std::size_t>(std::max(0, shown.caret - shown.first))));
    PlaceCaret(w.hwnd, POINT{x, TextTop(w)});
}

void HideCaret(const Window& w) {
    RemoveCaret(w.hwnd);
}

void Paint(Window& w, const EditState& st) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(w.hwnd, &ps);
    const Shown all = ShownText(w, st);
    std::string shown(VisiblePart(all.text, all.first, ClientWidth(w)));
    if (w.style & ES_PASSWORD)
        shown.assign(shown.size(), '*');
    display::EditLook look;
    look.rect = RECT{0, 0, ClientWidth(w), w.client.bottom - w.client.top};
    look.textTop = TextTop(w);
    look.text = shown;
    if (all.compositionEnd > all.compositionStart) {
        // The composition is drawn at the caret, underlined; the selection it replaces goes.
        look.compositionStart = all.compositionStart - all.first;
        look.compositionEnd = all.compositionEnd - all.first;
    } else if (st.focused || (w.style & ES_NOHIDESEL)) {
        look.selStart = std::max(0, st.sel.start() - st.scroll);
        look.selEnd = std::max(0, st.sel.end() - st.scroll);
    }
    look.enabled = w.enabled();
    look.roles = ControlRoles(look.enabled);
    display::ActiveDisplay().theme().drawEdit(PaintCanvas(hdc), look);
    EndPaint(w.hwnd, &ps);
    ShowCaret(w, st);
}

int PositionAt(const Window& w, const EditState& st, int x) {
    const std::string_view text = w.text;
    // Left of the client, the answer is the character before the view, so a drag there can move
    // the caret out of view one character at a time.
    if (x < 0 && (w.style & ES_AUTOHSCROLL))
        return PrevBoundary(text, st.scroll);
    return st.scroll + BoundaryAtPixel(text.substr(static_cast<std::size_t>(st.scroll)), x);
}

void Redraw(Window& w) {
    InvalidateRect(w.hwnd, nullptr, FALSE);
}

} // namespace platform::user::edit
