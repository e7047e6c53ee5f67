#pragma once
// The system's clipboard, for the one line a saved game travels as. The window gives the real one;
// runs without a window have none, or the one in memory below.

#include <optional>
#include <string>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts `text` on the clipboard; false when the system refused it.
    virtual bool Copy(const std::string& text) = 0;
    // What the clipboard holds as text, or nothing.
    virtual std::optional<std::string> Paste() = 0;
};

// A clipboard of the program's own, for scripts and tests.
class MemoryClipboard final : public Clipboard {
public:
    bool Copy(const std::string& value) override {
        text = value;
        return true;
    }
    std::optional<std::string> Paste() override { return text; }
    std::optional<std::string> text;
};

} // namespace engine
