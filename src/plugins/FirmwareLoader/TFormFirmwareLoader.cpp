#include "TFormFirmwareLoader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "AccessCodes.h"
#include "CBackgroundStep.h"
#include "DownloadStarterVX5.h"
#include "FirmwareLogText.h"
#include "HandlerGuard.h"
#include "IControllerPlugin.h"
#include "IDevice.h"
#include "Settings.h"
#include "StringTable.h"

using namespace firmware;

namespace {

constexpr int kTextSettingsNotBack = 17201;
constexpr int kTextKeyNotBack = 18403;
constexpr int kTextDriveAway = 18660;
constexpr int kTextSettingsNotStored = 18762;
constexpr int kTextSettingsNorKeyStored = 18763;
constexpr int kTextChecking = 18661;

QString Text(int id) { return QString::fromStdString(platform::LoadString(id)); }

std::string Version(const std::string& v) { return v.empty() ? "no version info" : v; }

QString Format2(int id, const std::string& a, const std::string& b)
{
  std::string text = platform::LoadString(id);
  for (const std::string* value : {&a, &b})
    if (const size_t at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, *value);
  return QString::fromStdString(text);
}

std::unique_ptr<TDownloadStarter> MakeStarter(IDevice* device)
{
  if (device == nullptr || device->GetProductState() != 1)
    throw std::runtime_error("Init Firmware Loader failed!");
  return std::make_unique<TDownloadStarterVX5>(device, SStarterEnvironment::FromSettings(), ReadAccessCodes());
}

} // namespace

QString ToQtFileFilter(const std::string& filter)
{
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // The description may name the patterns itself; Qt would take those, split at blanks only.
    if (const qsizetype open = description.lastIndexOf(QLatin1Char('(')); open > 0 && description.endsWith(QLatin1Char(')')))
      description = description.left(open).trimmed();
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (const QString p = pattern.trimmed(); !p.isEmpty() && !p.contains(QLatin1Char(' ')))
        patterns << p;
    if (!patterns.isEmpty())
      entries << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

TFormFirmwareLoader::TFormFirmwareLoader(QWidget* owner, IDevice* device)
    : TFormFirmwareLoader(owner, device, MakeStarter(device))
{
}

TFormFirmwareLoader::TFormFirmwareLoader(QWidget* owner, IDevice* device, std::unique_ptr<TDownloadStarter> starter)
    : TFormFirmwareLoaderBase(owner), Device(device), Starter(std::move(starter))
{
  setObjectName(QStringLiteral("FormFirmwareLoader"));
  setWindowTitle(QStringLiteral("Firmware aktualisieren"));
  Build();
  PickFile = [this](const QString& filter) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Firmware-Datei laden"), QString(), filter).toStdString();
  };
  ShowBox = [this](eMessageKind kind, const std::string& text) {
    const QString t = QString::fromStdString(text);
    switch (kind) {
    case eMessageKind::ConfirmYesNo:
      return QMessageBox::question(this, windowTitle(), t, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    case eMessageKind::CancelIgnore:
      return QMessageBox::warning(this, windowTitle(), t, QMessageBox::Cancel | QMessageBox::Ignore) ==
             QMessageBox::Ignore;
    case eMessageKind::Warning:
      QMessageBox::warning(this, windowTitle(), t);
      return true;
    case eMessageKind::Information:
      QMessageBox::information(this, windowTitle(), t);
      return true;
    case eMessageKind::Error:
      break;
    }
    QMessageBox::critical(this, windowTitle(), t);
    return true;
  };
  Starter->MessageHandler = [this](eMessageKind kind, const std::string& text) { return Box(kind, text); };
  Starter->SetCallbacks([this](const std::string& t) { OnProgressCaption(t); },
                        [this](int p) { OnProgressPosition(p); }, [this](const std::string& t) { OnLogMessage(t); });
  ResetControls(true);
}

TFormFirmwareLoader::~TFormFirmwareLoader()
{
  WaitForTasks(true);
  Starter.reset();
}

void TFormFirmwareLoader::Build()
{
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(12, 12, 12, 0);
  main->setSpacing(5);

  auto* buttons = new QHBoxLayout;
  ButtonCheckForUpdate = new QPushButton(QStringLiteral("Auf Update prüfen"), this);
  ButtonCheckForUpdate->setObjectName(QStringLiteral("ButtonCheckForUpdate"));
  ButtonLoadFirmwareFile = new QPushButton(QStringLiteral("Firmware-Datei laden"), this);
  ButtonLoadFirmwareFile->setObjectName(QStringLiteral("ButtonLoadFirmwareFile"));
  buttons->addWidget(ButtonCheckForUpdate);
  buttons->addWidget(ButtonLoadFirmwareFile);
  buttons->addStretch();
  main->addLayout(buttons);

  LabelUpdateInfo = new QLabel(this);
  LabelUpdateInfo->setObjectName(QStringLiteral("LabelUpdateInfo"));
  LabelUpdateInfo->setWordWrap(true);
  main->addWidget(LabelUpdateInfo);
  LabelDownloadWarning = new QLabel(this);
  LabelDownloadWarning->setObjectName(QStringLiteral("LabelDownloadWarning"));
  LabelDownloadWarning->setWordWrap(true);
  LabelDownloadWarning->setStyleSheet(QStringLiteral("color: rgb(252, 124, 25);"));
  main->addWidget(LabelDownloadWarning);

  auto* downloadRow = new QHBoxLayout;
  ButtonDownload = new QPushButton(QStringLiteral("Download durchführen"), this);
  ButtonDownload->setObjectName(QStringLiteral("ButtonDownload"));
  downloadRow->addWidget(ButtonDownload);
  downloadRow->addStretch();
  PanelWarning = new QWidget(this);
  PanelWarning->setObjectName(QStringLiteral("PanelWarning"));
  auto* warningLayout = new QHBoxLayout(PanelWarning);
  warningLayout->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel(PanelWarning);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  auto* doNotSwitchOff = new QLabel(QStringLiteral("Nicht ausschalten"), PanelWarning);
  QFont bold = doNotSwitchOff->font();
  bold.setBold(true);
  doNotSwitchOff->setFont(bold);
  warningLayout->addWidget(icon);
  warningLayout->addWidget(doNotSwitchOff);
  downloadRow->addWidget(PanelWarning);
  main->addLayout(downloadRow);

  auto* infoRow = new QHBoxLayout;
  LabelDownloadInfo = new QLabel(this);
  LabelDownloadInfo->setObjectName(QStringLiteral("LabelDownloadInfo"));
  LabelProgressCaption = new QLabel(this);
  LabelProgressCaption->setObjectName(QStringLiteral("LabelProgressCaption"));
  infoRow->addWidget(LabelDownloadInfo);
  infoRow->addWidget(LabelProgressCaption, 1);
  main->addLayout(infoRow);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  main->addWidget(ProgressBar1);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setMinimumHeight(fontMetrics().lineSpacing() * 6);
  main->addWidget(Memo1, 1);

  LabelDownloadFinishedET = new QLabel(this);
  LabelDownloadFinishedET->setObjectName(QStringLiteral("LabelDownloadFinishedET"));
  LabelDownloadFinishedET->setWordWrap(true);
  main->addWidget(LabelDownloadFinishedET);
  LinkLabelESIFiles = new QLabel(QStringLiteral("<a href=\"esi\">Installations-Ordner der ESI-Dateien öffnen</a>"), this);
  LinkLabelESIFiles->setObjectName(QStringLiteral("LinkLabelESIFiles"));
  LinkLabelESIFiles->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  LinkLabelESIFiles->hide();
  main->addWidget(LinkLabelESIFiles);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(0, 8, 0, 8);
  bar->addStretch();
  ButtonClose = new QPushButton(QStringLiteral("Schließen"), this);
  ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
  bar->addWidget(ButtonClose);
  main->addLayout(bar);

  TimerDoNotSwitchOff = new QTimer(this);
  TimerDoNotSwitchOff->setInterval(1000);

  connect(ButtonCheckForUpdate, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonCheckForUpdateClick(); }); });
  connect(ButtonLoadFirmwareFile, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { ButtonLoadFirmwareFileClick(); }); });
  connect(ButtonDownload, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonDownloadClick(); }); });
  connect(ButtonClose, &QPushButton::clicked, this, &TFormFirmwareLoader::reject);
  connect(TimerDoNotSwitchOff, &QTimer::timeout, this, [this] { PanelWarning->setVisible(!PanelWarning->isVisible()); });
  connect(LinkLabelESIFiles, &QLabel::linkActivated, this, [] {
    const std::string folder = hlp::settings::GetPaths()->DeviceDescription + "ESI";
    QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(folder)});
  });
  resize(713, 451);
}

void TFormFirmwareLoader::Setup(IControllerPlugin* host, bool checkNow)
{
  Host = host;
  if (checkNow) {
    ButtonCheckForUpdate->setEnabled(false);
    ButtonLoadFirmwareFile->hide();
    ButtonCheckForUpdateClick();
  }
}

void TFormFirmwareLoader::ResetControls(bool clearResults)
{
  ButtonCheckForUpdate->setEnabled(true);
  ButtonLoadFirmwareFile->setEnabled(true);
  ButtonClose->setEnabled(true);
  ButtonDownload->setEnabled(false);
  LabelUpdateInfo->clear();
  LabelUpdateInfo->setStyleSheet(QString());
  LabelDownloadWarning->clear();
  TimerDoNotSwitchOff->stop();
  PanelWarning->hide();
  LabelProgressCaption->clear();
  if (clearResults) {
    Memo1->clear();
    LabelDownloadInfo->clear();
    LabelDownloadFinishedET->clear();
    LinkLabelESIFiles->hide();
  }
  ConfigurationOnly = false;
}

void TFormFirmwareLoader::ClearUpdateInfo()
{
  ButtonDownload->setEnabled(false);
  LabelUpdateInfo->clear();
  LabelUpdateInfo->setStyleSheet(QString());
  LabelDownloadWarning->clear();
  ConfigurationOnly = false;
}

void TFormFirmwareLoader::PrepareDownload()
{
  ButtonDownload->setEnabled(true);
  LabelDownloadWarning->setText(Text(12006));
  Memo1->clear();
  LabelDownloadInfo->clear();
  LabelDownloadFinishedET->clear();
  LinkLabelESIFiles->hide();
  ProgressBar1->setValue(0);
}

void TFormFirmwareLoader::ButtonCheckForUpdateClick()
{
  // The workflow does one thing at a time: a check under a run would work on the run's drive.
  if (IsBusy())
    return;
  ClearUpdateInfo();
  int state = -1;
  std::string device, update;
  bool checked = false;
  bool factoryData = false;
  RunStep([&] {
    checked = Starter->CheckForUpdate(state, device, update);
    factoryData = checked && state == 1 && Starter->HasFactoryDataFile();
  });
  if (!checked)
    return;
  switch (state) {
  case 0:
    LabelUpdateInfo->setText(Format2(12001, Version(device), Version(update)));
    PrepareDownload();
    break;
  case 1:
    if (factoryData) {
      LabelUpdateInfo->setText(Text(12005));
      ConfigurationOnly = true;
      PrepareDownload();
    } else {
      LabelUpdateInfo->setText(Text(12003));
    }
    break;
  case 2:
    LabelUpdateInfo->setText(Text(12002));
    break;
  default:
    break;
  }
}

void TFormFirmwareLoader::ButtonLoadFirmwareFileClick()
{
  if (IsBusy())
    return;
  ClearUpdateInfo();
  const std::string file = PickFile(ToQtFileFilter(Starter->GetFileFilter()));
  if (file.empty())
    return;
  std::string message;
  std::string device, version;
  bool downgrade = false;
  bool known = false;
  bool fits = false;
  RunStep([&] {
    known = Starter->CheckFile(file, message);
    fits = known && Starter->CheckLoadedFile(file, device, version, downgrade);
  });
  if (!known) {
    LabelUpdateInfo->setText(Text(12012));
    LabelUpdateInfo->setStyleSheet(QStringLiteral("color: rgb(240, 55, 9);"));
    return;
  }
  if (!fits)
    return;
  LabelUpdateInfo->setText(QString::fromStdString(message) + QStringLiteral(":\n") +
                           Format2(12004, Version(device), Version(version)));
  PrepareDownload();
}

void TFormFirmwareLoader::RunStep(const std::function<void()>& step)
{
  // The check reads the drive and the file: the window stays painted, and takes nothing that
  // starts or changes something, until it has ended; its message boxes reach the window meanwhile.
  m_Stepping = true;
  struct SEnd {
    bool& Flag;
    ~SEnd() { Flag = false; }
  } end{m_Stepping};
  RunBackgroundStep(this, Text(kTextChecking), false, [&step](const std::atomic<bool>&) { step(); });
}

void TFormFirmwareLoader::ButtonDownloadClick()
{
  if (IsBusy() || !ButtonDownload->isEnabled())
    return;
  m_Running = true;
  m_RunWait.emplace();
  LabelDownloadInfo->setText(Text(12007));
  ButtonCheckForUpdate->setEnabled(false);
  ButtonLoadFirmwareFile->setEnabled(false);
  ButtonDownload->setEnabled(false);
  ButtonClose->setEnabled(false);
  PanelWarning->show();
  TimerDoNotSwitchOff->start();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    StartDownloadTask();
  } catch (...) {
    // No run started: the window is Idle again and the caller reports the error.
    QApplication::restoreOverrideCursor();
    ResetControls(false);
    m_Running = false;
    m_RunWait.reset();
    throw;
  }
}

void TFormFirmwareLoader::StartDownloadTask()
{
  OnProgressCaption(platform::LoadString(12030));
  OnLogMessage("Prepare");
  // A drive without a folder has no stored configuration: its name alone would be looked for
  // wherever the program was started.
  const std::string folder = Device->GetDriveFolder();
  std::error_code ec;
  const bool stored =
    !folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / "DriveConfiguration.xdc", ec);
  if (Host != nullptr && !stored)
    Host->SaveDriveConfiguration();
  const bool configurationOnly = ConfigurationOnly;
  Tasks.push_back(std::async(std::launch::async, [this, configurationOnly] {
    // The download keeps its pace while the rest of the machine is busy; a thread started
    // at idle priority stays there.
    QThread* thread = QThread::currentThread();
    if (thread->priority() != QThread::IdlePriority)
      thread->setPriority(QThread::HighestPriority);
    SRunEnd end;
    try {
      // A restore that failed ends the run as failed: it has said why, and the drive keeps an
      // invalid configuration.
      end.Code = configurationOnly ? (Starter->RestoreFactoryData() ? 0 : 2) : Starter->Execute();
    } catch (const std::exception& e) {
      // A failure the workflow did not report itself still ends the run visibly.
      OnLogMessage(std::string("Error: ") + e.what());
      end.Code = 2;
    }
    OnProgressCaption(platform::LoadString(12031));
    if (end.Code == 0)
      TransferSettingsBack(end);
    RunOnGui([this, end] { FinishDownload(end); });
  }));
}

void TFormFirmwareLoader::TransferSettingsBack(SRunEnd& end)
{
  try {
    if (Starter->IsSettingsTransferPending()) {
      OnLogMessage("Transmit user settings");
      bool applied = true;
      RunOnGui([&] { applied = Host == nullptr || Host->ApplyDriveConfiguration(); });
      if (!applied) {
        // The drive runs on the new firmware's defaults: the save would put those over the
        // user's configuration in the project, the only copy left.
        end.FailureText = kTextSettingsNotBack;
        OnLogMessage("Error: " + platform::LoadString(kTextSettingsNotBack));
        return;
      }
      // Stores the key and restarts the drive: the boot-up is waited for here, the window
      // stays with the user meanwhile.
      const eMarkerRestore marker = Starter->RestoreFactoryMarker();
      const bool stored = marker != eMarkerRestore::NotStored && marker != eMarkerRestore::NeitherTaken;
      if (marker != eMarkerRestore::Restored) {
        end.FailureText = marker == eMarkerRestore::DriveAway      ? kTextDriveAway
                          : marker == eMarkerRestore::NotStored    ? kTextSettingsNotStored
                          : marker == eMarkerRestore::NeitherTaken ? kTextSettingsNorKeyStored
                                                                   : kTextKeyNotBack;
        OnLogMessage("Error: " + platform::LoadString(end.FailureText));
      }
      // Unstored, the drive's values are the user's now but not after its next restart; the
      // project's configuration stays as it is rather than take them in.
      if (stored) {
        OnLogMessage("Save user settings");
        RunOnGui([&] {
          if (Host != nullptr)
            Host->Save();
        });
      }
    }
  } catch (const std::exception& e) {
    OnLogMessage(std::string("Error: ") + e.what());
    if (end.FailureText == 0)
      end.FailureText = kTextSettingsNotBack;
  }
  // A drive that did not come back has no name to read.
  if (end.FailureText == kTextDriveAway)
    return;
  try {
    std::string name;
    if (Starter->IsSettingsTransferPending() && Starter->GetEsiFileName(name))
      end.EsiFileName = name;
  } catch (const std::exception& e) {
    OnLogMessage(std::string("Error: ") + e.what());
  }
}

void TFormFirmwareLoader::FinishDownload(const SRunEnd& end)
{
  LabelDownloadWarning->clear();
  if (end.Code == 1) {
    LabelDownloadInfo->setText(Text(12010));
  } else if (end.Code != 0) {
    LabelDownloadInfo->setText(Text(12011));
  } else {
    if (!end.EsiFileName.empty()) {
      std::string text = platform::LoadString(12009);
      if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, end.EsiFileName);
      LabelDownloadFinishedET->setText(QString::fromStdString(text));
      LinkLabelESIFiles->show();
    }
    LabelDownloadInfo->setText(Text(end.FailureText != 0 ? end.FailureText : 12008));
    ProgressBar1->setValue(100);
    m_DialogResult = 1;
  }
  QApplication::restoreOverrideCursor();
  OnLogMessage("Finished!");
  ResetControls(false);
  m_Running = false;
  m_RunWait.reset();
}

void TFormFirmwareLoader::RunOnGui(const std::function<void()>& fn)
{
  if (QThread::currentThread() == thread()) {
    fn();
    return;
  }
  // An error on the GUI thread belongs to the caller, not to the event loop.
  std::exception_ptr error;
  QMetaObject::invokeMethod(
    this,
    [&fn, &error] {
      try {
        fn();
      } catch (...) {
        error = std::current_exception();
      }
    },
    Qt::BlockingQueuedConnection);
  if (error)
    std::rethrow_exception(error);
}

bool TFormFirmwareLoader::Box(eMessageKind kind, const std::string& text)
{
  bool answer = false;
  RunOnGui([&] { answer = ShowBox && ShowBox(kind, text); });
  return answer;
}

void TFormFirmwareLoader::OnProgressCaption(const std::string& text)
{
  RunOnGui([this, text] {
    LabelProgressCaption->setText(QString::fromStdString(text));
    LabelProgressCaption->repaint();
  });
}

void TFormFirmwareLoader::OnProgressPosition(int position)
{
  RunOnGui([this, position] {
    ProgressBar1->setValue(position);
    ProgressBar1->repaint();
  });
}

void TFormFirmwareLoader::OnLogMessage(const std::string& text)
{
  RunOnGui([this, text] {
    Memo1->appendPlainText(QString::fromStdString(firmware::FirmwareLogText(text)));
    Memo1->repaint();
  });
}

// The GUI thread may wait for a task only while it keeps serving the task's hand-offs.
void TFormFirmwareLoader::WaitForTasks(bool all)
{
  const CWaitScope wait;
  while (!Tasks.empty()) {
    std::future<void>& task = Tasks.back();
    while (task.valid() && task.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    try {
      if (task.valid())
        task.get();
    } catch (const std::exception& e) {
      // The run has ended either way; a close or the destructor must not fail for it.
      std::fprintf(stderr, "Firmware loader: download task failed: %s\n", e.what());
    }
    Tasks.pop_back();
    if (!all)
      break;
  }
}

void TFormFirmwareLoader::closeEvent(QCloseEvent* event)
{
  // Never close under a running download: the drive would be left without anyone watching.
  if (IsBusy()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TFormFirmwareLoader::reject()
{
  if (IsBusy())
    return;
  WaitForTasks(false);
  done(m_DialogResult);
}
