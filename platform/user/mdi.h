#pragma once

// The MDI client's state and the operations the frame and child procedures share.

#include "user/icon_title.h"
#include "user/window.h"

#include <string>
#include <vector>

namespace platform::user {

struct MdiClientState : WindowData {
    HMENU windowMenu = 0;
    UINT firstId = 0;
    std::vector<HWND> children; // in identifier order: firstId + index
    HWND active = 0;
    bool maximized = false;   // the active child fills the client
    std::string frameTitle;   // the frame's own title while a child is maximised
    int menuEntries = 0;      // items appended to the window menu (separator included)
    bool placingBars = false; // the workspace's bars are being shown or hidden
};

// The state of an MDI client window, nullptr for any other window.
MdiClientState* MdiClient(HWND client);
// The client holding an MDI child, 0 when hwnd is not one.
HWND MdiClientOf(HWND child);

void MdiActivate(HWND client, HWND child);
void MdiDestroy(HWND client, HWND child);
void MdiMaximize(HWND client, HWND child);
void MdiRestore(HWND client, HWND child);
void MdiMinimize(HWND client, HWND child);
void MdiNext(HWND client, HWND from, bool previous);
// The child went away without WM_MDIDESTROY: forget it.
void MdiForget(HWND client, HWND child);
// A child's title changed: the window menu, the frame title and the icon title follow.
void MdiTitleChanged(HWND client, HWND child);
// The workspace's scroll bars (a client with WS_HSCROLL or WS_VSCROLL): shown only while a
// document lies outside the client area, their range reaching the farthest ones, 0 being
// what shows now.
void UpdateWorkspaceBars(HWND client);
// Frame title composition while a child is maximised.
void MdiSetFrameTitle(HWND client, const std::string& title);

} // namespace platform::user
