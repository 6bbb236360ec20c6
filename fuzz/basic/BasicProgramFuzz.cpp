// Arbitrary bytes as an expanded program: loading, the download text and its
// reversal must refuse or succeed, never crash. As a program's own text, its
// includes never bring in a file from outside its folder and the include folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../platform/FuzzTempDir.h"
#include "CBasicProgram.h"
#include "ConvertToNumber.h"

namespace {

// Can stand in no include name: names end at the line's end.
constexpr const char* kSentinel = "KS-OUTSIDE\nSENTINEL";

// The program's folder, the include folder, and beside them an outside folder that a name, a
// "../" or a link could lead to. Made once for the run.
const std::string& ProgramFile() {
  static const std::string file = [] {
    namespace fs = std::filesystem;
    const std::string root = fuzzsupport::TempDir();
    fs::create_directories(root + "/prog");
    fs::create_directories(root + "/Macros");
    fs::create_directories(root + "/outside");
    std::ofstream(root + "/outside/secret.bi") << kSentinel;
    std::ofstream(root + "/Macros/m.bi") << "MACRO = 1\n";
    std::ofstream(root + "/prog/own.bi") << "OWN = 1\n";
    std::ofstream(root + "/prog/main.bas") << "";
    std::error_code ec;
    fs::create_symlink(root + "/outside/secret.bi", root + "/prog/lib.bi", ec);
    fs::create_directory_symlink(root + "/outside", root + "/prog/sub", ec);
    return root + "/prog/main.bas";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CBasicProgram program;
  program.SetLanguageLevel(static_cast<int>(size % 4));
  std::string download;
  try {
    if (program.BuildDownload(text, "fuzz.bas", download)) {
      std::string back;
      program.NormalizeText(download, back);
    } else if (!download.empty() || program.lastError.empty()) {
      __builtin_trap();
    }
  } catch (const EConvertToNumError&) {
    // A "FUNC " or jump field that is no number ends the build by design.
  }
  std::string out;
  try {
    program.NormalizeText(text, out);
  } catch (const EConvertToNumError&) {
  }

  CBasicProgram own;
  own.includeFolder = fuzzsupport::TempDir() + "/Macros/";
  std::vector<SBasicDiagnostic> diagnostics;
  try {
    own.ExpandIncludes(text, ProgramFile(), diagnostics);
  } catch (const std::exception&) {
    // a name the platform cannot convert ends the expansion by design
  }
  if (own.includeText.find(kSentinel) != std::string::npos) __builtin_trap();
  return 0;
}
