// The artifact-score service: grades the five artifact pieces of a build sent as query keys.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "listing.h"

namespace devserver {

// How the service weighs sub-stats and which total earns which grade.
struct ScoreTable {
    // Points per unit of each sub-stat, by the build key of the sub-stat ("CRpercent", "EM", ...).
    std::map<std::string, double> weights;
    // Per character id, the weights that differ from `weights`.
    std::map<std::string, std::map<std::string, double>> characterWeights;
    // (lowest total, grade), highest first; the last one takes every total below the others.
    std::vector<std::pair<double, std::string>> grades;
};

// Reads score.json ({"weights": {...}, "characters": {id: {...}}, "grades": [{"min", "grade"}]});
// throws std::runtime_error when a member is missing, of another kind, or names no sub-stat.
ScoreTable readScoreTable(const nlohmann::json& document);

// Answers a score query: "cid" and, for each piece N = 1..5 with letter l = f, p, s, g, c,
// l+"star", l+"lv", "artifact"+N+"mainstatcat" and "stat"+N+k+"On" / "stat"+N+k for the ten
// sub-stat keys k — 116 keys in all. A piece scores the sum of its switched-on sub-stat values
// times their weights for "cid", rounded to one decimal; the reply is {"allpt", "stat1pt" ..
// "stat5pt", "result"}. Throws RequestError 400 naming the first key that is missing, repeated,
// unknown or unreadable.
nlohmann::ordered_json gradeArtifacts(const ScoreTable& table, const Params& params);

}  // namespace devserver
