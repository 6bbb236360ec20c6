// Protocol stack base of an emulated drive and what the CANopen handlers share.
#pragma once

#include "EmuApi.h"
#include "NodeNumber.h"

#include <cstdint>

// The stack's own CAN frame: one data byte in the low 8 bits of each slot.
struct SCanFrame
{
    uint16_t id = 0;
    uint16_t length = 0;
    uint16_t data[8] = {};
};

// Node description handed to the SDO server and the LSS slave (each keeps a copy).
// The identity parts are 32-bit: the LSS master compares full CiA 305 addresses.
struct SNodeConfig
{
    uint16_t nodeId = 0;
    uint16_t pendingBitTiming = 0;
    uint16_t activeBitTiming = 0;
    uint32_t serialNumber = 0;
    uint32_t productCode = 0;
};

// Services of the CANopen stack for its protocol handlers.
class IStackCO
{
public:
    virtual uint16_t Send(SCanFrame frame) = 0;
    virtual uint16_t CopyBytes(uint16_t* slots, const uint8_t* bytes, uint16_t count) = 0;
    // The LSS slave stored a configured node id: the node answers under it from now on.
    virtual void NodeIdStored(uint16_t /*nodeId*/) {}

protected:
    ~IStackCO() = default;
};

class CStack
{
public:
    explicit CStack(int nodeId) : m_NodeId(nodeId) {}
    virtual ~CStack() = default;
    CStack(const CStack&) = delete;
    CStack& operator=(const CStack&) = delete;

    virtual void PutFrame(const SEmuFrame* frame) = 0;
    virtual bool GetFrame(SEmuFrame* out) = 0;
    virtual void Process() = 0;

    int GetNodeId() const { return m_NodeId; }
    // A number outside 1 to 127 leaves the node number as it was.
    void SetNodeId(int nodeId)
    {
        if (protocol::IsValidNodeNumber(nodeId))
            m_NodeId = nodeId;
    }

protected:
    int m_NodeId; // worker thread only (see CEmu)
};
