/*
 * about.cpp - the About box.
 */
#include <windows.h>
#include "dorvu.h"

// Runs the modal About box: OK and Cancel both close it with result 0, and other messages return
// FALSE for default handling.
BOOL CALLBACK EXPORT ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;

        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(hDlg, 0);
                return TRUE;
            }
            break;
    }
    return FALSE;
}
