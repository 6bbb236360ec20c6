// Drive side of the controller family's serial telegram (USB and COM ports).
#pragma once

#include "Stack.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CVirtualObjDictn;

class CStackVX5RS : public CStack
{
public:
    // Largest block a segmented write may announce.
    static constexpr size_t MaxWriteBytes = 4096;

    CStackVX5RS(int nodeId, CVirtualObjDictn& dictn);

    void PutFrame(const SEmuFrame* frame) override;
    bool GetFrame(SEmuFrame* out) override;
    void Process() override {}

private:
    void Read(uint8_t node, int index, int subIndex);
    void StartSegmentedRead(uint8_t node, int index, int subIndex);
    void NextReadSegment(uint8_t node);
    void Write(uint8_t node, int index, int subIndex, const uint8_t* data, size_t count);
    void StartSegmentedWrite(uint8_t node, int index, int subIndex, const uint8_t* t, size_t size);
    void WriteSegment(uint8_t node, uint8_t command, const uint8_t* t, size_t size);

    // Object data in telegram form; false (with the abort code) when it cannot be read.
    bool ObjectData(int index, int subIndex, std::vector<uint8_t>& data, uint32_t& abortCode) const;
    // Stores data into the object; 0 or the abort code.
    uint32_t StoreObject(int index, int subIndex, const uint8_t* data, size_t count);

    void Send(uint8_t node, uint8_t command, const std::vector<uint8_t>& data);
    void SendError(uint8_t node, int index, int subIndex, uint32_t abortCode);

    CVirtualObjDictn& m_Dictn;
    std::deque<SEmuFrame> m_Output; // worker thread only
    bool m_Reading = false;
    std::vector<uint8_t> m_ReadBuffer;
    int m_ReadCounter = 0;
    // Segmented write in progress: its target, the bytes so far and the last accepted sequence.
    bool m_Writing = false;
    int m_WriteIndex = 0;
    int m_WriteSubIndex = 0;
    size_t m_WriteTotal = 0;
    std::vector<uint8_t> m_WriteBuffer;
    int m_WriteCounter = 0;
};
