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

// The rectangle of the scene's picture that the gallery shows as the scene's thumbnail.
struct ThumbArea {
    int x = 0, y = 0, width = 0, height = 0;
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
    // The scene's own `thumbArea`, else DEFAULT_THUMB_AREA.
    const ThumbArea& thumbArea() const { return thumbArea_; }
    // The middle of the picture, 480 by 400: the gallery's row of seven thumbnails, 110 pixels
    // high with 10 pixel gaps, is then 1004 pixels wide and fits the 1024 wide screen.
    static constexpr ThumbArea DEFAULT_THUMB_AREA{10, 50, 480, 400};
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
    ThumbArea thumbArea_ = DEFAULT_THUMB_AREA;
    std::vector<SceneObject> objects_;
    std::vector<Difference> differences_;
};

} // namespace games::marshwell::generator
