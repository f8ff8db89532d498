#include "user/message_trace.h"

#include "user/window.h"

#include "kernel/module.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform::user {
namespace {

// Names of the messages the platform knows, by number.
constexpr std::pair<UINT, const char*> kNames[] = {
    {0x0000, "WM_NULL"},           {0x0001, "WM_CREATE"},
    {0x0002, "WM_DESTROY"},        {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"},           {0x0006, "WM_ACTIVATE"},
    {0x0007, "WM_SETFOCUS"},       {0x0008, "WM_KILLFOCUS"},
    {0x000A, "WM_ENABLE"},         {0x000B, "WM_SETREDRAW"},
    {0x000C, "WM_SETTEXT"},        {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"},  {0x000F, "WM_PAINT"},
    {0x0010, "WM_CLOSE"},          {0x0011, "WM_QUERYENDSESSION"},
    {0x0012, "WM_QUIT"},           {0x0013, "WM_QUERYOPEN"},
    {0x0014, "WM_ERASEBKGND"},     {0x0015, "WM_SYSCOLORCHANGE"},
    {0x0016, "WM_ENDSESSION"},     {0x0018, "WM_SHOWWINDOW"},
    {0x0019, "WM_CTLCOLOR"},       {0x001C, "WM_ACTIVATEAPP"},
    {0x001F, "WM_CANCELMODE"},     {0x0020, "WM_SETCURSOR"},
    {0x0021, "WM_MOUSEACTIVATE"},  {0x0022, "WM_CHILDACTIVATE"},
    {0x0024, "WM_GETMINMAXINFO"},  {0x0026, "WM_PAINTICON"},
    {0x0027, "WM_ICONERASEBKGND"}, {0x0028, "WM_NEXTDLGCTL"},
    {0x0030, "WM_SETFONT"},        {0x0031, "WM_GETFONT"},
    {0x0037, "WM_QUERYDRAGICON"},  {0x0081, "WM_NCCREATE"},
    {0x0082, "WM_NCDESTROY"},      {0x0083, "WM_NCCALCSIZE"},
    {0x0084, "WM_NCHITTEST"},      {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"},     {0x0087, "WM_GETDLGCODE"},
    {0x00A0, "WM_NCMOUSEMOVE"},    {0x00A1, "WM_NCLBUTTONDOWN"},
    {0x00A2, "WM_NCLBUTTONUP"},    {0x00A3, "WM_NCLBUTTONDBLCLK"},
    {0x00A4, "WM_NCRBUTTONDOWN"},  {0x00A5, "WM_NCRBUTTONUP"},
    {0x0100, "WM_KEYFIRST"},       {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"},           {0x0103, "WM_DEADCHAR"},
    {0x0104, "WM_SYSKEYDOWN"},     {0x0105, "WM_SYSKEYUP"},
    {0x0106, "WM_SYSCHAR"},        {0x0107, "WM_SYSDEADCHAR"},
    {0x0108, "WM_KEYLAST"},        {0x0110, "WM_INITDIALOG"},
    {0x0111, "WM_COMMAND"},        {0x0112, "WM_SYSCOMMAND"},
    {0x0113, "WM_TIMER"},          {0x0114, "WM_HSCROLL"},
    {0x0115, "WM_VSCROLL"},        {0x0116, "WM_INITMENU"},
    {0x0117, "WM_INITMENUPOPUP"},  {0x011F, "WM_MENUSELECT"},
    {0x0120, "WM_MENUCHAR"},       {0x0121, "WM_ENTERIDLE"},
    {0x0200, "WM_MOUSEFIRST"},     {0x0201, "WM_LBUTTONDOWN"},
    {0x0202, "WM_LBUTTONUP"},      {0x0203, "WM_LBUTTONDBLCLK"},
    {0x0204, "WM_RBUTTONDOWN"},    {0x0205, "WM_RBUTTONUP"},
    {0x0206, "WM_RBUTTONDBLCLK"},  {0x0207, "WM_MBUTTONDOWN"},
    {0x0208, "WM_MBUTTONUP"},      {0x0209, "WM_MBUTTONDBLCLK"},
    {0x020A, "WM_MOUSEWHEEL"},     {0x0210, "WM_PARENTNOTIFY"},
    {0x0220, "WM_MDICREATE"},      {0x0221, "WM_MDIDESTROY"},
    {0x0222, "WM_MDIACTIVATE"},    {0x0223, "WM_MDIRESTORE"},
    {0x0224, "WM_MDINEXT"},        {0x0225, "WM_MDIMAXIMIZE"},
    {0x0226, "WM_MDITILE"},        {0x0227, "WM_MDICASCADE"},
    {0x0228, "WM_MDIICONARRANGE"}, {0x0229, "WM_MDIGETACTIVE"},
    {0x0230, "WM_MDISETMENU"},     {0x0300, "WM_CUT"},
    {0x0301, "WM_COPY"},           {0x0302, "WM_PASTE"},
    {0x0303, "WM_CLEAR"},          {0x0304, "WM_UNDO"},
};

const char* MessageName(UINT msg) {
    for (const auto& [number, name] : kNames)
        if (number == msg)
            return name;
    return nullptr;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

using TraceHandle = std::unique_ptr<std::FILE, FileCloser>;

// The trace file, opened on first use when the program's setting TRACE names "messages".
TraceHandle& Trace() {
    static TraceHandle file = [] {
        const char* what = module::Setting("TRACE");
        if (!what || std::string_view(what).find("messages") == std::string_view::npos)
            return TraceHandle();
        const char* name = module::Setting("TRACE_FILE");
        std::string fallback = std::string(module::ShortName()) + "-trace.log";
        return TraceHandle(std::fopen(name ? name : fallback.c_str(), "w"));
    }();
    return file;
}

std::FILE* TraceFile() {
    return Trace().get();
}

int& Depth() {
    static int depth = 0;
    return depth;
}

} // namespace

void SetMessageTraceFile(const char* path) {
    Trace().reset(path ? std::fopen(path, "w") : nullptr);
}

bool TracingMessages() {
    return TraceFile() != nullptr;
}

LRESULT TraceCall(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::FILE* f = TraceFile();
    const Window* w = Find(hwnd);
    std::string cls = w && w->cls ? w->cls->name : std::string("?");
    ++Depth();
    LRESULT result = proc(hwnd, msg, wParam, lParam);
    --Depth();
    // Written when the procedure returns, indented by how deep the call was nested.
    const char* name = MessageName(msg);
    char number[16];
    std::snprintf(number, sizeof number, "0x%04X", msg);
    std::fprintf(f, "%*s%04X %-10s %-18s wParam=%04X lParam=%08lX result=%ld\n", Depth() * 2, "",
                 hwnd, cls.c_str(), name ? name : number, wParam,
                 static_cast<unsigned long>(static_cast<DWORD>(lParam)), static_cast<long>(result));
    std::fflush(f);
    return result;
}

} // namespace platform::user
