// The trace: channels chosen by name, a call line and a return line for every call of a
// window procedure with the calls it makes nested between them, messages by their own names,
// the files a program touches with their host names, and a FIXME line for what the platform
// does not provide.

#include "test_host.h"
#include "testing/scenario.h"
#include "kernel/trace.h"
#include "user/message_trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using platform::testing::Scenario;

namespace {

// The trace of what `steps` do inside a running test program, with these channels on.
class TraceFile {
public:
    explicit TraceFile(const char* channels)
        : path_((std::filesystem::temp_directory_path() /
                 ("trace-test-" + std::to_string(getpid()) + ".log"))
                    .string()) {
        platform::trace::Start(path_.c_str(), channels);
    }
    ~TraceFile() {
        platform::trace::Start(nullptr, nullptr);
        std::remove(path_.c_str());
    }

    // The lines written so far.
    std::vector<std::string> lines() const {
        std::ifstream in(path_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    std::string text() const {
        std::string all;
        for (const std::string& l : lines())
            all += l + "\n";
        return all;
    }

private:
    std::string path_;
};

// Where the first line holding every one of `words` is; -1 when none does.
int Find(const std::vector<std::string>& lines, std::initializer_list<const char*> words,
         int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        bool all = true;
        for (const char* w : words)
            all = all && lines[i].find(w) != std::string::npos;
        if (all)
            return i;
    }
    return -1;
}

// How far the text after the channel's name is indented.
std::size_t Indent(const std::string& line) {
    std::size_t text = line.find(' ');
    return line.find_first_not_of(' ', text) - text;
}

TEST(Trace, EachCallHasACallLineAndAReturnLineWithItsCalleesNestedBetween) {
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 96}};
    std::vector<std::string> lines;
    std::string all;
    s.then([&] {
         HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 16,
                                  test_host::g_main, static_cast<HMENU>(7), 0, nullptr);
         TraceFile trace("messages");
         SendMessage(edit, WM_CHAR, 'a', 1);
         lines = trace.lines();
         all = trace.text();
     }).then([&] { DestroyWindow(test_host::g_main); });
    s.run(test_host::Run);

    int call = Find(lines, {"edit", "call", "WM_CHAR", "wParam=0061"});
    int inner = Find(lines, {"testhost", "call", "WM_COMMAND"}, call + 1);
    int innerReturn = Find(lines, {"testhost", "return", "WM_COMMAND"}, inner + 1);
    int ret = Find(lines, {"edit", "return", "WM_CHAR", "result="}, innerReturn + 1);
    ASSERT_GE(call, 0) << all;
    ASSERT_GT(inner, call) << all; // the caller's line comes first
    ASSERT_GT(innerReturn, inner) << all;
    ASSERT_GT(ret, innerReturn) << all; // and its return after what it called
    EXPECT_EQ(Indent(lines[inner]), Indent(lines[call]) + 2) << all;
    EXPECT_EQ(Indent(lines[ret]), Indent(lines[call])) << all;
    // Every call line has its return line.
    int calls = 0, returns = 0;
    for (const std::string& l : lines) {
        calls += l.find(" call ") != std::string::npos;
        returns += l.find(" return ") != std::string::npos;
    }
    EXPECT_EQ(calls, returns) << all;
}

TEST(Trace, MessagesAreNamedByTheirOwnNamesAndAControlsByItsClass) {
    struct Case {
        UINT msg;
        const char* className;
        const char* label;
    } cases[] = {
        {0x0100, "testhost", "WM_KEYDOWN"},   // not WM_KEYFIRST
        {0x0200, "testhost", "WM_MOUSEMOVE"}, // not WM_MOUSEFIRST
        {0x0108, "testhost", "0x0108"},       // WM_KEYLAST only marks the end of a range
        {WM_NCPAINT, "edit", "WM_NCPAINT"},       {WM_USER + 1, "edit", "EM_SETSEL"},
        {WM_USER + 1, "Button", "BM_SETCHECK"}, // class names in any case
        {WM_USER + 1, "listbox", "LB_ADDSTRING"}, {WM_USER + 1, "static", "STM_GETICON"},
        {WM_USER + 1, "testhost", "WM_USER+1"}, // a program's own message
        {WM_USER + 99, "edit", "WM_USER+99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::user::MessageLabel(c.msg, c.className), c.label)
            << c.msg << " " << c.className;
}

TEST(Trace, OnlyTheChannelsNamedAreWritten) {
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 96}};
    s.writeFile("SONG.SNG", "song");
    std::string paintOnly, filesOnly, unknown;
    s.then([&] {
         {
             TraceFile trace("paint");
             InvalidateRect(test_host::g_main, nullptr, TRUE);
             UpdateWindow(test_host::g_main);
             paintOnly = trace.text();
         }
         {
             TraceFile trace("files");
             HFILE f = _lopen((s.dosDir() + "\\SONG.SNG").c_str(), OF_READ);
             char buf[8];
             _lread(f, buf, sizeof buf);
             _lclose(f);
             InvalidateRect(test_host::g_main, nullptr, TRUE);
             UpdateWindow(test_host::g_main);
             filesOnly = trace.text();
         }
         {
             TraceFile trace("messages,colours");
             unknown = trace.text();
         }
     }).then([&] { DestroyWindow(test_host::g_main); });
    s.run(test_host::Run);

    EXPECT_NE(paintOnly.find("client waits (0,0)-"), std::string::npos) << paintOnly;
    EXPECT_NE(paintOnly.find("BeginPaint"), std::string::npos) << paintOnly;
    EXPECT_NE(paintOnly.find("EndPaint"), std::string::npos) << paintOnly;
    EXPECT_EQ(paintOnly.find("WM_PAINT"), std::string::npos) << paintOnly; // messages are off
    EXPECT_EQ(paintOnly.find("files "), std::string::npos) << paintOnly;

    // The DOS name, the host file it names and what each call gave.
    EXPECT_NE(
        filesOnly.find("_lopen \"" + s.dosDir() + "\\SONG.SNG\" (" + s.dir() + "/SONG.SNG) = "),
        std::string::npos)
        << filesOnly;
    EXPECT_NE(filesOnly.find(", 8) = 4"), std::string::npos) << filesOnly;
    EXPECT_NE(filesOnly.find("_lclose("), std::string::npos) << filesOnly;
    EXPECT_EQ(filesOnly.find("paint "), std::string::npos) << filesOnly;

    EXPECT_NE(unknown.find("no channel colours"), std::string::npos) << unknown;
}

TEST(Trace, AServiceThePlatformDoesNotProvideIsAFixmeLine) {
    Scenario s(40, 12);
    test_host::g_spec = test_host::MainWindow{"Main", RECT{0, 0, 240, 96}};
    std::string text;
    s.then([&] {
         HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 16,
                                  test_host::g_main, static_cast<HMENU>(7), 0, nullptr);
         TraceFile trace("files"); // any channel brings them
         EXPECT_EQ(GetSystemMetrics(9999), 0);
         EXPECT_EQ(GetStockObject(9999), 0);
         EXPECT_EQ(
             CreateWindow("combobox", "", WS_CHILD, 0, 0, 8, 8, test_host::g_main, 0, 0, nullptr),
             0);
         EXPECT_EQ(SendMessage(edit, WM_USER + 99, 0, 0), 0);
         // A class of the program's own that is not registered is its own mistake, not ours.
         EXPECT_EQ(CreateWindow("nosuchclass", "", WS_CHILD, 0, 0, 8, 8, test_host::g_main, 0, 0,
                                nullptr),
                   0);
         text = trace.text();
     }).then([&] { DestroyWindow(test_host::g_main); });
    s.run(test_host::Run);

    for (const char* line : {"FIXME    GetSystemMetrics: index 9999 is not provided",
                             "FIXME    GetStockObject: object 9999 is not provided",
                             "FIXME    CreateWindow: class \"combobox\" is not provided",
                             "FIXME    edit: message WM_USER+99 is not provided"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("nosuchclass"), std::string::npos) << text;
}

} // namespace
