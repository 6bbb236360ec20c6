// The editor's file rules: file kinds, the open-file memory, new names, code blocks, the
// change stamp of a file and the image of a ".out" page.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EditorFiles.h"
#include "EditorNavigation.h"
#include "EditorProgram.h"

namespace fs = std::filesystem;
using namespace editor;

namespace {

// Returns the path without a closing slash, so callers add their own, and an empty string when the
// folder cannot be made. Each test removes its folder at the end.
std::string TempFolder()
{
  std::string pattern = (fs::temp_directory_path() / "ks_editor_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Binary mode matters here: the tests compare line ends and encoding marks byte for byte.
std::string ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(EditorFiles, KindsOfFiles)
{
  // The type is the extension in lower case with its dot, or empty. A dot in a folder name, as in
  // "/w.d/readme", does not count, and a backslash separates folders as well.
  struct {
    const char* path;
    const char* type;
    bool basicPage;
  } cases[] = {
      {"/w/PROG.BAS", ".bas", true}, {"/w/x.Bi", ".bi", true},       {"/w/image.out", ".out", true},
      {"/w/notes.txt", ".txt", false}, {"/w/readme", "", false},      {"/w/data.csv", ".csv", false},
      {"/w.d/readme", "", false},     {"C:\\a\\Main.BAS", ".bas", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileTypeOf(c.path), c.type) << c.path;
    EXPECT_EQ(IsBasicPageFile(c.path), c.basicPage) << c.path;
  }
  // The dot belongs to the extension and case does not matter. A ".bi" file gets a BASIC page but
  // is no program file.
  EXPECT_TRUE(IsProgramFileExt(".BAS"));
  EXPECT_FALSE(IsProgramFileExt(".bi"));
  EXPECT_FALSE(IsProgramFileExt("bas"));
  // Only files directly in the folder belong to it, and the comparison is case-sensitive. An empty
  // folder name holds nothing.
  EXPECT_TRUE(IsInProgramFolder("/d/ProgSeq/a.bas", "/d/ProgSeq"));
  EXPECT_FALSE(IsInProgramFolder("/d/ProgSeq/sub/a.bas", "/d/ProgSeq"));
  EXPECT_FALSE(IsInProgramFolder("/d/progseq/a.bas", "/d/ProgSeq"));
  EXPECT_FALSE(IsInProgramFolder("Datei1.bas", ""));
  EXPECT_EQ(OpenFilesIniPathOf("/w/Drive1/ProgSeq"), "/w/Drive1/OpenedDriveFiles.ini");
}

TEST(EditorFiles, OpenFileMemoryListsLastTabFirstWithoutRepeats)
{
  // Paths come in tab order and go out reversed. Files in the drive's folder are kept by bare
  // name, others by full path. "/o/A.txt" and "/o/a.txt" count as one file, and the later tab
  // stays.
  const auto m = MakeOpenFileMemory(
      {"/w/Drive1/ProgSeq/Main.bas", "/o/notes.txt", "/w/Drive1/ProgSeq/Lib.bi", "/o/A.txt", "/o/a.txt", "Datei1.bas"},
      "/w/Drive1/ProgSeq");
  EXPECT_EQ(m.driveLines, (std::vector<std::string>{"Lib.bi", "Main.bas"}));
  EXPECT_EQ(m.otherFiles, (std::vector<std::string>{"Datei1.bas", "/o/a.txt", "/o/notes.txt"}));

  // The result -1 stands both for a line that holds no valid index and for a written "<-1>". Text
  // behind the closing bracket is ignored, but a missing bracket makes the line invalid.
  struct {
    const char* line;
    int index;
  } cases[] = {{"<2>", 2}, {"<-1>", -1}, {"<0>", 0}, {"<x>", -1}, {"<3", -1}, {"<>", -1}, {"Main.bas", -1}, {"<12>tail", 12}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseIndexLine(c.line), c.index) << c.line;
}

TEST(EditorFiles, LinesFileRoundTripWithCrLf)
{
  const std::string dir = TempFolder();
  const std::string path = dir + "/OpenedDriveFiles.ini";
  // The last line gets its CR LF too, and reading back must not turn that into an extra empty
  // line.
  WriteLinesFile(path, {"Lib.bi", "Main.bas", "<2>"});
  EXPECT_EQ(ReadAll(path), "Lib.bi\r\nMain.bas\r\n<2>\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLinesFile(path, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"Lib.bi", "Main.bas", "<2>"}));
  EXPECT_FALSE(ReadLinesFile(dir + "/missing.ini", lines));
  // A folder that does not exist: the write fails as a whole and leaves nothing behind.
  EXPECT_THROW(WriteLinesFile(dir + "/no/such/x.ini", {"a"}), std::system_error);
  fs::remove_all(dir);
}

TEST(EditorFiles, OnlyRegularFilesWithinTheLimitAreLoaded)
{
  // A FIFO in place of "OpenedDriveFiles.ini" or a source would hold the window for ever; a
  // file beyond the limit would stall it while it loads.
  const std::string dir = TempFolder();
  // Opening a FIFO for reading blocks until a writer appears, so a loader that opened it in the
  // usual way would hang this test instead of failing it.
  ASSERT_EQ(mkfifo((dir + "/OpenedDriveFiles.ini").c_str(), 0600), 0);
  fs::create_directories(dir + "/folder.bas");
  {
    std::ofstream big(dir + "/big.txt", std::ios::binary);
  }
  // One byte above the limit. resize_file sets the length without the test having to write that
  // much data.
  fs::resize_file(dir + "/big.txt", kMaxEditorFile + 1);
  for (const char* name : {"OpenedDriveFiles.ini", "folder.bas", "big.txt", "missing.bas"}) {
    // A load that fails must leave the caller's string as it was, which the preset value makes
    // visible.
    std::string text = "untouched";
    EXPECT_FALSE(LoadSourceFile(dir + "/" + name, text)) << name;
    EXPECT_EQ(text, "untouched") << name;
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadLinesFile(dir + "/" + name, lines)) << name;
  }
  fs::remove_all(dir);
}

TEST(EditorFiles, RememberedNamesArePlainNames)
{
  // Blanks and leading dots are allowed; "." and ".." are refused as whole names, so "..hidden"
  // passes.
  for (const char* good : {"Main.bas", "My Program.bas", "x", "..hidden"})
    EXPECT_TRUE(IsPlainFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "../x.bas", "sub/x.bas", "sub\\x.bas", "/etc/passwd"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST(EditorFiles, NewFileNameSkipsEveryNameInUse)
{
  // The extension plays no part: "Datei2.bi" uses up number 2. The lowest free number wins, here 3
  // although 4 is taken, and the result has no extension.
  EXPECT_EQ(MakeNewFileName({"Datei1.bas", "Datei2.bi", "Datei4.txt"}, "Datei"), "Datei3");
  EXPECT_EQ(MakeNewFileName({}, "Datei"), "Datei1");
}

TEST(EditorFiles, CodeBlocksOfTheMakerAreProtected)
{
  // A block inside <tervani> is the protected one. Tags may be indented but must be in lower case,
  // so "<CODEBLOCK>" opens nothing, and a block without a closing tag runs to the last line.
  const std::vector<std::string> lines = {
      "<tervani>", "  <codeblock>", "A = 1", "</codeblock>", "</tervani>",
      "<codeblock>", "  B = 2", "C = 3", "</codeblock>",
      "<CODEBLOCK>", "ignored",
      "<codeblock>", "open to the end"};
  const auto blocks = ParseCodeBlocks(lines);
  // Three blocks: the protected one, the closed one and the open one.
  ASSERT_EQ(blocks.size(), 2u + 1u);
  EXPECT_EQ(blocks[0].code, "A = 1\n");
  EXPECT_EQ(blocks[0].tag, ProtectedBlockTag);
  EXPECT_EQ(blocks[1].code, "  B = 2\nC = 3\n");
  EXPECT_EQ(blocks[1].tag, 0);
  EXPECT_EQ(blocks[2].code, "open to the end\n");
  // Writing back leaves out the protected block, keeps the indentation inside the others and gives
  // the open block its closing tag.
  EXPECT_EQ(UserCodeBlockLines(blocks), (std::vector<std::string>{"<codeblock>", "  B = 2", "C = 3", "</codeblock>",
                                                                   "<codeblock>", "open to the end", "</codeblock>"}));
}

TEST(EditorFiles, AFileIsReadAndWrittenInItsOwnEncoding)
{
  const std::string dir = TempFolder();
  const std::string path = dir + "/a.bas";
  struct SCase {
    // The bytes are what lies on disk; the text is the same content as UTF-8, without a byte order
    // mark. In the code page line E4 becomes C3 A4, 80 becomes E2 82 AC, and the unassigned 81
    // becomes C2 81, so that it can be turned back.
    std::string bytes;
    std::string text;
    eSourceEncoding encoding;
  };
  const SCase cases[] = {
      {"\xEF\xBB\xBF" "A = 1 ' \xC3\xA4\r\n", "A = 1 ' \xC3\xA4\r\n", eSourceEncoding::Utf8Bom},
      {"A = 1 ' \xC3\xA4\r\n", "A = 1 ' \xC3\xA4\r\n", eSourceEncoding::Utf8},
      // Windows-1252: umlauts, the euro sign of 0x80..0x9F and a byte the code page leaves out.
      {"#INCLUDE \"Ma\xDF.bi\" ' \xE4\x80\x81\r\n", "#INCLUDE \"Ma\xC3\x9F.bi\" ' \xC3\xA4\xE2\x82\xAC\xC2\x81\r\n",
       eSourceEncoding::Cp1252},
      {"\xC3", "\xC3\x83", eSourceEncoding::Cp1252},  // cut-off UTF-8 is no UTF-8
  };
  for (const SCase& c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    std::string text;
    eSourceEncoding encoding = eSourceEncoding::Utf8Bom;
    ASSERT_TRUE(LoadSourceFile(path, text, &encoding));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(encoding, c.encoding) << c.text;
    // Saving returns the encoding it really used, which can differ from the one asked for, as the
    // arrow below shows.
    EXPECT_EQ(SaveSourceFile(path, text, encoding), c.encoding);
    EXPECT_EQ(ReadAll(path), c.bytes) << "written back as it came";
  }
  // Text the old code page cannot hold is written as UTF-8, whole.
  EXPECT_EQ(SaveSourceFile(path, "\xE2\x86\x92 \xC3\xA4", eSourceEncoding::Cp1252), eSourceEncoding::Utf8);
  // The arrow is not in Windows-1252, so the umlaut beside it is written as UTF-8 too: one file
  // never mixes encodings. This fallback adds no byte order mark.
  EXPECT_EQ(ReadAll(path), "\xE2\x86\x92 \xC3\xA4");
  fs::remove_all(dir);
}

TEST(EditorFiles, ChangeOnDiskIsNoticed)
{
  const std::string dir = TempFolder();
  const std::string path = dir + "/a.bas";
  SaveSourceFile(path, "A = 1\r\n", eSourceEncoding::Utf8Bom);
  EXPECT_EQ(ReadAll(path), "\xEF\xBB\xBF" "A = 1\r\n");
  std::string text;
  ASSERT_TRUE(LoadSourceFile(path, text));
  EXPECT_EQ(text, "A = 1\r\n");
  CFileStamp stamp;
  EXPECT_FALSE(stamp.ChangedOnDisk(path));  // never stamped
  stamp.Take(path);
  EXPECT_FALSE(stamp.ChangedOnDisk(path));
  // The append makes the file 7 bytes longer, so it differs in size even if both writes fall into
  // one tick of the file clock.
  std::ofstream(path, std::ios::app) << "B = 2\r\n";
  EXPECT_TRUE(stamp.ChangedOnDisk(path));
  // Stamped again so that the next answer comes from the removal and not from the append. A file
  // that is gone counts as changed.
  stamp.Take(path);
  fs::remove(path);
  EXPECT_TRUE(stamp.ChangedOnDisk(path));
  fs::remove_all(dir);
}

TEST(EditorProgram, ImageOfAnImagePage)
{
  // Blanks and tabs at a line's end go, CR LF becomes LF, empty lines stay and the last line gets
  // its line end. Empty text stays empty and gains no line end.
  EXPECT_EQ(ImageOfImageText("A = 1 \t\r\n\r\nB = 2"), "A = 1\n\nB = 2\n");
  EXPECT_EQ(ImageOfImageText(""), "");
  EXPECT_EQ(HeaderNameOf("/p/Proj/Drive/ProgSeq/a.bas", "/p/"), "Proj/Drive/ProgSeq/a.bas");
  // The ending is added behind ".bas" and does not replace it.
  EXPECT_EQ(ImageFileOf("/p/a.bas"), "/p/a.bas.out");
}

TEST(EditorProgram, SourceBuildWithAMissingIncludeGivesNoImage)
{
  const std::string dir = TempFolder();
  std::ofstream(dir + "/lib.bi") << "DIM speed\r\n";
  // One program object serves all three builds. The single message expected from the second and
  // again from the third shows that messages do not pile up between builds.
  CBasicProgram program;
  // The source is handed over as text and a.bas is never written; its path only tells in which
  // folder "lib.bi" is looked up.
  const auto ok = BuildSourceImage(program, "#INCLUDE \"lib.bi\"\r\nspeed = 1\r\n", dir + "/a.bas", "a.bas,today");
  EXPECT_FALSE(ok.image.empty());
  EXPECT_EQ(ok.image.rfind("REM <File: a.bas,today>\n", 0), 0u);
  EXPECT_EQ(ok.includedFiles, std::vector<std::string>{dir + "/lib.bi"});
  EXPECT_TRUE(ok.includeMessages.empty());
  const auto missing = BuildSourceImage(program, "#INCLUDE \"gone.bi\"\r\nx = 1\r\n", dir + "/a.bas", "");
  // A failed include gives no image at all rather than one with a gap; the reason is in the
  // messages.
  EXPECT_TRUE(missing.image.empty());
  ASSERT_EQ(missing.includeMessages.size(), 1u);
  EXPECT_EQ(missing.includeMessages[0].text, "Cannot open file");
  // A file outside the program's folder and the include folder never reaches the image.
  const auto outside = BuildSourceImage(program, "#INCLUDE \"/etc/passwd\"\r\nx = 1\r\n", dir + "/a.bas", "");
  EXPECT_TRUE(outside.image.empty());
  ASSERT_EQ(outside.includeMessages.size(), 1u);
  EXPECT_EQ(outside.includeMessages[0].file, "/etc/passwd");
  // Checks the expanded text as well as the image, since content of the refused file could show up
  // there.
  EXPECT_EQ(outside.includeText.find("root:"), std::string::npos);
  // The image has LF in memory and CR LF in its file.
  WriteImageFile(dir + "/a.bas.out", "A\nB\n");
  EXPECT_EQ(ReadAll(dir + "/a.bas.out"), "A\r\nB\r\n");
  fs::remove_all(dir);
}

TEST(EditorProgram, TheTemplateNamesOnlyIncludeFilesThatAreThere)
{
  // This folder keeps its closing slash, since the file names are added to it directly.
  const std::string dir = TempFolder() + "/";
  const std::string params = "#INCLUDE \"MotionParameters.bi\"\t'right mouse click opens the file\r\n";
  const std::string macros = "#INCLUDE \"MotionMacros.bi\"\t'right mouse click opens the file\r\n";
  EXPECT_EQ(TemplateIncludeLines(""), "");
  EXPECT_EQ(TemplateIncludeLines(dir + "missing/"), "");
  // An empty name, a missing folder and a folder without the two files all give no lines and no
  // error.
  EXPECT_EQ(TemplateIncludeLines(dir), "");
  // A folder of that name is no include file.
  fs::create_directories(dir + "MotionParameters.bi");
  std::ofstream(dir + "MotionMacros.bi") << "";
  EXPECT_EQ(TemplateIncludeLines(dir), macros);
  // The folder must go first, because a file cannot be created under a name that a folder holds.
  fs::remove(dir + "MotionParameters.bi");
  std::ofstream(dir + "MotionParameters.bi") << "";
  // The parameters come before the macros although their file was created later, so the order is
  // fixed. Empty files are enough: only their presence counts.
  EXPECT_EQ(TemplateIncludeLines(dir), params + macros);
  fs::remove_all(dir);
}

TEST(EditorFiles, ExamplesAreProgramFilesInOrBelowTheFolder)
{
  const std::string dir = TempFolder();
  EXPECT_FALSE(HoldsProgramExamples(""));
  EXPECT_FALSE(HoldsProgramExamples(dir + "/missing"));
  EXPECT_FALSE(HoldsProgramExamples(dir));
  // Three things that must not count: a folder named like a program, a text file and an image,
  // whose last extension is ".out".
  fs::create_directories(dir + "/Axis/empty.bas");
  std::ofstream(dir + "/readme.txt") << "x";
  std::ofstream(dir + "/Axis/Axis.bas.out") << "x";
  EXPECT_FALSE(HoldsProgramExamples(dir));
  // One program file a level below is enough, and its extension may be in capitals.
  std::ofstream(dir + "/Axis/Homing.BAS") << "x";
  EXPECT_TRUE(HoldsProgramExamples(dir));
  EXPECT_TRUE(HoldsProgramExamples(dir + "/Axis/"));
  fs::remove_all(dir);
}

TEST(EditorNavigation, DefinitionsAndFilesAtTheCaret)
{
  // For a dotted name the part behind the dot is the word to look for, so "Speed" matches and
  // "VX.Speed" does not. Keywords must be in capitals, the whole name must match, and an empty
  // word matches nothing.
  struct {
    const char* line;
    const char* word;
    bool match;
  } cases[] = {
      {"#DEFINE TOP 3", "TOP", true},          {"#DEFINE VX.Speed 1000", "Speed", true},
      {"#DEFINE VX.Speed 1000", "VX.Speed", false}, {"#define TOP 3", "TOP", false},
      {"FUNCTION Move(a, b)", "Move", true},    {"  FUNCTION\tMove(a)", "Move", true},
      {"' FUNCTION Move(a)", "Move", false},    {"END FUNCTION", "FUNCTION", false},
      {"FUNCTION Mover(a)", "Move", false},     {"#DEFINE", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsDefinitionOf(c.line, c.word), c.match) << c.line << " / " << c.word;

  const std::vector<std::string> own = {"x = TOP", "FUNCTION Go(a) ' moves", "END FUNCTION"};
  const std::vector<std::string> expanded = {"REM <Included: Lib.bi>", "#DEFINE TOP 3 ' limit", "REM <EndIncluded>"};
  const std::vector<std::string> files = {"/p/Lib.bi"};
  auto d = FindDefinition(own, expanded, files, "Go");
  EXPECT_TRUE(d.found && d.own);
  // Lines count from 0. The length runs up to the comment mark and includes the blank before it:
  // "FUNCTION Go(a) " has 15 characters.
  EXPECT_EQ(d.line, 1);
  EXPECT_EQ(d.length, 15);
  d = FindDefinition(own, expanded, files, "TOP");
  EXPECT_TRUE(d.found && !d.own);
  // The REM marker around the expanded lines gives only "Lib.bi"; the full path comes from the
  // list of files.
  EXPECT_EQ(d.file, "/p/Lib.bi");
  EXPECT_EQ(d.code, "#DEFINE TOP 3 ");
  EXPECT_FALSE(FindDefinition(own, expanded, files, "Nothing").found);

  EXPECT_EQ(FilesAtCursor({"/m/MotionMacros.bi", "/p/Lib.bi"}, "MotionMacros"), std::vector<std::string>{"/m/MotionMacros.bi"});
  EXPECT_TRUE(FilesAtCursor({"/p/Lib.bi"}, "").empty());
  // Index 14 lies inside the file name, and the word ends at the quote and at the dot. Without its
  // extension it is just what FilesAtCursor takes above.
  EXPECT_EQ(WordAt("#INCLUDE \"MotionMacros.bi\"", 14), "MotionMacros");
  EXPECT_EQ(WordAt("a = Move(TOP)", 10), "TOP");
  // Index 2 is the equals sign, which belongs to no word.
  EXPECT_EQ(WordAt("a = b", 2), "");

  std::vector<std::string> members;
  for (const char* line : {"#DEFINE VX.Speed 1000", "#DEFINE VX.Speed.Max 5", "#define VX.Low 1", "#DEFINE VXSpeed 1",
                           "' #DEFINE VX.Gone 1", "#DEFINE\tVX.Acc\t7 ' ramp"})
    AddDefinedMembers(line, members);
  // Calls append to the same list and repeats stay: "VX.Speed.Max" gives "Speed" again, the part
  // between the first two dots. The lower-case, undotted and commented lines add nothing, while a
  // tab serves as well as a blank.
  EXPECT_EQ(members, (std::vector<std::string>{"Speed", "Speed", "Acc"}));
}
