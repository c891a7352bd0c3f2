// PuzzleFeedback: the puzzle's sounds and its game-over card. It watches the
// board controller's published state (it never drives it): a swap sound
// when a move starts resolving, a chime when a hint starts, a fanfare and
// the final score when the game ends. OneShotOnStart plays one named clip
// when its object starts (the poof's pop).
#pragma once

#include <string>

#include "match3/board_types.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class Match3;
class Text;

class PuzzleFeedback : public Behaviour {
public:
    FY_COMPONENT(PuzzleFeedback)

    Ref<Match3> board;
    Ref<Text> finalScore;  // on the game-over panel

    void Update() override;
    void Describe(Describer& d) override;

private:
    void Play(const char* clip);
    InputState lastState_ = InputState::INVALID;
    bool lastHint_ = false;
};

class OneShotOnStart : public Behaviour {
public:
    FY_COMPONENT(OneShotOnStart)

    std::string clip;
    float volume = 1;

    void Start() override;
    void Describe(Describer& d) override;
};

}  // namespace fy
