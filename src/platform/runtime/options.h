// The command line of the game's command (its name is the product's, see product.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/application.h"

namespace fy {

struct Options {
    std::string scene;  // the first scene; the game names it unless --scene does
    bool headless = false;
    double dt = 1.0 / 60.0;
    std::optional<long long> frames;
    int width = 1280, height = 720;
    std::optional<uint64_t> seed;
    Platform platform = Platform::Desktop;
    std::string script, record, log, screenshot, dump;
    // --yard: the file the game keeps between runs, read at the start when
    // it is there and written when the player keeps the game's state.
    std::string yard;
    bool help = false;
};

// False with a one-line message naming the fault.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
// Writes `line` and a line break to stderr, its control bytes escaped (see
// Printable), so a quoted NUL or line break neither cuts nor splits it.
void PrintErrorLine(std::string_view line);
std::string UsageText();

// Numeric fields shared with the script reader.
bool ParseDouble(const std::string& s, double& out);
bool ParseInt(const std::string& s, long long& out);
bool ParseSize(const std::string& s, int& w, int& h);

}  // namespace fy
