#pragma once
// Edits one object value that holds a ratio as "numerator / denominator": the numerator in
// the upper half of a 16- or 32-bit value, the denominator in the lower half (CNumDen holds
// the arithmetic). Binders recognise the frame by type (qobject_cast) and bind its two edits
// to the frame's own half entries.

#include <QPointer>
#include <QWidget>

#include <cstdint>

#include "NumDen.h"

class QLabel;
class QLineEdit;

class TFrameNumDen : public QWidget
{
  Q_OBJECT

public:
  explicit TFrameNumDen(QWidget* parent = nullptr);

  // Object types INTEGER16, INTEGER32, UNSIGNED16, UNSIGNED32; others change nothing.
  void SetType(int32_t objectType, bool numeratorSigned, bool denominatorSigned);
  void SetValue(int64_t value);
  // Throws EConvertToNumError when an edit holds no integer, std::range_error when a half does
  // not fit its type.
  int64_t GetValue() const;
  void Clear();

  SObjEntry* NumeratorEntry() { return &m_numDen.NumeratorEntry; }
  SObjEntry* DenominatorEntry() { return &m_numDen.DenominatorEntry; }
  int32_t ObjectType() const { return m_numDen.GetObjectType(); }

  QPointer<QLineEdit> EditNum;
  QPointer<QLabel> Label1;
  QPointer<QLineEdit> EditDen;

private:
  CNumDen m_numDen;
};
