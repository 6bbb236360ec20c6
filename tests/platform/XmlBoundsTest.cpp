// The attribute count before parsing: only attribute values count, in start tags, and the line
// named is the line where the crowded tag starts.
#include <gtest/gtest.h>

#include <string>

#include "XmlBounds.h"

namespace {

using platform::FindCrowdedXmlElement;

TEST(XmlBounds, CountsOnlyAttributeValuesOfStartTags)
{
  const struct
  {
    const char* Case;
    std::string Xml;
    int Line;
  } cases[] = {
    {"three attributes", "<a x='1' y=\"2\" z='3'/>", 1},
    {"two attributes", "<a x='1' y=\"2\"/>", 0},
    {"the line of the tag, not of its last attribute", "<r>\n<ok/>\n<a x='1'\ny='2'\nz='3'/></r>", 3},
    {"quotes of the other kind and '>' inside a value", "<a x='\"\"\"' y=\"'>'\"/>", 0},
    {"quotes in text", "<a>\"\"\" it's '''</a>", 0},
    {"quotes in a comment", "<!-- \"\"\" --><a/>", 0},
    {"quotes in CDATA", "<a><![CDATA[ \"\"\" <b x='1' y='2' z='3'> ]]></a>", 0},
    {"quotes in a declaration", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><a/>", 0},
    {"quotes in a doctype", "<!DOCTYPE a \"1\" \"2\" \"3\"><a/>", 0},
    {"quotes in an end tag", "<a></a \"1\" \"2\" \"3\">", 0},
    {"lines of comments and CDATA are counted", "<!--\n\n--><![CDATA[\n]]>\n<a x='1' y='2' z='3'/>", 5},
    {"a value never closed", "<a x='1 y='2' z='3", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindCrowdedXmlElement(c.Xml, 2), c.Line) << c.Case;
}

// Time linear in the text: 200000 attributes are found in one pass.
TEST(XmlBounds, FindsAHugeElement)
{
  std::string xml = "<root>\n<a";
  for (int i = 0; i < 200000; ++i)
    xml += " a" + std::to_string(i) + "=''";
  xml += "/></root>";
  EXPECT_EQ(FindCrowdedXmlElement(xml, 64), 2);
}

}  // namespace
