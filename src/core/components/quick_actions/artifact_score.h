// The artifact-score request of the damage card: the query that describes the five pieces, the
// reading of the service's reply, and the score texts the card shows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/request_failure.h"

class GlobalState;
struct Variables;

namespace artifact_score {

using Query = std::vector<std::pair<std::string, std::string>>;

// The 116 (key, value) pairs of the request in the order they are sent: "cid", then for each
// piece, flower to circlet, its star, level, main attribute and its ten sub-stats as switch and
// value (the value only while switched on, else 0.0, written as shortest decimals).
Query scoreQuery(const GlobalState& gs, const Variables& vars);

// The query as one address query text: keys and values percent-encoded, joined by "&" and "=".
std::string encodeQuery(const Query& query);

// What the card shows of one request: the six point texts (total, then flower to circlet) and the
// grade; `error` says why the service's grade is missing, empty when it is there.
struct ScoreOutcome {
    std::array<std::string, 6> points;
    std::string grade;
    // Why nothing could be read; none when the points and grade are the service's.
    std::optional<request_failure::Failure> failure;

    bool ok() const { return !failure; }
};

// Points and grade when nothing could be read: six empty point texts (the score is unknown, not
// 0) and the grade "-".
ScoreOutcome failedScore(request_failure::Failure why);

// Reads a reply: on status 200 a JSON object with the numbers "allpt" and "stat1pt" to "stat5pt"
// (written without decimals, halves away from zero) and the text "result". Anything else — no
// reply (status 0, with the transport's `transportError`, timed out when `timedOut`), another
// status, a body that is not such an object — gives failedScore with the reason; nothing of a
// partly readable reply is kept.
ScoreOutcome readScoreReply(int status, std::string_view body, std::string_view transportError = {},
                            bool timedOut = false);

// Stores the outcome into the card's score variables, all seven together.
void storeScore(const ScoreOutcome& outcome, Variables& vars);

}  // namespace artifact_score
