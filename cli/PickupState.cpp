/*
 * Builds each JSON object afresh from getter calls on a const reference, giving a snapshot that
 * does not follow later changes to the coins or the offer.
 */
#include "cli/PickupState.h"

#include "features/CollectItem.h"
#include "features/Recollect.h"

namespace cli {

engine::Json PickupsJson(const CollectItem& collectItem) {
    return engine::Json{{"count", collectItem.CoinsInFlight()}, {"left", collectItem.AmountInFlight()}};
}

engine::Json RecollectJson(const Recollect& recollect) {
    return engine::Json{{"shown", recollect.Offered()},
                        {"amount", recollect.StorageCash()},
                        {"secondsLeft", recollect.SecondsLeft()},
                        {"popup", recollect.PopupShown()}};
}

} // namespace cli
