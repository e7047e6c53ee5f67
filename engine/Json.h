#pragma once
// JSON of saved and balance records: fields written in declared order, read back leniently
// (a missing key keeps the zero value, unknown keys are ignored) but strictly typed, so a
// damaged document is refused with the path of the field that was wrong.

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// A document or field that cannot be read; `Path()` names the field ("mine[0].elevator.level").
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string rule);
    const std::string& Path() const { return path; }
    const std::string& Rule() const { return rule; }
    // Called while the error travels out of nested records, so the path grows from the leaf up.
    void Prefix(std::string_view outer);

private:
    std::string path;
    std::string rule;
};

// Limits for documents that come from outside the program (saves, balance files).
struct JsonLimits {
    std::size_t maxBytes = std::size_t{8} * 1024 * 1024;
    int maxDepth = 64;
};

// Parses text, refusing documents that are too large or too deeply nested before they can
// exhaust memory or the stack. Throws JsonError with an empty path.
Json ParseJson(std::string_view text, const JsonLimits& limits = {});

namespace json_detail {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

[[noreturn]] void Fail(std::string_view rule);

template <class T> void ReadValue(const Json& j, T& out);

template <class T> void ReadInteger(const Json& j, T& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Fail("integer out of range");
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            Fail("integer out of range");
        out = static_cast<T>(v);
    } else {
        Fail("expected an integer");
    }
}

template <class T> void ReadValue(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail("expected true or false");
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) Fail("expected a number");
        double v = j.get<double>();
        if (v > static_cast<double>(std::numeric_limits<T>::max()) ||
            v < -static_cast<double>(std::numeric_limits<T>::max()))
            Fail("number out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Fail("expected a text");
        out = j.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Fail("expected a list");
        out.clear();
        out.reserve(j.size());
        std::size_t index = 0;
        for (const auto& element : j) {
            try {
                ReadValue(element, out.emplace_back());
            } catch (JsonError& e) {
                e.Prefix("[" + std::to_string(index) + "]");
                throw;
            }
            ++index;
        }
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            ReadValue(j, out.emplace());
        }
    } else {
        if (!j.is_object()) Fail("expected a record");
        from_json(j, out);
    }
}

template <class T> void WriteValue(Json& j, const T& value) {
    if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value)
            WriteValue(j, *value);
        else
            j = nullptr;
    } else if constexpr (IsVector<T>::value) {
        j = Json::array();
        for (const auto& element : value)
            WriteValue(j.emplace_back(), element);
    } else {
        j = value;
    }
}

// Writes a document straight into text, value by value, without building it first. What it
// writes is byte for byte what `Json::dump()` writes of the same values (no blanks, fields in
// declared order, the same shortest numbers), so a save reads back the same either way.
class JsonWriter {
public:
    explicit JsonWriter(std::size_t expectedBytes = 0) { out.reserve(expectedBytes); }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The key of the next value in an object, as it is written: a plain name in quotes with its
    // colon ("\"cash\":"), made once where the record is declared.
    void Key(std::string_view quotedKey) {
        Separate();
        out.append(quotedKey);
        needComma = false;
    }
    void Null() { Scalar("null"); }
    void Bool(bool value) { Scalar(value ? "true" : "false"); }
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    // Not finite: null, as the document would have it.
    void Number(double value);
    void Text(const std::string& value);
    // A value already written as JSON text.
    void Raw(std::string_view text) { Scalar(text); }

    std::string Take() { return std::move(out); }

private:
    void Separate() {
        if (needComma) out.push_back(',');
    }
    void Open(char bracket) {
        Separate();
        out.push_back(bracket);
        needComma = false;
    }
    void Close(char bracket) {
        out.push_back(bracket);
        needComma = true;
    }
    void Scalar(std::string_view text) {
        Separate();
        out.append(text);
        needComma = true;
    }

    std::string out;
    // A value was written in the open object or list: the next one needs a comma first.
    bool needComma = false;
};

template <class T> void WriteText(JsonWriter& w, const T& value) {
    if constexpr (std::is_enum_v<T>) {
        WriteText(w, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (IsOptional<T>::value) {
        if (value)
            WriteText(w, *value);
        else
            w.Null();
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        for (const auto& element : value)
            WriteText(w, static_cast<const typename T::value_type&>(element));
        w.EndArray();
    } else if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        w.Integer(value);
    } else if constexpr (std::is_integral_v<T>) {
        w.Unsigned(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Number(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.Text(value);
    } else if constexpr (requires { write_json(w, value); }) {
        write_json(w, value);
    } else {
        // A value with a writer of its own only for documents: written through one.
        Json j;
        WriteValue(j, value);
        w.Raw(j.dump());
    }
}

} // namespace json_detail

// Reads one field: absent or null leaves `out` untouched; a value of the wrong kind throws
// JsonError naming the key.
template <class T> void ReadField(const Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null() && !json_detail::IsOptional<T>::value) return;
    try {
        json_detail::ReadValue(*it, out);
    } catch (JsonError& e) {
        e.Prefix(key);
        throw;
    }
}

template <class T> void WriteField(Json& j, const char* key, const T& value) { json_detail::WriteValue(j[key], value); }

// Reads a whole document into a record: the top-level value must be an object.
template <class T> T FromJson(const Json& j) {
    T value{};
    json_detail::ReadValue(j, value);
    return value;
}

template <class T> Json ToJson(const T& value) {
    Json j;
    json_detail::WriteValue(j, value);
    return j;
}

// The text `ToJson(value).dump()` gives, written without the document in between.
template <class T> std::string ToJsonText(const T& value, std::size_t expectedBytes = 0) {
    json_detail::JsonWriter w(expectedBytes);
    json_detail::WriteText(w, value);
    return w.Take();
}

} // namespace engine

#define OREFALL_JSON_WRITE_FIELD(field) ::engine::WriteField(j, #field, value.field);
#define OREFALL_JSON_READ_FIELD(field) ::engine::ReadField(j, #field, value.field);
#define OREFALL_JSON_TEXT_FIELD(field)                                                                                 \
    w.Key("\"" #field "\":");                                                                                          \
    ::engine::json_detail::WriteText(w, value.field);

// Declares to_json/from_json for a record, its fields in the order they are saved.
#define OREFALL_JSON_RECORD(Type, ...)                                                                                 \
    inline void to_json(::engine::Json& j, const Type& value) {                                                        \
        j = ::engine::Json::object();                                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OREFALL_JSON_WRITE_FIELD, __VA_ARGS__))                               \
    }                                                                                                                  \
    inline void from_json(const ::engine::Json& j, Type& value) {                                                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OREFALL_JSON_READ_FIELD, __VA_ARGS__))                                \
    }                                                                                                                  \
    inline void write_json(::engine::json_detail::JsonWriter& w, const Type& value) {                                  \
        w.BeginObject();                                                                                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OREFALL_JSON_TEXT_FIELD, __VA_ARGS__))                                \
        w.EndObject();                                                                                                 \
    }
