/*
 * globals.cpp - the process-wide state of one instance of Dorvu.
 */
#include <windows.h>
#include "dorvu.h"

HINSTANCE g_hInstance;
HWND g_hwndFrame;
HWND g_hwndClient;
HWND g_hwndActiveDoc;
HWND g_hwndActiveEdit;
HACCEL g_hAccel;
HCURSOR g_hWaitCursor;
HCURSOR g_hSavedCursor;
TEXTMETRIC g_textMetrics;
char g_chooserCaption[64];
char g_chooserSongName[36];
char g_chooserFileName[38];
