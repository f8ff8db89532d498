/*
 * commands.cpp - the frame's menu commands and the state of its menu.
 */
#include <windows.h>
#include "dorvu.h"
#include "filedlg.h"
#include "resource.h"

// Carries out the frame's menu commands and grays those that need a document. DispatchFrameCommand
// sends each id to the MDI client, the active document, a dialog or the frame itself.
// UpdateMenuState runs from WM_INITMENU, so the menu reflects the active editor at the moment it
// is used.
static void ShowAboutBox(HWND frame) {
    FARPROC proc;

    // The instance thunk must outlive the dialog; DialogBox returns only after EndDialog, so
    // freeing it afterwards is in time.
    proc = MakeProcInstance(PROCADDRESS(ABOUTDLGPROC), g_hInstance);
    DialogBox(g_hInstance, MAKEINTRESOURCE(IDD_ABOUT), frame, proc);
    FreeProcInstance(proc);
}

/* Save and Save As go to the active document, which saves itself. */
static void SaveActiveDocument(WPARAM command) {
    // With no active document the command is dropped silently.
    if (g_hwndActiveDoc)
        SendMessage(g_hwndActiveDoc, WM_COMMAND, command, 0L);
}

static void CloseAllDocuments(void) {
    // All documents are asked before the first is destroyed, so one refusal leaves every window
    // open.
    if (AskAllDocumentsToClose()) {
        DestroyAllDocuments();
        // DestroyAllDocuments leaves the client hidden; without this call later documents would
        // stay invisible.
        ShowWindow(g_hwndClient, SW_SHOW);
    }
}

void DispatchFrameCommand(HWND frame, WPARAM command) {
    switch (command) {
        case CMD_NEW:
            MessageBox(frame, "楽譜の編集や演奏もできたら良いと思いますが・・・。",
                       "ファイルの作成", MB_OK);
            break;

        case CMD_CONTENTS:
            MessageBox(frame, "この機能は次回バージョンでサポートするかもしれません。", NULL,
                       MB_OK);
            break;

        case CMD_OPEN:
            OpenCommand(frame);
            break;

        case CMD_SAVE:
        case CMD_SAVE_AS:
            // The id is passed on unchanged, so the document can tell Save from Save As.
            SaveActiveDocument(command);
            break;

        case CMD_DELETE:
            DeleteCommand(frame);
            break;

        case CMD_EXIT:
            // Going through WM_CLOSE gives the documents their chance to refuse, which a direct
            // DestroyWindow would skip.
            SendMessage(frame, WM_CLOSE, 0, 0L);
            break;

        case CMD_TILE:
            SendMessage(g_hwndClient, WM_MDITILE, 0, 0L);
            break;

        case CMD_CASCADE:
            SendMessage(g_hwndClient, WM_MDICASCADE, 0, 0L);
            break;

        case CMD_ARRANGE_ICONS:
            SendMessage(g_hwndClient, WM_MDIICONARRANGE, 0, 0L);
            break;

        case CMD_CLOSE_ALL:
            CloseAllDocuments();
            break;

        case CMD_HELP_ON_HELP:
            WinHelp(frame, NULL, HELP_HELPONHELP, 0L);
            break;

        case CMD_ABOUT:
            ShowAboutBox(frame);
            break;

        case CMD_HELP_INDEX:
        case CMD_HELP_KEYBOARD:
        case CMD_HELP_COMMANDS:
        case CMD_HELP_PROCEDURES:
            MessageBox(frame, "ヘルプ機能は次回のバージョンでサポートするかもしれません。", NULL,
                       MB_OK);
            break;

        // Child ids start at ID_FIRST_DOCUMENT (4100), so a command such as 4101 lands here and
        // DefFrameProc activates that child.
        default:
            /* a document chosen from the window menu */
            DefFrameProc(frame, g_hwndClient, WM_COMMAND, command, 0L);
            break;
    }
}

/* Grays what needs an active document. */
void UpdateMenuState(HMENU menu) {
    static const UINT documentCommands[] = {CMD_SAVE,    CMD_SAVE_AS,       CMD_TILE,
                                            CMD_CASCADE, CMD_ARRANGE_ICONS, CMD_CLOSE_ALL};
    UINT state = g_hwndActiveEdit ? MF_ENABLED : MF_GRAYED;
    unsigned i;

    for (i = 0; i < sizeof(documentCommands) / sizeof(documentCommands[0]); i++)
        EnableMenuItem(menu, documentCommands[i], MF_BYCOMMAND | state);
}
