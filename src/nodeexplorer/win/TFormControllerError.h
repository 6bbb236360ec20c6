#pragma once
// Where a drive's controller page would be (the commissioning page's main document): why it is
// not there, with the reason the plug-in loader gave, so that the user learns it from the drive
// itself and not only from a message box that came and went while the project opened.

#include <string>

#include "TFormDockable.h"

class QLabel;

class TFormControllerError : public TFormDockable
{
  Q_OBJECT

public:
  TFormControllerError(QWidget* owner, const std::string& driveName, const std::string& reason);

  QLabel* LabelControllerError;  // text 17000 with the drive's name
  QLabel* LabelReason;           // text 17001 and the loader's reason
};
