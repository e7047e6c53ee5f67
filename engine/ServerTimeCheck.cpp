/*
 * Keeps one time request under way at most and passes a readable answer on as local time, while a
 * failed or garbled one is logged and dropped. The pending id ties the steps together: Ask sets
 * it, the callback clears it and the destructor cancels by it.
 */
#include "engine/ServerTimeCheck.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/ServerTime.h"

namespace engine {

ServerTimeCheck::ServerTimeCheck(std::string what_, Answer onTime_)
    : what(std::move(what_)), onTime(std::move(onTime_)) {}

ServerTimeCheck::~ServerTimeCheck() {
    if (request && pending != 0) request->Cancel(pending);
}

void ServerTimeCheck::Bind(TextRequest* request_, std::string timeServer_) {
    request = request_;
    timeServer = std::move(timeServer_);
}

void ServerTimeCheck::Ask() {
    if (!request || timeServer.empty() || pending != 0) return;
    pending = request->Send(ServerTimeUrl(timeServer), [this](const TextResult& result) {
        // Cleared before the answer is handled, so onTime can already call Ask again.
        pending = 0;
        Answered(result);
    });
}

void ServerTimeCheck::Answered(const TextResult& result) {
    if (!result.ok) {
        Log(LogLevel::Info, fmt::format("{} had no answer: {}", what, result.error));
        return;
    }
    // A garbled time is no time: trusting it could open or lock daily rewards for years.
    const auto seconds = ParseServerTime(result.text);
    const auto local = seconds ? DateTime::FromUnixLocal(*seconds) : std::nullopt;
    // Empty if either the parsing or the conversion to local time failed.
    if (!local) {
        Log(LogLevel::Info, fmt::format("{} got \"{}\", which is no time", what, result.text));
        return;
    }
    if (onTime) onTime(*local);
}

} // namespace engine
