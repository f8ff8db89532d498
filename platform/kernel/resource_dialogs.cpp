// Dialog templates, in the plain form and the extended form (signature 0xFFFF).

#include "kernel/resource_handles.h"
#include "kernel/resource_module.h"
#include "kernel/resources.h"

#include <array>
#include <deque>
#include <map>
#include <string_view>
#include <utility>

namespace platform::resources {

namespace {

// The order matters: the index is the class atom less 0x80, so "button" is 0x80 and "combobox"
// 0x85.
constexpr std::array<std::string_view, 6> kPredefinedClasses{"button",  "edit",      "static",
                                                             "listbox", "scrollbar", "combobox"};
constexpr WORD kFirstClassAtom = 0x80;
constexpr std::size_t kMaxItems = 255;

// The map points into the deque, whose push_back leaves earlier elements in place. A vector would
// break those pointers when it grew.
struct Cache {
    std::deque<DialogTemplate> templates;
    std::map<std::pair<unsigned, std::u16string>, const DialogTemplate*> byKey;
};

Cache& Templates() {
    static Cache cache;
    return cache;
}

// "#123": appended, since prepending to a temporary trips a false -Wrestrict at -O3.
std::string OrdinalName(WORD ordinal) {
    std::string name = "#";
    name += std::to_string(ordinal);
    return name;
}

// Atoms 0x80 to 0x85 become class names, so 0x82 gives "static"; another atom becomes "#n". A
// predefined name in any case comes back in lower case ("BUTTON" as "button"), while other names
// keep their spelling.
std::optional<std::string> ClassName(const NameOrOrdinal& n) {
    if (n.ordinal) {
        WORD atom = *n.ordinal;
        if (atom >= kFirstClassAtom && atom < kFirstClassAtom + kPredefinedClasses.size())
            return std::string(kPredefinedClasses[atom - kFirstClassAtom]);
        return OrdinalName(atom);
    }
    auto name = ResourceTextToCp932(n.name);
    if (!name)
        return std::nullopt;
    // This copy is returned only when it equals a predefined name. The loop may alter the second
    // byte of a double-byte character, so other names must come from `name`.
    std::string lower = *name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (std::string_view predefined : kPredefinedClasses)
        if (lower == predefined)
            return lower;
    return name;
}

std::optional<std::string> MenuName(const NameOrOrdinal& n) {
    if (n.ordinal)
        return OrdinalName(*n.ordinal);
    return ResourceTextToCp932(n.name);
}

// Reads the whole item before testing the reader once. On false the item may be half filled, and
// ParseDialog drops the whole template.
bool ReadItem(ByteReader& r, bool extended, DialogItem& item) {
    // Items start on a four-byte boundary, and the previous item's text or creation data can end
    // anywhere.
    r.alignDword();
    if (extended) {
        // The extended form puts the extended style before the style; the plain form has them the
        // other way round.
        r.dword(); // help id
        item.exStyle = r.dword();
        item.style = r.dword();
    } else {
        item.style = r.dword();
        item.exStyle = r.dword();
    }
    item.x = r.shortValue();
    item.y = r.shortValue();
    item.cx = r.shortValue();
    item.cy = r.shortValue();
    // The id takes 32 bits in the extended form and 16 in the plain one. An extended id of
    // 0xFFFFFFFF becomes -1.
    item.id = extended ? static_cast<int>(static_cast<std::int32_t>(r.dword()))
                       : static_cast<int>(r.shortValue());
    NameOrOrdinal cls = r.nameOrOrdinal();
    NameOrOrdinal text = r.nameOrOrdinal();
    // The creation data must be consumed even when unused, since the next item follows it.
    WORD extra = r.word();
    auto data = r.bytes(extra);
    if (!r.ok())
        return false;
    auto className = ClassName(cls);
    // An item needs a class, unlike the dialog itself, where an empty one is accepted.
    if (!className || className->empty())
        return false;
    item.className = std::move(*className);
    // An ordinal here names a resource, so it is kept as a number and the item's text stays unset.
    if (text.ordinal) {
        item.textResourceId = text.ordinal;
    } else {
        auto t = ResourceTextToCp932(text.name);
        if (!t)
            return false;
        item.text = std::move(*t);
    }
    item.creationData.assign(data.begin(), data.end());
    return true;
}

std::optional<DialogTemplate> ParseDialog(std::span<const std::uint8_t> data) {
    ByteReader r(data);
    DialogTemplate t;
    // The extended form opens with the words 1 and 0xFFFF, low byte first. In the plain form the
    // same four bytes are the style, so this test must come before any read.
    bool extended =
        data.size() >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
    if (extended) {
        r.dword(); // version and signature
        r.dword(); // help id
        t.exStyle = r.dword();
        t.style = r.dword();
    } else {
        t.style = r.dword();
        t.exStyle = r.dword();
    }
    std::size_t count = r.word();
    t.x = r.shortValue();
    t.y = r.shortValue();
    t.cx = r.shortValue();
    t.cy = r.shortValue();
    NameOrOrdinal menu = r.nameOrOrdinal();
    NameOrOrdinal cls = r.nameOrOrdinal();
    std::u16string caption = r.text();
    std::u16string face;
    // The font fields exist only with this style bit. Reading them without it would eat into the
    // first item.
    if (t.style & DS_SETFONT) {
        t.pointSize = r.word();
        if (extended)
            r.skip(4); // weight, italic, character set
        face = r.text();
    }
    // One test covers all the reads above, and the count is bounded before any item is parsed.
    if (!r.ok() || count > kMaxItems)
        return std::nullopt;
    auto menuName = MenuName(menu);
    // A dialog without a class gets an empty name; ClassName is asked only when one is given.
    auto className = cls.empty() ? std::optional<std::string>("") : ClassName(cls);
    auto captionText = ResourceTextToCp932(caption);
    auto faceName = ResourceTextToCp932(face);
    if (!menuName || !className || !captionText || !faceName)
        return std::nullopt;
    t.menu = std::move(*menuName);
    t.className = std::move(*className);
    t.caption = std::move(*captionText);
    t.faceName = std::move(*faceName);
    // One bad item rejects the template, so callers never see a partial dialog.
    for (std::size_t i = 0; i < count; ++i) {
        DialogItem item;
        if (!ReadItem(r, extended, item))
            return std::nullopt;
        t.items.push_back(std::move(item));
    }
    return t;
}

} // namespace

// The result belongs to the cache and stays valid, as templates are never removed. A failed lookup
// or parse is not remembered, so the next call tries again.
const DialogTemplate* FindDialogTemplate(HINSTANCE hInstance, LPCSTR name) {
    if (hInstance == 0)
        return nullptr;
    NameOrOrdinal n = ResourceNameFromApi(name);
    if (n.empty())
        return nullptr;
    Cache& cache = Templates();
    auto key = std::make_pair(ModuleGeneration(), ResourceKey(n));
    if (auto it = cache.byKey.find(key); it != cache.byKey.end())
        return it->second;
    auto data = FindModuleResource(RT_DIALOG, name);
    if (!data)
        return nullptr;
    auto parsed = ParseDialog(*data);
    if (!parsed)
        return nullptr;
    // The template is moved into the deque first, since the map must hold the address of the
    // stored copy.
    cache.templates.push_back(std::move(*parsed));
    const DialogTemplate* t = &cache.templates.back();
    cache.byKey[key] = t;
    return t;
}

} // namespace platform::resources
