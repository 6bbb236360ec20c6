#pragma once
// The editor window under the offscreen platform with a program folder of real files: the
// fixture of the window and page tests, and helpers that drive menus and modal dialogs.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EditorDialogs.h"
#include "EditorFiles.h"
#include "FraEditorBas.h"
#include "FraEditorRichEdit.h"
#include "FrmEditor.h"
#include "GuiStub.h"
#include "Settings.h"
#include "TCategoryPanel.h"
#include "TFormNameEditor.h"
#include "UiTestSys.h"

namespace fs = std::filesystem;

inline namespace editor_test {

// Runs fn on the name dialog once it is open (it is modal, so the test waits inside it).
inline void OnNameDialog(std::function<void(TFormNameEditor*)> fn)
{
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, fn] {
    if (auto* d = dynamic_cast<TFormNameEditor*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      fn(d);
    }
  });
  timer->start();
}

// Runs fn once on the widget that find() gives (a modal dialog or an open menu). The watch
// ends with the owner when no such widget comes.
template <class T>
inline QTimer* OnWidget(QObject* owner, std::function<QWidget*()> find, std::function<void(T*)> fn)
{
  auto* timer = new QTimer(owner);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, find, fn] {
    if (auto* w = dynamic_cast<T*>(find())) {
      timer->stop();
      timer->deleteLater();
      fn(w);
    }
  });
  timer->start();
  return timer;
}

// The tool button of the window whose text or action reads text.
inline QToolButton* ToolButton(QWidget* window, const QString& text)
{
  for (auto* b : window->findChildren<QToolButton*>())
    if (b->text() == text)
      return b;
  return nullptr;
}

// Opens the drop-down of the button with a click and clicks its entry.
inline void ClickMenuEntry(QToolButton* button, const QString& entry)
{
  OnWidget<QMenu>(button, [] { return QApplication::activePopupWidget(); }, [entry](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->text() == entry) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
      }
    menu->close();
  });
  QTest::mouseClick(button, Qt::LeftButton);
}

// Memo positions that carry a checker or include mark.
inline int MarkedPositions(TFrameEditorBas* page)
{
  QsciScintilla* memo = page->Memo();
  const int length = memo->length();
  int marked = 0;
  for (int pos = 0; pos < length; ++pos)
    if (memo->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, TFrameEditorBas::kErrorIndicator, pos) != 0)
      ++marked;
  return marked;
}

inline std::string ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class EditorWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Other files remembered by an earlier test of this process open nowhere here.
    hlp::settings::WriteString("Editor", "OpenedFiles", "");
    std::string pattern = (fs::temp_directory_path() / "ks_editorwin_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    fs::create_directories(Dir + "/Drive1/ProgSeq");
    Folder = Dir + "/Drive1/ProgSeq";
    Window = std::make_unique<TFormEditor>(nullptr, nullptr);
    Window->resize(1000, 600);
    Window->show();
    editor::SetAskHook([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
      Questions.push_back(text.toStdString());
      return Answer;
    });
  }
  void TearDown() override
  {
    editor::SetAskHook({});
    Window.reset();
    fs::remove_all(Dir);
  }
  std::string Write(const std::string& path, const std::string& text)
  {
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  TFrameEditorBas* Bas(IEditor* e) { return dynamic_cast<TFrameEditorBas*>(e); }
  // Two ticks: the check, then its marks.
  void Check(TFrameEditorBas* page)
  {
    page->TimerSyntaxCheckTimer();
    page->TimerSyntaxCheckTimer();
  }

  std::string Dir, Folder;
  // Errors that reached a handler's guard instead of being handled where they arise.
  CUiTestSys HandlerErrors;
  std::unique_ptr<TFormEditor> Window;
  std::vector<std::string> Questions;
  QMessageBox::StandardButton Answer = QMessageBox::No;
};

}  // namespace editor_test
