#pragma once

#include <optional>
#include <string>
#include <string_view>

// The few pieces of OpenSSL the service uses, on byte strings.
namespace Crypto {
// `bytes` from the operating system's generator, as lowercase hex; throws when it has none.
std::string RandomHex(size_t bytes);
std::string Sha256(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);
// Takes as long whatever the first differing byte: a secret cannot be guessed by timing.
bool SameBytes(std::string_view a, std::string_view b);
std::string Base64(std::string_view bytes);
// Null unless `text` is canonical padded base64 (RFC 4648) and nothing else.
std::optional<std::string> FromBase64(std::string_view text);
}  // namespace Crypto
