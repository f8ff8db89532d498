// Listing, appending and removing records on arbitrary table bytes. Each step
// is checked against what the table must hold afterwards: the old bytes, or
// the old records with exactly one record added or taken out.

#include <windows.h>

#include "fuzz_support.h"
#include "songfile.h"
#include "songtable.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const fuzz::ScratchDir& Dir() {
    static fuzz::ScratchDir dir;
    return dir;
}

void Put(const std::string& host, const Bytes& bytes) {
    unlink(host.c_str());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

Bytes Get(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Nothing but the table is left in the directory (no temporary of a replacement).
void CheckOnlyTable() {
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(Dir().Host())) {
        FUZZ_CHECK(e.path().filename() == "SONGS.TBL");
        entries++;
    }
    FUZZ_CHECK(entries == 1);
}

UINT RecordCount(size_t length) {
    if (length < TABLE_HEADER_SIZE)
        return 0;
    if (length >= static_cast<size_t>(TABLE_LIMIT))
        length = TABLE_LIMIT - 1;
    return static_cast<UINT>((length - TABLE_HEADER_SIZE) / TABLE_RECORD_SIZE);
}

// An update writes only a file of a table's shape: header, whole records, the zero trailer.
// A table's shape: header, whole records whose two texts end inside their fields, one zero.
bool Updatable(const Bytes& table) {
    size_t length = table.size();
    if (!(length > TABLE_HEADER_SIZE && length < static_cast<size_t>(TABLE_LIMIT) &&
          (length - TABLE_HEADER_SIZE) % TABLE_RECORD_SIZE == 1 && table.back() == 0))
        return false;
    for (size_t at = TABLE_HEADER_SIZE; at + TABLE_RECORD_SIZE < length; at += TABLE_RECORD_SIZE)
        if (!std::memchr(table.data() + at + TREC_SONGNAME, 0, TREC_SONGNAME_SIZE) ||
            !std::memchr(table.data() + at + TREC_BASENAME, 0, TREC_BASENAME_SIZE))
            return false;
    return true;
}

const unsigned char* Record(const Bytes& table, UINT k) {
    return table.data() + TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * k;
}

// A record's base name field as a string, as the table routines compare it.
std::string BaseField(const unsigned char* record) {
    const char* field = reinterpret_cast<const char*>(record + TREC_BASENAME);
    return std::string(field, strnlen(field, TREC_BASENAME_SIZE));
}

bool IsPlainBaseName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); i++) {
        char c = name[i];
        if (c == '\\' || c == '/' || c == ':')
            return false;
        if (IsDBCSPair(reinterpret_cast<const BYTE*>(name.c_str()) + i))
            i++;
    }
    return true;
}

// Every lead byte of the name is followed by a valid trail byte.
bool WholeCharacters(const std::string& name) {
    const BYTE* s = reinterpret_cast<const BYTE*>(name.c_str());
    for (size_t i = 0; i < name.size(); i++) {
        if (IsDBCSPair(s + i))
            i++;
        else if (IsDBCSLeadByte(s[i]))
            return false;
    }
    return true;
}

struct Listing {
    int calls = 0;
    int stopAfter = -1; // stop when this many were handed on; -1 never
    std::vector<std::string> fileNames;
};

BOOL CALLBACK CollectEntry(LPCSTR fileName, LPCSTR songName, LPVOID context) {
    auto* listing = static_cast<Listing*>(context);
    size_t fileLength = strlen(fileName);
    FUZZ_CHECK(fileLength < TABLE_FILENAME_BUFFER);
    FUZZ_CHECK(strlen(songName) < TREC_SONGNAME_SIZE + 1);
    if (fileLength) {
        FUZZ_CHECK(fileLength > 4 && std::strcmp(fileName + fileLength - 4, ".SNG") == 0);
        FUZZ_CHECK(IsPlainBaseName(std::string(fileName, fileLength - 4)));
    }
    listing->fileNames.emplace_back(fileName);
    listing->calls++;
    return listing->calls != listing->stopAfter;
}

// Lists the table and checks the count against its length.
Listing CheckListing(const std::string& dosTable, size_t length, int stopAfter) {
    Listing listing;
    listing.stopAfter = stopAfter;
    int got = ReadTableEntries(dosTable.c_str(), CollectEntry, &listing);
    int expected = static_cast<int>(RecordCount(length));
    if (stopAfter > 0 && stopAfter < expected)
        expected = stopAfter;
    FUZZ_CHECK(got == expected);
    FUZZ_CHECK(listing.calls == expected);
    return listing;
}

// The first record whose base name is baseName, ignoring case; -1 if none.
int FindRecord(const Bytes& table, const std::string& baseName) {
    UINT count = RecordCount(table.size());
    for (UINT k = 0; k < count; k++)
        if (lstrcmpi(BaseField(Record(table, k)).c_str(), baseName.c_str()) == 0)
            return static_cast<int>(k);
    return -1;
}

// The song name of a record as written: songName's head, cut to the field.
void CheckSongName(const unsigned char* record, const std::string& songName) {
    const char* song = reinterpret_cast<const char*>(record + TREC_SONGNAME);
    size_t songLength = strnlen(song, TREC_SONGNAME_SIZE);
    FUZZ_CHECK(songLength < TREC_SONGNAME_SIZE);
    FUZZ_CHECK(songName.compare(0, songLength, song, songLength) == 0);
}

void CheckAppend(const Bytes& before, const Bytes& after, const std::string& songName,
                 const std::string& baseName) {
    bool takes = Updatable(before) && baseName.size() < TREC_BASENAME_SIZE &&
                 IsPlainBaseName(baseName) && WholeCharacters(baseName);
    UINT count = RecordCount(before.size());
    int held = takes ? FindRecord(before, baseName) : -1;
    if (held >= 0) {
        // The record the table holds is renamed and redated where it stands.
        FUZZ_CHECK(after.size() == before.size());
        const size_t start = TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * static_cast<size_t>(held);
        for (size_t i = 0; i < after.size(); i++) {
            size_t field = i - start; // wraps for i < start: outside the record
            bool rewritten = field < TREC_BASENAME || (field >= TREC_DATE && field <= TREC_ZERO);
            if (!rewritten)
                FUZZ_CHECK(after[i] == before[i]);
        }
        const unsigned char* record = Record(after, static_cast<UINT>(held));
        CheckSongName(record, songName);
        FUZZ_CHECK(record[TREC_ZERO] == 0);
        return;
    }
    size_t newLength = TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * (count + 1) + 1;
    if (!takes || newLength >= static_cast<size_t>(TABLE_LIMIT)) {
        FUZZ_CHECK(after == before);
        return;
    }
    FUZZ_CHECK(after.size() == newLength);
    size_t kept = TABLE_HEADER_SIZE + TABLE_RECORD_SIZE * count;
    FUZZ_CHECK(std::memcmp(after.data(), before.data(), kept) == 0);
    const unsigned char* record = Record(after, count);
    CheckSongName(record, songName);
    FUZZ_CHECK(BaseField(record) == baseName);
    FUZZ_CHECK(record[TREC_ZERO] == 0);
    FUZZ_CHECK(after.back() == 0);
}

void CheckRemove(const Bytes& before, const Bytes& after, const std::string& baseName) {
    UINT count = RecordCount(before.size());
    int found = Updatable(before) && !baseName.empty() ? FindRecord(before, baseName) : -1;
    if (found < 0) {
        FUZZ_CHECK(after == before);
        return;
    }
    // every record of the file goes
    Bytes expected(before.begin(), before.begin() + TABLE_HEADER_SIZE);
    for (UINT k = 0; k < count; k++)
        if (lstrcmpi(BaseField(Record(before, k)).c_str(), baseName.c_str()) != 0)
            expected.insert(expected.end(), Record(before, k),
                            Record(before, k) + TABLE_RECORD_SIZE);
    expected.push_back(0);
    FUZZ_CHECK(after == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::string songName = in.ConsumeRandomLengthString(48);
    std::string baseName = in.ConsumeRandomLengthString(16);
    int removeWhich = in.ConsumeIntegralInRange(0, 2);
    std::string removeName = in.ConsumeRandomLengthString(16);
    int stopAfter = in.ConsumeIntegralInRange(-1, 4);
    Bytes table = in.ConsumeRemainingBytes<unsigned char>();
    // A C string ends at its first zero byte.
    songName.resize(strlen(songName.c_str()));
    baseName.resize(strlen(baseName.c_str()));
    removeName.resize(strlen(removeName.c_str()));

    const std::string host = Dir().Host("SONGS.TBL");
    const std::string dos = Dir().Dos("SONGS.TBL");
    Put(host, table);

    CheckListing(dos, table.size(), stopAfter);
    FUZZ_CHECK(Get(host) == table);

    AppendTableRecord(dos.c_str(), songName.c_str(), baseName.c_str());
    Bytes appended = Get(host);
    CheckAppend(table, appended, songName, baseName);
    CheckOnlyTable();
    Listing listing = CheckListing(dos, appended.size(), -1);
    if (appended.size() > table.size())
        FUZZ_CHECK(listing.fileNames.back() == baseName + ".SNG");

    // Take out the record just added, one of the old ones, or a name of the input.
    UINT count = RecordCount(appended.size());
    if (removeWhich == 0)
        removeName = baseName;
    else if (removeWhich == 1 && count > 0)
        removeName = BaseField(Record(appended, static_cast<UINT>(removeName.size()) % count));
    RemoveTableRecord(dos.c_str(), removeName.c_str());
    Bytes removed = Get(host);
    CheckRemove(appended, removed, removeName);
    CheckOnlyTable();
    CheckListing(dos, removed.size(), -1);
    return 0;
}
