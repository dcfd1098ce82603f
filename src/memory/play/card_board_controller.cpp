/*
 * Plays one level on its layout: deals shuffled pictures to the boards, judges the two turned
 * cards and goes from board to board until the level ends. A tap arrives as RequestFlip, which
 * hands the card to EvaluateCard; a pair goes on to MatchFound, a mismatch is turned back. These
 * steps share activeCardA, activeCardB and paused, which decide whether a tap is taken. InitLevel
 * has to run before the first tap and after Awake, which seeds the dealing.
 */
#include "memory/play/card_board_controller.h"

#include <algorithm>
#include <utility>

#include "memory/play/card_controller.h"
#include "memory/play/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas_group.h"
#include "shared/play_events.h"
#include "shared/preference_keys.h"
#include "shared/settings_broker.h"
#include "shared/vibration.h"

namespace {
constexpr float kMatchDelay = 0.5f;
constexpr float kMismatchDelay = 0.75f;
constexpr float kNextBoardDelay = 0.25f;
constexpr float kLevelEndDelay = 0.7f;
// The last board of a level starts to leave this long before the level's end is reported.
constexpr float kLastBoardLeaves = 0.3f;
constexpr int kVibrateMs = 10;
const char* const kCardTag = "GameCard";

// The settings holder's choice, read through the level flow as the scene wires it.
bool VibrationChosen(const LevelController* flow) {
    return flow != nullptr && flow->SettingsBroker != nullptr && flow->SettingsBroker->UseVibration;
}

void VibratePhone(int milliseconds) {
    // A phone without a working vibrator must not cost the player the pair.
    try {
        Halvorn::Vibration::Vibrate(milliseconds);
    } catch (const platform::JavaError& error) {
        platform::log::Warning(std::string("vibration failed: ") + error.what());
    }
}

// Gives null for a null object or one without the component. EvaluateCard and MatchFound use the
// result unchecked, relying on RequestFlip having turned such objects away.
CardController* CardOf(platform::Object* card) {
    return card != nullptr ? card->GetComponent<CardController>() : nullptr;
}
}  // namespace

void CardBoardController::Level::Describe(platform::RecordBuilder<Level>& r) {
    r.Field("moves", &Level::moves);
    r.Field("hardTime", &Level::hardTime);
    r.Field("pairsPerBoard", &Level::pairsPerBoard);
}

void CardBoardController::Describe(platform::ClassBuilder<CardBoardController>& c) {
    c.Field("SpritePool", &CardBoardController::SpritePool);
    c.Field("LevelData", &CardBoardController::LevelData);
    c.Field("LevelController", &CardBoardController::LevelController);
    c.Field("activeCardA", &CardBoardController::activeCardA);
    c.Field("activeCardB", &CardBoardController::activeCardB);
    c.Field("boardInPlay", &CardBoardController::boardInPlay);
    c.Field("currentLevel", &CardBoardController::currentLevel);
    c.Field("paused", &CardBoardController::paused);
    c.Field("matchedPairs", &CardBoardController::matchedPairs);
    c.Field("CurrentMode", &CardBoardController::CurrentMode);
    c.Field("ClearedMotion", &CardBoardController::ClearedMotion);
    c.Operation("InitLevel", &CardBoardController::InitLevel);
    c.Operation("RequestFlip", &CardBoardController::RequestFlip);
    c.Operation("AdvanceBoard", &CardBoardController::AdvanceBoard);
    c.Operation("Advance", &CardBoardController::Advance);
    c.Operation("GetLevelMoves", &CardBoardController::GetLevelMoves);
    c.Operation("GetLevelTime", &CardBoardController::GetLevelTime);
    c.Operation("GetRandom", &CardBoardController::GetRandom);
    c.Sequence("EvaluateCard", &CardBoardController::EvaluateCard);
    c.Sequence("MatchFound", &CardBoardController::MatchFound);
}

void CardBoardController::Awake() {
    // Each copy draws its own arrangement: seeded from the clock, never from a fixed value.
    random = runtime().NewClockSeededRandom();
    if (platform::Object* container = object().parent()) {
        if (platform::Object* levelScreen = container->parent()) {
            LevelController = levelScreen->GetComponent<::LevelController>();
        }
    }
}

void CardBoardController::OnDisable() {
    leaving_.Finish();
}

// Deals the boards up front but opens the first alone; AdvanceBoard opens the later ones.
// MatchFound uses up the pair counts in LevelData, so a level needs a fresh layout rather than a
// second call on a played one.
void CardBoardController::InitLevel(int requestedLevel, std::string Mode) {
    CurrentMode = std::move(Mode);
    matchedPairs = 0;
    wrongGuesses_ = 0;
    paused = false;
    boardInPlay = 0;
    currentLevel = requestedLevel;
    activeCardA = nullptr;
    activeCardB = nullptr;

    const int boards = static_cast<int>(object().childCount());
    for (int b = 0; b < boards; ++b) {
        if (b >= static_cast<int>(LevelData.pairsPerBoard.size())) {
            platform::log::Error("CardBoardController: board " + std::to_string(b) + " of " +
                                 object().name() + " has no entry in pairsPerBoard");
            break;
        }
        const std::vector<const platform::Picture*> faces =
            SelectedCards(LevelData.pairsPerBoard[static_cast<size_t>(b)]);
        if (b == 0) {
            OpenBoardForTaps(0);
        }
        // Card i takes face i of the shuffled list. With 3 pairs there are 6 faces for cards 0 to
        // 5, and a seventh card gets null, which EvaluateCard does not accept as half of a pair.
        size_t i = 0;
        for (CardController* card : CardsOf(b)) {
            if (b == 0) {
                card->SetInteractable(true);
            }
            // A layout with more cards than pictures leaves the extra cards blank rather than
            // reading past the list.
            card->SetCharacter(i < faces.size() ? faces[i] : nullptr);
            ++i;
        }
    }
}

// Answers CardClicked, which has already set the card's flipped flag. That flag keeps one card
// from being sent twice and becoming both activeCardA and activeCardB.
void CardBoardController::RequestFlip(platform::Object* card) {
    CardController* asking = CardOf(card);
    if (asking == nullptr) {
        return;
    }
    if (!paused && (activeCardA == nullptr || activeCardB == nullptr)) {
        card->SendMessage("FlipShow");
        StartSequence(EvaluateCard(card), "EvaluateCard");
    } else {
        // A refused card must be released, or CardClicked would ignore it from now on.
        asking->flipped = false;
    }
}

// Runs once per accepted card: the first is stored, the second is compared with it. The first is
// reported through FlippedCard here, the second here on a mismatch or by MatchFound on a pair, so
// a pair costs two flips.
platform::Sequence CardBoardController::EvaluateCard(platform::Object* card) {
    if (activeCardA == nullptr) {
        object().SendMessageUpwards("FlippedCard", false);
        activeCardA = card;
        co_return;
    }
    // Set before the first wait, so that a third card is refused during the 0.5 s or 0.75 s in
    // which the two stand open.
    paused = true;
    activeCardB = card;
    const platform::Picture* a = CardOf(activeCardA)->GetCharacter();
    const platform::Picture* b = CardOf(activeCardB)->GetCharacter();
    // Pairs are recognised by the picture's name: two copies of one face still match.
    const bool pair = a != nullptr && b != nullptr && a->name() == b->name();
    if (pair) {
        co_await platform::WaitSeconds{kMatchDelay};
        ++matchedPairs;
        StartSequence(MatchFound(), "MatchFound");
        co_return;
    }
    ++wrongGuesses_;
    object().SendMessageUpwards("FlippedCard", false);
    co_await platform::WaitSeconds{kMismatchDelay};
    // Clearing flipped lets these cards be pressed again. After a match it stays set, which keeps
    // found cards closed to CardClicked.
    for (platform::Object* turned : {activeCardA, activeCardB}) {
        turned->SendMessage("FlipHide");
        CardOf(turned)->flipped = false;
    }
    paused = false;
    activeCardA = nullptr;
    activeCardB = nullptr;
}

// Needs both active cards set. It scores the pair and frees the board for the next tap; when no
// pair is left, it opens the next board or ends the level.
platform::Sequence CardBoardController::MatchFound() {
    if (VibrationChosen(LevelController)) {
        platform::log::Info("I vibrate");
        VibratePhone(kVibrateMs);
    }
    if (LevelController != nullptr) {
        LevelController->PairXP += LevelController->Level;
    }
    ReportPlay(runtime(), PlayEvent::kPairFound, 1);
    CardController* first = CardOf(activeCardA);
    CardController* second = CardOf(activeCardB);
    first->SetInteractable(false);
    first->PlayMatchSound();
    second->SetInteractable(false);
    first->Celebrate();
    second->Celebrate();

    // A reference, so the count kept in LevelData itself goes down. With counts {2, 3}, the second
    // pair takes entry 0 to 0 and boardInPlay then becomes 1.
    int& hidden = LevelData.pairsPerBoard[static_cast<size_t>(boardInPlay)];
    --hidden;
    paused = false;
    activeCardA = nullptr;
    activeCardB = nullptr;
    if (hidden > 0) {
        object().SendMessageUpwards("FlippedCard", false);
        co_return;
    }

    ++boardInPlay;
    // True means that a board is cleared, not yet the whole level; LevelController uses it to
    // spare a player whose last flip did this.
    object().SendMessageUpwards("FlippedCard", true);
    platform::Object* cleared = object().child(static_cast<size_t>(boardInPlay - 1));
    if (boardInPlay < static_cast<int>(LevelData.pairsPerBoard.size())) {
        if (cleared != nullptr) {
            leaving_.Start(runtime(), *cleared, ClearedMotion);
        }
        co_await platform::WaitSeconds{kNextBoardDelay};
        // The motion is finished before its board is switched off, so it does not run on against
        // an inactive object.
        leaving_.Finish();
        if (cleared != nullptr) {
            cleared->SetActive(false);
        }
        AdvanceBoard();
        co_return;
    }
    co_await platform::WaitSeconds{kLevelEndDelay - kLastBoardLeaves};
    if (cleared != nullptr) {
        leaving_.Start(runtime(), *cleared, ClearedMotion);
    }
    co_await platform::WaitSeconds{kLastBoardLeaves};
    // Written after the last board and covering all boards of the level, so a level that is broken
    // off adds nothing here.
    PreferenceKeys::AddToCounter(
        runtime().prefs(), PreferenceKeys::Compose(CurrentMode, PreferenceKeys::kMatchedPairs),
        matchedPairs);
    if (wrongGuesses_ == 0) {
        ReportPlay(runtime(), PlayEvent::kFlawlessLevel, currentLevel);
    }
    Advance();
}

void CardBoardController::AdvanceBoard() {
    OpenBoardForTaps(boardInPlay);
    for (CardController* card : CardsOf(boardInPlay)) {
        card->SetInteractable(true);
    }
}

// The message decides whether the flow loads another level or ends the run: level 5 of 5 sends
// GameSuccess, level 4 of 5 LevelSuccess. Without a flow the count is 0, so levels from 1 up send
// LevelSuccess.
void CardBoardController::Advance() {
    const int levels = LevelController != nullptr ? LevelController->GetNoOfLevels() : 0;
    object().SendMessageUpwards(currentLevel == levels ? "GameSuccess" : "LevelSuccess");
}

int CardBoardController::GetLevelMoves(int /*requestedLevel*/) {
    return LevelData.moves;
}

// The extra second fits the count-down in LevelController, which stops at 0.9: a hardTime of 30
// starts at 31 and ends after 30.1 s.
float CardBoardController::GetLevelTime(int /*requestedLevel*/) {
    return LevelData.hardTime + 1.0f;
}

int CardBoardController::GetRandom(int min, int max) {
    return random.Range(min, max);
}

// The first shuffle picks which pictures are used, the second where they lie. The pool is a copy,
// so SpritePool keeps its order; the flow's pool steps in when the layout has none.
std::vector<const platform::Picture*> CardBoardController::SelectedCards(int pairs) {
    std::vector<const platform::Picture*> pool = SpritePool;
    if (pool.empty() && LevelController != nullptr) {
        pool = LevelController->GetSpritePool();
    }
    ShuffleStable(pool);
    // A negative request counts as 0, and a small pool limits the deal: 8 pairs from 6 pictures
    // give 12 faces and a logged error.
    const size_t count = std::min(static_cast<size_t>(std::max(pairs, 0)), pool.size());
    if (count < static_cast<size_t>(std::max(pairs, 0))) {
        platform::log::Error("CardBoardController: " + std::to_string(pairs) +
                             " pairs asked of a pool of " + std::to_string(pool.size()));
    }
    std::vector<const platform::Picture*> faces;
    faces.reserve(count * 2);
    faces.insert(faces.end(), pool.begin(), pool.begin() + static_cast<long>(count));
    faces.insert(faces.end(), pool.begin(), pool.begin() + static_cast<long>(count));
    ShuffleStable(faces);
    return faces;
}

// Gives each picture a random 31-bit key and sorts by key. Equal keys keep their earlier order, so
// the result does not depend on the library's way of sorting: keys 9, 2, 9 for A, B, C give B, A,
// C.
void CardBoardController::ShuffleStable(std::vector<const platform::Picture*>& pictures) {
    std::vector<std::pair<uint32_t, const platform::Picture*>> keyed;
    keyed.reserve(pictures.size());
    for (const platform::Picture* picture : pictures) {
        keyed.emplace_back(random.NextU32() >> 1, picture);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        pictures[i] = keyed[i].second;
    }
}

std::vector<CardController*> CardBoardController::CardsOf(int board) const {
    std::vector<CardController*> cards;
    platform::Object* boardObject = object().child(static_cast<size_t>(board));
    if (boardObject == nullptr) {
        return cards;
    }
    for (size_t r = 0; r < boardObject->childCount(); ++r) {
        platform::Object* row = boardObject->child(r);
        for (size_t s = 0; s < row->childCount(); ++s) {
            platform::Object* slot = row->child(s);
            if (slot->tag() != kCardTag) {
                continue;
            }
            if (auto* card = slot->GetComponent<CardController>()) {
                cards.push_back(card);
            }
        }
    }
    return cards;
}

void CardBoardController::OpenBoardForTaps(int board) {
    platform::Object* boardObject = object().child(static_cast<size_t>(board));
    if (boardObject == nullptr) {
        return;
    }
    if (auto* group = boardObject->GetComponent<platform::CanvasGroup>()) {
        group->BlocksRaycasts = true;
        group->Interactable = true;
    }
}
