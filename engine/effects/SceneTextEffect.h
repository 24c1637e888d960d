#pragma once
// A floating text of play (points, penalties, the time bonus) on the game object's overlay
// layer: the text is rendered once per distinct text into a picture that every later floating
// text with that text reuses, whatever its own format; the effect then only paints, moves,
// scales and fades that picture. It takes no pointer input.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"
#include "runtime/filters/BitmapFilter.h"
#include "runtime/text/TextFormat.h"
#include "runtime/tween/Tween.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::effects {

class SceneTextEffect : public runtime::display::Sprite {
public:
    // Motion flags, combined by adding.
    static constexpr int FADE = 1;
    static constexpr int ZOOMIN = 16;
    static constexpr int FLOAT = 256;
    static constexpr int ZOOMOUT = 4096;
    static constexpr int SLIDERIGHT = 65536;
    // Sent when the last motion has ended.
    static constexpr const char* COMPLETED_EVENT = "onComplete";
    // The family of the bundled face of floating texts; fonts the bundle lacks fall back to it.
    static constexpr const char* DEFAULT_FONT = "Maiandra GD";

    // Stores the text, the flags and the corner (and moves there). A given format replaces the
    // start format, left-aligned; given filters are applied to the effect. Width and height are
    // kept and unused.
    SceneTextEffect(std::string text, int effects = 0, double x = 0, double y = 0, double width = 400,
                    double height = 100, std::vector<runtime::filters::BitmapFilterPtr> filters = {},
                    std::optional<runtime::text::TextFormat> format = std::nullopt);
    ~SceneTextEffect() override;

    std::string text;
    double textx = 0, texty = 0;
    double textwidth = 400, textheight = 100;
    // Length of the motions in milliseconds.
    double duration = 3000;
    int effects = 0;
    runtime::text::TextFormat startFormat{
        DEFAULT_FONT, 20, 0x000000, false, false, false, runtime::text::TextAlign::Left, 0, 0};

    // Renders (or takes from the cache) and animates the text. An empty text shows nothing and
    // takes the effect off its parent, with no completion.
    void run();

    int runningMotions() const { return running_; }
    // The picture painted, or null before run().
    const runtime::bitmap::BitmapDataPtr& picture() const { return picture_; }

    // The pictures of the texts shown so far in the run, by text.
    static const std::map<std::string, runtime::bitmap::BitmapDataPtr, std::less<>>& cache();
    // Tests: forget every rendered text.
    static void resetCache();

private:
    runtime::bitmap::BitmapDataPtr render() const;
    void motion(const char* property, double to, double seconds, double delaySeconds);
    void motionEnded();
    void stopMotions();

    runtime::bitmap::BitmapDataPtr picture_;
    std::vector<std::shared_ptr<runtime::tween::Tween>> motions_;
    int running_ = 0;
};

} // namespace engine::effects
