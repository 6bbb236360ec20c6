// Reads arbitrary bytes as a node tree file: a load fails with a reason or
// gives a tree that is saved and loaded again to the same tree.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "../platform/FuzzTempDir.h"
#include "CNode.h"

namespace {

bool SameTree(const CNode& a, const CNode& b) {
  if (a.GetName() != b.GetName() || a.GetDispName() != b.GetDispName() ||
      a.GetChildCount() != b.GetChildCount())
    return false;
  for (unsigned i = 0; i < a.GetChildCount(); ++i)
    if (!SameTree(*a.GetChild(i), *b.GetChild(i))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzsupport::CInputScope scope;
  const std::string path = fuzzsupport::TempDir() + "/fuzz.xml";
  fuzzsupport::WriteBytes(path, data, size);

  CNode root("Root");
  if (root.LoadFromFile(path)) {
    const std::string copy = fuzzsupport::TempDir() + "/copy.xml";
    if (!root.SaveToFile(copy)) __builtin_trap();
    CNode again("Root");
    if (!again.LoadFromFile(copy) || !SameTree(root, again)) __builtin_trap();
  } else if (root.GetLastFileError().empty()) {
    __builtin_trap();
  }

  CNode entry("Entry");
  try {
    entry.LoadPropertiesFromFile(path);
  } catch (const std::exception&) {
    // a damaged file or a value the node refuses
  }
  return 0;
}
