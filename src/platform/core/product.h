// What the game calls itself, handed over by the game before anything runs
// (RunApp does it from its AppDescription): the title of its window, the
// command's name that starts every line it writes on stderr and names what
// wrote a recording, and its application identifier. The engine's own are
// neutral.
#pragma once

#include <string>

namespace fy {

struct ProductNames {
    std::string title = "Game";
    std::string command = "game";
    std::string identifier = "org.example.game";
};

// The names in force, for the whole process.
const ProductNames& Product();
void SetProduct(ProductNames names);
// "command: ", the start of a stderr line that names no file.
inline std::string CommandPrefix() {
    return Product().command + ": ";
}

}  // namespace fy
