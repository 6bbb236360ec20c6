/*
 * Turns one typed terminal line into an operation on a drive and an answer text. Execute wraps
 * ExecuteLine, which has Parse split the line and then tries the command name against store and
 * restore groups, NMT commands, controlword commands, named objects, TRANSMIT and the generic
 * object commands, in that order. The own drive is mostly served through its dictionary, NMT and
 * device control objects, other nodes through the port's protocol object. Where a command failed
 * without an answer, Execute supplies the reason.
 */
#include "CCommandInterpreter.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>

#include "CDeviceControl.h"
#include "EObjError.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "INMT.h"
#include "IObjDictn.h"
#include "IPort.h"
#include "IProt.h"
#include "ISys.h"
#include "SObjEntry.h"
#include "SecretObjects.h"

namespace {

const std::string kOk = "OK";
constexpr int kTextBadObjectValue = 14300;
constexpr int kTextAbortOther = 15592;
constexpr int kTextNodeSilent = 15593;
constexpr int kTextNoSuchNode = 15594;
constexpr int kTextSecretWithoutPort = 16302;
constexpr int kTextNoPort = 16303;
constexpr int kTextUnknownCommand = 17400;
constexpr int kTextBadArguments = 17401;
constexpr int kTextNoCommand = 17402;


// A command that needs the port's protocol object while the port has none: it ends the command
// with the text, never an exception out of the terminal.
class ENoProtocol : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// The drive's refusals (SDO abort codes) as the terminal shows them.
struct SAbortReason
{
  uint32_t Code;
  int TextId;
};
constexpr SAbortReason kAbortReasons[] = {
  {0x06020000, 15590},  // object does not exist
  {0x06090011, 15591},  // sub-index does not exist
  {0x06010000, 3015},   {0x06010001, 3015}, {0x06010002, 3015},  // access
  {0x06070010, 3016},   {0x06070012, 3016}, {0x06070013, 3016},  // length
  {0x06090030, 3016},   {0x06090031, 3016}, {0x06090032, 3016}, {0x06090036, 3016},  // range
  {0x05040000, 3017},   // time-out
};
// Sent lowest byte first, 0x65766173 goes out as 73 61 76 65, which are the ASCII letters in
// reading order. CANopen drives store or restore only when they receive this signature.
constexpr int64_t kSaveSignature = 0x65766173;  // "save"
constexpr int64_t kLoadSignature = 0x64616F6C;  // "load"

// Specifier is the CANopen NMT command specifier. It goes to the protocol unchanged for other
// nodes and selects the matching INMT method for the own one.
struct SNmtCommand
{
  const char* Name;
  int Code;
  int Specifier;
  bool AllNodes;
};

constexpr SNmtCommand kNmtCommands[] = {
  {"START", 10, 1, false},  {"STOP", 11, 2, false},       {"PREOP", 12, 128, false},
  {"RESET", 13, 129, false}, {"RESETCOM", 14, 130, false}, {"STARTALL", 15, 1, true},
};

// Code selects the device control method for the own drive; Value is the bare controlword written
// to any other node.
struct SControlwordCommand
{
  const char* Name;
  int Code;
  uint16_t Value;
};

// The values are CiA 402 controlword bits. 15 is operation enabled; 31 adds bit 4, which starts
// homing; 63 adds bits 4 and 5, a new setpoint taken over at once; 127 adds bit 6, which makes the
// target relative. Short and long names for one command carry the same code and value.
constexpr SControlwordCommand kControlwordCommands[] = {
  {"SHUTDOWN", 16, 6},           {"SWITCHON", 17, 7},          {"DISABLE", 18, 0},
  {"QUICKSTOP", 19, 2},          {"DISABLE_OPERATION", 20, 7}, {"DIOP", 20, 7},
  {"ENABLE_OPERATION", 21, 15},  {"ENOP", 21, 15},             {"FAULTRESET", 22, 128},
  {"NEW_SETPOINT_ABS", 23, 63},  {"MA", 23, 63},               {"NEW_SETPOINT_REL", 24, 127},
  {"MR", 24, 127},               {"HOMING_START", 25, 31},     {"HS", 25, 31},
};

struct SObjectCommand
{
  const char* Name;
  int Index;
  int SubIndex;
  // Sizes 1 to 4 write that many bytes, 0 reads a signed number, -2 an unsigned number and -1 a
  // text; AccessObject interprets them.
  int Size;
  int64_t Fixed;  // 0: the line's value
};

// For the own drive the SAVE and RESTORE names are caught earlier by the group maps, so their rows
// here serve other nodes.
constexpr SObjectCommand kObjectCommands[] = {
  {"MODES_OF_OPERATION", 0x6060, 0, 1, 0},
  {"OPMOD", 0x6060, 0, 1, 0},
  {"TARGET_POSITION", 0x607A, 0, 4, 0},
  {"SPOS", 0x607A, 0, 4, 0},
  {"TARGET_VELOCITY", 0x60FF, 0, 4, 0},
  {"V", 0x60FF, 0, 4, 0},
  {"HOMING_METHOD", 0x6098, 0, 1, 0},
  {"HM", 0x6098, 0, 1, 0},
  {"SAVE", 0x1010, 1, 4, kSaveSignature},
  {"SAVE_ALL", 0x1010, 1, 4, kSaveSignature},
  {"SAVE_COM", 0x1010, 2, 4, kSaveSignature},
  {"SAVE_APP", 0x1010, 3, 4, kSaveSignature},
  {"RESTORE", 0x1011, 1, 4, kLoadSignature},
  {"RESTORE_ALL", 0x1011, 1, 4, kLoadSignature},
  {"RESTORE_COM", 0x1011, 2, 4, kLoadSignature},
  {"RESTORE_APP", 0x1011, 3, 4, kLoadSignature},
  {"RESTORE_SAVED", 0x1011, 4, 4, kLoadSignature},
  {"RESTORE_SET_ONE", 0x1011, 5, 4, kLoadSignature},
  {"RESTORE_SET_TWO", 0x1011, 6, 4, kLoadSignature},
  {"GTYP", 0x1008, 0, -1, 0},
  {"VER", 0x100A, 0, -1, 0},
  {"GSER", 0x1018, 4, -2, 0},
  {"GSW", 0x6041, 0, 0, 0},
  {"MODES_OF_OPERATION_DISPLAY", 0x6061, 0, 0, 0},
  {"GOPMOD", 0x6061, 0, 0, 0},
  {"POS", 0x6064, 0, 0, 0},
  {"POSI", 0x6063, 0, 0, 0},
  {"TPOS", 0x6062, 0, 0, 0},
  {"GV", 0x606B, 0, 0, 0},
  {"GN", 0x606C, 0, 0, 0},
  {"GRC", 0x6078, 0, 0, 0},
  {"GMOT", 0x6403, 0, -1, 0},
};

// The group is the sub-index less one: SAVE_COM is group 1 here and sub-index 2 in
// kObjectCommands. A change to one table needs the same change in the other.
const std::map<std::string, int>& StoreGroups()
{
  static const std::map<std::string, int> groups = {{"SAVE", 0}, {"SAVE_ALL", 0}, {"SAVE_COM", 1}, {"SAVE_APP", 2}};
  return groups;
}

const std::map<std::string, int>& RestoreGroups()
{
  static const std::map<std::string, int> groups = {
    {"RESTORE", 0},       {"RESTORE_ALL", 0},     {"RESTORE_COM", 1},     {"RESTORE_APP", 2},
    {"RESTORE_SAVED", 3}, {"RESTORE_SET_ONE", 4}, {"RESTORE_SET_TWO", 5},
  };
  return groups;
}

template <typename T, size_t N>
const T* FindByName(const T (&table)[N], const std::string& name)
{
  // The comparison is case-sensitive, which suits the names in the tables because Parse delivers
  // the typed name in upper case.
  for (const T& row : table)
    if (name == row.Name)
      return &row;
  return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The command word as typed (the parser keeps it in upper case): the name, never its arguments,
// which may hold a value for a secret object.
std::string TypedName(const std::string& line)
{
  // Skips a leading node number and blanks just as Parse does, so both find the same word.
  size_t i = 0;
  while (i < line.size() && !IsLetter(line[i]))
    ++i;
  const size_t begin = i;
  while (i < line.size() && (IsLetter(line[i]) || line[i] == '_'))
    ++i;
  return line.substr(begin, i - begin);
}

// The leading hexadecimal digits of text; 0 when it does not begin with one.
uint32_t LeadingHex(const std::string& text)
{
  uint64_t value = 0;
  for (char c : text) {
    if (!IsHexDigit(c))
      break;
    value = (value << 4) | static_cast<uint64_t>(std::stoi(std::string(1, c), nullptr, 16));
    // Keeps the lowest 32 bits, so a longer number loses its leading digits: "123456789" gives
    // 0x23456789.
    value &= 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(value);
}

// The whole text as hexadecimal; false when a character is not a hex digit or it is empty.
bool WholeHex(const std::string& text, uint64_t& value)
{
  if (text.empty())
    return false;
  value = 0;
  for (char c : text) {
    if (!IsHexDigit(c))
      return false;
    value = (value << 4) | static_cast<uint64_t>(std::stoi(std::string(1, c), nullptr, 16));
    // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
    // Leading zeros do no harm. After a false return, value may hold a partial result.
    if (value > 0xFFFFFFFFu)
      return false;
  }
  return true;
}

bool HexPrefixAt(const std::string& text, size_t pos)
{
  return text.size() >= pos + 2 && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X');
}

// Users write "0x1018": the prefix is not part of the address or value.
std::string StripHexPrefixes(std::string args, bool withValue)
{
  // The positions hold only in this order, since each one counts on the prefix before it being
  // gone. "0x60400x000x0F" becomes "60400x000x0F", then "6040000x0F", then "6040000F".
  if (HexPrefixAt(args, 0))
    args.erase(0, 2);
  if (HexPrefixAt(args, 4))
    args.erase(4, 2);
  if (withValue && HexPrefixAt(args, 6))
    args.erase(6, 2);
  return args;
}

std::string Hex(int value, int digits)
{
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
  return buffer;
}

// The terminal's own accesses stay out of the object log; the log comes back however the
// access ends, also when the drive refuses it with an exception.
class CObjectLogPause
{
public:
  // Pauses must not be nested: the destructor always switches the log on, so the end of an inner
  // pause would also end the outer one.
  explicit CObjectLogPause(ICANopen* canopen) : CANopen(canopen) { CANopen->SetObjectLogging(false); }
  ~CObjectLogPause() { CANopen->SetObjectLogging(true); }
  CObjectLogPause(const CObjectLogPause&) = delete;
  CObjectLogPause& operator=(const CObjectLogPause&) = delete;

private:
  ICANopen* CANopen;
};

}  // namespace

// CCANopen creates this object while it is itself still under construction, so canopen may be
// stored here but not called.
CCommandInterpreter::CCommandInterpreter(IDevice* device, ICANopen* canopen, ISys* sys)
  : Device(device), CANopen(canopen), Sys(sys != nullptr ? sys : &GetSys())
{
}

IProt* CCommandInterpreter::PortProtocol()
{
  // Looked up anew for each use instead of being kept, because the port can replace its protocol
  // object.
  IPort* port = Device->GetPort();
  return port != nullptr ? port->GetProtocol() : nullptr;
}

IProt* CCommandInterpreter::Protocol()
{
  IProt* prot = PortProtocol();
  // Callers can use the result without a null test: the exception leaves ExecuteLine and ends in
  // Execute as a failed command with this text.
  if (prot == nullptr)
    throw ENoProtocol(Sys->LoadText(kTextNoPort));
  return prot;
}

bool CCommandInterpreter::Confirm(int textId)
{
  return Sys->ShowMessage(Sys->LoadText(textId), eMsgConfirmation, eMsgYesNo);
}

void CCommandInterpreter::Parse(const char* line, SCommand& command)
{
  // The line is read as an optional node number, a name and the arguments. "5 sobj 6040 00 0F"
  // gives node 5, name "SOBJ" and arguments "6040000F"; blanks between the parts vanish, so the
  // object commands split their arguments by digit count. Null counts as an empty line.
  command = SCommand{};
  const std::string text = line != nullptr ? line : "";
  size_t i = 0;
  if (!text.empty() && IsDigit(text[0])) {
    int64_t node = 0;
    // The number stops at the largest 32-bit value instead of wrapping, so an overlong node number
    // still ends up above 127 and is refused.
    for (; i < text.size() && IsDigit(text[i]); ++i)
      node = std::min<int64_t>(node * 10 + (text[i] - '0'), std::numeric_limits<int32_t>::max());
    command.Node = static_cast<int32_t>(node);
  }
  while (i < text.size() && !IsLetter(text[i]))
    ++i;
  for (; i < text.size() && (IsLetter(text[i]) || text[i] == '_'); ++i)
    command.Name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  // A minus sign also ends the skipping, otherwise a negative value would lose its sign.
  while (i < text.size() && !IsLetter(text[i]) && !IsDigit(text[i]) && text[i] != '-')
    ++i;
  std::string valueText;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // The arguments end at these characters, so a remark in brackets after the value adds nothing
    // to them.
    if (c == '(' || c == ';' || c == '\\')
      break;
    // Two readings are gathered side by side: valueText for commands with a decimal value, Args
    // for those with hexadecimal digits or text. "V 100 rpm" gives the value 100 and the arguments
    // "100rpm".
    if (c == '-' || IsDigit(c))
      valueText += c;
    if (IsLetter(c) || IsDigit(c))
      command.Args += c;
  }
  // Decimal with an optional leading '-', up to the first character that does not fit.
  size_t j = 0;
  const bool negative = !valueText.empty() && valueText[0] == '-';
  if (negative)
    j = 1;
  int64_t value = 0;
  for (; j < valueText.size() && IsDigit(valueText[j]); ++j) {
    value = value * 10 + (valueText[j] - '0');
    // The limit is one above the largest 32-bit number so that -2147483648 passes, as its sign is
    // applied only afterwards. A positive 2147483648 also passes here and is caught by the range
    // check below.
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) {
      command.ValueTooLarge = true;
      value = 0;
      break;
    }
  }
  if (negative)
    value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    command.ValueTooLarge = true;
    value = 0;
  }
  command.Value = static_cast<int32_t>(value);
}

std::string CCommandInterpreter::GetObjectName(int index, int subIndex, bool* isText)
{
  // Names come from the own drive's dictionary, whichever node the command addresses. For an
  // unknown object isText is left untouched, so the caller has to preset it.
  if (index < 1)
    return {};
  SObjEntry* entry = CANopen->GetObjDictn()->FindObject(index, subIndex);
  if (entry == nullptr)
    return {};
  std::string name = entry->ObjectName;
  if (entry->Name != entry->ObjectName)
    name += " (" + entry->Name + ")";
  if (isText != nullptr)
    *isText = entry->DataType == eObjDataTypeVisibleString;
  return name;
}

bool CCommandInterpreter::AccessObject(const SObjAccess& access, std::string& answer, uint32_t& abortCode)
{
  // Carries out one read or write as access.Size selects. The own node goes through the
  // dictionary, which reports a refusal by throwing EObjError; other nodes go through the
  // protocol, where 0 means success and the abort code comes back by pointer. Both paths end in
  // the same ok, answer and abortCode.
  answer.clear();
  abortCode = 0;
  const bool own = access.Node == Device->GetNodeNumber();
  const bool secretWrite = access.Size >= 1 && access.Size <= 4 && IsSecretObject(access.Index, access.SubIndex);
  IObjDictn* dictn = CANopen->GetObjDictn();
  IProt* prot = nullptr;
  // A plain access to the own node does not need the protocol object here, so prot stays null in
  // that case and must not be used below.
  if (!own || secretWrite) {
    prot = PortProtocol();
    // Without the protocol object the history cannot be switched off: a secret would show there.
    if (prot == nullptr) {
      answer = Sys->LoadText(secretWrite ? kTextSecretWithoutPort : kTextNoPort);
      return false;
    }
  }
  CANopen->SetObjectLogging(false);
  // A secret's value stays out of the port's communication history.
  if (secretWrite)
    prot->WriteHistory(false);
  bool ok = false;
  std::string refusal;  // why the dictionary sent nothing
  try {
    if (access.Size == 0 || access.Size == -2) {
      uint32_t raw = 0;
      if (own) {
        raw = static_cast<uint32_t>(dictn->GetObject(access.Index, access.SubIndex));
        ok = true;
      } else {
        ok = prot->GetObj(access.Node, access.Index, access.SubIndex, &raw, &abortCode) == 0;
      }
      // The size decides how the same 32 bits are shown: 0xFFFFFFFF reads as -1 with size 0 and as
      // 4294967295 with size -2.
      if (ok)
        answer = access.Size == 0 ? std::to_string(static_cast<int32_t>(raw)) : std::to_string(raw);
    } else if (access.Size >= 1 && access.Size <= 4) {
      if (own) {
        dictn->SetObject(access.Index, access.SubIndex, access.Size, access.Value);
        ok = true;
      } else {
        ok = prot->SetObj(access.Node, access.Index, access.SubIndex, static_cast<uint32_t>(access.Value),
                          access.Size, &abortCode) == 0;
      }
      if (ok)
        answer = kOk;
    } else if (access.Size == -1) {
      if (own) {
        answer = dictn->GetObjectText(access.Index, access.SubIndex);
        ok = true;
      } else {
        ok = prot->GetStrObj(access.Node, access.Index, access.SubIndex, answer, &abortCode) == 0;
      }
    }
  } catch (const EObjError& error) {
    abortCode = error.AbortCode;
    ok = false;
    // A value the object cannot carry: refused before it was sent, not left unanswered.
    if (error.HasRange)
      refusal = dictn->GetErrorText(error);
  }
  if (secretWrite)
    prot->WriteHistory(true);
  CANopen->SetObjectLogging(true);
  // Placed after history and log are back on, because AbortText throws when the port has no
  // protocol object and the code is not in its table. An abort code takes precedence over the
  // dictionary's own refusal. If neither exists the answer stays empty, and Execute reports a
  // silent node.
  if (abortCode != 0)
    answer = AbortText(abortCode);
  else if (!ok)
    answer = refusal;
  return ok;
}

bool CCommandInterpreter::ParseTelegram(const std::string& args, SCmdTelegram& telegram)
{
  telegram = SCmdTelegram{};
  // The identifier always takes the first three characters, so a short one needs leading zeros:
  // "0802F" is identifier 0x080 with the data byte 2F.
  telegram.Id = static_cast<int32_t>(LeadingHex(args.substr(0, 3)));
  const std::string data = args.size() > 3 ? args.substr(3) : std::string();
  std::string head = data.substr(0, 7);
  for (char& c : head)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (head == "REQUEST") {
    // 255 is no byte count but the mark for a request without data; ExecuteLine passes a null data
    // pointer for it.
    telegram.Length = 255;
    return true;
  }
  // Two digits make a byte, and a single digit at the end counts as one too: "2F1" gives the two
  // bytes 2F and 01. More bytes than Data can hold are refused rather than cut off.
  const size_t pairs = (data.size() + 1) / 2;
  if (pairs > sizeof telegram.Data)
    return false;
  for (size_t i = 0; i < pairs; ++i)
    telegram.Data[i] = static_cast<uint8_t>(LeadingHex(data.substr(2 * i, 2)));
  telegram.Length = static_cast<uint32_t>(pairs);
  return true;
}

bool CCommandInterpreter::ParseObjectArgs(const std::string& rawArgs, SObjAccess& access, std::string& valueText)
{
  // Fills everything in access but the node, which remains the caller's business. Index and
  // sub-index need their full four and two digits: "6040000F" splits into 0x6040, 0x00 and the
  // value text "0F", while "6040" alone is refused.
  access.Index = access.SubIndex = access.Size = 0;
  access.Value = 0;
  valueText.clear();
  const std::string args = StripHexPrefixes(rawArgs, true);
  uint64_t index = 0;
  uint64_t subIndex = 0;
  if (args.size() < 4 || !WholeHex(args.substr(0, 4), index))
    return false;
  if (args.size() < 6 || !WholeHex(args.substr(4, 2), subIndex))
    return false;
  access.Index = static_cast<int32_t>(index);
  access.SubIndex = static_cast<int32_t>(subIndex);
  valueText = args.substr(6);
  return true;
}

bool CCommandInterpreter::ParseObjectValue(const std::string& valueText, int64_t& value, int& size)
{
  value = 0;
  size = 0;
  // Size 0 makes AccessObject read, so SOBJ without a value shows the object instead of writing
  // it.
  if (valueText.empty())
    return true;  // no value: a read
  uint64_t raw = 0;
  // Up to 0xFFFFFFFF; the width as written gives the size (an odd digit counts as a byte).
  if (valueText.size() > 8 || !WholeHex(valueText, raw))
    return false;
  value = static_cast<int64_t>(raw);
  // Leading zeros count, since they set the width of the write: "0F" writes one byte, "000F" two
  // and "0000000F" four, all with the value 15. The limit of eight digits keeps the size within
  // the four bytes AccessObject can write.
  size = static_cast<int>((valueText.size() + 1) / 2);
  return true;
}

void CCommandInterpreter::ParseObjectAddress(const std::string& rawArgs, SObjAccess& access)
{
  // More lenient than ParseObjectArgs, as it only serves reads: "6041" alone means sub-index 0,
  // and so does "60411", because a sub-index counts only with both digits. Fewer than four digits
  // leave the index at 0.
  const std::string args = StripHexPrefixes(rawArgs, false);
  access.Index = access.SubIndex = access.Size = 0;
  access.Value = 0;
  if (args.size() > 3)
    access.Index = static_cast<int32_t>(LeadingHex(args.substr(0, 4)));
  if (args.size() > 5)
    access.SubIndex = static_cast<int32_t>(LeadingHex(args.substr(4, 2)));
}

std::string CCommandInterpreter::MaskSecrets(const std::string& line)
{
  SCommand command;
  Parse(line.c_str(), command);
  // These are the two generic commands that carry a value to write. Any other line, and one whose
  // address cannot be parsed, comes back as typed.
  if (command.Name != "SOBJ" && command.Name != "SLOBJ")
    return line;
  SObjAccess access;
  std::string valueText;
  if (!ParseObjectArgs(command.Args, access, valueText) || !IsSecretObject(access.Index, access.SubIndex))
    return line;
  // The line is put together again from its parsed parts instead of being edited, so nothing typed
  // after the address survives. The node appears only when the user gave one.
  std::string masked = command.Node >= 0 ? std::to_string(command.Node) + " " : std::string();
  return masked + command.Name + " " + Hex(access.Index, 4) + " " + Hex(access.SubIndex, 2) + " " + kMaskedValue;
}

std::string CCommandInterpreter::AbortText(uint32_t abortCode)
{
  // Codes from the table have a text of their own. For the rest the general text is loaded and its
  // two "%s" are filled in turn with the eight-digit code and the protocol's message; a
  // placeholder missing from the text is skipped. That path needs the protocol object and throws
  // ENoProtocol without it.
  for (const SAbortReason& reason : kAbortReasons)
    if (reason.Code == abortCode)
      return Sys->LoadText(reason.TextId);
  char code[16];
  std::snprintf(code, sizeof code, "%08X", unsigned(abortCode));
  std::string text = Sys->LoadText(kTextAbortOther);
  for (const std::string& part : {std::string(code), Protocol()->GetAbortMessage(abortCode)})
    if (const size_t at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, part);
  return text;
}

int CCommandInterpreter::Execute(const std::string& line, std::string& answer, uint32_t& abortCode,
                                 std::string& info)
{
  int result = eCommandFailed;
  try {
    result = ExecuteLine(line, answer, abortCode, info);
  } catch (const ENoProtocol& error) {
    // Thrown before a command could reach the bus, so an abort code or object name set so far no
    // longer applies and is cleared.
    answer = error.what();
    abortCode = 0;
    info.clear();
    return eCommandFailed;
  }
  // A failure always says why: a refusal of the drive in its words, otherwise no answer came.
  if (result == eCommandFailed && answer.empty() && abortCode != 0) {
    answer = AbortText(abortCode);
  } else if (result == eCommandFailed && answer.empty()) {
    SCommand command;
    Parse(line.c_str(), command);
    // No answer and no abort code means that the drive did not reply. The line is parsed again
    // because ExecuteLine does not hand back the node it addressed.
    answer = FormatNode(kTextNodeSilent, command.Node == -1 ? Device->GetNodeNumber() : command.Node);
  }
  return result;
}

int CCommandInterpreter::Refuse(int textId, const std::string& what, std::string& answer) const
{
  answer = Sys->LoadText(textId);
  if (const size_t at = answer.find("%s"); at != std::string::npos)
    answer.replace(at, 2, what);
  // Ignored, not failed: the line was never carried out, and Execute adds its own reasons to
  // failures only.
  return eCommandIgnored;
}

std::string CCommandInterpreter::FormatNode(int textId, int node) const
{
  std::string text = Sys->LoadText(textId);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, std::to_string(node));
  return text;
}

int CCommandInterpreter::ExecuteLine(const std::string& line, std::string& answer, uint32_t& abortCode,
                                     std::string& info)
{
  answer.clear();
  info.clear();
  abortCode = 0;
  SCommand command;
  Parse(line.c_str(), command);
  // CANopen nodes are 1 to 127: a higher number reaches no drive, and the user is told so.
  if (command.Node > 127) {
    answer = FormatNode(kTextNoSuchNode, command.Node);
    return eCommandFailed;
  }
  const int own = Device->GetNodeNumber();
  // A line without a number is meant for the own drive, and so is one that names the own node;
  // both take the same path from here.
  const int node = command.Node == -1 ? own : command.Node;
  IObjDictn* dictn = CANopen->GetObjDictn();

  auto storeOrRestore = [&](int textId, bool store, int group) -> int {
    // Declining the question ends the command before anything is sent, with an empty answer.
    if (!Confirm(textId))
      return eCommandIgnored;
    bool ok = false;
    try {
      // Its scope is the try block, so the log is already back on when the handler below runs.
      const CObjectLogPause quiet(CANopen);
      ok = store ? dictn->StoreParameters(group) : dictn->RestoreParameters(group);
    } catch (const EObjError& error) {
      abortCode = error.AbortCode;
      if (abortCode != 0)
        answer = AbortText(abortCode);
      return eCommandFailed;
    }
    if (!ok)
      return eCommandFailed;
    answer = kOk;
    return eCommandDone;
  };

  if (node == own) {
    if (auto it = StoreGroups().find(command.Name); it != StoreGroups().end())
      return storeOrRestore(3024, true, it->second);
    if (auto it = RestoreGroups().find(command.Name); it != RestoreGroups().end())
      return storeOrRestore(3025, false, it->second);
  }

  if (const SNmtCommand* nmt = FindByName(kNmtCommands, command.Name)) {
    if (nmt->AllNodes) {
      // In CANopen an NMT command to node 0 reaches all nodes, so a node number typed in front of
      // STARTALL has no effect.
      Protocol()->NMTCommand(0, nmt->Specifier);
    } else if (node == own) {
      INMT* service = CANopen->GetNMT();
      switch (nmt->Specifier) {
        case 1: service->Start(); break;
        case 2: service->Stop(); break;
        case 128: service->EnterPreOperational(); break;
        case 129: service->ResetNode(); break;
        case 130: service->ResetCommunication(); break;
        default: break;
      }
    } else {
      Protocol()->NMTCommand(node, nmt->Specifier);
    }
    // NMT commands are not confirmed by the drives, so the result says sent rather than done.
    return eCommandSent;
  }

  if (const SControlwordCommand* cw = FindByName(kControlwordCommands, command.Name)) {
    if (node == own) {
      // The own drive's controlword goes through its device control alone, once: a second write
      // of the bare value after it would drop bits the drive holds (a halt) and show the device
      // control a controlword that is no longer the drive's.
      CDeviceControl* control = CANopen->GetCDeviceControl();
      const CObjectLogPause quiet(CANopen);
      bool ok = false;
      switch (cw->Code) {
        case 16: ok = control->Shutdown(); break;
        case 17: ok = control->SwitchOn(); break;
        case 18: ok = control->DisableVoltage(); break;
        case 19: ok = control->QuickStop(); break;
        case 20: ok = control->DisableOperation(); break;
        case 21: ok = control->EnableOperation(); break;
        case 22: ok = control->FaultReset(); break;
        // Setpoint and homing codes, 23 to 25, have no method of their own and pass their
        // controlword value to WriteCommand.
        default: ok = control->WriteCommand(cw->Value); break;
      }
      if (!ok) {
        // The control methods return only success or failure, so the abort code is fetched
        // separately; Execute then turns it into text.
        abortCode = control->GetLastAbortCode();
        return eCommandFailed;
      }
    } else if (Protocol()->SetObj(node, 0x6040, 0, cw->Value, 2, &abortCode) != 0) {
      return eCommandFailed;
    }
    answer = kOk;
    info = GetObjectName(0x6040, 0);
    return eCommandDone;
  }

  if (const SObjectCommand* obj = FindByName(kObjectCommands, command.Name)) {
    // Parse leaves the value at 0 when the number does not fit, and without this test that 0 would
    // be written as a target or mode. Reads and the fixed signatures do not use the line's value,
    // so they pass.
    if (obj->Fixed == 0 && obj->Size > 0 && command.ValueTooLarge)
      return Refuse(kTextBadArguments, command.Name, answer);
    // A row with a signature sends that and ignores what was typed; the others take the decimal
    // value of the line. For rows that read, AccessObject does not use the value.
    const SObjAccess access{node, obj->Index, obj->SubIndex, obj->Size,
                            obj->Fixed != 0 ? obj->Fixed : static_cast<int64_t>(command.Value)};
    info = GetObjectName(obj->Index, obj->SubIndex);
    return AccessObject(access, answer, abortCode) ? eCommandDone : eCommandFailed;
  }

  if (command.Name == "TRANSMIT") {
    SCmdTelegram telegram;
    if (!ParseTelegram(command.Args, telegram))
      return Refuse(kTextBadArguments, command.Name, answer);
    Protocol()->SendTelegram(telegram.Id, telegram.Length == 255 ? nullptr : telegram.Data, telegram.Length);
    // Called after sending, with the identifier, so that CCANopen can wait for the reply and log
    // it. CCANopen's destructor clears the hook, hence the test.
    if (Hook)
      Hook(telegram.Id);
    return eCommandSent;
  }

  const bool generic = command.Name == "SOBJ" || command.Name == "GOBJ" || command.Name == "GLOBJ" ||
                       command.Name == "SLOBJ";
  // A line the language does not know is said so, not passed over without a word.
  if (!generic)
    return command.Name.empty() ? Refuse(kTextNoCommand, {}, answer) : Refuse(kTextUnknownCommand, TypedName(line), answer);
  // Node 0 is the address of all nodes and has no object dictionary of its own, so object access
  // needs a real node number.
  if (node <= 0)
    return Refuse(kTextBadArguments, command.Name, answer);

  SObjAccess access;
  access.Node = node;
  std::string valueText;
  if (command.Name == "SOBJ") {
    if (!ParseObjectArgs(command.Args, access, valueText))
      return Refuse(kTextBadArguments, command.Name, answer);
    int size = 0;
    if (!ParseObjectValue(valueText, access.Value, size)) {
      // A value that cannot be written is refused; turning it into a read would report a
      // write that never happened as done.
      answer = Sys->LoadText(kTextBadObjectValue);
      return eCommandFailed;
    }
    access.Size = size;
    access.Node = node;
    info = GetObjectName(access.Index, access.SubIndex);
    return AccessObject(access, answer, abortCode) ? eCommandDone : eCommandFailed;
  }
  if (command.Name == "GOBJ" || command.Name == "GLOBJ") {
    ParseObjectAddress(command.Args, access);
    access.Node = node;
    bool isText = false;
    info = GetObjectName(access.Index, access.SubIndex, &isText);
    // A text object is recognised by its type in the own dictionary, also when another node is
    // asked. If it is unknown there, GOBJ reads it as a number, and GLOBJ is the way to force a
    // text read.
    access.Size = (command.Name == "GLOBJ" || isText) ? -1 : 0;
    return AccessObject(access, answer, abortCode) ? eCommandDone : eCommandFailed;
  }
  // SLOBJ
  if (!ParseObjectArgs(command.Args, access, valueText))
    return Refuse(kTextBadArguments, command.Name, answer);
  if (node == own) {
    // The dictionary reports a refused text by throwing, so the abort code is taken from the
    // exception; with code 0 the answer stays empty for Execute to fill in.
    try {
      const CObjectLogPause quiet(CANopen);
      dictn->SetObjectText(access.Index, access.SubIndex, valueText);
    } catch (const EObjError& error) {
      abortCode = error.AbortCode;
      if (abortCode != 0)
        answer = AbortText(abortCode);
      return eCommandFailed;
    }
    answer = kOk;
    info = GetObjectName(access.Index, access.SubIndex);
    return eCommandDone;
  }
  const int r = Protocol()->SetStrObj(node, access.Index, access.SubIndex, valueText, &abortCode);
  if (r == 0) {
    answer = kOk;
    info = GetObjectName(access.Index, access.SubIndex);
    return eCommandDone;
  }
  if (r == -3) {
    answer = AbortText(abortCode);
    return eCommandFailed;
  }
  return eCommandIgnored;
}
