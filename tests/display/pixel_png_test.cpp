// PNG files of pixels: what libpng reads back is what was written, compressed; failures leave
// no file behind.
#include "display/pixel_png.h"
#include "display/pixel_surface.h"
#include "fixtures/host_files.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

using namespace platform::display;

namespace {

class PngFiles : public ::testing::Test {
protected:
    std::string path(const char* name) const { return scratch_.Host(name); }
    std::vector<std::string> files() const { return scratch_.Listing(); }

    fixtures::ScratchDir scratch_;
    const std::string dir_ = scratch_.Path();
};

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB
};

// Reads a PNG through libpng as 8-bit RGBA.
std::optional<Decoded> ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Decoded d{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        d.pixels.push_back(std::uint32_t{bytes[i + 3]} << 24 | std::uint32_t{bytes[i]} << 16 |
                           std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    return d;
}

Region All(const PixelSurface& s) {
    return Region(RECT{0, 0, s.width(), s.height()});
}

} // namespace

TEST_F(PngFiles, ASurfaceReadsBackPixelForPixelAndCompressed) {
    PixelSurface surface(640, 480);
    surface.fill(All(surface), RECT{0, 0, 640, 480}, Color::DarkCyan);
    surface.fill(All(surface), RECT{40, 30, 600, 60}, Color::DarkBlue);
    surface.fill(All(surface), RECT{41, 31, 42, 32}, Color::Yellow);  // one pixel
    surface.fill(All(surface), RECT{639, 479, 640, 480}, Color::Red); // the last pixel
    ASSERT_TRUE(WritePng(surface, path("screen.png")));

    auto back = ReadPng(path("screen.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 640);
    EXPECT_EQ(back->height, 480);
    std::vector<std::uint32_t> want = surface.toRgb();
    for (auto& p : want)
        p |= 0xFF000000u; // written without alpha: opaque
    EXPECT_EQ(back->pixels, want);
    // 921,600 bytes of RGB; flat colours compress to a small fraction.
    EXPECT_LT(std::filesystem::file_size(path("screen.png")), 20000u);
    EXPECT_EQ(files(), std::vector<std::string>{"screen.png"});
}

TEST_F(PngFiles, AlphaIsKeptWhenAsked) {
    const std::vector<std::uint32_t> pixels = {0xFF000080, 0x00000000, 0xFFFFFFFF,
                                               0x00FFFFFF, 0xFFC0C0C0, 0xFF800000};
    ASSERT_TRUE(WritePng(3, 2, pixels, true, path("icon.png")));
    auto back = ReadPng(path("icon.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    // libpng gives fully transparent pixels as they were written.
    EXPECT_EQ(back->pixels, pixels);
}

TEST_F(PngFiles, ReplacesAFileWholeAndFailsCleanly) {
    const std::vector<std::uint32_t> red(4, 0xFF0000), blue(4, 0x0000FF);
    ASSERT_TRUE(WritePng(2, 2, red, false, path("x.png")));
    ASSERT_TRUE(WritePng(2, 2, blue, false, path("x.png")));
    auto back = ReadPng(path("x.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, std::vector<std::uint32_t>(4, 0xFF0000FF));

    // Pixels that do not fill the size, no size at all, a directory that is not there.
    EXPECT_FALSE(WritePng(2, 2, std::vector<std::uint32_t>(3), false, path("short.png")));
    EXPECT_FALSE(WritePng(0, 0, {}, false, path("empty.png")));
    EXPECT_FALSE(WritePng(2, 2, red, false, path("missing/x.png")));
    EXPECT_EQ(files(), std::vector<std::string>{"x.png"});
}
