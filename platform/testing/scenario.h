#pragma once

// The scenario harness: runs a program's WinMain in-process on the headless
// display (or on the in-memory pixel display) and drives it with real input. Each step runs when
// the program next goes idle, also inside modal loops (dialogs, message boxes, menus).

#include "display/headless_display.h"
#include "display/input.h"
#include "display/pixel_display.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

using EntryPoint = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// A screen of width x height pixels drawn in the graphical look.
struct PixelScreen {
    int width = 640;
    int height = 480;
};

class Scenario {
public:
    // A fresh window system on a headless screen of cols x rows cells, and a
    // fresh temporary directory as the current DOS directory.
    explicit Scenario(int cols = 80, int rows = 25);
    // The same on the pixel display, so that tests can read its pixels.
    explicit Scenario(PixelScreen screen);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // The temporary directory: its host path and its DOS name.
    const std::string& dir() const { return hostDir_; }
    const std::string& dosDir() const { return dosDir_; }
    // Writes a file (host path relative to dir()).
    void writeFile(std::string_view name, std::string_view bytes) const;
    std::string readFile(std::string_view name) const;

    // Queues a step. Steps run one per idle turn, in order.
    Scenario& then(std::function<void()> step);
    // Runs the entry until it returns and returns its result. Throws when the
    // program stops making progress: idle with no step left to run.
    int run(EntryPoint entry, std::string_view cmdLine = "");

    // Input, queued to the display (use inside steps).
    void key(WORD vk, display::Modifiers mods = {});
    void alt(char letter);             // Alt+letter
    void ctrl(WORD vk);                // Ctrl+key
    void type(std::string_view cp932); // typed text
    void paste(std::string_view cp932);
    // An input method composes cp932 (empty: the composition ends), its cursor at caret bytes.
    void compose(std::string_view cp932, int caret);
    // What a terminal sends (keys, text, Alt as Esc first), decoded as the terminal display does.
    void terminalBytes(std::string_view bytes);
    void click(HWND hwnd, int x = -1, int y = -1); // client coordinates; -1: the centre
    void doubleClick(HWND hwnd, int x = -1, int y = -1);
    void clickScreen(POINT pt);
    void dragScreen(POINT from, POINT to); // the left button held from one point to the other
    void pressScreen(POINT pt);            // the left button goes down (and stays down)
    void moveScreen(POINT pt);             // the pointer moves
    void releaseScreen(POINT pt);          // the left button comes up
    // Time passes for the timers (no test waits for real time).
    void passTime(DWORD ms);
    void wheel(HWND hwnd, int steps);
    void endSession();                  // the host asks the program to end (SIGTERM)
    void resize(int width, int height); // the terminal or the host window, in pixels

    // Reading.
    std::string screen() const;        // UTF-8, one line per row
    std::string text(HWND hwnd) const; // window text (CP932)
    // The first window (depth-first over all windows) of that class and title.
    HWND find(std::string_view className, std::string_view title = {}) const;
    HWND active() const { return GetActiveWindow(); }
    std::vector<std::string> listItems(HWND listbox) const;
    int beeps() const;
    // The display in use; each throws when the scenario runs on the other kind.
    display::HeadlessDisplay& display() const;
    display::PixelDisplay& pixelDisplay() const;

private:
    void start(std::unique_ptr<display::Display> d);
    void push(display::InputEvent event);
    void idle();
    void mouse(display::MouseEvent::Action action, POINT pt, int button = 0);
    POINT pointIn(HWND hwnd, int x, int y) const;

    display::Display* display_ = nullptr;
    display::HeadlessDisplay* headless_ = nullptr;
    display::PixelDisplay* pixel_ = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    int idleWithoutStep_ = 0;
    std::string hostDir_;
    std::string dosDir_;
    std::string savedDosDir_;
};

} // namespace platform::testing
