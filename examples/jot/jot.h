/* jot.h - identifiers of Jot's resources and controls. */

#define IDM_JOT 1
#define IDA_JOT 2
#define IDD_NOTES 3
#define IDD_ABOUT 4

#define IDM_NOTES 101
#define IDM_EXIT 102
#define IDM_ABOUT 103

#define IDC_ENTRY 201
#define IDC_LIST 202
#define IDC_ADD 203
#define IDC_PACE 204

#define MAX_NOTES 32
#define NOTE_LENGTH 40
