#pragma once
// The support file: a ZIP archive with the settings, a dump of the program's registry keys,
// a copy of the user's data folder and whatever the items of plug-ins and the user add.
// Main thread only; failures leave as exceptions.

#include <string>
#include <vector>

#include "IDataExporter.h"

class TDataExporter final : public IDataExporter
{
public:
  // Lists the three built-in items: operating system, general, application data.
  TDataExporter();

  void AddItem(const SExportItem& item) override;
  void RemoveItem(const SExportItem& item) override;
  const std::vector<SExportItem>& GetItems() const { return m_items; }

  // Runs the items, in the given order, into a work folder inside a private temporary folder
  // (an item whose routine already ran is skipped) and packs the folder into `archiveFile`.
  // The work folder is removed afterwards; a failure on the way (a folder at `archiveFile`
  // among them) is thrown and leaves the archive file as it was, with no ".part" file.
  static bool ExportItems(const std::string& archiveFile, const std::vector<SExportItem>& items);

  // The built-in routines; `folder` ends with '/'.
  static void ExportOperatingSystem(const std::string& folder);
  static void ExportGeneral(const std::string& folder);
  static void ExportApplicationData(const std::string& folder);

private:
  std::vector<SExportItem> m_items;
};

// The name a registry value or key gets in the registry dump: "N" before a first character
// that is no ASCII letter, then only ASCII letters and digits. Throws std::invalid_argument
// for an empty name.
std::string MakeXmlName(const std::string& name);

// Settings whose values are secrets (unlock values, keys, passwords): the dump masks them.
bool IsSecretValueName(const std::string& name);
