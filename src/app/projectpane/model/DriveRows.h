#pragma once
// What one row of the drive list shows of its drive: the picture, the device-name text with
// its remarks, the node text, and which small buttons the row carries, right to left.

#include <cstdint>
#include <string>
#include <vector>

class CDevice;

// The elements followed by the separator, concatenated, without a trailing separator.
std::string JoinStrings(const std::vector<std::string>& parts, char separator);

// "D (virtuell,Bootloader-Modus)"; the display name alone without remarks.
// deviceMode: 0 application, 1 boot loader, 2 test program.
std::string DriveDeviceNameText(const std::string& dispName, bool virtualPort, int32_t deviceMode);
// "Node 5".
std::string DriveNodeText(int32_t nodeNumber);
// The drive's picture in the pane's collection: the catalogue's picture column; a negative
// one is the generic drive picture 0.
int32_t DrivePictureIndex(int32_t catalogueImage);

enum class eRowButton
{
  Power,
  Offline,
  ProgSeq,
  Error,
  Save,
  More,
};

struct SRowButton
{
  eRowButton Kind;
  int Picture;  // index into the row pictures
  int HintId;   // string table
  bool operator==(const SRowButton&) const = default;
};

struct SDriveRowState
{
  bool Online = false;
  bool PowerStageOn = false;  // the drive's state flag
  int32_t ProgramState = 0;   // the drive's state value: 0 none, 1 running
  bool Fault = false;
  bool Modified = false;
  bool Hot = false;  // under the pointer, or its menu is open
  bool Compact = false;
};

// The buttons in the order they are taken: the first stands at the row's right edge.
std::vector<SRowButton> GetRowButtons(const SDriveRowState& state);
SDriveRowState GetDriveRowState(CDevice& device, bool hot, bool compact);

// The row pictures (20 px) by index, named as the drive list's picture list names them.
inline constexpr const char* kRowPictureNames[] = {
  "herunterfahren", "herunterfahren-aus", "quellcode-play", "quellcode-stop", "fehler",
  "daten-in-beide-richtungen-fehler", "speichern-32-orange", "mehr", "speichern"};
