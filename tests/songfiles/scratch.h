// The song file tests' fixture: a scratch directory (tests/fixtures) with its files as bytes.
#pragma once

#include "fixtures/host_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

class ScratchDirTest : public ::testing::Test {
protected:
    std::string Host(const std::string& name) const { return scratch_.Host(name); }
    // The DOS name of a file here: drive C: is the host root.
    std::string Dos(const std::string& name = "") const { return scratch_.Dos(name); }

    void Put(const std::string& name, const Bytes& bytes) const {
        scratch_.Put(name, std::string(bytes.begin(), bytes.end()));
    }
    Bytes Get(const std::string& name) const { return BytesOf(scratch_.Get(name)); }
    bool Exists(const std::string& name) const { return scratch_.Exists(name); }
    std::vector<std::string> Listing() const { return scratch_.Listing(); }

    fixtures::ScratchDir scratch_;
};
