#pragma once
// The load identification dialog as its caller (the load page of DriveSetup) sees it: what
// ksCreate3 of SetupWizard.so hands out and ksDestroy takes back. Texts are UTF-8.

#include <string>

class __attribute__((visibility("default"))) ISetupWizard
{
public:
  virtual ~ISetupWizard() = default;
  // Runs the dialog modally: 1 after "Übernehmen", 2 after "Schließen" or the close box.
  virtual int ShowModal() = 0;
  // The caller's load unit ("gcm²" or "g"), the unit of the movement range and the range
  // units per motor revolution.
  virtual void SetIdentificationParams(const std::string& loadUnit, const std::string& positionUnit,
                                       double positionFactor) = 0;
  // The identified load in the load unit, rounded to one decimal; 0 without a result.
  virtual long double GetIdentifiedLoad() = 0;
};
