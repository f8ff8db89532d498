// Dorvu's file work side by side with plain POSIX programs doing the same:
// the chooser listing song heads or a table, loading and saving a whole song,
// and painting a list box. Each benchmark reports the median seconds of both
// sides as the counters "dorvu" and "baseline".

#include "bench_util.h"
#include "testing/scenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int);
extern HWND g_hwndFrame;
extern HWND g_hwndClient;
HWND OpenSongDocument(LPSTR name);
BOOL SaveSongDocument(HWND hwnd);

namespace {

constexpr WPARAM kCmdOpen = 1002;
constexpr int kSongsList = 205;
constexpr size_t kQuickHead = 115;
constexpr size_t kListLimit = 65535; // the most a list box holds

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Reports both sides; the iteration time is Dorvu's.
void Report(benchmark::State& state, const std::vector<double>& dorvu,
            const std::vector<double>& baseline) {
    size_t i = 0;
    for (auto _ : state)
        state.SetIterationTime(dorvu[i++ % dorvu.size()]);
    state.counters["dorvu"] = Median(dorvu);
    state.counters["baseline"] = Median(baseline);
}

std::string SongFileName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%06d.SNG", i);
    return name;
}

void WriteSongs(const std::string& dir, int count) {
    for (int i = 0; i < count; ++i) {
        std::string name = SongFileName(i);
        if (!bench::WriteHostFile(dir + "/" + name, bench::SongImage("SONG " + name, 200)))
            throw std::runtime_error("cannot write " + name);
    }
}

// DOS-style "*.SNG": the extension, case-insensitively.
bool MatchesSongPattern(const char* name) {
    size_t n = std::strlen(name);
    return n > 4 && name[0] != '.' && strcasecmp(name + n - 4, ".SNG") == 0;
}

// The plain program: readdir (getdents), the pattern match, and per song openat on the open
// directory, fstat (a song must be a plain file longer than its head, as the quick read
// checks), pread of its 115-byte head and close, each head kept in a vector. Returns the
// seconds taken.
double ListHeadsBaseline(const std::string& dir) {
    double t0 = bench::Now();
    std::vector<std::string> heads;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
        if (!MatchesSongPattern(e->d_name))
            continue;
        // A list shows at most kListLimit songs: the directory is read whole, the heads of
        // the songs listed alone, as the chooser does.
        if (heads.size() >= kListLimit)
            continue;
        char head[kQuickHead];
        ssize_t got = -1;
        int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st;
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_size > static_cast<off_t>(kQuickHead))
                got = pread(fd, head, kQuickHead, 0);
            close(fd);
        }
        heads.emplace_back(head, got > 0 ? static_cast<size_t>(got) : 0);
    }
    closedir(d);
    benchmark::DoNotOptimize(heads.data());
    return bench::Now() - t0;
}

// A change of the directory's times, as any change in it makes: the listing kept from the
// last opening no longer holds, so the next opening is a first one.
void TouchDirectory(const std::string& dir) {
    if (utimensat(AT_FDCWD, dir.c_str(), nullptr, 0) != 0)
        throw std::runtime_error("cannot touch " + dir);
}

// Opens the chooser rounds times, timing each from the command to the
// dialog's first idle turn, when both lists are filled and painted. Each round
// runs the plain program first, so both sides meet the same moment of the machine.
std::vector<double> TimeChooser(platform::testing::Scenario& s, int rounds, int songs,
                                const std::function<double(int)>& plain,
                                std::vector<double>& baseline) {
    std::vector<double> times;
    double t0 = 0;
    const bool full = static_cast<size_t>(songs) > kListLimit;
    const int expected = full ? static_cast<int>(kListLimit) : songs;
    for (int r = 0; r < rounds; ++r) {
        s.then([&, r] {
             baseline.push_back(plain(r));
             t0 = bench::Now();
             PostMessage(g_hwndFrame, WM_COMMAND, kCmdOpen, 0L);
         }).then([&] {
            times.push_back(bench::Now() - t0);
            // A directory of more songs than a list holds is listed up to the limit, and a
            // message says so: the time runs to its first idle turn, as it would for the user.
            if (full)
                s.key(VK_RETURN);
        });
        s.then([&, expected] {
            HWND list = GetDlgItem(GetActiveWindow(), kSongsList);
            if (SendMessage(list, LB_GETCOUNT, 0, 0L) != expected)
                throw std::runtime_error("the chooser listed the wrong number of songs");
            s.key(VK_ESCAPE);
        });
    }
    s.then([&] { PostMessage(g_hwndFrame, WM_CLOSE, 0, 0L); });
    s.run(WinMain);
    return times;
}

// First openings (the listing forgotten before each round, and the plain program reading the
// directory anew), then as many openings that find the listing kept from the one before.
void BM_ChooserSongs(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    int rounds = count > 20000 ? 3 : 9;
    platform::testing::Scenario s(100, 30);
    WriteSongs(s.dir(), count);
    const std::string dir = s.dir();
    std::vector<double> both;
    std::vector<double> times = TimeChooser(
        s, 2 * rounds, count,
        [&](int r) {
            if (r < rounds)
                TouchDirectory(dir);
            return ListHeadsBaseline(dir);
        },
        both);
    std::vector<double> first(times.begin(), times.begin() + rounds);
    std::vector<double> baseline(both.begin(), both.begin() + rounds);
    Report(state, first, baseline);
    state.counters["kept"] = Median({times.begin() + rounds, times.end()});
    state.counters["kept_baseline"] = Median({both.begin() + rounds, both.end()});
}

constexpr int kTableHeader = 16;
constexpr int kTableRecord = 50;

std::string TableImage(int records) {
    std::string t = "TBL\x01HEADER\x7F\xFE"
                    "0123";
    for (int i = 0; i < records; ++i) {
        std::string r(kTableRecord, '\0');
        std::string song = "TABLE SONG " + std::to_string(i);
        std::string base = std::string("T").append(std::to_string(i));
        std::memcpy(r.data(), song.data(), song.size());
        std::memcpy(r.data() + 31, base.data(), base.size());
        std::memcpy(r.data() + 42, "900101", 6);
        t += r;
    }
    t.push_back('\0');
    return t;
}

// The plain program: read the table and split it into name pairs.
double ReadTableBaseline(const std::string& path) {
    double t0 = bench::Now();
    int fd = open(path.c_str(), O_RDONLY);
    struct stat st;
    fstat(fd, &st);
    std::string image(static_cast<size_t>(st.st_size), '\0');
    ssize_t got = read(fd, image.data(), image.size());
    close(fd);
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t at = kTableHeader; got > 0 && at + kTableRecord <= static_cast<size_t>(got);
         at += kTableRecord) {
        const char* r = image.data() + at;
        entries.emplace_back(std::string(r + 31, strnlen(r + 31, 11)) + ".SNG",
                             std::string(r, strnlen(r, 31)));
    }
    benchmark::DoNotOptimize(entries.data());
    return bench::Now() - t0;
}

void BM_ChooserTable(benchmark::State& state) {
    int records = static_cast<int>(state.range(0));
    platform::testing::Scenario s(100, 30);
    s.writeFile("SONGS.TBL", TableImage(records));
    std::vector<double> baseline;
    const std::string table = s.dir() + "/SONGS.TBL";
    std::vector<double> times = TimeChooser(
        s, 9, records, [&](int) { return ReadTableBaseline(table); }, baseline);
    Report(state, times, baseline);
}

// The chooser with nothing to list: what creating and painting the dialog costs, which an
// opening with a table pays besides its listing.
void BM_ChooserEmpty(benchmark::State& state) {
    platform::testing::Scenario s(100, 30);
    std::vector<double> none;
    std::vector<double> times = TimeChooser(
        s, 9, 0, [](int) { return 0.0; }, none);
    Report(state, times, none);
}

// The plain program: read() of the file into one buffer.
double LoadBaseline(const std::string& path) {
    double t0 = bench::Now();
    int fd = open(path.c_str(), O_RDONLY);
    struct stat st;
    fstat(fd, &st);
    auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < static_cast<size_t>(st.st_size)) {
        ssize_t n = read(fd, buffer.get() + done, static_cast<size_t>(st.st_size) - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    benchmark::DoNotOptimize(buffer.get());
    return bench::Now() - t0;
}

// The plain program: write to a temporary, fsync, rename over the target.
double SaveBaseline(const std::string& path, const std::string& image) {
    double t0 = bench::Now();
    std::string temp = path + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (done < image.size()) {
        ssize_t n = write(fd, image.data() + done, image.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    fsync(fd);
    close(fd);
    rename(temp.c_str(), path.c_str());
    return bench::Now() - t0;
}

size_t BigSongSize() {
    return bench::Quick() ? (8u << 20) : (64u << 20);
}

void BM_Load(benchmark::State& state) {
    const int rounds = 5;
    platform::testing::Scenario s(100, 30);
    std::string image = bench::SongImage("BIG SONG", BigSongSize());
    s.writeFile("BIG.SNG", image);
    std::vector<double> baseline;
    for (int r = 0; r < rounds; ++r)
        baseline.push_back(LoadBaseline(s.dir() + "/BIG.SNG"));
    std::vector<double> times;
    double t0 = 0;
    HWND doc = 0;
    for (int r = 0; r < rounds; ++r) {
        s.then([&] {
             char name[] = "BIG.SNG";
             t0 = bench::Now();
             doc = OpenSongDocument(name);
         }).then([&] {
            times.push_back(bench::Now() - t0);
            if (!doc || !IsWindow(doc))
                throw std::runtime_error("the song did not open");
            SendMessage(g_hwndClient, WM_MDIDESTROY, doc, 0L);
        });
    }
    s.then([&] { PostMessage(g_hwndFrame, WM_CLOSE, 0, 0L); });
    s.run(WinMain);
    Report(state, times, baseline);
}

void BM_Save(benchmark::State& state) {
    const int rounds = 5;
    platform::testing::Scenario s(100, 30);
    std::string image = bench::SongImage("BIG SONG", BigSongSize());
    s.writeFile("BIG.SNG", image);
    std::string target = s.dir() + "/BIG.SNG";
    std::vector<double> baseline;
    for (int r = 0; r < rounds; ++r)
        baseline.push_back(SaveBaseline(s.dir() + "/PLAIN.SNG", image));
    std::vector<double> times;
    HWND doc = 0;
    s.then([&] {
        char name[] = "BIG.SNG";
        doc = OpenSongDocument(name);
        if (!doc)
            throw std::runtime_error("the song did not open");
    });
    for (int r = 0; r < rounds; ++r) {
        s.then([&] {
            // a missing target saves without the overwrite question
            unlink(target.c_str());
            double t0 = bench::Now();
            if (!SaveSongDocument(doc))
                throw std::runtime_error("the song was not saved");
            times.push_back(bench::Now() - t0);
        });
    }
    s.then([&] { PostMessage(g_hwndFrame, WM_CLOSE, 0, 0L); });
    s.run(WinMain);
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || static_cast<size_t>(st.st_size) != image.size())
        throw std::runtime_error("the saved song has the wrong size");
    Report(state, times, baseline);
}

// Painting a list box of n items, scrolled to the middle.
benchmark::State* g_paintState;
int g_paintItems;

int PASCAL PaintMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "benchhost";
    RegisterClass(&wc);
    HWND host = CreateWindow("benchhost", "Paint", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, 0, 0,
                             hInstance, nullptr);
    HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 16, 16,
                             320, 320, host, static_cast<HMENU>(77), hInstance, nullptr);
    ShowWindow(host, SW_SHOWNORMAL);
    SendMessage(list, WM_SETREDRAW, FALSE, 0L);
    char text[32];
    // Past 65,535 items the list refuses more (LB_ERRSPACE): it paints the most it holds.
    for (int i = 0; i < g_paintItems; ++i) {
        std::snprintf(text, sizeof text, "ITEM %07d", i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessage(list, WM_SETREDRAW, TRUE, 0L);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(g_paintItems / 2), 0L);
    UpdateWindow(host);
    for (auto _ : *g_paintState) {
        InvalidateRect(list, nullptr, TRUE);
        UpdateWindow(list);
    }
    DestroyWindow(host);
    return 0;
}

void BM_ListboxPaint(benchmark::State& state) {
    platform::testing::Scenario s(100, 30);
    g_paintState = &state;
    g_paintItems = static_cast<int>(state.range(0));
    s.run(PaintMain);
}

void ChooserSizes(benchmark::internal::Benchmark* b) {
    if (bench::Quick())
        b->Arg(1000)->Arg(10000);
    else
        b->Arg(10000)->Arg(100000);
}

void PaintSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(bench::Quick() ? 10000 : 100000);
}

} // namespace

BENCHMARK(BM_ChooserSongs)
    ->Apply(ChooserSizes)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserTable)
    ->Arg(1300)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserEmpty)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListboxPaint)->Apply(PaintSizes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
