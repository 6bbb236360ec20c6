#include "EditorProgram.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "AtomicFile.h"
#include "CProgSeqVX5.h"
#include "EditorFiles.h"
#include "IExecutor.h"
#include "StringTable.h"

// The build refuses what the drive's program memory cannot hold; both must mean one size.
static_assert(kDownloadTextMax == CProgSeqVX5::kMemoryEnd);

namespace editor {

std::string ImageOfImageText(const std::string& text)
{
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' || line.back() == '\n'))
      line.pop_back();
    out += line + "\n";
    start = end + 1;
  }
  return out;
}

std::string TemplateIncludeLines(const std::string& includeFolder)
{
  std::string lines;
  if (includeFolder.empty())
    return lines;
  for (const char* name : {"MotionParameters.bi", "MotionMacros.bi"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(includeFolder + name, ec))
      lines += std::string("#INCLUDE \"") + name + "\"\t'right mouse click opens the file\r\n";
  }
  return lines;
}

std::string HeaderNameOf(const std::string& fileName, const std::string& projectsFolder)
{
  return fileName.size() > projectsFolder.size() ? fileName.substr(projectsFolder.size()) : std::string();
}

void WriteImageFile(const std::string& path, const std::string& image)
{
  std::string text;
  size_t start = 0;
  while (start < image.size()) {
    size_t end = image.find('\n', start);
    if (end == std::string::npos)
      end = image.size();
    text += image.substr(start, end - start) + "\r\n";
    start = end + 1;
  }
  platform::WriteFileAtomic(path, text);
}

SBuildResult BuildSourceImage(CBasicProgram& program, const std::string& source, const std::string& fileName,
                              const std::string& header)
{
  SBuildResult r;
  const std::string expanded = program.ExpandIncludes(source, fileName, r.includeMessages);
  r.includedFiles = program.includedFiles;
  r.includeText = program.includeText;
  const bool ok = program.BuildDownload(expanded, header, r.image);
  if (!ok || !r.includeMessages.empty())
    r.image.clear();
  return r;
}

std::vector<std::string> OwnIncludedFiles(CBasicProgram& program, const std::string& fileName,
                                          const std::string& includeFolder, std::vector<SBasicDiagnostic>& messages)
{
  program.ExpandIncludes("", fileName, messages);
  const auto refused = [&messages](const std::string& f) {
    return std::any_of(messages.begin(), messages.end(),
                       [&f](const SBasicDiagnostic& m) { return m.file == f && m.text == kIncludeOutsideText; });
  };
  std::vector<std::string> out;
  for (const auto& f : program.includedFiles) {
    std::error_code ec;
    if (FolderOf(f) != includeFolder && !refused(f) && std::filesystem::is_regular_file(f, ec))
      out.push_back(f);
  }
  return out;
}

namespace {

constexpr int kTextNotMoved = 18682;
constexpr int kTextCopiedNotDeleted = 18683;
constexpr int kTextNotRemoved = 18686;
constexpr int kTextAutoStartKept = 18688;
constexpr int kTextMaybeCopied = 18689;

std::string SlotName(int slot) { return "P" + std::to_string(slot); }

// The text with the executor's reason, when it left one, below it.
std::string WithReason(std::string text, IExecutor& executor)
{
  std::string reason;
  executor.TakeMessage(reason);
  return reason.empty() ? text : text + "\n\n" + reason;
}

}  // namespace

bool MoveProgramToSlot(IExecutor& executor, const std::string& fileName, int slot, std::string& failure)
{
  failure.clear();
  if (slot < 1)
    return false;
  executor.StoreProgram(0);
  const int code = executor.GetProgNrOfFile(fileName);
  if (code < 1)
    return false;
  if (code == slot)
    return false;
  // A program in the target slot is never overwritten: the drive must say the slot is free.
  const bool free = executor.IsSlotFree(slot);
  executor.SelectProgram(code);
  std::string stale;
  executor.TakeMessage(stale);
  if (!free) {
    failure = platform::LoadString(kTextNotMoved, {SlotName(slot), SlotName(code)});
    return false;
  }
  // The copy must be in the target slot before the old one goes: a failed store keeps the
  // program where it was.
  if (!executor.StoreProgram(slot)) {
    // A store the drive did not confirm may have put the copy there all the same.
    const int text = executor.IsSlotFree(slot) ? kTextNotMoved : kTextMaybeCopied;
    failure = WithReason(platform::LoadString(text, {SlotName(slot), SlotName(code), SlotName(slot)}), executor);
    return false;
  }
  // The drive holds the program twice until the old slot is emptied; the file stays recorded
  // for its old slot, which the auto start may name, until then.
  if (!executor.SelectProgram(slot) || !executor.SelectProgram(code) || !executor.DeleteProgram()) {
    failure = WithReason(
      platform::LoadString(kTextCopiedNotDeleted, {SlotName(slot), SlotName(code), SlotName(code)}), executor);
    return false;
  }
  executor.SelectProgram(slot);
  executor.SetFileProgNr(fileName, slot);
  return true;
}

bool RemoveProgramOfFile(IExecutor& executor, const std::string& fileName, std::string& failure)
{
  failure.clear();
  executor.StoreProgram(0);
  const int code = executor.GetProgNrOfFile(fileName);
  // Only a slot recorded for the file is its own: a suggestion or a run without a slot names
  // another program's slot, or none.
  if (code < 1 && code > -101) {
    executor.SetFileProgNr(fileName, 0);
    return false;
  }
  const int slot = executor.SlotOfProgNr(code);
  std::string stale;
  executor.TakeMessage(stale);
  if (!executor.SelectProgram(slot)) {
    // The record goes only with the program: a slot the drive did not answer for may hold it.
    if (executor.IsSlotFree(slot))
      executor.SetFileProgNr(fileName, 0);
    else
      failure = WithReason(platform::LoadString(kTextNotRemoved, {SlotName(slot)}), executor);
    return false;
  }
  // A program the drive keeps is still the one it starts by itself.
  if (!executor.DeleteProgram()) {
    failure = WithReason(platform::LoadString(kTextNotRemoved, {SlotName(slot)}), executor);
    return false;
  }
  if (executor.GetAutoStartProgram() == slot && !executor.SetAutoStartProgram(""))
    failure = platform::LoadString(kTextAutoStartKept);
  return true;
}

}  // namespace editor
