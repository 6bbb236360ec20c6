/*
 * Handles two kinds of bound control: a frame with a numerator and a denominator edit, and a label
 * in a grid of bits. Attaching binds each edit to its half entry, while reading, checking and
 * showing treat the frame as one value. A control of another type passes through the overrides
 * without effect beyond the base class's work.
 */
#include "CConfig.h"

#include <QLabel>
#include <QLineEdit>

#include <utility>

#include "FraNumDen.h"
#include "GridPanelBits.h"
#include "ObjValue.h"

void CConfig::AttachOtherControl(QWidget* control, SObjEntry* /*entry*/)
{
  auto* frame = qobject_cast<TFrameNumDen*>(control);
  if (!frame) return;
  // The frame stays bound to the entry; its edits check against the halves.
  frame->Clear();
  if (frame->EditNum) AttachControl(frame->EditNum, frame->NumeratorEntry());
  if (frame->EditDen) AttachControl(frame->EditDen, frame->DenominatorEntry());
}

void CConfig::ReadOtherControl(SControlBinding& binding)
{
  if (auto* frame = qobject_cast<TFrameNumDen*>(binding.Control.data())) binding.Entry->NewValue = frame->GetValue();
}

std::string CConfig::OtherControlRefusal(const SControlBinding& binding) const
{
  auto* frame = qobject_cast<TFrameNumDen*>(binding.Control.data());
  if (!frame) return {};
  try {
    // Halves that still give the entry's current value are accepted without the checks below.
    if (frame->GetValue() == binding.Entry->Value) return {};
  } catch (const std::exception&) {
    // a half refused: named below
  }
  for (auto [edit, half] : {std::pair{frame->EditNum.data(), frame->NumeratorEntry()},
                            std::pair{frame->EditDen.data(), frame->DenominatorEntry()}}) {
    if (!edit) continue;
    // The numerator comes first, so with both halves refused only its reason is returned.
    if (std::string reason = GetRefusalText(*half, edit->text().toStdString()); !reason.empty()) return reason;
  }
  return {};
}

void CConfig::ShowValue(SControlBinding& binding)
{
  TObjHandlerWin::ShowValue(binding);
  QWidget* control = binding.Control;
  if (!control) return;
  if (qobject_cast<QLabel*>(control) && IsInGridPanel(control)) SyncGridPanelBits(control);
  else if (auto* frame = qobject_cast<TFrameNumDen*>(control)) frame->SetValue(binding.Entry->Value);
}
