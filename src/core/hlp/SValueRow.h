#pragma once
// One row of a read-only "name value unit" list: the configuration model fills them, the value
// list frame shows them.

#include <string>

struct SValueRow {
  std::string Name;
  std::string Value;
  std::string Unit;  // may be empty
};
