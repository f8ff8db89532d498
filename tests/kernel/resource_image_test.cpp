// Damaged resource images: nothing loads from them and nothing is read outside them.

#include "kernel/resource_image.h"
#include "kernel/resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

extern "C" {
extern const unsigned char dorvu_module_resources[];
extern const unsigned long dorvu_module_resources_size;
}

namespace {

using namespace platform::resources;

constexpr HINSTANCE kModule = 1;

std::vector<std::uint8_t> Embedded() {
    return {dorvu_module_resources, dorvu_module_resources + dorvu_module_resources_size};
}

// Where the data of one resource starts in the image.
std::size_t DataOffset(const std::vector<std::uint8_t>& image, WORD type, WORD name) {
    auto entries = ParseResourceImage(image);
    EXPECT_TRUE(entries);
    for (const ResourceEntry& e : *entries)
        if (e.type.ordinal == type && e.name.ordinal == name)
            return static_cast<std::size_t>(e.data.data() - image.data());
    ADD_FAILURE() << "no resource " << type << "/" << name;
    return 0;
}

void Put16(std::vector<std::uint8_t>& image, std::size_t at, WORD v) {
    image[at] = static_cast<std::uint8_t>(v);
    image[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& image, std::size_t at, DWORD v) {
    Put16(image, at, static_cast<WORD>(v));
    Put16(image, at + 2, static_cast<WORD>(v >> 16));
}

// Whatever the image, every loader must come back.
struct Loaded {
    int stringLength;
    HACCEL accel;
    HICON icon;
    const DialogTemplate* dialog;
};

Loaded LoadEverything() {
    char buffer[64];
    Loaded l{};
    l.stringLength = LoadString(kModule, 2, buffer, sizeof buffer);
    l.accel = LoadAccelerators(kModule, MAKEINTRESOURCE(1));
    l.icon = LoadIcon(kModule, MAKEINTRESOURCE(1));
    l.dialog = FindDialogTemplate(kModule, MAKEINTRESOURCE(200));
    return l;
}

class DamagedImageTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(ReplaceModuleImage({})); }
};

TEST_F(DamagedImageTest, TheEmbeddedImageIsWhole) {
    auto entries = ParseResourceImage(Embedded());
    ASSERT_TRUE(entries);
    Loaded l = LoadEverything();
    EXPECT_GT(l.stringLength, 0);
    EXPECT_NE(l.accel, 0);
    EXPECT_NE(l.icon, 0);
    EXPECT_NE(l.dialog, nullptr);
}

TEST_F(DamagedImageTest, BrokenFramingLoadsNothing) {
    const std::vector<std::uint8_t> good = Embedded();
    const std::size_t second = 32; // the entry after the empty one
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"cut inside the last entry", [](auto& im) { im.resize(im.size() - 6); }},
        {"cut inside a header", [&](auto& im) { im.resize(second + 20); }},
        {"only a few bytes", [](auto& im) { im.resize(7); }},
        {"data size past the end", [&](auto& im) { Put32(im, second, 0x7FFFFFF0); }},
        {"header size past the end", [&](auto& im) { Put32(im, second + 4, 0xFFFFFFF0); }},
        {"header smaller than its fields", [&](auto& im) { Put32(im, second + 4, 8); }},
        {"no opening empty entry", [](auto& im) { Put16(im, 10, 5); }},
        {"a name without its end",
         [&](auto& im) {
             im.resize(second + 10);
             Put16(im, second + 8, 0x41);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> image = good;
        c.damage(image);
        EXPECT_FALSE(ParseResourceImage(image));
        EXPECT_FALSE(ReplaceModuleImage(image));
        Loaded l = LoadEverything();
        EXPECT_EQ(l.stringLength, 0);
        EXPECT_EQ(l.accel, 0);
        EXPECT_EQ(l.icon, 0);
        EXPECT_EQ(l.dialog, nullptr);
    }
}

TEST_F(DamagedImageTest, EveryTruncationIsReadSafely) {
    const std::vector<std::uint8_t> good = Embedded();
    for (std::size_t n = 0; n < good.size(); n += 3) {
        // An exact copy of the prefix, so that a read past it is caught.
        std::vector<std::uint8_t> image(good.begin(), good.begin() + static_cast<long>(n));
        ReplaceModuleImage(image);
        LoadEverything();
    }
}

TEST_F(DamagedImageTest, DamageInsideOneResourceLoadsOnlyThatOneNot) {
    const std::vector<std::uint8_t> good = Embedded();
    struct Case {
        const char* what;
        WORD type, name;
        std::size_t at; // within the resource's data
        DWORD value;
        bool wide;
        std::function<bool(const Loaded&)> failed;
    };
    const Case cases[] = {
        {"dialog claims more items", RT_DIALOG, 200, 8, 40, false,
         [](const Loaded& l) { return l.dialog == nullptr; }},
        {"string runs past its block", RT_STRING, 1, 4, 0x7FFF, false,
         [](const Loaded& l) { return l.stringLength == 0; }},
        {"accelerator table never ends", RT_ACCELERATOR, 1, 0, FVIRTKEY, false,
         [](const Loaded& l) { return l.accel == 0; }},
        {"icon wider than its data", RT_ICON, 1, 4, 200, true,
         [](const Loaded& l) { return l.icon == 0; }},
        {"icon of 24 bits per pixel", RT_ICON, 1, 14, 24, false,
         [](const Loaded& l) { return l.icon == 0; }},
        {"icon group of many images", RT_GROUP_ICON, 1, 4, 60, false,
         [](const Loaded& l) { return l.icon == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> image = good;
        std::size_t at = DataOffset(image, c.type, c.name) + c.at;
        if (c.wide)
            Put32(image, at, c.value);
        else
            Put16(image, at, static_cast<WORD>(c.value));
        ASSERT_TRUE(ReplaceModuleImage(image));
        Loaded l = LoadEverything();
        EXPECT_TRUE(c.failed(l));
        // The others still load.
        int loaded = (l.stringLength > 0) + (l.accel != 0) + (l.icon != 0) + (l.dialog != nullptr);
        EXPECT_EQ(loaded, 3);
    }
}

} // namespace
