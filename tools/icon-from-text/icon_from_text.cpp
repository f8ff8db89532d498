// icon-from-text: turns a 32 x 32 picture written as letters into a 16-colour
// .ico file, or with --cursor into a monochrome .cur file.
//
//   icon-from-text [--cursor] <picture.txt> <icon.ico | cursor.cur>
//
// Lines starting with '#' are comments. Every other line is one row of 32
// letters, top row first. An icon has K r g y b m c w k R G Y B M C W for the
// sixteen colours of the VGA palette (black to white) and '.' for a transparent
// pixel. A cursor has K for black, W for white, '.' for transparent and '~' for
// the screen inverted, and names its hot spot in a line "# hotspot <x> <y>".

#include "kernel/palette.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr std::string_view kIconLetters = "KrgybmcwkRGYBMCW";
constexpr int kTransparent = -1;

// A cursor's pixels, as the index of the letter: the AND bit is 2, the XOR bit 1.
constexpr std::string_view kCursorLetters = "KW.~";
constexpr int kCursorAnd = 2;
constexpr int kCursorXor = 1;

struct Picture {
    std::vector<std::vector<int>> rows; // letter indices or kTransparent
    std::optional<std::pair<int, int>> hotSpot;
};

// "# hotspot x y" with both inside the picture; false when the line is another comment.
bool ReadHotSpot(const std::string& line, Picture& pic, std::string& error) {
    std::istringstream words(line.substr(1));
    std::string word;
    if (!(words >> word) || word != "hotspot")
        return false;
    int x = -1, y = -1;
    std::string rest;
    if (!(words >> x >> y) || (words >> rest) || x < 0 || y < 0 || x >= kSize || y >= kSize)
        error = "expected \"# hotspot <x> <y>\" with x and y from 0 to 31";
    else
        pic.hotSpot = std::pair{x, y};
    return true;
}

std::optional<Picture> ReadPicture(std::istream& in, std::string_view letters, std::string& error) {
    Picture pic;
    auto& rows = pic.rows;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#') {
            if (ReadHotSpot(line, pic, error) && !error.empty()) {
                error = "line " + std::to_string(lineNumber) + ": " + error;
                return std::nullopt;
            }
            continue;
        }
        if (line.empty())
            continue;
        if (line.size() != kSize) {
            error = "line " + std::to_string(lineNumber) + ": expected 32 letters";
            return std::nullopt;
        }
        std::vector<int> row;
        for (char ch : line) {
            if (ch == '.' && letters == kIconLetters) {
                row.push_back(kTransparent);
                continue;
            }
            auto pos = letters.find(ch);
            if (pos == std::string_view::npos) {
                error = "line " + std::to_string(lineNumber) + ": unknown letter '" +
                        std::string(1, ch) + "'";
                return std::nullopt;
            }
            row.push_back(static_cast<int>(pos));
        }
        rows.push_back(std::move(row));
    }
    if (rows.size() != kSize) {
        error = "expected 32 rows, found " + std::to_string(rows.size());
        return std::nullopt;
    }
    return pic;
}

void PutWord(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutDword(std::string& out, std::uint32_t v) {
    PutWord(out, v & 0xFFFF);
    PutWord(out, v >> 16);
}

// The device-independent image: header, palette, colour rows, then the mask
// rows, both bottom row first. `value` gives a pixel's colour index, `masked`
// its mask bit.
template <typename Value, typename Masked>
std::string EncodeImage(int bits, const std::vector<std::uint32_t>& palette, Value value,
                        Masked masked) {
    const int rowBytes = (kSize * bits + 31) / 32 * 4;
    const int maskBytes = (kSize + 31) / 32 * 4;
    std::string img;
    PutDword(img, 40);        // header size
    PutDword(img, kSize);     // width
    PutDword(img, kSize * 2); // height of colour and mask together
    PutWord(img, 1);          // planes
    PutWord(img, static_cast<unsigned>(bits));
    PutDword(img, 0); // no compression
    PutDword(img, static_cast<std::uint32_t>((rowBytes + maskBytes) * kSize));
    PutDword(img, 0);
    PutDword(img, 0);
    PutDword(img, static_cast<std::uint32_t>(palette.size()));
    PutDword(img, 0);
    for (std::uint32_t c : palette) {
        img.push_back(static_cast<char>(c & 0xFF));
        img.push_back(static_cast<char>(c >> 8 & 0xFF));
        img.push_back(static_cast<char>(c >> 16 & 0xFF));
        img.push_back(0);
    }
    auto putRows = [&](int perPixel, int bytes, auto pixel) {
        for (int y = kSize - 1; y >= 0; --y) {
            std::string row(static_cast<std::size_t>(bytes), '\0');
            for (int x = 0; x < kSize; ++x) {
                int at = x * perPixel;
                row[static_cast<std::size_t>(at / 8)] |=
                    static_cast<char>(pixel(x, y) << (8 - perPixel - at % 8));
            }
            img += row;
        }
    };
    putRows(bits, rowBytes, value);
    putRows(1, maskBytes, masked);
    return img;
}

// A file of one image: the directory (an icon's colour count and planes, or a
// cursor's hot spot, in the same place), then the image.
std::string EncodeFile(unsigned type, int colours, unsigned word1, unsigned word2,
                       const std::string& image) {
    std::string out;
    PutWord(out, 0);    // reserved
    PutWord(out, type); // 1 icon, 2 cursor
    PutWord(out, 1);    // one image
    out.push_back(static_cast<char>(kSize));
    out.push_back(static_cast<char>(kSize));
    out.push_back(static_cast<char>(colours));
    out.push_back(0);
    PutWord(out, word1);
    PutWord(out, word2);
    PutDword(out, static_cast<std::uint32_t>(image.size()));
    PutDword(out, 6 + 16); // offset of the image
    return out + image;
}

std::string EncodeIconFile(const Picture& pic) {
    const std::vector<std::uint32_t> palette(platform::palette::kRgb.begin(),
                                             platform::palette::kRgb.end());
    auto value = [&](int x, int y) { return std::max(pic.rows[y][x], 0); };
    auto masked = [&](int x, int y) { return pic.rows[y][x] == kTransparent ? 1 : 0; };
    std::string image = EncodeImage(4, palette, value, masked);
    return EncodeFile(1, 16, 1, 4, image); // planes, bits per pixel
}

// The XOR bits are the colour rows (0 black, 1 white), the AND bits the mask rows.
std::string EncodeCursorFile(const Picture& pic) {
    auto xorBit = [&](int x, int y) { return (pic.rows[y][x] & kCursorXor) ? 1 : 0; };
    auto andBit = [&](int x, int y) { return (pic.rows[y][x] & kCursorAnd) ? 1 : 0; };
    std::string image = EncodeImage(1, {0x000000, 0xFFFFFF}, xorBit, andBit);
    return EncodeFile(2, 2, static_cast<unsigned>(pic.hotSpot->first),
                      static_cast<unsigned>(pic.hotSpot->second), image);
}

} // namespace

int main(int argc, char** argv) {
    const bool cursor = argc == 4 && std::string_view(argv[1]) == "--cursor";
    if (argc != 3 && !cursor) {
        std::cerr << "usage: icon-from-text [--cursor] <picture.txt> <icon.ico | cursor.cur>\n";
        return 2;
    }
    const char* source = argv[argc - 2];
    const char* target = argv[argc - 1];
    std::ifstream in(source);
    if (!in) {
        std::cerr << source << ": cannot open\n";
        return 1;
    }
    std::string error;
    auto pic = ReadPicture(in, cursor ? kCursorLetters : kIconLetters, error);
    if (pic && cursor && !pic->hotSpot)
        error = "a cursor needs a line \"# hotspot <x> <y>\"";
    if (!pic || !error.empty()) {
        std::cerr << source << ": " << error << "\n";
        return 1;
    }
    std::string data = cursor ? EncodeCursorFile(*pic) : EncodeIconFile(*pic);
    std::string tmp = std::string(target) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            std::cerr << tmp << ": cannot write\n";
            std::remove(tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), target) != 0) {
        std::cerr << target << ": cannot write\n";
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
