// No error that a file brings ends the program: files that cannot be read, reached through the
// file list, the remembered files, a drop or the open path, and an include name that is no
// text, saved with Ctrl+S. Each is reported where it arises; the window stays and no exception
// reaches a handler's guard. Remembered names never lead out of the program folder.
#include <unistd.h>

#include <QMimeData>
#include <QUrl>

#include "EditorWindowFixture.h"

namespace {

class EditorSafety : public EditorWindow
{
protected:
  // Files in the program folder that exist but cannot be read, as root too: a link to a file
  // whose every read fails, and for other users one without read permission.
  std::vector<std::string> UnreadableFiles()
  {
    std::vector<std::string> files;
    const std::string link = Folder + "/Broken.txt";
    fs::create_symlink("/proc/self/mem", link);
    files.push_back(link);
    if (geteuid() != 0) {
      const std::string locked = Write(Folder + "/Locked.bas", "x = 1\r\n");
      fs::permissions(locked, fs::perms::none);
      files.push_back(locked);
    }
    return files;
  }
  void ExpectReported(const std::string& file)
  {
    ASSERT_EQ(Questions.size(), 1u) << file;
    EXPECT_NE(Questions[0].find("kann nicht gelesen werden"), std::string::npos) << Questions[0];
    EXPECT_NE(Questions[0].find(file), std::string::npos) << Questions[0];
    EXPECT_EQ(Window->FindEditor(file), nullptr) << file;
    EXPECT_TRUE(Window->isVisible());
  }
};

}  // namespace

TEST_F(EditorSafety, AFileThatCannotBeReadIsReportedWhereverItIsOpened)
{
  const std::vector<std::string> files = UnreadableFiles();
  Window->SetProgramFolder(Folder);
  for (const auto& f : files)
    Window->AddFileEntry(f.ends_with(".bas") ? 1 : 4, editor::ShortNameOf(f), "0");
  QApplication::processEvents();

  QApplication::setActiveWindow(Window.get());
  for (const auto& f : files) {
    // A click on its entry in the file list.
    Questions.clear();
    QTreeWidgetItem* entry = Window->FindFileEntry(editor::ShortNameOf(f));
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(Window->FileList()->viewport(), Qt::LeftButton, {},
                      Window->FileList()->visualItemRect(entry).center());
    ExpectReported(f);
    EXPECT_EQ(Window->PageCount(), 0);

    // Dropped onto the window.
    Questions.clear();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f))});
    // The drop arrives as the platform delivers one: entering, then dropping.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &drop);
    ExpectReported(f);

    // The open path of the open dialog, the examples and the command line.
    Questions.clear();
    EXPECT_EQ(Window->OpenFile(f), nullptr);
    ExpectReported(f);
  }

  // Remembered for the drive: the restore reports it and opens the files that are there.
  const std::string main = Write(Folder + "/Main.bas", "a = 1\r\n");
  std::string memory;
  for (const auto& f : files)
    memory += editor::ShortNameOf(f) + "\r\n";
  fs::create_directories(Dir + "/Drive2/ProgSeq");
  Window->SetProgramFolder(Dir + "/Drive2/ProgSeq");
  Write(Dir + "/Drive1/OpenedDriveFiles.ini", memory + "Main.bas\r\n<0>\r\n");
  Questions.clear();
  Window->SetProgramFolder(Folder);
  EXPECT_EQ(Questions.size(), files.size());
  ASSERT_EQ(Window->PageCount(), 1);
  EXPECT_EQ(Window->PageAt(0)->GetFileName(), main);
  EXPECT_TRUE(HandlerErrors.Messages.empty()) << HandlerErrors.Messages.front();
}

TEST_F(EditorSafety, CtrlSOnAProgramWhoseIncludeNameIsNoTextSavesIt)
{
  fs::create_directories(Dir + "/Other");
  // Written by another program: the include's name is not UTF-8.
  const std::string bad = Write(Dir + "/Other/Bad.bas", "#INCLUDE \"\xFF.bi\"\r\na = 1\r\n");
  Window->SetProgramFolder(Folder);
  auto* page = Bas(Window->OpenFile(bad));
  ASSERT_NE(page, nullptr);
  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Good"); };
  QApplication::setActiveWindow(Window.get());
  page->Memo()->setFocus();
  QTest::keyClick(page->Memo(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(page->GetFileName(), Folder + "/Good.bas");
  EXPECT_TRUE(fs::is_regular_file(Folder + "/Good.bas"));
  EXPECT_TRUE(Window->isVisible());
  EXPECT_TRUE(HandlerErrors.Messages.empty()) << HandlerErrors.Messages.front();
  // The include it names is an include error, shown on its line.
  Check(page);
  ASSERT_EQ(page->GetIncludeMessages().size(), 1u);
  EXPECT_EQ(page->GetIncludeMessages()[0].line, 1);
}

TEST_F(EditorSafety, RememberedNamesOpenOnlyFilesOfTheProgramFolder)
{
  const std::string main = Write(Folder + "/Main.bas", "a = 1\r\n");
  fs::create_directories(Folder + "/sub");
  Write(Folder + "/sub/inner.txt", "in a sub-folder");
  Write(Dir + "/outside.txt", "beside the drive");
  Write(Dir + "/Drive1/OpenedDriveFiles.ini",
        "../../outside.txt\r\n../outside.txt\r\n" + Dir + "/outside.txt\r\nsub/inner.txt\r\nsub\\inner.txt\r\n..\r\n"
        "Main.bas\r\n<0>\r\n");
  Window->SetProgramFolder(Folder);
  ASSERT_EQ(Window->PageCount(), 1);
  EXPECT_EQ(Window->PageAt(0)->GetFileName(), main);
  EXPECT_TRUE(Questions.empty());
}

TEST_F(EditorSafety, ADriveWithoutMemoryOpensNoneOfThePreviousDrivesNames)
{
  // Both drives hold a Main.bas; only the first one had it open.
  const std::string first = Write(Folder + "/Main.bas", "a = 1\r\n");
  fs::create_directories(Dir + "/Drive2/ProgSeq");
  Write(Dir + "/Drive2/ProgSeq/Main.bas", "b = 2\r\n");
  Window->SetProgramFolder(Folder);
  ASSERT_NE(Window->OpenFile(first), nullptr);
  Window->SetProgramFolder(Dir + "/Drive2/ProgSeq");
  EXPECT_EQ(Window->PageCount(), 0);
  // Back on the first drive its file returns.
  Window->SetProgramFolder(Folder);
  ASSERT_EQ(Window->PageCount(), 1);
  EXPECT_EQ(Window->PageAt(0)->GetFileName(), first);
}

// A program with a NUL byte (here an old Windows-1252 one) is not opened for editing: the memo
// would end its text there and the next save would lose the rest. The message names the file
// and the reason; the file keeps every byte.
TEST_F(EditorSafety, AFileWithANulByteIsNotOpenedForEditing)
{
  const std::string bytes("REM Gr\xFC\xDF" "e\r\na = 1\r\nz = 2\r\n\0x = 3\r\ny = 4\r\n", 40);
  for (const char* name : {"/Old.bas", "/Old.bas.out"}) {
    SCOPED_TRACE(name);
    const std::string file = Write(Folder + name, bytes);
    Questions.clear();
    EXPECT_EQ(Window->OpenFile(file), nullptr);
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_NE(Questions[0].find(file), std::string::npos) << Questions[0];
    EXPECT_NE(Questions[0].find("Zeile 4 ein Nullzeichen"), std::string::npos) << Questions[0];
    EXPECT_EQ(Window->FindEditor(file), nullptr);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  }
  EXPECT_TRUE(HandlerErrors.Messages.empty());
}
