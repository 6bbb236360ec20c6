/*
 * Fills a dockable page with two labels, one above the other: a loaded text with the drive's name
 * put in, and a second text with the caller's reason appended. Both labels come from one helper,
 * so names and reasons from outside get the same treatment.
 */
#include "TFormControllerError.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ISys.h"
#include "ePageId.h"

namespace {

constexpr int kPanelConfiguration = 0;  // the panel of the configuration overview
constexpr int kTextPageMissing = 17000;
constexpr int kTextReason = 17001;

QLabel* PlainLabel(const std::string& text, QWidget* parent)
{
  // Names of drives and files and the system's own words: never taken as markup.
  auto* label = new QLabel(QString::fromStdString(text), parent);
  // Qt's default format guesses from the content, so a drive named "<b>x</b>" would show as a bold
  // x.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TFormControllerError::TFormControllerError(QWidget* owner, const std::string& driveName, const std::string& reason)
  : TFormDockable(owner, kPanelConfiguration, ePageCommissioning, true)
{
  setObjectName("FormControllerError");
  std::string text = GetSys().LoadText(kTextPageMissing);
  // Only the first "%s" is replaced; a text without one is shown unchanged.
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, driveName);
  auto* layout = new QVBoxLayout(this);
  LabelControllerError = PlainLabel(text, this);
  LabelControllerError->setObjectName("LabelControllerError");
  layout->addWidget(LabelControllerError);
  LabelReason = PlainLabel(GetSys().LoadText(kTextReason) + " " + reason, this);
  LabelReason->setObjectName("LabelReason");
  layout->addWidget(LabelReason);
  layout->addStretch(1);
}
