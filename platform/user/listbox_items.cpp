/*
 * Stores a list's items in a row of blocks and finds them by index, by sorted position or by
 * prefix. locate turns a list index into a block and an offset, starting from a remembered block
 * when it can. Every insertion or removal that may shift a block's first index has to go through
 * changedAt, or that hint would lead to the wrong item. No block is left empty, which upperBound
 * and findPrefix rely on.
 */
#include "user/listbox_items.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform::user::listbox {

namespace {

// Bytes outside a-z pass unchanged, so the result does not depend on the locale.
char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    // The length check above keeps text[i + 1] in range too. A lead byte that ends the prefix has
    // no partner and is compared as a single byte.
    for (size_t i = 0; i < prefix.size();) {
        // A double-byte character matches only itself, trail byte included.
        if (IsDBCSLeadByte(static_cast<BYTE>(prefix[i])) && i + 1 < prefix.size()) {
            if (text[i] != prefix[i] || text[i + 1] != prefix[i + 1])
                return false;
            i += 2;
            continue;
        }
        if (FoldAscii(text[i]) != FoldAscii(prefix[i]))
            return false;
        ++i;
    }
    return true;
}

void ItemText::assignLong(std::string_view s) {
    size_ = static_cast<uint32_t>(s.size());
    heap_ = std::make_unique_for_overwrite<char[]>(s.size() + 1);
    std::memcpy(heap_.get(), s.data(), s.size());
    heap_[s.size()] = '\0';
}

// Leaves `other` a valid empty text. Being noexcept, it lets a growing vector move its items
// instead of copying them.
void ItemText::take(ItemText& other) noexcept {
    size_ = other.size_;
    heap_ = std::move(other.heap_);
    if (!heap_)
        std::memcpy(inline_, other.inline_, size_ + 1);
    other.size_ = 0;
    other.inline_[0] = '\0';
}

ItemText& ItemText::operator=(const ItemText& other) {
    // assign frees the old heap text before it copies, so assigning an item to itself would read
    // freed memory without this check.
    if (this != &other)
        assign(other.view());
    return *this;
}

ItemText& ItemText::operator=(ItemText&& other) noexcept {
    if (this != &other)
        take(other);
    return *this;
}

// With blocks of 512, 512 and 10 items, index 600 gives block 1, offset 88. The walk starts at the
// hint unless the index lies before it. Even const reads write the hint.
std::pair<size_t, int> ItemList::locate(int index) const {
    size_t b = 0;
    int first = 0;
    if (hintBlock_ < blocks_.size() && index >= hintFirst_) {
        b = hintBlock_;
        first = hintFirst_;
    }
    while (b < blocks_.size() && index - first >= static_cast<int>(blocks_[b].size())) {
        first += static_cast<int>(blocks_[b].size());
        ++b;
    }
    if (b < blocks_.size()) {
        hintBlock_ = b;
        hintFirst_ = first;
    }
    return {b, index - first};
}

void ItemList::changedAt(size_t b) const {
    if (b <= hintBlock_) {
        hintBlock_ = 0;
        hintFirst_ = 0;
    }
}

const ListItem& ItemList::at(int index) const {
    auto [b, i] = locate(index);
    return blocks_[b][static_cast<size_t>(i)];
}

ListItem& ItemList::at(int index) {
    auto [b, i] = locate(index);
    return blocks_[b][static_cast<size_t>(i)];
}

void ItemList::insertSlow(int index, std::string_view text, DWORD data) {
    // An append that finds no room in the last block (insert takes any room there) starts a new
    // block: a list filled item by item moves no item, and no block's first index changes.
    if (index >= size_) {
        blocks_.emplace_back();
        // Appending 100 items one by one to an empty list gives blocks of 32 and 68.
        blocks_.back().reserve(blocks_.size() == 1 ? kFirstBlock : kBlockLimit);
        blocks_.back().emplace_back(text, data);
        ++size_;
        return;
    }
    auto [b, i] = locate(index);
    auto& block = blocks_[b];
    block.emplace(block.begin() + i, text, data);
    ++size_;
    changedAt(b);
    // At 1024 items the block splits into two of 512, so each half can take another 512 before it
    // splits. `block` refers into blocks_ and must not be used after the insert below.
    if (block.size() >= 2 * kBlockLimit) {
        std::vector<ListItem> tail(std::make_move_iterator(block.begin() + kBlockLimit),
                                   std::make_move_iterator(block.end()));
        block.resize(kBlockLimit);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(tail));
    }
}

void ItemList::erase(int index) {
    auto [b, i] = locate(index);
    auto& block = blocks_[b];
    block.erase(block.begin() + i);
    --size_;
    changedAt(b);
    if (block.empty())
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
}

void ItemList::clear() {
    blocks_.clear();
    size_ = 0;
    changedAt(0);
}

// Requires the items to be in lstrcmpi order. With blocks ending in F, M and Z, "G" goes to the
// second; past the last block, the answer is the end of the list.
int ItemList::upperBound(const char* text) const {
    auto after = [&](const ListItem& item) { return lstrcmpi(text, item.text.c_str()) < 0; };
    // The first block whose last item orders after text, then inside it.
    size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (after(blocks_[mid].back()))
            hi = mid;
        else
            lo = mid + 1;
    }
    int base = 0;
    for (size_t b = 0; b < lo; ++b)
        base += static_cast<int>(blocks_[b].size());
    if (lo == blocks_.size())
        return base;
    const auto& block = blocks_[lo];
    auto it = std::partition_point(block.begin(), block.end(),
                                   [&](const ListItem& item) { return !after(item); });
    return base + static_cast<int>(it - block.begin());
}

int ItemList::findPrefix(int after, std::string_view prefix) const {
    if (size_ == 0)
        return -1;
    // Of 5 items with `after` 3, the order is 4, 0, 1, 2, 3. An `after` outside the list starts at
    // 0.
    int start = (after < 0 || after >= size_) ? 0 : after + 1;
    if (start >= size_)
        start = 0;
    auto [b, i] = locate(start);
    int index = start;
    for (int n = 0; n < size_; ++n) {
        if (StartsWithNoCase(blocks_[b][static_cast<size_t>(i)].text, prefix))
            return index;
        ++index;
        // Block and offset advance along with the index, so the scan needs locate just once.
        if (++i >= static_cast<int>(blocks_[b].size())) {
            i = 0;
            if (++b >= blocks_.size()) {
                b = 0;
                index = 0;
            }
        }
    }
    return -1;
}

} // namespace platform::user::listbox
