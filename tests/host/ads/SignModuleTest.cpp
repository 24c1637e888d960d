// The maker's module signing tool as a developer runs it: a new key in a file of the owner's
// alone that is never written over, its public key for the settings, and a signature of a
// module file that the host's verifier accepts for exactly that file.
#include "runtime/module/ModuleVerifier.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace host::ads::test {
namespace {

using host::ui::test::commandOutput;
using host::ui::test::runCommand;

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
std::string firstLine(std::string text) { return text.substr(0, text.find('\n')); }

TEST(SignModuleTest, ANewKeySignsAModuleTheVerifierAcceptsAndNothingElse) {
    runtime::testing::TempFolder dir;
    const std::string tool = MW_SIGN_MODULE, key = (dir / "maker.signing-key").string();
    const std::string module = std::string(MW_OUT_DIR) + "/libhousead.so";

    std::string publicKey = firstLine(commandOutput({tool, "new-key", key}));
    ASSERT_EQ(publicKey.size(), 44u) << publicKey;
    struct stat st {};
    ASSERT_EQ(stat(key.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the key can be read by others";
    const std::string keyText = fileBytes(key);
    EXPECT_EQ(runCommand({tool, "new-key", key}), 1) << "an existing key was written over";
    EXPECT_EQ(fileBytes(key), keyText);
    EXPECT_EQ(firstLine(commandOutput({tool, "public-key", key})), publicKey);

    std::string signature = firstLine(commandOutput({tool, "sign", key, module}));
    runtime::module::ModuleVerifier verifier(publicKey);
    EXPECT_EQ(verifier.keyProblem(), "");
    EXPECT_EQ(verifier.check(fileBytes(module), signature), "");
    std::string changed = fileBytes(module);
    changed.back() ^= 1;
    EXPECT_NE(verifier.check(changed, signature), "");

    std::ofstream(dir / "not-a-key") << "hello\n";
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{tool, "sign", (dir / "not-a-key").string(), module},
          std::vector<std::string>{tool, "sign", key, (dir / "missing.so").string()},
          std::vector<std::string>{tool, "public-key", (dir / "missing").string()}}) {
        EXPECT_EQ(runCommand(refused), 1) << refused[1] << " " << refused[2];
    }
    EXPECT_EQ(runCommand({tool}), 2);
    EXPECT_EQ(runCommand({tool, "sign", key}), 2);
}

} // namespace
} // namespace host::ads::test
