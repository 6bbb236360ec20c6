#pragma once
// The terminal's one-line command language of one drive: NMT and CiA 402 commands, named
// objects, store and restore, raw telegrams and generic object access. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

class ICANopen;
class IDevice;
class IProt;
class ISys;

struct SCommand
{
  int32_t Node = -1;    // -1: the line names none
  std::string Name;     // upper case
  int32_t Value = 0;
  bool ValueTooLarge = false;  // the value text does not fit 32 bits
  std::string Args;     // letters and digits after the name
};

struct SObjAccess
{
  int32_t Node = 0;
  int32_t Index = 0;
  int32_t SubIndex = 0;
  int32_t Size = 0;  // 1..4 write; 0 signed read, -2 unsigned read, -1 text read
  int64_t Value = 0;
};

struct SCmdTelegram
{
  int32_t Id = 0;
  uint32_t Length = 0;  // 255: remote frame
  uint8_t Data[64] = {};
};

// Results of Execute.
enum eCommandResult : int
{
  eCommandFailed = 0,
  eCommandDone = 1,
  eCommandIgnored = 2,  // not run: declined by the user, or refused with the reason in the answer
  eCommandSent = 3,
};

class CCommandInterpreter
{
public:
  // sys gives the confirmations and texts; null takes the module's GetSys().
  CCommandInterpreter(IDevice* device, ICANopen* canopen, ISys* sys = nullptr);

  int Execute(const std::string& line, std::string& answer, uint32_t& abortCode, std::string& info);
  static void Parse(const char* line, SCommand& command);
  std::string GetObjectName(int index, int subIndex, bool* isText = nullptr);
  bool AccessObject(const SObjAccess& access, std::string& answer, uint32_t& abortCode);
  // False when the data do not fit one telegram.
  static bool ParseTelegram(const std::string& args, SCmdTelegram& telegram);
  static bool ParseObjectArgs(const std::string& args, SObjAccess& access, std::string& valueText);
  // false for a value that is not hexadecimal or longer than 8 digits; an empty text is a read
  // (size 0).
  static bool ParseObjectValue(const std::string& valueText, int64_t& value, int& size);
  static void ParseObjectAddress(const std::string& args, SObjAccess& access);
  // The line as the log may show it: a write to a secret object without its value.
  static std::string MaskSecrets(const std::string& line);

  void SetHook(std::function<void(int)> hook) { Hook = std::move(hook); }

private:
  // The port's protocol object, null when the port has none.
  IProt* PortProtocol();
  // The same, for a command that cannot go without it: throws with the text that says so.
  IProt* Protocol();
  bool Confirm(int textId);
  int ExecuteLine(const std::string& line, std::string& answer, uint32_t& abortCode, std::string& info);
  // A refusal of the drive in the program's language.
  std::string AbortText(uint32_t abortCode);
  std::string FormatNode(int textId, int node) const;
  // A line that is not run: the text (its "%s" the line or command) as the answer.
  int Refuse(int textId, const std::string& what, std::string& answer) const;

  IDevice* Device;    // not owned
  ICANopen* CANopen;  // not owned
  ISys* Sys;          // not owned
  std::function<void(int)> Hook;
};
