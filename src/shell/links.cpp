// The link configuration and the store URI.
#include "shell/links.h"

#include <cstdlib>

#include "platform/app/application.h"

namespace fy {
namespace {

// Looks each link up in the environment on every call, falling back to the built-in default when
// the variable is unset or empty, and builds the store link from the application's identifier.
std::string FromEnvironment(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    return v && *v ? std::string(v) : std::string(fallback);
}

}  // namespace

std::string ChatUrl() {
    return FromEnvironment(kChatUrlVariable, kDefaultChatUrl);
}
std::string VideoUrl() {
    return FromEnvironment(kVideoUrlVariable, kDefaultVideoUrl);
}

std::string StoreUri(const Application& app) {
    return std::string("market://details?id=") + app.identifier();
}

}  // namespace fy
