// A scratch directory for song file tests, with host-side helpers to put
// bytes into files and read them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using Bytes = std::vector<unsigned char>;

// Goes by the string's length, so zero bytes inside it are kept.
inline Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/sfXXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        host_ = templ;
    }
    void TearDown() override {
        // Tests leave read-only entries behind, so modes are opened up before the removal.
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(host_, ec))
            chmod(e.path().c_str(), 0755);
        std::filesystem::remove_all(host_, ec);
    }

    std::string Host(const std::string& name) const { return host_ + "/" + name; }
    // The DOS name of a file here: drive C: is the host root.
    std::string Dos(const std::string& name = "") const {
        // "S.SNG" in /tmp/sfab12cd becomes C:\tmp\sfab12cd\S.SNG. An empty name leaves a trailing
        // backslash, so a file name can be appended directly.
        std::string dos = "C:" + host_ + "\\" + name;
        for (char& c : dos)
            if (c == '/')
                c = '\\';
        return dos;
    }

    void Put(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(Host(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed ASSERT here returns from Put only; the calling test goes on.
        ASSERT_TRUE(out.good());
    }
    Bytes Get(const std::string& name) const {
        std::ifstream in(Host(name), std::ios::binary);
        // A missing file gives empty bytes, the same as an empty file.
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::path(Host(name)));
    }
    // The order is whatever the host gives.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(host_))
            names.push_back(e.path().filename().string());
        return names;
    }

    std::string host_;
};
