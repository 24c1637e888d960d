// The build's converter of the generated content into the form the game module embeds: each
// part converts on its own, so an edited scene reconverts only that scene.
#include "EmbedSources.h"
#include "PartConverter.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace games::marshwell::embed;

namespace {
const char* USAGE = "usage: marshwell_embed convert <generated-dir> <part.json> <out.bin> <out.json>\n"
                    "       marshwell_embed sources <out.S> <out.cpp> <index.json>...\n";
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "convert") {
            PartConverter::convert(args[1], args[2], args[3], args[4]);
        } else if (args.size() >= 3 && args[0] == "sources") {
            EmbedSources::write({args.begin() + 3, args.end()}, args[1], args[2]);
        } else {
            std::cerr << USAGE;
            return 2;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "marshwell_embed: " << e.what() << '\n';
        return 1;
    }
}
