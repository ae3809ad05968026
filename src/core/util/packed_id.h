// Character and weapon ids as the hot lookups compare them: one integer of the first eight
// characters and the length, so that ids of the same length, which mostly share their leading
// digits, are told apart without a library compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace util {

// An id packed for comparing. An id longer than eight characters also keeps a view of its text,
// so the text must outlive the packed id.
class PackedId {
  public:
    constexpr PackedId() = default;
    constexpr explicit PackedId(std::string_view id) : size_(id.size()), text_(id.data()) {
        if (id.size() >= 8) {
            // Written out so that the compiler reads the eight characters in one load.
            bits_ = byteAt(id, 0) | byteAt(id, 1) | byteAt(id, 2) | byteAt(id, 3) | byteAt(id, 4) |
                    byteAt(id, 5) | byteAt(id, 6) | byteAt(id, 7);
        } else {
            for (std::size_t i = 0; i < id.size(); ++i) bits_ |= byteAt(id, i);
        }
    }

    // Equal exactly when the ids' texts are equal.
    friend constexpr bool operator==(const PackedId& a, const PackedId& b) {
        if (a.bits_ != b.bits_ || a.size_ != b.size_) return false;
        return a.size_ <= 8 ||
               std::string_view(a.text_, a.size_) == std::string_view(b.text_, b.size_);
    }

  private:
    static constexpr std::uint64_t byteAt(std::string_view id, std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(id[i])) << (8 * i);
    }

    std::uint64_t bits_ = 0;
    std::size_t size_ = 0;
    const char* text_ = nullptr;
};

}  // namespace util
