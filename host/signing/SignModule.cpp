// The maker's signing tool for downloadable modules (the remote advertisement, the menus' ad
// slots). A host runs a downloaded module only when the answer that brought it carries, in its
// header X-Module-Signature, the Ed25519 signature of exactly its bytes under the build's
// public key. The private key stays in a file of the maker's, readable by its owner only and
// never committed (the project ignores *.signing-key files).
//
//   mw_sign_module new-key KEY_FILE       makes a new key in KEY_FILE (never over an existing
//                                         file) and prints its public key: the value of the
//                                         settings' inGameAdPublicKey or adViewPublicKey
//   mw_sign_module public-key KEY_FILE    prints the public key of KEY_FILE
//   mw_sign_module sign KEY_FILE MODULE   prints the signature of the file MODULE: the value of
//                                         the X-Module-Signature header sent with it
#include "runtime/core/Result.h"
#include "runtime/module/ModuleFetch.h"

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* KEY_PREFIX = "ed25519-secret-key:";
// A module larger than a host downloads could never run.
constexpr size_t MAX_MODULE_BYTES = runtime::module::ModuleFetch::MAX_BYTES;

struct SecretKey {
    unsigned char bytes[crypto_sign_SECRETKEYBYTES];
    ~SecretKey() { sodium_memzero(bytes, sizeof bytes); }
};

std::string base64(const unsigned char* bytes, size_t size) {
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "mw_sign_module: %s\n", why.c_str());
    return 1;
}

int usage() {
    std::fprintf(stderr, "usage: mw_sign_module new-key KEY_FILE | public-key KEY_FILE | sign KEY_FILE MODULE\n");
    return 2;
}

std::string publicKeyOf(const SecretKey& key) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(pk, key.bytes);
    return base64(pk, sizeof pk);
}

int newKey(const std::string& file) {
    // Made readable by its owner only, and never over a file that exists.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot make the key file " + file + ": " + std::strerror(errno));
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    SecretKey key;
    crypto_sign_keypair(pk, key.bytes);
    std::string line = KEY_PREFIX + base64(key.bytes, sizeof key.bytes) + "\n";
    bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    sodium_memzero(line.data(), line.size());
    if (::close(fd) != 0 || !written) {
        ::unlink(file.c_str());
        return fail("cannot write the key file " + file);
    }
    std::printf("%s\n", base64(pk, sizeof pk).c_str());
    return 0;
}

// Reads the key into `key`, where it is wiped when it goes; a failure says why there is none.
runtime::core::Result<void> readKey(const std::string& file, SecretKey& key) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return runtime::core::Failure{"cannot read the key file " + file + ": " + std::strerror(errno)};
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        std::fprintf(stderr, "mw_sign_module: warning: %s can be read by others than its owner\n", file.c_str());
    std::ifstream in(file, std::ios::binary);
    std::string text;
    std::getline(in, text);
    const std::string prefix = KEY_PREFIX;
    size_t written = 0;
    const char* end = nullptr;
    bool ok = text.size() < 1024 && text.rfind(prefix, 0) == 0 &&
              sodium_base642bin(key.bytes, sizeof key.bytes, text.data() + prefix.size(), text.size() - prefix.size(),
                                nullptr, &written, &end, sodium_base64_VARIANT_ORIGINAL) == 0 &&
              written == sizeof key.bytes && end == text.data() + text.size();
    sodium_memzero(text.data(), text.size());
    if (!ok) return runtime::core::Failure{file + " holds no signing key made by this tool"};
    return {};
}

int sign(const std::string& keyFile, const std::string& moduleFile) {
    SecretKey key;
    if (auto read = readKey(keyFile, key); !read) return fail(read.error());
    std::ifstream in(moduleFile, std::ios::binary);
    if (!in) return fail("cannot read the module " + moduleFile);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty() || bytes.size() > MAX_MODULE_BYTES)
        return fail("the module " + moduleFile + " is empty or larger than " + std::to_string(MAX_MODULE_BYTES) +
                    " bytes");
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         key.bytes);
    std::printf("%s\n", base64(signature, sizeof signature).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) return fail("libsodium could not be initialised");
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "new-key" && argc == 3) return newKey(argv[2]);
    if (command == "public-key" && argc == 3) {
        SecretKey key;
        if (auto read = readKey(argv[2], key); !read) return fail(read.error());
        std::printf("%s\n", publicKeyOf(key).c_str());
        return 0;
    }
    if (command == "sign" && argc == 4) return sign(argv[2], argv[3]);
    return usage();
}
