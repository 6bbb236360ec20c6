#pragma once
// The editor's work with the drive's program memory and the download image, without windows.

#include <string>
#include <vector>

#include "CBasicProgram.h"

class IExecutor;

namespace editor {

// The image of a ".out" page: each line without trailing blanks, tabs, CR and LF, ended by LF.
std::string ImageOfImageText(const std::string& text);
// The header's name part: the file name without the first projectsFolder.size() characters
// (below the projects folder: the path relative to it).
std::string HeaderNameOf(const std::string& fileName, const std::string& projectsFolder);
// The image file beside the source: its name with ".out" appended.
inline std::string ImageFileOf(const std::string& fileName) { return fileName + ".out"; }
// The image's lines ended by CR LF, written atomically; throws std::system_error.
void WriteImageFile(const std::string& path, const std::string& image);

// The #INCLUDE lines of a new program's template (CR LF after each): one for each of the
// template's include files that includeFolder holds, so a fresh program never names a file
// that is not there.
std::string TemplateIncludeLines(const std::string& includeFolder);

// The result of a source build: the image (empty on failure) and what the expansion found.
struct SBuildResult {
  std::string image;
  std::vector<SBasicDiagnostic> includeMessages;
  std::vector<std::string> includedFiles;
  std::string includeText;
};
// Expands the includes and builds; an include message or a build error gives an empty image.
SBuildResult BuildSourceImage(CBasicProgram& program, const std::string& source, const std::string& fileName,
                              const std::string& header);

// The files a saved program includes, except those of the include folder (they stay there):
// what goes along when the program is copied or exported. Only files that exist are named, and
// none that the expansion refused to read (outside the program's folder and the include folder).
std::vector<std::string> OwnIncludedFiles(CBasicProgram& program, const std::string& fileName,
                                          const std::string& includeFolder, std::vector<SBasicDiagnostic>& messages);

// Moves the stored program of a file to another slot. The old slot keeps its program until the
// new slot holds it; false when the move is not complete. failure is the text to show the user
// when the drive refused a step (empty when it did not): the move not made, or the copy made
// and the old slot, which the file stays recorded for, not emptied.
bool MoveProgramToSlot(IExecutor& executor, const std::string& fileName, int slot, std::string& failure);
// Deletes the file's program from the drive; false when the drive holds none for it or refused.
// failure as for the move.
bool RemoveProgramOfFile(IExecutor& executor, const std::string& fileName, std::string& failure);

}  // namespace editor
