// Feeds arbitrary bytes to the reader of the links the system hands to the program. Besides
// crashes and sanitizer reports it stops on broken promises: a widget action for anything but the
// widget link, or an import whose UID is not a valid one of digits only, or an import from a link
// that does not start with the import prefix.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/components/home/home_start.h"
#include "core/components/import/showcase_mapping.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view link(reinterpret_cast<const char*>(data), size);
    const home::DeepLink parsed = home::parseDeepLink(link);
    const std::string folded = lower(link);
    using Action = home::DeepLink::Action;
    if ((parsed.action == Action::openWidgetPage) != (folded == home::kWidgetLink)) {
        broken("the widget page for another link", std::string(link));
    }
    if (parsed.action != Action::importUid) {
        if (!parsed.uid.empty()) broken("a UID without an import", std::string(link));
        return 0;
    }
    if (folded.rfind(home::kImportLinkPrefix, 0) != 0)
        broken("an import from another link", std::string(link));
    if (!showcase::isValidUid(parsed.uid)) broken("an import of an invalid UID", parsed.uid);
    for (const char c : parsed.uid) {
        if (c < '0' || c > '9') broken("a UID that is not digits only", parsed.uid);
    }
    return 0;
}
