// The build's generator of the sample game's content: scene pictures and difference patches,
// the configuration's scene elements, the menu pictures, the logo animations, the sounds and
// the contact sheets. Each command makes one part, so the build regenerates only what changed.
#include "AssetList.h"
#include "ConfigMerger.h"
#include "ContactSheet.h"
#include "LogoAnimation.h"
#include "MenuPictures.h"
#include "SceneGenerator.h"
#include "ScenePainter.h"
#include "SoundSet.h"
#include "TextPainter.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace games::marshwell::generator;

namespace {

const char* USAGE = "usage: marshwell_generator scene <index> <description.json> <out-dir>\n"
                    "       marshwell_generator config <config.xml> <merged.xml> <imageSet.xml>...\n"
                    "       marshwell_generator menus <out-dir>\n"
                    "       marshwell_generator logo <out-dir>\n"
                    "       marshwell_generator sounds <out-dir>\n"
                    "       marshwell_generator list <assets.json> <part.json>...\n"
                    "       marshwell_generator contact <merged.xml> <generated-dir> <out-dir> <scene-index>...\n";

// Returns the bytes unchanged, as binary mode does no line-end conversion. An empty file gives an
// empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces an existing file. A failed open needs no check of its own: the stream stays in the
// failed state, so the test after the output reports it.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

// The sizes compared below include the command word, so "scene" with its three arguments needs 4.
// A known command with the wrong number of arguments falls through to the last branch, like an
// unknown one.
int run(const std::vector<std::string>& args) {
    if (args.empty()) throw std::invalid_argument("no command given");
    const std::string& cmd = args[0];
    if (cmd == "scene" && args.size() == 4) {
        // An index that is not a number makes stoi throw std::invalid_argument, which main answers
        // with the usage text; one too large for an int throws std::out_of_range and does not.
        SceneGenerator::run(std::stoi(args[1]), args[2], args[3]);
    } else if (cmd == "config" && args.size() >= 3) {
        std::vector<std::string> fragments;
        for (size_t i = 3; i < args.size(); ++i) fragments.push_back(readFile(args[i]));
        // The merged text is complete before writeFile opens the output, so an unreadable input or
        // a failed merge leaves an earlier result untouched.
        writeFile(args[2], ConfigMerger::merge(readFile(args[1]), fragments, args[1]));
    } else if (cmd == "menus" && args.size() == 2) {
        const TextPainter text(MW_FONT_DIR);
        const ScenePainter painter(ShapeRegistry::standard());
        AssetList list(args[1]);
        MenuPictures(painter, text).writeAll(args[1], list);
        // The part is written only after writeAll has returned; if a picture fails, the exception
        // skips this step. The logo and sounds commands keep the same order.
        list.writePart("menus");
    } else if (cmd == "logo" && args.size() == 2) {
        const TextPainter text(MW_FONT_DIR);
        const ScenePainter painter(ShapeRegistry::standard());
        AssetList list(args[1]);
        LogoAnimation(painter, text).writeAll(args[1], list);
        list.writePart("logo");
    } else if (cmd == "sounds" && args.size() == 2) {
        AssetList list(args[1]);
        SoundSet::writeAll(args[1], list);
        list.writePart("sounds");
    } else if (cmd == "list" && args.size() >= 2) {
        AssetList::merge({args.begin() + 2, args.end()}, args[1]);
    } else if (cmd == "contact" && args.size() >= 5) {
        const TextPainter text(MW_FONT_DIR);
        // Scene indices start at argument 4, and the size check ensures at least one. All sheets
        // share one text painter, so the fonts are registered once.
        for (size_t i = 4; i < args.size(); ++i)
            ContactSheet::write(std::stoi(args[i]), args[1], args[2], args[3], text);
    } else {
        throw std::invalid_argument("unknown command or wrong number of arguments: " + cmd);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run({argv + 1, argv + argc});
    } catch (const std::invalid_argument& e) {
        // This handler has to stand before the general one, which would otherwise catch these
        // errors as well. Bad usage ends with code 2 and the usage text, other failures with code
        // 1 and the message alone.
        std::cerr << "marshwell_generator: " << e.what() << '\n' << USAGE;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "marshwell_generator: " << e.what() << '\n';
        return 1;
    }
}
