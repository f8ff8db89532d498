/*
 * windows.h - the Windows 3.0 API as this platform provides it.
 *
 * Our own declarations, written from what the program needs. Handles are
 * 16-bit table values; WPARAM is 16 bits; LPARAM carries 32 bits of packed
 * values (LOWORD/HIWORD) but is wide enough to carry a pointer on this host.
 * Under RC_INVOKED only the constants are visible, for the resource compiler.
 */
#ifndef PLATFORM_WINDOWS_H
#define PLATFORM_WINDOWS_H

/* ---- Calling conventions and pointer sizes (all empty here) ------------ */
#define FAR
#define NEAR
#define HUGE
#define PASCAL
#define CALLBACK
#define EXPORT
#define WINAPI
#define CONST const

#define FALSE 0
/* BOOL is a plain int, so a true result may be any nonzero value; test it against zero rather than
   comparing it with TRUE. */
#define TRUE 1

/* ---- Window styles ------------------------------------------------------ */
#define WS_OVERLAPPED 0x00000000L
/* This is the sign bit of a 32-bit LONG, so a style kept in CREATESTRUCT's style field turns
   negative with it. Testing with & still works; comparing the widened value with == may not. */
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
/* Equals WS_BORDER | WS_DLGFRAME. A test for a caption must therefore be (style & WS_CAPTION) ==
   WS_CAPTION, since a window with a border alone also gives a nonzero result from the &. */
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
/* WS_GROUP and WS_TABSTOP have the same bits as WS_MINIMIZEBOX and WS_MAXIMIZEBOX below. On a
   dialog control they steer the keyboard, on a framed window they ask for the boxes, so the kind
   of window must be known before the bit is read. */
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_ICONIC WS_MINIMIZE
/* Comes to 0x00CF0000. WS_OVERLAPPED adds nothing, being zero, and so cannot be found with an &
   test; an overlapped window is one with neither WS_POPUP nor WS_CHILD. */
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
/* Comes to 0x80880000, which holds the WS_BORDER half of WS_CAPTION but not the WS_DLGFRAME half,
   so a title bar has to be asked for separately. */
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

/* Extended styles travel in their own DWORD, dwExStyle, and must not be mixed into the ordinary
   style, where the same low bits belong to the window's class. */
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L

/* Class styles go in WNDCLASS.style and hold for all windows of the class, unlike the WS_ values
   given per window. */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

/* Dialog styles */
#define DS_ABSALIGN 0x01L
/* The low 16 bits of a window style mean something different for each class: 0x20 is DS_LOCALEDIT
   on a dialog, ES_PASSWORD on an edit control and BS_LEFTTEXT on a button. */
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

/* Edit styles */
#define ES_LEFT 0x0000L
/* Alignment is a two-bit value, not a set of flags: mask with 3 and compare, because ES_LEFT is
   zero and no & test finds it. */
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L

/* Static styles */
#define SS_LEFT 0x00L
/* The SS_ types up to 0x0C are numbers, not bits: SS_ICON, 3, equals SS_CENTER | SS_RIGHT. Mask
   off the type and compare it as a whole. */
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
/* A real flag on top of the type number: SS_CENTER | SS_NOPREFIX is 0x81, and the flag must be
   masked off before the type is compared. */
#define SS_NOPREFIX 0x80L

/* Button styles */
#define BS_PUSHBUTTON 0x00L
/* Button kinds are numbers in the low four bits; BS_AUTOCHECKBOX, 3, is not BS_DEFPUSHBUTTON with
   BS_CHECKBOX. */
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
/* A separate flag above the kind: a check box with its text on the left is 0x22, and 0x22 & 0x0F
   gives BS_CHECKBOX back. */
#define BS_LEFTTEXT 0x20L

/* List box styles */
#define LBS_NOTIFY 0x0001L
/* Unlike the button and static types, these are independent bits that can be combined freely and
   tested one by one. */
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
/* Mixes class bits with general window bits: 0x00A00003, that is notify and sort in the low word,
   scroll bar and border in the high word. */
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

/* Scroll bar styles */
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L

/* ---- Resource types and ids --------------------------------------------- */
#define RT_CURSOR 1
/* The type numbers stay plain integers, visible under RC_INVOKED as well; code that needs one as a
   name pointer wraps it in MAKEINTRESOURCE. */
#define RT_BITMAP 2
#define RT_ICON 3
#define RT_MENU 4
#define RT_DIALOG 5
#define RT_STRING 6
#define RT_FONTDIR 7
#define RT_FONT 8
#define RT_ACCELERATOR 9
#define RT_RCDATA 10
/* A group directory's type is the type of its images plus 11: 1 + 11 for cursors here, 3 + 11 for
   icons below. The group lists the images, which are stored as resources of their own. */
#define RT_GROUP_CURSOR 12
#define RT_GROUP_ICON 14

/* Menu flags */
#define MF_INSERT 0x0000
/* The bit 0x0080 serves three times, as MF_CHANGE, MF_HILITE and MF_END. Which one is meant
   depends on whether the value is a command to a menu call, an item's state or a template entry. */
#define MF_CHANGE 0x0080
/* Shares 0x0100 with MF_OWNERDRAW, so an item's stored flags cannot be told apart from an append
   request by this bit. */
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
/* Zero, like MF_ENABLED, MF_UNCHECKED and MF_STRING: these are the defaults and hold when the
   opposite bit is absent. Test MF_BYPOSITION to learn how an item is addressed. */
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
/* With this flag the item id argument of AppendMenu, InsertMenu and ModifyMenu carries the handle
   of the submenu instead of a command id; HMENU is a WORD, so it fits. */
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_HILITE 0x0080
#define MF_UNHILITE 0x0000
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
/* Marks the last item of a menu level in a resource template; it is not a state of a live item,
   where 0x0080 means highlighted. */
#define MF_END 0x0080

/* Accelerator flags */
#define FVIRTKEY 0x01
/* Says that the accelerator's key is a VK_ code rather than a character. Ctrl+F4 is the key VK_F4,
   0x73, with FVIRTKEY | FCONTROL, 0x09. */
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

/* Dialog and message box results */
#define IDOK 1
/* These numbers are both the ids of the buttons and the results of a message box, so a dialog that
   reuses them for its own buttons can be answered in the same way. */
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* Static control id used for labels */
#define IDC_STATIC (-1)

/* ---- Virtual keys -------------------------------------------------------- */
#define VK_LBUTTON 0x01
/* Virtual keys name keys, not characters, and the two overlap: VK_DELETE, 0x2E, is also the code
   of a full stop, and VK_F1, 0x70, that of a small p. Compare these with WM_KEYDOWN's wParam, not
   with WM_CHAR's. */
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
/* The Alt key, in spite of the name. */
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
/* VK_PRIOR and VK_NEXT are the Page Up and Page Down keys. */
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
/* Digit and letter keys have no names in this list: their codes are those of '0' to '9' and 'A' to
   'Z', which fall between VK_HELP and here. The keypad digits run on from this value, so keypad 5
   is VK_NUMPAD0 + 5, 0x65. */
#define VK_NUMPAD0 0x60
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
/* The function keys are consecutive: Fn is VK_F1 + n - 1, so F10 is 0x70 + 9, 0x79. */
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90

#ifndef RC_INVOKED

#include <stdarg.h>
#include <stdint.h>

/* ---- Basic types ---------------------------------------------------------- */
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
/* Fixed at 32 bits through uint32_t, because long is 64 bits wide on many hosts and would change
   both the wrap-around and the layout. */
typedef uint32_t DWORD;
typedef unsigned int UINT;
/* A signed 32-bit integer, not the host's long; use it rather than long where a structure or a
   packed value depends on the size. */
typedef int32_t LONG;
/* A wider value loses its upper bits on the way in: 0x12345 arrives as 0x2345, and -1 as 0xFFFF,
   which must be cast to short to read as -1 again. */
typedef WORD WPARAM;
typedef intptr_t LPARAM;
/* Stays at 32 bits although LPARAM is pointer-sized, so on a 64-bit host a window procedure cannot
   return a pointer; a 16-bit handle fits. */
typedef LONG LRESULT;
typedef WORD ATOM;

/* The near and far string types are all the same char pointer here; they differ in name only. */
typedef char* PSTR;
typedef char* NPSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef int* LPINT;
typedef WORD* LPWORD;
typedef LONG* LPLONG;
typedef DWORD* LPDWORD;
typedef void* LPVOID;
typedef const void* LPCVOID;

/* All handle types are the same WORD to the compiler, so it does not notice a menu handle passed
   as a window, and functions cannot be overloaded on handle kinds. */
typedef WORD HANDLE;
typedef WORD HWND;
typedef WORD HINSTANCE;
typedef WORD HMODULE;
typedef WORD HTASK;
typedef WORD HMENU;
typedef WORD HGLOBAL;
typedef WORD HLOCAL;
typedef WORD HCURSOR;
typedef WORD HICON;
typedef WORD HACCEL;
typedef WORD HDC;
/* Brushes, pens and fonts convert to and from this type without a cast. Arithmetic on it is done
   in int, so a computed handle is cast back, as StockObject does. */
typedef WORD HGDIOBJ;
typedef WORD HBRUSH;
typedef WORD HPEN;
typedef WORD HFONT;
typedef WORD HBITMAP;
typedef WORD HRGN;
typedef WORD HRSRC;
typedef WORD GLOBALHANDLE;
typedef WORD LOCALHANDLE;
/* Holds red in the lowest byte, then green, then blue: 0x00BBGGRR, the reverse of the usual web
   order. */
typedef DWORD COLORREF;
/* A signed int, unlike the WORD handles, so that the error value -1 can be told from a valid file
   handle; zero does not mean failure here. */
typedef int HFILE;

/* The parameter types are part of the contract: a procedure declared with other widths and forced
   in by a cast would be called with the wrong signature. */
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
/* Differs from WNDPROC in its result, which says whether the dialog procedure dealt with the
   message rather than giving the message's own answer. */
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
/* A generic procedure address; cast to WNDPROC or DLGPROC where it is used. */
typedef LRESULT(CALLBACK* FARPROC)();

#define HFILE_ERROR ((HFILE)-1)

/* ---- Macros ------------------------------------------------------------- */
#define LOBYTE(w) ((BYTE)(w))
/* The cast to WORD comes first, so only bits 8 to 15 count: 0x51234 gives 0x12. */
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
/* Going through DWORD cuts a pointer-sized LPARAM to its low 32 bits before the split. The result
   is unsigned: a packed coordinate of -5 reads as 65531 and needs a cast to short. */
#define LOWORD(l) ((WORD)(DWORD)(l))
/* Takes bits 16 to 31 only; a pointer carried in an LPARAM cannot be put together again from
   LOWORD and HIWORD on a 64-bit host. */
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
/* With lo 100 and hi 200 the result is 0x00C80064. The high part is widened to DWORD before the
   shift, since a WORD would be promoted to int and 0x8000 or more would run into its sign bit. */
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
/* The step through DWORD stops sign extension: a high word of 0x8000 makes the LONG negative, and
   widening it directly would fill the upper half of a 64-bit LPARAM with ones. */
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
/* Puts a 16-bit id into a string pointer. The result is a number and must not be dereferenced;
   test with IS_INTRESOURCE before reading it as text. */
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
/* True when no bit above the low 16 is set, over the pointer's full width. A null pointer passes
   too, as id 0. */
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)
#define MAKEINTATOM(i) MAKEINTRESOURCE(i)
/* RGB(255, 128, 0) gives 0x000080FF. Each part is cut to a byte first, so 256 becomes 0 instead of
   spilling into the next colour. */
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
/* For 0x000080FF the WORD is 0x80FF, and shifting it by 8 leaves 0x80, or 128; the cast has
   already dropped blue. */
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
/* The cast to BYTE throws away the unused top byte, which is left above blue after the shift. */
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

/* The huge-pointer shift; a huge pointer here is a plain pointer. */
#define __AHSHIFT 3
/* Works out to 8, the step between the selectors of neighbouring 64 KB blocks in 16-bit protected
   mode; the plain pointers used here have no selector to step. */
#define __AHINCR (1 << __AHSHIFT)

/* ---- Structures --------------------------------------------------------- */
typedef struct tagPOINT {
    /* The members are int, not 16-bit values, so a POINT cannot be had by casting a packed lParam;
       take the halves with LOWORD and HIWORD and cast each to short. */
    int x;
    int y;
} POINT, *LPPOINT;

/* The right and bottom edges lie just outside the rectangle: left 10 and right 50 give a width of
   40, covering columns 10 to 49. The drawing code relies on this when it takes right - left as the
   width. */
typedef struct tagRECT {
    int left;
    int top;
    int right;
    int bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagMSG {
    /* Zero for a message that belongs to no window, such as WM_QUIT, so a loop must not assume a
       window here. */
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    /* A 32-bit tick count that wraps; compare two times by unsigned subtraction, not with < or >. */
    DWORD time;
    /* In screen coordinates, while the mouse messages of the client area pack client coordinates
       into lParam. */
    POINT pt;
} MSG, *LPMSG;

typedef struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    /* Extra bytes kept once for the class, while cbWndExtra below reserves bytes for each window,
       reached by offsets from 0 through GetWindowWord and GetWindowLong. */
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    /* Either a brush handle or a system colour index plus 1: COLOR_WINDOW, 5, is given as 6. The 1
       is added because COLOR_SCROLLBAR is 0, which would read as no brush at all. */
    HBRUSH hbrBackground;
    /* May be a string or an id made by MAKEINTRESOURCE, so it has to be checked before it is read
       as text. */
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

typedef struct tagCREATESTRUCT {
    /* Carries the last argument of CreateWindow to the window procedure; it is a full pointer, so
       it can pass an object to WM_CREATE. */
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    /* For a child window this is the control's id rather than a menu. */
    HMENU hMenu;
    HWND hwndParent;
    /* Size comes before position and height before width, the reverse of CreateWindow's arguments;
       fill and read these by name, since four ints in the wrong order still compile. */
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    /* Nonzero when the background still has to be erased by the program, which happens when
       WM_ERASEBKGND was not fully handled. */
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagTEXTMETRIC {
    /* The sum of ascent and descent. Internal leading is already inside it, external leading is
       not, so the distance between lines is tmHeight + tmExternalLeading. */
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    /* A single byte, as are the other character fields, so they cannot describe the range of
       double-byte characters. */
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

typedef struct tagMINMAXINFO {
    /* Reserved; a WM_GETMINMAXINFO handler changes the other points, which arrive holding the
       defaults. */
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

typedef struct tagCLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    /* Child windows are numbered upward from this id, so it has to lie clear of the program's menu
       commands, or a command would be taken for a window choice. */
    UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    /* Position, then size, x before y: the opposite order to CREATESTRUCT. */
    int x;
    int y;
    int cx;
    int cy;
    LONG style;
    LPARAM lParam;
} MDICREATESTRUCT, *LPMDICREATESTRUCT;

typedef struct tagOFSTRUCT {
    /* One byte is enough for the size: 1 + 1 + 2 + 4 + 128 makes 136. Enlarging the structure past
       255 bytes would break it. */
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    /* Room for 127 bytes and the terminating zero, the same limit that the host start-up names for
       a working directory. */
    char szPathName[128];
} OFSTRUCT, *LPOFSTRUCT;

#endif /* RC_INVOKED */

/* ---- Messages ----------------------------------------------------------- */
#define WM_NULL 0x0000
/* In the Windows API this follows WM_NCCREATE, and CreateWindow has not returned yet, so a handle
   the program stores from its result is not set during this message. */
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
/* Ends a message loop: GetMessage returns zero for it. It is retrieved from the queue rather than
   delivered to a window procedure. */
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_NCCREATE 0x0081
/* The last message a window gets, after WM_DESTROY; data tied to the window can be freed here, not
   earlier, if other handlers still use it. */
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
/* Each of these mouse messages is its client-area twin minus 0x0160: WM_LBUTTONDOWN, 0x0201,
   becomes 0x00A1. Their wParam is a hit-test code and their position is in screen coordinates. */
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
/* With WM_KEYLAST forms a filter range for GetMessage and PeekMessage; it spans 0x0100 to 0x0108
   and takes in the character messages too. */
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
/* The system key messages are the plain ones plus 4, in the same order, and are sent for keys
   pressed with Alt. They should reach DefWindowProc, or the menu keys stop working. */
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
/* With a 16-bit wParam holding just the id, the control's handle and its notification code are
   packed into lParam: handle in the low word, code in the high word. For a menu choice lParam's
   low word is zero. */
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
/* Equal to WM_MOUSEWHEEL, so a filter from WM_MOUSEFIRST to here lets wheel messages through as
   well. */
#define WM_MOUSELAST 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
/* Messages from here on belong to the window class, and the numbers repeat: WM_USER + 1 is
   EM_SETSEL, BM_SETCHECK, STM_GETICON and LB_ADDSTRING. Sent to a control of the wrong class, one
   does something else entirely. */
#define WM_USER 0x0400

/* WM_SIZE types */
#define SIZENORMAL 0
#define SIZEICONIC 1
#define SIZEFULLSCREEN 2
/* The SIZE_ names repeat the three values above under other spellings, so both sets cannot stand
   as separate cases in one switch. */
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

/* WM_ACTIVATE states */
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

/* Mouse key flags in wParam */
#define MK_LBUTTON 0x0001
/* Bits that combine: dragging with the left button and Shift held gives 0x0005, so test with &
   instead of ==. */
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

/* WM_NCHITTEST results */
#define HTERROR (-2)
/* Negative, so keep the result signed; cut to a 16-bit word it would read as 65535. */
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTSIZE 4
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTREDUCE 8
#define HTZOOM 9
/* Sizing edges and corners run without a gap from 10 to 17, which lets one range test recognise
   them all. */
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
/* Second names for HTREDUCE and HTZOOM; a switch can list only one name of each pair. */
#define HTMINBUTTON HTREDUCE
#define HTMAXBUTTON HTZOOM

/* WM_MOUSEACTIVATE results */
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

/* WM_GETDLGCODE results */
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
/* The same bit as DLGC_WANTMESSAGE: both ask that the key be given to the control. */
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

/* System commands */
#define SC_SIZE 0xF000
/* The low four bits of wParam are used internally by Windows, so mask before comparing: 0xF012 &
   0xFFF0 is SC_MOVE. A program's own system menu ids should leave those bits clear. */
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

/* Scroll bar codes */
#define SB_HORZ 0
/* Two unrelated sets share the SB_ prefix. SB_HORZ to SB_BOTH choose a bar in calls such as
   SetScrollPos; from SB_LINEUP on, the numbers start again at 0 and say what the user did in
   WM_HSCROLL and WM_VSCROLL. */
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

/* Edit control messages and notifications */
#define EM_GETSEL (WM_USER + 0)
/* The two ends of a selection are packed into one 32-bit value with MAKELONG, so each position is
   limited to 16 bits. */
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_SETRECT (WM_USER + 3)
#define EM_SETRECTNP (WM_USER + 4)
#define EM_SCROLL (WM_USER + 5)
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_SETHANDLE (WM_USER + 12)
#define EM_GETHANDLE (WM_USER + 13)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_SETFONT (WM_USER + 19)
/* By convention the first WORD of the receiving buffer holds its size before the call, and the
   copied line has no terminating zero. */
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_FMTLINES (WM_USER + 24)
#define EM_LINEFROMCHAR (WM_USER + 25)
#define EM_SETWORDBREAK (WM_USER + 26)
#define EM_SETTABSTOPS (WM_USER + 27)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_EMPTYUNDOBUFFER (WM_USER + 29)

#define EN_SETFOCUS 0x0100
/* Notification codes come in the high word of WM_COMMAND's lParam, and their numbers are not
   unique across controls, so look at the control id first. */
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

/* Button messages and notifications */
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

/* Zero, the same as the high word of a menu command's lParam; the control handle in the low word
   tells a click from a menu choice. */
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

/* Static messages */
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

/* List box messages, notifications and results */
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_GETSELCOUNT (WM_USER + 17)
#define LB_GETSELITEMS (WM_USER + 18)
#define LB_SETTABSTOPS (WM_USER + 19)
#define LB_GETHORIZONTALEXTENT (WM_USER + 20)
#define LB_SETHORIZONTALEXTENT (WM_USER + 21)
#define LB_SETCOLUMNWIDTH (WM_USER + 22)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_SELITEMRANGE (WM_USER + 28)

/* Sent through the high word of lParam it arrives as 0xFFFE, 65534; cast that word to short before
   comparing. */
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

#define LB_OKAY 0
/* Works as a direct comparison because LRESULT is signed; stored in a WORD or UINT first, the
   result would no longer be a small negative number. */
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

/* Directory list attributes */
#define DDL_READWRITE 0x0000
/* The low values follow the DOS file attribute bits, while the ones from 0x2000 up are options for
   building the list. */
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
#define DDL_EXCLUSIVE 0x8000

/* Message box styles */
#define MB_OK 0x0000
/* The value is made of fields of four bits, and within a field these are numbers: MB_OKCANCEL is 1
   and MB_YESNOCANCEL is 3. */
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
/* 0x0030 equals MB_ICONHAND | MB_ICONQUESTION, so an & test for either of those also hits this
   one; mask with MB_ICONMASK and compare. */
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000
/* The masks take the fields apart. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124: the masks
   give back 0x0004, 0x0020 and 0x0100. */
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0
#define MB_DEFMASK 0x0F00
#define MB_MODEMASK 0x3000

/* ShowWindow */
#define SW_HIDE 0
/* Show commands are numbers to choose from, not bits to combine. This one is what the host
   start-up passes to WinMain. */
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

/* GetWindow */
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

/* Window words and longs */
#define GWL_WNDPROC (-4)
/* Negative offsets reach fields every window has, while offsets from 0 upward reach the cbWndExtra
   bytes of its class. GWW_ names are for the WORD calls and GWL_ names for the LONG calls. */
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
/* Offsets into a dialog's extra bytes, four bytes apart; a program's own value sits at DWL_USER,
   bytes 8 to 11. */
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
/* The extra bytes a private dialog class must reserve in cbWndExtra for the dialog code; the
   class's own data starts after them. */
#define DLGWINDOWEXTRA 30

/* SetWindowPos */
#define SWP_NOSIZE 0x0001
/* Most of these bits switch something off, so passing 0 moves, sizes, reorders and activates the
   window all at once. */
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_DRAWFRAME 0x0020
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOREPOSITION 0x0200
/* Special values of hWndInsertAfter. Since HWND_BOTTOM is 1, a real window with that handle could
   not be named in this place. */
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)

/* PeekMessage */
#define PM_NOREMOVE 0x0000
/* PM_NOREMOVE is zero, so the absence of this bit leaves the message in the queue, and a loop that
   only peeks will see it again. */
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

/* The cast to short makes this -32768, not 32768, so an int position must be compared with the
   macro and not with 0x8000. */
#define CW_USEDEFAULT ((int)(short)0x8000)

/* System metrics */
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
/* One more than the highest index, so it bounds a table of metrics; raise it when an index is
   added. The numbers 24 to 27 have no name here. */
#define SM_CMETRICS 36

/* System colours */
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
/* The last index, 18, not the number of colours, which is 19; a loop over them all needs <=. */
#define COLOR_ENDCOLORS COLOR_BTNTEXT

/* Stock objects */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
/* A second name for the same stock index; its brush is marked hollow and paints nothing. */
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
/* Stock has no case for this index, so GetStockObject reports it and returns 0. */
#define DEFAULT_PALETTE 15
/* The highest stock index; the range of stock handles is sized from it. */
#define SYSTEM_FIXED_FONT 16

/* Text metrics values */
#define FW_NORMAL 400
#define ANSI_CHARSET 0
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255
/* The family is the upper four bits of tmPitchAndFamily, the pitch the lower ones, so mask with
   0xF0 before comparing. */
#define FF_MODERN 0x30

/* Background modes */
#define TRANSPARENT 1
/* The mode a device context starts with: text is drawn with its background filled in, where
   TRANSPARENT leaves what was behind it. */
#define OPAQUE 2

/* DrawText */
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
/* DrawText tests this before DT_RIGHT, so centring wins when both are given. */
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
/* Takes effect only together with DT_SINGLELINE, as does DT_BOTTOM; otherwise the text starts at
   the top. */
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
/* Has no effect with DT_SINGLELINE. The wrapping width is the rectangle's width divided by 8,
   rounded down, so 100 pixels hold 12 cells. */
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
/* Tabs move to the next multiple of 8 cells: after 3 characters a tab becomes 5 blanks. */
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
/* Measures without drawing and writes the right and bottom edges back: two lines, the longer of 10
   cells, give 80 by 32 pixels. */
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

/* Cursors and icons */
#define IDC_ARROW MAKEINTRESOURCE(32512)
/* Cursor and icon ids overlap, 32513 being both IDC_IBEAM and IDI_HAND; the call, LoadCursor or
   LoadIcon, decides which is meant. */
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
/* DrawIcon's signs are chosen by this number and the three after it, written as plain numbers
   there, so the two places have to stay in step. */
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

/* Files */
#define READ 0
#define WRITE 1
#define READ_WRITE 2
#define OF_READ 0x0000
/* Access is a number in the low bits, with OF_READ as zero: reading and writing together is
   OF_READWRITE, 2, not OF_READ | OF_WRITE, which is just 1. */
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

/* Memory */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DISCARDED 0x4000
/* A mask for the result of GlobalFlags, whose low byte is the lock count; GMEM_DISCARDED is a bit
   of that result too, not a request to GlobalAlloc. */
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DDESHARE 0x2000
/* Comes to 0x0042: a movable block filled with zeros. GPTR below is 0x0040, since GMEM_FIXED adds
   nothing. */
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
/* Not the same as GMEM_DISCARDABLE, 0x0100, although most of the other local flags match their
   global ones; do not swap the two families. */
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

/* Help */
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101
#define HELP_MULTIKEY 0x0201

/* Clipboard */
#define CF_TEXT 1
#define CF_OEMTEXT 7

#ifndef RC_INVOKED

#ifdef __cplusplus
extern "C" {
#endif

/* The program's entry, called by the platform. */
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

/* ---- KERNEL: files ------------------------------------------------------- */
HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite);
HFILE WINAPI _lcreat(LPCSTR lpPathName, int iAttribute);
UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes);
UINT WINAPI _lwrite(HFILE hFile, LPCVOID lpBuffer, UINT uBytes);
/* Offset and result are signed 32-bit values, so positions end just under 2 GB. */
LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin);
HFILE WINAPI _lclose(HFILE hFile);
HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle);
int WINAPI GetTempFileName(BYTE cDriveLetter, LPCSTR lpPrefixString, UINT uUnique,
                           LPSTR lpTempFileName);

/* ---- KERNEL: memory ---------------------------------------------------- */
HGLOBAL WINAPI GlobalAlloc(UINT uFlags, DWORD dwBytes);
/* Size comes before flags here, while GlobalAlloc takes flags first; both are integers, so swapped
   arguments compile. */
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, DWORD dwBytes, UINT uFlags);
/* The only way from a handle to its memory: a handle is a 16-bit number, so even one allocated as
   fixed cannot be cast to a pointer. Match each lock with GlobalUnlock. */
LPVOID WINAPI GlobalLock(HGLOBAL hMem);
BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
DWORD WINAPI GlobalSize(HGLOBAL hMem);
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
HGLOBAL WINAPI GlobalHandle(LPCVOID lpMem);
UINT WINAPI GlobalFlags(HGLOBAL hMem);
HLOCAL WINAPI LocalAlloc(UINT uFlags, UINT uBytes);
HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, UINT uBytes, UINT uFlags);
PSTR WINAPI LocalLock(HLOCAL hMem);
BOOL WINAPI LocalUnlock(HLOCAL hMem);
UINT WINAPI LocalSize(HLOCAL hMem);
HLOCAL WINAPI LocalFree(HLOCAL hMem);
HLOCAL WINAPI LocalHandle(PSTR pMem);

/* ---- KERNEL: strings ------------------------------------------------------ */
LPSTR WINAPI lstrcpy(LPSTR lpString1, LPCSTR lpString2);
/* The length counts the terminating zero, so 10 leaves room for 9 bytes of text. */
LPSTR WINAPI lstrcpyn(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
LPSTR WINAPI lstrcat(LPSTR lpString1, LPCSTR lpString2);
int WINAPI lstrlen(LPCSTR lpString);
int WINAPI lstrcmp(LPCSTR lpString1, LPCSTR lpString2);
int WINAPI lstrcmpi(LPCSTR lpString1, LPCSTR lpString2);
LPSTR WINAPI AnsiUpper(LPSTR lpString);
LPSTR WINAPI AnsiLower(LPSTR lpString);
UINT WINAPI AnsiUpperBuff(LPSTR lpString, UINT uLength);
UINT WINAPI AnsiLowerBuff(LPSTR lpString, UINT uLength);
LPSTR WINAPI AnsiNext(LPCSTR lpCurrentChar);
/* Needs the start of the string because a trail byte can look like a lead byte; whether the byte
   before the current one is a whole character is known only by scanning forward. */
LPSTR WINAPI AnsiPrev(LPCSTR lpStart, LPCSTR lpCurrentChar);
/* Code page 932's lead bytes. Inline: text scans ask for every byte. */
inline BOOL WINAPI IsDBCSLeadByte(BYTE bTestChar) {
    /* The gap from 0xA0 to 0xDF holds the half-width katakana, which are single bytes: 0x82 leads
       a pair, 0xB1 stands alone. A trail byte can fall in these ranges too, so the answer is
       meaningful only at the start of a character. */
    return (bTestChar >= 0x81 && bTestChar <= 0x9F) || (bTestChar >= 0xE0 && bTestChar <= 0xFC);
}
/* Has no parameter for the buffer's size, so the caller has to know that the result fits;
   wnsprintf takes the size. */
int FAR wsprintf(LPSTR lpOut, LPCSTR lpFmt, ...);
int WINAPI wvsprintf(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);
/* Bounded forms: cbOut is the buffer's size; the result is always terminated
   and never split inside a double-byte character. */
int FAR wnsprintf(LPSTR lpOut, int cbOut, LPCSTR lpFmt, ...);
int WINAPI wvnsprintf(LPSTR lpOut, int cbOut, LPCSTR lpFmt, va_list arglist);

/* ---- KERNEL: modules, resources, tasks --------------------------------- */
int WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax);
HMENU WINAPI LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);
HACCEL WINAPI LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR WINAPI LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void WINAPI FreeProcInstance(FARPROC lpProc);
DWORD WINAPI GetCurrentTime(void);
/* Milliseconds in 32 bits wrap after about 49.7 days; now - then in DWORD stays right across the
   wrap, a comparison of the two does not. */
DWORD WINAPI GetTickCount(void);

/* ---- USER: classes and windows ------------------------------------------ */
ATOM WINAPI RegisterClass(const WNDCLASS* lpWndClass);
BOOL WINAPI UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL WINAPI GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASS lpWndClass);
int WINAPI GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
/* For a child window hMenu carries the control's id, which therefore has to fit 16 bits. */
HWND WINAPI CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                         int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                         LPVOID lpParam);
HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                           int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                           HINSTANCE hInstance, LPVOID lpParam);
BOOL WINAPI DestroyWindow(HWND hWnd);
BOOL WINAPI IsWindow(HWND hWnd);
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd);
BOOL WINAPI IsWindowVisible(HWND hWnd);
BOOL WINAPI IsWindowEnabled(HWND hWnd);
BOOL WINAPI IsIconic(HWND hWnd);
BOOL WINAPI IsZoomed(HWND hWnd);
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
void WINAPI UpdateWindow(HWND hWnd);
void WINAPI MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                         UINT uFlags);
BOOL WINAPI BringWindowToTop(HWND hWnd);
HWND WINAPI GetParent(HWND hWnd);
HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent);
HWND WINAPI GetWindow(HWND hWnd, UINT uCmd);
HWND WINAPI GetDesktopWindow(void);
HWND WINAPI GetTopWindow(HWND hWnd);
HWND WINAPI GetNextWindow(HWND hWnd, UINT uCmd);
HWND WINAPI FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);
HWND WINAPI WindowFromPoint(POINT pt);
HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT pt);
WORD WINAPI GetWindowWord(HWND hWnd, int nIndex);
WORD WINAPI SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord);
/* Returns 32 bits, too few for a procedure address on a 64-bit host; GetWindowProc and
   SetWindowProc below carry the full pointer. */
LONG WINAPI GetWindowLong(HWND hWnd, int nIndex);
LONG WINAPI SetWindowLong(HWND hWnd, int nIndex, LONG lNewLong);
WNDPROC WINAPI GetWindowProc(HWND hWnd);
WNDPROC WINAPI SetWindowProc(HWND hWnd, WNDPROC lpfnNew);
WORD WINAPI GetClassWord(HWND hWnd, int nIndex);
BOOL WINAPI SetProp(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE WINAPI GetProp(HWND hWnd, LPCSTR lpString);
HANDLE WINAPI RemoveProp(HWND hWnd, LPCSTR lpString);
void WINAPI SetWindowText(HWND hWnd, LPCSTR lpString);
int WINAPI GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
int WINAPI GetWindowTextLength(HWND hWnd);
void WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
void WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
/* Converts in place, one point at a time; a rectangle needs its two corners converted separately. */
void WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint);
void WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint);
HWND WINAPI SetFocus(HWND hWnd);
HWND WINAPI GetFocus(void);
HWND WINAPI SetActiveWindow(HWND hWnd);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI SetCapture(HWND hWnd);
void WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);
HWND WINAPI SetSysModalWindow(HWND hWnd);
HWND WINAPI GetSysModalWindow(void);
int WINAPI GetSystemMetrics(int nIndex);
DWORD WINAPI GetSysColor(int nIndex);
int WINAPI GetKeyState(int nVirtKey);
void WINAPI GetCursorPos(LPPOINT lpPoint);
HCURSOR WINAPI SetCursor(HCURSOR hCursor);
void WINAPI MessageBeep(UINT uType);

/* ---- USER: messages ------------------------------------------------------ */
LRESULT WINAPI SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
/* Returns before the message is handled, so lParam must not point to a local variable of the
   caller; SendMessage waits for the answer. */
BOOL WINAPI PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL WINAPI PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                        UINT wRemoveMsg);
/* Call this before DispatchMessage: it turns key presses into WM_CHAR, without which typed text
   does not reach the window. */
BOOL WINAPI TranslateMessage(const MSG* lpMsg);
LRESULT WINAPI DispatchMessage(const MSG* lpMsg);
void WINAPI PostQuitMessage(int nExitCode);
BOOL WINAPI WaitMessage(void);
LRESULT WINAPI DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                              LPARAM lParam);
BOOL WINAPI InSendMessage(void);
UINT WINAPI SetTimer(HWND hWnd, UINT nIDEvent, UINT wElapse, FARPROC lpTimerFunc);
BOOL WINAPI KillTimer(HWND hWnd, UINT nIDEvent);
UINT WINAPI GetCaretBlinkTime(void);

/* ---- USER: painting ----------------------------------------------------- */
void WINAPI InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL bErase);
void WINAPI ValidateRect(HWND hWnd, LPCRECT lpRect);
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
/* Pair with EndPaint, which releases the device context; GetDC pairs with ReleaseDC in the same
   way. */
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
void WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
HDC WINAPI GetDC(HWND hWnd);
HDC WINAPI GetWindowDC(HWND hWnd);
int WINAPI ReleaseDC(HWND hWnd, HDC hDC);

/* ---- USER: scroll bars ------------------------------------------------- */
int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int WINAPI GetScrollPos(HWND hWnd, int nBar);
void WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
void WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
void WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);

/* ---- USER: menus and accelerators ------------------------------------- */
HMENU WINAPI CreateMenu(void);
HMENU WINAPI CreatePopupMenu(void);
BOOL WINAPI DestroyMenu(HMENU hMenu);
HMENU WINAPI GetMenu(HWND hWnd);
BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu);
HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos);
int WINAPI GetMenuItemCount(HMENU hMenu);
UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos);
UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
int WINAPI GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag);
BOOL WINAPI AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
BOOL WINAPI InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
/* Also destroys a submenu opened by the item, while RemoveMenu only detaches it and leaves it to
   the caller. */
BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL WINAPI ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
BOOL WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
void WINAPI DrawMenuBar(HWND hWnd);
HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert);
BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                           LPCRECT lpReserved);
int WINAPI TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);

/* ---- USER: dialogs ----------------------------------------------------- */
int WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, FARPROC lpDialogFunc);
/* The last argument arrives as lParam of WM_INITDIALOG and is wide enough for a pointer to the
   dialog's data. */
int WINAPI DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent,
                          FARPROC lpDialogFunc, LPARAM dwInitParam);
HWND WINAPI CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent,
                         FARPROC lpDialogFunc);
HWND WINAPI CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent,
                              FARPROC lpDialogFunc, LPARAM dwInitParam);
void WINAPI EndDialog(HWND hDlg, int nResult);
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
void WINAPI SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
int WINAPI GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
void WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
/* Zero can be a real value or a failure; lpTranslated tells which. */
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
LRESULT WINAPI SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                  LPARAM lParam);
void WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
void WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
int WINAPI GetDlgCtrlID(HWND hWnd);
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
/* When it returns nonzero the message has been dealt with and must not be translated or dispatched
   again. */
BOOL WINAPI IsDialogMessage(HWND hDlg, LPMSG lpMsg);
LRESULT WINAPI DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
void WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
DWORD WINAPI GetDialogBaseUnits(void);
int WINAPI MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

/* ---- USER: directory lists ------------------------------------------- */
int WINAPI DlgDirList(HWND hDlg, LPSTR lpPathSpec, int nIDListBox, int nIDStaticPath,
                      UINT uFileType);
BOOL WINAPI DlgDirSelect(HWND hDlg, LPSTR lpString, int nIDListBox);

/* ---- USER: MDI ------------------------------------------------------------ */
LRESULT WINAPI DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI DefMDIChildProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg);
void WINAPI ArrangeIconicWindows(HWND hWnd);

/* ---- USER: clipboard and help ------------------------------------------ */
BOOL WINAPI OpenClipboard(HWND hWnd);
BOOL WINAPI CloseClipboard(void);
BOOL WINAPI EmptyClipboard(void);
/* On success the memory belongs to the clipboard, and the caller must no longer free it. */
HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE WINAPI GetClipboardData(UINT uFormat);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);
BOOL WINAPI WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData);

/* ---- USER: rectangles ------------------------------------------------- */
void WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
void WINAPI SetRectEmpty(LPRECT lprc);
void WINAPI CopyRect(LPRECT lprcDst, LPCRECT lprcSrc);
void WINAPI OffsetRect(LPRECT lprc, int dx, int dy);
/* Moves every side outward, so the width grows by twice dx; negative values shrink the rectangle. */
void WINAPI InflateRect(LPRECT lprc, int dx, int dy);
BOOL WINAPI IntersectRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
BOOL WINAPI UnionRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
BOOL WINAPI IsRectEmpty(LPCRECT lprc);
BOOL WINAPI EqualRect(LPCRECT lprc1, LPCRECT lprc2);
/* Points on the right or bottom edge count as outside, in line with the half-open rectangles. */
BOOL WINAPI PtInRect(LPCRECT lprc, POINT pt);

/* ---- GDI ----------------------------------------------------------------- */
BOOL WINAPI GetTextMetrics(HDC hDC, LPTEXTMETRIC lptm);
/* A negative nCount means a zero-terminated string. The result is the text's height, 16 for each
   line, or 0 for empty text or a bad argument. */
int WINAPI DrawText(HDC hDC, LPCSTR lpString, int nCount, LPRECT lpRect, UINT uFormat);
BOOL WINAPI TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount);
/* Packs width in the low word and height in the high word. */
DWORD WINAPI GetTextExtent(HDC hDC, LPCSTR lpString, int nCount);
int WINAPI FillRect(HDC hDC, LPCRECT lprc, HBRUSH hbr);
int WINAPI FrameRect(HDC hDC, LPCRECT lprc, HBRUSH hbr);
void WINAPI InvertRect(HDC hDC, LPCRECT lprc);
BOOL WINAPI DrawIcon(HDC hDC, int x, int y, HICON hIcon);
HGDIOBJ WINAPI GetStockObject(int fnObject);
HGDIOBJ WINAPI SelectObject(HDC hDC, HGDIOBJ hObject);
/* A stock object is accepted and left alone, so callers need not tell stock and created brushes
   apart; an unknown handle gives FALSE. */
BOOL WINAPI DeleteObject(HGDIOBJ hObject);
HBRUSH WINAPI CreateSolidBrush(COLORREF crColor);
COLORREF WINAPI SetTextColor(HDC hDC, COLORREF crColor);
COLORREF WINAPI SetBkColor(HDC hDC, COLORREF crColor);
int WINAPI SetBkMode(HDC hDC, int iBkMode);

#ifdef __cplusplus
}

/* A procedure kept as a FARPROC (a procedure instance, or GetWindowLong(GWL_WNDPROC) cast
   through LPARAM, the pointer-sized integer) is called on in the same way. */
inline LRESULT CallWindowProc(FARPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                              LPARAM lParam) {
    /* The cast to WNDPROC picks the other overload, so this does not call itself. Going through
       void* avoids the compiler's warning about casts between unlike function types. The overload
       stands outside extern "C", where two functions of one name could not both exist. */
    return CallWindowProc(reinterpret_cast<WNDPROC>(reinterpret_cast<void*>(lpPrevWndFunc)), hWnd, Msg, wParam, lParam);
}
#endif

#endif /* RC_INVOKED */

#endif /* PLATFORM_WINDOWS_H */
