#pragma once
// Checks that downloaded native code comes from its maker unchanged before any of it runs: an
// Ed25519 signature (libsodium) over exactly the module's bytes, made with the maker's private
// key, checked with the public key of the build's settings. The signature travels with the
// module, in the same answer, as the base64 text of its 64 bytes in the header
// SIGNATURE_HEADER. A module in our process cannot be confined once it runs: this check is the
// barrier. Without a usable key it refuses everything.
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime::module {

class ModuleVerifier {
public:
    static constexpr const char* SIGNATURE_HEADER = "X-Module-Signature";
    static constexpr size_t PUBLIC_KEY_BYTES = 32;
    static constexpr size_t SIGNATURE_BYTES = 64;

    // `publicKey`: the base64 text (standard alphabet, with padding) of an Ed25519 public key.
    explicit ModuleVerifier(std::string_view publicKey);

    // Why the verifier refuses every module ("" when its key can be used): no key configured,
    // or a text that is no such key.
    const std::string& keyProblem() const { return keyProblem_; }
    // "" when `signature` (base64 text of 64 bytes) is the key's signature over exactly
    // `bytes`; otherwise what is wrong.
    std::string check(std::string_view bytes, std::string_view signature) const;

private:
    unsigned char key_[PUBLIC_KEY_BYTES] = {};
    std::string keyProblem_;
};

} // namespace runtime::module
