// Animation curves: keys of time, value and tangents, evaluated as cubic
// Hermite segments between neighbouring keys and held constant outside the
// first and last key. An infinite tangent makes its segment a step (the
// value of the segment's first key holds until the next key).
#pragma once

#include <cstddef>
#include <vector>

namespace fy {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key, value per second
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Keeps the keys ordered by time; a key at an existing time replaces it.
    void AddKey(Keyframe key);
    void AddKey(float time, float value, float inTangent = 0, float outTangent = 0) {
        AddKey(Keyframe{time, value, inTangent, outTangent});
    }
    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t length() const { return keys_.size(); }

    // 0 for a curve without keys.
    float Evaluate(float t) const;
    float StartTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    // Flat tangents at both ends: slow out, slow in.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace fy
