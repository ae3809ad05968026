/*
 * Turns the current artifacts into the key and value pairs of a score request, and turns the
 * answer back into texts for the card. scoreQuery collects the pairs and encodeQuery joins them;
 * sending them is left to the caller, who hands status and body to readScoreReply. That function
 * returns either a complete outcome or failedScore with a reason, and storeScore copies the
 * outcome into Variables. The point texts keep one fixed order from the reply keys to the stored
 * fields.
 */
#include "core/components/quick_actions/artifact_score.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/game/artifact.h"
#include "core/record/record_writer.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/json_depth.h"
#include "core/util/number_text.h"
#include "core/util/percent_encoding.h"

namespace artifact_score {

namespace {

// The position of a key here is its index in ScoreOutcome::points, which storeScore reads by
// number, so reordering this list would put points in the wrong fields.
constexpr std::array<const char*, 6> kPointKeys{"allpt",   "stat1pt", "stat2pt",
                                                "stat3pt", "stat4pt", "stat5pt"};

// A point number without decimals. Integers are written as they are, so that a large one keeps
// every digit a double would lose.
std::string pointText(const nlohmann::json& value) {
    // The JSON parser keeps non-negative integers as unsigned. Reading them as signed would break
    // values above the int64 range, such as 18446744073709551615.
    if (value.is_number_integer() && value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) return util::wholeText(value.get<std::int64_t>());
    return util::noDecimalText(value.get<double>());
}

}  // namespace

Query scoreQuery(const GlobalState& gs, const Variables& vars) {
    Query query;
    // One "cid" pair plus five pieces with 3 + 10 * 2 pairs each makes 1 + 5 * 23 = 116.
    query.reserve(116);
    query.emplace_back("cid", vars.currentcharacter);
    // The keys are the build record's own for the same fields.
    for (ArtifactType type : allArtifactTypes()) {
        const ArtifactAttribute& piece = gs.getArtifactAttribute(type);
        query.emplace_back(build_record::starKey(type), std::to_string(piece.star));
        query.emplace_back(build_record::levelKey(type), std::to_string(piece.level));
        query.emplace_back(build_record::mainAttrKey(type), std::string(name(piece.mainAttr)));
        for (ArtifactAttr attr : build_record::subStatAttrs()) {
            const bool on = piece.isAttrOn(attr);
            query.emplace_back(build_record::subStatOnKey(type, attr), on ? "true" : "false");
            // A switched-off sub-stat keeps its value for the editor but counts for nothing.
            const double value = on ? piece.attrValue.find(attr).value_or(0.0) : 0.0;
            query.emplace_back(build_record::subStatValueKey(type, attr),
                               util::shortestText(value));
        }
    }
    return query;
}

std::string encodeQuery(const Query& query) {
    std::string text;
    for (const auto& [key, value] : query) {
        // The first pair leaves at least "=" in the text, so the separator appears between pairs
        // but not in front.
        if (!text.empty()) text += '&';
        text += util::percentEncode(key);
        text += '=';
        text += util::percentEncode(value);
    }
    return text;
}

ScoreOutcome failedScore(request_failure::Failure why) {
    ScoreOutcome outcome;
    outcome.points.fill("");
    outcome.grade = "-";
    outcome.failure = std::move(why);
    return outcome;
}

ScoreOutcome readScoreReply(int status, std::string_view body, std::string_view transportError,
                            bool timedOut) {
    using request_failure::unreadable;
    // Status 0 means no reply arrived, so it must be handled before the general test for a status
    // other than 200, which would report it as an answer.
    if (status == 0)
        return failedScore(request_failure::noReply(timedOut, std::string(transportError)));
    if (status != 200) return failedScore(request_failure::answered(status));
    // Depth is checked on the raw text, before a JSON tree is built from it.
    if (util::nestedDeeperThan(body))
        return failedScore(unreadable("the reply is nested too deeply"));
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test turns into a failure.
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded()) return failedScore(unreadable("the reply is not JSON"));
    if (!reply.is_object()) return failedScore(unreadable("the reply is not a JSON object"));
    ScoreOutcome outcome;
    for (std::size_t i = 0; i < kPointKeys.size(); ++i) {
        const auto value = reply.find(kPointKeys[i]);
        // A number sent as text, such as "85", is refused too. Points already copied are dropped,
        // because failedScore starts a fresh outcome.
        if (value == reply.end() || !value->is_number()) {
            return failedScore(
                unreadable(std::string("the reply has no number \"") + kPointKeys[i] + "\""));
        }
        outcome.points[i] = pointText(*value);
    }
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_string()) {
        return failedScore(unreadable("the reply has no text \"result\""));
    }
    outcome.grade = result->get<std::string>();
    return outcome;
}

void storeScore(const ScoreOutcome& outcome, Variables& vars) {
    // A failed outcome is stored the same way, so its empty texts and "-" replace the score of an
    // earlier request.
    vars.rankallpt = outcome.points[0];
    vars.rankstat1pt = outcome.points[1];
    vars.rankstat2pt = outcome.points[2];
    vars.rankstat3pt = outcome.points[3];
    vars.rankstat4pt = outcome.points[4];
    vars.rankstat5pt = outcome.points[5];
    vars.rankresult = outcome.grade;
}

}  // namespace artifact_score
