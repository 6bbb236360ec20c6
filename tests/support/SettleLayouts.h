#pragma once
// Runs events until no widget of a shown window has moved or changed its size for a few rounds:
// the layouts have settled. Counted in rounds of events, never in time.

#include <QApplication>
#include <QCoreApplication>
#include <QRect>
#include <QWidget>

#include <utility>
#include <vector>

inline void SettleLayouts()
{
  const auto places = [] {
    std::vector<QRect> all;
    for (QWidget* top : QApplication::topLevelWidgets())
    {
      if (!top->isVisible())
        continue;
      all.push_back(top->geometry());
      for (QWidget* w : top->findChildren<QWidget*>())
        all.push_back(w->isVisible() ? w->geometry() : QRect());
    }
    return all;
  };
  std::vector<QRect> last = places();
  int still = 0;
  for (int round = 0; round < 400 && still < 3; ++round)
  {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    std::vector<QRect> now = places();
    still = now == last ? still + 1 : 0;
    last = std::move(now);
  }
}
