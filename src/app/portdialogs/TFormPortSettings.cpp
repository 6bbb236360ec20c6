/*
 * Moves a project port to another physical port and changes its bit rate, both started by OK.
 * ButtonOkClick rebinds the port first if needed, then compares the chosen rate with the port's.
 * With no drive online SwitchPortRate alone reopens the port; otherwise ChangeDeviceBaudrates
 * switches the drives and, on CAN, the port after them. Opening the port and the LSS call run in
 * RunBackgroundStep, while the port node, widgets and messages are handled on the window's thread.
 * After a failed rate change the dialog stays open and the rate box shows the port's rate again.
 */
#include "TFormPortSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

#include "CBackgroundStep.h"
#include "CDevice.h"
#include "CNodePort.h"
#include "CPortChoice.h"
#include "CPortStepLock.h"
#include "HandlerGuard.h"
#include "IControllerPlugin.h"
#include "IPortManager.h"
#include "ISys.h"
#include "PortErrorText.h"
#include "PortFailureText.h"
#include "Settings.h"
#include "TBaudrateSelector.h"
#include "TComboVector.h"
#include "TNodeExplorerWin.h"
#include "WaitCursor.h"

namespace {

constexpr int kTextCouldNotOpen = 1023;
constexpr int kTextConfirmBusRate = 1110;
constexpr int kTextNoRateOnNetwork = 1111;
constexpr int kTextCannotOpenPort = 1580;
constexpr int kTextRateRefused = 1581;
constexpr int kTextNotSetBack = 14302;
constexpr int kTextReopenFailedOldRate = 16202;
constexpr int kTextReopenFailedClosed = 16203;
constexpr int kTextDrivesAtRatePortClosed = 16204;
constexpr int kTextBitPerSecond = 1601;
constexpr int kTextKiloBitPerSecond = 1602;

// Replaces the first "%s" only; a text without one is returned as it is.
std::string FillIn(std::string text, const std::string& value)
{
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

// Whole thousands are shown in the larger unit: 500000 leaves no remainder and gives "500" with
// the kilobit text, while 115200 leaves 200 and is written out in full with the bit text.
std::string RateText(unsigned rate)
{
  return rate % 1000 == 0 ? std::to_string(rate / 1000) + " " + LoadText(kTextKiloBitPerSecond)
                          : std::to_string(rate) + " " + LoadText(kTextBitPerSecond);
}

// Line breaks go between the entries only, so an empty list gives an empty text and a single entry
// stays as it is.
std::string JoinLines(const std::vector<std::string>& lines)
{
  std::string out;
  for (const std::string& line : lines)
    out += (out.empty() ? "" : "\n") + line;
  return out;
}

}  // namespace

// The initializers rely on the order of declaration in the header: StackPanelBaudrate must exist
// before the rate box and label that take it as parent, and PortManager must be set before
// NodeFinder is built from it.
TFormPortSettings::TFormPortSettings(QWidget* owner, TNodeExplorerWin* nodeExplorer, CNodePort* port)
  : QDialog(owner),
    ButtonOk(new QPushButton(QStringLiteral("OK"), this)),
    ButtonCancel(new QPushButton(QStringLiteral("Abbrechen"), this)),
    ComboBoxPort(new QComboBox(this)),
    ButtonRefreshPorts(new QToolButton(this)),
    LinkLabelHelpPort(new QLabel(QStringLiteral("<a href=\"#\">Der gewünschte Port ist nicht aufgelistet</a>"), this)),
    StackPanelBaudrate(new QWidget(this)),
    ComboBoxBaudrate(new QComboBox(StackPanelBaudrate)),
    LabelBaud(new QLabel(StackPanelBaudrate)),
    NodeExplorer(nodeExplorer),
    PortManager(nodeExplorer ? nodeExplorer->PortManager : nullptr),
    NodeFinder(PortManager, nullptr, nullptr, nullptr),
    Port(port)
{
  setObjectName("FormPortSettings");
  setWindowTitle(QStringLiteral("Porteigenschaften"));
  ButtonOk->setObjectName("ButtonOk");
  ButtonCancel->setObjectName("ButtonCancel");
  ComboBoxPort->setObjectName("ComboBoxPort");
  ButtonRefreshPorts->setObjectName("ButtonRefreshPorts");
  LinkLabelHelpPort->setObjectName("LinkLabelHelpPort");
  StackPanelBaudrate->setObjectName("StackPanelBaudrate");
  ComboBoxBaudrate->setObjectName("ComboBoxBaudrate");
  LabelBaud->setObjectName("LabelBaud");

  auto* labelPort = new QLabel(QStringLiteral("Verwendeter Port"), this);
  labelPort->setBuddy(ComboBoxPort);
  ButtonRefreshPorts->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  ButtonRefreshPorts->setToolTip(QStringLiteral("Aktualisieren"));
  ButtonRefreshPorts->setFocusPolicy(Qt::StrongFocus);
  // 400 px designed at the standard font; grows with it.
  ComboBoxPort->setMinimumWidth(fontMetrics().averageCharWidth() * 52);
  ComboBoxBaudrate->setMinimumWidth(fontMetrics().averageCharWidth() * 20);

  auto* selPort = new QHBoxLayout;
  selPort->setSpacing(5);
  selPort->addWidget(ComboBoxPort, 1);
  selPort->addWidget(ButtonRefreshPorts);
  auto* stackPort = new QVBoxLayout;
  stackPort->setSpacing(5);
  stackPort->addWidget(labelPort);
  stackPort->addLayout(selPort);
  stackPort->addWidget(LinkLabelHelpPort);

  auto* labelRate = new QLabel(QStringLiteral("Übertragungsrate"), StackPanelBaudrate);
  labelRate->setBuddy(ComboBoxBaudrate);
  auto* rateValue = new QHBoxLayout;
  rateValue->setSpacing(5);
  rateValue->addWidget(ComboBoxBaudrate);
  rateValue->addWidget(LabelBaud);
  rateValue->addStretch(1);
  auto* stackRate = new QVBoxLayout(StackPanelBaudrate);
  stackRate->setContentsMargins(0, 0, 0, 0);
  stackRate->setSpacing(5);
  stackRate->addWidget(labelRate);
  stackRate->addLayout(rateValue);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  auto* main = new QVBoxLayout(this);
  main->setSpacing(12);
  main->addLayout(stackPort);
  main->addWidget(StackPanelBaudrate);
  main->addStretch(1);
  main->addLayout(buttons);

  ButtonOk->setDefault(true);
  ButtonOk->setAutoDefault(true);
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOk, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonOkClick(); }); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonRefreshPorts, &QToolButton::clicked, this, [this] { RunGuarded([this] { ButtonRefreshPortsClick(); }); });

  PortCombo = std::make_unique<TComboVector<CNodePort>>(ComboBoxPort, nullptr,
                                                        [](const CNodePort& p) { return p.GetCaption(); });
  // Needs PortCombo, so it comes after it. It already lists the ports here, which means that a
  // listing error is reported before the dialog is shown.
  RefreshPorts();
  BaudrateSelector = std::make_unique<TBaudrateSelector>(ComboBoxBaudrate, nullptr);

  std::vector<unsigned> rates;
  if (IProt* prot = Port->GetProtocol()) {
    std::vector<int32_t> supported;
    prot->GetSupportedBaudrates(supported);
    for (int32_t rate : supported)
      rates.push_back(static_cast<unsigned>(rate));
  }
  // A port without a protocol, or whose protocol names no rates, hides the panel. RebindPort and
  // ButtonOkClick take the hidden panel as "no rate chosen" and leave the rate alone.
  StackPanelBaudrate->setVisible(!rates.empty());
  if (!rates.empty()) {
    BaudrateSelector->SetBaudrates(rates);
    SelectPortRate();
    LabelBaud->setText(QString::fromStdString(BaudrateSelector->GetUnitText()));
  }
  setTabOrder(ComboBoxPort, ButtonRefreshPorts);
  setTabOrder(ButtonRefreshPorts, ComboBoxBaudrate);
  setTabOrder(ComboBoxBaudrate, ButtonOk);
  setTabOrder(ButtonOk, ButtonCancel);
  ComboBoxPort->setFocus();
}

// Defined here because the header only forward-declares both wrapper types, and unique_ptr needs
// them complete to delete them. The wrappers go before QDialog deletes the combo boxes they were
// built on.
TFormPortSettings::~TFormPortSettings()
{
  BaudrateSelector.reset();
  PortCombo.reset();
}

void TFormPortSettings::SelectPortRate()
{
  BaudrateSelector->Select(static_cast<unsigned>(Port->GetBaudrate()));
}

// Lists the ports anew for the constructor and the refresh button, keeping the user's choice where
// there is one.
void TFormPortSettings::RefreshPorts()
{
  CWaitCursor wait;
  std::vector<std::string> listingErrors;
  const std::vector<CNodePort> listed = NodeFinder.EnumeratePorts(Port->GetType(), &listingErrors);
  IPortManager* manager = PortManager;
  // Without a port manager no port counts as available.
  const SPortChoice choice = BuildPortChoice(listed, *Port, [manager](const CNodePort& p) {
    CNodePort port = p;
    return manager && manager->IsPortAvailable(port.GetType(), port.GetPortNo(), port.GetChannel(),
                                               port.GetInterface().GetName());
  });
  // Once set, the flag stays for the life of the dialog: OK then rebinds the port even if the
  // selection is still the port itself.
  if (choice.OwnPortFree)
    PortFree = true;

  // A different port picked before the refresh stays selected. On the first call the box is empty,
  // so the project's own port is taken.
  CNodePort keep = *Port;
  CNodePort previous;
  if (!PortCombo->GetValues().empty() && PortCombo->TryGetSelected(previous) && !(previous == *Port))
    keep = previous;
  PortCombo->SetValues(choice.Ports);
  PortCombo->Select(keep);
  // A list that could not be made is said at every attempt, not shown as one without ports.
  if (!listingErrors.empty())
    GetSys().ShowMessage(CNodeFinder::ListingErrorText(listingErrors), eMsgError, eMsgOk);
}

// Prepares and opens a copy of the selected port and lets the project's port take it over only if
// that worked. On failure the project's port keeps its identity but has been closed, and false
// keeps the dialog open for another choice.
bool TFormPortSettings::RebindPort(const CNodePort& selected)
{
  // Closed through the node, so the port and its drives show offline while it is rebound.
  Port->Close();
  CNodePort chosen = selected;
  // The selected port comes from the listing; it has to speak the protocol the project's port
  // uses.
  chosen.SetProtocol(Port->GetProtocolDesc().GetName());
  unsigned rate = 0;
  // isVisibleTo asks whether the panel itself was hidden, regardless of whether the dialog is on
  // the screen.
  const bool hasRate = StackPanelBaudrate->isVisibleTo(this) && BaudrateSelector->TryGetSelected(rate);

  // The copy has no parent and no observers: the worker may set it up and open it.
  bool setUp = false;
  bool opened = false;
  int status = 7;
  std::string error;
  IPortManager* manager = PortManager;
  // The settings are read here, on the window's thread.
  std::vector<hlp::settings::SAdditionalDevice> additional;
  hlp::settings::GetAdditionalDevices(additional);
  // The step writes its results into the locals above by reference, and they are read right after
  // the call. The failure text is also fetched inside the step, directly after the call that
  // failed.
  RunBackgroundStep(this, QString::fromStdString(LoadText(1029)), false, [&](const std::atomic<bool>&) {
    setUp = chosen.SetupPort(manager, &status, additional);
    if (!setUp) {
      error = PortFailureText(manager);
      return;
    }
    // Set before opening, so that the new port opens at the chosen rate at once.
    if (hasRate)
      chosen.SetBaudrate(static_cast<int32_t>(rate));
    opened = chosen.Open();
    if (!opened)
      error = PortOpenFailureText(manager, chosen.GetProtocol(), chosen.GetType());
  });
  if (!setUp) {
    GetSys().ShowMessage(WithReason(LoadText(kTextCannotOpenPort), error), eMsgError, eMsgOk);
    return false;
  }
  if (!opened) {
    GetSys().ShowMessage(WithReason(chosen.GetName() + " " + LoadText(kTextCouldNotOpen), error), eMsgError, eMsgOk);
    return false;
  }
  // Reached only with an open copy, back on the window's thread, where the port node may be
  // changed.
  Port->Merge(&chosen, false, false, false);
  return true;
}

void TFormPortSettings::ButtonOkClick()
{
  // One step per port: a second click, or another window's step on the same port, starts nothing.
  const CPortStepLock portStep(*Port);
  if (!portStep.Owns())
    return;
  bool changed = false;
  const CNodePort chosen = PortCombo->GetSelected();
  // Rebinding is also needed for an unchanged selection when the own port was found free.
  if (!(chosen == *Port) || PortFree) {
    // Another port needs its own lock as well. For the unchanged port, portStep already holds it,
    // so chosenStep is not asked. The lock ends with this block, before the rate is dealt with.
    const CPortStepLock chosenStep(chosen);
    if ((!(chosen == *Port) && !chosenStep.Owns()) || !RebindPort(chosen))
      return;  // stays open
    changed = true;
  }

  unsigned rate = 0;
  // Without a new rate the result depends on the rebinding alone: Accepted if the port was moved
  // or reconnected, Rejected if OK changed nothing.
  if (StackPanelBaudrate->isHidden() || !BaudrateSelector->TryGetSelected(rate) ||
      static_cast<int32_t>(rate) == Port->GetBaudrate()) {
    done(changed ? QDialog::Accepted : QDialog::Rejected);
    return;
  }

  std::vector<CDevice*> online;
  for (CDevice* device : Port->GetDevices())
    if (device->IsOnline())
      online.push_back(device);

  if (online.empty()) {
    // Rate and state are read before the switch because SwitchPortRate overwrites both, and the
    // way back needs them.
    const auto oldRate = static_cast<unsigned>(Port->GetBaudrate());
    const bool wasOpen = Port->IsOnline();
    std::string reason;
    // This can fail only for a port that was open: with wasOpen false nothing is opened, and the
    // switch reports success.
    if (SwitchPortRate(rate, wasOpen, reason)) {
      done(QDialog::Accepted);
      return;
    }
    // No drive was switched: the port goes back to the rate it ran at.
    std::string ignored;
    // The reason of the first failure is the one to show, so that of the second goes to a separate
    // string. Whether the way back worked decides if the message speaks of the old rate or of a
    // closed port.
    const bool back = SwitchPortRate(oldRate, wasOpen, ignored);
    GetSys().ShowMessage(
        WithReason(FillIn(LoadText(back ? kTextReopenFailedOldRate : kTextReopenFailedClosed), RateText(rate)), reason),
        eMsgError, eMsgOk);
    // With the box back at the port's rate, another OK does not repeat the failed change unless a
    // rate is picked again.
    SelectPortRate();
    return;
  }

  if (ChangeDeviceBaudrates(online)) {
    done(QDialog::Accepted);
    return;
  }
  // The port's rate may be the new one here, namely when the drives took it but the port did not
  // open at it.
  SelectPortRate();
}

// Returns whether the port ended in the wanted state. The port node takes the rate even when
// opening fails: asked for 250000 on an open port that refuses it, the node holds 250000 and is
// offline, and the result is false. A caller that wants the old rate back has to call again with
// it.
bool TFormPortSettings::SwitchPortRate(unsigned rate, bool wanted, std::string& reason)
{
  // Close, new rate, reopen off the GUI thread; the port node follows on this thread.
  IProt* prot = Port->GetProtocol();
  // Starts as wanted, so a port without a protocol, or one already in the wanted state, counts as
  // success.
  bool open = wanted;
  if (prot) {
    IPortManager* manager = PortManager;
    const int type = Port->GetType();
    RunBackgroundStep(this, QString::fromStdString(LoadText(1029)), false, [&](const std::atomic<bool>&) {
      // Already at the rate and in the wanted state: closing and reopening would only interrupt
      // the connection.
      if (prot->GetBaudrate() == static_cast<int32_t>(rate) && prot->IsOpen() == wanted)
        return;
      if (prot->IsOpen())
        prot->CloseCom();
      // The rate is set while the connection is closed and takes effect with the opening below.
      prot->SetBaudrate(static_cast<int32_t>(rate));
      // An interface that does not run at the rate (SocketCAN, VCI) does not open at it.
      if (wanted) {
        open = prot->OpenCom() == 0 && prot->IsOpen();
        if (!open)
          reason = PortOpenFailureText(manager, prot, type);
      }
    });
  }
  Port->SetBaudrate(static_cast<int32_t>(rate));
  // Without a protocol there is no connection whose state could be taken over; only the stored
  // rate changes.
  if (prot)
    Port->SetOnline(open);
  return open == wanted;
}

// Makes the drives use the rate they were given before; ChangeDeviceBaudrates calls it only after
// each drive has accepted the rate. The closing network service call follows even if the LSS call
// failed, and the LSS result alone decides the return value.
bool TFormPortSettings::ActivateBusBitTiming(IProt* prot)
{
  bool ok = false;
  RunBackgroundStep(this, QStringLiteral("Übertragungsrate"), false,
                    [&](const std::atomic<bool>&) {
                      prot->NetworkService(1, 0, 0, 0, 0);
                      ok = prot->LSSChangeBaudrate(0, 2);
                      prot->NetworkService(0, 0, 0, 0, 0);
                    });
  return ok;
}

// True when the drives and the port run at the new rate. Each failure is reported here, so the
// caller only resets the rate box. It expects at least one online drive.
bool TFormPortSettings::ChangeDeviceBaudrates(const std::vector<CDevice*>& online)
{
  unsigned rate = 0;
  // The result needs no check: ButtonOkClick comes here only after the same query gave a rate.
  BaudrateSelector->TryGetSelected(rate);

  // Off CAN only a single drive can be switched, through its page, and the port follows within
  // that call. With two or more drives nothing is touched.
  if (Port->GetType() != portmanager::eIntfCAN) {
    if (online.size() >= 2) {
      GetSys().ShowMessage(LoadText(kTextNoRateOnNetwork), eMsgInformation, eMsgOk);
      return false;
    }
    bool ok = false;
    // Read before the page is called, to tell a port lost by the change from one that was offline
    // before.
    const bool wasOpen = Port->IsOnline();
    {
      CWaitCursor wait;
      // A drive without a page leaves ok false and is reported as refused.
      if (IControllerPlugin* page = NodeExplorer->GetControllerComponent(online.front()))
        ok = page->ChangeBaudrate(rate, false);
    }
    if (!ok) {
      GetSys().ShowMessage(LoadText(kTextRateRefused), eMsgError, eMsgOk);
      return false;
    }
    // The drive runs at the new rate; the port that followed it may not have opened at it.
    if (wasOpen && !Port->IsOnline()) {
      GetSys().ShowMessage(WithReason(FillIn(LoadText(kTextDrivesAtRatePortClosed), RateText(rate)),
                                      PortOpenFailureText(PortManager, Port->GetProtocol(), Port->GetType())),
                           eMsgError, eMsgOk);
      return false;
    }
    return true;
  }

  if (!GetSys().ShowMessage(LoadText(kTextConfirmBusRate), eMsgConfirmation, eMsgYesNo))
    return false;

  // The bus switches every drive on it: one whose rate no page can change would be left at the
  // old rate, gone from the bus. None is switched then.
  std::vector<std::pair<CDevice*, IControllerPlugin*>> paged;
  for (CDevice* device : online) {
    IControllerPlugin* page = NodeExplorer->GetControllerComponent(device);
    if (!page) {
      GetSys().ShowMessage(LoadText(kTextRateRefused), eMsgError, eMsgOk);
      return false;
    }
    // The pages are gathered in a pass of their own, so a missing one is noticed before the first
    // drive is changed.
    paged.emplace_back(device, page);
  }

  bool ok = false;
  std::vector<std::string> notSetBack;
  {
    CWaitCursor wait;
    // Taken before the first change, as the rate to go back to.
    const auto oldRate = static_cast<uint32_t>(Port->GetBaudrate());
    std::vector<std::pair<CDevice*, IControllerPlugin*>> changed;
    // Stops at the first refusal, and the refusing drive does not enter the changed list. With
    // drives A, B and C where C refuses, only A and B are set back below; if the activation fails,
    // all three are.
    for (const auto& [device, page] : paged) {
      ok = page->ChangeBaudrate(rate, false);
      if (!ok)
        break;
      page->SaveDriveConfiguration();
      changed.emplace_back(device, page);
    }
    if (ok) {
      // The bus is activated only when every drive has accepted and stored the rate; until then
      // they keep talking at the old one.
      IProt* prot = Port->GetProtocol();
      ok = prot && ActivateBusBitTiming(prot);
    }
    // Every drive switched so far has stored the new rate and would take it at its next reset,
    // while the bus stays at the old one: each goes back to the bus's rate.
    if (!ok)
      for (const auto& [device, page] : changed) {
        // A drive that refuses the old rate is remembered by its drive name, or by its device name
        // if it has none, so that the message can list it.
        if (!page->ChangeBaudrate(oldRate, false))
          notSetBack.push_back(device->GetDriveName().empty() ? device->GetName() : device->GetDriveName());
        page->SaveDriveConfiguration();
      }
  }
  if (ok) {
    std::string reason;
    // The port goes last: it had to stay at the old rate to reach the drives for the activation.
    if (SwitchPortRate(rate, Port->IsOnline(), reason))
      return true;
    // The drives have taken the new rate and activated it: they cannot be set back from here.
    GetSys().ShowMessage(WithReason(FillIn(LoadText(kTextDrivesAtRatePortClosed), RateText(rate)), reason), eMsgError,
                         eMsgOk);
    return false;
  }
  // One message covers a refusal and a failed activation; drives that could not be set back follow
  // it, one per line.
  std::string text = LoadText(kTextRateRefused);
  if (!notSetBack.empty())
    text += "\n\n" + FillIn(LoadText(kTextNotSetBack), JoinLines(notSetBack));
  GetSys().ShowMessage(text, eMsgError, eMsgOk);
  return false;
}

bool ShowPortSettings(QWidget* owner, TNodeExplorerWin* nodeExplorer, CNodePort* port)
{
  TFormPortSettings form(owner, nodeExplorer, port);
  return form.exec() == QDialog::Accepted;
}
