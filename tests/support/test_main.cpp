// Test entry: registers the game's scenes so that tests can load them by name.
#include <gtest/gtest.h>

#include "scenes/register.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    fy::RegisterAllScenes();
    return RUN_ALL_TESTS();
}
