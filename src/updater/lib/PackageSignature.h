#pragma once
// Signatures of update packages and of the version file: a file "X" comes with "X.sig", the 64-byte
// Ed25519 signature of the SHA-512 digest of the whole file, made with
// the maker's private key (scripts/make-update-package) and checked against
// the public key built into the loader.
#include <cstdint>
#include <string>
#include <string_view>

#include "UpdaterTexts.h"

namespace updater {

inline constexpr size_t kSignatureSize = 64;

// Reads the file behind `fd` from its first byte to its end and checks
// `signature` against `publicKeyPem` (an Ed25519 "PUBLIC KEY" PEM). False
// with the reason in `why` when anything does not match or cannot be read.
bool VerifyPackage(int fd, const std::string& signature, const std::string& publicKeyPem, SReason& why);

// The same for a file held in memory ("Version.ini" with "Version.ini.sig").
bool VerifyData(std::string_view data, const std::string& signature, const std::string& publicKeyPem,
                SReason& why);

// The public key compiled into the loader (build setting KS_UPDATE_PUBLIC_KEY).
const std::string& BuiltInPublicKey();

}  // namespace updater
