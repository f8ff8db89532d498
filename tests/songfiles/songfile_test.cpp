// Song name reading and whole-file access on real files.
#include <windows.h>

#include "scratch.h"
#include "songfile.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// 25 uninterpreted bytes, then the name field as given, then filler up to size.
Bytes SongImage(const std::string& field, size_t size) {
    // Growing first and cutting second makes the result exactly size bytes, even where the field
    // alone reaches past it. With "ABC\r\n" and size 26 the string starts at 30 bytes and is cut
    // to 26, which leaves just "A" of the field. The 0x11 filler is no CR, so padding never ends a
    // name.
    std::string image = std::string(25, '\xA5') + field;
    image.resize(std::max(image.size(), size), '\x11');
    image.resize(size);
    return BytesOf(image);
}

// Extracts from a heap copy of exactly the image's length, so a read past its
// end is a read outside the allocation.
std::string Extract(const Bytes& image) {
    auto copy = std::make_unique<BYTE[]>(image.size());
    std::copy(image.begin(), image.end(), copy.get());
    // Four guard bytes stand behind the name buffer and must still be 0x77 after the call. The
    // same fill inside the buffer shows up a missing terminator, because the bounded strnlen would
    // then return 0x77 bytes along with the name.
    char out[SONG_NAME_BUFFER + 4];
    std::memset(out, 0x77, sizeof out);
    ExtractSongName(copy.get(), static_cast<DWORD>(image.size()), out);
    EXPECT_EQ(std::memcmp(out + SONG_NAME_BUFFER, "\x77\x77\x77\x77", 4), 0) << "out overrun";
    return std::string(out, strnlen(out, SONG_NAME_BUFFER));
}

const std::string k40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";

struct NameCase {
    const char* what;
    std::string field;
    // Counts the 25 leading bytes too, so 28 leaves room for three bytes of the field.
    size_t imageSize;
    std::string name;
};

} // namespace

TEST(ExtractSongName, TakesTheNameUpToCrAt34BytesOrAtTheImageEnd) {
    // The limits count bytes, with ソ as the two bytes 83 5C. After 33 letters it would take bytes
    // 34 and 35, so it is dropped whole and 33 remain; after 32 letters it ends exactly at 34 and
    // stays. A lead byte is dropped when the image ends behind it, but kept when a CR follows, and
    // that CR still ends the name.
    const NameCase cases[] = {
        {"three letters", "ABC\r\n", 200, "ABC"},
        {"empty name", "\r\n", 200, ""},
        {"40 bytes, no CR in 34", k40, 200, k40.substr(0, 34)},
        {"exactly 34 then CR", k40.substr(0, 34) + "\r\n", 200, k40.substr(0, 34)},
        {"double-byte across byte 34", k40.substr(0, 33) + "ソ\r\n", 200, k40.substr(0, 33)},
        {"double-byte ending at byte 34", k40.substr(0, 32) + "ソX", 200, k40.substr(0, 32) + "ソ"},
        {"trail byte 5C is no CR", "ソング\r\n", 200, "ソング"},
        {"half-width kana", "ｿﾝｸﾞ\r\n", 200, "ｿﾝｸﾞ"},
        {"LF alone does not end it", "A\nB\r\n", 200, "A\nB"},
        {"image of 0 bytes", "", 0, ""},
        {"image of 25 bytes", "ABC\r\n", 25, ""},
        {"image of 26 bytes", "ABC\r\n", 26, "A"},
        {"name running to the image end", "ABC", 28, "ABC"},
        {"lead byte at the image end", "AB\x83", 28, "AB"},
        {"lead byte before CR: the name as it stands", "AB\x83\r\n", 200, "AB\x83"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extract(SongImage(c.field, c.imageSize)), c.name) << c.what;
}

class SongFile : public ScratchDirTest {};

TEST_F(SongFile, ReadSongNameQuickNeedsMoreThan115Bytes) {
    struct {
        std::string field;
        size_t size;
        int result;
        std::string name;
    } cases[] = {
        {"ABC\r\n", 115, -1, ""},
        {"ABC\r\n", 116, 3, "ABC"},
        {"ABC\r\n", 5000, 3, "ABC"},
        {k40, 116, 34, k40.substr(0, 34)},
        {k40.substr(0, 34) + "\r\n", 116, 34, k40.substr(0, 34)},
        {k40.substr(0, 33) + "ソ\r\n", 116, 33, k40.substr(0, 33)},
        {"\r\n", 116, 0, ""},
    };
    for (const auto& c : cases) {
        Put("S.SNG", SongImage(c.field, c.size));
        // The preset text makes the empty name a real check: a result of 0 must come with a
        // terminator written over the "u".
        char out[SONG_NAME_BUFFER] = "untouched";
        int r = ReadSongNameQuick(out, Dos("S.SNG").c_str());
        EXPECT_EQ(r, c.result) << c.field << " in " << c.size;
        // After -1 the buffer's content is left open, so callers may use the name only when the
        // result is zero or more.
        if (r >= 0) {
            EXPECT_EQ(std::string(out), c.name) << c.field << " in " << c.size;
        }
    }
    char out[SONG_NAME_BUFFER];
    EXPECT_EQ(ReadSongNameQuick(out, Dos("NONE.SNG").c_str()), -1);
}

TEST_F(SongFile, GetFileLengthKeepsThePosition) {
    Put("F.BIN", Bytes(1000, 0x42));
    HFILE h = _lopen(Dos("F.BIN").c_str(), READ);
    ASSERT_GE(h, 0);
    // Position 1500 lies past the end of the 1000 bytes; the length must still be 1000 and the
    // position must come back to 1500, not to the end. A relative seek by 0 reads the position
    // without moving it.
    for (LONG pos : {0, 1, 999, 1000, 1500}) {
        ASSERT_EQ(_llseek(h, pos, 0), pos);
        EXPECT_EQ(GetFileLength(h), 1000u) << pos;
        EXPECT_EQ(_llseek(h, 0, 1), pos) << "position moved from " << pos;
    }
    _lclose(h);
}

TEST_F(SongFile, WholeFilesMoveAcrossPiecesAndSegments) {
    // Around the 32 KB piece and the 64 KB limit of a single transfer.
    for (DWORD size : {1u, 32767u, 32768u, 32769u, 65535u, 65536u, 2u * 32768u + 10u, 200000u}) {
        // The i / 251 term keeps the pattern from repeating every 256 bytes. Without it the bytes
        // at 0 and 32768 would be equal and a piece stored at the wrong place would go unseen;
        // with it they are 0 and 130.
        Bytes data(size);
        for (DWORD i = 0; i < size; i++)
            data[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
        OFSTRUCT of;
        HFILE h = OpenFile(Dos("W.BIN").c_str(), &of, OF_CREATE | OF_WRITE);
        ASSERT_GE(h, 0);
        EXPECT_EQ(WriteWholeFile(h, data.data(), size), size) << size;
        // The handle is closed before the file is looked at, because a file opened with OF_CREATE
        // gets its new content on close.
        _lclose(h);
        ASSERT_EQ(Get("W.BIN"), data) << size;

        // One byte more than the count, so that a read running over changes the 0xEE at the end.
        Bytes back(size + 1, 0xEE);
        h = _lopen(Dos("W.BIN").c_str(), READ);
        ASSERT_GE(h, 0);
        EXPECT_EQ(ReadWholeFile(h, back.data(), size), size) << size;
        EXPECT_EQ(_llseek(h, 0, 1), static_cast<LONG>(size)) << size;
        _lclose(h);
        EXPECT_EQ(back[size], 0xEE) << "read past the count, size " << size;
        back.resize(size);
        EXPECT_EQ(back, data) << size;
    }
}

TEST_F(SongFile, ShortReadsAndZeroCountsFail) {
    // A short read gives 0, not the bytes that did arrive. The sizes make different pieces fall
    // short: 32769 from 32768 finds the second piece empty, and 65546 from 65545 gets 9 of the
    // last 10 bytes.
    struct {
        size_t fileSize;
        DWORD count;
    } cases[] = {
        {0, 0},
        {100, 0},
        {100, 101},
        {32768, 32769},
        {32769, 32770},
        {65545, 65546},
        {65546, 2 * 32768 + 11},
    };
    for (const auto& c : cases) {
        Put("R.BIN", Bytes(c.fileSize, 0x33));
        Bytes buffer(c.count + 1);
        HFILE h = _lopen(Dos("R.BIN").c_str(), READ);
        ASSERT_GE(h, 0);
        EXPECT_EQ(ReadWholeFile(h, buffer.data(), c.count), 0u)
            << c.count << " from " << c.fileSize;
        _lclose(h);
    }
}

TEST_F(SongFile, WriteOfZeroBytesReportsFailureAndWritesNothing) {
    OFSTRUCT of;
    HFILE h = OpenFile(Dos("Z.BIN").c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    BYTE one = 1;
    EXPECT_EQ(WriteWholeFile(h, &one, 0), 0u);
    _lclose(h);
    EXPECT_TRUE(Get("Z.BIN").empty());
}

TEST(HasWildcards, FindsStarAndQuestionMark) {
    struct {
        const char* name;
        int result;
    } cases[] = {
        {"A?.SNG", 1},        {"A.SNG", 0}, {"*.TBL", 1}, {"", 0},
        {"C:\\ソ\\A.SNG", 0}, {"ソ*", 1},   {"\x83?", 1}, // '?' is no trail byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasWildcards(c.name), c.result) << c.name;
}

TEST_F(SongFile, FileExistsOpensForReading) {
    Put("HERE.SNG", BytesOf("x"));
    chmod(Host("HERE.SNG").c_str(), 0444);
    EXPECT_EQ(FileExists(Dos("HERE.SNG").c_str()), 1);
    EXPECT_EQ(FileExists(Dos("GONE.SNG").c_str()), 0);
}

TEST_F(SongFile, DeleteFileByNameRemovesOnlyTheNamedFile) {
    Put("DEL.SNG", BytesOf("x"));
    EXPECT_EQ(DeleteFileByName(Dos("DEL.SNG").c_str()), 0);
    EXPECT_FALSE(Exists("DEL.SNG"));
    EXPECT_NE(DeleteFileByName(Dos("DEL.SNG").c_str()), 0);

    // The host would let a directory's owner unlink a 0444 file, so the refusal has to come from
    // the file's own mode.
    Put("RO.SNG", BytesOf("x"));
    chmod(Host("RO.SNG").c_str(), 0444);
    EXPECT_NE(DeleteFileByName(Dos("RO.SNG").c_str()), 0);
    EXPECT_TRUE(Exists("RO.SNG"));
}

TEST_F(SongFile, DeleteFileByNameRefusesANameTooLongToHold) {
    // A file whose name is the first 65 bytes of a longer name must survive.
    std::string dir = Dos();
    ASSERT_LT(dir.size(), 60u);
    // Sized so that directory and name together are one byte less than the buffer, which leaves
    // the terminator its place. A directory of 20 bytes gets 45 letters.
    std::string cut(DELETE_NAME_BUFFER - 1 - dir.size(), 'N');
    Put(cut, BytesOf("keep"));
    EXPECT_EQ(DeleteFileByName((dir + cut).c_str()), 0) << "65 bytes fit";
    Put(cut, BytesOf("keep"));
    Put(cut + "X", BytesOf("long"));
    EXPECT_NE(DeleteFileByName((dir + cut + "X").c_str()), 0);
    EXPECT_TRUE(Exists(cut));
    EXPECT_TRUE(Exists(cut + "X"));
}

TEST_F(SongFile, TruncateFileCutsOrExtendsAndKeepsThePosition) {
    struct {
        DWORD length;
        Bytes expected;
    } cases[] = {
        {4, BytesOf("0123")},
        {0, Bytes()},
        {10, BytesOf("0123456789")},
        {13, Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Put("T.BIN", BytesOf("0123456789"));
        HFILE h = _lopen(Dos("T.BIN").c_str(), READ_WRITE);
        ASSERT_GE(h, 0);
        // Position 6 lies beyond the new end for lengths 4 and 0 and must stay there all the same.
        // Extending to 13 fills the three new bytes with zeros.
        ASSERT_EQ(_llseek(h, 6, 0), 6);
        EXPECT_EQ(TruncateFile(h, c.length), 0) << c.length;
        EXPECT_EQ(_llseek(h, 0, 1), 6) << c.length;
        _lclose(h);
        EXPECT_EQ(Get("T.BIN"), c.expected) << c.length;
    }
}
