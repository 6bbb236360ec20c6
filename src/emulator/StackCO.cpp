#include "StackCO.h"

#include "VirtualObjDictn.h"

#include <algorithm>

namespace {

uint32_t CurrentValue(const CVirtualObjDictn& dictn, uint16_t index, uint16_t subIndex)
{
    int64_t value = 0;
    dictn.GetValue(EmuRef(index, subIndex), value);
    return uint32_t(value);
}

} // namespace

CStackCO::CStackCO(int nodeId, CVirtualObjDictn& dictn) : CStack(nodeId), m_Dictn(dictn)
{
    SNodeConfig config;
    config.nodeId = uint16_t(nodeId);
    config.serialNumber = CurrentValue(dictn, 0x1018, 4);
    config.productCode = CurrentValue(dictn, 0x1018, 2);

    m_Reactor.Clear();
    m_SdoConfig = config;
    m_Sdo = std::make_unique<CSdoServer>(dictn, m_Reactor, *this, config);
    m_Lss = std::make_unique<CLssSlave>(*this, m_Reactor, config);
    m_Lss->SetIdentity(CurrentValue(dictn, 0x1018, 1), CurrentValue(dictn, 0x1018, 3));
}

CStackCO::~CStackCO()
{
    m_Sdo.reset();
    m_Lss.reset();
}

void CStackCO::PutFrame(const SEmuFrame* frame)
{
    if (m_Input.Full())
        return;
    const uint16_t id = uint16_t(frame->Id);
    if (!m_Reactor.HasHandler(id))
        return;
    // A CAN frame carries at most 8 bytes; anything longer is not a CAN frame.
    if (frame->Data.size() > 8)
        return;
    SCanFrame can;
    can.id = id;
    can.length = uint16_t(frame->Data.size());
    for (size_t i = 0; i < frame->Data.size(); ++i)
        can.data[i] = frame->Data[i];
    m_Input.Push(can);
}

void CStackCO::Process()
{
    if (m_Input.Empty())
        return;
    const SCanFrame frame = m_Input.Pop();
    m_Reactor.Dispatch(&frame);
    if (m_StoredNodeId != 0) {
        // Outside the LSS handler: the SDO server moves to the new node's identifiers.
        m_SdoConfig.nodeId = m_StoredNodeId;
        m_StoredNodeId = 0;
        m_Sdo.reset();
        m_Sdo = std::make_unique<CSdoServer>(m_Dictn, m_Reactor, *this, m_SdoConfig);
        SetNodeId(m_SdoConfig.nodeId);
    }
}

void CStackCO::NodeIdStored(uint16_t nodeId)
{
    if (nodeId >= 1 && nodeId <= 127 && nodeId != m_SdoConfig.nodeId)
        m_StoredNodeId = nodeId;
}

bool CStackCO::GetFrame(SEmuFrame* out)
{
    if (m_Output.Empty())
        return false;
    const SCanFrame frame = m_Output.Pop();
    out->Id = frame.id;
    out->Data.resize(std::min<uint16_t>(frame.length, 8));
    for (size_t i = 0; i < out->Data.size(); ++i)
        out->Data[i] = uint8_t(frame.data[i]);
    return true;
}

uint16_t CStackCO::Send(SCanFrame frame)
{
    if (m_Output.Full())
        return 1;
    m_Output.Push(frame);
    return 0;
}

uint16_t CStackCO::CopyBytes(uint16_t* slots, const uint8_t* bytes, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i)
        slots[i] = bytes[i];
    return count;
}
