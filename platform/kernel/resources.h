#pragma once

// The program's resources: strings, menus, accelerators, icons, cursors and
// dialog templates, read from the module's embedded .res image. Texts come out
// in CP932. LoadString, LoadMenu, LoadAccelerators, LoadIcon and LoadCursor are
// the public API of windows.h; this header adds what the rest of the platform
// needs to use what they return.

#include "kernel/cursor_image.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::resources {

struct Accel {
    BYTE flags; // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key;   // a virtual key with FVIRTKEY, else a character
    WORD cmd;
};

// The entries of a table loaded with LoadAccelerators; nullptr for an unknown handle.
const std::vector<Accel>* FindAccelerators(HACCEL hAccel);

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t>
        pixels; // index into the sixteen colours (kernel/palette.h), top row first
    std::vector<bool> transparent; // same layout as pixels
};

// The picture of an icon from LoadIcon; nullptr for an unknown handle.
const IconImage* FindIcon(HICON hIcon);
// The IDI_* number of a system icon (LoadIcon(0, IDI_...)); nullopt for a program icon.
std::optional<WORD> SystemIconId(HICON hIcon);

// The picture of a cursor from LoadCursor; nullptr for an unknown handle. Pictures
// are never freed, so a display may keep what it made of one.
const CursorImage* FindCursor(HCURSOR hCursor);
// The IDC_* number of a cursor from LoadCursor(0, IDC_...); nullopt for a program cursor.
std::optional<WORD> SystemCursorId(HCURSOR hCursor);

struct DialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    int id = 0;                       // -1 for IDC_STATIC
    // "button", "edit", "static", "listbox", "scrollbar", "combobox" for the
    // predefined classes (whether named or given by atom), else the name as written.
    std::string className;
    std::string text;
    std::optional<WORD> textResourceId; // ordinal text, e.g. the icon of an SS_ICON static
    std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string menu; // empty for none; "#n" for an ordinal
    std::string className;
    std::string caption;
    int pointSize = 0; // with DS_SETFONT
    std::string faceName;
    std::vector<DialogItem> items;
};

// A dialog template of the module by MAKEINTRESOURCE id or name ("#200" works too);
// nullptr when hInstance is 0, the dialog is missing or its template is damaged.
const DialogTemplate* FindDialogTemplate(HINSTANCE hInstance, LPCSTR name);

// Replaces the module's resources with another .res image (for tests); an empty
// span restores the embedded one. Handles and templates found before stay valid
// until the next replacement. Returns false, and leaves no resources at all, when
// the image is damaged.
bool ReplaceModuleImage(std::span<const std::uint8_t> image);

} // namespace platform::resources
