#pragma once
// Checks a file name that the user types for a file in a folder: refuses names of existing
// files and names that Windows and Linux cannot both store, enforces or supplies the extension.
// The call returns the error text to show (empty when the name is good): it names the refused
// character, the broken rule or the required extension. It may complete the name.

#include <string>
#include <vector>

#include "FileNames.h"  // FileNameFaultText

class CFileNameValidator
{
public:
  CFileNameValidator(std::string folder, std::string currentName);
  CFileNameValidator(std::string folder, std::string currentName, bool allowSameName);
  CFileNameValidator(std::string folder, std::string currentName, const char* extension);
  CFileNameValidator(std::string folder, std::string currentName, std::string extension);

  std::string operator()(std::string& name) const;

  std::string Folder;
  std::string CurrentName;
  std::string Extension;  // with its dot; empty: any extension
  bool AllowSameName = false;
};

// Copies the user's added files into `folder` + "AddedFiles/": only the checked ones; a second
// file of the same name gets " (2)", " (3)", ... before its extension. Throws on a failed copy.
struct SAddedFile
{
  std::string Path;
  bool Checked = true;
};
void CopyAddedFiles(const std::string& folder, const std::vector<SAddedFile>& files);
