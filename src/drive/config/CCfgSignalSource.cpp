/*
 * Shows and stores the position and velocity sources held in the Drive group's data. The summary
 * labels each source that is set and looks its name up in a table whose texts are loaded once, at
 * first use.
 */
#include "CCfgSignalSource.h"

#include <map>
#include <vector>

#include "CCfgDrive.h"
#include "ISys.h"

namespace {

const std::map<int, std::string>& SourceTexts()
{
  static const std::map<int, std::string> texts = {{eSignalSourceHall, LoadText(2704)},
                                                   {eSignalSourceEncoder, LoadText(2703)},
                                                   {eSignalSourceLoadEncoder, LoadText(2708)}};
  return texts;
}

}  // namespace

CCfgSignalSource::CCfgSignalSource(CCfgDrive* group) : m_group(group) {}

std::string CCfgSignalSource::GetSourceText(int source)
{
  const auto it = SourceTexts().find(source);
  // An unknown source gives an empty text and adds no entry to the shared table.
  return it != SourceTexts().end() ? it->second : std::string();
}

void CCfgSignalSource::SetSignalSource(const SSignalSource& sources)
{
  m_group->GetDriveData().SetSignalSource(sources);
}

bool CCfgSignalSource::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgSignalSource::GetValueText()
{
  const SSignalSource& sources = m_group->GetDriveData().GetSignalSource();
  std::vector<std::string> parts;
  // The two sources are tested separately, so a drive with only a velocity source shows just that
  // part.
  if (sources.PositionSource != eSignalSourceNone)
    parts.push_back(LoadText(2520) + ": " + GetSourceText(sources.PositionSource));
  if (sources.VelocitySource != eSignalSourceNone)
    parts.push_back(LoadText(2521) + ": " + GetSourceText(sources.VelocitySource));
  return JoinValueTexts(parts);
}
