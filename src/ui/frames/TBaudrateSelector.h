#pragma once
// A combo box of bit rates bound as a TComboVector<unsigned>: entries are identified by their
// rate in bit/s, shown in kBit/s when every rate is a whole thousand (CBaudrateList's rule,
// shared with TFrameBaudrateSelector). Unlike the plain binding, a list of one rate leaves the
// box enabled.

#include <functional>
#include <string>
#include <vector>

#include "TComboVector.h"

class TBaudrateSelector : public TComboVector<unsigned int>
{
public:
  TBaudrateSelector(QComboBox* box, std::function<void(const unsigned int&)> onChange);
  ~TBaudrateSelector() override;

  // Takes the rates as given (order, duplicates); selects the first without notifying.
  void SetBaudrates(const std::vector<unsigned int>& rates);
  void SetItems(const std::vector<unsigned int>& rates) override { SetBaudrates(rates); }
  // "Bit/s" or "kBit/s" for the last listed rates.
  std::string GetUnitText() const;
  unsigned GetDivisor() const { return Divisor; }

private:
  unsigned Divisor = 1;
};
