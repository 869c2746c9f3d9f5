#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Engine;
class Scene;
class SceneObject;
class Transform;
struct Template;

// One problem in a scene or template file: where it is and what is wrong.
struct LoadIssue {
    std::string file;
    std::string object;  // path of the object, empty for the file as a whole
    std::string field;   // "Component.field", an object key, or empty
    std::string message;
    std::string text() const;
};

class LoadError : public std::runtime_error {
public:
    explicit LoadError(std::vector<LoadIssue> issues);
    const std::vector<LoadIssue>& issues() const { return issues_; }

private:
    std::vector<LoadIssue> issues_;
};

// Builds scenes and templates from JSON in phases: create every object and component, set fields,
// resolve references by path, bind hooks by name. Any problem is a LoadError naming the file, the object
// and the field, and nothing of the failed build is left running.
//
// Scene file:    {"objects": [object, ...]}
// Based scene:   {"base": "OtherScene", "without": ["TopLevelName", ...], "objects": [...], "overrides":
//                 [{"object": "Path/From/Roots", "type": "T", field: value...}]}: the base scene's objects (less
//                 those left out), then its own; the overrides change components of either.
// Object:        {"name", "tag", "layer" (number or name), "active", "transform": {"position", "rotation"
//                 (Euler degrees), "scale"}, "components": [{"type": "T", "enabled": bool, field: value...}],
//                 "children": [object, ...]}
// Template use:  {"template": "Name", any object key to override, "overrides": [{"object": "Child/Path",
//                 "type": "T", field: value...}]}; an override may instead (or also) add "children": [object,
//                 ...] under the object it names, so parts can hang from a template's inner bones.
// References:    "A/B" from the scene roots (in a template: from the template root, "." being the root
//                itself); "/A/B" always from the roots of the scene being built.
// Hook entries:  [{"target": "path", "component": "T", "operation": "Name", "argument": value}]
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // Reads a scene file; throws LoadError when it cannot be read or is not JSON.
    static nlohmann::json readFile(const std::filesystem::path& file);
    // Builds every object of `document` into `scene`, which must not be live yet.
    void buildScene(const nlohmann::json& document, const std::string& file, Scene& scene);
    // Copies a template into the scene under `parent` (the root when null), at a world pose, and brings it
    // to life when the scene is live.
    SceneObject& instantiate(const Template& templ, Scene& scene, Transform* parent, const Vec3* position = nullptr,
                             const Quat* rotation = nullptr);

private:
    Engine& engine_;
};

}  // namespace engine
