#include "Reactor.h"

void CReactor::Clear()
{
    m_Slots.fill(SSlot{});
}

uint16_t CReactor::Register(uint16_t id, ReactorHandler fn, void* context)
{
    for (int i = 0; i < SlotCount; ++i) {
        SSlot& slot = m_Slots[i];
        if (slot.Empty()) {
            slot = SSlot{id, fn, context};
            if (i + 1 < SlotCount)
                m_Slots[i + 1] = SSlot{};
            return ResultOk;
        }
        if (slot.id == id && slot.fn == fn && slot.context == context)
            return ResultOk;
    }
    return ResultFull;
}

bool CReactor::HasHandler(uint16_t id) const
{
    for (const SSlot& slot : m_Slots) {
        if (slot.Empty())
            break;
        if (slot.id == id)
            return true;
    }
    return false;
}

uint16_t CReactor::Unregister(uint16_t id)
{
    bool removed = false;
    int i = 0;
    while (i < SlotCount && !m_Slots[i].Empty()) {
        if (m_Slots[i].id != id) {
            ++i;
            continue;
        }
        for (int j = i; j + 1 < SlotCount; ++j)
            m_Slots[j] = m_Slots[j + 1];
        m_Slots[SlotCount - 1] = SSlot{};
        removed = true;
    }
    return removed ? ResultOk : ResultNone;
}

uint16_t CReactor::Dispatch(const SCanFrame* frame) const
{
    uint16_t result = ResultNone;
    for (const SSlot& slot : m_Slots) {
        if (slot.Empty())
            break;
        if (slot.id == frame->id)
            result = slot.fn(slot.context, frame);
    }
    return result;
}
