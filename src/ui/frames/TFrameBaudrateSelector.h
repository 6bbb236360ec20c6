#pragma once
// Lets the user pick a transmission rate from the caller's list and reports it in bit/s (0 for
// "AutoBaud") with the entry's index. Only picks by the user are reported, from the event loop
// just after the key or click, so the callback may remove the frame.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "CBaudrateList.h"

class QComboBox;
class QLabel;

class TFrameBaudrateSelector : public QWidget
{
  Q_OBJECT
public:
  using TOnBaudrateChange = std::function<void(int rate, int index)>;

  TFrameBaudrateSelector(QWidget* parent, const std::vector<unsigned>& rates, bool withAutoBaud,
                         TOnBaudrateChange onBaudrateChange);
  ~TFrameBaudrateSelector() override;

  // Selects the entry without reporting it.
  void SetItemIndex(int index);

  QComboBox* ComboBoxBaudrate;
  QLabel* Label1;
  QLabel* LabelBaud;

private:
  void ComboBoxBaudrateChange(int index);

  std::unique_ptr<CBaudrateList> Rates;
  TOnBaudrateChange OnBaudrateChange;
};
