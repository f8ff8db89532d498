#pragma once

// The items of a list box: texts with a data word, kept in blocks so that an
// insertion anywhere moves at most one block and a sorted insertion costs
// O(log n) comparisons.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::user::listbox {

// A list item's text (CP932). Up to kInline bytes live in the item itself, longer ones on the
// heap: song and file names fit, so a list filled with thousands allocates per block of items,
// not per item.
class ItemText {
public:
    ItemText() { inline_[0] = '\0'; }
    ItemText(std::string_view s) { assign(s); }
    ItemText(const std::string& s) : ItemText(std::string_view(s)) {}
    ItemText(const char* s) : ItemText(std::string_view(s)) {}
    ItemText(const ItemText& other) : ItemText(other.view()) {}
    ItemText(ItemText&& other) noexcept { take(other); }
    ItemText& operator=(const ItemText& other);
    ItemText& operator=(ItemText&& other) noexcept;
    ~ItemText() = default;

    const char* c_str() const { return heap_ ? heap_.get() : inline_; }
    size_t size() const { return size_; }
    std::string_view view() const { return {c_str(), size_}; }
    operator std::string_view() const { return view(); }
    friend bool operator==(const ItemText& a, std::string_view b) { return a.view() == b; }

private:
    static constexpr size_t kInline = 39;
    void assign(std::string_view s) {
        if (s.size() > kInline)
            return assignLong(s);
        heap_.reset();
        size_ = static_cast<uint32_t>(s.size());
        std::memcpy(inline_, s.data(), s.size());
        inline_[s.size()] = '\0';
    }
    void assignLong(std::string_view s);
    void take(ItemText& other) noexcept;

    std::unique_ptr<char[]> heap_; // set for a text longer than kInline
    uint32_t size_ = 0;
    char inline_[kInline + 1]; // terminated; only the first size_ + 1 bytes are set
};

struct ListItem {
    ListItem() = default;
    explicit ListItem(std::string_view t, DWORD d = 0) : text(t), data(d) {}

    ItemText text;
    DWORD data = 0;
};

class ItemList {
public:
    int size() const { return size_; }
    bool valid(int index) const { return index >= 0 && index < size_; }

    const ListItem& at(int index) const;
    ListItem& at(int index);

    // index in 0 .. size()
    // The item is built in its place. An append to a block with room, the way lists fill, is
    // inline.
    void insert(int index, std::string_view text, DWORD data = 0) {
        if (index >= size_ && !blocks_.empty()) {
            auto& last = blocks_.back();
            if (last.size() < last.capacity() && last.size() < kBlockLimit) {
                last.emplace_back(text, data);
                ++size_;
                return;
            }
        }
        insertSlow(index, text, data);
    }
    void erase(int index);
    void clear();

    // The position after every item that does not order after text (lstrcmpi),
    // so equal texts keep the order they were added in.
    int upperBound(const char* text) const;

    // The first item after `after` (wrapping round, -1: from the start) whose
    // text starts with prefix, ignoring case; -1 when there is none.
    int findPrefix(int after, std::string_view prefix) const;

private:
    static constexpr size_t kBlockLimit = 512;
    static constexpr size_t kFirstBlock = 32; // most lists are short

    void insertSlow(int index, std::string_view text, DWORD data);
    std::pair<size_t, int> locate(int index) const;
    // A change at block b: a hint at or past it may no longer hold.
    void changedAt(size_t b) const;

    std::vector<std::vector<ListItem>> blocks_;
    int size_ = 0;
    // The block located last and the index of its first item: rows painted in turn, or a
    // list read item by item, find each next item without a walk from the first block.
    mutable size_t hintBlock_ = 0;
    mutable int hintFirst_ = 0;
};

// True when text starts with prefix, ASCII letters compared without case,
// double-byte characters compared whole.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace platform::user::listbox
