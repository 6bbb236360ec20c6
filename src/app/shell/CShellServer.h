#pragma once
// The workbench's local socket through which the update loader asks it to close. A close
// request is handled like the user closing the main window: unsaved work is asked for, and
// while something waits the request is held until it has ended.

#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QWidget;

class CShellServer final : public QObject
{
  Q_OBJECT

public:
  explicit CShellServer(QWidget* mainWindow);
  ~CShellServer() override;

  // False when there is no runtime folder or another workbench of this user already listens.
  bool Listen();
  QString SocketPath() const;

private:
  void NewConnection();
  void ReadRequest(QLocalSocket* socket);
  // Closes the main window; answers CLOSING, or REFUSED when it stays.
  void CloseAndAnswer(QLocalSocket* socket);
  void Refuse(QLocalSocket* socket);

  QPointer<QWidget> m_mainWindow;
  QLocalServer* m_server;
};
