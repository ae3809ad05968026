// Text made safe to put into a web address.
#pragma once

#include <string>
#include <string_view>

namespace util {

// `text` with every byte outside the URL-unreserved characters (letters, digits, "-._~")
// written as %XX, so it cannot add a path, query key or fragment to an address.
std::string percentEncode(std::string_view text);

}  // namespace util
