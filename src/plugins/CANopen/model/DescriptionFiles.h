#pragma once
// Which description a drive's dictionary loads: its stored configuration, else the device
// description that belongs to its firmware text.

#include <functional>
#include <string>

class IObjDictn;
class ISys;

// Lets the user pick a description file, the proposed name given; empty when cancelled.
using TChooseDescription = std::function<std::string(const std::string& proposedName)>;

// "605." + the first seven characters + "-" + the rest + ".xdd" (no second dash when the rest
// begins with one); empty for a firmware text of fewer than seven characters. Characters other
// than letters, digits, '.', '_' and '-' become '_'.
std::string DescriptionFileName(const std::string& firmware);

// Loads configFile when it exists and loads; else the firmware's description from the user's
// and then the installation's description folder (the exact name first, then the first file of
// the same seven characters). False when nothing was loaded.
bool LoadDriveDescription(IObjDictn& dictn, const std::string& configFile, const std::string& firmware);

// As above; when nothing fits a non-empty firmware text, asks (text 3012) whether to assign a
// description file and loads the one the user chooses. False when declined or cancelled.
bool LoadDriveDescription(IObjDictn& dictn, const std::string& configFile, const std::string& firmware,
                          const ISys& sys, const TChooseDescription& choose);
