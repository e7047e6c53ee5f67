/*
 * Runs one showing of the star popup, from Offer through a tap in Rate to one of two endings. Rate
 * stores the answer at once, then a half-second sequence, AfterRating, picks RatingFiveStar or
 * NotGood. Bind must come first, since without it Offer and Rate do nothing.
 */
#include "features/Rating.h"

#include <fmt/format.h>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"

Rating::Rating() {
    // Indexes run from 0 and ratings from 1, so the button at index 2 rates 3.
    for (std::int32_t i = 0; i < kStars; ++i)
        stars[static_cast<std::size_t>(i)].button.onClicked.push_back([this, i] { Rate(i + 1); });
    closeButton.onClicked.push_back([this] { Close(); });
}

Rating::~Rating() {
    // The closer captures this object, so it is replaced with an empty one before the object goes.
    if (bound) bound->graphic.SetCloser(GraphicGame::Dialog::Rating, {});
}

void Rating::Bind(Services services) {
    bound.emplace(services);
    bound->graphic.SetCloser(GraphicGame::Dialog::Rating, [this] { Close(); });
}

bool Rating::Rated() const { return bound && bound->store.GetInt(key, 0) != 0; }

bool Rating::IsOpen() const { return bound && bound->graphic.IsShown(GraphicGame::Dialog::Rating); }

bool Rating::Offer() {
    if (!bound || Rated() || IsOpen()) return false;
    given = 0;
    starLayout.active = true;
    ratingLayout.active = true;
    notGoodLayout.active = false;
    for (Star& star : stars) {
        star.animator = {};
        star.button.Interactable(true);
    }
    bound->graphic.ShowPopup(true, GraphicGame::Dialog::Rating);
    return true;
}

void Rating::Rate(std::int32_t rate) {
    // given stays set after the first tap, so a second call cannot start another sequence or
    // change the answer.
    if (!bound || given != 0 || rate < 1 || rate > kStars) return;
    given = rate;
    bound->store.SetInt(key, 1);
    ratingLayout.active = false;
    for (std::int32_t i = 0; i < rate; ++i)
        stars[static_cast<std::size_t>(i)].animator.Play(starClip);
    for (Star& star : stars)
        star.button.Interactable(false);
    pending = bound->scheduler.Start(AfterRating(rate));
}

engine::Sequence Rating::AfterRating(std::int32_t rate) {
    co_await engine::Wait(0.5);
    if (rate == kStars) {
        RatingFiveStar();
    } else {
        NotGood();
    }
}

void Rating::NotGood() {
    if (!bound) return;
    bound->store.SetInt(key, 1);
    starLayout.active = false;
    ratingLayout.active = false;
    notGoodLayout.active = true;
    if (Tracking::instance) Tracking::instance->Rate("NotGood");
}

void Rating::RatingFiveStar() {
    Close();
    ++storePagesOpened;
    // The link is logged both when no opener is set and when the opener returns false.
    if (!openUrl || !openUrl(storePage))
        engine::Log(engine::LogLevel::Info, fmt::format("the store page to rate the game: {}", storePage));
    if (Tracking::instance) Tracking::instance->Rate("5Star");
}

void Rating::Close() {
    // Closed within the half second after a tap, the popup goes with no page and no thanks; the
    // rating is stored already.
    pending.Stop();
    if (bound) bound->graphic.ShowPopup(false, GraphicGame::Dialog::Rating);
}
