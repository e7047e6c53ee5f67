#pragma once
// The rating popup: five stars; five send the player to the game's store page, fewer show a short
// thank-you instead. Either way the game is marked as rated and never asks again.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "ui/GUIButton.h"

namespace engine {
class KeyValueStore;
} // namespace engine

class GraphicGame;

class Rating {
public:
    // 1 once the player has rated; 0 (or absent) before.
    static constexpr std::string_view key = "Rated";
    static constexpr const char* starClip = "Rating Star";
    static constexpr std::int32_t kStars = 5;
    // The popup's own texts.
    static constexpr const char* question = "Do you enjoy Orefall?";
    static constexpr const char* hint = "Tap a star to rate the game.";
    static constexpr const char* notGoodTitle = "Thank you!";

    // What the popup reaches in its scene; everything outlives it.
    struct Services {
        engine::Scheduler& scheduler;
        engine::KeyValueStore& store;
        GraphicGame& graphic;
    };

    struct Star {
        GUIButton button;
        engine::Animator animator;
    };

    Rating();
    Rating(const Rating&) = delete;
    Rating& operator=(const Rating&) = delete;
    ~Rating();

    void Bind(Services services);

    // Whether the player has rated.
    bool Rated() const;
    // Opens the popup on its stars, unless the player has rated; true when it opened.
    bool Offer();
    // A star button, 1 to 5: stores "Rated", lights the stars up to it and half a second later
    // opens the store page (5) or the thank-you layout. Only the first tap of a showing counts.
    void Rate(std::int32_t rate);
    void NotGood();
    void RatingFiveStar();
    void Close();
    bool IsOpen() const;

    // The store page opener and its link, set by the app; without an opener the link is only
    // logged.
    std::function<bool(const std::string& url)> openUrl;
    std::string storePage;

    std::array<Star, kStars> stars;
    engine::Transform starLayout;
    engine::Transform ratingLayout;
    engine::Transform notGoodLayout{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    GUIButton closeButton;
    // The stars the player gave in this showing; 0 before a tap.
    std::int32_t Given() const { return given; }
    // The links the popup opened, for the scripts.
    std::int32_t StorePagesOpened() const { return storePagesOpened; }

private:
    engine::Sequence AfterRating(std::int32_t rate);

    std::optional<Services> bound;
    engine::SequenceHandle pending;
    std::int32_t given = 0;
    std::int32_t storePagesOpened = 0;
};
