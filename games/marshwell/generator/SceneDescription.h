#pragma once
// One scene as its description file gives it: the objects of its picture, painted in order,
// and its differences, each a change to one object.
#include "Color.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace games::marshwell::generator {

struct SceneObject {
    std::string id;
    std::string type;
    nlohmann::json props;
};

struct Difference {
    std::string objectId;
    // Attributes that replace (or add to) the object's own in the changed picture.
    nlohmann::json change;
    std::string difficulty = "normal";
    int points = 0;
    bool alwaysInclude = false;
    bool hidden = false;
    // What changes, in words (for the configuration's comments and the contact sheets).
    std::string note;
};

struct Tint {
    Color color;
    double alpha = 0;
};

class SceneDescription {
public:
    // Throws std::runtime_error naming the file and the faulty entry.
    static SceneDescription load(const std::string& path);
    static SceneDescription parse(const nlohmann::json& doc, const std::string& where);

    const std::string& name() const { return name_; }
    int displayCount() const { return displayCount_; }
    int findCount() const { return findCount_; }
    const std::string& transition() const { return transition_; }
    const std::optional<Tint>& tint() const { return tint_; }
    const std::vector<SceneObject>& objects() const { return objects_; }
    const std::vector<Difference>& differences() const { return differences_; }
    const std::string& where() const { return where_; }

private:
    std::string where_;
    std::string name_;
    int displayCount_ = 5;
    int findCount_ = 5;
    std::string transition_;
    std::optional<Tint> tint_;
    std::vector<SceneObject> objects_;
    std::vector<Difference> differences_;
};

} // namespace games::marshwell::generator
