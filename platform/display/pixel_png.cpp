/*
 * Packs 32-bit pixels into bytes and has libpng encode them into a temporary file, which is then
 * renamed over the target. libpng is looked up at run time through Png(), and WritePng checks that
 * result first because the helpers below it call through the pointers without a test.
 */
#include "display/pixel_png.h"

#include <dlfcn.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::display {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The two libpng functions a write needs, bound on the first write: a program that writes no
// picture never maps libpng and zlib (half a megabyte of memory at start).
struct PngLibrary {
    decltype(&png_image_write_to_stdio) writeToStdio = nullptr;
    decltype(&png_image_free) free = nullptr;
};

const PngLibrary* Png() {
    // The lookup runs once, and a failure is remembered too. The handle is not closed, since the
    // function pointers need the library to stay mapped.
    static const PngLibrary library = [] {
        PngLibrary lib;
        if (void* handle = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL)) {
            lib.writeToStdio = reinterpret_cast<decltype(lib.writeToStdio)>(
                dlsym(handle, "png_image_write_to_stdio"));
            lib.free = reinterpret_cast<decltype(lib.free)>(dlsym(handle, "png_image_free"));
        }
        return lib;
    }();
    return library.writeToStdio && library.free ? &library : nullptr;
}

struct ImageFreer {
    void operator()(png_image* image) const { Png()->free(image); }
};

// Writes the rows to an open file; false on any failure of libpng or the file.
bool WriteImage(png_image& image, const std::vector<png_byte>& rows, std::FILE* file) {
    // Frees what libpng attached to the image on success and failure alike; the struct itself
    // belongs to the caller.
    std::unique_ptr<png_image, ImageFreer> guard(&image);
    // A row stride of 0 tells libpng that the rows are packed without padding.
    return Png()->writeToStdio(&image, file, 0, rows.data(), 0, nullptr) != 0;
}

} // namespace

bool WritePng(int width, int height, std::span<const std::uint32_t> pixels, bool alpha,
              const std::string& path) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) ||
        !Png())
        return false;
    const std::size_t channels = alpha ? 4 : 3;
    std::vector<png_byte> rows;
    rows.reserve(pixels.size() * channels);
    for (std::uint32_t p : pixels) {
        // The order is red, green, blue, then alpha: 0x80FF4020 gives FF 40 20, and 80 last when
        // alpha is kept.
        rows.push_back(static_cast<png_byte>(p >> 16));
        rows.push_back(static_cast<png_byte>(p >> 8));
        rows.push_back(static_cast<png_byte>(p));
        if (alpha)
            rows.push_back(static_cast<png_byte>(p >> 24));
    }
    png_image image;
    // libpng requires the unused fields, its opaque pointer among them, to be zero before the
    // write.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

    // Beside the target, so the rename stays within one directory.
    const std::string tmp = path + ".tmp";
    bool ok;
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(tmp.c_str(), "wb"));
        ok = file && WriteImage(image, rows, file.get()) && std::fflush(file.get()) == 0 &&
             !std::ferror(file.get());
        // Closing can report a late write error, so its result counts. It comes before "&& ok" so
        // that the file is closed even after a failure, and release() keeps FileCloser from
        // closing it twice.
        if (file)
            ok = std::fclose(file.release()) == 0 && ok;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0)
        return true;
    std::remove(tmp.c_str());
    return false;
}

bool WritePng(const PixelSurface& surface, const std::string& path) {
    const std::vector<std::uint32_t> rgb = surface.toRgb();
    return WritePng(surface.width(), surface.height(), rgb, false, path);
}

} // namespace platform::display
