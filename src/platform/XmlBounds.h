#pragma once
// Checks of XML text from outside that run before the XML library sees it, where the
// library's own time would grow faster than the text.
#include <cstddef>
#include <string_view>

namespace platform {

// The line of the first element with more than `maxAttributes` attributes; 0 when there is
// none. tinyxml2 compares every attribute of an element with all before it, so one element
// with 200000 attributes takes minutes; this scan is linear. It reads comments, CDATA,
// processing instructions and declarations as tinyxml2 does and leaves every other fault of
// the text to the parser.
int FindCrowdedXmlElement(std::string_view xml, size_t maxAttributes);

}  // namespace platform
