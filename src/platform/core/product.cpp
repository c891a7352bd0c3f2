// The product's names.
#include "platform/core/product.h"

#include <utility>

namespace fy {
namespace {

ProductNames& Names() {
    // Built on the first call, so static initialisers elsewhere can use it.
    static ProductNames names;
    return names;
}

}  // namespace

const ProductNames& Product() {
    return Names();
}

void SetProduct(ProductNames names) {
    // Assigns in place: references from Product() see the new names.
    Names() = std::move(names);
}

}  // namespace fy
