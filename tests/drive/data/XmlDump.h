#pragma once
// Every element of an XML file, depth first, as "tag attr=value attr=value" lines with leading
// blanks for the depth: one string to compare a written file with.

#include <tinyxml2.h>

#include <string>

inline void DumpElement(const tinyxml2::XMLElement* e, int depth, std::string& out)
{
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + e->Name();
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
    out += std::string(" ") + a->Name() + "=" + a->Value();
  out += "\n";
  for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    DumpElement(c, depth + 1, out);
}

inline std::string DumpXmlFile(const std::string& file)
{
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
    return "<unreadable>";
  std::string out;
  DumpElement(doc.RootElement(), 0, out);
  return out;
}
