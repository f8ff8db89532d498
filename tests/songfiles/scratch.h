// The song file tests' fixture: a scratch directory (tests/fixtures) with its files as bytes.
#pragma once

#include "fixtures/host_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Goes by the string's length, so zero bytes inside it are kept.
inline Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Files put and got as bytes.
class ScratchDirTest : public fixtures::ScratchDirTest {
protected:
    void Put(const std::string& name, const Bytes& bytes) const {
        scratch_.Put(name, std::string(bytes.begin(), bytes.end()));
    }
    Bytes Get(const std::string& name) const { return BytesOf(scratch_.Get(name)); }
    bool Exists(const std::string& name) const { return scratch_.Exists(name); }
    std::vector<std::string> Listing() const { return scratch_.Listing(); }
};
