/*
 * Builds the about dialog and fills its list with file names and versions. The constructor lays
 * out the widgets and then calls FillModuleList, which gathers paths in a fixed order: the
 * executable, four named libraries, the plug-ins found by CollectFiles, then one entry per
 * firmware prefix from FindNewestFirmware. That method ranks the images of a prefix with
 * IsOlderVersion. The rows are made from the finished path list at the end, so the order of
 * gathering is the order on screen.
 */
#include "TFormAbout.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <set>

#include "KnownFolders.h"
#include "Settings.h"
#include "Version.h"

namespace fs = std::filesystem;

TFormAbout::TFormAbout(QWidget* owner) : QDialog(owner), m_list(new QTreeWidget(this))
{
  setObjectName(QStringLiteral("FormAbout"));
  setWindowTitle(QStringLiteral("Info über Kinetra Studio"));
  resize(384, 449);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
  top->addWidget(icon);
  auto* names = new QVBoxLayout;
  auto* product = new QLabel(QStringLiteral("TERVANI Kinetra Studio"), this);
  product->setObjectName(QStringLiteral("LabelProductName"));
  QFont bold = product->font();
  bold.setBold(true);
  product->setFont(bold);
  auto* version = new QLabel(QStringLiteral("Version 7.0"), this);
  version->setObjectName(QStringLiteral("LabelProductVersion"));
  // The fixed text above stays when the settings hold no version.
  if (!hlp::settings::GetVersion()->empty())
    version->setText(QString::fromStdString(*hlp::settings::GetVersion()));
  names->addWidget(product);
  names->addWidget(version);
  top->addLayout(names, 1);
  layout->addLayout(top);
  auto* comments = new QLabel(
    QStringLiteral("Kinetra Studio ist das Bedien- und Konfigurationsprogramm für die Motion Controller und "
                   "Antriebssysteme von Tervani."),
    this);
  comments->setObjectName(QStringLiteral("LabelComments"));
  comments->setWordWrap(true);
  layout->addWidget(comments);
  auto* rights = new QLabel(QStringLiteral("\u00A9 Tervani. Alle Rechte vorbehalten."), this);
  rights->setWordWrap(true);
  layout->addWidget(rights);
  m_list->setObjectName(QStringLiteral("ListView1"));
  m_list->setRootIsDecorated(false);
  m_list->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Version")});
  m_list->header()->resizeSection(0, 200);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(m_list, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::AcceptRole);
  close->setObjectName(QStringLiteral("ButtonOK"));
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Comes last because it writes into the list that is set up above.
  FillModuleList();
}

// Walks depth first and appends to both lists without clearing them. A folder is recorded, with a
// trailing slash, before its contents. Of the mask just the extension counts: "*.so" and
// "Drive*.so" select the same files.
void TFormAbout::CollectFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& folders,
                              std::vector<std::string>& files)
{
  std::string dir = folder;
  if (dir.empty() || dir.back() != '/')
    dir += '/';
  // The error code keeps a missing folder from throwing; both lists then stay as they were.
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    return;
  folders.push_back(dir);
  const std::string extension = fs::path(mask).extension().string();
  // A directory listing has no defined order, so the entries are copied and sorted to give the
  // same rows every time.
  std::vector<fs::directory_entry> entries;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    entries.push_back(entry);
  std::sort(entries.begin(), entries.end());
  for (const auto& entry : entries)
  {
    // Linked folders are not entered, so a link back to a parent cannot cause endless recursion. A
    // link to a regular file is still listed.
    if (entry.is_directory(ec) && !entry.is_symlink(ec))
      CollectFiles(entry.path().string(), mask, folders, files);
    else if (entry.is_regular_file(ec) && entry.path().extension().string() == extension)
      files.push_back(entry.path().string());
  }
}

// Walks both strings in step and decides at the first difference. With "7.10" and "7.9" the runs
// "10" and "9" meet; two digits against one make "7.10" the newer.
bool TFormAbout::IsOlderVersion(const std::string& a, const std::string& b)
{
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (!digit(a[i]) || !digit(b[j])) {
      if (a[i] != b[j])
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
      continue;
    }
    // A run of digits counts as a number: "0100" is newer than "099".
    size_t endA = i;
    size_t endB = j;
    while (endA < a.size() && digit(a[endA]))
      ++endA;
    while (endB < b.size() && digit(b[endB]))
      ++endB;
    // Leading zeros are skipped, but the last digit stays, so "000" still compares as "0".
    while (i + 1 < endA && a[i] == '0')
      ++i;
    while (j + 1 < endB && b[j] == '0')
      ++j;
    // Without leading zeros the longer run is the larger number. Nothing is converted to an
    // integer, so long runs cannot overflow.
    if (endA - i != endB - j)
      return endA - i < endB - j;
    if (const int order = a.compare(i, endA - i, b, j, endB - j); order != 0)
      return order < 0;
    i = endA;
    j = endB;
  }
  // One string ended first and is the older one: "1.2" comes before "1.2.1".
  if ((i < a.size()) != (j < b.size()))
    return i >= a.size();
  // Equal in value ("099" and "99"): the characters decide, so the choice does not depend on
  // the order of the folder listing.
  return a < b;
}

std::string TFormAbout::FindNewestFirmware(const std::string& folder, const std::string& prefix)
{
  const std::string tail = "-EK-1.bin";
  std::string best;
  bool found = false;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
  {
    const std::string name = entry.path().filename().string();
    // The length test has to come first: it keeps the index and the tail position below within the
    // name. It also demands at least one version character; with an 11-character prefix and the
    // 9-character tail a name needs 22.
    if (name.size() <= prefix.size() + 1 + tail.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name[prefix.size()] != '-' || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    const std::string version = name.substr(prefix.size() + 1, name.size() - prefix.size() - 1 - tail.size());
    // The first match is taken without a comparison, since there is no earlier version to compare
    // it with.
    if (!found || IsOlderVersion(best, version))
      best = version;
    found = true;
  }
  if (!found)
    return prefix + " not found";
  // The folder is joined without a separator, so it must end in one.
  return folder + prefix + "-" + best + tail;
}

void TFormAbout::FillModuleList()
{
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Clearing first lets the list be filled again without doubled rows.
  m_list->clear();
  const std::string install = hlp::settings::GetPaths()->Install;
  std::vector<std::string> files{platform::ExecutablePath()};
  for (const char* name : {"DriveSetup.so", "PortHub.so", "VX5BasicParser.so", "FirmwareLoader.so"})
    files.push_back(install + name);
  std::vector<std::string> folders;
  CollectFiles(install + "Plugin/", "*.so", folders, files);

  const std::string firmware = hlp::settings::GetPaths()->Machine.Firmware;
  // Several images of one prefix collapse into one entry, and the set hands the prefixes over in
  // ascending order.
  std::set<std::string> prefixes;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(firmware, ec))
  {
    const std::string name = entry.path().filename().string();
    if (name.rfind("605.01", 0) == 0 && name.size() >= 11)
      prefixes.insert(name.substr(0, 11));
  }
  // Without a matching image this adds the "not found" text, which then appears as a row like a
  // file name.
  for (const std::string& prefix : prefixes)
    files.push_back(FindNewestFirmware(firmware, prefix));

  for (const std::string& file : files)
  {
    auto* row = new QTreeWidgetItem(m_list);
    row->setText(0, QString::fromStdString(fs::path(file).filename().string()));
    row->setText(1, QString::fromStdString(platform::GetFileVersion(file)));
  }
  QApplication::restoreOverrideCursor();
}
