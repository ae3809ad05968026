/*
 * Builds the upload body for sharing a build, reads the server's reply, and applies pasted text to
 * the current build. Bad replies and refused records come back as values with a reason, so callers
 * branch on the result.
 */
#include "core/components/footer/footer_model.h"

#include <exception>

#include "core/record/build_record_reader.h"
#include "core/state/panel_states.h"
#include "core/state/variables.h"
#include "core/util/json_depth.h"
#include "core/util/percent_encoding.h"

namespace footer {

std::string shareRequestBody(const std::string& character, const nlohmann::ordered_json& record) {
    nlohmann::ordered_json data;
    data["character"] = character;
    data["buildinfo"] = record.dump();
    nlohmann::ordered_json body;
    body["data"] = std::move(data);
    return body.dump();
}

ShareReply parseShareReply(std::string_view body) {
    // Runs on the raw text, before the parser builds a tree from it.
    if (util::nestedDeeperThan(body)) return {std::nullopt, "the reply is nested too deeply"};
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded()) return {std::nullopt, "the reply is not JSON"};
    if (!reply.is_object()) return {std::nullopt, "the reply is not an object"};
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return {std::nullopt, "the reply has no data"};
    const auto id = data->find("id");
    if (id == data->end()) return {std::nullopt, "the reply has no id"};
    // An empty id fails this test and ends at the last error below.
    if (id->is_string() && !id->get<std::string>().empty()) return {id->get<std::string>(), {}};
    // Integers become their decimal text, 42 giving "42"; a number such as 4.5 is refused.
    if (id->is_number_integer()) return {id->dump(), {}};
    return {std::nullopt, "the reply's id is not a text or an integer"};
}

std::string percentEncode(std::string_view text) {
    return util::percentEncode(text);
}

std::string shareLink(std::string_view prefix, std::string_view id) {
    return std::string(prefix) + percentEncode(id);
}

PasteOutcome paste(const std::optional<std::string>& text, GlobalState& gs, Variables& vars,
                   BuildInputs& inputs) {
    if (!text || text->empty()) return {PasteResult::nothing};
    // The whole text must match exactly; with a trailing newline it would go to the record reader.
    if (*text == kHiddenModeCode) {
        vars.spoilermode = true;
        return {PasteResult::hiddenMode};
    }
    return pasteRecord(text, gs, vars, inputs);
}

PasteOutcome pasteRecord(const std::optional<std::string>& text, GlobalState& gs, Variables& vars,
                         BuildInputs& inputs) {
    if (!text || text->empty()) return {PasteResult::nothing};
    // The reader checks the whole record before applying any of it, so a refusal leaves the
    // build as it was.
    try {
        applyBuildRecordText(*text, gs, vars, inputs);
    } catch (const BuildRecordFormatError&) {
        return {PasteResult::error, notARecord()};
    } catch (const BuildRecordError& e) {
        return {PasteResult::error, describeRefusal(e), e.what()};
    }
    return {PasteResult::applied};
}

std::vector<std::string> appendSavedBuild(std::vector<std::string> items, std::string record) {
    // The size test guarantees an entry at position 1. With 101 items, one is erased and the
    // append brings the list back to 101.
    if (items.size() > kSavedBuildsCap) items.erase(items.begin() + 1);
    items.push_back(std::move(record));
    return items;
}

}  // namespace footer
