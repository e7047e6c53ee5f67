#pragma once
// One JSON text kept under a key of the key-value store with the care a save deserves: each write
// keeps the text before it as the fallback copy, a text that cannot be read is kept aside (never
// written over) and the fallback is read instead, and a write the store refuses keeps the newest
// text in memory for the next try. The main save and the event's save are both kept this way.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Clock;
class KeyValueStore;
} // namespace engine

class GuardedText {
public:
    // How the player and the log name what is kept.
    struct Words {
        // "Your <noun> could not be read".
        std::string noun;
        // "the <owner> could not be saved".
        std::string owner;
        // What happens when no copy reads: "so <fresh>.".
        std::string fresh;
    };

    // How many damaged copies are kept aside at most; the oldest goes first.
    static constexpr std::size_t kKeptDamagedCopies = 3;

    GuardedText(engine::KeyValueStore& store, const engine::Clock& clock, std::string key, Words words);

    // Reads the text and hands it to `read`, which throws engine::JsonError when it cannot use it;
    // then the fallback copy is tried the same way. False when neither was read (nothing stored
    // yet, or both damaged): the caller starts from its zero state. Damage is told in Problem().
    bool Load(const std::function<void(const std::string& text)>& read);
    // Writes `text`, the text written or read last becoming the fallback copy. False (the text
    // kept in memory, the reason in WriteProblem) when the store refused it.
    bool Write(std::string text);

    const std::string& Key() const { return key; }
    std::string PreviousKey() const { return key + ".previous"; }
    // What the player is to be told after a load that met a damaged text.
    const std::optional<std::string>& Problem() const { return problem; }
    const std::optional<std::string>& Unsaved() const { return unsaved; }
    const std::string& WriteProblem() const { return writeProblem; }
    // Forgets what was read and written, as before the first load (the store's text was replaced
    // from outside, by a restore or an import).
    void Forget() {
        lastText.clear();
        problem.reset();
        unsaved.reset();
        writeProblem.clear();
    }

private:
    std::string KeepAside(const std::string& text, const char* which);

    engine::KeyValueStore& store;
    const engine::Clock& clock;
    std::string key;
    Words words;
    // The text last read or written under the key: becomes the previous copy on the next write.
    std::string lastText;
    std::optional<std::string> problem;
    std::optional<std::string> unsaved;
    std::string writeProblem;
};
