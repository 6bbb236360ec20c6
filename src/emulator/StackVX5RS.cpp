#include "StackVX5RS.h"

#include "Sdo.h"
#include "SerialTelegram.h"
#include "VirtualObjDictn.h"

#include <algorithm>

namespace {

// Commands of the telegram as the drive side knows them.
enum eSerialCmd : uint8_t {
    CmdRead = 1,
    CmdWrite = 2,
    CmdError = 3,
    CmdStartRead = 8,
    CmdReadSegment = 9,
    CmdLastReadSegment = 10,
    CmdEndRead = 10,
    CmdStartWrite = 11,
    CmdWriteSegment = 12,
    CmdLastWriteSegment = 13,
};

constexpr size_t FirstReadBytes = 53;   // 58 data bytes less index, sub-index and length
constexpr size_t SegmentReadBytes = 57; // 58 data bytes less the counter
constexpr size_t MaxReadBytes = 55;     // command 1: 58 data bytes less index and sub-index

uint32_t Code(eSdoAbort abort)
{
    return uint32_t(abort);
}

} // namespace

CStackVX5RS::CStackVX5RS(int nodeId, CVirtualObjDictn& dictn) : CStack(nodeId), m_Dictn(dictn) {}

bool CStackVX5RS::GetFrame(SEmuFrame* out)
{
    if (m_Output.empty())
        return false;
    *out = std::move(m_Output.front());
    m_Output.pop_front();
    return true;
}

void CStackVX5RS::Send(uint8_t node, uint8_t command, const std::vector<uint8_t>& data)
{
    const protocol::SSerialFrame frame = protocol::BuildSerialFrame(node, command, data.data(), data.size());
    SEmuFrame out;
    out.Id = 0;
    out.Data.assign(frame.bytes.begin(), frame.bytes.begin() + frame.length);
    m_Output.push_back(std::move(out));
}

void CStackVX5RS::SendError(uint8_t node, int index, int subIndex, uint32_t abortCode)
{
    Send(node, CmdError,
         {uint8_t(index), uint8_t(index >> 8), uint8_t(subIndex), uint8_t(abortCode), uint8_t(abortCode >> 8),
          uint8_t(abortCode >> 16), uint8_t(abortCode >> 24)});
}

void CStackVX5RS::PutFrame(const SEmuFrame* frame)
{
    // Start byte, length, CRC and end byte are the host's business.
    const std::vector<uint8_t>& t = frame->Data;
    if (t.size() < 4)
        return;
    const int target = t[2];
    if (target != 0 && target != m_NodeId)
        return;
    const uint8_t node = uint8_t(m_NodeId); // answers carry the id the request arrived with
    const uint8_t command = t[3];
    const bool needsAddress = command == CmdRead || command == CmdWrite || command == CmdStartRead ||
                              command == CmdStartWrite;
    if (needsAddress && t.size() < 9) // index and sub-index, then CRC and end byte
        return;
    const int index = needsAddress ? t[4] + 256 * t[5] : 0;
    const int subIndex = needsAddress ? t[6] : 0;
    // Data runs up to the CRC byte: everything but the two last bytes.
    const size_t dataEnd = t.size() >= 2 ? t.size() - 2 : 0;

    switch (command) {
    case CmdRead:
        Read(node, index, subIndex);
        break;
    case CmdWrite:
        Write(node, index, subIndex, t.data() + 7, dataEnd > 7 ? dataEnd - 7 : 0);
        break;
    case CmdStartRead:
        StartSegmentedRead(node, index, subIndex);
        break;
    case CmdReadSegment:
        NextReadSegment(node);
        break;
    case CmdEndRead:
        m_Reading = false;
        break;
    case CmdStartWrite:
        StartSegmentedWrite(node, index, subIndex, t.data(), t.size());
        break;
    case CmdWriteSegment:
    case CmdLastWriteSegment:
        WriteSegment(node, command, t.data(), t.size());
        break;
    default:
        break;
    }
}

bool CStackVX5RS::ObjectData(int index, int subIndex, std::vector<uint8_t>& data, uint32_t& abortCode) const
{
    const SObjEntry* entry = m_Dictn.FindObject(index, subIndex);
    if (entry == nullptr) {
        abortCode = Code(eSdoAbort::NoObject);
        return false;
    }
    if ((entry->Access & eObjAccessRead) == 0) {
        abortCode = Code(eSdoAbort::WriteOnly);
        return false;
    }
    data.clear();
    if (entry->DataType == eObjDataTypeVisibleString) {
        data.assign(entry->ValueText.begin(), entry->ValueText.end());
        return true;
    }
    // Numbers without a fixed size (64-bit and untyped entries) go out as four bytes.
    const int size = (entry->Size >= 1 && entry->Size <= 8) ? entry->Size : 4;
    const uint64_t value = uint64_t(entry->Value);
    for (int i = 0; i < size; ++i)
        data.push_back(uint8_t(value >> (8 * i)));
    return true;
}

void CStackVX5RS::Read(uint8_t node, int index, int subIndex)
{
    std::vector<uint8_t> data;
    uint32_t abortCode = 0;
    if (!ObjectData(index, subIndex, data, abortCode))
        return SendError(node, index, subIndex, abortCode);
    if (data.size() > MaxReadBytes)
        return SendError(node, index, subIndex, Code(eSdoAbort::LengthTooHigh));
    std::vector<uint8_t> answer{uint8_t(index), uint8_t(index >> 8), uint8_t(subIndex)};
    answer.insert(answer.end(), data.begin(), data.end());
    Send(node, CmdRead, answer);
}

void CStackVX5RS::StartSegmentedRead(uint8_t node, int index, int subIndex)
{
    std::vector<uint8_t> data;
    uint32_t abortCode = 0;
    if (!ObjectData(index, subIndex, data, abortCode))
        return SendError(node, index, subIndex, abortCode);
    if (m_Reading)
        return SendError(node, index, subIndex, Code(eSdoAbort::InvalidCommand));
    m_ReadBuffer = std::move(data);
    m_ReadCounter = 0;
    m_Reading = true;
    const size_t total = m_ReadBuffer.size();
    const size_t first = std::min(total, FirstReadBytes);
    std::vector<uint8_t> answer{uint8_t(index), uint8_t(index >> 8), uint8_t(subIndex), uint8_t(total),
                                uint8_t(total >> 8)};
    answer.insert(answer.end(), m_ReadBuffer.begin(), m_ReadBuffer.begin() + ptrdiff_t(first));
    m_ReadBuffer.erase(m_ReadBuffer.begin(), m_ReadBuffer.begin() + ptrdiff_t(first));
    Send(node, CmdStartRead, answer);
}

void CStackVX5RS::NextReadSegment(uint8_t node)
{
    ++m_ReadCounter;
    const size_t left = m_ReadBuffer.size();
    const uint8_t command = left >= SegmentReadBytes + 1 ? CmdReadSegment : CmdLastReadSegment;
    const size_t count = std::min(left, SegmentReadBytes);
    std::vector<uint8_t> answer{uint8_t(m_ReadCounter)};
    answer.insert(answer.end(), m_ReadBuffer.begin(), m_ReadBuffer.begin() + ptrdiff_t(count));
    m_ReadBuffer.erase(m_ReadBuffer.begin(), m_ReadBuffer.begin() + ptrdiff_t(count));
    Send(node, command, answer);
}

uint32_t CStackVX5RS::StoreObject(int index, int subIndex, const uint8_t* data, size_t count)
{
    SObjEntry* entry = m_Dictn.FindObject(index, subIndex);
    if (entry == nullptr)
        return Code(eSdoAbort::NoObject);
    if ((entry->Access & eObjAccessWrite) == 0)
        return Code(eSdoAbort::ReadOnly);
    if (entry->DataType == eObjDataTypeVisibleString) {
        entry->ValueText.assign(reinterpret_cast<const char*>(data), count);
        entry->Value = 0;
        return 0;
    }
    if (count > 8)
        return Code(eSdoAbort::LengthTooHigh);
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= uint64_t(data[i]) << (8 * i);
    return m_Dictn.WriteValue(index, subIndex, int64_t(value));
}

void CStackVX5RS::Write(uint8_t node, int index, int subIndex, const uint8_t* data, size_t count)
{
    if (const uint32_t abortCode = StoreObject(index, subIndex, data, count); abortCode != 0)
        return SendError(node, index, subIndex, abortCode);
    Send(node, CmdWrite, {uint8_t(index), uint8_t(index >> 8), uint8_t(subIndex)});
}

void CStackVX5RS::StartSegmentedWrite(uint8_t node, int index, int subIndex, const uint8_t* t, size_t size)
{
    const SObjEntry* entry = m_Dictn.FindObject(index, subIndex);
    if (entry == nullptr)
        return SendError(node, index, subIndex, Code(eSdoAbort::NoObject));
    if ((entry->Access & eObjAccessWrite) == 0)
        return SendError(node, index, subIndex, Code(eSdoAbort::ReadOnly));
    if (size < 11)
        return SendError(node, index, subIndex, Code(eSdoAbort::LengthMismatch));
    const size_t total = size_t(t[7]) | size_t(t[8]) << 8;
    const size_t count = size - 11; // after the total length, up to the CRC
    if (total > MaxWriteBytes || count > total)
        return SendError(node, index, subIndex, Code(eSdoAbort::LengthTooHigh));
    // The block is stored once its last segment has arrived.
    m_Writing = true;
    m_WriteIndex = index;
    m_WriteSubIndex = subIndex;
    m_WriteTotal = total;
    m_WriteBuffer.assign(t + 9, t + 9 + count);
    m_WriteCounter = 0;
    Send(node, CmdStartWrite, {uint8_t(index), uint8_t(index >> 8), uint8_t(subIndex)});
}

void CStackVX5RS::WriteSegment(uint8_t node, uint8_t command, const uint8_t* t, size_t size)
{
    const int sequence = size >= 5 ? t[4] : 0;
    const int expected = m_WriteCounter >= 255 ? 1 : m_WriteCounter + 1;
    const size_t count = size >= 7 ? size - 7 : 0;
    if (!m_Writing) {
        if (command == CmdLastWriteSegment)
            return SendError(node, 0, 0, Code(eSdoAbort::InvalidCommand));
        Send(node, command, {0});
        return;
    }
    if (sequence != expected) {
        // A middle segment is refused and the host sends it again. A refused last segment
        // ends the transfer with an error: its acknowledgement would read as "stored".
        if (command == CmdLastWriteSegment) {
            m_Writing = false;
            return SendError(node, m_WriteIndex, m_WriteSubIndex, Code(eSdoAbort::ToggleBit));
        }
        Send(node, command, {0});
        return;
    }
    if (m_WriteBuffer.size() + count > m_WriteTotal) {
        m_Writing = false;
        return SendError(node, m_WriteIndex, m_WriteSubIndex, Code(eSdoAbort::LengthTooHigh));
    }
    m_WriteBuffer.insert(m_WriteBuffer.end(), t + 5, t + 5 + count);
    m_WriteCounter = sequence;
    if (command == CmdLastWriteSegment) {
        m_Writing = false;
        const uint32_t abortCode = StoreObject(m_WriteIndex, m_WriteSubIndex, m_WriteBuffer.data(),
                                               m_WriteBuffer.size());
        if (abortCode != 0)
            return SendError(node, m_WriteIndex, m_WriteSubIndex, abortCode);
    }
    Send(node, command, {uint8_t(sequence)});
}
