/*
 * Registers the validate subcommand, which loads the data files one after another with the loaders
 * the game uses and prints an "ok" line with a few figures for each. Some files are also checked
 * against ones loaded earlier, so the order of the blocks matters. The first BalanceError ends the
 * run with exit code 1, and the files after it are not looked at.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/DataPaths.h"
#include "core/EventConfigurationLoader.h"
#include "core/MineLayoutLoader.h"
#include "core/MissionConfigurationLoader.h"
#include "core/SettingLoader.h"
#include "core/ShopCatalogueLoader.h"
#include "features/GiftData.h"
#include "features/SkillTower.h"
#include "features/SkinCatalogue.h"
#include "services/PlatformSettings.h"
#include "services/SimulatedAdSettings.h"

namespace cli {

Command AddValidateCommand(CLI::App& app) {
    // Shared with the action, since CLI11 writes the value after this function has returned.
    auto dir = std::make_shared<std::string>();
    auto* sub = app.add_subcommand("validate", "Check the balance and scene data files; exit 0 when all are sound");
    sub->add_option("DIR", *dir, "data folder (default: the game's own)");
    return {sub, [dir]() {
                // Without DIR the string stays empty and the default folder is searched for. This
                // happens outside the try, so a failure to find it is not reported as an invalid
                // file.
                std::filesystem::path folder = dir->empty() ? FindDataDir() : std::filesystem::path(*dir);
                try {
                    // Kept beyond its own "ok" line: the shaft spacing printed with the layout and
                    // the skill tower check both need it.
                    auto setting = LoadSetting(folder / "setting.json");
                    std::printf("ok: %s (%zu mines, %d shafts at most)\n", (folder / "setting.json").string().c_str(),
                                setting.mine.size(), setting.mineShaft.maxFloor);
                    auto layoutFile = folder / "scenes" / "game.json";
                    auto layout = LoadMineLayout(layoutFile);
                    std::printf("ok: %s (first shaft at y %g, %g floor units apart)\n", layoutFile.string().c_str(),
                                static_cast<double>(layout.barrierPosition.y),
                                static_cast<double>(setting.mineShaft.mineShaftOffset));
                    auto missionFile = folder / "mission.json";
                    auto mission = LoadMissionConfiguration(missionFile);
                    // The loader has made sure every difficulty has its entry.
                    const auto* beginner = mission.FindMission(MissionTYPE::Beginner);
                    const auto* advanced = mission.FindMission(MissionTYPE::Advanced);
                    // The range runs from the unlock condition of the Beginner missions to that of
                    // the Advanced ones; the figures are printed, not compared.
                    std::printf("ok: %s (missions of %d to %d shafts at level %d)\n", missionFile.string().c_str(),
                                beginner->unlockMineCondition, advanced->unlockMineCondition,
                                mission.mineShaft.maxLevel);
                    auto eventFile = folder / "event.json";
                    auto events = LoadEventConfiguration(eventFile);
                    // The events are checked against the missions before their "ok" line, so a
                    // file that loads but does not fit the missions is reported as invalid.
                    CheckEventBarriers(events, eventFile.string(), mission);
                    std::printf("ok: %s (events of %d hours every %d hours, %zu rewards, %zu barriers)\n",
                                eventFile.string().c_str(), events.schedule.lengthHours, events.schedule.everyHours,
                                events.eventReward.size(), events.blockUnlockAtFloor.size());
                    auto shopFile = folder / "scenes" / "shop.json";
                    auto shop = LoadShopCatalogue(shopFile);
                    std::printf("ok: %s (%zu products, %d super cash a free press)\n", shopFile.string().c_str(),
                                shop.superCashProduct.size(), shop.superCashAds.bonusSuperCash);
                    // The skins have to be loaded before the skill tower, whose check takes them
                    // as an argument.
                    auto skinsFile = folder / "scenes" / "skins.json";
                    auto skins = LoadSkinCatalogue(skinsFile);
                    std::printf("ok: %s (%zu worker skins)\n", skinsFile.string().c_str(), skins.size());
                    auto towerFile = folder / "scenes" / "skilltower.json";
                    auto tower = LoadSkillTower(towerFile);
                    // Loading looks at the tower file alone; this second check sets it against the
                    // balance and the skins, and only then is the file reported as ok.
                    CheckSkillTower(tower, towerFile.string(), setting, skins);
                    std::printf("ok: %s (%zu floors)\n", towerFile.string().c_str(), tower.skillTree.size());
                    auto giftsFile = folder / "scenes" / "gifts.json";
                    auto gifts = LoadGiftData(giftsFile);
                    // Takes the last entry of `days`, so it relies on LoadGiftData returning at
                    // least one day; the "day 7" in the text is fixed and does not follow the
                    // length of the list.
                    std::printf("ok: %s (%zu gifts on day 7, piglet cooldown %d s)\n", giftsFile.string().c_str(),
                                gifts.days.back().gifts.size(), gifts.piglet.cooldownTime);
                    auto adsFile = folder / "ads.json";
                    // This file is optional: when it is absent the block is skipped without a
                    // line, and the exit code stays 0.
                    if (std::filesystem::exists(adsFile)) {
                        auto ads = SimulatedAdSettings::Load(adsFile);
                        std::printf("ok: %s (videos of %g s)\n", adsFile.string().c_str(), ads.videoSeconds);
                    }
                    auto linksFile = folder / "services.json";
                    // Optional in the same way as ads.json; when it is present, a fault in it
                    // fails the whole run.
                    if (std::filesystem::exists(linksFile)) {
                        auto links = PlatformSettings::Load(linksFile);
                        std::printf("ok: %s (%zu more games)\n", linksFile.string().c_str(), links.moreGames.size());
                    }
                } catch (const BalanceError& e) {
                    std::fprintf(stderr, "invalid: %s\n", e.what());
                    return 1;
                }
                return 0;
            }};
}

} // namespace cli
