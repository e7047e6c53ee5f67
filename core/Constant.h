/*
 * Gathers display texts as compile-time views over string literals, so using one copies no
 * characters and the text lives as long as the program. Most entries are fragments or whole
 * messages used by name, while the skill texts are also reached through SkillLabel, which chooses
 * one by enum value. Since the constants are inline, the files that include this header share one
 * object for each.
 */
#pragma once
// The game's fixed interface texts: sound and animation names, labels and notices. Leading and
// trailing blanks belong to the texts, since labels are built by joining a number and a text.

#include <string_view>

#include "core/Enums.h"

namespace Constant {

inline constexpr std::string_view x = "x";
inline constexpr std::string_view per = "/";
inline constexpr std::string_view plus = "+";
inline constexpr std::string_view minus = "-";
inline constexpr std::string_view max = "Max";
inline constexpr std::string_view percent = "%";
inline constexpr std::string_view idle = "Idle";
inline constexpr std::string_view walk = "Walk";
inline constexpr std::string_view cash = "Cash";
inline constexpr std::string_view pick = "Pick";
inline constexpr std::string_view bonus = "Bonus";
// Differs from boosts below only in its capitals, so the two names are not interchangeable on
// screen.
inline constexpr std::string_view boost = "BOOST";
inline constexpr std::string_view perSeconds = "/s";
inline constexpr std::string_view paper = "Paper";
inline constexpr std::string_view boosts = "Boost";
inline constexpr std::string_view popup = "Popup";
// The trailing blank means the value comes after the text, as in "Left: 5".
inline constexpr std::string_view left = "Left: ";
inline constexpr std::string_view equip = "Equip";
inline constexpr std::string_view quote = "Quote";
inline constexpr std::string_view hired = "Hired: ";
// The leading blank means this text comes after a value or another word and cannot start a label
// without showing a gap.
inline constexpr std::string_view income = " income";
inline constexpr std::string_view forever = "Forever";
inline constexpr std::string_view rewarded = "Rewarded";
// The same word as cash above, in lower case and with a leading blank, so that it can follow an
// amount: "50" and this give "50 cash".
inline constexpr std::string_view spaceCash = " cash";
inline constexpr std::string_view upgrade = "Upgrade";
inline constexpr std::string_view collect = "Collect";
inline constexpr std::string_view digging = "Digging";
inline constexpr std::string_view tutorial = "Tutorial";
// Three forms of one word differ in where the number goes. With 5, this one gives "Level 5",
// levelEnter puts the 5 on a second line, and spaceLevel follows the number as "5 Level".
inline constexpr std::string_view levelSpace = "Level ";
inline constexpr std::string_view levelEnter = "Level\n";
inline constexpr std::string_view spaceLevel = " Level";
inline constexpr std::string_view purchased = "Purchased";
inline constexpr std::string_view elevator = "Elevator ";
inline constexpr std::string_view warehouse = "Warehouse ";
inline constexpr std::string_view mineShaft = "Mine Shaft ";
inline constexpr std::string_view musicOn = "MUSIC ON";
inline constexpr std::string_view soundOn = "SOUND ON";
inline constexpr std::string_view musicOff = "MUSIC OFF";
inline constexpr std::string_view soundOff = "SOUND OFF";
inline constexpr std::string_view received = "Received ";
inline constexpr std::string_view duration = "Duration: ";
inline constexpr std::string_view explosion = "Explosion";
inline constexpr std::string_view cratePour = "Crate Pour";
inline constexpr std::string_view crateNull = "Crate Null";
inline constexpr std::string_view superCash = " Super Cash";
inline constexpr std::string_view notification = "Notification";
// Brings its own percent sign: joined to 20 it reads "20% Upgrade Cost", so adding the percent
// constant as well would show the sign twice.
inline constexpr std::string_view upgradeCost = "% Upgrade Cost";
// Unlike upgradeCost, this text and the speed texts after it hold no unit, only the leading blank.
// Whoever builds the label supplies both number and unit before it.
inline constexpr std::string_view miningSpeed = " Mining Speed";
inline constexpr std::string_view loadingSpeed = " Loading Speed";
inline constexpr std::string_view walkingSpeed = " Walking Speed";
inline constexpr std::string_view movementSpeed = " Movement Speed";
inline constexpr std::string_view loadExpansion = " Load Expansion";
inline constexpr std::string_view boostMaximium = "Boost Maximium";
inline constexpr std::string_view notEnoughCash = "Not enough cash.";
inline constexpr std::string_view noVideoReward = "No video rewarded.";
// Ends in a blank because the sale amount is to follow; the full-stop notices nearby are complete
// sentences and take nothing after them.
inline constexpr std::string_view managerSoldFor = "Manager sold for ";
inline constexpr std::string_view forAnAdditional = "for an additional ";
inline constexpr std::string_view nextBoostAtLevel = "Next boost at level ";
inline constexpr std::string_view noManagerAssign = "No manager assign.";
inline constexpr std::string_view purchaseCompleted = "Purchase Complete.";
inline constexpr std::string_view notEnoughSuperCash = "Not enough super cash.";
inline constexpr std::string_view collectSuccessfully = "Collect successfully.";
inline constexpr std::string_view itemMovedToInventory = "Item moved to inventory.";
inline constexpr std::string_view noInternetConnection = "No internet connection.";
inline constexpr std::string_view thisItemHasBeenNotUnlocked = "This item has been not unlocked.";
inline constexpr std::string_view movementSpeedAndLoadingSpeed = " Movement Speed & Loading Speed";
inline constexpr std::string_view walkingSpeedAndMiningSpeed = " Walking Speed & Mining Speed";
inline constexpr std::string_view walkingSpeedAndLoadingSpeed = " Walking Speed & Loading Speed";
// This text and the next three have no blank at either end, so they read as complete labels; a
// number put directly before one would run into its first word.
inline constexpr std::string_view instantCashToWarehouse = "Instant Cash To Warehouse";
inline constexpr std::string_view instantCashToElevator = "Instant Cash To Elevator";
inline constexpr std::string_view instantBigBonusCash = "Instant Big Bonus Cash";
inline constexpr std::string_view spawnBonusCashEvery5Seconds = "Spawn Bonus Cash Every 5 Seconds";
inline constexpr std::string_view incomesCurrentAboveBelowShafts = " Incomes Current, Above, Below Shafts";
inline constexpr std::string_view totalTransportation = " Total Transportation";
// The one skill text with a trailing blank: its value goes after the words, while the other skill
// texts that take a number have it in front.
inline constexpr std::string_view giftPigAppearRate = "Gift Pig Appear Rate ";

// The label shown for a manager skill.
std::string_view SkillLabel(Skill skill);

} // namespace Constant
