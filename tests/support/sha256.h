// SHA-256 of a byte string, as lower-case hex: the digests of the kept manifests of
// renderings, in the form sha256sum prints.
#pragma once

#include <string>
#include <string_view>

namespace vorlane::testing {

std::string Sha256Hex(std::string_view bytes);

}  // namespace vorlane::testing
