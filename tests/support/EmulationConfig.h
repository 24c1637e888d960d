#pragma once
// The sample game's generated configuration with the emulated pointer switched on
// (<mouseEmulation enabled="true"/> under config) unless asked not to, and, when asked, another
// control mode (the preset game variable controlMode), written into a test's folder for the
// host's --config.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace runtime::testing {

class EmulationConfig {
public:
    // The configuration the build generated for the sample game.
    static std::filesystem::path generated() {
        return std::filesystem::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated" / "config.xml";
    }
    // Writes the configuration as `dir`/config.xml and returns its path; an empty
    // `controlMode` keeps the generated one.
    static std::filesystem::path write(const std::filesystem::path& dir, const std::string& controlMode = "",
                                       bool emulatedPointer = true) {
        pugi::xml_document doc;
        const auto loaded = doc.load_file(generated().c_str());
        EXPECT_TRUE(loaded) << generated() << ": " << loaded.description();
        pugi::xml_node root = doc.child("difGame"), config = root.child("config");
        EXPECT_TRUE(config) << generated() << " has no difGame/config";
        if (emulatedPointer) config.append_child("mouseEmulation").append_attribute("enabled") = "true";
        if (!controlMode.empty()) setControlMode(root, controlMode);
        const std::filesystem::path file = dir / "config.xml";
        EXPECT_TRUE(doc.save_file(file.c_str())) << file;
        return file;
    }

private:
    // The game variable controlMode among the configuration's preset game variables.
    static void setControlMode(pugi::xml_node root, const std::string& mode) {
        pugi::xml_node vars = root.child("gameVars");
        if (!vars) vars = root.append_child("gameVars");
        pugi::xml_node var = vars.find_child_by_attribute("gameVar", "varName", "controlMode");
        if (!var) {
            var = vars.append_child("gameVar");
            var.append_attribute("varName") = "controlMode";
        }
        (var.attribute("varValue") ? var.attribute("varValue") : var.append_attribute("varValue")) = mode.c_str();
    }
};

} // namespace runtime::testing
