/*
 * Turns the game's entries in the key-value store into one line of text and back. Capture collects
 * the entries, Encode writes them as JSON, and Pack compresses that, spells it in Base64 and
 * frames it with format, size and checksum. Decode undoes these steps in reverse, testing each
 * layer before it relies on the next, and throws SaveArchiveError at the first thing wrong, so a
 * caller never gets a half-filled archive. Replacing then lists the changes that would put the
 * archive in the store's place, without touching the store itself. IsGameKey decides at all three
 * ends which keys take part.
 */
#include "core/SaveArchive.h"

#include <array>
#include <charconv>

#include <fmt/format.h>
#include <zlib.h>

#include "core/Database.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes become four characters of six bits, and a short last group is filled with '='.
// The single byte 0x4D gives the chunk 0x4D0000, indices 19 and 16, hence "TQ==".
std::string ToBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The step through uint8_t matters where char is signed: a byte such as 0xFF would
        // otherwise widen to a negative number and overwrite the neighbouring bits.
        std::uint32_t chunk = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

// Marked noreturn because callers go on as if the tested condition held. The reason must read as a
// clause after the colon and bring no full stop of its own.
[[noreturn]] void Damaged(const std::string& why) {
    throw SaveArchiveError("This is not a whole saved game: " + why + ".");
}

std::string FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) Damaged("its text is cut short");
    std::array<int, 256> value{};
    // Minus one marks characters outside the alphabet. '=' is among them, so padding in a wrong
    // place is refused like any stray character.
    value.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        value[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<int>(i);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t chunk = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            const bool last = i + 4 == text.size();
            // Padding counts only in the last group, as its fourth character or as its third and
            // fourth together. The shift by six keeps the real bits in place: "TQ==" still ends as
            // 0x4D0000, and two paddings mean only the top byte is written.
            if (c == '=' && last && j >= 2 && (j == 3 || text[i + 3] == '=')) {
                ++padding;
                chunk <<= 6;
                continue;
            }
            const int v = value[static_cast<std::uint8_t>(c)];
            if (v < 0 || padding > 0) Damaged(fmt::format("it holds a character that does not belong ('{}')", c));
            chunk = (chunk << 6) | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>((chunk >> 16) & 255);
        if (padding < 2) out += static_cast<char>((chunk >> 8) & 255);
        if (padding < 1) out += static_cast<char>(chunk & 255);
    }
    return out;
}

std::uint32_t Checksum(std::string_view text) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

std::string Compress(const std::string& content) {
    // compressBound gives the worst case, so the buffer suffices. compress2 then overwrites size
    // with the length really used, and the resize cuts off the unused zeros.
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
                  static_cast<uLong>(content.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("the game could not be compressed");
    out.resize(size);
    return out;
}

std::size_t ReadCount(std::string_view text, const char* what) {
    std::size_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12x" is caught by the end not
    // being reached. A number too large for size_t comes back as an error.
    if (text.empty() || error != std::errc() || at != end) Damaged(fmt::format("its {} is not a number", what));
    return value;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Since Capture, Decode and Replacing share this test, the keys it turns down are neither
// exported, accepted from a text, nor listed for change.
bool SaveArchive::IsGameKey(std::string_view key) {
    const auto endsWith = [key](std::string_view end) {
        return key.size() >= end.size() && key.substr(key.size() - end.size()) == end;
    };
    return key.rfind("Backup ", 0) != 0 && !endsWith(".previous") && key.find(".damaged ") == std::string_view::npos;
}

// `made` is stored unchecked, but Decode refuses a date that DateTime::Parse cannot read, so pass
// one that it can.
SaveArchive SaveArchive::Capture(const engine::KeyValueStore& store, std::string made) {
    SaveArchive archive;
    archive.made = std::move(made);
    for (const std::string& key : store.Keys()) {
        if (!IsGameKey(key)) continue;
        if (auto text = store.GetText(key)) {
            archive.entries.emplace(key, std::move(*text));
        } else if (auto number = store.GetInt(key)) {
            archive.entries.emplace(key, *number);
        }
    }
    return archive;
}

std::string SaveArchive::Encode() const {
    // Texts and numbers go into separate objects, so Decode can hold each group to a single type.
    engine::Json texts = engine::Json::object();
    engine::Json numbers = engine::Json::object();
    for (const auto& [key, value] : entries) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            texts[key] = *text;
        } else {
            numbers[key] = std::get<std::int64_t>(value);
        }
    }
    const engine::Json content = {{"made", made}, {"texts", texts}, {"numbers", numbers}};
    return Pack(content.dump());
}

std::string SaveArchive::Pack(const std::string& content) {
    std::string line = fmt::format("{}{}.{}.{}", kMagic, kFormat, content.size(), ToBase64(Compress(content)));
    // The checksum covers all that precedes its own dot, the format and size included. Zeros fill
    // it to eight digits, the exact length Decode demands.
    return line + fmt::format(".{:08x}", Checksum(line));
}

SaveArchive SaveArchive::Decode(std::string_view text, std::string_view dataName) {
    // Measured before trimming, so surrounding blanks count towards the limit too.
    if (text.size() > kMaxLineBytes)
        Damaged(fmt::format("it is {} bytes long, more than any game ({} at most)", text.size(), kMaxLineBytes));
    const std::string_view line = Trimmed(text);
    if (line.empty()) Damaged("it is empty");
    if (line.rfind(kMagic, 0) != 0) Damaged(fmt::format("it does not start with \"{}\"", kMagic));
    // The format comes first, so a newer game's line is named as such, not as damaged.
    const std::size_t formatEnd = line.find('.');
    const std::size_t format =
        ReadCount(line.substr(kMagic.size(),
                              formatEnd == std::string_view::npos ? std::string_view::npos : formatEnd - kMagic.size()),
                  "format");
    if (format != static_cast<std::size_t>(kFormat))
        throw SaveArchiveError(
            fmt::format("This saved game is of format {}; this version of Orefall reads format {}.", format, kFormat));
    // Base64 has no dot, so the last dot starts the checksum and the second ends the size. With
    // only two dots both searches find the same one. With none, formatEnd + 1 wraps to 0 and the
    // search fails again, so both cases count as cut short.
    const std::size_t sumStart = line.rfind('.');
    const std::size_t sizeEnd = line.find('.', formatEnd + 1);
    if (sizeEnd == std::string_view::npos || sumStart <= sizeEnd) Damaged("its text is cut short");
    const std::string_view sum = line.substr(sumStart + 1);
    std::uint32_t expected = 0;
    if (sum.size() != 8 ||
        std::from_chars(sum.data(), sum.data() + sum.size(), expected, 16).ptr != sum.data() + sum.size())
        Damaged("its checksum is cut short");
    const std::size_t size = ReadCount(line.substr(formatEnd + 1, sizeEnd - formatEnd - 1), "size");
    // The size comes from the text itself, so it is bounded before a buffer of that length is
    // allocated below.
    if (size > kMaxContentBytes)
        Damaged(fmt::format("it says it holds {} bytes, more than any game ({} at most)", size, kMaxContentBytes));
    if (Checksum(line.substr(0, sumStart)) != expected) Damaged("its checksum does not match (it was cut or altered)");
    const std::string packed = FromBase64(line.substr(sizeEnd + 1, sumStart - sizeEnd - 1));
    std::string plain(size, '\0');
    auto unpacked = static_cast<uLongf>(size);
    if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &unpacked, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        unpacked != size)
        Damaged("its compressed content does not unpack to the size it says");

    engine::Json content;
    try {
        content = engine::ParseJson(plain, {.maxBytes = kMaxContentBytes, .maxDepth = 8});
    } catch (const engine::JsonError& e) {
        Damaged(fmt::format("its content is not readable ({})", e.what()));
    }
    if (!content.is_object() || !content.contains("made") || !content["made"].is_string() ||
        !content.contains("texts") || !content["texts"].is_object() || !content.contains("numbers") ||
        !content["numbers"].is_object())
        Damaged("its content lacks the date, the texts or the numbers");
    SaveArchive archive;
    archive.made = content["made"].get<std::string>();
    if (!engine::DateTime::Parse(archive.made)) Damaged(fmt::format("its date \"{}\" is not a date", archive.made));
    if (content["texts"].size() + content["numbers"].size() > kMaxKeys)
        Damaged(fmt::format("it holds more than {} keys", kMaxKeys));
    // The two groups share one map, so a key present as both text and number fails at emplace
    // instead of one value silently winning.
    const auto add = [&archive](const std::string& key, Value value) {
        if (key.empty() || key.find('\0') != std::string::npos || !IsGameKey(key))
            Damaged(fmt::format("it holds the key \"{}\", which no game has", key));
        if (!archive.entries.emplace(key, std::move(value)).second)
            Damaged(fmt::format("it holds the key \"{}\" twice", key));
    };
    for (const auto& [key, value] : content["texts"].items()) {
        if (!value.is_string()) Damaged(fmt::format("its text \"{}\" is not a text", key));
        add(key, value.get<std::string>());
    }
    for (const auto& [key, value] : content["numbers"].items()) {
        if (!value.is_number_integer()) Damaged(fmt::format("its number \"{}\" is not a whole number", key));
        add(key, value.get<std::int64_t>());
    }
    const auto main = archive.entries.find(std::string(dataName));
    if (main == archive.entries.end() || !std::holds_alternative<std::string>(main->second))
        Damaged("it holds no main save");
    // The parsed result is dropped; the call only proves that the main save loads, before anyone
    // replaces a running game with it.
    try {
        Database::FromText(std::get<std::string>(main->second));
    } catch (const engine::JsonError& e) {
        throw SaveArchiveError(fmt::format("The saved game in this text cannot be played: {}.", e.what()));
    }
    return archive;
}

std::vector<engine::StoreChange> SaveArchive::Replacing(const engine::KeyValueStore& store) const {
    // Game keys the archive lacks are listed with an empty value, ahead of the archive's own
    // entries; left out, they would linger from the replaced game.
    std::vector<engine::StoreChange> changes;
    for (const std::string& key : store.Keys())
        if (IsGameKey(key) && entries.find(key) == entries.end()) changes.push_back({key, {}});
    for (const auto& [key, value] : entries) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            changes.push_back({key, *text});
        } else {
            changes.push_back({key, std::get<std::int64_t>(value)});
        }
    }
    return changes;
}
