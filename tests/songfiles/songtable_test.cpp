// The song table: splitting names, listing records and updating tables on
// real files.
#include <windows.h>

#include "scratch.h"
#include "songtable.h"

#include <cstring>
#include <ctime>
#include <set>
#include <utility>

#include <sys/wait.h>

namespace {

// Sixteen bytes, so a table of n records with its trailer is 17 + 50n bytes long. The literal is
// split because "\xFE0123" would be read as a single hex escape.
const Bytes kHeader = BytesOf("TBL\x01HEADER\x7F\xFE"
                              "0123");

// A record with the two names (each cut at its field's size, unterminated if
// it fills the field) and the given fill in the date and spare bytes.
Bytes Record(const std::string& song, const std::string& base, unsigned char fill = 0x5A) {
    // Starting from zeros terminates any name shorter than its field. A song name of 31 bytes or a
    // base name of 11 fills its field and leaves no zero, which the tests use to build damaged
    // records. The fill then covers everything from the date to the record's end.
    Bytes r(TABLE_RECORD_SIZE, 0);
    std::memcpy(r.data(), song.data(), std::min<size_t>(song.size(), TREC_SONGNAME_SIZE));
    std::memcpy(r.data() + TREC_BASENAME, base.data(),
                std::min<size_t>(base.size(), TREC_BASENAME_SIZE));
    for (int i = TREC_DATE; i < TABLE_RECORD_SIZE; i++)
        r[i] = fill;
    return r;
}

Bytes Table(const std::vector<Bytes>& records, bool trailer = true) {
    // Without the trailer the result is no table that an update accepts, though it can still be
    // listed.
    Bytes t = kHeader;
    for (const auto& r : records)
        t.insert(t.end(), r.begin(), r.end());
    if (trailer)
        t.push_back(0);
    return t;
}

// A table of n generated records.
Bytes BigTable(size_t n) {
    // The number in both names lets a test pick a record out of a big table: "B7" is the base name
    // of the record at index 7.
    std::vector<Bytes> records;
    for (size_t i = 0; i < n; i++) {
        const std::string number = std::to_string(i);
        records.push_back(Record("S" + number, "B" + number));
    }
    return Table(records);
}

struct Entry {
    std::string fileName;
    std::string songName;
    bool operator==(const Entry&) const = default;
};
// GoogleTest prints entries through this when a comparison of two lists fails.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.fileName << ", " << e.songName << "}";
}

BOOL CALLBACK CollectEntry(LPCSTR fileName, LPCSTR songName, LPVOID context) {
    // Both texts are copied into strings here, so the entries stay valid whatever the reader does
    // with its buffers after the call. TRUE asks for the next record.
    static_cast<std::vector<Entry>*>(context)->push_back({fileName, songName});
    return TRUE;
}

// Without a result pointer the returned count must equal the number of callbacks. Tests that
// expect another result, such as -1 for a missing table, pass the pointer and check for
// themselves.
std::vector<Entry> Entries(const std::string& tableName, int* result = nullptr) {
    std::vector<Entry> entries;
    int r = ReadTableEntries(tableName.c_str(), CollectEntry, &entries);
    if (result)
        *result = r;
    else
        EXPECT_EQ(r, static_cast<int>(entries.size()));
    return entries;
}

// The date bytes of a record written now.
Bytes DateBytesNow() {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    // Year, month and day are each stored twice. tm_year counts from 1900 and tm_mon from 0, so 5
    // March 2024 gives 124, 124, 3, 3, 5, 5. Local time is used, not UTC.
    auto y = static_cast<unsigned char>(local.tm_year);
    auto m = static_cast<unsigned char>(local.tm_mon + 1);
    auto d = static_cast<unsigned char>(local.tm_mday);
    return Bytes{y, y, m, m, d, d};
}

// The record AppendTableRecord writes into an image that held zeros there.
Bytes AppendedRecord(const std::string& song, const std::string& base, const Bytes& date) {
    // The names are copied uncut, so callers pass them as they are stored, already within their
    // fields. The two bytes after the date stay zero.
    Bytes r(TABLE_RECORD_SIZE, 0);
    std::memcpy(r.data(), song.data(), song.size());
    std::memcpy(r.data() + TREC_BASENAME, base.data(), base.size());
    std::memcpy(r.data() + TREC_DATE, date.data(), date.size());
    return r;
}

class SongTable : public ScratchDirTest {
protected:
    // Appends and checks the result against the date before or after the
    // call, so that a test run across midnight still passes.
    void AppendAndExpect(const Bytes& before, const std::string& song, const std::string& base,
                         const std::string& storedSong) {
        Put("T.TBL", before);
        Bytes d1 = DateBytesNow();
        AppendTableRecord(Dos("T.TBL").c_str(), song.c_str(), base.c_str());
        Bytes d2 = DateBytesNow();
        // Leaves off the old trailer: the new record takes its place and a fresh zero byte
        // follows. The table handed in must therefore end in its trailer; an empty one would have
        // no byte to drop.
        Bytes prefix(before.begin(), before.end() - 1);
        auto expect = [&](const Bytes& date) {
            Bytes t = prefix;
            Bytes r = AppendedRecord(storedSong, base, date);
            t.insert(t.end(), r.begin(), r.end());
            t.push_back(0);
            return t;
        };
        Bytes after = Get("T.TBL");
        EXPECT_TRUE(after == expect(d1) || after == expect(d2)) << song << " / " << base;
    }
};

} // namespace

TEST(SplitDirAndBase, SplitsAtTheLastSeparatorOutsideDoubleByteCharacters) {
    // The name ends at the first dot after the last separator, so "A.B.C" gives "A", while the dot
    // in "DIR.EXT" belongs to the directory. The directory keeps its separator, which lets a
    // caller append a file name directly. The 5C inside ソ does not split.
    struct {
        const char* path;
        const char* directory;
        const char* base;
    } cases[] = {
        {"A:SONG.SNG", "A:", "SONG"},
        {"SONG.SNG", "", "SONG"},
        {"\\SONG.SNG", "\\", "SONG"},
        {"C:\\MUSIC\\SONG1.SNG", "C:\\MUSIC\\", "SONG1"},
        {"..\\X.SNG", "..\\", "X"},
        {"C:\\ソ\\A.SNG", "C:\\ソ\\", "A"},
        {"C:\\MUSIC\\ソ.SNG", "C:\\MUSIC\\", "ソ"},
        {"ソ.SNG", "", "ソ"},
        {"ソソ", "", "ソソ"},
        {"C:\\DIR.EXT\\SONG", "C:\\DIR.EXT\\", "SONG"},
        {"A.B.C", "", "A"},
        {"C:\\MUSIC\\", "C:\\MUSIC\\", ""},
        {"C:", "C:", ""},
        {"", "", ""},
        {"\x83:X.SNG", "\x83:", "X"}, // ':' is no trail byte
    };
    for (const auto& c : cases) {
        // The path is copied to a writable buffer because the base comes back as a pointer into
        // it, already ended where the extension began.
        char path[TABLE_NAME_BUFFER];
        std::strcpy(path, c.path);
        char directory[TABLE_NAME_BUFFER];
        std::memset(directory, 0x77, sizeof directory);
        LPSTR base = SplitDirAndBase(path, directory);
        EXPECT_STREQ(directory, c.directory) << c.path;
        EXPECT_STREQ(base, c.base) << c.path;
        // The upper bound includes the terminator, since a path such as "C:" has an empty base
        // that may point there.
        EXPECT_TRUE(base >= path && base <= path + std::strlen(c.path)) << c.path;
    }
}

TEST(SplitDirAndBase, ADirectoryTooLongForItsBufferYieldsNoName) {
    // The directory part is 3 + 130 + 1 = 134 bytes. Both results must be empty: a directory cut
    // to fit would name some other place, and a base without its directory would too.
    std::string longPath = "C:\\" + std::string(130, 'D') + "\\SONG.SNG";
    std::vector<char> path(longPath.begin(), longPath.end());
    path.push_back(0);
    char directory[TABLE_NAME_BUFFER + 4];
    std::memset(directory, 0x77, sizeof directory);
    LPSTR base = SplitDirAndBase(path.data(), directory);
    EXPECT_STREQ(directory, "");
    EXPECT_STREQ(base, "");
    EXPECT_EQ(std::memcmp(directory + TABLE_NAME_BUFFER, "\x77\x77\x77\x77", 4), 0);
}

TEST_F(SongTable, AppendToAnEmptyTableMakesSixtySevenBytes) {
    Bytes empty = Table({});
    ASSERT_EQ(empty.size(), 17u);
    AppendAndExpect(empty, "ソングA", "SONG1", "ソングA");
    EXPECT_EQ(Get("T.TBL").size(), 67u);
}

TEST_F(SongTable, AppendCutsTheSongNameAtThirtyBytesWhole) {
    const std::string k40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    // The field has 31 bytes and the last is kept for the zero. After 29 letters ソ would need
    // bytes 30 and 31, so it is left out whole; after 28 it ends at byte 30 and is stored.
    struct {
        std::string song;
        std::string stored;
    } cases[] = {
        {k40, k40.substr(0, 30)},
        {k40.substr(0, 30), k40.substr(0, 30)},
        {k40.substr(0, 29) + "ソ", k40.substr(0, 29)},
        {k40.substr(0, 28) + "ソ", k40.substr(0, 28) + "ソ"},
        {"", ""},
    };
    Bytes two = Table({Record("ONE", "ONE"), Record("TWO", "TWO")});
    for (const auto& c : cases)
        AppendAndExpect(two, c.song, "NEW", c.stored);
}

TEST_F(SongTable, UpdatesLeaveAFileOfAnotherShapeByteForByte) {
    // Only a header, whole records and the zero trailer make a table to update.
    Bytes junk = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    Bytes extra = Table({Record("ONE", "ONE")}, false);
    extra.insert(extra.end(), junk.begin(), junk.end());
    Bytes badTrailer = Table({Record("ONE", "ONE")});
    badTrailer.back() = 0x1A;
    Bytes twoTrailers = Table({Record("ONE", "ONE")});
    twoTrailers.push_back(0);
    // The record ONE is present in all four, and "B" is a name an append would take, so nothing
    // but the shape can stop the two updates.
    for (const Bytes& t : {extra, badTrailer, twoTrailers, Table({Record("ONE", "ONE")}, false)}) {
        Put("T.TBL", t);
        AppendTableRecord(Dos("T.TBL").c_str(), "AB", "B");
        EXPECT_EQ(Get("T.TBL"), t);
        RemoveTableRecord(Dos("T.TBL").c_str(), "ONE");
        EXPECT_EQ(Get("T.TBL"), t);
    }
}

// The one rule for a table's shape, as every update, --check and --sync apply it: each damaged
// shape is named, and neither an append, a rename nor a removal writes such a file.
TEST_F(SongTable, OneRuleForATablesShape) {
    // The damaged record is the second one, so the index reported for it must be 1, counted from
    // 0. Its 31 letters fill the song name field and leave no terminator.
    Bytes openSong = Table({Record("ONE", "ONE"), Record(std::string(31, 'S'), "TWO")});
    Bytes openFile = Table({Record("ONE", "ONE"), Record("TWO", "ABCDEFGHIJK")});
    Bytes badEnd = Table({Record("ONE", "ONE")});
    badEnd.back() = 0x1A;
    Bytes loose = Table({Record("ONE", "ONE")});
    loose.push_back(0);
    // Length is judged first where it decides the matter: 16 bytes are too short even for an empty
    // table, and 65536 are too long. With one record, 66 bytes lack the end byte, 67 are right and
    // 68 have one too many. The record index means something just for the two open-name shapes and
    // is 0 for the others.
    struct {
        const char* what;
        Bytes table;
        int shape;
        UINT record;
    } cases[] = {
        {"whole", Table({Record("ONE", "ONE")}), TSHAPE_WHOLE, 0},
        {"whole and empty", Table({}), TSHAPE_WHOLE, 0},
        {"header only", Bytes(kHeader), TSHAPE_SHORT, 0},
        {"empty file", Bytes(), TSHAPE_SHORT, 0},
        {"64 KB", Bytes(65536, 0), TSHAPE_TOO_LONG, 0},
        {"no end byte", Table({Record("ONE", "ONE")}, false), TSHAPE_NO_END, 0},
        {"two bytes after the records", loose, TSHAPE_LOOSE, 0},
        {"end byte not zero", badEnd, TSHAPE_BAD_END, 0},
        {"song name fills its field", openSong, TSHAPE_OPEN_SONG, 1},
        {"file name fills its field", openFile, TSHAPE_OPEN_FILE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A value no case expects, so the check below proves that the index is set for whole
        // tables and for damage outside the records as well.
        UINT record = 99;
        EXPECT_EQ(TableShape(c.table.data(), static_cast<DWORD>(c.table.size()), &record), c.shape);
        EXPECT_EQ(record, c.record);
        // The updates below would succeed on a whole table and change it, so those cases end here.
        if (c.shape == TSHAPE_WHOLE)
            continue;
        Put("T.TBL", c.table);
        EXPECT_EQ(AppendTableRecord(Dos("T.TBL").c_str(), "AB", "B"), TABLE_DAMAGED);
        EXPECT_EQ(RenameTableRecord(Dos("T.TBL").c_str(), "AB", "ONE"), TABLE_DAMAGED);
        EXPECT_EQ(RemoveTableRecord(Dos("T.TBL").c_str(), "ONE"), TABLE_DAMAGED);
        EXPECT_EQ(Get("T.TBL"), c.table);
    }
}

// A rename touches only a record the table holds: its song name, date and zero byte; the base
// name keeps its spelling and the spare byte its value. A full table takes no new record.
TEST_F(SongTable, RenameChangesOnlyARecordThatIsThereAndAFullTableSaysSo) {
    Bytes one = Record("OLD", "song1", 0x77);
    Put("T.TBL", Table({Record("ONE", "ONE"), one}));
    EXPECT_EQ(RenameTableRecord(Dos("T.TBL").c_str(), "NEWER", "SONG1"), TABLE_ENTERED);
    Bytes renamed = AppendedRecord("NEWER", "song1", DateBytesNow());
    // AppendedRecord leaves the last two bytes zero. A rename does clear the first of them, which
    // held 0x77 here, but must keep the second, so that one is put back in the expected record.
    renamed[TABLE_RECORD_SIZE - 1] = 0x77;
    EXPECT_EQ(Get("T.TBL"), Table({Record("ONE", "ONE"), renamed}));
    Bytes before = Get("T.TBL");
    // A name the table lacks is reported as unchanged; a rename never turns into an append.
    EXPECT_EQ(RenameTableRecord(Dos("T.TBL").c_str(), "NEWER", "SONG9"), TABLE_UNCHANGED);
    EXPECT_EQ(Get("T.TBL"), before);

    // 1310 records make 16 + 65500 + 1 = 65517 bytes, and another 50 would pass 65536. A rename
    // needs no room, so it still works on the full table.
    Put("T.TBL", BigTable(1310));
    EXPECT_EQ(AppendTableRecord(Dos("T.TBL").c_str(), "SONG", "NEW"), TABLE_FULL);
    EXPECT_EQ(Get("T.TBL"), BigTable(1310));
    EXPECT_EQ(RenameTableRecord(Dos("T.TBL").c_str(), "RENAMED", "B7"), TABLE_ENTERED);
}

TEST_F(SongTable, AppendAddsNoRecordForANameThatIsNoPlainBaseName) {
    Bytes t = Table({Record("ONE", "ONE")});
    // Eleven letters would fill the base name field without a zero, which is the very shape that
    // later updates refuse. The names with separators or dots would lead out of the table's
    // directory once listed.
    for (const char* base : {"ABCDEFGHIJK", "ABCDEFGHIJKLMN", "", "A\\B", "A:B", "A/B", "..", ".",
                             "AB\x83" /* ends in a lead byte: would be listed as AB */}) {
        Put("T.TBL", t);
        AppendTableRecord(Dos("T.TBL").c_str(), "SONG", base);
        EXPECT_EQ(Get("T.TBL"), t) << base;
    }
    // Ten bytes fit, and so does a trail byte 5C.
    for (const char* base : {"ABCDEFGHIJ", "ソ"}) {
        Put("T.TBL", t);
        AppendTableRecord(Dos("T.TBL").c_str(), "SONG", base);
        EXPECT_EQ(Get("T.TBL").size(), t.size() + 50) << base;
    }
}

TEST_F(SongTable, TablesOutsideTheirBoundsStayUnchanged) {
    // 1309 records make 65467 bytes, one more 65517; the next would pass 64 KB.
    struct {
        const char* what;
        Bytes table;
        size_t lengthAfterAppend;
    } cases[] = {
        {"header only, no trailer", Bytes(kHeader), 16},
        {"15 bytes", Bytes(kHeader.begin(), kHeader.end() - 1), 15},
        {"empty file", Bytes(), 0},
        {"1309 records", BigTable(1309), 65517},
        {"1310 records", BigTable(1310), 65517},
        {"64 KB", Bytes(65536, 0), 65536},
        {"beyond 64 KB", Bytes(70017, 0), 70017},
    };
    // The 70017 zero bytes would divide evenly into 1400 records, so that case is turned down for
    // its length and not for loose bytes.
    for (const auto& c : cases) {
        Put("T.TBL", c.table);
        AppendTableRecord(Dos("T.TBL").c_str(), "SONG", "NEW");
        Bytes after = Get("T.TBL");
        EXPECT_EQ(after.size(), c.lengthAfterAppend) << c.what;
        // Where the length must not change, the content must not either. The 1309-record table is
        // the one that grows, and for it the length alone is compared.
        if (c.lengthAfterAppend == c.table.size()) {
            EXPECT_EQ(after, c.table) << c.what;
        }

        Put("T.TBL", c.table);
        RemoveTableRecord(Dos("T.TBL").c_str(), "B0");
        // The big tables within the limit do hold B0 and may lose it, so removal is compared just
        // for lengths that no table can have.
        if (c.table.size() < 16 || c.table.size() >= 65536) {
            EXPECT_EQ(Get("T.TBL"), c.table) << c.what;
        }
    }
}

TEST_F(SongTable, UpdatesOfAMissingOrReadOnlyTableDoNothing) {
    AppendTableRecord(Dos("NONE.TBL").c_str(), "SONG", "NEW");
    RemoveTableRecord(Dos("NONE.TBL").c_str(), "NEW");
    EXPECT_FALSE(Exists("NONE.TBL"));

    Bytes t = Table({Record("ONE", "ONE")});
    Put("RO.TBL", t);
    chmod(Host("RO.TBL").c_str(), 0444);
    AppendTableRecord(Dos("RO.TBL").c_str(), "SONG", "NEW");
    RemoveTableRecord(Dos("RO.TBL").c_str(), "ONE");
    EXPECT_EQ(Get("RO.TBL"), t);
    // Equal bytes alone would not show a file that was swapped for a writable copy, so the mode is
    // checked too.
    struct stat st;
    ASSERT_EQ(stat(Host("RO.TBL").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(SongTable, UpdatesKeepPermissionsAndLeaveNoFilesBehind) {
    Put("T.TBL", Table({Record("ONE", "ONE")}));
    chmod(Host("T.TBL").c_str(), 0640);
    AppendTableRecord(Dos("T.TBL").c_str(), "TWO", "TWO");
    RemoveTableRecord(Dos("T.TBL").c_str(), "ONE");
    struct stat st;
    ASSERT_EQ(stat(Host("T.TBL").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary or lock file may remain beside the table. Its length went from 67 to 117 with
    // the append and back to 67 with the removal.
    EXPECT_EQ(Listing(), std::vector<std::string>{"T.TBL"});
    EXPECT_EQ(Get("T.TBL").size(), 67u);
}

TEST_F(SongTable, RemoveWritesTheRemainingRecordsByteForByte) {
    // Different fills give each record its own date and spare bytes, so a survivor that was
    // rebuilt or given a new date would differ from the expected table.
    Bytes a = Record("ソングA", "SONG1", 0x93);
    Bytes b = Record("ソングB", "song2", 0x94);
    Bytes c = Record("ソングC", "SONG3", 0x95);
    struct {
        const char* what;
        Bytes before;
        const char* base;
        Bytes after;
    } cases[] = {
        {"first of two", Table({a, b}), "SONG1", Table({b})},
        {"last of two", Table({a, b}), "SONG2", Table({a})},
        {"ignoring case", Table({a, b}), "Song2", Table({a})},
        {"middle of three", Table({a, b, c}), "song2", Table({a, c})},
        {"only one", Table({a}), "SONG1", Table({})},
        {"every record of the file", Table({a, b, a}), "SONG1", Table({b})},
        {"no such base name", Table({a, b}), "SONG9", Table({a, b})},
        {"no extension stored", Table({a, b}), "SONG1.SNG", Table({a, b})},
        {"empty name", Table({a, Record("X", "")}), "", Table({a, Record("X", "")})},
        {"no records", Table({}), "SONG1", Table({})},
        {"unterminated base name: no table's shape", Table({a, Record("L", "ABCDEFGHIJK")}),
         "abcdefghijk", Table({a, Record("L", "ABCDEFGHIJK")})},
        {"trailer missing", Table({a, b}, false), "SONG1", Table({a, b}, false)},
    };
    // Matching ignores case and takes out all records with the name, not just the first. An empty
    // name matches nothing, even where a record has an empty base name, and an extension is not
    // stripped before comparing.
    for (const auto& t : cases) {
        Put("T.TBL", t.before);
        RemoveTableRecord(Dos("T.TBL").c_str(), t.base);
        EXPECT_EQ(Get("T.TBL"), t.after) << t.what;
    }
    EXPECT_EQ(Table({a, b}).size(), 117u);
    EXPECT_EQ(Table({b}).size(), 67u);
}

TEST_F(SongTable, ReadTableEntriesHandsOnEveryWholeRecordInOrder) {
    Put("T.TBL", Table({Record("ソングA", "SONG1"), Record("", "B"), Record("ソングC", "ソ")}));
    std::vector<Entry> expected = {{"SONG1.SNG", "ソングA"}, {"B.SNG", ""}, {"ソ.SNG", "ソングC"}};
    EXPECT_EQ(Entries(Dos("T.TBL")), expected);

    // Read-only tables list too.
    chmod(Host("T.TBL").c_str(), 0444);
    EXPECT_EQ(Entries(Dos("T.TBL")), expected);
}

TEST_F(SongTable, ReadTableEntriesTakesFieldsWithinTheirSize) {
    const std::string song31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
    const std::string song30dbcs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\x83";
    // Listing is more lenient than updating: both fields of the first record are full and
    // unterminated, yet it is read up to the field sizes. In the second the lead byte is the
    // field's last byte, with no trail byte inside the field, so the name ends after 30 bytes.
    Put("T.TBL", Table({Record(song31, "ABCDEFGHIJK"), Record(song30dbcs, "X")}));
    std::vector<Entry> expected = {{"ABCDEFGHIJK.SNG", song31},
                                   {"X.SNG", song30dbcs.substr(0, 30)}};
    EXPECT_EQ(Entries(Dos("T.TBL")), expected);
}

TEST_F(SongTable, ReadTableEntriesGivesNoFileNameLeadingOutside) {
    Put("T.TBL", Table({Record("UP", ".."), Record("DOT", "."), Record("DIR", "..\\X"),
                        Record("ROOT", "\\AUTOEXEC"), Record("HOST", "/etc/x"),
                        Record("DRIVE", "A:X"), Record("NONE", ""), Record("OK", "OK")}));
    // A record with such a name is still handed on, with its song name but an empty file name, so
    // the count and order match the table. A callback has to expect the empty name and must not
    // open it as a file.
    std::vector<Entry> expected = {{"", "UP"},   {"", "DOT"},   {"", "DIR"},  {"", "ROOT"},
                                   {"", "HOST"}, {"", "DRIVE"}, {"", "NONE"}, {"OK.SNG", "OK"}};
    EXPECT_EQ(Entries(Dos("T.TBL")), expected);
}

TEST_F(SongTable, ReadTableEntriesListsOnlyWholeRecords) {
    Bytes partial = Table({Record("A", "A")}, false);
    // The record area is then 99 bytes, one byte short of a second record, so one is listed.
    partial.insert(partial.end(), 49, 0x41);
    // Reading stops at the 64 KB limit: 65536 less the header leaves 65520 bytes, which hold 1310
    // whole records; the remaining 90 are not listed.
    Bytes big = BigTable(1400); // 70017 bytes
    struct {
        const char* what;
        Bytes table;
        int result;
    } cases[] = {
        {"empty file", Bytes(), 0},
        {"15 bytes", Bytes(15, 0x41), 0},
        {"header only", Bytes(kHeader), 0},
        {"header and trailer", Table({}), 0},
        {"a record and 49 bytes", partial, 1},
        {"beyond 64 KB", big, 1310},
    };
    for (const auto& c : cases) {
        Put("T.TBL", c.table);
        int result = 0;
        auto entries = Entries(Dos("T.TBL"), &result);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(entries.size(), static_cast<size_t>(c.result)) << c.what;
        EXPECT_EQ(Get("T.TBL"), c.table) << c.what;
    }
    int result = 0;
    EXPECT_TRUE(Entries(Dos("NONE.TBL"), &result).empty());
    // A table that cannot be opened gives -1, which sets it apart from one without records, whose
    // result is 0.
    EXPECT_EQ(result, -1);
}

TEST_F(SongTable, ReadTableEntriesStopsWhenTheCallerSaysSo) {
    Put("T.TBL", BigTable(5));
    int calls = 0;
    // The lambda captures nothing, so it converts to the callback type, and its counter travels
    // through the context pointer. The second call returns FALSE, and the record it was called for
    // still counts in the result.
    auto stopAtTwo = [](LPCSTR, LPCSTR, LPVOID context) -> BOOL {
        return ++*static_cast<int*>(context) < 2;
    };
    EXPECT_EQ(ReadTableEntries(Dos("T.TBL").c_str(), stopAtTwo, &calls), 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(SongTable, ProcessesAppendingAtOnceLoseNoRecord) {
    constexpr int kProcesses = 6;
    constexpr int kRecords = 20;
    Put("T.TBL", Table({}));
    const std::string table = Dos("T.TBL");
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; p++) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int r = 0; r < kRecords; r++) {
                std::string base = "P" + std::to_string(p) + "R" + std::to_string(r);
                AppendTableRecord(table.c_str(), ("ソング" + base).c_str(), base.c_str());
            }
            // Leaves the child at once, without returning into the test runner or flushing output
            // buffers copied from the parent.
            _exit(0);
        }
        children.push_back(pid);
    }
    // Meanwhile every look at the table finds a whole one, never a torn one.
    size_t running = children.size();
    while (running > 0) {
        Bytes seen = Get("T.TBL");
        // A table's length is 17 + 50n, so the remainder is 17 for any number of whole records. A
        // look in the middle of a plain rewrite would find another length or a missing trailer.
        ASSERT_EQ(seen.size() % 50, 17u);
        ASSERT_EQ(Bytes(seen.begin(), seen.begin() + 16), kHeader);
        ASSERT_EQ(seen.back(), 0);
        for (pid_t& pid : children) {
            int status = 0;
            // WNOHANG keeps the loop looking at the table while children still run. A finished
            // child's entry is set to 0 so that it is neither waited for nor counted again.
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                pid = 0;
                running--;
            }
        }
    }
    Bytes after = Get("T.TBL");
    EXPECT_EQ(after.size(), 16u + 50u * kProcesses * kRecords + 1u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 16), kHeader);
    std::set<std::string> seen;
    for (const auto& e : Entries(table)) {
        // Drops the four bytes of ".SNG" to get back the base name. The song name must carry the
        // same one, which shows that no record was mixed from two processes.
        std::string base = e.fileName.substr(0, e.fileName.size() - 4);
        EXPECT_EQ(e.songName, "ソング" + base);
        EXPECT_TRUE(seen.insert(base).second) << "twice: " << base;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kProcesses * kRecords));
    EXPECT_EQ(Listing(), std::vector<std::string>{"T.TBL"});
}

TEST_F(SongTable, ProcessesRemovingAtOnceLoseNoRemoval) {
    constexpr int kProcesses = 5;
    constexpr int kRecords = 12;
    std::vector<Bytes> records;
    for (int p = 0; p < kProcesses; p++)
        for (int r = 0; r < kRecords; r++) {
            const std::string process = std::to_string(p), record = std::to_string(r);
            records.push_back(Record("S", "P" + process + "R" + record));
        }
    records.push_back(Record("STAY", "STAY"));
    // 60 records to remove, 12 for each process, and one that must stay. If a process wrote back a
    // table it had read before another's removal, that record would return and the final
    // comparison would fail.
    Put("T.TBL", Table(records));
    const std::string table = Dos("T.TBL");
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; p++) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int r = 0; r < kRecords; r++)
                RemoveTableRecord(table.c_str(),
                                  ("p" + std::to_string(p) + "r" + std::to_string(r)).c_str());
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    EXPECT_EQ(Get("T.TBL"), Table({Record("STAY", "STAY")}));
}

// FindSongTable needs the list box; it runs once the window system has one.
class SongTableSearch : public ScratchDirTest {
protected:
    void SetUp() override {
        // The directory is set up before the skip below, because TearDown runs for a skipped test
        // too.
        ScratchDirTest::SetUp();
        WNDCLASS wc;
        if (!GetClassInfo(0, "listbox", &wc))
            GTEST_SKIP() << "no list box yet";
        // GetClassInfo filled the structure with the list box's values, which must not leak into
        // the new class.
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "sftestparent";
        RegisterClass(&wc);
        parent_ = CreateWindow("sftestparent", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
        ASSERT_NE(parent_, 0);
    }
    void TearDown() override {
        // Stays 0 when the test was skipped or the window could not be made.
        if (parent_)
            DestroyWindow(parent_);
        ScratchDirTest::TearDown();
    }
    HWND parent_ = 0;
};

TEST_F(SongTableSearch, TakesTheFirstTableInNameOrder) {
    Put("B.TBL", Table({Record("ONE", "ONE")}));
    Put("SONG1.SNG", Bytes(200, 0));
    char name[TABLE_NAME_BUFFER] = "stale";
    ASSERT_TRUE(FindSongTable(parent_, Dos().c_str(), name));
    EXPECT_EQ(lstrcmpi(name, "B.TBL"), 0) << name;

    Put("C.TBL", Table({}));
    Put("A.TBL", Table({Record("ONE", "ONE")}));
    // A directory that fits the pattern and sorts before A.TBL; the search must pass over it.
    // A.TBL itself was made after B.TBL and C.TBL, so order of creation would give a different
    // answer.
    std::filesystem::create_directory(Host("0.TBL"));
    ASSERT_TRUE(FindSongTable(parent_, Dos().c_str(), name));
    EXPECT_EQ(lstrcmpi(name, "A.TBL"), 0) << name;
    // The search works through a list box made as a child of the given window, and it has to
    // destroy it before returning.
    EXPECT_EQ(GetWindow(parent_, GW_CHILD), 0) << "list box left behind";

    // The update goes to A.TBL; B.TBL stays as it was.
    Bytes b = Get("B.TBL");
    char path[TABLE_NAME_BUFFER];
    std::strcpy(path, (Dos() + name).c_str());
    AppendTableRecord(path, "NEW", "NEW");
    RemoveTableRecord(path, "ONE");
    EXPECT_EQ(Get("A.TBL").size(), 67u);
    EXPECT_EQ(Get("B.TBL"), b);
}

TEST_F(SongTableSearch, FindsNothingWithoutATable) {
    Put("SONG1.SNG", Bytes(200, 0));
    std::filesystem::create_directory(Host("DIR.TBL"));
    char name[TABLE_NAME_BUFFER] = "stale";
    EXPECT_FALSE(FindSongTable(parent_, Dos().c_str(), name));
    // The old text is cleared on failure, so a caller that appends the name to a directory does
    // not end up with a table from an earlier search.
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(FindSongTable(parent_, std::string(125, 'D').c_str(), name));
}
