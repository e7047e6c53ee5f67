/*
 * Keeps a text and its previous copy in the store, and moves damaged texts to dated keys of their
 * own. Load tries the current text, then the previous one, and remembers the one that was read in
 * lastText. Write stores lastText as the previous copy beside the new text, so Load has to run
 * before the first Write for a stored text to become the fallback. A refused write puts both texts
 * back in memory, and the next successful one clears the failure.
 */
#include "core/GuardedText.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

GuardedText::GuardedText(engine::KeyValueStore& store_, const engine::Clock& clock_, std::string key_, Words words_)
    : store(store_), clock(clock_), key(std::move(key_)), words(std::move(words_)) {}

std::string GuardedText::KeepAside(const std::string& text, const char* which) {
    // A copy kept already is not kept again (a text that fails to load at every start would fill
    // the disk), and only the newest few are kept.
    const std::string prefix = key + ".damaged ";
    std::vector<std::string> kept;
    for (const std::string& existing : store.Keys()) {
        if (existing.rfind(prefix, 0) != 0) continue;
        if (store.GetText(existing) == text) {
            engine::Log(
                engine::LogLevel::Error,
                fmt::format("the {} {} could not be read; it is kept already as \"{}\"", which, words.noun, existing));
            return existing;
        }
        kept.push_back(existing);
    }
    // Text order stands for age here, which holds as long as the stamps sort by time.
    std::sort(kept.begin(), kept.end());
    // Makes room before the new copy is stored: with three kept, one goes and two stay, so the new
    // one brings the count back to three.
    while (kept.size() >= kKeptDamagedCopies) {
        store.DeleteKey(kept.front());
        kept.erase(kept.begin());
    }
    auto stamp = clock.Now().ToText();
    std::string aside = fmt::format("{}.damaged {}", key, stamp);
    // Both copies may turn out damaged in one load and share a stamp; the second then gets " #2"
    // instead of overwriting the first.
    for (int n = 2; store.HasKey(aside); ++n)
        aside = fmt::format("{}.damaged {} #{}", key, stamp, n);
    store.SetText(aside, text);
    engine::Log(engine::LogLevel::Error,
                fmt::format("the {} {} could not be read; kept as \"{}\"", which, words.noun, aside));
    return aside;
}

bool GuardedText::Load(const std::function<void(const std::string& text)>& read) {
    auto text = store.GetText(key);
    if (!text && store.HasKey(key)) {
        // The row holds no text at all (a number, say): damaged, not a fresh start.
        const auto number = store.GetInt(key);
        text = number ? std::to_string(*number) : std::string();
    }
    if (!text) return false; // nothing stored yet
    try {
        read(*text);
        lastText = *text;
        return true;
    } catch (const engine::JsonError& e) {
        auto aside = KeepAside(*text, "current");
        problem = fmt::format("Your {} could not be read ({}); it was kept as \"{}\".", words.noun, e.what(), aside);
    }
    auto previous = store.GetText(PreviousKey());
    if (previous) {
        try {
            read(*previous);
            // The next Write stores this readable text as the previous copy again, so the damaged
            // current text never becomes the fallback.
            lastText = *previous;
            *problem += " The copy from the save before it was loaded instead.";
            engine::Log(engine::LogLevel::Warning, fmt::format("loaded the previous copy of the {}", words.noun));
            return true;
        } catch (const engine::JsonError&) {
            KeepAside(*previous, "previous");
        }
    }
    *problem += fmt::format(" No older copy could be read, so {}.", words.fresh);
    return false;
}

bool GuardedText::Write(std::string text) {
    // The two texts go to the store as they are, not copied: a late game's save is large.
    const bool withPrevious = !lastText.empty();
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(2);
    if (withPrevious) entries.emplace_back(PreviousKey(), std::move(lastText));
    entries.emplace_back(key, std::move(text));
    try {
        if (withPrevious)
            store.SetTexts(entries);
        else
            store.SetText(key, entries.back().second);
    } catch (const std::exception& e) {
        // The text was moved into the entries, so it is put back; otherwise the next try would
        // have no fallback to write.
        if (withPrevious) lastText = std::move(entries.front().second);
        // Only the first refusal in a row is logged, so this test must come before unsaved is set.
        if (!unsaved)
            engine::Log(engine::LogLevel::Error, fmt::format("the {} could not be saved: {}", words.owner, e.what()));
        unsaved = std::move(entries.back().second);
        writeProblem = e.what();
        return false;
    }
    if (unsaved) engine::Log(engine::LogLevel::Info, fmt::format("the {} is saved again", words.owner));
    unsaved.reset();
    writeProblem.clear();
    lastText = std::move(entries.back().second);
    return true;
}
