/*
 * Moves text between the edit control and the clipboard as CF_TEXT. Copying builds a global memory
 * block before opening the clipboard, and pasting hands the text to InsertText, so limits and undo
 * work as for typing.
 */
#include "user/edit_control.h"

#include <cstring>
#include <string>

namespace platform::user::edit {

void Copy(Window& w, const EditState& st) {
    if (st.sel.empty() || (w.style & ES_PASSWORD))
        return;
    std::string_view part =
        std::string_view(w.text).substr(static_cast<std::size_t>(st.sel.start()),
                                        static_cast<std::size_t>(st.sel.end() - st.sel.start()));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(part.size() + 1));
    if (!block) {
        Notify(w.hwnd, EN_ERRSPACE);
        return;
    }
    char* p = static_cast<char*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return;
    }
    std::memcpy(p, part.data(), part.size());
    p[part.size()] = '\0';
    GlobalUnlock(block);
    if (!OpenClipboard(w.hwnd)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // The clipboard owns the block once this succeeds; until then each failing path has to free
    // it.
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

void Cut(Window& w, EditState& st) {
    // The password test is repeated here, since Copy would quietly do nothing and the text would
    // still be deleted.
    if (st.sel.empty() || (w.style & ES_PASSWORD))
        return;
    Copy(w, st);
    DeleteSelection(w, st);
}

void Paste(Window& w, EditState& st) {
    if (!OpenClipboard(w.hwnd))
        return;
    std::string text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            // The block's size bounds the scan, as another program's text may lack a terminator.
            text.assign(p, strnlen(p, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    // The clipboard is closed before inserting, because the notifications run the parent's code,
    // which may want to open it.
    CloseClipboard();
    InsertText(w, st, text);
}

} // namespace platform::user::edit
