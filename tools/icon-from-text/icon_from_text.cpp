// icon-from-text: turns a 32 x 32 picture written as palette letters into a
// 16-colour .ico file.
//
//   icon-from-text <picture.txt> <icon.ico>
//
// Lines starting with '#' are comments. Every other line is one row of 32
// letters, top row first: K r g y b m c w k R G Y B M C W for the sixteen
// colours of the VGA palette (black to white) and '.' for a transparent pixel.

#include "display/color.h"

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
constexpr std::string_view kLetters = "KrgybmcwkRGYBMCW";
constexpr int kTransparent = -1;

using Picture = std::vector<std::vector<int>>; // rows of palette indices or kTransparent

std::optional<Picture> ReadPicture(std::istream& in, std::string& error) {
    Picture rows;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.size() != kSize) {
            error = "line " + std::to_string(lineNumber) + ": expected 32 letters";
            return std::nullopt;
        }
        std::vector<int> row;
        for (char ch : line) {
            if (ch == '.') {
                row.push_back(kTransparent);
                continue;
            }
            auto pos = kLetters.find(ch);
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
    return rows;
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
// rows, both bottom row first.
std::string EncodeImage(const Picture& pic) {
    std::string img;
    PutDword(img, 40);        // header size
    PutDword(img, kSize);     // width
    PutDword(img, kSize * 2); // height of colour and mask together
    PutWord(img, 1);          // planes
    PutWord(img, 4);          // bits per pixel
    PutDword(img, 0);         // no compression
    PutDword(img, kSize * kSize / 2 + kSize * kSize / 8);
    PutDword(img, 0);
    PutDword(img, 0);
    PutDword(img, 16);
    PutDword(img, 0);
    for (std::uint32_t c : platform::display::kPaletteRgb) {
        img.push_back(static_cast<char>(c & 0xFF));
        img.push_back(static_cast<char>(c >> 8 & 0xFF));
        img.push_back(static_cast<char>(c >> 16 & 0xFF));
        img.push_back(0);
    }
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 2) {
            int hi = pic[y][x] < 0 ? 0 : pic[y][x];
            int lo = pic[y][x + 1] < 0 ? 0 : pic[y][x + 1];
            img.push_back(static_cast<char>((hi << 4) | lo));
        }
    }
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 8) {
            int bits = 0;
            for (int i = 0; i < 8; ++i)
                if (pic[y][x + i] == kTransparent)
                    bits |= 0x80 >> i;
            img.push_back(static_cast<char>(bits));
        }
    }
    return img;
}

std::string EncodeIconFile(const Picture& pic) {
    std::string image = EncodeImage(pic);
    std::string out;
    PutWord(out, 0); // reserved
    PutWord(out, 1); // icon
    PutWord(out, 1); // one image
    out.push_back(static_cast<char>(kSize));
    out.push_back(static_cast<char>(kSize));
    out.push_back(16); // colours
    out.push_back(0);
    PutWord(out, 1); // planes
    PutWord(out, 4); // bits per pixel
    PutDword(out, static_cast<std::uint32_t>(image.size()));
    PutDword(out, 6 + 16); // offset of the image
    return out + image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: icon-from-text <picture.txt> <icon.ico>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::string error;
    auto pic = ReadPicture(in, error);
    if (!pic) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::string data = EncodeIconFile(*pic);
    std::string tmp = std::string(argv[2]) + ".tmp";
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
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot write\n";
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
