#pragma once
// The asset manifest of this game; not built yet.
namespace engine::playerUnique {

class InitPreloaderAssets {
public:
    InitPreloaderAssets();
};

} // namespace engine::playerUnique
