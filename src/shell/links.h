// Where the main menu's link buttons lead. The chat and video links are our
// own configuration values, kept here and nowhere else; the environment
// variables FLOPYARD_CHAT_URL and FLOPYARD_VIDEO_URL override them (an empty
// variable counts as unset).
#pragma once

#include <string>

namespace fy {

class Application;

inline constexpr const char* kDefaultChatUrl = "https://chat.flopyard.org/invite/yard";
inline constexpr const char* kDefaultVideoUrl = "https://video.flopyard.org/channel/flopyard";
inline constexpr const char* kChatUrlVariable = "FLOPYARD_CHAT_URL";
inline constexpr const char* kVideoUrlVariable = "FLOPYARD_VIDEO_URL";

std::string ChatUrl();
std::string VideoUrl();

// The application's store page: "market://details?id=" followed by the
// identifier exactly as the platform reports it, with no escaping.
std::string StoreUri(const Application& app);

}  // namespace fy
