#pragma once
// A contact sheet of one scene, made from what the game itself reads (the merged configuration
// and the generated pictures): the picture, the picture with every patch laid over it, and the
// same with the patch rectangles outlined and numbered, plus a legend of the differences.
#include <string>

namespace games::marshwell::generator {

class TextPainter;

class ContactSheet {
public:
    // Writes <outDir>/sceneNN.png for scene `index`; throws naming what is missing.
    static void write(int index, const std::string& configPath, const std::string& generatedDir,
                      const std::string& outDir, const TextPainter& text);
};

} // namespace games::marshwell::generator
