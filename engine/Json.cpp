/*
 * Builds read errors, formats single values as JSON text and parses text under limits. ParseJson
 * checks the size, then scans the nesting depth, then runs the library parser with a callback that
 * watches for repeated keys; a document it refuses leaves as a JsonError with an empty path. The
 * writer methods hand a formatted value to Scalar, which shares needComma with the rest of
 * JsonWriter to place the commas.
 */
#include "engine/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace engine {

// The base class is initialised first, so the message is put together before path_ and rule_ are
// moved into the members.
JsonError::JsonError(std::string path_, std::string rule_)
    : std::runtime_error(path_.empty() ? rule_ : path_ + ": " + rule_), path(std::move(path_)), rule(std::move(rule_)) {
}

void JsonError::Prefix(std::string_view outer) {
    // An index joins without a dot. From an empty path, the prefixes "level", "elevator", "[0]"
    // and "mine" give "level", "elevator.level", "[0].elevator.level" and
    // "mine[0].elevator.level".
    if (path.empty())
        path = std::string(outer);
    else if (path.front() == '[')
        path = std::string(outer) + path;
    else
        path = std::string(outer) + "." + path;
    // The text of what() is fixed at construction, so a new base is assigned to keep it in step
    // with the longer path.
    static_cast<std::runtime_error&>(*this) = std::runtime_error(path + ": " + rule);
}

namespace json_detail {
void Fail(std::string_view rule) { throw JsonError("", std::string(rule)); }

void JsonWriter::Integer(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room. No terminator is written, hence the length taken from end.
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Scalar(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void JsonWriter::Unsigned(std::uint64_t value) {
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Scalar(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void JsonWriter::Number(double value) {
    // The library's to_chars works on finite values, so NaN and the infinities must leave first.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    // The document's own shortest form ("1.5", "1e+15", "2.0"), so both ways write the same.
    std::array<char, 64> digits{};
    const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    Scalar(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

void JsonWriter::Text(const std::string& value) {
    // Plain text (dates, names, ids) goes as it stands; anything to escape or check as UTF-8
    // goes through the document's own escaping.
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up fail this test, so non-ASCII text takes the slower way through
        // dump().
        return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
    });
    if (!plain) {
        // dump() throws the library's own exception on invalid UTF-8, before anything is appended
        // to out.
        Scalar(Json(value).dump());
        return;
    }
    // The same steps as Scalar, spelled out so the quotes and text go in without a temporary
    // string.
    Separate();
    out.push_back('"');
    out.append(value);
    out.push_back('"');
    needComma = true;
}
} // namespace json_detail

Json ParseJson(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        throw JsonError(
            "", fmt::format("document of {} bytes is larger than the limit of {} bytes", text.size(), limits.maxBytes));
    // The parser recurses once per nesting level; measure the depth before handing it the text
    // so a hostile document cannot run the stack out.
    int depth = 0;
    // Brackets inside a string do not nest: ["[["] has depth 1. The escaped flag keeps \" from
    // ending the string too early.
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a maxDepth of 64, the 64th open bracket passes and the 65th throws.
            if (++depth > limits.maxDepth)
                throw JsonError("", fmt::format("nesting deeper than {} levels", limits.maxDepth));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // A key written twice in one object would leave only its last value, silently: refused, named.
    std::vector<std::set<std::string>> keys;
    std::optional<std::string> repeated;
    // One set of keys per open object; arrays add none. In {"a":1,"b":{"a":2}} the inner "a" lands
    // in a fresh set and is no repeat.
    auto check = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            if (!keys.empty()) keys.pop_back();
        } else if (event == Json::parse_event_t::key && !keys.empty() && !repeated) {
            if (!keys.back().insert(parsed.get<std::string>()).second) repeated = parsed.get<std::string>();
        }
        // True keeps the value; false would drop it from the result.
        return true;
    };
    Json parsed;
    try {
        parsed = Json::parse(text.begin(), text.end(), check);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError("", fmt::format("not valid JSON ({})", e.what()));
    }
    // Looked at after the parse, so a syntax error is reported ahead of a repeated key.
    if (repeated) throw JsonError("", fmt::format("the key \"{}\" is written twice in one object", *repeated));
    return parsed;
}

} // namespace engine
