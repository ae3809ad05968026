// A refused build record told in a player's words: a sentence that names the refused field as
// the panels name it. The reader's own account of the fault is for the log.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/row_values.h"

class BuildRecordError;

namespace footer {

// The sentences, as translation keys; "%1" stands for the field.
inline constexpr char kRecordLacksField[] = "The build record lacks the %1, so nothing was changed";
// A number outside what the field may hold: "%2" and "%3" are the lowest and highest allowed.
inline constexpr char kRecordFieldOutside[] =
    "The build record's %1 must be from %2 to %3, so nothing was changed";
// A number the field does not offer: "%2" lists the ones it does.
inline constexpr char kRecordFieldNotOffered[] =
    "The build record's %1 must be one of %2, so nothing was changed";
// A multiplier, which the record writes with a fraction: "%2" and "%3" as above.
inline constexpr char kRecordFieldFraction[] =
    "The build record's %1 must be a number with a decimal point from %2 to %3, so nothing was "
    "changed";
inline constexpr char kRecordFieldTrueOrFalse[] =
    "The build record's %1 must be true or false, so nothing was changed";
inline constexpr char kRecordFieldCharacter[] =
    "The build record's %1 must name a character of the program's list, so nothing was changed";
inline constexpr char kRecordFieldWeapon[] =
    "The build record's %1 must name a weapon of the program's list, so nothing was changed";
// A set name the program does not know: "%2" names the known sets near it, each with its label.
inline constexpr char kRecordFieldArtifactSetNear[] =
    "The build record's %1 must name an artifact set of the program's list (near it: %2), so "
    "nothing was changed";
// A set name near no known one, or no name at all: "%2" lists every name the record may hold.
inline constexpr char kRecordFieldArtifactSetList[] =
    "The build record's %1 must name one of the program's artifact sets: %2, so nothing was "
    "changed";

struct RecordRefusal {
    // The sentence's translation key.
    std::string sentence;
    // The field as the panels name it; empty for a sentence that names none.
    std::vector<row_values::LabelText> field;
    // What the field may hold, named after it in the sentence and shown as it is.
    std::vector<std::string> allowed;
    // The names offered in place of a refused one, their labels translated, put in place of
    // "%2"; empty for a sentence that offers none.
    std::vector<row_values::LabelText> offered{};
};

// The refusal of text that is no build record at all.
RecordRefusal notARecord();

// The refusal of a decoded record the reader turned down: the missing field, or the refused
// field and what it must hold.
RecordRefusal describeRefusal(const BuildRecordError& error);

// The field of record member `member` as the panels name it: the character, weapon, set and
// enemy boxes, a piece and its stat, or the tile of a team buff or manual adjustment.
std::vector<row_values::LabelText> fieldName(std::string_view member);

// The sentence through `translate` with the field, translated piece by piece, in place of "%1"
// and the offered names, else the allowed numbers, in place of "%2" and "%3".
std::string refusalText(const RecordRefusal& refusal,
                        const std::function<std::string(const std::string&)>& translate);

}  // namespace footer
