// A request to end (SIGTERM) is honoured also while the question it raised
// is still unanswered: the second ends the program as a hang-up does, with
// nothing saved and no file changed.

#include "faults.h"

#include "document.h"
#include "dorvu.h"

using faults::ListHost;
using faults::Shows;
using platform::testing::Scenario;

TEST(EndSession, ASecondRequestWhileTheQuestionIsUpEndsWithoutSaving) {
    Scenario s;
    const std::string song = faults::SongImage("MYSONG");
    const std::string table = faults::TableImage(1);
    s.writeFile("SONG1.SNG", song);
    s.writeFile("A.TBL", table);
    bool stillRunning = false;
    s.then([&] {
         s.key(VK_END);
         s.type("Z");
     })
        .then([&] { s.endSession(); })
        .then([&] {
            EXPECT_TRUE(Shows(s, u8"クローズする前にファイルを保管しますか")) << s.screen();
            s.endSession();
        })
        .then([&] {
            stillRunning = true; // a second question, most likely: end without saving
            PostQuitMessage(0);
        });
    s.run(WinMain, "SONG1.SNG");
    EXPECT_FALSE(stillRunning) << "the second request to end was not honoured";
    EXPECT_TRUE(s.readFile("SONG1.SNG") == song);
    EXPECT_TRUE(s.readFile("A.TBL") == table);
    EXPECT_EQ(ListHost(s.dir()), (std::vector<std::string>{"A.TBL", "SONG1.SNG"}));
}
