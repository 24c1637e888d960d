#pragma once
// A key pair made for one test, as the maker's signing tool would hold it: the public key in
// the base64 form of the build settings, signatures in the base64 form of the signature header.
#include <sodium.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace runtime::testing {

class TestSigningKey {
public:
    TestSigningKey() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
        crypto_sign_keypair(public_, secret_);
    }
    ~TestSigningKey() { sodium_memzero(secret_, sizeof secret_); }
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    std::string publicKey() const { return base64(public_, sizeof public_); }
    std::string sign(std::string_view bytes) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             secret_);
        return base64(signature, sizeof signature);
    }

    static std::string base64(const unsigned char* bytes, size_t size) {
        std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
        text.resize(text.find('\0'));
        return text;
    }

private:
    unsigned char public_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secret_[crypto_sign_SECRETKEYBYTES];
};

} // namespace runtime::testing
