#include "CShellServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

#include "CCloseHold.h"
#include "KsShellSocket.h"

CShellServer::CShellServer(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow), m_server(new QLocalServer(this))
{
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  connect(m_server, &QLocalServer::newConnection, this, &CShellServer::NewConnection);
}

CShellServer::~CShellServer() = default;

QString CShellServer::SocketPath() const
{
  return QString::fromStdString(ks::shell::ShellSocketPath());
}

bool CShellServer::Listen()
{
  const QString path = SocketPath();
  if (path.isEmpty())
    return false;
  // Another running workbench keeps its socket; only a stale file is removed.
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(200))
  {
    probe.disconnectFromServer();
    return false;
  }
  QLocalServer::removeServer(path);
  return m_server->listen(path);
}

void CShellServer::NewConnection()
{
  while (QLocalSocket* socket = m_server->nextPendingConnection())
  {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
  }
}

void CShellServer::ReadRequest(QLocalSocket* socket)
{
  if (!socket->canReadLine())
  {
    if (socket->bytesAvailable() > 256)
      socket->abort();  // no request is that long
    return;
  }
  const QByteArray line = socket->readLine(256).trimmed();
  if (line != ks::shell::kRequestClose || m_mainWindow == nullptr)
  {
    Refuse(socket);
    return;
  }
  // Held while a wait for the drive or a modal window runs; the loader hears the outcome then.
  if (MustHoldClose())
  {
    QPointer<QLocalSocket> guard(socket);
    CloseWhenFree(socket, [this, guard] {
      if (guard != nullptr)
        CloseAndAnswer(guard);
    });
    return;
  }
  CloseAndAnswer(socket);
}

void CShellServer::CloseAndAnswer(QLocalSocket* socket)
{
  QPointer<QLocalSocket> guard(socket);
  const bool closing = m_mainWindow != nullptr && m_mainWindow->close();  // asks like the close box does
  if (guard == nullptr)
    return;
  if (!closing)
  {
    Refuse(socket);
    return;
  }
  // Open until the process ends: the loader learns the end from the connection closing.
  socket->write(QByteArray(ks::shell::kAnswerClosing) + '\n');
  socket->flush();
}

void CShellServer::Refuse(QLocalSocket* socket)
{
  socket->write(QByteArray(ks::shell::kAnswerRefused) + '\n');
  socket->flush();
  socket->disconnectFromServer();
}
