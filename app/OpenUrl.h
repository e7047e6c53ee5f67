#pragma once
// Opening a web link in the desktop's browser.

#include <string>

namespace app {

// SDL's URL opener; false (with the reason in the log) when the desktop could not open it.
bool OpenUrl(const std::string& url);

} // namespace app
