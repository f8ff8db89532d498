// Runs Dorvu in-process on the pixel display, drives it with real input and
// writes a PNG of each screen worth showing: screenshots <output directory>.
// The songs lie in D:\MUSIC, drive D: mapped to a temporary directory, so that
// every run shows the same paths.
#include "display/pixel_display.h"
#include "display/pixel_png.h"
#include "kernel/dos_names.h"
#include "testing/scenario.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);

namespace {

using platform::testing::PixelScreen;
using platform::testing::Scenario;

const platform::display::Modifiers kAlt{false, false, true};

// A song file: 25 header bytes, the song name, CR LF, filler.
std::string Song(const std::string& name) {
    std::string s(25, 'h');
    s += name + "\r\n";
    s.resize(160, 'x');
    return s;
}

// The host directory behind D:\MUSIC.
std::string g_music;

void WriteSongs() {
    std::filesystem::remove_all(g_music);
    std::filesystem::create_directories(g_music);
    auto write = [](const char* name, const std::string& bytes) {
        std::ofstream(g_music + "/" + name, std::ios::binary) << bytes;
    };
    write("HARU.SNG", Song("春の小川"));
    write("FURUSATO.SNG", Song("故郷"));
    write("MOMIJI.SNG", Song("紅葉"));
    write("SAKURA.SNG", Song("さくらさくら"));
    write("ODE.SNG", Song("Ode to Joy"));
}

struct Shot {
    const char* name;
    const char* cmdLine;
    // Input that leads to the screen; the picture is taken on the next idle turn.
    std::function<void(Scenario&)> reach;
};

bool Take(const Shot& shot, const std::string& outDir) {
    Scenario s(PixelScreen{640, 480});
    WriteSongs();
    platform::dos::SetCurrentDosDirectory("D:\\MUSIC");
    bool written = false;
    std::string path = outDir + "/" + shot.name + ".png";
    s.then([&] { shot.reach(s); })
        .then([&] {
            // What the screen shows, the caret included.
            const auto& d = s.pixelDisplay();
            written = platform::display::WritePng(d.pixels().width(), d.pixels().height(),
                                                  d.shownRgb(), false, path);
            // Leave whatever is open, then the program.
            s.key(VK_ESCAPE);
        })
        .then([&] { PostQuitMessage(0); });
    s.run(WinMain, shot.cmdLine);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots <output directory>\n");
        return 2;
    }
    const std::vector<Shot> shots = {
        {"frame", "", [](Scenario&) {}},
        {"document", "haru.sng", [](Scenario&) {}},
        {"chooser", "",
         [](Scenario& s) {
             s.alt('f');
             s.type("o");
         }},
        {"saveas", "haru.sng",
         [](Scenario& s) {
             s.alt('f');
             s.type("a");
         }},
        {"messagebox", "missing.sng", [](Scenario&) {}},
        {"menu", "haru.sng", [](Scenario& s) { s.alt('f'); }},
        {"about", "",
         [](Scenario& s) {
             s.alt('h');
             s.type("a");
         }},
    };
    char root[] = "/tmp/dorvu-shots-XXXXXX";
    if (!mkdtemp(root)) {
        std::fprintf(stderr, "screenshots: cannot make a temporary directory\n");
        return 1;
    }
    g_music = std::string(root) + "/MUSIC";
    setenv("DORVU_DRIVE_D", root, 1); // read at the first DOS name, below
    int failed = 0;
    for (const Shot& shot : shots) {
        try {
            if (!Take(shot, argv[1])) {
                std::fprintf(stderr, "screenshots: cannot write %s.png\n", shot.name);
                ++failed;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "screenshots: %s: %s\n", shot.name, e.what());
            ++failed;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return failed ? 1 : 0;
}
