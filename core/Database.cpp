#include "core/Database.h"

#include <fmt/format.h>

#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

Database* Database::instance = nullptr;

void Database::Mine::Initialize() {
    idleCash = 0;
    offline.clear();
    fenceIndex = 0;
    adsBoostRemaining = 0;
    elevatorRecruitment = 0;
    warehouseRecruitment = 0;
    mineShaftRecruitment = 0;
    itemList.clear();
    profile.clear();
    itemBoost.clear();
    mineShaft.clear();
    fence = {};
    elevator = {};
    warehouse = {};
}

void Database::Data::Initialize() {
    foreverBoost = 1;
    idleCashBoost = 1;
    totalLevel += 2;
    itemList.emplace();
    cards.emplace();
    collectible = {};
    collectible.Initialize();
    Mine first;
    first.Initialize();
    mine = {first};
}

Database::Database(engine::KeyValueStore& store_, const engine::Clock& clock_, std::string dataName_)
    : store(store_), clock(clock_), dataName(std::move(dataName_)) {
    if (instance) return;
    instance = this;
    Load();
}

Database::~Database() {
    if (instance == this) instance = nullptr;
}

std::string Database::ToText(const Data& value) { return engine::ToJson(value).dump(); }

Database::Data Database::FromText(const std::string& text) {
    auto json = engine::ParseJson(text);
    if (!json.is_object()) throw engine::JsonError("", "a saved game must be a JSON object");
    return engine::FromJson<Data>(json);
}

std::string Database::KeepAside(const std::string& text, const char* which) {
    auto stamp = clock.Now().ToText();
    std::string key = fmt::format("{}.damaged {}", dataName, stamp);
    for (int n = 2; store.HasKey(key); ++n)
        key = fmt::format("{}.damaged {} #{}", dataName, stamp, n);
    store.SetText(key, text);
    engine::Log(engine::LogLevel::Error,
                fmt::format("the {} saved game could not be read; kept as \"{}\"", which, key));
    return key;
}

void Database::Load() {
    auto text = store.GetText(dataName);
    if (!text) return; // nothing saved yet: a zero record, which the controller turns into a new game
    try {
        data = FromText(*text);
        lastText = *text;
        return;
    } catch (const engine::JsonError& e) {
        auto key = KeepAside(*text, "current");
        loadProblem = fmt::format("Your saved game could not be read ({}); it was kept as \"{}\".", e.what(), key);
    }
    auto previous = store.GetText(PreviousKey());
    if (previous) {
        try {
            data = FromText(*previous);
            lastText = *previous;
            *loadProblem += " The copy from the save before it was loaded instead.";
            engine::Log(engine::LogLevel::Warning, "loaded the previous copy of the saved game");
            return;
        } catch (const engine::JsonError&) {
            KeepAside(*previous, "previous");
        }
    }
    data = {};
    *loadProblem += " No older copy could be read, so a new game starts.";
}

void Database::SetData(const Data& value) {
    data = value;
    auto text = ToText(data);
    if (lastText.empty()) {
        store.SetText(dataName, text);
    } else {
        store.SetTexts({{PreviousKey(), lastText}, {dataName, text}});
    }
    lastText = std::move(text);
}

bool Database::FirstOpen() {
    if (store.HasKey(kFirstOpenKey)) return false;
    store.SetInt(kFirstOpenKey, 0);
    return true;
}
