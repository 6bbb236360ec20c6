/*
 * Filters a port listing into a dialog's choice, keeping the listing's order; the own port is
 * appended even when it is in use or not listed.
 */
#include "CPortChoice.h"

SPortChoice BuildPortChoice(const std::vector<CNodePort>& listed, const CNodePort& own,
                            const std::function<bool(const CNodePort&)>& isInUse)
{
  SPortChoice choice;
  for (const CNodePort& port : listed) {
    if (isInUse && isInUse(port))
      continue;
    if (port == own) {
      choice.OwnPortFree = true;
      continue;
    }
    if (port.GetPortNo() == 0)
      continue;
    choice.Ports.push_back(port);
  }
  choice.Ports.push_back(own);
  return choice;
}
