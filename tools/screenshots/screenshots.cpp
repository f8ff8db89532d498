// Runs Dorvu in-process on the pixel display, drives it with real input and
// writes a PNG of each screen worth showing: screenshots <output directory>.
#include "display/pixel_png.h"
#include "testing/scenario.h"

#include <cstdio>
#include <exception>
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

void WriteSongs(const Scenario& s) {
    s.writeFile("HARU.SNG", Song("春の小川"));
    s.writeFile("FURUSATO.SNG", Song("故郷"));
    s.writeFile("MOMIJI.SNG", Song("紅葉"));
    s.writeFile("SAKURA.SNG", Song("さくらさくら"));
    s.writeFile("ODE.SNG", Song("Ode to Joy"));
}

struct Shot {
    const char* name;
    const char* cmdLine;
    // Input that leads to the screen; the picture is taken on the next idle turn.
    std::function<void(Scenario&)> reach;
};

bool Take(const Shot& shot, const std::string& outDir) {
    Scenario s(PixelScreen{640, 480});
    WriteSongs(s);
    bool written = false;
    std::string path = outDir + "/" + shot.name + ".png";
    s.then([&] { shot.reach(s); })
        .then([&] {
            written = platform::display::WritePng(s.pixelDisplay().pixels(), path);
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
    return failed ? 1 : 0;
}
