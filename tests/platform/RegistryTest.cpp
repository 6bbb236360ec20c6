/*
 * Exercises the registry layer, which keeps keys and values in .reg text files called hives. Tests
 * write through CRegistry or plant a hive text by hand, then compare what CRegistry reads with an
 * independent parse of the file. They cover formats and types, name rules, damaged, unreadable or
 * oversized hives, file modes, and writers in several threads and processes. A recurring rule is
 * that a refused operation leaves the hive file as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "Registry.h"
#include "support/ScopedTestHome.h"
#include "support/UnreadableHive.h"

using namespace platform;

namespace {

// Each test gets its own instance and so its own Home, which supplies the paths of the user and
// machine hives; no test sees keys of another.
class RegistryTest : public ::testing::Test {
 protected:
  kstest::CScopedTestHome Home;
};

// A fresh parse of the hive file, bypassing every cache.
SRegHive ReadBack(const std::string& path, const char* root = "HKEY_CURRENT_USER") {
  return ParseRegFile(kstest::ReadText(path), root, path);
}

// Walks down from the root one name at a time. A missing name gives null, which then stays null
// for the rest of the path. The result points into the hive, so the hive must outlive it.
const CRegKey* KeyAt(const SRegHive& hive, std::initializer_list<const char*> path) {
  const CRegKey* k = &hive.Root;
  for (const char* p : path) {
    k = k ? k->FindKey(p) : nullptr;
  }
  return k;
}

}  // namespace

TEST_F(RegistryTest, EveryValueTypeSurvivesTheFile) {
  std::vector<uint8_t> longBinary(100);
  // The cast keeps the low eight bits: i = 37 gives 259, stored as 3. A hundred bytes are long
  // enough to be wrapped over several lines in the file.
  for (size_t i = 0; i < longBinary.size(); ++i) longBinary[i] = static_cast<uint8_t>(i * 7);
  {
    CRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Tervani\\Kinetra Studio\\7.0", true));
    reg.WriteString("Plain", "C:\\Temp\\\"quoted\" Grüße");
    reg.WriteString("Lines", "one\ntwo\r\n");
    // The empty name addresses the key's default value, which is listed as "" among the value
    // names below.
    reg.WriteString("", "default value");
    reg.WriteString("Empty", "");
    reg.WriteExpandString("Expand", "%HOME%/Daten ü");
    reg.WriteInteger("Zero", 0);
    reg.WriteInteger("Minus", -1);
    reg.WriteInteger("Min", INT32_MIN);
    reg.WriteBinaryData("Bin", {0x00, 0xFF, 0x10});
    reg.WriteBinaryData("NoBytes", {});
    reg.WriteBinaryData("Long", longBinary);
  }
  const std::string text = kstest::ReadText(Home.HkcuPath());
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
  EXPECT_NE(text.find("\"Zero\"=dword:00000000"), std::string::npos);
  // In the file each backslash is doubled and each quote gets a backslash before it, so
  // C:\Temp\"quoted" appears as C:\\Temp\\\"quoted\".
  EXPECT_NE(text.find("\"Plain\"=\"C:\\\\Temp\\\\\\\"quoted\\\" Grüße\""), std::string::npos);

  // A second reader in a clean state sees exactly what was written.
  const SRegHive hive = ReadBack(Home.HkcuPath());
  // Formatting the parsed hive must give back the same bytes, which shows that parsing dropped or
  // reordered nothing.
  EXPECT_EQ(FormatRegFile(hive), text);
  const CRegKey* key = KeyAt(hive, {"Software", "Tervani", "Kinetra Studio", "7.0"});
  ASSERT_NE(key, nullptr);
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Tervani\\Kinetra Studio\\7.0"));
  EXPECT_EQ(reg.ReadString("Plain"), "C:\\Temp\\\"quoted\" Grüße");
  EXPECT_EQ(reg.ReadString("Lines"), "one\ntwo\r\n");
  EXPECT_EQ(reg.ReadString(""), "default value");
  EXPECT_EQ(reg.ReadString("Empty"), "");
  // ReadString gives "" for a missing value as well, so the type is what proves that the empty
  // text was stored.
  EXPECT_EQ(reg.GetDataType("Empty"), rdString);
  // The text comes back with %HOME% unexpanded; replacing variables is left to the caller.
  EXPECT_EQ(reg.ReadString("Expand"), "%HOME%/Daten ü");
  EXPECT_EQ(reg.GetDataType("Expand"), rdExpandString);
  EXPECT_EQ(reg.ReadInteger("Zero"), 0);
  EXPECT_EQ(reg.ReadInteger("Minus"), -1);
  EXPECT_EQ(reg.ReadInteger("Min"), INT32_MIN);
  EXPECT_EQ(reg.ReadBinaryData("Bin"), (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
  EXPECT_EQ(reg.ReadBinaryData("NoBytes"), std::vector<uint8_t>{});
  EXPECT_EQ(reg.ReadBinaryData("Long"), longBinary);
  EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Plain", "Lines", "", "Empty", "Expand", "Zero",
                                                           "Minus", "Min", "Bin", "NoBytes", "Long"}));
}

TEST_F(RegistryTest, WindowsMadeFilesAreRead) {
  // regedit writes UTF-16LE with a byte order mark, CRLF, wrapped hex lines
  // and types this layer does not write itself (hex(7): multi-string).
  const std::string utf8 =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "; exported\r\n"
      "[HKEY_CURRENT_USER\\Software\\A]\r\n"
      "\"Name\"=\"Wert \\\"x\\\"\"\r\n"
      "\"Bin\"=hex:01,02,\\\r\n  03,04\r\n"
      "\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
      "\"Exp\"=hex(2):25,00,41,00,25,00,00,00\r\n\r\n";
  std::string utf16 = "\xFF\xFE";
  // Adding a zero byte after each byte makes valid UTF-16LE only because the text is pure ASCII; a
  // character such as ü would need a real conversion.
  for (unsigned char c : utf8) {
    utf16 += static_cast<char>(c);
    utf16 += '\0';
  }
  kstest::WriteText(Home.HkcuPath(), utf16);
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\A"));
  EXPECT_EQ(reg.ReadString("Name"), "Wert \"x\"");
  // The backslash at the line's end joins the next line, whose leading blanks do not count.
  EXPECT_EQ(reg.ReadBinaryData("Bin"), (std::vector<uint8_t>{1, 2, 3, 4}));
  // The type is kept as its raw number, so a type without a reader of its own can still be told
  // apart and preserved.
  EXPECT_EQ(reg.GetDataType("Multi"), 7u);
  // The bytes are UTF-16LE: 25 00, 41 00, 25 00 are %, A, %, and the last 00 00 is the terminator,
  // which is not part of the text.
  EXPECT_EQ(reg.ReadString("Exp"), "%A%");
  // A write keeps the value of the foreign type.
  ASSERT_TRUE(reg.OpenKey("\\Software\\A", false));
  reg.WriteInteger("New", 5);
  // Finding this as plain bytes also shows that the write turned the UTF-16 file into single-byte
  // text.
  EXPECT_NE(kstest::ReadText(Home.HkcuPath()).find("\"Multi\"=hex(7):61,00,00,00,00,00"), std::string::npos);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirOwn) {
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Tervani", true));
  reg.WriteString("Version", "1");
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\tervani", false));
  // The path is given as the caller spelled it, without the leading backslash, and not in the
  // spelling stored in the hive.
  EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\tervani");
  // Another spelling reaches the same value and does not rename it: the list below still holds the
  // single name Version.
  reg.WriteString("VERSION", "2");
  EXPECT_EQ(reg.ReadString("version"), "2");
  EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{"Version"});
  ASSERT_TRUE(reg.OpenKey("sub", true));  // relative to the open key
  EXPECT_TRUE(reg.KeyExists("\\software\\TERVANI\\SUB"));
  // Without closing, "Software" would be looked up below the open key Software\Tervani\sub.
  reg.CloseKey();
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software"));
  EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"Tervani"});
  const SRegHive hive = ReadBack(Home.HkcuPath());
  EXPECT_NE(KeyAt(hive, {"Software", "Tervani", "sub"}), nullptr);
}

TEST_F(RegistryTest, EnumerationKeepsCreationOrder) {
  CRegistry reg;
  for (const char* name : {"Zeta", "alpha", "Mid"}) {
    // The leading backslash starts at the root. A relative path would nest the second key in the
    // first, as \Root\Zeta\alpha.
    ASSERT_TRUE(reg.OpenKey(std::string("\\Root\\") + name, true));
    reg.WriteString("V", name);
  }
  ASSERT_TRUE(reg.OpenKey("\\Root", false));
  EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
  EXPECT_TRUE(reg.HasSubKeys());
  EXPECT_TRUE(reg.DeleteKey("alpha"));
  // Deleting a key that is no longer there returns false and does not throw.
  EXPECT_FALSE(reg.DeleteKey("alpha"));
  EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"Zeta", "Mid"}));
  ASSERT_TRUE(reg.OpenKey("Zeta", false));
  EXPECT_TRUE(reg.DeleteValue("v"));
  EXPECT_FALSE(reg.ValueExists("V"));
}

TEST_F(RegistryTest, ReadsOfAnotherTypeOrMissingValues) {
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKey("K", true));
  reg.WriteInteger("Int", 3);
  reg.WriteString("Text", "3");
  // A missing text reads as "", while the integer and binary reads below throw.
  EXPECT_EQ(reg.ReadString("Missing"), "");
  EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryError);
  EXPECT_THROW(reg.ReadBinaryData("Missing"), ERegistryError);
  EXPECT_THROW(reg.ReadString("Int"), ERegistryError);
  // No conversion takes place: the text "3" is not read as the number 3. CRegIniFile::ReadInteger,
  // by contrast, accepts numbers written as text.
  EXPECT_THROW(reg.ReadInteger("Text"), ERegistryError);
  EXPECT_THROW(reg.ReadBinaryData("Int"), ERegistryError);
  EXPECT_EQ(reg.GetDataType("Missing"), rdNone);
  EXPECT_FALSE(reg.OpenKeyReadOnly("\\Nowhere"));
  EXPECT_FALSE(reg.OpenKey("\\Nowhere", false));
  EXPECT_FALSE(reg.KeyExists("\\Nowhere"));
}

TEST_F(RegistryTest, MachineHiveIsReadOnly) {
  const std::string text =
      "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\P]\n\"Language\"=\"EN\"\n\n";
  // Planted as text, because the class refuses to write to this hive.
  kstest::WriteText(Home.HklmPath(), text);
  CRegistry reg(eRootKey::LocalMachine);
  // The create flag cannot make a key here, so a missing key gives false. The next call, for an
  // existing key, succeeds with the same flag.
  EXPECT_FALSE(reg.OpenKey("\\Software\\New", true));
  ASSERT_TRUE(reg.OpenKey("\\Software\\P", true));
  EXPECT_EQ(reg.ReadString("Language"), "EN");
  EXPECT_THROW(reg.WriteString("Language", "DE"), ERegistryError);
  EXPECT_THROW(reg.DeleteValue("Language"), ERegistryError);
  // Deleting a key reports the refusal as false, whereas writing or deleting a value throws.
  EXPECT_FALSE(reg.DeleteKey("\\Software\\P"));
  EXPECT_EQ(kstest::ReadText(Home.HklmPath()), text);
  // A user hive whose keys name the other root is not taken for the user's.
  kstest::WriteText(Home.HkcuPath(), text);
  EXPECT_THROW(CRegistry().KeyExists("\\Software"), ERegistryError);
}

TEST_F(RegistryTest, DamagedHiveIsReportedAndKept) {
  const std::string good =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\P]\n\"A\"=\"1\"\n"
      "\"B\"=hex:01,02,\\\n  03\n\"C\"=dword:00000010\n\n";
  // Why is a fragment that the error message must contain, so a row fails if the hive is refused
  // for a different reason.
  struct Case {
    const char* Name;
    std::string Text;
    const char* Why;
  };
  // The cuts are taken from the good text. find("\"1\"") + 2 stops just before the closing quote,
  // and the cut before "  03" leaves a continuation backslash with nothing after it.
  const Case cases[] = {
      {"empty file", "", "empty"},
      {"cut inside the header", good.substr(0, 20), "ends inside a line"},
      {"cut inside a text", good.substr(0, good.find("\"1\"") + 2), "ends inside a line"},
      {"cut after a continuation", good.substr(0, good.find("  03")), "ends inside a value"},
      {"no header", "[HKEY_CURRENT_USER\\Software]\n", "header"},
      {"unterminated text", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\n\"A\"=\"x\n",
       "closing quote"},
      {"bad dword", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\n\"A\"=dword:xyz\n", "dword"},
      {"bad hex", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\n\"A\"=hex:1g\n", "hex byte"},
      {"value before key", "Windows Registry Editor Version 5.00\n\"A\"=\"1\"\n", "before the first key"},
      {"key line cut", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S\n", "']'"},
      {"deletion entry", "Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER\\S]\n", "deletion"},
      {"only a UTF-8 byte order mark", "\xEF\xBB\xBF", "empty"},
      {"only a UTF-16 byte order mark", "\xFF\xFE", "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    kstest::WriteText(Home.HkcuPath(), c.Text);
    // Any of the calls may be the one that throws. The write comes last so that an overlooked
    // error would actually replace the file and be caught by the comparison below.
    try {
      CRegistry reg;
      reg.OpenKey("\\Software\\P", true);
      reg.WriteString("A", "2");
      ADD_FAILURE() << "no error";
    } catch (const ERegistryError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(Home.HkcuPath()), std::string::npos) << what;
      EXPECT_NE(what.find(c.Why), std::string::npos) << what;
    }
    EXPECT_EQ(kstest::ReadText(Home.HkcuPath()), c.Text) << "the damaged file was replaced";
  }
  kstest::WriteText(Home.HkcuPath(), good);
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\P"));
  // dword:00000010 is hex, thus 16. Reading the uncut text proves that the cut rows fail because
  // of the cut and not because of the text they start from.
  EXPECT_EQ(reg.ReadInteger("C"), 16);
}

// A hive that cannot be read whole is refused at once, with its path and the reason, and no
// write replaces it.
TEST_F(RegistryTest, UnreadableHiveIsRefusedAndKept) {
  for (const kstest::SUnreadableHive& kind : kstest::kUnreadableHives) {
    SCOPED_TRACE(kind.Name);
    kstest::MakeUnreadableHive(kind, Home.HkcuPath());
    // The content of such a file cannot be relied on for a comparison, so a description of the
    // file is compared instead.
    const std::string before = kstest::DescribeFile(Home.HkcuPath());
    CRegistry reg;
    try {
      reg.OpenKey("\\Software\\P", true);
      ADD_FAILURE() << "no error";
    } catch (const ERegistryError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(Home.HkcuPath()), std::string::npos) << what;
      EXPECT_NE(what.find(kind.Why), std::string::npos) << what;
    }
    // An error and not false, since false would tell the caller that the key does not exist.
    EXPECT_THROW(reg.DeleteKey("\\Software"), ERegistryError);
    EXPECT_EQ(kstest::DescribeFile(Home.HkcuPath()), before);

    kstest::MakeUnreadableHive(kind, Home.HklmPath());
    CRegistry machine(eRootKey::LocalMachine);
    // The same obstacle must surface on a read-only open too, or settings would silently look
    // absent.
    EXPECT_THROW(machine.OpenKeyReadOnly("\\Software"), ERegistryError);
  }
}

// What the file could not give back is never written: a hive beyond the size stays as it was.
TEST_F(RegistryTest, HiveBeyondTheSizeIsNotWritten) {
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\P", true));
  reg.WriteString("A", "1");
  const std::string before = kstest::ReadText(Home.HkcuPath());
  // 3 << 20 is 3,145,728 bytes; at three characters each the value alone takes more than nine
  // million characters in the file.
  const std::vector<uint8_t> large(3u << 20, 0x5A);  // three hex characters a byte
  try {
    reg.WriteBinaryData("B", large);
    ADD_FAILURE() << "no error";
  } catch (const ERegistryError& e) {
    EXPECT_NE(std::string(e.what()).find("not written"), std::string::npos) << e.what();
  }
  EXPECT_EQ(kstest::ReadText(Home.HkcuPath()), before);
  // The refused value must not linger in what the object reads either: the key still gives its
  // earlier content.
  EXPECT_EQ(reg.ReadString("A"), "1");
}

TEST_F(RegistryTest, MissingHiveIsEmptyAndMadeOnWrite) {
  CRegistry reg;
  EXPECT_FALSE(reg.KeyExists("\\Software"));
  EXPECT_FALSE(std::filesystem::exists(Home.HkcuPath()));
  // Opening with the create flag writes the hive at once, before a value is set.
  ASSERT_TRUE(reg.OpenKey("\\Software", true));
  EXPECT_TRUE(std::filesystem::exists(Home.HkcuPath()));
  // Nothing but the hive and its lock is left in the folder.
  size_t files = 0;
  // The folder of the user hive. Counting its entries would reveal a temporary file left behind by
  // the write.
  for (const auto& e : std::filesystem::directory_iterator(Home.Root + "/home/.config")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2u);
}

// A new hive is created like any file of the user (the umask decides); a
// rewritten one keeps the mode it had.
TEST_F(RegistryTest, HiveFileModeFollowsTheUmaskOrStays) {
  struct Case {
    const char* Name;
    mode_t Umask;
    std::optional<mode_t> Existing;
    mode_t Expected;
  };
  // New files start from 0666 less the umask: 077 leaves 0600 and 022 leaves 0644. In the last row
  // the umask would strip 0640 to 0600, so getting 0640 shows that the old mode was carried over.
  const Case cases[] = {
      {"new, private umask", 077, std::nullopt, 0600},
      {"new, usual umask", 022, std::nullopt, 0644},
      {"existing keeps its mode", 077, 0640, 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A hive left by the previous row would count as existing and keep its mode, so the rows for
    // new files need it gone.
    std::filesystem::remove(Home.HkcuPath());
    if (c.Existing) {
      kstest::WriteText(Home.HkcuPath(), "Windows Registry Editor Version 5.00\n\n");
      // The mode is set explicitly because that of a freshly written file depends on the umask the
      // test was started with.
      ASSERT_EQ(::chmod(Home.HkcuPath().c_str(), *c.Existing), 0);
    }
    // The umask belongs to the whole process, so it is changed only around the registry calls and
    // put back on the exception path too; otherwise later tests would create files with it.
    const mode_t old = ::umask(c.Umask);
    try {
      CRegistry reg;
      reg.OpenKey("\\Software\\P", true);
      reg.WriteString("A", "1");
    } catch (...) {
      ::umask(old);
      throw;
    }
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(Home.HkcuPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.Expected);
  }
}

TEST_F(RegistryTest, UnwritableHiveThrowsOnWrite) {
  // /dev/null is a device and not a folder, so nothing can be created below it, not even by root.
  kstest::CScopedEnv hkcu("KS_REGISTRY_HKCU", "/dev/null/hkcu.reg");
  CRegistry reg;
  EXPECT_THROW(reg.OpenKey("\\Software", true), ERegistryError);
}

// Several processes write one hive at once: every value of every writer
// must be there afterwards.
TEST_F(RegistryTest, ConcurrentWritersInSeveralProcessesLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kValues = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit: returning would let it run on through the test program
    // as a second copy of the parent.
    if (pid == 0) {
      // An exception cannot cross to the parent, so the result travels as exit code: 0 for
      // success, 1 for an exception, 2 for a key that did not open.
      int rc = 0;
      try {
        CRegistry reg;
        for (int i = 0; i < kValues; ++i) {
          // i % 3 spreads the writers over the same three keys, so they collide both within a key
          // and across the file.
          if (!reg.OpenKey("\\Software\\W" + std::to_string(i % 3), true)) rc = 2;
          // Writer and index make the name unique, so the total can fall short only if a write was
          // lost.
          reg.WriteInteger("P" + std::to_string(w) + "_" + std::to_string(i), i);
        }
      } catch (...) {
        rc = 1;
      }
      ::_exit(rc);
    }
    children.push_back(pid);
  }
  // All children must have ended before the hive is read, or the count would miss values still to
  // come.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const SRegHive hive = ReadBack(Home.HkcuPath());
  size_t count = 0;
  // A missing key adds nothing and shows up as a short total: 4 writers times 40 values must give
  // 160. The temporary name lives until KeyAt returns, which is long enough because KeyAt keeps no
  // pointer to it.
  for (int k = 0; k < 3; ++k)
    if (const CRegKey* key = KeyAt(hive, {"Software", ("W" + std::to_string(k)).c_str()}))
      count += key->Values.size();
  EXPECT_EQ(count, static_cast<size_t>(kWriters * kValues));
}

TEST_F(RegistryTest, ConcurrentWritersInOneProcessLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kValues = 15;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // Each thread uses an object of its own; what the threads share is the hive file and the
      // state of the process.
      CRegistry reg;
      ASSERT_TRUE(reg.OpenKey("\\Software\\T", true));
      for (int i = 0; i < kValues; ++i) {
        reg.WriteString("T" + std::to_string(t) + "_" + std::to_string(i), "v");
        // A thread must see its own value at once, even while the others rewrite the hive.
        EXPECT_TRUE(reg.ValueExists("T" + std::to_string(t) + "_" + std::to_string(i)));
      }
    });
  for (auto& th : threads) th.join();
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\T"));
  EXPECT_EQ(reg.GetValueNames().size(), static_cast<size_t>(kThreads * kValues));
}

// The .reg format has no escape for a line break in a name: written as it
// stands, it would leave a hive that no later read can parse.
TEST_F(RegistryTest, NamesWithLineBreaksAreRefused) {
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\P", true));
  reg.WriteString("Kept", "1");
  for (const char* name : {"a\nb", "a\rb", "\n"}) {
    // PrintToString shows the line break as an escape, which keeps the trace on one line.
    SCOPED_TRACE(::testing::PrintToString(std::string(name)));
    EXPECT_THROW(reg.WriteString(name, "v"), ERegistryError);
    EXPECT_THROW(reg.WriteInteger(name, 1), ERegistryError);
    EXPECT_FALSE(reg.OpenKey(std::string("\\Software\\") + name, true));
    // The bad name in the middle of a path is refused as well, and no part of the path is created,
    // as the key count at the end confirms.
    EXPECT_FALSE(reg.OpenKey(std::string("\\Software\\") + name + "\\Deeper", true));
  }
  // The open key is still the one before the refused calls.
  EXPECT_EQ(reg.CurrentPath(), "Software\\P");
  const SRegHive hive = ReadBack(Home.HkcuPath());
  const CRegKey* key = KeyAt(hive, {"Software", "P"});
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Values.size(), 1u);
  // The lookup needs no null check: P was found below Software just above. One subkey means that
  // the refused opens left nothing behind.
  EXPECT_EQ(KeyAt(hive, {"Software"})->Keys.size(), 1u);
}

// File times tick coarsely: a hive rewritten within one tick with the same
// size (in place by an editor, or through a recycled inode by another
// process) has the same stat as before and must still be read again.
TEST_F(RegistryTest, HiveRewrittenWithinOneTickIsReadAgain) {
  auto hive = [](char digit) {
    return std::string("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\P]\n\"A\"=\"") +
           digit + "\"\n\n";
  };
  // One object serves all rounds, so anything it remembers from an earlier round is put to the
  // test.
  CRegistry reg;
  for (int i = 0; i < 20; ++i) {
    // The digit changes every round while the length stays the same, so size alone never gives the
    // change away.
    const char digit = static_cast<char>('0' + i % 10);
    kstest::WriteText(Home.HkcuPath(), hive(digit));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\P"));
    ASSERT_EQ(reg.ReadString("A"), std::string(1, digit)) << "round " << i;
  }
}

TEST_F(RegistryTest, KeysNestedDeeperThanTheLimitAreRefused) {
  // chain(2) gives \k\k. The leading backslash makes the path start at the root and also lets it
  // be appended directly to the root's name in a key line.
  auto chain = [](size_t depth) {
    std::string path;
    for (size_t i = 0; i < depth; ++i) path += "\\k";
    return path;
  };
  const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER";
  // 512 levels below the root are the deepest path accepted; the root's own name does not count.
  const SRegHive hive = ParseRegFile(head + chain(512) + "]\n\"V\"=dword:00000001\n", "HKEY_CURRENT_USER", "deep.reg");
  const CRegKey* k = &hive.Root;
  for (size_t i = 0; k && i < 512; ++i) k = k->FindKey("k");
  ASSERT_NE(k, nullptr);
  EXPECT_NE(k->FindValue("V"), nullptr);
  // Far too deep used to overflow the stack.
  for (size_t depth : {size_t{513}, size_t{200000}}) {
    SCOPED_TRACE(depth);
    try {
      ParseRegFile(head + chain(depth) + "]\n", "HKEY_CURRENT_USER", "deep.reg");
      ADD_FAILURE() << "no error";
    } catch (const ERegistryError& e) {
      const std::string what = e.what();
      // The name passed to the parser appears in the message, so the user can tell which hive is
      // meant.
      EXPECT_NE(what.find("'deep.reg'"), std::string::npos) << what;
      EXPECT_NE(what.find("nested too deeply"), std::string::npos) << what;
    }
  }
  // Nor does a write make a hive that could not be read again.
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKey(chain(512), true));
  // The limit applies to the full depth and not to the path given: one relative level below the
  // open key makes 513.
  EXPECT_FALSE(reg.OpenKey("Deeper", true));
  EXPECT_FALSE(reg.OpenKey(chain(513), true));
  // The refused opens left the key at level 512 open, so this value is written at the deepest
  // allowed place.
  reg.WriteInteger("V", 2);
  EXPECT_NO_THROW(ReadBack(Home.HkcuPath()));
}

// The texts are built with explicit lengths, as a plain literal would end at its first NUL. "a\0"
// is stored as a, NUL and a terminator; a reader that stripped all trailing NULs would return just
// "a".
TEST_F(RegistryTest, TextsWithNulsSurviveTheFile) {
  // One NUL ends a text in the file; those before it are the text's own.
  const std::string texts[] = {std::string("a\0", 2), std::string("\0\0", 2), std::string("x\0y\0\0", 5)};
  {
    CRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\N", true));
    for (size_t i = 0; i < std::size(texts); ++i) {
      reg.WriteString("S" + std::to_string(i), texts[i]);
      reg.WriteExpandString("E" + std::to_string(i), texts[i]);
    }
  }
  const SRegHive hive = ReadBack(Home.HkcuPath());
  const CRegKey* key = KeyAt(hive, {"Software", "N"});
  ASSERT_NE(key, nullptr);
  for (size_t i = 0; i < std::size(texts); ++i) {
    for (const char* prefix : {"S", "E"}) {
      const SRegValue* v = key->FindValue(prefix + std::to_string(i));
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->Text, texts[i]) << prefix << i;
    }
  }
}

TEST_F(RegistryTest, LongWrappedValuesAreRead) {
  // A megabyte of binary data is some forty thousand continued lines; joining
  // them used to copy the value so far once for each line.
  std::vector<uint8_t> data(1 << 20);
  // i * 31 alone repeats every 256 bytes. Adding i >> 8 shifts each block by one, so byte 0 is 0
  // and byte 256 is 1, and a lost or swapped block shows up.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
  {
    CRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Big", true));
    reg.WriteBinaryData("Data", data);
    // Placed behind the long value to show that parsing resumes at the right line after the last
    // continuation.
    reg.WriteInteger("After", 3);
  }
  const SRegHive hive = ReadBack(Home.HkcuPath());
  const CRegKey* key = KeyAt(hive, {"Software", "Big"});
  ASSERT_NE(key, nullptr);
  ASSERT_NE(key->FindValue("Data"), nullptr);
  EXPECT_TRUE(key->FindValue("Data")->Bytes == data);
  ASSERT_NE(key->FindValue("After"), nullptr);
}

TEST_F(RegistryTest, ManyKeysAndValuesAreRead) {
  // Each name used to be searched for through all names read before it.
  constexpr int kCount = 50000;
  std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Many]\n";
  for (int i = 0; i < kCount; ++i) text += "\"Value" + std::to_string(i) + "\"=dword:00000001\n";
  text += "\"value7\"=\"again\"\n";  // a repeated name replaces the value and keeps the first spelling
  for (int i = 0; i < kCount; ++i) text += "[HKEY_CURRENT_USER\\Many\\Key" + std::to_string(i) + "]\n";
  // Names an existing key in another spelling, so Inner must land below Key7. A second key would
  // raise the count checked below above 50000.
  text += "[HKEY_CURRENT_USER\\many\\KEY7\\Inner]\n";
  const SRegHive hive = ParseRegFile(text, "HKEY_CURRENT_USER", "many.reg");
  const CRegKey* many = KeyAt(hive, {"Many"});
  ASSERT_NE(many, nullptr);
  ASSERT_EQ(many->Values.size(), size_t{kCount});
  EXPECT_EQ(many->Values[7].Name, "Value7");
  // The repeated line also changes the type, from dword to text, while the value keeps its place
  // at index 7.
  EXPECT_EQ(many->Values[7].Text, "again");
  ASSERT_EQ(many->Keys.size(), size_t{kCount});
  EXPECT_EQ(many->Keys[7]->Name, "Key7");
  EXPECT_NE(KeyAt(hive, {"Many", "Key7", "Inner"}), nullptr);
}
