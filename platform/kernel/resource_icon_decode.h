#pragma once

// Icon and cursor resources: a group directory names the images; each image is
// a device-independent bitmap (header, palette, colour rows, mask rows), a
// cursor's after its hot spot.

#include "kernel/resource_handles.h"
#include "kernel/resources.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform::resources {

// The image id that an icon group directory picks: 32 x 32 with the most colours
// up to 256, else the first image; nullopt for a damaged directory.
std::optional<WORD> PickGroupIcon(std::span<const std::uint8_t> group);
// The same for a cursor group: 32 x 32 monochrome, else the first image.
std::optional<WORD> PickGroupCursor(std::span<const std::uint8_t> group);

// The data of the image that the icon or cursor group `name` of hInstance (0: the
// system's) picks; nullopt when the group or the image is missing or damaged.
std::optional<std::span<const std::uint8_t>> FindIconImage(HINSTANCE hInstance, LPCSTR name);
std::optional<std::span<const std::uint8_t>> FindCursorImage(HINSTANCE hInstance, LPCSTR name);

// The picture of one icon image; nullopt when it is damaged or of a kind we do
// not read (only uncompressed 1, 4 and 8 bits per pixel).
std::optional<IconImage> DecodeIconImage(std::span<const std::uint8_t> image);
// The picture of one cursor image (monochrome, the hot spot inside it); nullopt
// when it is damaged or not monochrome.
std::optional<CursorImage> DecodeCursorImage(std::span<const std::uint8_t> image);

// A loaded icon or cursor: its picture and, for one of the system's, its IDI_* or
// IDC_* number.
template <typename Picture>
struct LoadedPicture {
    Picture image;
    std::optional<WORD> systemId;
};

// LoadIcon and LoadCursor: the handle of picture `name` of hInstance, found with
// `find` and decoded with `decode` the first time; 0 when it does not load.
template <typename Picture, typename Find, typename Decode>
WORD LoadPicture(HandleTable<LoadedPicture<Picture>>& table, HINSTANCE hInstance, LPCSTR name,
                 Find find, Decode decode) {
    return LoadOnce(table, hInstance, name, [&]() -> std::optional<LoadedPicture<Picture>> {
        auto data = find(hInstance, name);
        std::optional<Picture> picture = data ? decode(*data) : std::nullopt;
        if (!picture)
            return std::nullopt;
        std::optional<WORD> systemId;
        if (hInstance == 0)
            systemId = ResourceNameFromApi(name).ordinal;
        return LoadedPicture<Picture>{std::move(*picture), systemId};
    });
}

} // namespace platform::resources
