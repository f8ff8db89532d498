// LoadIcon: program icons by group id, system icons with hInstance 0.

#include "kernel/resource_handles.h"
#include "kernel/resource_icon_decode.h"
#include "kernel/resource_module.h"
#include "kernel/resource_system_icons.h"
#include "kernel/resources.h"

namespace platform::resources {

namespace {

struct LoadedIcon {
    IconImage image;
    std::optional<WORD> systemId;
};

HandleTable<LoadedIcon>& Icons() {
    static HandleTable<LoadedIcon> icons(0x2000, 0x1000);
    return icons;
}

constexpr unsigned kSystemGeneration = 0; // system icons outlive module images

HICON LoadSystemIcon(LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return 0;
    auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    NameOrOrdinal n;
    n.ordinal = id;
    std::u16string key = ResourceKey(n);
    if (WORD h = Icons().find(kSystemGeneration, key))
        return h;
    auto picture = DrawSystemIcon(id);
    if (!picture)
        return 0;
    return Icons().add(kSystemGeneration, key, LoadedIcon{std::move(*picture), id});
}

HICON LoadModuleIcon(LPCSTR name) {
    NameOrOrdinal n = ResourceNameFromApi(name);
    if (n.empty())
        return 0;
    unsigned gen = ModuleGeneration();
    std::u16string key = ResourceKey(n);
    if (WORD h = Icons().find(gen, key))
        return h;
    auto group = FindModuleResource(RT_GROUP_ICON, name);
    if (!group)
        return 0;
    auto imageId = PickGroupIcon(*group);
    if (!imageId)
        return 0;
    auto data = FindModuleResource(RT_ICON, *imageId);
    if (!data)
        return 0;
    auto picture = DecodeIconImage(*data);
    if (!picture)
        return 0;
    return Icons().add(gen, key, LoadedIcon{std::move(*picture), std::nullopt});
}

} // namespace

const IconImage* FindIcon(HICON hIcon) {
    const LoadedIcon* icon = Icons().get(hIcon);
    return icon ? &icon->image : nullptr;
}

std::optional<WORD> SystemIconId(HICON hIcon) {
    const LoadedIcon* icon = Icons().get(hIcon);
    return icon ? icon->systemId : std::nullopt;
}

} // namespace platform::resources

extern "C" HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
    using namespace platform::resources;
    return hInstance == 0 ? LoadSystemIcon(lpIconName) : LoadModuleIcon(lpIconName);
}
