/*
 * Lets the user add or edit one network connection and keeps it as a named profile. The
 * constructor fills the type list, looks for the profile the caption belongs to and preselects its
 * type. Types and the combo box share one index, through which the handlers look up the chosen
 * type. A type change refills the address field from Profile; OK tries the type's library, builds
 * the name from type and address, and writes the file. Profile takes new values only when OK
 * succeeds, while InitialName keeps the name the connection had on opening.
 */
#include "TFormNetPortEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "HandlerGuard.h"
#include "IPortManager.h"
#include "PortFailureText.h"
#include "ISys.h"
#include "Settings.h"

namespace {

constexpr int kTextCannotLoad = 1070;
constexpr int kTextExists = 1071;
constexpr int kTextNotSaved = 14301;
constexpr int kTextUnusedProfiles = 17200;

// Only the first "%s" is replaced; a text without one comes back unchanged and the value is
// dropped. "File %s missing" with "a.xml" is cut at position 5 and gives "File a.xml missing".
std::string FormatText(const std::string& format, const std::string& value)
{
  const size_t at = format.find("%s");
  return at == std::string::npos ? format : format.substr(0, at) + value + format.substr(at + 2);
}

}  // namespace

bool ProfileNameExists(const std::string& name) { return CConnectionProfiles("").HasProfileName(name); }

TFormNetPortEditor::TFormNetPortEditor(QWidget* owner, IPortManager* portManager, const std::string& portCaption)
  : QDialog(owner),
    ComboBoxNetType(new QComboBox(this)),
    LabelNetId(new QLabel(this)),
    EditNetId(new QLineEdit(this)),
    ButtonOk(new QPushButton(QStringLiteral("OK"), this)),
    ButtonCancel(new QPushButton(QStringLiteral("Abbrechen"), this)),
    LabelFaults(new QLabel(this)),
    PortManager(portManager)
{
  setObjectName("FormNetPortEditor");
  setWindowTitle(QStringLiteral("Netzwerkverbindung einstellen"));
  ComboBoxNetType->setObjectName("ComboBoxNetType");
  LabelNetId->setObjectName("LabelNetId");
  EditNetId->setObjectName("EditNetId");
  ButtonOk->setObjectName("ButtonOk");
  ButtonCancel->setObjectName("ButtonCancel");
  LabelFaults->setObjectName("LabelFaults");
  LabelFaults->setWordWrap(true);
  LabelFaults->setStyleSheet(QStringLiteral("color: #C00000"));
  LabelFaults->hide();

  auto* labelType = new QLabel(QStringLiteral("Verbindungsart"), this);
  labelType->setBuddy(ComboBoxNetType);
  LabelNetId->setBuddy(EditNetId);
  // 200 px designed at the standard font.
  const int width = fontMetrics().averageCharWidth() * 26;
  ComboBoxNetType->setMinimumWidth(width);
  EditNetId->setMinimumWidth(width);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  auto* main = new QVBoxLayout(this);
  main->setSpacing(5);
  main->addWidget(labelType);
  main->addWidget(ComboBoxNetType);
  main->addSpacing(7);
  main->addWidget(LabelNetId);
  main->addWidget(EditNetId);
  main->addSpacing(7);
  main->addWidget(LabelFaults);
  main->addStretch(1);
  main->addSpacing(12);
  main->addLayout(buttons);

  ButtonOk->setDefault(true);
  // Without auto-default, Enter still means OK while the Cancel button has the focus.
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOk, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonOkClick(); }); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ComboBoxNetType, &QComboBox::currentIndexChanged, this, [this] { ComboBoxNetTypeChange(); });

  const int count = FillNetTypes();
  // With no types the constructor stops here: nothing is selected, and OK then closes the dialog
  // without storing anything.
  if (count < 1) {
    LabelNetId->clear();
    return;
  }
  // Connections of the file that are not used say why here: the one being edited may be one.
  std::vector<SConnectionProfile> profiles;
  std::vector<std::string> faults;
  CConnectionProfiles("").ReadConnectionProfiles(profiles, &faults);
  if (!faults.empty()) {
    std::string lines;
    for (const std::string& fault : faults)
      lines += (lines.empty() ? "" : "\n") + fault;
    LabelFaults->setText(QString::fromStdString(FormatText(LoadText(kTextUnusedProfiles), lines)));
    LabelFaults->show();
  }
  if (!portCaption.empty()) {
    for (const SConnectionProfile& p : profiles) {
      // The port's caption ends with the connection's name, which occurs nowhere earlier in it.
      const size_t at = p.Name.empty() ? std::string::npos : portCaption.find(p.Name);
      // The rest of the caption from the match on must equal the name. In a caption "NET Foo 12"
      // the name "Foo 1" is found at 4, but the rest "Foo 12" differs and it is passed over; "Foo
      // 12" fits.
      if (at != std::string::npos && portCaption.compare(at, std::string::npos, p.Name) == 0) {
        Profile = p;
        InitialName = p.Name;
        // This text lasts only if no type is matched below; otherwise ComboBoxNetTypeChange sets
        // the field again.
        EditNetId->setText(QString::fromStdString(p.NetId));
        break;
      }
    }
    int index = -1;
    // The first type whose display name occurs in the caption wins. If none does, index stays -1
    // and nothing is selected.
    for (size_t i = 0; i < Types.size() && index < 0; ++i)
      if (portCaption.find(Types[i].DispName) != std::string::npos)
        index = static_cast<int>(i);
    const QSignalBlocker blocker(ComboBoxNetType);
    ComboBoxNetType->setCurrentIndex(index);
  } else {
    const QSignalBlocker blocker(ComboBoxNetType);
    ComboBoxNetType->setCurrentIndex(0);
  }
  // Called directly because the blockers above swallow the change signal, and because index 0 is
  // already current after filling, so setting it again would signal nothing.
  ComboBoxNetTypeChange();
}

TFormNetPortEditor::~TFormNetPortEditor() = default;

// Gives the number of types offered, 0 when the interface file cannot be loaded.
int TFormNetPortEditor::FillNetTypes()
{
  CConnectionProfiles profiles("");
  if (profiles.LoadInterfaceFile(hlp::settings::GetPaths()->Plugin.Interface + "Interface.xml")) {
    for (const std::string& name : profiles.GetNetInterfaces()) {
      Types.push_back(profiles.GetNetType(name));
      // Qt selects the first item added to an empty box; unblocked, that would run
      // ComboBoxNetTypeChange before the profile is known.
      const QSignalBlocker blocker(ComboBoxNetType);
      ComboBoxNetType->addItem(QString::fromStdString(Types.back().DispName));
    }
  }
  return ComboBoxNetType->count();
}

void TFormNetPortEditor::ComboBoxNetTypeChange()
{
  const int index = ComboBoxNetType->currentIndex();
  if (index < 0 || static_cast<size_t>(index) >= Types.size())
    return;
  const SNetType& type = Types[static_cast<size_t>(index)];
  ComboBoxNetType->setToolTip(QString::fromStdString(type.Description));
  LabelNetId->setText(QString::fromStdString(type.NetId));
  // The stored address belongs to one interface only, so any other type starts with an empty
  // field. Going back to the stored type brings back the stored address, not one typed meanwhile.
  EditNetId->setText(type.Interface == Profile.InterfaceName ? QString::fromStdString(Profile.NetId) : QString());
}

void TFormNetPortEditor::ButtonOkClick()
{
  const int index = ComboBoxNetType->currentIndex();
  if (index < 0 || static_cast<size_t>(index) >= Types.size()) {
    accept();
    return;
  }
  const SNetType& type = Types[static_cast<size_t>(index)];
  // The listing proves that the type's library (and its driver) loads.
  std::vector<PortInfo> ports;
  if (!PortManager || PortManager->EnumeratePorts(portmanager::eIntfNET, type.Interface, &ports) != 0) {
    std::string text = FormatText(LoadText(kTextCannotLoad), type.DispName);
    const std::string reason = PortFailureText(PortManager);
    if (!reason.empty())
      text += "\n" + reason;
    GetSys().ShowMessage(text, eMsgError, eMsgOk);
    return;
  }
  // Starting from a copy of Profile keeps whatever the dialog does not edit, and leaves Profile as
  // it was if a check or the write fails.
  SConnectionProfile profile = Profile;
  profile.InterfaceName = type.Interface;
  profile.NetId = EditNetId->text().toStdString();
  profile.Name = type.DispName + " " + profile.NetId;
  // The name is made of type and address, such as "Foo" and "12" giving "Foo 12", so an equal name
  // means there is nothing to store. This must come before the duplicate check, which would find
  // the connection's own entry. For a new connection InitialName is empty and never equal, as the
  // name holds at least the space.
  if (profile.Name == InitialName) {
    Profile = profile;
    accept();
    return;
  }
  if (ProfileNameExists(profile.Name)) {
    GetSys().ShowMessage(LoadText(kTextExists), eMsgError, eMsgOk);
    return;
  }
  CConnectionProfiles file("");
  // InitialName tells which entry is being edited; it is empty for a new connection.
  if (!file.WriteProfile(InitialName, profile)) {
    // Nothing was stored: say so and why, and leave the input for another try or Cancel.
    std::string text = FormatText(LoadText(kTextNotSaved), file.GetFilePath());
    if (!file.GetLastError().empty())
      text += "\n" + file.GetLastError();
    GetSys().ShowMessage(text, eMsgError, eMsgOk);
    return;
  }
  Profile = profile;
  accept();
}

bool TFormNetPortEditor::DeleteConnection()
{
  return CConnectionProfiles("").DeleteProfile(Profile.Name);
}
