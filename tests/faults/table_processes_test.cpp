// Several processes adding and removing records in one table at once, with
// another process reading it all the while: no update is lost and every
// read sees a whole, valid table.

#include "faults.h"

#include "songtable.h"

#include <csignal>
#include <cstdlib>
#include <set>

using faults::ReadHost;

namespace {

// Each worker adds 24 records and takes 8 of them out again at once, so 4 workers leave 4 * 16 =
// 64 records.
constexpr int kWorkers = 4;
constexpr int kRounds = 24;

std::string BaseName(int worker, int round) {
    std::string name = "W";
    name += std::to_string(worker);
    name += 'R';
    name += std::to_string(round);
    return name;
}

// Round r adds its record; every third round takes it out again at once.
bool Kept(int round) {
    return round % 3 != 0;
}

// The title is the base name with an S before it, so a record mixed from two others gives itself
// away when ParseTable compares the two fields.
std::string Record(const std::string& base) {
    return fixtures::Record("S" + base, base);
}

// The base names of a table image, or why it is no valid table.
bool ParseTable(const std::string& t, const std::string& header, std::vector<std::string>* bases,
                std::string* why) {
    // A valid image is a 16-byte header, 50 bytes per record and one zero: four records make 217
    // bytes, and (217 - 16) % 50 is 1. The check for fewer than 17 bytes comes first because
    // size() - 16 is unsigned and would wrap round.
    if (t.size() < 17 || (t.size() - 16) % 50 != 1) {
        *why = "length " + std::to_string(t.size());
        return false;
    }
    if (t.compare(0, 16, header) != 0 || t.back() != '\0') {
        *why = "header or trailer damaged";
        return false;
    }
    // The strict comparison keeps the trailer out: with 217 bytes the last record starts at 166,
    // since 166 + 50 is still below 217.
    for (size_t at = 16; at + 50 < t.size(); at += 50) {
        std::string base(t.c_str() + at + 31);
        if (std::string(t.c_str() + at) != "S" + base) {
            *why = "record of " + base + " damaged";
            return false;
        }
        bases->push_back(base);
    }
    return true;
}

BOOL CALLBACK CountEntry(LPCSTR, LPCSTR, LPVOID context) {
    ++*static_cast<int*>(context);
    return TRUE;
}

TEST(TableProcesses, AddAndRemoveAtOnceWhileAReaderWatches) {
    fixtures::ScratchDir scratch;
    const std::string dir = scratch.Path();
    const std::string header = fixtures::kTableHeader;
    std::vector<std::string> records;
    for (int w = 0; w < kWorkers; ++w)
        records.push_back(Record("OLD" + std::to_string(w)));
    faults::WriteHost(dir + "/SONGS.TBL", fixtures::TableImage(records, header));
    const std::string dosTable = scratch.Dos("SONGS.TBL");
    const std::string stop = dir + "/stop";

    pid_t reader = fork();
    if (reader == 0) {
        int reads = 0;
        // Counting the reads makes sure of at least one, even if the stop file is there before the
        // reader first gets here.
        while (access(stop.c_str(), F_OK) != 0 || reads == 0) {
            std::vector<std::string> bases;
            std::string why;
            if (!ParseTable(ReadHost(dir + "/SONGS.TBL"), header, &bases, &why)) {
                std::fprintf(stderr, "read %d: %s\n", reads, why.c_str());
                _exit(1);
            }
            int listed = 0;
            // Only a negative result fails: the number of records changes while the workers run,
            // so no count could be expected here.
            if (ReadTableEntries(dosTable.c_str(), CountEntry, &listed) < 0) {
                std::fprintf(stderr, "read %d: the table did not open\n", reads);
                _exit(1);
            }
            ++reads;
        }
        // _exit skips destructors, so the child's copy of scratch is never destroyed and only the
        // parent's is.
        _exit(0);
    }

    std::vector<pid_t> workers;
    for (int w = 0; w < kWorkers; ++w) {
        fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // The table holds this name in upper case, and the final comparison expects no OLD
            // record, so the removal has to find it.
            std::string old = "old" + std::to_string(w);
            RemoveTableRecord(dosTable.c_str(), old.c_str()); // case does not matter
            for (int r = 0; r < kRounds; ++r) {
                std::string base = BaseName(w, r);
                AppendTableRecord(dosTable.c_str(), ("S" + base).c_str(), base.c_str());
                if (!Kept(r))
                    RemoveTableRecord(dosTable.c_str(), base.c_str());
            }
            _exit(0);
        }
        workers.push_back(pid);
    }
    // The stop file is written only after every worker has ended, so the reader watches the whole
    // run.
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(faults::ExitedCleanly(status));
    }
    faults::WriteHost(stop, "");
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(faults::ExitedCleanly(status)) << "the reader saw a broken table";

    std::vector<std::string> bases;
    std::string why;
    ASSERT_TRUE(ParseTable(ReadHost(dir + "/SONGS.TBL"), header, &bases, &why)) << why;
    // A multiset keeps duplicates, so a record entered twice fails the comparison just as a lost
    // one does.
    std::multiset<std::string> got(bases.begin(), bases.end());
    std::multiset<std::string> want;
    for (int w = 0; w < kWorkers; ++w)
        for (int r = 0; r < kRounds; ++r)
            if (Kept(r))
                want.insert(BaseName(w, r));
    EXPECT_EQ(got, want);
    // each worker's own records stay in the order it added them
    for (int w = 0; w < kWorkers; ++w) {
        std::vector<std::string> mine;
        for (const std::string& b : bases)
            if (b.rfind("W" + std::to_string(w) + "R", 0) == 0)
                mine.push_back(b);
        std::vector<std::string> order;
        for (int r = 0; r < kRounds; ++r)
            if (Kept(r))
                order.push_back(BaseName(w, r));
        EXPECT_EQ(mine, order);
    }
    // Nothing but the table and the stop file may remain, so a leftover temporary fails the test.
    EXPECT_EQ(faults::ListHost(dir), (std::vector<std::string>{"SONGS.TBL", "stop"}));
}

} // namespace
