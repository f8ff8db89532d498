/*
 * Looks up resources by type and name in two parsed images: the program's, which can be replaced
 * while running, and the system's, which is fixed. FindResourceOf chooses between them by
 * hInstance. The program's image is installed on first use through Loaded, and each installation
 * raises a generation number that handle caches use as part of their key. Results are spans into
 * the image's bytes, not copies.
 */
#include "kernel/resource_module.h"

#include "kernel/codepage.h"
#include "kernel/module.h"
#include "kernel/resources.h"

#include <vector>

// The system's own .res image, always linked into the platform (platform/resources/system.rc);
// the program's comes with its declaration (kernel/module.h).
extern "C" {
extern const unsigned char windows_system_resources[];
extern const unsigned long windows_system_resources_size;
}

namespace platform::resources {

namespace {

// The entries hold spans into `bytes`, so the two must change together; copying this struct would
// leave the copy's entries pointing at the original's bytes.
struct ModuleImage {
    std::vector<std::uint8_t> bytes;
    std::vector<ResourceEntry> entries; // point into bytes
    unsigned generation = 0;
    bool loaded = false;
};

ModuleImage& Image() {
    static ModuleImage image;
    return image;
}

std::span<const std::uint8_t> EmbeddedImage() {
    return module::Resources();
}

// The system's image, parsed once; no entries when it is damaged.
const std::vector<ResourceEntry>& SystemEntries() {
    // No copy of the bytes is needed here, as the linked image outlives every span into it.
    static const std::vector<ResourceEntry> entries = [] {
        std::span<const std::uint8_t> image{
            windows_system_resources, static_cast<std::size_t>(windows_system_resources_size)};
        return ParseResourceImage(image).value_or(std::vector<ResourceEntry>{});
    }();
    return entries;
}

// The bytes are copied, so the caller's buffer may go away afterwards, but spans found in the
// previous image no longer hold. `loaded` and the generation are set before parsing: a damaged
// image counts as installed with no entries, and is not parsed again at each lookup. The first
// installation gives generation 1, leaving 0 to the system's resources.
bool Install(ModuleImage& m, std::span<const std::uint8_t> bytes) {
    m.bytes.assign(bytes.begin(), bytes.end());
    m.entries.clear();
    m.loaded = true;
    ++m.generation;
    auto parsed = ParseResourceImage(m.bytes);
    if (!parsed)
        return false;
    m.entries = std::move(*parsed);
    return true;
}

const ModuleImage& Loaded() {
    ModuleImage& m = Image();
    if (!m.loaded)
        Install(m, EmbeddedImage());
    return m;
}

char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c;
}

bool SameName(const NameOrOrdinal& a, const NameOrOrdinal& b) {
    // An ordinal never equals a name: when just one side has an ordinal, the optionals differ.
    if (a.ordinal || b.ordinal)
        return a.ordinal == b.ordinal;
    if (a.name.size() != b.name.size())
        return false;
    for (std::size_t i = 0; i < a.name.size(); ++i)
        if (UpperAscii(a.name[i]) != UpperAscii(b.name[i]))
            return false;
    return true;
}

std::optional<std::span<const std::uint8_t>> Find(const std::vector<ResourceEntry>& entries,
                                                  WORD type, const NameOrOrdinal& name) {
    if (name.empty())
        return std::nullopt;
    // The first match in image order wins; an entry's language is not considered.
    for (const ResourceEntry& e : entries)
        if (e.type.ordinal == type && SameName(e.name, name))
            return e.data;
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> Find(WORD type, const NameOrOrdinal& name) {
    return Find(Loaded().entries, type, name);
}

} // namespace

NameOrOrdinal ResourceNameFromApi(LPCSTR name) {
    NameOrOrdinal n;
    // Small integers passed as pointers must be caught before the string_view is built, which
    // would read memory at that address. A null name also goes this way, as ordinal 0.
    if (IS_INTRESOURCE(name)) {
        n.ordinal = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name));
        return n;
    }
    std::string_view s(name);
    if (s.size() > 1 && s[0] == '#') {
        unsigned value = 0;
        for (char c : s.substr(1)) {
            // Testing the value before each multiplication keeps it from overflowing on long digit
            // strings. "#65536" passes the loop and is refused by the check after it; "#12a" is
            // refused at the letter.
            if (c < '0' || c > '9' || value > 0xFFFF)
                return {};
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 0xFFFF)
            return {};
        n.ordinal = static_cast<std::uint16_t>(value);
        return n;
    }
    // Names are plain ASCII in our scripts; other bytes cannot match.
    for (unsigned char c : s) {
        if (c >= 0x80)
            return {};
        n.name.push_back(static_cast<char16_t>(c));
    }
    return n;
}

std::optional<std::span<const std::uint8_t>> FindModuleResource(WORD type, LPCSTR name) {
    return Find(type, ResourceNameFromApi(name));
}

std::optional<std::span<const std::uint8_t>> FindModuleResource(WORD type, WORD id) {
    NameOrOrdinal n;
    n.ordinal = id;
    return Find(type, n);
}

std::optional<std::span<const std::uint8_t>> FindResourceOf(HINSTANCE hInstance, WORD type,
                                                            LPCSTR name) {
    if (hInstance != 0)
        return FindModuleResource(type, name);
    return Find(SystemEntries(), type, ResourceNameFromApi(name));
}

std::optional<std::span<const std::uint8_t>> FindResourceOf(HINSTANCE hInstance, WORD type,
                                                            WORD id) {
    // The id travels as an integer pointer and comes back as an ordinal in ResourceNameFromApi.
    return FindResourceOf(hInstance, type, MAKEINTRESOURCE(id));
}

unsigned ModuleGeneration() {
    // Going through Loaded installs the image if need be, so a caller does not see the initial 0.
    return Loaded().generation;
}

std::optional<std::string> ResourceTextToCp932(const std::u16string& text) {
    if (text.empty())
        return std::string();
    return codepage::Utf16ToCp932(text);
}

bool ReplaceModuleImage(std::span<const std::uint8_t> image) {
    // An empty span brings back the embedded image. On false the earlier image is gone too, and
    // lookups find nothing until the next replacement.
    return Install(Image(), image.empty() ? EmbeddedImage() : image);
}

} // namespace platform::resources
