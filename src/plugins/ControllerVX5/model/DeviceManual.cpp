#include "DeviceManual.h"

#include "ISys.h"

namespace devicemanual {

namespace {

// One manual: the text ids of its base address and of its two pages.
struct SManual
{
  const char* Models[2];
  int Base;
  int Pages[2];
};

// In the order the model names are looked for: VX330/VX320 before VX120 and the others.
constexpr SManual kManuals[] = {
  {{"VX330", "VX320"}, 1800, {1802, 1803}},
  {{"VX310", nullptr}, 1804, {1806, 1807}},
  {{"VX140", nullptr}, 1814, {1816, 1816}},
  {{"VX120", nullptr}, 1811, {1813, 1813}},
  {{"VXR", nullptr}, 1808, {1810, 1810}},
  {{"IVX", nullptr}, 1817, {1819, 1819}},
};

}  // namespace

std::string GetDeviceManualUrl(int modelKey, const std::string& displayName)
{
  for (const SManual& manual : kManuals)
    for (const char* model : manual.Models)
      if (model && displayName.find(model) != std::string::npos) {
        // Without its base address a page would be looked for in the local help.
        const std::string base = GetSys().LoadText(manual.Base);
        return base.empty() ? base : base + GetSys().LoadText(manual.Pages[modelKey == 2 ? 1 : 0]);
      }
  return {};
}

}  // namespace devicemanual
