// CANopen stack of an emulated node: SDO server and LSS slave on one reactor.
#pragma once

#include "Lss.h"
#include "Reactor.h"
#include "Sdo.h"
#include "Stack.h"

#include <array>
#include <memory>

class CVirtualObjDictn;

// A ring of 15 CAN frames; holds at most 14.
class CCanRing
{
public:
    static constexpr uint16_t Size = 15;
    bool Empty() const { return m_Read == m_Write; }
    bool Full() const { return (m_Write + 1) % Size == m_Read; }
    void Push(const SCanFrame& frame)
    {
        m_Frames[m_Write] = frame;
        m_Write = uint16_t((m_Write + 1) % Size);
    }
    SCanFrame Pop()
    {
        SCanFrame frame = m_Frames[m_Read];
        m_Read = uint16_t((m_Read + 1) % Size);
        return frame;
    }

private:
    std::array<SCanFrame, Size> m_Frames{};
    uint16_t m_Read = 0;
    uint16_t m_Write = 0;
};

class CStackCO : public CStack, public IStackCO
{
public:
    CStackCO(int nodeId, CVirtualObjDictn& dictn);
    ~CStackCO() override;

    void PutFrame(const SEmuFrame* frame) override;
    bool GetFrame(SEmuFrame* out) override;
    void Process() override;

    uint16_t Send(SCanFrame frame) override;
    uint16_t CopyBytes(uint16_t* slots, const uint8_t* bytes, uint16_t count) override;
    void NodeIdStored(uint16_t nodeId) override;

    const CLssSlave& GetLssSlave() const { return *m_Lss; }

private:
    CVirtualObjDictn& m_Dictn;
    SNodeConfig m_SdoConfig;
    uint16_t m_StoredNodeId = 0; // worker thread only: applied after the frame that stored it
    CReactor m_Reactor;
    std::unique_ptr<CSdoServer> m_Sdo;
    std::unique_ptr<CLssSlave> m_Lss;
    CCanRing m_Input;  // worker thread only
    CCanRing m_Output; // worker thread only
};
