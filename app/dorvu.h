/*
 * dorvu.h - the application shell: globals, child ids and the shell routines.
 */
#ifndef DORVU_DORVU_H
#define DORVU_DORVU_H

#include <windows.h>
#include <stddef.h>

/* Child ids: the MDI client of the frame and the editor of a document share
   3244; the invisible list box of table look-ups is 3245. */
#define ID_CLIENT 3244
#define ID_EDITOR 3244
#define ID_FIRST_DOCUMENT 4100
#define WINDOW_MENU_POSITION 1

/* Buffer sizes shared by the routines. */
#define PATH_BUFFER 128 /* a full DOS path and its terminator */
#define NAME_BUFFER 64  /* a file name from a dialog (63 bytes) and its terminator */
#define CAPTION_BUFFER 64
#define FRAME_TITLE_BUFFER 80
#define MESSAGE_BUFFER 256 /* a message with a full DOS path in it */

/* A dialog or window procedure as the generic procedure address that
   MakeProcInstance takes; the platform casts it back where it calls it. */
#define PROCADDRESS(fn) ((FARPROC)(void (*)(void))(fn))

extern HINSTANCE g_hInstance;
extern HWND g_hwndFrame;
extern HWND g_hwndClient;
extern HWND g_hwndActiveDoc;
extern HWND g_hwndActiveEdit;
extern HACCEL g_hAccel;
extern HCURSOR g_hWaitCursor;
extern HCURSOR g_hSavedCursor;
extern TEXTMETRIC g_textMetrics;
extern char g_chooserCaption[64];
extern char g_chooserSongName[36];
extern char g_chooserFileName[38];

/* winmain.cpp */
BOOL RegisterWindowClasses(void);
BOOL CreateMainWindows(LPSTR lpCmdLine, int nCmdShow);

/* frame.cpp */
LRESULT CALLBACK EXPORT MPFRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL AskAllDocumentsToClose(void);
void DestroyAllDocuments(void);

/* message.cpp */
/* Every message of the string table mentions one name (its "%s"). */
int ShowStringMessage(HWND hwndIgnored, UINT style, UINT stringId, LPCSTR name);
/* Tells that the song's file was saved or deleted but the table update failed
   (stringId: IDS_TABLE_NOT_...), with the reason for the update's result; a
   wait given up because the session is ending is told on standard error
   once the program has ended, since no box can be answered then. Nothing for an update that needed none. */
void ShowTableFailure(UINT stringId, LPCSTR name, int result);
/* Writes the lines kept for standard error until the end (it runs at exit). */
void WriteLateMessages(void);
void SetWaitCursor(HCURSOR hCursor);

/* commands.cpp */
void DispatchFrameCommand(HWND frame, WPARAM command);
void UpdateMenuState(HMENU menu);

/* namescan.cpp: scans that step over double-byte characters, so that a
   trail byte 0x5C is never taken for a backslash. */
LPSTR FindLastPart(LPSTR name, BOOL colonSplits);
BOOL LastPartHasExtension(LPCSTR name, BOOL colonSplits);
void DropFinalDot(LPSTR name);
BOOL AddDefaultExtension(LPSTR name, int size);
BOOL IsSavableName(LPCSTR name);
BOOL IsCataloguedName(LPCSTR name);
BOOL IsTableName(LPCSTR name);

/* about.cpp */
BOOL CALLBACK EXPORT ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

#endif /* DORVU_DORVU_H */
