// Timing of the engine's calls into components, by component class: how
// long each class's physics steps, frames and contact callbacks take, how
// often they run and how many heap allocations they make. Benchmarks and
// tools attach one to an engine; with none attached the frame pays one test
// of a pointer per loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fy {

class Component;

class CallProfile {
public:
    struct Entry {
        std::string className;
        double seconds = 0;
        uint64_t calls = 0;
        uint64_t allocations = 0;
    };

    // Counts the heap allocations made so far; set by a program that counts
    // them (a replaced operator new). Without it allocations read 0.
    uint64_t (*allocationCounter)() = nullptr;

    // Runs `call`, charging its time (and allocations) to `c`'s class.
    template <class F>
    void Time(const Component& c, F&& call) {
        const uint64_t a0 = allocationCounter ? allocationCounter() : 0;
        const auto t0 = std::chrono::steady_clock::now();
        call();
        const auto t1 = std::chrono::steady_clock::now();
        Charge(c, std::chrono::duration<double>(t1 - t0).count(),
               allocationCounter ? allocationCounter() - a0 : 0);
    }

    // One entry per class seen, in the order they were first seen.
    std::vector<Entry> Entries() const;
    // The entry of a class (zeros when it was never called).
    Entry Of(const std::string& className) const;
    void Clear();

private:
    void Charge(const Component& c, double seconds, uint64_t allocations);
    // Class names are the classes' static strings, so their addresses key.
    std::unordered_map<const char*, size_t> index_;
    std::vector<Entry> entries_;
};

}  // namespace fy
