/*
 * Turns message numbers into readable names and writes a trace line before and after a window
 * procedure call. Numbers below WM_USER are looked up in one common table; from WM_USER up the
 * meaning depends on the window's class, so the class name selects the table. A number without a
 * name is formatted as text, so a trace line has a label either way. TraceCall ties this together
 * around the real call and hands its result back unchanged.
 */
#include "user/message_trace.h"

#include "user/window.h"

#include "kernel/trace.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace platform::user {
namespace {

struct Named {
    UINT number;
    const char* name;
};

// The # operator takes the argument as it is spelled, before macro expansion, so one entry holds
// both the constant's value and its own name.
#define NAMED(message)                                                                             \
    Named {                                                                                        \
        message, #message                                                                          \
    }

// The window messages by their own names: WM_KEYDOWN, not WM_KEYFIRST, which only marks where
// the keys' messages start.
constexpr Named kWindowMessages[] = {
    NAMED(WM_NULL),
    NAMED(WM_CREATE),
    NAMED(WM_DESTROY),
    NAMED(WM_MOVE),
    NAMED(WM_SIZE),
    NAMED(WM_ACTIVATE),
    NAMED(WM_SETFOCUS),
    NAMED(WM_KILLFOCUS),
    NAMED(WM_ENABLE),
    NAMED(WM_SETREDRAW),
    NAMED(WM_SETTEXT),
    NAMED(WM_GETTEXT),
    NAMED(WM_GETTEXTLENGTH),
    NAMED(WM_PAINT),
    NAMED(WM_CLOSE),
    NAMED(WM_QUERYENDSESSION),
    NAMED(WM_QUIT),
    NAMED(WM_QUERYOPEN),
    NAMED(WM_ERASEBKGND),
    NAMED(WM_SYSCOLORCHANGE),
    NAMED(WM_ENDSESSION),
    NAMED(WM_SHOWWINDOW),
    NAMED(WM_CTLCOLOR),
    NAMED(WM_ACTIVATEAPP),
    NAMED(WM_CANCELMODE),
    NAMED(WM_SETCURSOR),
    NAMED(WM_MOUSEACTIVATE),
    NAMED(WM_CHILDACTIVATE),
    NAMED(WM_GETMINMAXINFO),
    NAMED(WM_PAINTICON),
    NAMED(WM_ICONERASEBKGND),
    NAMED(WM_NEXTDLGCTL),
    NAMED(WM_SETFONT),
    NAMED(WM_GETFONT),
    NAMED(WM_QUERYDRAGICON),
    NAMED(WM_NCCREATE),
    NAMED(WM_NCDESTROY),
    NAMED(WM_NCCALCSIZE),
    NAMED(WM_NCHITTEST),
    NAMED(WM_NCPAINT),
    NAMED(WM_NCACTIVATE),
    NAMED(WM_GETDLGCODE),
    NAMED(WM_NCMOUSEMOVE),
    NAMED(WM_NCLBUTTONDOWN),
    NAMED(WM_NCLBUTTONUP),
    NAMED(WM_NCLBUTTONDBLCLK),
    NAMED(WM_NCRBUTTONDOWN),
    NAMED(WM_NCRBUTTONUP),
    NAMED(WM_KEYDOWN),
    NAMED(WM_KEYUP),
    NAMED(WM_CHAR),
    NAMED(WM_DEADCHAR),
    NAMED(WM_SYSKEYDOWN),
    NAMED(WM_SYSKEYUP),
    NAMED(WM_SYSCHAR),
    NAMED(WM_SYSDEADCHAR),
    NAMED(WM_INITDIALOG),
    NAMED(WM_COMMAND),
    NAMED(WM_SYSCOMMAND),
    NAMED(WM_TIMER),
    NAMED(WM_HSCROLL),
    NAMED(WM_VSCROLL),
    NAMED(WM_INITMENU),
    NAMED(WM_INITMENUPOPUP),
    NAMED(WM_MENUSELECT),
    NAMED(WM_MENUCHAR),
    NAMED(WM_ENTERIDLE),
    NAMED(WM_MOUSEMOVE),
    NAMED(WM_LBUTTONDOWN),
    NAMED(WM_LBUTTONUP),
    NAMED(WM_LBUTTONDBLCLK),
    NAMED(WM_RBUTTONDOWN),
    NAMED(WM_RBUTTONUP),
    NAMED(WM_RBUTTONDBLCLK),
    NAMED(WM_MBUTTONDOWN),
    NAMED(WM_MBUTTONUP),
    NAMED(WM_MBUTTONDBLCLK),
    NAMED(WM_MOUSEWHEEL),
    NAMED(WM_PARENTNOTIFY),
    NAMED(WM_MDICREATE),
    NAMED(WM_MDIDESTROY),
    NAMED(WM_MDIACTIVATE),
    NAMED(WM_MDIRESTORE),
    NAMED(WM_MDINEXT),
    NAMED(WM_MDIMAXIMIZE),
    NAMED(WM_MDITILE),
    NAMED(WM_MDICASCADE),
    NAMED(WM_MDIICONARRANGE),
    NAMED(WM_MDIGETACTIVE),
    NAMED(WM_MDISETMENU),
    NAMED(WM_CUT),
    NAMED(WM_COPY),
    NAMED(WM_PASTE),
    NAMED(WM_CLEAR),
    NAMED(WM_UNDO),
};

// Above WM_USER each predefined control names its messages.
constexpr Named kEditMessages[] = {
    NAMED(EM_GETSEL),          NAMED(EM_SETSEL),
    NAMED(EM_GETRECT),         NAMED(EM_SETRECT),
    NAMED(EM_SETRECTNP),       NAMED(EM_SCROLL),
    NAMED(EM_LINESCROLL),      NAMED(EM_GETMODIFY),
    NAMED(EM_SETMODIFY),       NAMED(EM_GETLINECOUNT),
    NAMED(EM_LINEINDEX),       NAMED(EM_SETHANDLE),
    NAMED(EM_GETHANDLE),       NAMED(EM_LINELENGTH),
    NAMED(EM_REPLACESEL),      NAMED(EM_SETFONT),
    NAMED(EM_GETLINE),         NAMED(EM_LIMITTEXT),
    NAMED(EM_CANUNDO),         NAMED(EM_UNDO),
    NAMED(EM_FMTLINES),        NAMED(EM_LINEFROMCHAR),
    NAMED(EM_SETWORDBREAK),    NAMED(EM_SETTABSTOPS),
    NAMED(EM_SETPASSWORDCHAR), NAMED(EM_EMPTYUNDOBUFFER),
};
// Its numbers may coincide with those of another control, so this table is reached only through
// the class name in kControls.
constexpr Named kListBoxMessages[] = {
    NAMED(LB_ADDSTRING),
    NAMED(LB_INSERTSTRING),
    NAMED(LB_DELETESTRING),
    NAMED(LB_RESETCONTENT),
    NAMED(LB_SETSEL),
    NAMED(LB_SETCURSEL),
    NAMED(LB_GETSEL),
    NAMED(LB_GETCURSEL),
    NAMED(LB_GETTEXT),
    NAMED(LB_GETTEXTLEN),
    NAMED(LB_GETCOUNT),
    NAMED(LB_SELECTSTRING),
    NAMED(LB_DIR),
    NAMED(LB_GETTOPINDEX),
    NAMED(LB_FINDSTRING),
    NAMED(LB_GETSELCOUNT),
    NAMED(LB_GETSELITEMS),
    NAMED(LB_SETTABSTOPS),
    NAMED(LB_GETHORIZONTALEXTENT),
    NAMED(LB_SETHORIZONTALEXTENT),
    NAMED(LB_SETCOLUMNWIDTH),
    NAMED(LB_SETTOPINDEX),
    NAMED(LB_GETITEMRECT),
    NAMED(LB_GETITEMDATA),
    NAMED(LB_SETITEMDATA),
    NAMED(LB_SELITEMRANGE),
};
constexpr Named kButtonMessages[] = {
    NAMED(BM_GETCHECK), NAMED(BM_SETCHECK), NAMED(BM_GETSTATE),
    NAMED(BM_SETSTATE), NAMED(BM_SETSTYLE),
};
constexpr Named kStaticMessages[] = {
    NAMED(STM_SETICON),
    NAMED(STM_GETICON),
};

#undef NAMED

// Ties a class to its messages; first and last bound the table as a half-open range, so tables of
// different lengths can share one array.
struct ClassMessages {
    std::string_view className;
    const Named* first;
    const Named* last;
};

// A new control needs its table above and a row here; without the row its messages are shown as
// offsets from WM_USER.
constexpr ClassMessages kControls[] = {
    {"edit", std::begin(kEditMessages), std::end(kEditMessages)},
    {"listbox", std::begin(kListBoxMessages), std::end(kListBoxMessages)},
    {"button", std::begin(kButtonMessages), std::end(kButtonMessages)},
    {"static", std::begin(kStaticMessages), std::end(kStaticMessages)},
};

// Searches from the start, so if two entries had the same number the earlier name would be given.
// Returns null when the number is not listed.
const char* NameIn(const Named* first, const Named* last, UINT msg) {
    for (const Named* n = first; n != last; ++n)
        if (n->number == msg)
            return n->name;
    return nullptr;
}

// Setting bit 0x20 folds ASCII capitals to small letters: E is 0x45 and becomes 0x65, the same as
// e. The folding also merges some punctuation, but the names in kControls are plain letters, and a
// letter matches only its own two cases. Lengths must agree, so "Edit" matches "edit" and "edit2"
// does not.
bool SameClass(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

} // namespace

// The class name may be null: it is not needed below WM_USER, and above that null simply finds no
// name. The names are string literals, so the returned pointer stays valid.
const char* MessageName(UINT msg, const char* className) {
    if (msg < WM_USER)
        return NameIn(std::begin(kWindowMessages), std::end(kWindowMessages), msg);
    for (const ClassMessages& c : kControls)
        if (className && SameClass(c.className, className))
            return NameIn(c.first, c.last, msg);
    return nullptr;
}

// An unnamed number from WM_USER up is shown as a decimal offset, so 0x0405 becomes WM_USER+5; a
// lower one is shown as four hex digits.
std::string MessageLabel(UINT msg, const char* className) {
    if (const char* name = MessageName(msg, className))
        return name;
    // Large enough for the longest case with a 32-bit number: eight characters of prefix, ten
    // digits and the closing zero make 19.
    char number[24];
    if (msg >= WM_USER)
        std::snprintf(number, sizeof number, "WM_USER+%u", msg - WM_USER);
    else
        std::snprintf(number, sizeof number, "0x%04X", msg);
    return number;
}

// TraceCall does not test the channel itself, so asking here first spares the lookup and
// formatting when messages are not traced.
bool TracingMessages() {
    return trace::On(trace::Channel::Messages);
}

LRESULT TraceCall(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Window* w = Find(hwnd);
    // The name is copied because the procedure may destroy the window, and the return line still
    // needs it. For the same reason w must not be used after the call. A window that is not found
    // is shown as "?".
    std::string cls = w && w->cls ? w->cls->name : std::string("?");
    // Holds the text that name points into, so it has to live until the return line is written.
    const std::string label = MessageLabel(msg, cls.c_str());
    const char* name = label.c_str();
    // Going through DWORD keeps lParam at 32 bits: -1 prints as FFFFFFFF even where long is 64
    // bits wide.
    trace::Line(trace::Channel::Messages, "%04X %-12s call   %-18s wParam=%04X lParam=%08lX", hwnd,
                cls.c_str(), name, wParam, static_cast<unsigned long>(static_cast<DWORD>(lParam)));
    LRESULT result;
    {
        // Lives only for this block, so it covers messages traced from within the procedure and is
        // gone before the return line is written.
        trace::Nested inside;
        result = proc(hwnd, msg, wParam, lParam);
    }
    trace::Line(trace::Channel::Messages, "%04X %-12s return %-18s result=%ld", hwnd, cls.c_str(),
                name, static_cast<long>(result));
    return result;
}

} // namespace platform::user
