#pragma once
// One drawn banner of the house advertisement: a small picture of the advertised game's world
// on the left, its title and a line about it, and a "Play free" button on the right, all in a
// rounded frame of WIDTH x HEIGHT from the banner's origin.
#include "runtime/display/Sprite.h"

#include <cstdint>
#include <vector>

namespace host::ads {

class HouseBanner : public runtime::display::Sprite {
public:
    static constexpr double WIDTH = 468;
    static constexpr double HEIGHT = 60;

    // What the little picture shows.
    enum class Scene { Harbour, Meadow, Woods };
    struct Design {
        const char* title;
        const char* tagline;
        // Where a click on the banner leads.
        const char* link;
        Scene scene;
        uint32_t backgroundTop, backgroundBottom, accent;
    };
    // The banners of the maker's other games, in the order "next" shows them.
    static const std::vector<Design>& designs();

    explicit HouseBanner(const Design& design);
    const Design& design() const { return design_; }

private:
    void drawFrame();
    void drawPicture();
    void addTexts();

    Design design_;
};

} // namespace host::ads
