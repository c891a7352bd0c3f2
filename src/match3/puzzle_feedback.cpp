// Sounds and the game-over card of the puzzle.
#include "match3/puzzle_feedback.h"

#include "common/sounds.h"
#include "match3/match3.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"

namespace fy {

// Plays sounds by polling: PuzzleFeedback::Update compares the board's inputState and hintLockout
// with the values it kept from the last frame and acts on the differences. Both components send
// their clip through PlayClip, which looks for an AudioSource on the same object and stays silent
// if there is none.
static void PlayClip(const Component& on, const std::string& name, float volume) {
    AudioSource* source = on.GetComponent<AudioSource>();
    if (source) source->PlayOneShot(ClipLibrary::Shared().Get(name), volume);
}

void PuzzleFeedback::Play(const char* clip) {
    PlayClip(*this, clip, 1);
}

void PuzzleFeedback::Update() {
    const Match3* m = board.get();
    if (!m) return;
    if (m->inputState != lastState_) {
        if (m->inputState == InputState::COLLAPSING) Play("swap");
        if (m->inputState == InputState::GAMEOVER) {
            Play("gameover");
            if (finalScore) {
                std::string s = "Score: ";
                AppendInt(s, m->currentPlayerScore);
                finalScore->SetText(std::move(s));
            }
        }
        lastState_ = m->inputState;
    }
    // Fires only on the change from false to true, so a hint that lasts many frames chimes once.
    if (m->hintLockout && !lastHint_) Play("hint");
    lastHint_ = m->hintLockout;
}

void PuzzleFeedback::Describe(Describer& d) {
    d.Field("board", board);
    d.Field("finalScore", finalScore);
}

void OneShotOnStart::Start() {
    PlayClip(*this, clip, volume);
}

void OneShotOnStart::Describe(Describer& d) {
    d.Field("clip", clip);
    d.Field("volume", volume);
}

}  // namespace fy
