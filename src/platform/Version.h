#pragma once
// The product version, compiled in from the CMake variable KS_VERSION.
//
// A deliverable marks itself with KS_DEFINE_VERSION_EXPORT() in one of its
// own source files: that puts its file version ("7.0.0.0") into an ELF
// section ".ks_version", where GetFileVersion() finds it without loading the
// file, and exports ksGetVersion() for callers that load it anyway.
#include <string>

#include "KsVersion.h"

namespace platform {

// KS_VERSION as given ("7.0.0").
const char* VersionString();
// The four-part file version ("7.0.0.0").
const char* FileVersionString();

// The file version recorded in an ELF file by KS_DEFINE_VERSION_EXPORT();
// empty when the file has none or is no readable ELF file.
std::string GetFileVersion(const std::string& path);

}  // namespace platform

#define KS_DEFINE_VERSION_EXPORT()                                                           \
  __attribute__((used, section(".ks_version"))) static const char ksFileVersionMark[] =     \
      KS_FILE_VERSION_STRING;                                                                \
  extern "C" __attribute__((visibility("default"))) const char* ksGetVersion() {            \
    return KS_VERSION_STRING;                                                                \
  }
