// Randomname: appends a random suffix of 0 to 8 glyphs to its object's name
// when the object starts, so clones of one template can be told apart by
// name (the drag controller and the joystick aiming find guns by name).
#pragma once

#include "platform/core/component.h"

namespace fy {

class Randomname : public Behaviour {
public:
    FY_COMPONENT(Randomname)

    // 35 glyphs: the letters a to z without "m", then the digits.
    static constexpr const char glyphs[] = "abcdefghijklnopqrstuvwxyz0123456789";
    static constexpr int kGlyphCount = static_cast<int>(sizeof(glyphs) - 1);

    void Start() override;
    void Describe(Describer& d) override;

private:
    int minCharAmount = 0;  // inclusive
    int maxCharAmount = 9;  // exclusive
};

}  // namespace fy
