#pragma once
// The asset manifest of this game; not built yet.
namespace engine::playerUnique {

class InitMainAssets {
public:
    InitMainAssets();
};

} // namespace engine::playerUnique
