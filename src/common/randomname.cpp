// Randomname: the one-shot name suffix.
#include "common/randomname.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace fy {

// Takes one draw for the length, then one per glyph, from the engine's own random stream, so extra
// draws here shift later results.
void Randomname::Start() {
    Random& random = engine().random();
    int count = random.Range(minCharAmount, maxCharAmount);
    std::string& name = gameObject().name;
    // The exclusive upper bound keeps the index within 0 to 34, short of the terminating null.
    for (int k = 0; k < count; ++k) name.push_back(glyphs[random.Range(0, kGlyphCount)]);
}

void Randomname::Describe(Describer& d) {
    d.Field("minCharAmount", minCharAmount);
    d.Field("maxCharAmount", maxCharAmount);
}

}  // namespace fy
