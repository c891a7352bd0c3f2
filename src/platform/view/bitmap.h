// Pictures read back from the renderer or from PNG files, as plain pixels:
// what tests and tools look at without touching SDL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace fy {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top first
    bool empty() const { return width <= 0 || height <= 0; }
    // `y` counts from the bottom row, like screen positions.
    uint32_t RawAt(int x, int y) const;
    Color At(int x, int y) const;
};

// Image files, where the build has them (FLOPYARD_NO_IMAGE_FILES marks one
// that does not, such as the web build: no file system to write to).
#ifndef FLOPYARD_NO_IMAGE_FILES
// Decodes any image file SDL2_image reads (PNG at least); empty on failure.
Bitmap LoadImageFile(const std::string& path);
// Writes a PNG; false when it cannot.
bool SaveImagePng(const Bitmap& image, const std::string& path, std::string& reason);
bool SaveImagePng(const Bitmap& image, const std::string& path);
#endif

}  // namespace fy
