// YardFiles: the yard kept in a file between visits, on the sandbox's scene
// object "YardFiles". Its actions are the spawn menu's "SaveYard" (the whole
// yard written to the kept file: Application::saveFile) and "LoadYard" (the
// yard replaced by the file's, an undo step taken first); the kept file is
// loaded when the sandbox starts, if it is there. A save or load that
// cannot be done leaves the yard and the file as they were and says why in
// a short line on the screen.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fy {

class GameObject;
class Scene;
class Text;

// The yard row's height at the bottom of the spawn menu's panel: its two
// buttons and the gap above them, in the menu's reference units.
inline constexpr float kYardRowHeight = 88;

class YardFiles : public Behaviour {
public:
    FY_COMPONENT(YardFiles)

    static Ref<YardFiles> instance;

    // The line on the screen that says how a save or load went (its box
    // and its text), and how long it stays (seconds).
    Ref<GameObject> messageBox;
    Ref<Text> message;
    float messageSeconds = 2.5f;

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

    void SaveYard();
    void LoadYard();

    // The file's yard in place of this one; false with the fault (the
    // yard as it was). No undo step: LoadYard takes it.
    bool Load(std::string& fault);
    // The yard written to the kept file; false with the reason.
    bool Save(std::string& reason);
    // What the line on the screen says now (empty when it is hidden).
    std::string Shown() const;

private:
    void Say(const std::string& text);
    bool started_ = false;  // the load at the start is done
    float shownFor_ = 0;
};

// The check of a yard file the command line names, before the first frame
// (AppDescription::checkSaveFile): false with one line naming the file and
// its fault.
bool CheckYardFile(const std::string& path, std::string& line);

// Builds "YardFiles" in `scene`, its two buttons in the row at the bottom of
// the spawn menu's `panel` (kYardRowHeight tall) and its line on `canvas`.
YardFiles& BuildYardFiles(Scene& scene, GameObject& canvas, GameObject& panel);

}  // namespace fy
