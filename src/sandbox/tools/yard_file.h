// The yard as a file: the snapshot of the whole yard (yard_snapshot.h) as
// versioned JSON text, written so that a failed or interrupted save never
// damages the last good file, and read back with every fault named in a few
// words: too large, cut short, not JSON, nested too deep, not a yard, or
// made by a newer version of the game.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fy {

// The largest yard file read or written: 16 MiB.
inline constexpr size_t kMaxYardBytes = size_t{16} << 20;
// The deepest nesting of arrays and objects a yard file may have; a yard
// needs a handful, and the reader then never recurses far whatever it is
// given.
inline constexpr int kMaxYardDepth = 64;

// The yard in `text`: a JSON object whose "version" is a whole number from
// 1 to `newestVersion`. False with the fault in a few words ("it is cut
// short", "it was made by a newer version of the game", ...).
bool ParseYardText(std::string_view text, int newestVersion, nlohmann::json& out,
                   std::string& fault);

// The text a yard is kept as: compact JSON, bytes that are not UTF-8 in a
// name replaced rather than refused.
std::string YardText(const nlohmann::json& yard);

// The file at `path` read (a regular file of at most kMaxYardBytes) and
// parsed as above; false with the fault, or the system's reason the file
// could not be read.
bool ReadYardFile(const std::string& path, int newestVersion, nlohmann::json& out,
                  std::string& fault);

// `yard` written to `path` through a new file renamed over it
// (ReplaceFileChecked): false with the reason, the old file untouched.
bool WriteYardFile(const std::string& path, const nlohmann::json& yard, std::string& reason);

}  // namespace fy
