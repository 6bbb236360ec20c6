#pragma once
// The about box: product, version and the file versions of the installed modules and firmware
// images.

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;

class TFormAbout final : public QDialog
{
  Q_OBJECT

public:
  explicit TFormAbout(QWidget* owner);

  void FillModuleList();
  QTreeWidget* GetList() const { return m_list; }

  // Every file below `folder` (recursively) whose extension equals the mask's, case counting.
  static void CollectFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& folders,
                           std::vector<std::string>& files);
  // The newest image "<prefix>-<version>-EK-1.bin" of `folder` by version order of the version
  // part; "<prefix> not found" when there is none.
  static std::string FindNewestFirmware(const std::string& folder, const std::string& prefix);
  // Version order: runs of digits compare as numbers, other characters by their codes.
  static bool IsOlderVersion(const std::string& a, const std::string& b);

private:
  QTreeWidget* m_list;
};
