// icon-png: writes an icon of the program's own resources, or of another compiled resource
// script, as a PNG file, for the desktop.
//
//   icon-png [--resources <file.res>] <icon id> <file.png>

#include "display/pixel_png.h"
#include "display/pixel_surface.h"
#include "kernel/resources.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

// Looks up one icon by number, expands its palette indices to 32-bit pixels and writes them as a
// PNG. A resource file, when given, has to replace the module's image before the icon is loaded.
// Exit status is 2 for wrong usage, 1 for a failure.
int main(int argc, char** argv) {
    std::vector<std::uint8_t> res;
    if (argc == 5 && std::string_view(argv[1]) == "--resources") {
        std::ifstream in(argv[2], std::ios::binary);
        res.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Reading through stream buffer iterators sets no stream flags, so !in catches a file that
        // did not open.
        if (!in || !platform::resources::ReplaceModuleImage(res)) {
            std::fprintf(stderr, "icon-png: %s is no resource image\n", argv[2]);
            return 1;
        }
        // Drops the option and its file: argc goes from 5 to 3, and argv[1] is the icon id in both
        // forms.
        argc -= 2;
        argv += 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon-png [--resources <file.res>] <icon id> <file.png>\n");
        return 2;
    }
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
        // Alpha is the top byte: palette colour 0x00FF00 becomes 0xFF00FF00, a transparent pixel 0
        // throughout.
        pixels[i] = image->transparent[i] ? 0 : 0xFF000000u | platform::display::PaletteRgb(color);
    }
    if (!platform::display::WritePng(image->width, image->height, pixels, true, argv[2])) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
