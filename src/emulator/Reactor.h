// Routes each received CAN frame to the handlers registered for its identifier.
#pragma once

#include "Stack.h"

#include <array>
#include <cstdint>

using ReactorHandler = uint16_t (*)(void* context, const SCanFrame* frame);

class CReactor
{
public:
    static constexpr int SlotCount = 15;
    static constexpr uint16_t ResultOk = 0;
    static constexpr uint16_t ResultFull = 1;
    static constexpr uint16_t ResultNone = 2;

    CReactor() { Clear(); }

    void Clear();
    uint16_t Register(uint16_t id, ReactorHandler fn, void* context);
    bool HasHandler(uint16_t id) const;
    uint16_t Unregister(uint16_t id);
    uint16_t Dispatch(const SCanFrame* frame) const;

private:
    struct SSlot
    {
        uint16_t id = 0;
        ReactorHandler fn = nullptr;
        void* context = nullptr;
        bool Empty() const { return fn == nullptr && context == nullptr; }
    };
    // Used slots form an unbroken run from slot 0; the first empty slot ends it.
    std::array<SSlot, SlotCount> m_Slots;
};
