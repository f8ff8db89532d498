#pragma once

// A table of loaded resources handed out as 16-bit handles. Loading the same
// resource again (from the same module image) gives the same handle; entries
// are never freed, so what a handle finds stays valid.

#include "kernel/resource_module.h"
#include "kernel/resource_reader.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace platform::resources {

template <typename T>
class HandleTable {
public:
    // `base` keeps the handle kinds apart: handles are base + 1, base + 2, ...
    explicit HandleTable(WORD base, WORD capacity) : base_(base), capacity_(capacity) {}

    // The handle of a resource already loaded under `key`, or 0.
    WORD find(unsigned generation, const std::u16string& key) const {
        auto it = byKey_.find({generation, key});
        return it == byKey_.end() ? 0 : it->second;
    }

    // Adds an entry; 0 when the table is full.
    WORD add(unsigned generation, const std::u16string& key, T value) {
        if (entries_.size() >= capacity_)
            return 0;
        entries_.push_back(std::move(value));
        auto h = static_cast<WORD>(base_ + entries_.size());
        byKey_[{generation, key}] = h;
        return h;
    }

    const T* get(WORD handle) const {
        if (handle <= base_ || handle > base_ + entries_.size())
            return nullptr;
        return &entries_[handle - base_ - 1];
    }

private:
    WORD base_;
    WORD capacity_;
    std::deque<T> entries_;
    std::map<std::pair<unsigned, std::u16string>, WORD> byKey_;
};

// A cache key for a resource name: the ordinal as "#n", or the name in capitals.
inline std::u16string ResourceKey(const NameOrOrdinal& n) {
    if (n.ordinal) {
        std::u16string k = u"#";
        for (char c : std::to_string(*n.ordinal))
            k.push_back(static_cast<char16_t>(c));
        return k;
    }
    std::u16string k = n.name;
    for (char16_t& c : k)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return k;
}

// The handle of resource `name` of hInstance (0: the system's own) in `table`,
// made by `load` (a function returning std::optional<T>) the first time; 0 when
// it does not load, and a later call tries again. The system's resources never
// change: they keep generation 0, which the program's image never has.
template <typename T, typename Load>
WORD LoadOnce(HandleTable<T>& table, HINSTANCE hInstance, LPCSTR name, Load load) {
    NameOrOrdinal n = ResourceNameFromApi(name);
    if (n.empty())
        return 0;
    unsigned generation = hInstance ? ModuleGeneration() : 0;
    std::u16string key = ResourceKey(n);
    if (WORD h = table.find(generation, key))
        return h;
    std::optional<T> value = load();
    if (!value)
        return 0;
    return table.add(generation, key, std::move(*value));
}

} // namespace platform::resources
