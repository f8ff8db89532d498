// Kana mnemonics: a kana typed in kana mode (half-width, or full-width katakana or
// hiragana as a terminal or the window delivers it) works as the label's mnemonic in
// menus, dialogs and message boxes, on both displays.
#include "app/app_test_support.h"
#include "testing/scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::PixelScreen;
using platform::testing::Scenario;
using namespace app_test;

struct KanaCase {
    const char* name;
    const char* saveAs;    // the kana of 新規保管 (ﾍ)
    const char* save;      // the kana of 保管 (ﾎ)
    const char* directory; // the kana of ディレクトリ (ﾃ)
    const char* no;        // the kana of いいえ (ｲ)
};

const KanaCase kKana[] = {
    {"HalfWidth", "ﾍ", "ﾎ", "ﾃ", "ｲ"},
    {"FullWidthKatakana", "ヘ", "ホ", "テ", "イ"},
    {"Hiragana", "へ", "ほ", "て", "い"},
};

class KanaMnemonics : public ::testing::TestWithParam<std::tuple<KanaCase, bool>> {};

TEST_P(KanaMnemonics, ChooseMenuItemsMoveInDialogsAndAnswerMessageBoxes) {
    const auto& [kana, pixels] = GetParam();
    std::unique_ptr<Scenario> owned =
        pixels ? std::make_unique<Scenario>(PixelScreen{}) : std::make_unique<Scenario>(120, 36);
    Scenario& s = *owned;
    const std::string song = Song("FIRST");
    s.writeFile("SONG1.SNG", song);
    HWND editor = 0;
    s.then([&] {
         editor = GetFocus();
         s.key(VK_END);
         s.type("Z");
     })
        .then([&] {
            s.alt('f');
            s.type(kana.saveAs);
        })
        .then([&] {
            HWND dlg = s.find("#32770", "新規保管");
            ASSERT_TRUE(dlg) << s.screen();
            s.key(VK_TAB); // off the name: typed characters are keys here
            s.type(kana.directory);
        })
        .then([&] {
            HWND dlg = s.find("#32770", "新規保管");
            ASSERT_TRUE(dlg);
            char cls[16] = "";
            GetClassName(GetFocus(), cls, sizeof cls);
            EXPECT_EQ(std::string(cls), "listbox") << "the directory label's kana";
            s.key(VK_ESCAPE);
        })
        .then([&] {
            EXPECT_FALSE(s.find("#32770", "新規保管"));
            s.alt('f');
            s.type(kana.save);
        })
        .then([&] {
            ASSERT_TRUE(s.find("#32770", "ファイルの保管")) << s.screen();
            s.type(kana.no);
        })
        .then([&] {
            EXPECT_FALSE(s.find("#32770", "ファイルの保管")) << "the kana of No did not answer";
            EXPECT_EQ(s.text(editor), "FIRSTZ");
            PostQuitMessage(0);
        });
    s.run(WinMain, "SONG1.SNG");
    EXPECT_EQ(s.readFile("SONG1.SNG"), song);
}

INSTANTIATE_TEST_SUITE_P(Kana, KanaMnemonics,
                         ::testing::Combine(::testing::ValuesIn(kKana), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Pixels" : "_Cells");
                         });

} // namespace
