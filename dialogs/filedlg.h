/*
 * filedlg.h - the song chooser, the save-as dialog and the file commands.
 */
#ifndef DORVU_FILEDLG_H
#define DORVU_FILEDLG_H

#include <windows.h>

/* The dialog property that marks the dialog's argument. */
#define FILENAME_PROP "FILENAME"

/* chooser.cpp */
void RunSongChooser(LPSTR buffer); /* buffer: at least 64 bytes */
/* The same starting from pattern (a directory and "*.SNG") instead of the
   current directory's songs; pattern is shorter than 64 bytes. */
void RunSongChooserAt(LPSTR buffer, LPCSTR pattern);
BOOL CALLBACK EXPORT FILEOPENDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
void ChooserAccept(HWND hDlg);

/* saveas.cpp */
BOOL RunSaveAsDialog(HWND document);
BOOL CALLBACK EXPORT SAVEASDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

/* filecmds.cpp */
void OpenCommand(HWND frame);
void OpenTableCommand(LPSTR tableName);
void DeleteCommand(HWND frame);
HWND FindOpenDocument(LPSTR name);
HWND FindDocumentSavingTo(LPCSTR fullPath, HWND except);

#endif /* DORVU_FILEDLG_H */
