/*
 * Tests a name against a fixed sequence of naming rules and stops at the first one broken. The
 * yes/no check and the message text both run that same search, so they cannot disagree about a
 * name. Nothing here touches the disk; the answer depends on the name alone.
 */
#include "FileNames.h"

#include <set>
#include <string_view>

#include "StringTable.h"
#include "TextUtil.h"

namespace {

// The messages of the string table, by fault.
constexpr int kTextEmpty = 13200;
constexpr int kTextCharacter = 13201;
constexpr int kTextControlCharacter = 13202;
constexpr int kTextTrailingDot = 13203;
constexpr int kTextTrailingBlank = 13204;
constexpr int kTextDotName = 13205;
constexpr int kTextDeviceName = 13206;
constexpr int kTextTooLong = 13207;

// The part before the first dot: "nul.tar.gz" gives "nul". Without a dot, find returns npos and
// substr yields the whole name.
std::string BaseName(const std::string& name)
{
  return name.substr(0, name.find('.'));
}

// The table's text with its "%s" replaced; the argument is never read as a format.
std::string TextWith(int id, const std::string& arg)
{
  std::string text = platform::LoadString(id);
  const auto pos = text.find("%s");
  if (pos != std::string::npos)
    text.replace(pos, 2, arg);
  return text;
}

}  // namespace

SFileNameFault FindFileNameFault(const std::string& name)
{
  if (name.empty())
    return {eFileNameFault::Empty};
  if (name == "." || name == "..")
    return {eFileNameFault::DotName};
  // size() counts bytes, not letters: in UTF-8, 128 two-byte letters make 256 bytes and are
  // refused.
  if (name.size() > 255)
    return {eFileNameFault::TooLong};
  // Unsigned, because a signed char would make the bytes of non-ASCII letters negative, and the
  // test below would refuse them as control characters.
  for (unsigned char c : name)
  {
    if (c < 32)
      return {eFileNameFault::ControlCharacter};
    if (std::string_view("\"*/:<>?\\|").find(static_cast<char>(c)) != std::string_view::npos)
      return {eFileNameFault::Character, static_cast<char>(c)};
  }
  // back() needs a non-empty name, which the first check ensures.
  if (name.back() == '.')
    return {eFileNameFault::TrailingDot};
  if (name.back() == ' ')
    return {eFileNameFault::TrailingBlank};
  // Windows keeps these device names whatever the extension.
  static const std::set<std::string> reserved = {"con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4",
                                                 "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3",
                                                 "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  // The whole base name must match, in lower case: "Com1.txt" is refused as "com1", while
  // "console" passes.
  if (reserved.count(platform::LowerAscii(BaseName(name))) != 0)
    return {eFileNameFault::DeviceName};
  return {};
}

bool IsPortableFileName(const std::string& name)
{
  return FindFileNameFault(name).Fault == eFileNameFault::None;
}

std::string FileNameFaultText(const std::string& name)
{
  const SFileNameFault fault = FindFileNameFault(name);
  switch (fault.Fault)
  {
    case eFileNameFault::None:
      return {};
    case eFileNameFault::Empty:
      return platform::LoadString(kTextEmpty);
    case eFileNameFault::DotName:
      return TextWith(kTextDotName, name);
    case eFileNameFault::TooLong:
      return platform::LoadString(kTextTooLong);
    case eFileNameFault::ControlCharacter:
      return platform::LoadString(kTextControlCharacter);
    case eFileNameFault::Character:
      return TextWith(kTextCharacter, std::string(1, fault.Character));
    case eFileNameFault::TrailingDot:
      return platform::LoadString(kTextTrailingDot);
    case eFileNameFault::TrailingBlank:
      return platform::LoadString(kTextTrailingBlank);
    case eFileNameFault::DeviceName:
      // Names only the reserved part: for "nul.txt" the message gets "nul".
      return TextWith(kTextDeviceName, BaseName(name));
  }
  return {};
}
