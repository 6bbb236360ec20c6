// LSS slave of an emulated CANopen node (CiA 305 without Fastscan).
#pragma once

#include "Reactor.h"
#include "Stack.h"

#include <cstdint>

enum class eLssCmd : uint8_t {
#define KS_LSS_CMD(name, cs, configOnly) name = cs,
#include "LssCommands.def"
#undef KS_LSS_CMD
};

class CLssSlave
{
public:
    static constexpr uint16_t RequestId = 0x7E5;
    static constexpr uint16_t AnswerId = 0x7E4;
    static constexpr uint16_t ModeWaiting = 0;
    static constexpr uint16_t ModeConfiguration = 1;

    CLssSlave(IStackCO& stack, CReactor& reactor, const SNodeConfig& config);
    ~CLssSlave();
    CLssSlave(const CLssSlave&) = delete;
    CLssSlave& operator=(const CLssSlave&) = delete;

    void SetIdentity(uint32_t vendorId, uint32_t revision);

    uint16_t OnRequest(const SCanFrame& frame);

    uint16_t GetMode() const { return m_Mode; }
    const SNodeConfig& GetConfig() const { return m_Config; }

private:
    static uint16_t Handler(void* context, const SCanFrame* frame);
    void Answer(uint8_t cs, const uint8_t* bytes = nullptr, uint16_t count = 0);
    void AnswerValue(uint8_t cs, uint32_t value);

    CReactor& m_Reactor;
    IStackCO& m_Stack;
    SNodeConfig m_Config;
    uint32_t m_VendorId = 0;
    uint32_t m_Revision = 0;
    int m_Selection = 0;      // switch state selective progress, 0..3
    int m_Identification = 0; // identify remote slave progress, 0..4
    uint16_t m_Mode = ModeWaiting;
};
