/*
 * resource.h - the names of Dorvu's resources, shared by dorvu.rc and the program.
 */
#ifndef DORVU_RESOURCE_H
#define DORVU_RESOURCE_H

/* Icons */
#define IDI_DORVU 1 /* frame class and About box */
#define IDI_SONG 2  /* document class */

/* Menu and accelerator table of the frame */
#define IDM_FRAME 1
#define IDA_FRAME 1

/* Commands: File */
#define CMD_NEW 1001
#define CMD_OPEN 1002
#define CMD_SAVE 1003
#define CMD_SAVE_AS 1004
#define CMD_EXIT 1006
#define CMD_CONTENTS 1010
#define CMD_DELETE 1011

/* Commands: Window */
#define CMD_TILE 4001
#define CMD_CASCADE 4002
#define CMD_CLOSE_ALL 4003
#define CMD_ARRANGE_ICONS 4004

/* Commands: Help */
#define CMD_HELP_ON_HELP 5001
#define CMD_ABOUT 5002
#define CMD_HELP_INDEX 5004
#define CMD_HELP_KEYBOARD 5005
#define CMD_HELP_COMMANDS 5006
#define CMD_HELP_PROCEDURES 5007

/* Strings */
#define IDS_CANNOT_OPEN 2
#define IDS_CANNOT_CREATE 6
#define IDS_DEFAULT_EXT 12
#define IDS_ASK_SAVE 14
#define IDS_UNTITLED 22
#define IDS_APP_TITLE 24
#define IDS_TABLE_NOT_ENTERED 40 /* saved, but not entered: the name and the reason */
#define IDS_LIST_FULL 41         /* the chooser could not list every song */
#define IDS_TABLE_NOT_REMOVED 42 /* deleted, but its record stayed */
#define IDS_TABLE_NOT_RENAMED 43 /* saved, but its record kept the old name */
/* Why a table update failed: IDS_TABLE_WHY + the update's TABLE_ result. */
#define IDS_TABLE_WHY 50
#define IDS_TABLE_WHY_BUSY 52
#define IDS_TABLE_WHY_FULL 53
#define IDS_TABLE_WHY_DAMAGED 54
#define IDS_TABLE_WHY_NO_LOCK 55
#define IDS_TABLE_WHY_REFUSED 56
#define IDS_TABLE_WHY_UNREADABLE 57
#define IDS_TABLE_WHY_DISK_FULL 58
#define IDS_TABLE_WHY_WRITE_FAILED 59
#define IDS_NAME_TOO_LONG 44     /* a name longer than a title holds */
#define IDS_OPEN_ELSEWHERE 45    /* Save As onto a song another window holds */

/* Dialogs */
#define IDD_OPEN 200
#define IDD_ABOUT 300
#define IDD_SAVE_AS 500

/* Song chooser controls */
#define IDC_FILENAME 201
#define IDC_FILES 202
#define IDC_PATH 203
#define IDC_DIRS 204
#define IDC_SONGS 205

/* Save-as dialog controls */
#define IDC_NEW_NAME_LABEL 501
#define IDC_NEW_NAME 502
#define IDC_FORMAT_SNG 900
#define IDC_FORMAT_MFF 901
#define IDC_FORMAT_RCP 902

#endif /* DORVU_RESOURCE_H */
