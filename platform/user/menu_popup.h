#pragma once

// The window that shows an open popup menu.

#include <windows.h>

#include <string>
#include <vector>

namespace platform::user {

struct PopupLayout {
    int width = 0; // the whole window, shadow included
    int height = 0;
    std::vector<RECT> rows; // one per item, window-local
};
PopupLayout LayoutPopup(HMENU menu);

// Shows the popup with its top-left corner near `at` (screen), kept on the
// screen; `avoidTop` is where to go above when it does not fit below.
HWND OpenPopupWindow(HMENU menu, POINT at, int avoidTop, HWND owner);
void SetPopupSelection(HWND popup, int index);
// The item under a screen point: its index, -1 on the frame, -2 outside.
int PopupItemAt(HWND popup, POINT screen);
// The label part and the accelerator part of an item text.
std::string LabelPart(const std::string& text);
std::string AcceleratorPart(const std::string& text);

void RegisterMenuPopupClass();

} // namespace platform::user
