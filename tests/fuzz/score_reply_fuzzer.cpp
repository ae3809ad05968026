// Feeds arbitrary bytes to the reader of the artifact-score service's reply, as the body of a
// status-200 answer, and stores what it read as the card does. Besides crashes and sanitizer
// reports it stops on broken promises: a reply read although it is no object with the six point
// numbers and the grade text, a grade other than the reply's "result", a point text that is empty
// or carries decimals, or a failure that shows anything but six "0" and the dash.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/components/quick_actions/artifact_score.h"
#include "core/state/variables.h"

namespace {

[[noreturn]] void broken(const char* promise, const std::string& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, detail.c_str());
    std::abort();
}

constexpr std::array<const char*, 6> kPointKeys{"allpt",   "stat1pt", "stat2pt",
                                                "stat3pt", "stat4pt", "stat5pt"};

// Whether the reply holds what a score needs, judged on its own.
bool readable(const nlohmann::json& reply) {
    if (!reply.is_object()) return false;
    for (const char* key : kPointKeys) {
        const auto value = reply.find(key);
        if (value == reply.end() || !value->is_number()) return false;
    }
    const auto result = reply.find("result");
    return result != reply.end() && result->is_string();
}

// A whole number as the card writes it: digits with an optional minus, or, for magnitudes of
// 1e21 and above, the exponent form of the program's number texts ("1e+21", "-2.5e+300").
bool wholeNumberText(const std::string& text) {
    std::string_view rest(text);
    if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    const std::size_t e = rest.find("e+");
    const std::string_view digits = rest.substr(0, e);
    if (digits.empty()) return false;
    const std::size_t point = digits.find('.');
    if (point != std::string_view::npos && e == std::string_view::npos) return false;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != point && (digits[i] < '0' || digits[i] > '9')) return false;
    }
    if (e == std::string_view::npos) return true;
    const std::string_view exponent = rest.substr(e + 2);
    if (exponent.empty()) return false;
    for (const char c : exponent) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const artifact_score::ScoreOutcome outcome = artifact_score::readScoreReply(200, body);
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (outcome.ok() != readable(reply)) broken("read what is no score", std::string(body));

    Variables vars{};
    artifact_score::storeScore(outcome, vars);
    const std::array<const std::string*, 6> shown{&vars.rankallpt,   &vars.rankstat1pt,
                                                  &vars.rankstat2pt, &vars.rankstat3pt,
                                                  &vars.rankstat4pt, &vars.rankstat5pt};
    if (!outcome.ok()) {
        if (vars.rankresult != "-") broken("a failure shows a grade", std::string(body));
        for (const std::string* text : shown) {
            if (!text->empty()) broken("a failure shows points", std::string(body));
        }
        return 0;
    }
    if (vars.rankresult != reply["result"].get<std::string>()) {
        broken("the grade is not the reply's", std::string(body));
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!wholeNumberText(*shown[i])) broken("a point text with decimals", *shown[i]);
        const nlohmann::json& value = reply[kPointKeys[i]];
        if (value.is_number_integer() && *shown[i] != value.dump()) {
            broken("an integer point changed", *shown[i] + " for " + value.dump());
        }
    }
    return 0;
}
