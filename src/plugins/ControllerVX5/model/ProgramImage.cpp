/*
 * Loads a program image and hands it to the executor in two steps, PrepareDownload and then
 * StoreProgram, stopping at the first failure with a text in error.
 */
#include "ProgramImage.h"

#include <fstream>
#include <sstream>

#include "FileNames.h"
#include "IExecutor.h"
#include "ISys.h"

namespace progimage {

bool DownloadImage(IExecutor& executor, const std::string& folder, const std::string& fileName, int slot,
                   std::string& error)
{
  // Checked before the path is built, so a name with folder parts cannot lead out of the folder.
  if (!IsPortableFileName(fileName)) {
    error = "Invalid program file name: " + fileName;
    return false;
  }
  const std::string path = folder + "/" + fileName + kImageExtension;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = GetSys().LoadText(1542);
    const auto at = error.find("%s");
    if (at != std::string::npos)
      error.replace(at, 2, path);
    return false;
  }
  std::ostringstream image;
  // An empty file is not refused here: it reaches PrepareDownload as an empty string.
  image << in.rdbuf();
  const int prepared = executor.PrepareDownload(slot, image.str());
  if (prepared != 0) {
    executor.TakeMessage(error);
    // The executor may leave no message, and a failure must still give a reason.
    if (error.empty())
      error = "Program download failed (" + std::to_string(prepared) + ")";
    return false;
  }
  if (!executor.StoreProgram(slot)) {
    executor.TakeMessage(error);
    if (error.empty())
      error = "The drive did not store the program";
    return false;
  }
  return true;
}

}  // namespace progimage
