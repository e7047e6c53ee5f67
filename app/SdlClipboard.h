#pragma once
// The system's clipboard through SDL; it works while the window is open.

#include "engine/Clipboard.h"

namespace app {

class SdlClipboard final : public engine::Clipboard {
public:
    bool Copy(const std::string& text) override;
    std::optional<std::string> Paste() override;
};

} // namespace app
