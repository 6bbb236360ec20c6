#include "TFormWizConnection.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "CDevice.h"
#include "HlpVcl.h"
#include "IGUI.h"
#include "ISys.h"
#include "TBaudrateSelector.h"
#include "TComboVector.h"
#include "TFormLSSConfig.h"
#include "TFormNetPortEditor.h"
#include "TNodeExplorerWin.h"
#include "TNumberBox.h"
#include "TRangeInputHandler.h"
#include "WaitCursor.h"

namespace {

constexpr int kCloseDelayMs = 50;
constexpr int kRowIndexRole = Qt::UserRole + 1;
const QColor kInfoColour(0xFC, 0xFC, 0xDA);  // the form's info panels: colour 14351356

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string ProtocolToText(const CNodeProtocol& protocol) { return protocol.GetName(); }

QLabel* Heading(const QString& text, QWidget* parent, int pixelSize)
{
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(ScaleToDpi(pixelSize));
  label->setFont(font);
  return label;
}

QWidget* Panel(QWidget* parent, QBoxLayout*& layout, bool vertical = true)
{
  auto* panel = new QWidget(parent);
  layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(panel)) : new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  return panel;
}

QWidget* InfoPanel(QWidget* parent, QBoxLayout*& layout)
{
  QWidget* panel = Panel(parent, layout, false);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, kInfoColour);
  palette.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(palette);
  layout->setContentsMargins(8, 6, 8, 6);
  return panel;
}

}  // namespace

TFormWizConnection::TFormWizConnection(QWidget* owner, IGUI* gui, TNodeExplorerWin* explorer,
                                       const QList<QIcon>& driveImages, CDevice* device)
  : QDialog(owner), Gui(gui), NodeExplorer(explorer), DriveImages(driveImages)
{
  setObjectName("FormWizConnection");
  Model = std::make_unique<CWizConnection>(explorer, device);
  BuildWindow();
  Model->OnChanged = [this] { Render(); };
  {
    CWaitCursor wait;
    Model->Start();
  }
  Render();
}

TFormWizConnection::~TFormWizConnection()
{
  // The model's reports would draw into controls that are going.
  Model->OnChanged = nullptr;
  ScanRangeInput.reset();
}

void TFormWizConnection::BuildWindow()
{
  setWindowTitle(QStringLiteral("Antrieb hinzufügen"));
  resize(ScaleToDpi(874), ScaleToDpi(571));
  auto* root = new QHBoxLayout(this);

  // Search options
  QBoxLayout* left = nullptr;
  QWidget* panelOptions = Panel(this, left);
  panelOptions->setFixedWidth(ScaleToDpi(354));
  left->setSpacing(ScaleToDpi(12));
  left->addWidget(Heading(QStringLiteral("Suchoptionen"), panelOptions, 21));
  left->addWidget(new QLabel(QStringLiteral("Schnittstelle"), panelOptions));
  ComboBoxIntfType = new QComboBox(panelOptions);
  left->addWidget(ComboBoxIntfType);

  QBoxLayout* portOptions = nullptr;
  StackPanelPortOptions = Panel(panelOptions, portOptions);
  portOptions->setSpacing(ScaleToDpi(8));
  portOptions->addWidget(new QLabel(QStringLiteral("Port"), StackPanelPortOptions));
  QBoxLayout* portRow = nullptr;
  QWidget* rowPort = Panel(StackPanelPortOptions, portRow, false);
  ComboBoxPort = new QComboBox(rowPort);
  portRow->addWidget(ComboBoxPort, 1);
  const auto tool = [&](QStyle::StandardPixmap icon, const QString& hint) {
    auto* button = new QToolButton(rowPort);
    button->setIcon(style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setFixedSize(ScaleToDpi(28), ScaleToDpi(28));
    portRow->addWidget(button);
    return button;
  };
  ToolButtonRefreshPorts = tool(QStyle::SP_BrowserReload, QStringLiteral("Ports aktualisieren"));
  ToolButtonAddPort = tool(QStyle::SP_FileDialogNewFolder, QStringLiteral("Port hinzufügen"));
  ToolButtonEditPort = tool(QStyle::SP_FileDialogDetailedView, QStringLiteral("Port bearbeiten"));
  ToolButtonDeletePort = tool(QStyle::SP_TrashIcon, QStringLiteral("Port löschen"));
  portOptions->addWidget(rowPort);

  QBoxLayout* portError = nullptr;
  PanelPortError = Panel(StackPanelPortOptions, portError, false);
  auto* errorImage = new QLabel(PanelPortError);
  errorImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(ScaleToDpi(20)));
  portError->addWidget(errorImage, 0, Qt::AlignTop);
  LabelPortError = new QLabel(PanelPortError);
  LabelPortError->setWordWrap(true);
  LabelPortError->setObjectName("LabelPortError");
  LabelPortError->setTextFormat(Qt::PlainText);  // the interface library's own reason
  portError->addWidget(LabelPortError, 1);
  portOptions->addWidget(PanelPortError);
  LinkLabelHelpPort = new QLabel(StackPanelPortOptions);
  LinkLabelHelpPort->setObjectName("LinkLabelHelpPort");
  SetLinkText(LinkLabelHelpPort, QStringLiteral("Der gewünschte Port ist nicht aufgelistet"));
  portOptions->addWidget(LinkLabelHelpPort);

  QBoxLayout* protocol = nullptr;
  StackPanelProtocol = Panel(StackPanelPortOptions, protocol);
  protocol->addWidget(new QLabel(QStringLiteral("Protokoll"), StackPanelProtocol));
  ComboBoxProtocol = new QComboBox(StackPanelProtocol);
  protocol->addWidget(ComboBoxProtocol);
  portOptions->addWidget(StackPanelProtocol);

  QBoxLayout* search = nullptr;
  StackPanelSearchOptions = Panel(StackPanelPortOptions, search);
  search->setSpacing(ScaleToDpi(12));
  QBoxLayout* network = nullptr;
  StackPanelNetworkOption = Panel(StackPanelSearchOptions, network);
  network->addWidget(new QLabel(QStringLiteral("Ist das Gerät Teil eines Netzwerks?"), StackPanelNetworkOption));
  ToggleSwitchNetwork = new QCheckBox(QStringLiteral("Nein"), StackPanelNetworkOption);
  network->addWidget(ToggleSwitchNetwork);
  search->addWidget(StackPanelNetworkOption);
  QBoxLayout* baud = nullptr;
  StackPanelBaudrate = Panel(StackPanelSearchOptions, baud);
  baud->addWidget(new QLabel(QStringLiteral("Übertragungsrate"), StackPanelBaudrate));
  QBoxLayout* baudRow = nullptr;
  QWidget* panelBaudrate = Panel(StackPanelBaudrate, baudRow, false);
  ComboBoxBaudrate = new QComboBox(panelBaudrate);
  ComboBoxBaudrate->setMinimumWidth(ScaleToDpi(100));
  baudRow->addWidget(ComboBoxBaudrate);
  LabelBaudUnit = new QLabel(QStringLiteral("Baud"), panelBaudrate);
  baudRow->addWidget(LabelBaudUnit);
  baudRow->addStretch(1);
  baud->addWidget(panelBaudrate);
  search->addWidget(StackPanelBaudrate);
  QBoxLayout* range = nullptr;
  StackPanelScanRange = Panel(StackPanelSearchOptions, range);
  range->addWidget(new QLabel(QStringLiteral("Suche nach Geräten im Adressbereich"), StackPanelScanRange));
  QBoxLayout* rangeRow = nullptr;
  QWidget* stackPanelRange = Panel(StackPanelScanRange, rangeRow, false);
  NumberBoxScanStart = new TNumberBox(stackPanelRange);
  NumberBoxScanEnd = new TNumberBox(stackPanelRange);
  rangeRow->addWidget(NumberBoxScanStart);
  rangeRow->addWidget(new QLabel(QStringLiteral("bis"), stackPanelRange));
  rangeRow->addWidget(NumberBoxScanEnd);
  rangeRow->addStretch(1);
  range->addWidget(stackPanelRange);
  search->addWidget(StackPanelScanRange);
  portOptions->addWidget(StackPanelSearchOptions);
  left->addWidget(StackPanelPortOptions);
  left->addStretch(1);
  root->addWidget(panelOptions);

  // Found drives
  QBoxLayout* right = nullptr;
  QWidget* panelDevices = Panel(this, right);
  QBoxLayout* header = nullptr;
  QWidget* headerRow = Panel(panelDevices, header, false);
  LabelFoundDevices = Heading(QString(), headerRow, 21);
  header->addWidget(LabelFoundDevices, 1);
  ButtonSearchDevices = new QPushButton(headerRow);
  ButtonSearchDevices->setAutoDefault(false);
  header->addWidget(ButtonSearchDevices);
  right->addWidget(headerRow);
  ListViewDevice = new QTreeWidget(panelDevices);
  ListViewDevice->setColumnCount(3);
  ListViewDevice->setHeaderHidden(true);
  ListViewDevice->setRootIsDecorated(false);
  ListViewDevice->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewDevice->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewDevice->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewDevice->setIconSize(QSize(ScaleToDpi(48), ScaleToDpi(48)));
  ListViewDevice->setColumnWidth(0, ScaleToDpi(135));
  ListViewDevice->setColumnWidth(1, ScaleToDpi(200));
  ListViewDevice->setContextMenuPolicy(Qt::CustomContextMenu);
  right->addWidget(ListViewDevice, 1);
  QBoxLayout* info = nullptr;
  QWidget* panelInfo = InfoPanel(panelDevices, info);
  panelInfo->setObjectName("PanelInfo");
  LabelInfo = new QLabel(panelInfo);
  LabelInfo->setWordWrap(true);
  // Shows drive names and firmware texts: never taken as markup.
  LabelInfo->setObjectName("LabelInfo");
  LabelInfo->setTextFormat(Qt::PlainText);
  info->addWidget(LabelInfo, 1);
  right->addWidget(panelInfo);
  QBoxLayout* lss = nullptr;
  PanelUnconfiguredLSS = InfoPanel(panelDevices, lss);
  lss->addWidget(new QLabel(QStringLiteral("Geräte ohne Knotennummer gefunden"), PanelUnconfiguredLSS), 1);
  ButtonLSS = new QPushButton(QStringLiteral("Konfigurieren"), PanelUnconfiguredLSS);
  ButtonLSS->setAutoDefault(false);
  lss->addWidget(ButtonLSS);
  right->addWidget(PanelUnconfiguredLSS);
  QBoxLayout* footer = nullptr;
  QWidget* panelFooter = Panel(panelDevices, footer, false);
  LinkLabelHelpDev = new QLabel(panelFooter);
  LinkLabelHelpDev->setObjectName("LinkLabelHelpDev");
  SetLinkText(LinkLabelHelpDev, QStringLiteral("Das gewünschte Gerät ist nicht aufgelistet"));
  footer->addWidget(LinkLabelHelpDev);
  QBoxLayout* state = nullptr;
  PanelState = Panel(panelFooter, state, false);
  ActivityIndicatorSearch = new QProgressBar(PanelState);
  ActivityIndicatorSearch->setRange(0, 0);  // busy: no end is known
  ActivityIndicatorSearch->setTextVisible(false);
  ActivityIndicatorSearch->setFixedWidth(ScaleToDpi(48));
  state->addWidget(ActivityIndicatorSearch);
  LabelState = new QLabel(PanelState);
  LabelState->setObjectName("LabelState");
  LabelState->setTextFormat(Qt::PlainText);  // names the port being searched
  state->addWidget(LabelState, 1);
  footer->addWidget(PanelState, 1);
  ButtonAdd = new QPushButton(panelFooter);
  ButtonAdd->setDefault(true);
  footer->addWidget(ButtonAdd);
  right->addWidget(panelFooter);
  root->addWidget(panelDevices, 1);

  // Names as the tests and the support tools reach the controls.
  const std::pair<QObject*, const char*> named[] = {
    {ComboBoxIntfType, "ComboBoxIntfType"}, {ComboBoxPort, "ComboBoxPort"},
    {ComboBoxProtocol, "ComboBoxProtocol"}, {ComboBoxBaudrate, "ComboBoxBaudrate"},
    {ToggleSwitchNetwork, "ToggleSwitchNetwork"}, {NumberBoxScanStart, "NumberBoxScanStart"},
    {NumberBoxScanEnd, "NumberBoxScanEnd"}, {ListViewDevice, "ListViewDevice"},
    {ButtonSearchDevices, "ButtonSearchDevices"}, {ButtonAdd, "ButtonAdd"}, {ButtonLSS, "ButtonLSS"},
    {ToolButtonRefreshPorts, "ToolButtonRefreshPorts"}, {ToolButtonAddPort, "ToolButtonAddPort"},
    {ToolButtonEditPort, "ToolButtonEditPort"}, {ToolButtonDeletePort, "ToolButtonDeletePort"},
    {LabelFoundDevices, "LabelFoundDevices"}};
  for (const auto& [object, name] : named)
    object->setObjectName(QString::fromLatin1(name));

  ActionDeleteVirtualDevice = new QAction(QStringLiteral("Löschen"), this);
  ActionDeleteVirtualDevice->setShortcut(QKeySequence::Delete);
  ActionDeleteVirtualDevice->setShortcutContext(Qt::WindowShortcut);
  addAction(ActionDeleteVirtualDevice);
  TimerClose = new QTimer(this);
  TimerClose->setSingleShot(true);
  TimerClose->setInterval(kCloseDelayMs);

  // Bindings: every choice goes to the model, which ends in a Render.
  IntfTypeCombo = std::make_unique<TComboVector<int32_t>>(
    ComboBoxIntfType,
    [this](const int32_t& type) {
      CWaitCursor wait;
      Model->SelectIntfType(type);
    },
    [](const int32_t& type) { return IntfTypeToString(type); });
  PortCombo = std::make_unique<TComboVector<CNodePort>>(
    ComboBoxPort,
    [this](const CNodePort& port) {
      const auto& ports = Model->GetPorts();
      const auto at = std::find(ports.begin(), ports.end(), port);
      if (at != ports.end())
        Model->SelectPort(static_cast<int>(at - ports.begin()));
    },
    [](const CNodePort& port) { return port.GetCaption(); });
  ProtocolCombo = std::make_unique<TComboVector<CNodeProtocol>>(
    ComboBoxProtocol,
    [this](const CNodeProtocol& protocol) {
      const auto& protocols = Model->GetProtocols();
      for (size_t i = 0; i < protocols.size(); ++i)
        if (protocols[i].GetName() == protocol.GetName())
          Model->SelectProtocol(static_cast<int>(i));
    },
    ProtocolToText);
  BaudrateSelector = std::make_unique<TBaudrateSelector>(ComboBoxBaudrate,
                                                         [this](const unsigned& rate) { OnBaudrateChanged(rate); });
  ScanRangeInput =
    std::make_unique<TRangeInputHandler>(NumberBoxScanStart, NumberBoxScanEnd, [this] { OnScanRangeChanged(); });

  connect(ToggleSwitchNetwork, &QCheckBox::clicked, this, &TFormWizConnection::ToggleSwitchNetworkClick);
  connect(ButtonSearchDevices, &QPushButton::clicked, this, &TFormWizConnection::SearchButtonClicked);
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { done(1); });
  connect(ButtonLSS, &QPushButton::clicked, this, &TFormWizConnection::ButtonLSSClick);
  connect(ToolButtonRefreshPorts, &QToolButton::clicked, this, [this] {
    ToolButtonRefreshPorts->setEnabled(false);
    CWaitCursor wait;
    Model->RefreshPorts();
    ToolButtonRefreshPorts->setEnabled(true);
  });
  connect(ToolButtonAddPort, &QToolButton::clicked, this, &TFormWizConnection::AddPortClicked);
  connect(ToolButtonEditPort, &QToolButton::clicked, this, &TFormWizConnection::EditPortClicked);
  connect(ToolButtonDeletePort, &QToolButton::clicked, this, &TFormWizConnection::DeletePortClicked);
  connect(LinkLabelHelpPort, &QLabel::linkActivated, this, &TFormWizConnection::LinkLabelHelpPortLinkClick);
  connect(LinkLabelHelpDev, &QLabel::linkActivated, this, &TFormWizConnection::LinkLabelHelpDevLinkClick);
  connect(ListViewDevice, &QTreeWidget::itemChanged, this, &TFormWizConnection::ListViewDeviceItemChecked);
  connect(ListViewDevice, &QTreeWidget::itemSelectionChanged, this, &TFormWizConnection::ListViewDeviceSelectItem);
  connect(ListViewDevice, &QTreeWidget::customContextMenuRequested, this, &TFormWizConnection::ListContextMenu);
  connect(ActionDeleteVirtualDevice, &QAction::triggered, this, [this] { Model->DeleteVirtualDevice(SelectedRow()); });
  connect(TimerClose, &QTimer::timeout, this, &TFormWizConnection::TimerCloseTimer);
}

void TFormWizConnection::OnBaudrateChanged(unsigned rate)
{
  const auto& rates = Model->GetBaudrates();
  const auto at = std::find(rates.begin(), rates.end(), static_cast<int32_t>(rate));
  if (at != rates.end())
    Model->SelectBaudrate(static_cast<int>(at - rates.begin()));
}

void TFormWizConnection::OnScanRangeChanged()
{
  Model->SetScanRange(static_cast<int32_t>(ScanRangeInput->GetStart()), static_cast<int32_t>(ScanRangeInput->GetEnd()));
}

void TFormWizConnection::ToggleSwitchNetworkClick(bool on) { Model->SetNetwork(on); }

void TFormWizConnection::ListViewDeviceItemChecked(QTreeWidgetItem* item, int column)
{
  const QVariant row = item->data(0, kRowIndexRole);
  if (column == 0 && row.isValid() && (item->flags() & Qt::ItemIsUserCheckable))
    Model->SetChecked(row.toInt(), item->checkState(0) == Qt::Checked);
}

void TFormWizConnection::ListViewDeviceSelectItem()
{
  const int row = SelectedRow();
  if (row >= 0)
    Model->SetSelected(row, true);
}

void TFormWizConnection::LinkLabelHelpPortLinkClick() { ShowHelp(1206); }

void TFormWizConnection::LinkLabelHelpDevLinkClick() { ShowHelp(1207); }

void TFormWizConnection::TimerCloseTimer() { QDialog::done(SavedModalResult); }

void TFormWizConnection::ShowHelp(int topic)
{
  if (Gui)
    Gui->ShowHelp(LoadText(1200) + LoadText(topic), true);
}

void TFormWizConnection::SearchButtonClicked()
{
  switch (Model->View().SearchButton) {
    case eWizButtonStart:
      Model->RefreshSearch();
      break;
    case eWizButtonStop:
      Model->StopSearch();
      break;
    case eWizButtonAddVirtual:
      Model->AddVirtualDevice(DriveImages.isEmpty() ? nullptr : DriveImages.constData(),
                              static_cast<int32_t>(DriveImages.size()));
      break;
  }
}

void TFormWizConnection::ButtonLSSClick()
{
  const bool addressed = ToggleSwitchNetwork->isChecked();
  CNodePort port;
  if (!Model->OpenPortForLss(port))
    return;  // the state line says why
  if (ShowLssConfig(this, &port, addressed))
    Model->StartSearch();
}

IPortManager* TFormWizConnection::PortManager() const { return NodeExplorer ? NodeExplorer->PortManager : nullptr; }

void TFormWizConnection::AddPortClicked()
{
  try {
    TFormNetPortEditor editor(this, PortManager(), "");
    if (editor.exec() == 1)
      Model->PortAdded(editor.GetConnectionName());
  } catch (...) {
    // the editor has said what went wrong; the list stays
  }
}

void TFormWizConnection::EditPortClicked()
{
  if (Model->GetPorts().empty())
    return;
  try {
    TFormNetPortEditor editor(this, PortManager(), Model->GetSelectedPortCaption());
    if (editor.exec() == 1)
      Model->PortEdited(ComboBoxPort->currentIndex());
  } catch (...) {
  }
}

void TFormWizConnection::DeletePortClicked()
{
  if (Model->GetPorts().empty())
    return;
  Model->BeginDeletePort();
  try {
    TFormNetPortEditor editor(this, PortManager(), Model->GetSelectedPortCaption());
    Model->PortDeleted(editor.DeleteConnection());
  } catch (...) {
  }
}

void TFormWizConnection::ListContextMenu(const QPoint& at)
{
  if (!Model->CanDeleteVirtualDevice(SelectedRow()))
    return;  // only a virtual drive that the project does not hold
  QMenu menu(this);
  menu.addAction(ActionDeleteVirtualDevice);
  menu.exec(ListViewDevice->viewport()->mapToGlobal(at));
}

void TFormWizConnection::done(int result)
{
  if (Closing) {
    QDialog::done(result);
    return;
  }
  Closing = true;
  SavedModalResult = result;
  Model->Close(result == 1);
  TimerClose->start();
}

QTreeWidgetItem* TFormWizConnection::RowItem(int index) const
{
  QTreeWidgetItemIterator it(ListViewDevice);
  for (; *it; ++it) {
    const QVariant row = (*it)->data(0, kRowIndexRole);
    if (row.isValid() && row.toInt() == index)
      return *it;
  }
  return nullptr;
}

int TFormWizConnection::SelectedRow() const
{
  const auto selected = ListViewDevice->selectedItems();
  if (selected.isEmpty())
    return -1;
  const QVariant row = selected.front()->data(0, kRowIndexRole);
  return row.isValid() ? row.toInt() : -1;
}

void TFormWizConnection::RenderLists()
{
  if (RenderedListsRevision == Model->GetListsRevision())
    return;
  RenderedListsRevision = Model->GetListsRevision();
  const SWizView& v = Model->View();
  IntfTypeCombo->SetValues(Model->GetIntfTypes());
  IntfTypeCombo->Select(Model->GetIntfType());

  PortCombo->SetValues(Model->GetPorts());
  if (Model->GetPortIndex() >= 0) {
    const QSignalBlocker block(ComboBoxPort);
    ComboBoxPort->setCurrentIndex(Model->GetPortIndex());
  } else if (!v.PortPlaceholder.empty()) {
    const QSignalBlocker block(ComboBoxPort);
    ComboBoxPort->addItem(Q(v.PortPlaceholder));
    ComboBoxPort->setCurrentIndex(0);
  }
  ComboBoxPort->setEnabled(v.PortComboEnabled);

  ProtocolCombo->SetValues(Model->GetProtocols());
  if (Model->GetProtocolIndex() >= 0) {
    ProtocolCombo->SelectText(Model->GetProtocols()[Model->GetProtocolIndex()].GetName());
  } else if (!v.ProtocolPlaceholder.empty()) {
    const QSignalBlocker block(ComboBoxProtocol);
    ComboBoxProtocol->addItem(Q(v.ProtocolPlaceholder));
    ComboBoxProtocol->setCurrentIndex(0);
  }
  ComboBoxProtocol->setEnabled(v.ProtocolEnabled);

  const std::vector<unsigned> rates(Model->GetBaudrates().begin(), Model->GetBaudrates().end());
  BaudrateSelector->SetBaudrates(rates);
  if (Model->GetBaudrateIndex() >= 0)
    BaudrateSelector->Select(rates[Model->GetBaudrateIndex()]);
  LabelBaudUnit->setText(Q(BaudrateSelector->GetUnitText()));

  ScanRangeInput->SetLimits(Model->GetScanMin(), Model->GetScanMax());
  ScanRangeInput->SetStart(Model->GetScanStart());
  ScanRangeInput->SetEnd(Model->GetScanEnd());
}

void TFormWizConnection::RenderFound()
{
  const auto& items = Model->GetItems();
  const SWizView& v = Model->View();
  std::vector<std::string> groups;
  for (const SFoundItem& item : items)
    groups.push_back(item.Group);
  const QSignalBlocker block(ListViewDevice);
  if (groups == RenderedGroups && v.GroupView == RenderedGroupView) {
    // Same rows: only the ticks may have changed.
    for (size_t i = 0; i < items.size(); ++i)
      if (QTreeWidgetItem* row = RowItem(static_cast<int>(i)); row && !v.Reconnect)
        row->setCheckState(0, items[i].Checked ? Qt::Checked : Qt::Unchecked);
    return;
  }
  const int selected = SelectedRow();
  RenderedGroups = groups;
  RenderedGroupView = v.GroupView;
  ListViewDevice->clear();
  ListViewDevice->setRootIsDecorated(false);
  for (size_t i = 0; i < items.size(); ++i) {
    const SFoundItem& item = items[i];
    QTreeWidgetItem* parent = v.GroupView ? FindOrAddListGroup(ListViewDevice, Q(item.Group)) : nullptr;
    if (parent) {
      parent->setFlags(Qt::ItemIsEnabled);
      parent->setExpanded(true);
    }
    auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ListViewDevice);
    row->setText(0, Q(item.Caption));
    row->setText(1, Q(item.Name));
    row->setText(2, Q(item.Serial));
    row->setData(0, kRowIndexRole, static_cast<int>(i));
    if (item.Image >= 0 && item.Image < DriveImages.size())
      row->setIcon(0, DriveImages[item.Image]);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!v.Reconnect) {
      flags |= Qt::ItemIsUserCheckable;
      row->setFlags(flags);
      row->setCheckState(0, item.Checked ? Qt::Checked : Qt::Unchecked);
    } else {
      row->setFlags(flags);
    }
    if (item.Known && !v.Reconnect)
      for (int c = 0; c < 3; ++c)
        row->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
  }
  ListViewDevice->expandAll();
  if (QTreeWidgetItem* first = RowItem(0))
    ListViewDevice->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
  if (QTreeWidgetItem* keep = selected >= 0 ? RowItem(selected) : nullptr)
    keep->setSelected(true);
}

void TFormWizConnection::Render()
{
  const SWizView& v = Model->View();
  setWindowTitle(Q(v.Caption));
  ButtonAdd->setText(Q(v.AddText));
  RenderLists();

  ComboBoxIntfType->setEnabled(Model->GetIntfTypes().size() > 1);
  StackPanelPortOptions->setVisible(v.PortOptionsVisible);
  ToolButtonAddPort->setVisible(v.NetworkType);
  ToolButtonEditPort->setVisible(v.NetworkType);
  ToolButtonDeletePort->setVisible(v.NetworkType);
  ToolButtonEditPort->setEnabled(v.EditDeleteEnabled);
  ToolButtonDeletePort->setEnabled(v.EditDeleteEnabled);
  ToolButtonRefreshPorts->setVisible(!v.NetworkType);
  LinkLabelHelpPort->setVisible(!v.NetworkType);
  StackPanelProtocol->setVisible(v.ProtocolVisible);
  StackPanelSearchOptions->setVisible(v.SearchOptionsVisible);
  StackPanelNetworkOption->setVisible(v.NetworkOptionVisible);
  {
    const QSignalBlocker block(ToggleSwitchNetwork);
    ToggleSwitchNetwork->setChecked(v.Network);
    ToggleSwitchNetwork->setText(v.Network ? QStringLiteral("Ja") : QStringLiteral("Nein"));
  }
  StackPanelBaudrate->setVisible(v.BaudrateVisible);
  StackPanelScanRange->setVisible(v.ScanRangeVisible);
  PanelPortError->setVisible(v.PortErrorVisible);
  LabelPortError->setText(Q(v.PortErrorText));

  LabelFoundDevices->setText(Q(v.FoundTitle));
  ButtonSearchDevices->setVisible(v.SearchButtonVisible);
  static const char* const kButtonTexts[] = {"Aktualisieren", "Anhalten", "Hinzufügen"};
  ButtonSearchDevices->setText(QString::fromUtf8(kButtonTexts[v.SearchButton]));
  RenderFound();
  LabelInfo->parentWidget()->setVisible(v.InfoVisible);
  LabelInfo->setText(Q(v.InfoText));
  PanelUnconfiguredLSS->setVisible(v.UnconfiguredLssVisible);
  LinkLabelHelpDev->setVisible(v.HelpDevVisible);
  PanelState->setVisible(v.Searching);
  LabelState->setText(Q(v.StateText));
  ButtonAdd->setEnabled(v.AddEnabled);
}

bool ExecuteConnectionWizard(QWidget* owner, IGUI* gui, TNodeExplorerWin* explorer, const QList<QIcon>& drivePictures,
                             CDevice* device, std::vector<SFoundNode>& chosen)
{
  TFormWizConnection form(owner, gui, explorer, drivePictures, device);
  if (form.exec() != 1)
    return false;
  chosen = form.GetCheckedNodes();
  return true;
}
