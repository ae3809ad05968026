// The decisions behind the footer's build exchange: the upload body and its reply, the share
// link, what a paste does, and how the saved-builds list grows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/components/footer/record_refusal.h"

class BuildInputs;
class GlobalState;
struct Variables;

namespace footer {

// The preferences entry of the saved builds, oldest first.
inline constexpr char kSavedBuildsKey[] = "items";
// Beyond this many saved builds a save first drops the second-oldest one.
inline constexpr std::size_t kSavedBuildsCap = 100;
// Pasting this text switches the unreleased-content mode on instead of reading a build.
inline constexpr char kHiddenModeCode[] = "qjx";
// The message when Save Build finds the saved-builds entry holding something other than a list
// of texts: it saves nothing rather than replace what the player may want back.
inline constexpr char kSavedBuildsUnreadable[] =
    "The saved builds on this device could not be read, so this build was not saved";
// Appended to the website's address to make the share-link prefix.
inline constexpr char kShareLinkPath[] = "/build.html?id=";

// The upload body: {"data": {"character": <character>, "buildinfo": <record as JSON text>}}, so
// the record travels as a string inside the JSON.
std::string shareRequestBody(const std::string& character, const nlohmann::ordered_json& record);

// The new build's id from an upload reply (data.id as text: a string as it is, an integer in
// decimal), or the reason the reply is unusable.
struct ShareReply {
    std::optional<std::string> id;
    std::string error;
};
ShareReply parseShareReply(std::string_view body);

// `text` with every byte outside the URL-unreserved characters written as %XX.
std::string percentEncode(std::string_view text);
// The share link: the prefix, then the id percent-encoded so it cannot change the address.
std::string shareLink(std::string_view prefix, std::string_view id);

enum class PasteResult {
    nothing,     // the clipboard held no text, or an empty one
    hiddenMode,  // the unreleased-content mode was switched on
    applied,     // the record is now the build
    error,       // the text was refused; the build is unchanged
};
// The lookup key of the message for a paste while the clipboard holds no text.
inline constexpr char kNothingToPaste[] = "There is no text on the clipboard to paste";
// The lookup key of the message for pasted text that is not JSON: the decoder's own message
// speaks of its internals, not of what the user copied.
inline constexpr char kNotARecordText[] = "The copied text is not a build record";

struct PasteOutcome {
    PasteResult result = PasteResult::nothing;
    // Why the text was refused (PasteResult::error only), in the player's words.
    RecordRefusal refusal{};
    // The reader's own account of the member it refused, for the log; empty for text that is no
    // JSON at all, whose decoder message would quote what the user copied.
    std::string detail{};
};

// Pastes clipboard text: the hidden-mode code sets `vars.spoilermode`, anything else is applied
// as a build record to the build `gs`, `vars` and `inputs`. A refused record is reported, not
// thrown, and changes nothing.
PasteOutcome paste(const std::optional<std::string>& text, GlobalState& gs, Variables& vars,
                   BuildInputs& inputs);

// Pastes clipboard text as a build record only (the floating button's Paste Build, which knows
// no hidden-mode code): applied, refused with the reason, or nothing without text.
PasteOutcome pasteRecord(const std::optional<std::string>& text, GlobalState& gs, Variables& vars,
                         BuildInputs& inputs);

// The saved-builds list after saving `record`: over the cap, the entry at position 1 goes first
// (the oldest is kept), then the record is appended. At most kSavedBuildsCap + 1 entries remain.
std::vector<std::string> appendSavedBuild(std::vector<std::string> items, std::string record);

}  // namespace footer
