// Damaged resource images: nothing loads from them and nothing is read outside them.

#include "kernel/module.h"
#include "kernel/resource_icon_decode.h"
#include "kernel/resource_image.h"
#include "kernel/resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

extern "C" {
// Cuts or overwrites copies of the program's and the system's resource images and checks how the
// parser, loaders and decoders take it. A test copies an image, damages the copy, installs it with
// ReplaceModuleImage and then calls the loaders on kModule. Broken framing makes the whole image
// unusable, while damage inside one resource must cost only that resource. The installed image is
// shared by the whole process, so the DamagedImage fixture replaces it again after each test. The
// last test skips the loaders and hands cut blocks straight to the decoders.
extern const unsigned char windows_system_resources[];
// The array is declared without a bound, so sizeof cannot give its length and it has to come
// separately.
extern const unsigned long windows_system_resources_size;
}

namespace {

using namespace platform::resources;

constexpr HINSTANCE kModule = 1;

// Returns a copy, so that tests can damage it without touching the embedded bytes.
std::vector<std::uint8_t> Embedded() {
    std::span<const std::uint8_t> image = platform::module::Resources();
    return {image.begin(), image.end()};
}

// Where the data of one resource starts in the image.
std::size_t DataOffset(const std::vector<std::uint8_t>& image, WORD type, WORD name) {
    // The entries view the bytes of the vector passed in, so subtracting its start from an entry's
    // data gives an offset. That offset fits only an image with the same layout.
    auto entries = ParseResourceImage(image);
    EXPECT_TRUE(entries);
    for (const ResourceEntry& e : *entries)
        if (e.type.ordinal == type && e.name.ordinal == name)
            return static_cast<std::size_t>(e.data.data() - image.data());
    ADD_FAILURE() << "no resource " << type << "/" << name;
    return 0;
}

// Stores the low byte first, as the image does. Nothing is checked here, so at + 1 must lie inside
// the image.
void Put16(std::vector<std::uint8_t>& image, std::size_t at, WORD v) {
    image[at] = static_cast<std::uint8_t>(v);
    image[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The low word goes first: 0x7FFFFFF0 becomes the bytes F0 FF FF 7F.
void Put32(std::vector<std::uint8_t>& image, std::size_t at, DWORD v) {
    Put16(image, at, static_cast<WORD>(v));
    Put16(image, at + 2, static_cast<WORD>(v >> 16));
}

// One field of one resource overwritten with a word (or, when wide, a double word).
struct Damage {
    WORD type, name;
    std::size_t at; // within the resource's data
    // Cut to 16 bits unless wide is set.
    DWORD value;
    bool wide;
};

// Takes the image by value, so the caller's good image stays whole for the next case. The offset
// is worked out before the write, while the image can still be parsed.
std::vector<std::uint8_t> Damaged(std::vector<std::uint8_t> image, const Damage& d) {
    std::size_t at = DataOffset(image, d.type, d.name) + d.at;
    if (d.wide)
        Put32(image, at, d.value);
    else
        Put16(image, at, static_cast<WORD>(d.value));
    return image;
}

// Whatever the image, every loader must come back.
struct Loaded {
    // One result for each kind of loader; 0 or null means that it loaded nothing.
    int stringLength;
    HACCEL accel;
    HICON icon;
    const DialogTemplate* dialog;
};

// Asserts nothing itself, so it can run on any image and leave the judgement to the test. The four
// ids must exist in the embedded image, or a failed load would say nothing about the damage.
Loaded LoadEverything() {
    char buffer[64];
    Loaded l{};
    l.stringLength = LoadString(kModule, 2, buffer, sizeof buffer);
    l.accel = LoadAccelerators(kModule, MAKEINTRESOURCE(1));
    l.icon = LoadIcon(kModule, MAKEINTRESOURCE(1));
    l.dialog = FindDialogTemplate(kModule, MAKEINTRESOURCE(200));
    return l;
}

class DamagedImage : public ::testing::Test {
protected:
    // The installed image outlives a test, so it is replaced by an empty one here, which must be
    // accepted, unlike the broken images below.
    void TearDown() override { EXPECT_TRUE(ReplaceModuleImage({})); }
};

// The baseline for the other tests: all four loads succeed on the undamaged image, so a later
// failure comes from the damage.
TEST_F(DamagedImage, TheEmbeddedImageIsWhole) {
    auto entries = ParseResourceImage(Embedded());
    ASSERT_TRUE(entries);
    Loaded l = LoadEverything();
    EXPECT_GT(l.stringLength, 0);
    EXPECT_NE(l.accel, 0);
    EXPECT_NE(l.icon, 0);
    EXPECT_NE(l.dialog, nullptr);
}

TEST_F(DamagedImage, BrokenFramingLoadsNothing) {
    const std::vector<std::uint8_t> good = Embedded();
    const std::size_t second = 32; // the entry after the empty one
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Offsets count from the start of an entry: data size at 0, header size at 4, type from 8. The
    // huge sizes also probe the arithmetic, as 32 + 0xFFFFFFF0 wraps round to 16 in 32 bits. The
    // opening entry is spoiled by giving its type, the word at 10, a value other than 0.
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
             // Leaves exactly two bytes of the type field. The 0x41 written there starts a type
             // given as text, and the image ends before its closing zero. The resize has to come
             // first, so that these are the last two bytes.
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
        // The embedded image loaded before, so zeros here show that a refused image also takes the
        // former one out of use, along with handles already loaded from it.
        Loaded l = LoadEverything();
        EXPECT_EQ(l.stringLength, 0);
        EXPECT_EQ(l.accel, 0);
        EXPECT_EQ(l.icon, 0);
        EXPECT_EQ(l.dialog, nullptr);
    }
}

TEST_F(DamagedImage, EveryTruncationIsReadSafely) {
    const std::vector<std::uint8_t> good = Embedded();
    // Steps of 3 reach every remainder modulo 4 (0, 3, 6, 9 give 0, 3, 2, 1), so cuts fall both on
    // and off the word boundaries.
    for (std::size_t n = 0; n < good.size(); n += 3) {
        // An exact copy of the prefix, so that a read past it is caught.
        std::vector<std::uint8_t> image(good.begin(), good.begin() + static_cast<long>(n));
        // The result is not checked, because a cut between two entries can leave a shorter image
        // that is still well formed.
        ReplaceModuleImage(image);
        LoadEverything();
    }
}

TEST_F(DamagedImage, DamageInsideOneResourceLoadsOnlyThatOneNot) {
    const std::vector<std::uint8_t> good = Embedded();
    struct Case {
        const char* what;
        Damage damage;
        // Picks out the one result that this damage must spoil.
        std::function<bool(const Loaded&)> failed;
    };
    // The offsets are those of the resource formats: the item count of a dialog at 8, the width of
    // a bitmap header at 4 and its bits per pixel at 14, the image count of a group at 4. String 2
    // lies in block 1 behind two empty strings of one length word each, so its own length is at 4.
    // Overwriting the accelerator's flags removes its end mark.
    const Case cases[] = {
        {"dialog claims more items",
         {RT_DIALOG, 200, 8, 40, false},
         [](const Loaded& l) { return l.dialog == nullptr; }},
        {"string runs past its block",
         {RT_STRING, 1, 4, 0x7FFF, false},
         [](const Loaded& l) { return l.stringLength == 0; }},
        {"accelerator table never ends",
         {RT_ACCELERATOR, 1, 0, FVIRTKEY, false},
         [](const Loaded& l) { return l.accel == 0; }},
        {"icon wider than its data",
         {RT_ICON, 1, 4, 200, true},
         [](const Loaded& l) { return l.icon == 0; }},
        {"icon of 24 bits per pixel",
         {RT_ICON, 1, 14, 24, false},
         [](const Loaded& l) { return l.icon == 0; }},
        {"icon group of many images",
         {RT_GROUP_ICON, 1, 4, 60, false},
         [](const Loaded& l) { return l.icon == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framing is still whole, so the image itself must be accepted; only the loader of the
        // damaged resource may refuse.
        ASSERT_TRUE(ReplaceModuleImage(Damaged(good, c.damage)));
        Loaded l = LoadEverything();
        EXPECT_TRUE(c.failed(l));
        // The others still load.
        int loaded = (l.stringLength > 0) + (l.accel != 0) + (l.icon != 0) + (l.dialog != nullptr);
        // Together with the check above, exactly the damaged one of the four is missing.
        EXPECT_EQ(loaded, 3);
    }
}

// The system's image, put in the program's place: its cursors and icons load through the
// same decoders as the system's own.
std::vector<std::uint8_t> SystemImage() {
    return {windows_system_resources, windows_system_resources + windows_system_resources_size};
}

// The image id a group of the system's image names.
WORD ImageIdOf(const std::vector<std::uint8_t>& image, WORD groupType, WORD name) {
    auto entries = ParseResourceImage(image);
    EXPECT_TRUE(entries);
    for (const ResourceEntry& e : *entries)
        if (e.type.ordinal == groupType && e.name.ordinal == name) {
            // A group holds only a directory. The picture is a separate resource, whose number is
            // picked from the directory by a function for each kind.
            auto id =
                groupType == RT_GROUP_CURSOR ? PickGroupCursor(e.data) : PickGroupIcon(e.data);
            EXPECT_TRUE(id);
            // An empty result has already been reported, and 0 lets the test go on without reading
            // it.
            return id.value_or(0);
        }
    ADD_FAILURE() << "no group " << name;
    return 0;
}

TEST_F(DamagedImage, DamageInsideACursorOrIconLoadsOnlyThatOneNot) {
    const std::vector<std::uint8_t> good = SystemImage();
    ASSERT_TRUE(ReplaceModuleImage(good));
    HCURSOR arrow = LoadCursor(kModule, IDC_ARROW);
    ASSERT_NE(arrow, 0);
    EXPECT_FALSE(SystemCursorId(arrow)); // the program's own now
    EXPECT_NE(LoadIcon(kModule, IDI_HAND), 0);

    // Found once in the good image, since the damaged groups would no longer lead to their
    // pictures.
    const WORD arrowImage = ImageIdOf(good, RT_GROUP_CURSOR, 32512);
    const WORD handImage = ImageIdOf(good, RT_GROUP_ICON, 32513);
    // A cursor image: the hot spot (2 words), then the bitmap's header: its size (at 4),
    // width (8), height of both masks (12), bits per pixel (18), compression (20),
    // colours used (36). A group: reserved, type (2), count (4), then entries of 14
    // bytes whose last word is the image id (18).
    const std::pair<const char*, Damage> cases[] = {
        {"hot spot right of the picture", {RT_CURSOR, arrowImage, 0, 32, false}},
        {"hot spot below the picture", {RT_CURSOR, arrowImage, 2, 0xFFFF, false}},
        {"header size past the end", {RT_CURSOR, arrowImage, 4, 0x7FFFFFF0, true}},
        {"header smaller than its fields", {RT_CURSOR, arrowImage, 4, 12, true}},
        {"wider than its data", {RT_CURSOR, arrowImage, 8, 200, true}},
        {"no width", {RT_CURSOR, arrowImage, 8, 0, true}},
        {"an odd height", {RT_CURSOR, arrowImage, 12, 63, true}},
        {"a negative height", {RT_CURSOR, arrowImage, 12, 0xFFFFFFC0, true}},
        {"taller than its data", {RT_CURSOR, arrowImage, 12, 400, true}},
        {"4 bits a pixel", {RT_CURSOR, arrowImage, 18, 4, false}},
        {"24 bits a pixel", {RT_CURSOR, arrowImage, 18, 24, false}},
        {"compressed", {RT_CURSOR, arrowImage, 20, 1, true}},
        {"more colours than one bit holds", {RT_CURSOR, arrowImage, 36, 3, true}},
        {"cursor group of many images", {RT_GROUP_CURSOR, 32512, 4, 60, false}},
        {"cursor group of no image", {RT_GROUP_CURSOR, 32512, 4, 0, false}},
        {"cursor group of icons", {RT_GROUP_CURSOR, 32512, 2, 1, false}},
        {"cursor group names a missing image", {RT_GROUP_CURSOR, 32512, 18, 999, false}},
        {"icon group names a missing image", {RT_GROUP_ICON, 32513, 18, 999, false}},
        {"icon group of cursors", {RT_GROUP_ICON, 32513, 2, 2, false}},
        {"icon taller than its data", {RT_ICON, handImage, 8, 200, true}},
    };
    // The values sit just outside what is allowed: columns of a 32-wide picture run from 0 to 31,
    // so a hot spot at 32 is the first one outside. The height counts both masks, 64 for 32 rows,
    // so 63 cannot be halved and 0xFFFFFFC0 is -64.
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(ReplaceModuleImage(Damaged(good, damage)));
        bool cursor = damage.type == RT_CURSOR || damage.type == RT_GROUP_CURSOR;
        // The arrow and the hand were loaded from the good image earlier, so this also shows that
        // their old handles are not handed out again after a replacement.
        EXPECT_EQ(cursor ? LoadCursor(kModule, IDC_ARROW) : LoadIcon(kModule, IDI_HAND), 0);
        // The others still load.
        EXPECT_NE(LoadCursor(kModule, IDC_IBEAM), 0);
        EXPECT_NE(LoadIcon(kModule, IDI_QUESTION), 0);
        // The hand loads exactly when the damage was done to the cursor.
        EXPECT_EQ(cursor, LoadIcon(kModule, IDI_HAND) != 0);
    }
}

// Every cut of a cursor, an icon or their groups decodes to nothing, and reads nothing past
// the cut.
TEST_F(DamagedImage, EveryTruncatedCursorOrIconDecodesToNothing) {
    const std::vector<std::uint8_t> image = SystemImage();
    // The entries point into image, which therefore has to stay alive and unchanged while dataOf
    // is in use.
    const auto entries = ParseResourceImage(image);
    ASSERT_TRUE(entries);
    auto dataOf = [&](WORD type, WORD name) {
        for (const ResourceEntry& e : *entries)
            if (e.type.ordinal == type && e.name.ordinal == name)
                return std::vector<std::uint8_t>(e.data.begin(), e.data.end());
        ADD_FAILURE() << "no resource " << type << "/" << name;
        return std::vector<std::uint8_t>{};
    };
    const auto cursor = dataOf(RT_CURSOR, ImageIdOf(image, RT_GROUP_CURSOR, 32514));
    const auto icon = dataOf(RT_ICON, ImageIdOf(image, RT_GROUP_ICON, 32515));
    const auto cursorGroup = dataOf(RT_GROUP_CURSOR, 32514);
    const auto iconGroup = dataOf(RT_GROUP_ICON, 32515);
    // The whole blocks must decode first, or the failures of the cut ones would prove nothing.
    ASSERT_TRUE(DecodeCursorImage(cursor));
    ASSERT_TRUE(DecodeIconImage(icon));
    ASSERT_TRUE(PickGroupCursor(cursorGroup));
    ASSERT_TRUE(PickGroupIcon(iconGroup));
    // Makes a vector of exactly n bytes, so that a read past the cut also leaves the vector.
    auto cut = [](const std::vector<std::uint8_t>& data, std::size_t n) {
        return std::vector<std::uint8_t>(data.begin(), data.begin() + static_cast<long>(n));
    };
    // Runs from an empty block up to one byte short of the whole, so even the last byte is needed
    // and nothing may be filled in for it.
    for (std::size_t n = 0; n < cursor.size(); ++n)
        EXPECT_FALSE(DecodeCursorImage(cut(cursor, n))) << n;
    for (std::size_t n = 0; n < icon.size(); ++n)
        EXPECT_FALSE(DecodeIconImage(cut(icon, n))) << n;
    // The first entry of a group ends at byte 20, 6 bytes of header and 14 of entry. A shorter cut
    // loses part of it, and a later one leaves the count promising more entries than there are.
    for (std::size_t n = 0; n < cursorGroup.size(); ++n)
        EXPECT_FALSE(PickGroupCursor(cut(cursorGroup, n))) << n;
    for (std::size_t n = 0; n < iconGroup.size(); ++n)
        EXPECT_FALSE(PickGroupIcon(cut(iconGroup, n))) << n;
}

} // namespace
