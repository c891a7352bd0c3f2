// Application services.
#include "platform/app/application.h"

#include "platform/core/log.h"

namespace fy {

// Names and parses the platform, remembers a quit request once made, and keeps each opened URI
// before passing it to the handler, if set.
const char* PlatformName(Platform p) { return p == Platform::Android ? "android" : "desktop"; }

// Matches exact lower-case names; `out` is left untouched on failure.
bool ParsePlatform(const std::string& text, Platform& out) {
    if (text == "desktop") out = Platform::Desktop;
    else if (text == "android") out = Platform::Android;
    else return false;
    return true;
}

void Application::Quit() {
    if (!quit_) Log::Info("Application quit requested");
    quit_ = true;
}

void Application::OpenURL(const std::string& uri) {
    opened_.push_back(uri);
    LogLine(LogLevel::Info) << "Open URL: " << uri;
    if (uriHandler) uriHandler(uri);
}

}  // namespace fy
