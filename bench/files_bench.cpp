// Dorvu's file work side by side with plain POSIX programs doing the same:
// the chooser listing song heads or a table, loading and saving a whole song,
// and painting a list box. Each benchmark reports the median seconds of both
// sides as the counters "dorvu" and "baseline".

#include "bench_util.h"
#include "kernel/codepage.h"
#include "kernel/dos_names.h"
#include "testing/scenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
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
constexpr size_t kQuickHead = 115;   // a song is longer than its head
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

// The song files of a directory that a list shows, in name order: readdir (getdents), the
// pattern match, and a sort of the names (case-insensitively, as a listing orders them). The
// directory is read whole; a list holds at most kListLimit songs.
std::vector<std::string> SortedSongNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d)
        throw std::runtime_error("cannot list " + dir);
    while (dirent* e = readdir(d))
        if (MatchesSongPattern(e->d_name))
            names.emplace_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    if (names.size() > kListLimit)
        names.resize(kListLimit);
    return names;
}

// One song's head as a plain program reads it: openat, a pread one byte longer than the
// head (a short read says the file is too short to be a song) and close.
std::string ReadHead(int dirFd, const std::string& name) {
    char head[kQuickHead + 1];
    ssize_t got = -1;
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        got = pread(fd, head, sizeof head, 0);
        close(fd);
    }
    return std::string(head, got == static_cast<ssize_t>(sizeof head) ? kQuickHead : 0);
}

// The sequential floor: the sorted names, then three calls per song, one after the other.
// Returns the seconds taken.
double ListHeadsFloor(const std::string& dir) {
    double t0 = bench::Now();
    std::vector<std::string> names = SortedSongNames(dir);
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::string> heads;
    heads.reserve(names.size());
    for (const std::string& name : names)
        heads.push_back(ReadHead(dirFd, name));
    close(dirFd);
    benchmark::DoNotOptimize(heads.data());
    return bench::Now() - t0;
}

// The same with this many requests in flight: as many threads, each taking the next name.
double ListHeadsInFlight(const std::string& dir, unsigned inFlight) {
    double t0 = bench::Now();
    std::vector<std::string> names = SortedSongNames(dir);
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::string> heads(names.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < inFlight; ++t)
        threads.emplace_back([&] {
            for (size_t i; (i = next++) < names.size();)
                heads[i] = ReadHead(dirFd, names[i]);
        });
    for (std::thread& t : threads)
        t.join();
    close(dirFd);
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
                                std::vector<double>& baseline,
                                const std::function<void()>& after = {}) {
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
    if (after)
        s.then(after);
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
            return ListHeadsFloor(dir);
        },
        both);
    std::vector<double> first(times.begin(), times.begin() + rounds);
    std::vector<double> baseline(both.begin(), both.begin() + rounds);
    Report(state, first, baseline);
    state.counters["kept"] = Median({times.begin() + rounds, times.end()});
    state.counters["kept_baseline"] = Median({both.begin() + rounds, both.end()});
}

// The DOS name of a host directory on drive C: (its names are ASCII here).
std::string DosNameOf(const std::string& hostDir) {
    std::string dos = "C:" + hostDir;
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    return dos;
}

// First openings of the chooser in a directory elsewhere (a share, a file system remounted):
// before each, Dorvu forgets what it kept and `prepare` readies both sides (it runs with the
// kernel's current directory outside `dir`), the plain program runs, `prepare` runs again and
// the chooser opens in `dir`.
std::vector<double> TimeChooserIn(const std::string& dir, int rounds, int songs,
                                  const std::function<void()>& prepare,
                                  const std::function<double()>& plain,
                                  std::vector<double>& baseline) {
    platform::testing::Scenario s(100, 30);
    const std::string home = DosNameOf(s.dir());
    return TimeChooser(
        s, rounds, songs,
        [&](int) {
            platform::dos::SetCurrentDosDirectory(home);
            platform::dos::ForgetListings();
            prepare();
            double t = plain();
            prepare();
            if (!platform::dos::SetCurrentDosDirectory(DosNameOf(dir)))
                throw std::runtime_error("no DOS name reaches " + dir);
            return t;
        },
        baseline,
        [&] {
            platform::dos::SetCurrentDosDirectory(home);
            platform::dos::ForgetListings();
        });
}

// A share that adds 0.5 ms to each request (bench/latency_fs, mounted by bench/run at
// DORVU_BENCH_SHARE over a directory of this many songs). Its caches keep entries and
// attributes for 1 s: each side waits that long first, so neither finds what the other read.
void BM_ChooserShare(benchmark::State& state) {
    const char* share = std::getenv("DORVU_BENCH_SHARE");
    if (!share || !*share) {
        state.SkipWithError("no share mounted");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<double> baseline;
    auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1200)); };
    std::vector<double> times = TimeChooserIn(
        share, 3, count, settle, [&] { return ListHeadsInFlight(share, 64); }, baseline);
    Report(state, times, baseline);
}

// A file system remounted before each side's round (bench/run mounts a loop device with
// direct I/O at DORVU_BENCH_COLD and names it in DORVU_BENCH_COLD_DEVICE): nothing of it is
// cached. The baseline is the sequential floor.
void BM_ChooserCold(benchmark::State& state) {
    const char* cold = std::getenv("DORVU_BENCH_COLD");
    const char* device = std::getenv("DORVU_BENCH_COLD_DEVICE");
    if (!cold || !*cold || !device || !*device) {
        state.SkipWithError("no file system to remount");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const std::string dir = cold;
    const std::string remount = "umount '" + dir + "' && mount '" + device + "' '" + dir + "'";
    auto prepare = [&] {
        // The workers may still hold the directory for the request they are in.
        for (int tries = 0; std::system(remount.c_str()) != 0; ++tries) {
            if (tries == 50)
                throw std::runtime_error("cannot remount " + dir);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    std::vector<double> baseline;
    std::vector<double> times = TimeChooserIn(
        dir, 5, count, prepare, [&] { return ListHeadsFloor(dir); }, baseline);
    Report(state, times, baseline);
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

// The plain program: write a new target as Dorvu does: a temporary, fsync, rename, and an
// fsync of the directory.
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
    std::string parent = path.substr(0, path.rfind('/'));
    int dirFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(dirFd);
    close(dirFd);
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
            // Each round the plain program first, so both meet the same moment of the machine;
            // a missing target saves without the overwrite question, and the plain one is new.
            unlink((s.dir() + "/PLAIN.SNG").c_str());
            baseline.push_back(SaveBaseline(s.dir() + "/PLAIN.SNG", image));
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
BENCHMARK(BM_ChooserShare)
    ->Arg(bench::Quick() ? 1000 : 10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserCold)
    ->Arg(bench::Quick() ? 1000 : 10000)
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
