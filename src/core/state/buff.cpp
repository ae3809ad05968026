/*
 * Holds one process-wide pool of buffs, filled from a JSON list and queried by owner. init decodes
 * the list, reads each entry key by key and passes the result to registerBuff, which admits it
 * only if its display parameters are complete and its id is new. Structural faults in the list
 * throw and end the load, while a refused buff is only logged and skipped. Queries return pointers
 * into the pool, so init has to run before them and the pointers last only until the pool is
 * reset.
 */
#include "core/state/buff.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_set>

#include "core/generated/json/base/json_convert_content.h"
#include "core/logging.h"
#include "core/util/util.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kBuffListPath = "assets/bufflist.json";

// The text form the log uses for decoded JSON: strings bare, lists "[a, b]", maps "{k: v}",
// numbers and the rest as JSON writes them.
void appendText(std::string& out, const Json& value) {
    if (value.is_string()) {
        out += value.get_ref<const std::string&>();
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) out += ", ";
            first = false;
            out += key;
            out += ": ";
            appendText(out, item);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& item : value) {
            if (!first) out += ", ";
            first = false;
            appendText(out, item);
        }
        out += ']';
    } else {
        out += value.dump();
    }
}

std::string jsonText(const Json& value) {
    std::string out;
    appendText(out, value);
    return out;
}

// Both members change together: ids holds the id of every buff in the deque, which makes the
// duplicate check a lookup instead of a scan.
struct Pool {
    std::deque<Buff> buffs;  // a deque so handed-out pointers survive later registrations
    std::unordered_set<std::string> ids;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

// Reads one key of one buff-list entry, failing with a message that says where and why.
class EntryReader {
  public:
    // Keeps a reference to the entry, so the decoded document must outlive the reader.
    EntryReader(const Json& entry, std::size_t index) : entry_(entry), index_(index) {}

    std::string string(const char* key) const {
        const Json& value = member(key);
        if (!value.is_string()) fail(key, "a string", value);
        return value.get<std::string>();
    }

    const Json& object(const char* key) const {
        const Json& value = member(key);
        if (!value.is_object()) fail(key, "an object", value);
        return value;
    }

    std::int64_t integer(const char* key) const {
        const Json& value = member(key);
        if (!fitsInt64(value)) fail(key, "an integer", value);
        // get alone would not refuse a fraction, it would turn 1.5 into 1, so the refusal has to
        // come from the test before it.
        return value.get<std::int64_t>();
    }

  private:
    // Only an absent key is reported as missing. A key holding null is found here and then refused
    // by the caller's kind check.
    const Json& member(const char* key) const {
        const auto found = entry_.find(key);
        if (found == entry_.end()) throw BuffListError(where(key) + " is missing");
        return *found;
    }

    [[noreturn]] void fail(const char* key, const char* kind, const Json& value) const {
        throw BuffListError(where(key) + " must be " + kind + ", not " + value.dump());
    }

    std::string where(const char* key) const {
        // The index counts from zero, so a fault in the fourth entry's order reads "buff list:
        // data[3].order".
        return "buff list: data[" + std::to_string(index_) + "]." + key;
    }

    const Json& entry_;
    std::size_t index_;
};

}  // namespace

// An unknown name does not stop the load. The buff becomes custom, and getSelfConstellationBuff
// will then pass over it.
BuffSource buffSourceFromName(std::string_view text) {
    return enumFromName<BuffSource>(text).value_or(BuffSource::custom);
}

// The fallback also decides validation, since isValid looks up the required parameters by display
// kind.
BuffDisplay buffDisplayFromName(std::string_view text) {
    return enumFromName<BuffDisplay>(text).value_or(BuffDisplay::none);
}

// Lists the required parameter names before the actual ones, so a log line about a refused buff
// shows which key is absent.
std::string Buff::toString() const {
    std::string text = id;
    text += ", ";
    text += belongTo;
    text += ", ";
    text += name(source);
    text += ", ";
    text += name(display);
    text += ", [";
    bool first = true;
    for (std::string_view key : info(display).requiredParams) {
        if (!first) text += ", ";
        first = false;
        text += key;
    }
    text += "], ";
    appendText(text, displayParams);
    text += ", ";
    text += std::to_string(order);
    return text;
}

std::ostream& operator<<(std::ostream& out, const Buff& buff) {
    return out << buff.toString();
}

// Entries are registered as they are read, so when a later one throws, the earlier ones stay in
// the pool. Text that is not JSON raises the parser's own exception, not BuffListError.
void BuffPool::init() {
    const Json decoded = Json::parse(util::loadLibJsonString(kBuffListPath));
    if (!decoded.is_object()) {
        throw BuffListError("buff list: the top level must be an object, not " + decoded.dump());
    }
    logging::logger().debug(jsonText(decoded));

    const auto data = decoded.find("data");
    if (data == decoded.end() || !data->is_array()) {
        throw BuffListError("buff list: \"data\" must be a list");
    }
    for (std::size_t index = 0; index < data->size(); ++index) {
        const Json& entry = (*data)[index];
        if (!entry.is_object()) {
            throw BuffListError("buff list: data[" + std::to_string(index) +
                                "] must be an object, not " + entry.dump());
        }
        // Keys are checked in this order, so an entry with several faults names the first.
        const EntryReader read(entry, index);
        Buff buff(read.string("id"));
        buff.belongTo = read.string("belongTo");
        buff.source = buffSourceFromName(read.string("source"));
        buff.display = buffDisplayFromName(read.string("display"));
        buff.displayParams = read.object("displayParams");
        buff.order = read.integer("order");
        registerBuff(std::move(buff));
    }
}

std::vector<const Buff*> BuffPool::getSelfConstellationBuff(std::string_view id) {
    std::vector<const Buff*> result;
    for (const Buff& buff : pool().buffs) {
        if (buff.source == BuffSource::selfConstellation && buff.belongTo == id) {
            result.push_back(&buff);
        }
    }
    // The stable sort keeps registration order among equal values: orders 2, 1, 1 come out as the
    // second, third and first buff.
    std::stable_sort(result.begin(), result.end(),
                     [](const Buff* a, const Buff* b) { return a->order < b->order; });
    return result;
}

// Validity is tested before the id is looked up, so an invalid buff does not claim its id and a
// valid one may still take it later. Among duplicates the first registered wins.
void BuffPool::registerBuff(Buff buff) {
    if (!isValid(buff)) {
        logging::logger().error("invalid buff: " + buff.toString());
        return;
    }
    Pool& registry = pool();
    if (registry.ids.contains(buff.id)) {
        logging::logger().error("already registered buff: " + buff.toString());
        return;
    }
    logging::logger().debug("registered buff: " + buff.toString());
    // The id has to be copied into the set before the move, which leaves buff.id with unspecified
    // content.
    registry.ids.insert(buff.id);
    registry.buffs.push_back(std::move(buff));
}

// A display kind without required parameters accepts every buff, as all_of over an empty range is
// true.
bool BuffPool::isValid(const Buff& buff) {
    // Only presence counts: a chip whose "message" is null or a number is still valid.
    return std::ranges::all_of(info(buff.display).requiredParams, [&](std::string_view key) {
        return buff.displayParams.is_object() && buff.displayParams.contains(key);
    });
}

// Pointers come in registration order. The vector is a snapshot, so buffs registered later do not
// appear in it.
std::vector<const Buff*> BuffPool::all() {
    std::vector<const Buff*> result;
    for (const Buff& buff : pool().buffs) result.push_back(&buff);
    return result;
}

// Clears buffs and ids together, so the same ids can be registered again. Every pointer handed out
// earlier dangles afterwards.
void BuffPool::resetForTests() {
    pool() = Pool{};
}
