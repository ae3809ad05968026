/*
 * Loads a table of sub-stat weights and grade thresholds, and scores five artifacts described by a
 * flat query against it. Bad fixtures are refused while the table is read, so grading can rely on
 * a complete set of default weights and on thresholds in falling order. Grading pulls every
 * expected key through a QueryReader, refuses what is left over, then turns the weighted sums into
 * points, a total and a grade. Nothing is kept from one grading to the next.
 */
#include "score.h"

#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>

namespace devserver {

using nlohmann::ordered_json;

namespace {

// These spellings serve both as weight names in the fixture and as parts of query keys such as
// "stat1CRpercent". They are case-sensitive and differ from the main-stat names below, so the two
// lists cannot be swapped.
constexpr std::array<std::string_view, 10> kSubStatKeys{
    "atkpercent", "hppercent", "defpercent", "CRpercent", "CDpercent",
    "EM",         "ERpercent", "hp",         "atk",       "def"};

constexpr std::array<std::string_view, 19> kAttributeNames{
    "atkPercent", "hpPercent", "defPercent", "crPercent",   "cdPercent",   "em",       "erPercent",
    "hp",         "atk",       "def",        "physicalDmg", "pyroDmg",     "hydroDmg", "cryoDmg",
    "electroDmg", "anemoDmg",  "geoDmg",     "dendroDmg",   "healingBonus"};

// The position gives the piece number: 'f' is piece 1, so "fstar" and "flv" belong with
// "artifact1mainstatcat" and the "stat1..." keys. The points array in gradeArtifacts must have as
// many entries.
constexpr std::array<char, 5> kPieceLetters{'f', 'p', 's', 'g', 'c'};

bool isSubStatKey(std::string_view key) {
    for (auto k : kSubStatKeys) {
        if (k == key) return true;
    }
    return false;
}

// Refuses unknown names but not missing ones, because a character may list just the weights that
// differ; readScoreTable checks the defaults for completeness itself.
std::map<std::string, double> readWeights(const nlohmann::json& object, const std::string& where) {
    if (!object.is_object()) throw std::runtime_error(where + " must be an object");
    std::map<std::string, double> weights;
    for (const auto& [key, value] : object.items()) {
        if (!isSubStatKey(key)) throw std::runtime_error(where + " names no sub-stat: " + key);
        if (!value.is_number()) throw std::runtime_error(where + "." + key + " must be a number");
        weights[key] = value.get<double>();
    }
    return weights;
}

// Halves go away from zero: 0.25 becomes 0.3 and -0.25 becomes -0.3.
double roundToTenth(double value) {
    return std::round(value * 10.0) / 10.0;
}

// Takes each expected key out of the query once and reads it.
class QueryReader {
  public:
    explicit QueryReader(const Params& params) {
        for (const auto& [key, value] : params) {
            if (!values_.emplace(key, value).second) {
                throw RequestError(400, "Repeated query key: " + key);
            }
        }
    }

    // Marks the key as used, which rejectUnused depends on. The reference points into the reader's
    // own map and stays valid as long as the reader does.
    const std::string& text(const std::string& key) {
        const auto it = values_.find(key);
        if (it == values_.end()) throw RequestError(400, "Missing query key: " + key);
        used_.insert(key);
        return it->second;
    }

    int integer(const std::string& key) {
        const std::string& value = text(key);
        const auto number = readInt(value);
        if (!number) throw RequestError(400, key + " must be an integer, got \"" + value + "\"");
        return *number;
    }

    double decimal(const std::string& key) {
        const std::string& value = text(key);
        double number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars also reads "inf" and "nan", which would spoil the sums, hence the isfinite
        // test.
        if (value.empty() || ec != std::errc{} || end != value.data() + value.size() ||
            !std::isfinite(number)) {
            throw RequestError(400, key + " must be a decimal number, got \"" + value + "\"");
        }
        return number;
    }

    bool flag(const std::string& key) {
        const std::string& value = text(key);
        if (value == "true") return true;
        if (value == "false") return false;
        throw RequestError(400, key + " must be true or false, got \"" + value + "\"");
    }

    // Every key that was sent but never asked for.
    void rejectUnused() const {
        // Call only after the last read, since a key not yet asked for counts as unknown.
        for (const auto& [key, value] : values_) {
            if (!used_.count(key)) throw RequestError(400, "Unknown query key: " + key);
        }
    }

  private:
    std::map<std::string, std::string> values_;
    std::set<std::string> used_;
};

}  // namespace

ScoreTable readScoreTable(const nlohmann::json& document) {
    ScoreTable table;
    table.weights = readWeights(document.at("weights"), "weights");
    // gradeArtifacts falls back on these weights with at(), so all ten must be present.
    for (auto key : kSubStatKeys) {
        if (!table.weights.count(std::string(key))) {
            throw std::runtime_error("weights lacks " + std::string(key));
        }
    }
    for (const auto& [id, weights] : document.at("characters").items()) {
        table.characterWeights[id] = readWeights(weights, "characters." + id);
    }
    for (const auto& row : document.at("grades")) {
        table.grades.emplace_back(row.at("min").get<double>(), row.at("grade").get<std::string>());
    }
    if (table.grades.empty()) throw std::runtime_error("grades is empty");
    // The grade lookup takes the first threshold reached, so a row out of order could never be
    // chosen. Equal thresholds are refused too.
    for (std::size_t i = 1; i < table.grades.size(); ++i) {
        if (!(table.grades[i].first < table.grades[i - 1].first)) {
            throw std::runtime_error("grades must go from the highest total down");
        }
    }
    return table;
}

ordered_json gradeArtifacts(const ScoreTable& table, const Params& params) {
    QueryReader query(params);
    const std::string cid = query.text("cid");
    if (cid.empty()) throw RequestError(400, "cid is empty");
    const auto own = table.characterWeights.find(cid);
    // The fallback works per key: a character that lists only "EM" uses its own weight there and
    // the defaults for the other nine. An unknown cid uses the defaults throughout.
    const auto weightOf = [&](const std::string& key) {
        if (own != table.characterWeights.end()) {
            const auto it = own->second.find(key);
            if (it != own->second.end()) return it->second;
        }
        return table.weights.at(key);
    };

    std::array<double, 5> points{};
    for (std::size_t piece = 0; piece < kPieceLetters.size(); ++piece) {
        const std::string letter(1, kPieceLetters[piece]);
        const std::string n = std::to_string(piece + 1);
        // Star and level do not affect the points, but reading them makes both keys required and
        // keeps rejectUnused from refusing them.
        query.integer(letter + "star");
        query.integer(letter + "lv");
        const std::string mainKey = "artifact" + n + "mainstatcat";
        const std::string& main = query.text(mainKey);
        bool known = false;
        for (auto name : kAttributeNames) known = known || name == main;
        if (!known) throw RequestError(400, mainKey + " names no attribute: \"" + main + "\"");
        double sum = 0;
        for (auto k : kSubStatKeys) {
            const std::string key = "stat" + n + std::string(k);
            const bool on = query.flag(key + "On");
            // Read even when the stat is off, so a missing or malformed number is still refused.
            const double value = query.decimal(key);
            if (on) sum += value * weightOf(std::string(k));
        }
        // Rounded per piece so that the total is the sum of the points shown: five pieces of 1.04
        // give 5 × 1.0 = 5.0, not 5.2.
        points[piece] = roundToTenth(sum);
    }
    query.rejectUnused();

    double total = 0;
    for (double p : points) total += p;
    // Removes the binary residue of adding tenths, which could otherwise push a total just under a
    // threshold.
    total = roundToTenth(total);
    // Starts from the last grade, which also serves totals below every threshold. With rows 40 "A"
    // and 20 "B", both 35.2 and 10 get "B".
    std::string grade = table.grades.back().second;
    for (const auto& [lowest, name] : table.grades) {
        if (total >= lowest) {
            grade = name;
            break;
        }
    }
    ordered_json reply;
    reply["allpt"] = total;
    for (std::size_t piece = 0; piece < points.size(); ++piece) {
        reply["stat" + std::to_string(piece + 1) + "pt"] = points[piece];
    }
    reply["result"] = grade;
    return reply;
}

}  // namespace devserver
