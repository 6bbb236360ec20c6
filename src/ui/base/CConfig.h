#pragma once
// The binder of configuration windows: TObjHandlerWin plus numerator/denominator frames
// (their edits bound to the frame's half entries, the frame showing and reading back the
// bound entry as one value) and value labels in a grid of bit check boxes.

#include "TObjHandlerWin.h"

class CConfig : public TObjHandlerWin
{
public:
  CConfig(IObjDictn* dictn, int updateMode) : TObjHandlerWin(dictn, updateMode) {}
  CConfig(IObjDictn* dictn, int updateMode, TOnUpdate onUpdate, void* context)
    : TObjHandlerWin(dictn, updateMode, onUpdate, context)
  {
  }

  void ShowValue(SControlBinding& binding) override;

protected:
  void AttachOtherControl(QWidget* control, SObjEntry* entry) override;
  // Throws EConvertToNumError when a frame's edit holds no integer.
  void ReadOtherControl(SControlBinding& binding) override;
  // A numerator/denominator frame whose halves do not each hold an integer of their type.
  std::string OtherControlRefusal(const SControlBinding& binding) const override;
};
