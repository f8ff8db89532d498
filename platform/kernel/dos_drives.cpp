// Drives beside C: the program's setting DRIVE_<letter>=/host/dir maps a letter to a host
// directory.

#include "kernel/dos_names.h"
#include "kernel/host_text.h"
#include "kernel/module.h"

#include <sys/stat.h>

namespace platform::dos {

DriveMapping ReadDriveMapping(const std::function<const char*(const char*)>& lookup) {
    DriveMapping mapping;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string variable = module::SettingName(std::string("DRIVE_") + letter);
        const char* value = lookup(variable.c_str());
        if (!value || !*value)
            continue;
        const std::string drive = std::string(1, letter) + ":";
        if (letter == 'C') {
            mapping.problems.push_back(variable + " is ignored: drive C: is the host's root");
            continue;
        }
        std::string root = value;
        // The value as a message may show it: whatever it holds, nothing reaches the terminal raw.
        const std::string shown = variable + "=" + host::ShownText(root);
        struct stat st;
        if (root.front() != '/') {
            mapping.problems.push_back(shown + " is not an absolute path; drive " + drive +
                                       " is left out");
            continue;
        }
        if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            mapping.problems.push_back(shown + " is not a directory; drive " + drive +
                                       " is left out");
            continue;
        }
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        mapping.roots[letter] = root;
    }
    return mapping;
}

} // namespace platform::dos
