#pragma once
// Screenshots at named moments of a run: the script line that takes one, and the check of every
// one taken against its reference picture.
#include "tests/endtoend/support/HeadlessHost.h"
#include "tests/endtoend/support/ReferencePicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace endtoend {

class Shots {
public:
    explicit Shots(const HeadlessHost& run) : run_(run) {}
    // The script line that takes the screenshot `name`.
    std::string take(const std::string& name) {
        names_.push_back(name);
        return "shot " + run_.path(name + ".png").string() + "\n";
    }
    // Each screenshot taken compared with its reference.
    void expectReferences() const {
        for (const auto& name : names_) {
            const auto result = ReferencePicture::compare(run_.path(name + ".png"), name);
            EXPECT_TRUE(result.matches) << result.message;
        }
    }

private:
    const HeadlessHost& run_;
    std::vector<std::string> names_;
};

} // namespace endtoend
