/*
 * Wraps OpenSSL so that callers pass and receive byte strings. Digests come back as raw bytes, not
 * hex, so a caller that needs text encodes them itself. The functions share no state and need no
 * order of calls; FromBase64 alone builds on another, encoding its result again to check the
 * input.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace Crypto {

std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes from OpenSSL");
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // c is unsigned so that the shift gives an index of 0 to 15: byte 0xA7 becomes "a7".
    for (unsigned char c : raw) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string Sha256(std::string_view data) {
    std::string out(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
           reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    // HMAC writes into room for the largest digest and reports the real size, 32 bytes here, to
    // which the string is then cut.
    std::string out(EVP_MAX_MD_SIZE, '\0');
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(),
         reinterpret_cast<unsigned char*>(out.data()), &size);
    out.resize(size);
    return out;
}

bool SameBytes(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Base64(std::string_view bytes) {
    // EVP_EncodeBlock ends its output with a zero byte, hence the extra one: 5 bytes need 4 * 2 +
    // 1 = 9, and the resize to n = 8 drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(n);
    return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock skips white space and takes padding loosely: only the alphabet passes.
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        // Padding counts only in the last two places, and nothing else may follow it: "TQ=="
        // passes, "T===" and "TQ=A" do not.
        if (c == '=' && i + 2 >= text.size())
            padding++;
        else if (!alphabet || padding)
            return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts padding as zero bytes: "TQ==" gives n = 3, less 2, which leaves the one
    // byte "M".
    out.resize(static_cast<size_t>(n) - padding);
    if (Base64(out) != text) return std::nullopt;  // non-zero bits in the padding
    return out;
}

}  // namespace Crypto
