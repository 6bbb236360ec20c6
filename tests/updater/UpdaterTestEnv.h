#pragma once
// Shared fixture of the update loader tests: a throw-away CA and signing key,
// a local HTTPS server (https_server.py on 127.0.0.1, ending by itself), and
// per test a fresh installation folder with its machine hive, a user hive,
// a data folder and a runtime folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <elf.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "HangGuard.h"
#include "KnownFolders.h"

extern char** environ;

namespace updtest {

namespace fs = std::filesystem;

// Runs a program with an argument list; its exit code (-1 when it did not start).
inline int RunProgram(const std::vector<std::string>& args, pid_t* background = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  if (background != nullptr) {
    *background = pid;
    return 0;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A program file marked with `version` as the build marks its programs: an ELF file with a
// ".ks_version" section, which platform::GetFileVersion reads.
inline void WriteVersionedProgram(const fs::path& p, const std::string& version) {
  const std::string names("\0.shstrtab\0.ks_version\0", 23);
  const std::string mark = version + '\0';
  Elf64_Ehdr eh{};
  std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
  eh.e_ident[EI_CLASS] = ELFCLASS64;
  eh.e_ident[EI_DATA] = ELFDATA2LSB;
  eh.e_ident[EI_VERSION] = EV_CURRENT;
  eh.e_type = ET_EXEC;
  eh.e_machine = EM_X86_64;
  eh.e_version = EV_CURRENT;
  eh.e_ehsize = sizeof eh;
  eh.e_shentsize = sizeof(Elf64_Shdr);
  eh.e_shnum = 3;
  eh.e_shstrndx = 1;
  const uint64_t namesAt = sizeof eh;
  const uint64_t markAt = namesAt + names.size();
  eh.e_shoff = (markAt + mark.size() + 7) / 8 * 8;
  Elf64_Shdr sh[3]{};
  sh[1].sh_name = 1;
  sh[1].sh_type = SHT_STRTAB;
  sh[1].sh_offset = namesAt;
  sh[1].sh_size = names.size();
  sh[2].sh_name = 11;
  sh[2].sh_type = SHT_PROGBITS;
  sh[2].sh_offset = markAt;
  sh[2].sh_size = mark.size();
  std::string bytes(reinterpret_cast<const char*>(&eh), sizeof eh);
  bytes += names + mark;
  bytes.resize(eh.e_shoff, '\0');
  bytes.append(reinterpret_cast<const char*>(sh), sizeof sh);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline const std::string kUninstallKey = "Software\\Tervani\\Kinetra Studio\\7.0\\Uninstall";

// Suite-wide: CA, server certificate, signing key, HTTPS server.
class CServer {
 public:
  static CServer& Get() {
    static CServer server;
    return server;
  }
  fs::path Dir;
  fs::path Root;      // served files
  fs::path CaFile;
  fs::path SignKey;   // private, throw-away
  std::string PublicKeyPem;
  int Port = 0;

  std::string Host() const { return "https://127.0.0.1:" + std::to_string(Port); }
  // "make-update-package" of the repository.
  static std::string Tool() { return std::string(KS_SOURCE_DIR) + "/scripts/make-update-package"; }

  void Stop() {
    if (Pid_ > 0) {
      ::kill(Pid_, SIGTERM);
      ::waitpid(Pid_, nullptr, 0);
      Pid_ = -1;
    }
  }
  ~CServer() {
    Stop();
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }

 private:
  CServer() {
    // Nothing of the tests may go through a proxy.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(v);
    Dir = platform::MakeTempDir("ks-upd-srv-");
    Root = Dir / "root";
    fs::create_directories(Root);
    const std::string d = Dir.string() + "/";
    CaFile = Dir / "ca.pem";
    WriteFile(Dir / "ext.cnf",
              "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    const bool made =
        RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
             d + "ca.key", "-out", d + "ca.pem", "-days", "2", "-subj", "/CN=KS updater test CA", "-addext",
             "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) == 0 &&
        RunProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
             d + "srv.key", "-out", d + "srv.csr", "-subj", "/CN=127.0.0.1"}) == 0 &&
        RunProgram({"openssl", "x509", "-req", "-in", d + "srv.csr", "-CA", d + "ca.pem", "-CAkey", d + "ca.key",
             "-CAcreateserial", "-out", d + "srv.pem", "-days", "2", "-extfile", d + "ext.cnf"}) == 0 &&
        RunProgram({"python3", Tool(), "keygen", "--key", d + "sign.pem", "--public", d + "sign.pub"}) == 0;
    if (!made) throw std::runtime_error("test certificates or key not made");
    SignKey = Dir / "sign.pem";
    PublicKeyPem = ReadFile(Dir / "sign.pub");
    const std::string portFile = d + "port";
    if (RunProgram({"python3", std::string(KS_SOURCE_DIR) + "/tests/updater/https_server.py", "--root", Root.string(),
             "--cert", d + "srv.pem", "--key", d + "srv.key", "--port-file", portFile, "--lifetime", "300"},
            &Pid_) != 0)
      throw std::runtime_error("test server not started");
    ks::test::PumpUntil([&] { return fs::exists(portFile); }, ks::test::Pause);
    Port = std::atoi(ReadFile(portFile).c_str());
    if (Port <= 0) throw std::runtime_error("test server gave no port");
  }
  pid_t Pid_ = -1;
};

// Per test: installation, hives, data and runtime folders in a temporary folder.
class CUpdaterTest : public ::testing::Test {
 protected:
  fs::path Tmp;
  fs::path Install;   // the installation (KS_INSTALL_DIR), with its machine hive
  fs::path DataDir;   // AppDataDir
  fs::path UpdateDir; // DataDir / "Update"
  fs::path UserHive;
  CServer& Server = CServer::Get();

  void SetUp() override {
    Tmp = platform::MakeTempDir("ks-upd-");
    Install = Tmp / "inst" / "dist";
    DataDir = Tmp / "data";
    UpdateDir = DataDir / "Update";
    UserHive = Tmp / "HKCU.reg";
    fs::create_directories(Install / "bin");
    fs::create_directories(DataDir);
    WriteFile(Install / "bin" / "old.txt", "old installation\n");
    SetInstalledVersion("7.0.0.0");
    ::setenv("KS_INSTALL_DIR", (Install.string() + "/").c_str(), 1);
    ::setenv("KS_REGISTRY_HKCU", UserHive.c_str(), 1);
    ::unsetenv("KS_REGISTRY_HKLM");
    fs::create_directories(Tmp / "run");
    fs::permissions(Tmp / "run", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (Tmp / "run").c_str(), 1);
    for (const auto& e : fs::directory_iterator(Server.Root)) fs::remove_all(e.path());
    WriteMachineHive("/files/");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Tmp, ec);
  }

  fs::path MachineHive() const { return Install / "registry" / "HKLM.reg"; }
  fs::path MainProgram() const { return Install / "Kinetra7"; }
  // The version the installed main program carries; "" removes the program.
  void SetInstalledVersion(const std::string& version) {
    std::error_code ec;
    fs::remove(MainProgram(), ec);
    if (!version.empty()) WriteVersionedProgram(MainProgram(), version);
  }

  // The machine hive: product key, update key (server, path, CA) and the
  // version below the uninstall key `installedMajor` ("" for no uninstall key).
  void WriteMachineHive(const std::string& path, const std::string& installedMajor = "00070000",
                        const std::string& language = "DE", const std::string& host = "") {
    std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n";
    reg += "[HKEY_LOCAL_MACHINE\\Software\\Tervani\\Kinetra Studio\\7.0]\r\n";
    reg += "\"InstallDir\"=\"" + Install.string() + "/\"\r\n";
    reg += "\"AppDataDir\"=\"" + DataDir.string() + "/\"\r\n";
    reg += "\"Language\"=\"" + language + "\"\r\n\r\n";
    reg += "[HKEY_LOCAL_MACHINE\\Software\\Tervani\\Kinetra Studio\\7.0\\Update]\r\n";
    reg += "\"Hostname\"=\"" + (host.empty() ? Server.Host() : host) + "\"\r\n";
    reg += "\"PathToUpdateFiles\"=\"" + path + "\"\r\n";
    reg += "\"CAFile\"=\"" + Server.CaFile.string() + "\"\r\n\r\n";
    if (!installedMajor.empty()) {
      reg += "[HKEY_LOCAL_MACHINE\\" + kUninstallKey + "]\r\n";
      reg += "\"VerMajor\"=dword:" + installedMajor + "\r\n\"VerRelease\"=dword:00000000\r\n";
    }
    platform::ForceDirectories(MachineHive().parent_path().string());
    platform::WriteFileAtomic(MachineHive().string(), reg);
  }

  // A signed package of the folder `source`, carrying `version`, on the server as `name`.
  void Publish(const fs::path& source, const std::string& name, const std::string& version = "7.1.0.0") {
    ASSERT_EQ(RunProgram({"python3", CServer::Tool(), "pack", "--key", Server.SignKey.string(), "--version", version,
                   "--output", (Server.Root / name).string(), source.string()}),
              0);
  }
  // A signed version file made by the tool.
  void PublishVersion(const std::string& file, const std::string& version, const std::string& fileChs = "") {
    std::vector<std::string> args = {"python3", CServer::Tool(), "version-file", "--key", Server.SignKey.string(),
                                     "--output", (Server.Root / "Version.ini").string(), "--file", file,
                                     "--version", version, "--uninstkey", kUninstallKey};
    if (!fileChs.empty()) {
      args.push_back("--file-chs");
      args.push_back(fileChs);
    }
    ASSERT_EQ(RunProgram(args), 0);
    WriteFile(Server.Root / "Check.txt", "ok\n");
  }
  // A version file of these bytes on the server, signed with the maker's key.
  void ServeVersionFile(const std::string& bytes) {
    WriteFile(Server.Root / "Version.ini", bytes);
    ASSERT_EQ(RunProgram({"python3", CServer::Tool(), "sign", "--key", Server.SignKey.string(),
                   (Server.Root / "Version.ini").string()}),
              0);
  }
  // A new installation to publish: its main program marked with `version`, one text, one data
  // file and one tool.
  fs::path MakeRelease(const std::string& tag, const std::string& version = "7.1.0.0") {
    const fs::path src = Tmp / ("release-" + tag);
    WriteVersionedProgram(src / "Kinetra7", version);
    WriteFile(src / "Kinetra7.txt", "release " + tag + "\n");
    WriteFile(src / "share" / "strings" / "en.txt", "1\tone\n");
    WriteFile(src / "bin" / "tool", "#!/bin/sh\n");
    fs::permissions(src / "bin" / "tool", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
    return src;
  }
};

}  // namespace updtest
