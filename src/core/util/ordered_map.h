// A text-keyed map that iterates in insertion order. The catalogs need both fast lookup by id and
// a stable order (the default character first, the list order after it); replacing the value of
// an existing key keeps that key's position.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace util {

template <class V>
class OrderedMap {
  public:
    using value_type = std::pair<std::string, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Stores `value` under `key`: a new key goes to the end, an existing one keeps its place.
    void insertOrAssign(std::string key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }

    // The value under `key`, or nullptr when the key is absent.
    const V* find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }

    // The first entry in insertion order; the map must not be empty.
    const value_type& front() const { return entries_.front(); }

    // The keys in insertion order.
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        result.reserve(entries_.size());
        for (const value_type& entry : entries_) result.push_back(entry.first);
        return result;
    }

    void clear() noexcept {
        entries_.clear();
        index_.clear();
    }

    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

  private:
    // Hashes a key text without making a string of it, so a lookup by view allocates nothing.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::vector<value_type> entries_;
    // Hashed rather than ordered: the calculation pass looks up its character and weapon on
    // every pass, and a tree walk compared the id with several keys.
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};

}  // namespace util
