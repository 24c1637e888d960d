/*
 * Turns one scene description into its files under the output folder. The unchanged picture is
 * painted once; then each difference is painted on its own, compared with that picture, cut down
 * to a patch, measured, tested against the earlier patches and written. The rectangles gathered on
 * the way go into the configuration fragment. A difference that fails a test throws at once, so
 * pictures written before it stay on disk while the steps after the loop are not reached.
 */
#include "SceneGenerator.h"

#include "AssetList.h"
#include "ImageSetWriter.h"
#include "PatchExtractor.h"
#include "PngFile.h"
#include "SceneDescription.h"
#include "ScenePainter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace games::marshwell::generator {

namespace fs = std::filesystem;

void SceneGenerator::run(int index, const std::string& descriptionPath, const std::string& outDir) {
    const SceneDescription scene = SceneDescription::load(descriptionPath);
    const ScenePainter painter(ShapeRegistry::standard());
    const std::string org = "Org" + std::to_string(index);
    AssetList list(outDir);

    // Patch pictures of an earlier, longer version of this scene would look like patches still.
    const fs::path sceneDir = fs::path(outDir) / "scenes";
    // Having "Dif" in the prefix spares other scenes: "Org1Dif" matches Org1Dif0.png but not
    // Org12Dif0.png. The folder may be missing on a first run, and iterating it would then throw.
    if (fs::exists(sceneDir))
        for (const auto& entry : fs::directory_iterator(sceneDir))
            if (entry.path().filename().string().starts_with(org + "Dif")) fs::remove(entry.path());

    const Surface base = painter.paint(scene);
    PngFile::write(base, (fs::path(outDir) / "scenes" / (org + ".png")).string());
    list.add("scene", "scenes/" + org + ".png")
        .update({{"class", org}, {"scene", index}, {"width", base.width()}, {"height", base.height()}});

    // Stays in step with the differences: each turn adds one rectangle or throws, so rects[j]
    // belongs to difference j.
    std::vector<PatchRect> rects;
    for (size_t k = 0; k < scene.differences().size(); ++k) {
        const Difference& d = scene.differences()[k];
        const std::string where = descriptionPath + ": difference " + std::to_string(k) + " (" + d.note + ")";
        const auto patch = PatchExtractor::extract(base, painter.paint(scene, &d));
        // An empty result has to be caught before patch->rect is read.
        if (!patch) throw std::runtime_error(where + " changes nothing in the picture");
        const PatchRect& r = patch->rect;
        // The limits themselves pass: 60 visible pixels and a side of 150 are accepted, 59 pixels
        // or a side of 151 are not.
        if (patch->visiblePixels < MIN_VISIBLE_PIXELS)
            throw std::runtime_error(where + " changes only " + std::to_string(patch->visiblePixels) +
                                     " pixels visibly; at least " + std::to_string(MIN_VISIBLE_PIXELS) + " are needed");
        if (r.w > MAX_PATCH_SIZE || r.h > MAX_PATCH_SIZE)
            throw std::runtime_error(where + " needs a patch of " + std::to_string(r.w) + "x" + std::to_string(r.h) +
                                     "; at most " + std::to_string(MAX_PATCH_SIZE) + " each way is allowed");
        for (size_t j = 0; j < rects.size(); ++j)
            if (rects[j].overlaps(r))
                throw std::runtime_error(where + " at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
                                         std::to_string(r.w) + "x" + std::to_string(r.h) +
                                         ") overlaps the patch of difference " + std::to_string(j) + " at (" +
                                         std::to_string(rects[j].x) + ", " + std::to_string(rects[j].y) + ", " +
                                         std::to_string(rects[j].w) + "x" + std::to_string(rects[j].h) + ")");
        rects.push_back(r);
        const std::string name = org + "Dif" + std::to_string(k);
        PngFile::write(patch->picture, (fs::path(outDir) / "scenes" / (name + ".png")).string());
        list.add("patch", "scenes/" + name + ".png")
            .update({{"class", name},
                     {"scene", index},
                     {"patch", k},
                     {"x", r.x},
                     {"y", r.y},
                     {"width", r.w},
                     {"height", r.h},
                     {"difficulty", d.difficulty},
                     {"note", d.note}});
    }

    char num[8];
    // Only the fragment and the list part use the padded number: scene 3 gives imageSet03.xml and
    // "scene03", but its pictures are named Org3.
    std::snprintf(num, sizeof num, "%02d", index);
    const fs::path fragment = fs::path(outDir) / "config" / (std::string("imageSet") + num + ".xml");
    fs::create_directories(fragment.parent_path());
    std::ofstream out(fragment);
    out << ImageSetWriter::write(index, scene, rects);
    // Also catches a file that could not be opened, as writing to such a stream does nothing and
    // leaves it failed.
    if (!out) throw std::runtime_error(fragment.string() + ": cannot be written");
    list.writePart(std::string("scene") + num);
}

} // namespace games::marshwell::generator
