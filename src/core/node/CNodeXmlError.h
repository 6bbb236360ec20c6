#pragma once

#include <stdexcept>
#include <string>

// A node tree file that cannot be read as XML; the text names the file and the parser's reason.
class __attribute__((visibility("default"))) ENodeXmlError : public std::runtime_error
{
public:
  explicit ENodeXmlError(const std::string& text) : std::runtime_error(text) {}
};
