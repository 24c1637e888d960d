#pragma once
// A floating text of play (points, penalties, the time bonus) on the game object's overlay
// layer. Not built yet: it keeps its text and says what it would show.
#include <string>

namespace engine::effects {

class SceneTextEffect {
public:
    explicit SceneTextEffect(std::string text);

    const std::string text;

    // Shows and animates the text.
    void run();
};

} // namespace engine::effects
