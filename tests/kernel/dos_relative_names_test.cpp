#include "kernel_test_support.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

using namespace platform::dos;
using kernel_test::WriteHost;

namespace {

class RelativeNames : public kernel_test::TempDirTest {};

// Names asked one after another, each against the directory of the moment: siblings, names
// that leave the directory, invalid and overlong ones in between.
TEST_F(RelativeNames, EachNameOfASeriesIsParsedWhole) {
    std::filesystem::create_directory(Host("Songs"));
    const std::string start = CurrentDosDirectory();
    const std::string parent = start.substr(0, std::max<size_t>(3, start.rfind('\\')));
    const std::string fill(127 - start.size() - 1, 'L'); // start + "\" + fill: 127 bytes
    struct Step {
        const char* change; // a directory to make current first, or nullptr
        std::string name;
        std::string full; // "" for a name that cannot be parsed
    };
    const Step steps[] = {
        {nullptr, "A.SNG", start + "\\A.SNG"},
        {nullptr, "B.SNG", start + "\\B.SNG"},
        {nullptr, "..", parent},
        {nullptr, "C.SNG", start + "\\C.SNG"},
        {nullptr, "a|b", ""},
        {nullptr, "D.SNG", start + "\\D.SNG"},
        {nullptr, fill, start + "\\" + fill},
        {nullptr, fill + "X", ""},
        {nullptr, "E", start + "\\E"},
        {nullptr, "\\F", "C:\\F"},
        {nullptr, "G", start + "\\G"},
        {"Songs", "H.SNG", start + "\\Songs\\H.SNG"},
        {nullptr, "I.SNG", start + "\\Songs\\I.SNG"},
        {nullptr, ".", start + "\\Songs"},
        {nullptr, "J", start + "\\Songs\\J"},
    };
    for (const Step& step : steps) {
        if (step.change) {
            ASSERT_TRUE(SetCurrentDosDirectory(step.change));
        }
        EXPECT_EQ(FullDosPath(step.name).value_or(""), step.full) << step.name;
    }
}

// One relative name asked again and again, as a chooser and OpenFile do, must always
// follow the current directory of the moment.
TEST_F(RelativeNames, TheSameNameFollowsEachChangeOfDirectory) {
    std::filesystem::create_directory(Host("Songs"));
    WriteHost(Host("A.SNG"), "top");
    WriteHost(Host("Songs/A.SNG"), "inner");
    const std::string start = CurrentDosDirectory();

    EXPECT_EQ(FullDosPath("A.SNG").value_or(""), start + "\\A.SNG");
    ASSERT_TRUE(SetCurrentDosDirectory("SONGS"));
    EXPECT_EQ(FullDosPath("A.SNG").value_or(""), start + "\\Songs\\A.SNG");
    EXPECT_EQ(ResolveToHost("A.SNG").value_or(""), Host("Songs/A.SNG"));

    OFSTRUCT of;
    HFILE f = OpenFile("A.SNG", &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char text[8] = {};
    EXPECT_EQ(_lread(f, text, sizeof text - 1), 5u);
    EXPECT_STREQ(text, "inner");
    _lclose(f);

    EXPECT_FALSE(SetCurrentDosDirectory("nowhere")); // a failed change changes nothing
    EXPECT_EQ(FullDosPath("A.SNG").value_or(""), start + "\\Songs\\A.SNG");
    ASSERT_TRUE(SetCurrentDosDirectory(".."));
    EXPECT_EQ(FullDosPath("A.SNG").value_or(""), start + "\\A.SNG");
    f = OpenFile("A.SNG", &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(_lread(f, text, sizeof text - 1), 3u);
    EXPECT_STREQ(text, "top");
    _lclose(f);

    // The very name that changed the directory means something else after the change.
    EXPECT_EQ(FullDosPath("Songs").value_or(""), start + "\\Songs");
    ASSERT_TRUE(SetCurrentDosDirectory("Songs"));
    EXPECT_EQ(FullDosPath("Songs").value_or(""), start + "\\Songs\\Songs");
}

} // namespace
