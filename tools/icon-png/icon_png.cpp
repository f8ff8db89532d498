// icon-png: writes an icon of the program's own resources as a PNG file, for the desktop.
//
//   icon-png <icon id> <file.png>

#include "display/pixel_png.h"
#include "display/pixel_surface.h"
#include "kernel/resources.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Looks the icon up in the program's resources, turns its palette colors into 32-bit pixels and
// writes them out. Exits with 2 on wrong usage, 1 when the icon or the output fails.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon-png <icon id> <file.png>\n");
        return 2;
    }
    // Text that is not a number gives 0 and is then looked up as icon 0.
    const int id = std::atoi(argv[1]);
    HICON icon = LoadIcon(1, MAKEINTRESOURCE(id));
    const platform::resources::IconImage* image = platform::resources::FindIcon(icon);
    if (!image) {
        std::fprintf(stderr, "icon-png: the program has no icon %d\n", id);
        return 1;
    }
    std::vector<std::uint32_t> pixels(image->pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto color = static_cast<platform::display::Color>(image->pixels[i]);
        // The top byte is alpha: palette color 0x00FF00 becomes 0xFF00FF00, while a masked pixel
        // becomes 0, whatever its color. The mask must be as long as the pixels.
        pixels[i] = image->transparent[i] ? 0 : 0xFF000000u | platform::display::PaletteRgb(color);
    }
    if (!platform::display::WritePng(image->width, image->height, pixels, true, argv[2])) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
