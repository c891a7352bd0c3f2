// The piece templates of a puzzle scene, one per variety: a piece of variety
// v is cloned from Cells[v].
#pragma once

#include <memory>
#include <vector>

#include "platform/core/template.h"

namespace fy {

struct CellPack {
    std::vector<TemplateRef> Cells;
};

using CellPackRef = std::shared_ptr<const CellPack>;

}  // namespace fy
