// The application as the game sees it: which platform it runs on, its
// identifier, the screen, quitting and handing URIs to the system.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/product.h"

namespace fy {

enum class Platform { Desktop, Android };

const char* PlatformName(Platform p);
bool ParsePlatform(const std::string& text, Platform& out);

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    // Seconds before the screen dims; kNeverSleep keeps it on.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    int sleepTimeout = kSystemSetting;
};

class Application {
public:
    Platform platform = Platform::Desktop;
    ScreenInfo screen;

    // The game's application identifier (its store page names it).
    const char* identifier() const { return Product().identifier.c_str(); }
    void Quit();
    bool quitRequested() const { return quit_; }
    // Recorded in the log and the list below; handed to the system when a
    // window backend has set a handler.
    void OpenURL(const std::string& uri);
    const std::vector<std::string>& openedUris() const { return opened_; }
    std::function<void(const std::string&)> uriHandler;

    // The file the game keeps between runs (the command line's --yard, or
    // the game's file in the user's data folder in a window, or in the
    // browser's storage), empty when this run keeps none: a headless run
    // never touches the user's data. The game calls SaveFileWritten after
    // it has replaced the file, so that a backend whose files do not last
    // by themselves (the browser's) puts it into its storage.
    std::string saveFile;
    void SaveFileWritten() {
        if (saveFileHandler) saveFileHandler(saveFile);
    }
    std::function<void(const std::string&)> saveFileHandler;

private:
    bool quit_ = false;
    std::vector<std::string> opened_;
};

}  // namespace fy
