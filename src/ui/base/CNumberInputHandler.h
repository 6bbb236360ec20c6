#pragma once
// Checks the input of one TNumberBox against a range (CNumberInput holds the rules): colours
// the box while its text is invalid or not yet applied and says why a text is refused (a tool
// tip with the allowed range below the box), applies on Enter, on leaving the box,
// 150 ms after typing (apply-while-typing) or at once after a spin step, then calls OnApply
// and OnApplyControl. Escape while typing puts the last value back.
// Created after its box and destroyed before it; the box then gets its colour back and no
// event of the box reaches the handler any more.

#include <QColor>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

#include "CParameter.h"
#include "IControlInputHandler.h"
#include "NumberInput.h"
#include "TNumberBox.h"

class QObject;
class QTimer;
class QWidget;

class CNumberInputHandler final : public IControlInputHandler, private INumberInputView
{
public:
  // step 0: no spin buttons.
  CNumberInputHandler(TNumberBox* box, const CParameter& parameter, int step, bool applyWhileTyping);
  explicit CNumberInputHandler(TNumberBox* box);
  CNumberInputHandler(TNumberBox* box, int step, bool applyWhileTyping);
  CNumberInputHandler(TNumberBox* box, const CParameter& parameter);
  ~CNumberInputHandler() override;

  CNumberInputHandler(const CNumberInputHandler&) = delete;
  CNumberInputHandler& operator=(const CNumberInputHandler&) = delete;

  void SetParameter(const CParameter& parameter);
  // An exact 64-bit integer range (dictionary objects).
  void SetIntegerRange(int64_t value, int64_t min, int64_t max);
  // Program changes: the box shows the value, the range takes it when it lies inside.
  void SetValueInt(int value) { SetValueInt64(value); }
  void SetValueInt64(int64_t value);
  void SetValueDouble(double value);
  int64_t GetValueInt64() const override { return m_input.GetValueInt64(); }
  double GetValueDouble() const override { return m_input.GetValueDouble(); }
  bool IsInputValid() const { return m_input.IsInputValid(); }
  bool IsModified() const { return m_input.IsModified(); }
  TNumberBox* Box() const { return m_box; }

  std::function<void()> OnApply;
  std::function<void(QWidget*)> OnApplyControl;

private:
  class CEvents;

  std::string GetInputText() const override;
  void SetInputText(const std::string& text) override;
  void SetInputColour(eInputColour colour) override;
  void ShowRefusal(const std::string& reason) override;
  void RestartApplyTimer() override;
  void StopApplyTimer() override;
  void InputApplied() override;
  void SetUpBox();

  QPointer<TNumberBox> m_box;
  CNumberInput m_input;
  QColor m_normal;  // the box's background when the handler took it over
  // Context of every connection and the event filter on the box: destroyed first, so no
  // event reaches a handler being destroyed.
  std::unique_ptr<CEvents> m_events;
  std::unique_ptr<QTimer> m_timer;
  std::shared_ptr<char> m_life = std::make_shared<char>();  // expires with the handler
};
