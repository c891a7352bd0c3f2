// Templates are recipes: a build function that fills a fresh root object
// (components, children). Cloning runs the recipe, names the root
// "<name>(Clone)", places it and wakes the whole tree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fy {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(GameObject&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

}  // namespace fy
