// Directory lists: DlgDirList, DlgDirSelect and the listing behind LB_DIR.

#include "user/dirlist.h"

#include "user/classes.h"
#include "user/dirlist_spec.h"
#include "user/window.h"

#include "kernel/dos_names.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace platform::user {

namespace {

// The longest entry a caller's buffer is asked to take.
constexpr size_t kMaxEntry = dos::kMaxDosPath;

// Looks only at direct children, in child order, and returns the first match. The id is cut to 16
// bits before comparing, so -1 looks for 65535. An unknown dialog gives 0, just as a missing child
// does.
HWND ChildWithId(HWND dialog, int id) {
    Window* w = Find(dialog);
    if (!w)
        return 0;
    for (HWND child : w->children)
        if (Window* c = Find(child); c && c->id == static_cast<WORD>(id))
            return child;
    return 0;
}

// An empty directory stands for the current one and passes without a lookup.
bool DirectoryExists(const std::string& dosDir) {
    if (dosDir.empty())
        return true;
    return dos::LookUpDosName(dosDir).status == dos::Lookup::Found;
}

// Adds an entry; once the list is full (LB_ERRSPACE) nothing more is tried.
LRESULT Add(HWND list, const std::string& entry, LRESULT& last) {
    if (last == LB_ERRSPACE)
        return LB_ERRSPACE;
    LRESULT index = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    // An ordinary failure keeps the index of the last entry that went in: after index 4, an LB_ERR
    // leaves `last` at 4. Only LB_ERRSPACE overwrites it, which also stops the later calls.
    if (index >= 0 || index == LB_ERRSPACE)
        last = index;
    return index;
}

} // namespace

LRESULT AddDirectoryListing(HWND list, UINT attributes, std::string_view spec) {
    if (spec.size() > dos::kMaxDosPath)
        return LB_ERR;
    dirlist::SplitSpec split = dirlist::Split(spec);
    if (!DirectoryExists(split.directory))
        return LB_ERR;
    const dos::DosPattern pattern(split.pattern.empty() ? std::string("*.*") : split.pattern);
    // Without DDL_EXCLUSIVE plain files are listed whatever the other bits say, and DDL_READONLY
    // has no effect. With it, files appear only when DDL_READONLY is set too, and then just the
    // read-only ones. DDL_EXCLUSIVE | DDL_DIRECTORY therefore lists directories and no files.
    const bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    const bool directories = (attributes & DDL_DIRECTORY) != 0;
    const bool onlyReadOnly = exclusive && (attributes & DDL_READONLY);
    const bool files = !exclusive || onlyReadOnly;
    LRESULT last = LB_ERR;
    const std::string dir = split.directory.empty() ? dos::CurrentDosDirectory() : split.directory;
    // The entries are gathered first, so that the kernel reads ahead while the list fills.
    std::vector<std::string> entries;
    // Holds file names only, while `entries` also takes the bracketed directories.
    std::vector<std::string> matched;
    dos::VisitDirectory(dir, onlyReadOnly, [&](const dos::DirEntry& e) {
        // Directories are not held against the pattern: "*.SNG" still lists "[SUB]".
        if (e.directory) {
            if (directories)
                entries.push_back("[" + e.name + "]");
        } else if (files && (!onlyReadOnly || e.readOnly) && pattern.matches(e.name)) {
            entries.push_back(e.name);
            matched.push_back(e.name);
        }
    });
    dos::PrefetchListedFiles(split.pattern, std::move(matched));
    for (const std::string& entry : entries)
        Add(list, entry, last);
    // Drives come last and depend neither on the pattern nor on DDL_EXCLUSIVE.
    if (attributes & DDL_DRIVES)
        for (char letter : dos::Drives())
            Add(list, std::string("[-") + letter + "-]", last);
    return last;
}

} // namespace platform::user

using namespace platform::user;

extern "C" {

// The tests of the dialog, the list box and the spec's length come before anything changes. For
// "C:\DIR\*.SNG" the current directory then becomes C:\DIR, the caller's buffer is left with
// "*.SNG", and the list is filled from that pattern.
int WINAPI DlgDirList(HWND hDlg, LPSTR lpPathSpec, int nIDListBox, int nIDStaticPath,
                      UINT uFileType) {
    if (!Find(hDlg))
        return 0;
    HWND list = nIDListBox ? ChildWithId(hDlg, nIDListBox) : 0;
    if (nIDListBox && !list)
        return 0;
    std::string spec;
    if (lpPathSpec) {
        // Reading one byte past the limit tells a spec of exactly kMaxDosPath bytes from one that
        // is too long, without scanning further.
        const size_t length = strnlen(lpPathSpec, platform::dos::kMaxDosPath + 1);
        if (length > platform::dos::kMaxDosPath)
            return 0;
        spec.assign(lpPathSpec, length);
    }
    dirlist::SplitSpec split = dirlist::Split(spec);
    if (!split.directory.empty() && !platform::dos::SetCurrentDosDirectory(split.directory))
        return 0;
    // The file part moves to the front; it is never longer than what was there.
    if (lpPathSpec)
        std::memmove(lpPathSpec, split.pattern.c_str(), split.pattern.size() + 1);
    // The pattern alone is enough, since the directory is current by now. The listing's result is
    // dropped, so an empty list still returns 1.
    if (list) {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        AddDirectoryListing(list, uFileType, split.pattern);
    }
    if (nIDStaticPath)
        if (HWND path = ChildWithId(hDlg, nIDStaticPath)) {
            // Read back after the change, so the control shows the full current directory and not
            // the spec as typed.
            SetWindowText(path, platform::dos::CurrentDosDirectory().c_str());
            ShowPathEnd(path);
        }
    return 1;
}

// TRUE means a directory or a drive. FALSE covers both a file and a failure; the buffer, emptied
// first, stays empty on failure.
BOOL WINAPI DlgDirSelect(HWND hDlg, LPSTR lpString, int nIDListBox) {
    HWND list = ChildWithId(hDlg, nIDListBox);
    if (lpString)
        lpString[0] = '\0';
    if (!list || !lpString)
        return FALSE;
    LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR)
        return FALSE;
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    if (length < 0 || static_cast<size_t>(length) > kMaxEntry)
        return FALSE;
    // The extra byte takes the terminator that LB_GETTEXT writes; the resize below cuts it off
    // again.
    std::string entry(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<size_t>(length));
    std::string name;
    const bool isDirectory = dirlist::EntryToName(entry, name);
    // "SUB\" is no longer than "[SUB]": never more than the entry and its terminator.
    std::memcpy(lpString, name.c_str(), name.size() + 1);
    return isDirectory;
}

} // extern "C"
