#include "runtime/module/ModuleVerifier.h"

#include <sodium.h>

#include <stdexcept>

namespace runtime::module {
namespace {

// The length of the padded base64 text of `bytes` bytes; text of any other length is refused
// unread.
constexpr size_t base64Length(size_t bytes) { return (bytes + 2) / 3 * 4; }

// Decodes `text` into exactly `size` bytes; false for any other text (wrong alphabet, length,
// padding or trailing characters).
bool decode(std::string_view text, unsigned char* out, size_t size) {
    if (text.size() != base64Length(size)) return false;
    size_t written = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out, size, text.data(), text.size(), nullptr, &written, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    return written == size && end == text.data() + text.size();
}

void initialiseSodium() {
    // Idempotent and safe to call from any thread; it fails only without a source of randomness.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

ModuleVerifier::ModuleVerifier(std::string_view publicKey) {
    initialiseSodium();
    if (publicKey.empty())
        keyProblem_ = "no public key is configured, so no downloaded module runs";
    else if (!decode(publicKey, key_, sizeof key_))
        keyProblem_ =
            "the configured public key is no base64 text of a " + std::to_string(PUBLIC_KEY_BYTES) + "-byte key";
}

std::string ModuleVerifier::check(std::string_view bytes, std::string_view signature) const {
    if (!keyProblem_.empty()) return keyProblem_;
    if (signature.empty()) return std::string("it came without a signature (") + SIGNATURE_HEADER + ")";
    unsigned char sig[SIGNATURE_BYTES];
    if (!decode(signature, sig, sizeof sig))
        return "its signature is no base64 text of " + std::to_string(SIGNATURE_BYTES) + " bytes";
    if (crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), key_) != 0)
        return "its signature does not match its bytes and the configured key";
    return "";
}

} // namespace runtime::module
