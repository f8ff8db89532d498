#include "kernel/head_prefetch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace platform::files {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFirstHeadBytes = 128; // until the program's first read says how much it takes
constexpr size_t kMaxHeadBytes = 4096;  // a larger first read is a whole file, not a head
constexpr size_t kMaxAhead = 512;       // heads read and not taken yet, at most
constexpr unsigned kFewInFlight = 2;
constexpr unsigned kSomeInFlight = 4;  // while the program catches up with fast requests
constexpr unsigned kMostInFlight = 64; // while requests take long (a share, a cold disk)
constexpr auto kSlowRequest = std::chrono::microseconds(100);
constexpr auto kFastRequest = std::chrono::microseconds(30);
constexpr auto kSpinWait = std::chrono::microseconds(50);

enum class State : std::uint8_t { Queued, Reading, Done, Taken };

// What a worker saw of one file. The stat fields are those a change of the file would move.
struct Item {
    std::string name;
    std::atomic<State> state{State::Queued};
    bool plain = false; // opened, a plain file, and its head read
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    std::string bytes;
};

struct Batch {
    std::shared_ptr<const ListedDirectory> dir;
    std::unique_ptr<Item[]> items;
    size_t count = 0;
    size_t headBytes = kFirstHeadBytes;
    std::atomic<size_t> next{0};  // the next item for a worker
    std::atomic<size_t> taken{0}; // the program has gone past the items before this one
    std::atomic<bool> dropped{false};
    // The program's side only.
    size_t cursor = 0;
    std::unordered_map<std::string_view, size_t> byName; // made at the first open out of order

    bool HasWork() const {
        const size_t n = next.load();
        return !dropped.load() && n < count && n < taken.load() + kMaxAhead;
    }
};

bool SameTime(const statx_timestamp& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == static_cast<unsigned>(b.tv_nsec);
}

// Opens, checks and reads one file as a plain open and read would; never reads what is not a
// plain file (a FIFO, a device).
void ReadHead(const Batch& batch, Item& item) {
    host::UniqueFd fd(::openat(batch.dir->fd.Get(), item.name.c_str(),
                               O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    std::string bytes(batch.headBytes, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n =
            ::pread(fd.Get(), bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    item.bytes = std::move(bytes);
    item.device = st.st_dev;
    item.inode = st.st_ino;
    item.mode = st.st_mode;
    item.size = st.st_size;
    item.modified = st.st_mtim;
    item.changed = st.st_ctim;
    item.plain = true;
}

// The workers are never waited for: one may be held by a share that stopped answering, and
// the program must still end. The pool lives as long as the process (ThePool).
class Pool {
public:
    void Start(std::shared_ptr<Batch> batch) {
        std::lock_guard lock(mutex_);
        if (batch_)
            batch_->dropped = true;
        batch_ = std::move(batch);
        current_ = batch_.get();
        Spawn();
        work_.notify_all();
    }

    void Drop() {
        if (!current_)
            return;
        std::lock_guard lock(mutex_);
        batch_->dropped = true;
        batch_.reset();
        current_ = nullptr;
    }

    // The program's side: the batch it started, or null.
    Batch* Current() const { return current_; }

    // The program went past an item; workers held back by the bound go on once half of it is
    // free again (not for every item: each wake is a call to the host).
    void Advance(Batch& b, size_t cursor) {
        b.taken = cursor;
        const size_t n = b.next.load();
        if (waiting_.load() > 0 && n < b.count && n < cursor + kMaxAhead / 2) {
            std::lock_guard lock(mutex_);
            work_.notify_all();
        }
    }

    // The program caught up with the workers: more of them, while requests are fast.
    void Overtaken() {
        if (wanted_.load() >= kSomeInFlight)
            return;
        std::lock_guard lock(mutex_);
        Resize(kSomeInFlight);
    }

private:
    // Called with the lock held.
    void Spawn() {
        if (started_ >= wanted_)
            return;
        // Signals go to the program's thread, never to a worker.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        try {
            while (started_ < wanted_) {
                const unsigned id = started_;
                std::thread([this, id] { Work(id); }).detach();
                ++started_;
            }
        } catch (const std::system_error&) {
            wanted_ = std::max(1u, started_); // the host has no more
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }

    void Resize(unsigned wanted) {
        wanted_ = std::clamp(wanted, kFewInFlight, kMostInFlight);
        Spawn();
        work_.notify_all();
    }

    // Requests that take long need many in flight to hide their time; fast ones contend for
    // the kernel's locks when many run at once.
    void Adapt(Clock::duration perRequest) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(perRequest).count();
        long average = average_.load(std::memory_order_relaxed);
        average = average == 0 ? ns : (average * 7 + ns) / 8;
        average_.store(average, std::memory_order_relaxed);
        const unsigned wanted = wanted_.load();
        if (average > std::chrono::nanoseconds(kSlowRequest).count() && wanted < kMostInFlight) {
            std::lock_guard lock(mutex_);
            Resize(wanted_ * 2);
        } else if (average < std::chrono::nanoseconds(kFastRequest).count() &&
                   wanted > kSomeInFlight) {
            std::lock_guard lock(mutex_);
            Resize(kSomeInFlight);
        }
    }

    void Work(unsigned id) {
        for (;;) {
            std::shared_ptr<Batch> b;
            {
                std::unique_lock lock(mutex_);
                // Counted before the test, so that an advance after the test wakes us.
                ++waiting_;
                while (!(batch_ && id < wanted_ && batch_->HasWork()))
                    work_.wait(lock);
                --waiting_;
                b = batch_;
            }
            while (id < wanted_.load() && !b->dropped.load()) {
                size_t i = b->next.load();
                if (i >= b->count || i >= b->taken.load() + kMaxAhead)
                    break;
                if (!b->next.compare_exchange_weak(i, i + 1))
                    continue;
                Item& item = b->items[i];
                State queued = State::Queued;
                if (!item.state.compare_exchange_strong(queued, State::Reading))
                    continue; // the program opened it itself
                const auto start = Clock::now();
                ReadHead(*b, item);
                Adapt((Clock::now() - start) / 4); // open, fstat, read, close
                item.state = State::Done;
                item.state.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    unsigned started_ = 0; // workers started, numbered from 0
    std::shared_ptr<Batch> batch_;
    Batch* current_ = nullptr; // batch_ as the program's thread sees it, without the lock
    std::atomic<unsigned> wanted_{kFewInFlight};
    std::atomic<long> average_{0};
    std::atomic<unsigned> waiting_{0}; // workers waiting for work
};

Pool& ThePool() {
    static Pool* pool = new Pool; // never destroyed: workers may still run at the end
    return *pool;
}

std::atomic<size_t>& HeadsTaken() {
    static std::atomic<size_t> taken{0};
    return taken;
}

std::atomic<size_t>& HeadBytes() {
    static std::atomic<size_t> bytes{kFirstHeadBytes};
    return bytes;
}

} // namespace

void PrefetchHeads(std::shared_ptr<const ListedDirectory> dir, std::vector<std::string> names) {
    Pool& pool = ThePool();
    pool.Drop();
    // One file alone is opened as soon by the program itself (a directory's one table).
    if (names.size() < 2 || !dir)
        return;
    auto batch = std::make_shared<Batch>();
    batch->dir = std::move(dir);
    batch->count = names.size();
    batch->items = std::make_unique<Item[]>(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        batch->items[i].name = std::move(names[i]);
    batch->headBytes = HeadBytes().load();
    pool.Start(std::move(batch));
}

std::unique_ptr<PrefetchedHead> TakePrefetchedHead(dev_t device, ino_t inode,
                                                   std::string_view hostName) {
    Pool& pool = ThePool();
    Batch* b = pool.Current();
    if (!b || b->dir->device != device || b->dir->inode != inode)
        return nullptr;
    size_t i = b->cursor;
    if (i >= b->count || b->items[i].name != hostName) {
        if (b->byName.empty())
            for (size_t k = 0; k < b->count; ++k)
                b->byName.emplace(b->items[k].name, k);
        auto found = b->byName.find(hostName);
        if (found == b->byName.end())
            return nullptr;
        i = found->second;
    }
    if (i >= b->cursor) {
        b->cursor = i + 1;
        pool.Advance(*b, b->cursor);
    }
    Item& item = b->items[i];
    State queued = State::Queued;
    if (item.state.compare_exchange_strong(queued, State::Taken)) {
        pool.Overtaken();
        return nullptr; // not started: the program's own open is as quick
    }
    if (item.state.load() == State::Reading) {
        // A worker is at it and about done: waited for by spinning a little, since a sleep and
        // a wake cost more than a fast request; a slow one is waited for asleep.
        pool.Overtaken();
        const auto until = Clock::now() + kSpinWait;
        while (item.state.load() == State::Reading && Clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        item.state.wait(State::Reading);
    }
    if (item.state.exchange(State::Taken) != State::Done || !item.plain)
        return nullptr; // taken before, or not read: the host answers as it would have
    // The file under the name must be the one read, unchanged since; a change after the
    // worker's fstat moves the change time (file systems stamp a change after a stat apart).
    // Asked without the access time, which a read moves: a share's cache then answers.
    struct statx now;
    constexpr unsigned kMask =
        STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    if (statx(b->dir->fd.Get(), item.name.c_str(), AT_STATX_SYNC_AS_STAT, kMask, &now) != 0 ||
        (now.stx_mask & kMask) != kMask ||
        makedev(now.stx_dev_major, now.stx_dev_minor) != item.device || now.stx_ino != item.inode ||
        now.stx_mode != item.mode || static_cast<off_t>(now.stx_size) != item.size ||
        !SameTime(now.stx_mtime, item.modified) || !SameTime(now.stx_ctime, item.changed))
        return nullptr;
    auto head = std::make_unique<PrefetchedHead>();
    head->dir = b->dir;
    head->hostName = item.name;
    head->size = item.size;
    head->device = item.device;
    head->inode = item.inode;
    head->whole = static_cast<off_t>(item.bytes.size()) >= item.size;
    head->bytes = std::move(item.bytes);
    ++HeadsTaken();
    return head;
}

void WaitForPrefetchedHeads() {
    Batch* b = ThePool().Current();
    if (!b)
        return;
    const size_t end = std::min(b->count, b->taken.load() + kMaxAhead);
    for (size_t i = 0; i < end; ++i) {
        while (b->items[i].state.load() == State::Queued)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        b->items[i].state.wait(State::Reading);
    }
}

size_t PrefetchedHeadsTaken() {
    return HeadsTaken().load();
}

void DropPrefetchedHeads() {
    ThePool().Drop();
}

void NoteHeadRead(size_t bytes) {
    if (bytes > 0 && bytes <= kMaxHeadBytes)
        HeadBytes() = bytes;
}

} // namespace platform::files
