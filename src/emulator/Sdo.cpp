#include "Sdo.h"

#include "VirtualObjDictn.h"

#include <algorithm>

namespace {

constexpr int TypeVisibleString = 9;
constexpr uint16_t AccessRead = 1;
constexpr uint16_t AccessWrite = 2;

constexpr uint8_t CcsDownloadSegment = 0x00;
constexpr uint8_t CcsInitiateDownload = 0x20;
constexpr uint8_t CcsInitiateUpload = 0x40;
constexpr uint8_t CcsUploadSegment = 0x60;
constexpr uint8_t CcsAbort = 0x80;
constexpr uint8_t CcsBlockUpload = 0xA0;
constexpr uint8_t CcsBlockDownload = 0xC0;

} // namespace

CSdoServer::CSdoServer(CVirtualObjDictn& dictn, CReactor& reactor, IStackCO& stack, const SNodeConfig& config)
    : m_Dictn(dictn), m_Reactor(reactor), m_Stack(stack), m_Config(config)
{
    m_Reactor.Register(RequestId(), &CSdoServer::Handler, this);
}

CSdoServer::~CSdoServer()
{
    m_Reactor.Unregister(RequestId());
}

uint16_t CSdoServer::Handler(void* context, const SCanFrame* frame)
{
    return static_cast<CSdoServer*>(context)->OnRequest(*frame);
}

void CSdoServer::PutMux(uint8_t (&bytes)[8], const uint8_t* req)
{
    if (req == nullptr)
        return;
    bytes[1] = req[1];
    bytes[2] = req[2];
    bytes[3] = req[3];
}

void CSdoServer::Answer(const uint8_t (&bytes)[8])
{
    SCanFrame frame;
    frame.id = AnswerId();
    frame.length = 8;
    m_Stack.CopyBytes(frame.data, bytes, 8);
    m_Stack.Send(frame);
}

void CSdoServer::Abort(const uint8_t* req, eSdoAbort code)
{
    const uint32_t value = uint32_t(code);
    uint8_t bytes[8] = {0x80};
    PutMux(bytes, req);
    bytes[4] = uint8_t(value);
    bytes[5] = uint8_t(value >> 8);
    bytes[6] = uint8_t(value >> 16);
    bytes[7] = uint8_t(value >> 24);
    Answer(bytes);
}

eSdoAbort CSdoServer::MissingObject(int index) const
{
    return m_Dictn.HasObject(index) ? eSdoAbort::NoSubIndex : eSdoAbort::NoObject;
}

void CSdoServer::AbortTransfer(eSdoAbort code)
{
    const bool inTransfer = m_State != StateIdle;
    m_State = StateIdle;
    Abort(inTransfer ? m_TargetMux : nullptr, code);
}

uint16_t CSdoServer::OnRequest(const SCanFrame& frame)
{
    uint8_t req[8];
    for (int i = 0; i < 8; ++i)
        req[i] = uint8_t(frame.data[i]);
    const uint8_t cs = req[0];
    const uint8_t ccs = cs & 0xE0;
    const int index = req[1] + 256 * req[2];
    const int subIndex = req[3];

    if (ccs == CcsAbort) {
        m_State = StateIdle;
    } else if (ccs == CcsInitiateUpload) {
        InitiateUpload(req, index, subIndex);
    } else if (ccs == CcsInitiateDownload) {
        InitiateDownload(req, index, subIndex);
    } else if (ccs == CcsUploadSegment && m_State == StateUpload) {
        UploadSegment(req);
    } else if (ccs == CcsDownloadSegment && m_State == StateDownload) {
        DownloadSegment(req);
    } else if ((ccs == CcsBlockUpload && (cs & 0x03) == 0) || (ccs == CcsBlockDownload && (cs & 0x01) == 0)) {
        // A block initiate names the object it asks for; the transfer in progress ends.
        m_State = StateIdle;
        Abort(req, eSdoAbort::InvalidCommand);
    } else {
        // A segment of the other direction, a segment while idle, any other specifier.
        AbortTransfer(eSdoAbort::InvalidCommand);
    }
    return 0;
}

void CSdoServer::InitiateUpload(const uint8_t* req, int index, int subIndex)
{
    const SObjEntry* entry = m_Dictn.FindObject(index, subIndex);
    if (entry == nullptr)
        return Abort(req, MissingObject(index));
    if ((entry->Access & AccessRead) == 0)
        return Abort(req, eSdoAbort::WriteOnly);

    uint8_t bytes[8] = {};
    PutMux(bytes, req);
    if (entry->DataType == TypeVisibleString) {
        const std::string& text = entry->ValueText;
        const size_t length = std::min(text.size(), BufferSize);
        if (length >= 1 && length <= 4) {
            // Expedited with the text's own length; an empty text goes segmented,
            // since an expedited answer cannot say "no bytes".
            bytes[0] = uint8_t(0x43 | ((4 - length) << 2));
            std::copy_n(text.begin(), length, &bytes[4]);
            return Answer(bytes);
        }
        std::copy_n(text.begin(), length, m_Buffer.begin());
        m_Position = 0;
        m_Remaining = uint16_t(length);
        m_Toggle = 0;
        m_TargetIndex = index;
        m_TargetSubIndex = subIndex;
        std::copy_n(req + 1, 3, m_TargetMux + 1);
        m_State = StateUpload;
        bytes[0] = 0x41;
        bytes[4] = uint8_t(length);
        bytes[5] = uint8_t(length >> 8);
        return Answer(bytes);
    }

    // Sizes outside 1..4 (64-bit and untyped entries) answer their low four bytes.
    const int size = (entry->Size >= 1 && entry->Size <= 4) ? entry->Size : 4;
    const uint64_t value = uint64_t(entry->Value);
    bytes[0] = uint8_t(0x43 | ((4 - size) << 2));
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = uint8_t(value >> (8 * i));
    Answer(bytes);
}

void CSdoServer::InitiateDownload(const uint8_t* req, int index, int subIndex)
{
    SObjEntry* entry = m_Dictn.FindObject(index, subIndex);
    if (entry == nullptr)
        return Abort(req, MissingObject(index));
    if ((entry->Access & AccessWrite) == 0)
        return Abort(req, eSdoAbort::ReadOnly);

    const uint8_t cs = req[0];
    const bool expedited = (cs & 0x02) != 0;
    const bool sized = (cs & 0x01) != 0;
    uint8_t ack[8] = {0x60};
    PutMux(ack, req);

    if (expedited) {
        // Without a size indication the four data bytes are the data.
        const int size = sized ? 4 - ((cs >> 2) & 0x03) : 4;
        if (entry->DataType == TypeVisibleString) {
            entry->ValueText.assign(reinterpret_cast<const char*>(req + 4), size_t(size));
            return Answer(ack);
        }
        if (sized && size != entry->Size)
            return Abort(req, eSdoAbort::LengthMismatch);
        uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= uint64_t(req[4 + i]) << (8 * i);
        if (const uint32_t refused = m_Dictn.WriteValue(index, subIndex, int64_t(value)); refused != 0)
            return Abort(req, eSdoAbort(refused));
        return Answer(ack);
    }

    size_t indicated = 0;
    if (sized) {
        indicated = size_t(req[4]) | size_t(req[5]) << 8 | size_t(req[6]) << 16 | size_t(req[7]) << 24;
        if (indicated > BufferSize)
            return Abort(req, eSdoAbort::OutOfMemory);
    }
    m_Buffer.fill(0);
    m_Position = 0;
    m_Toggle = 0;
    m_SizeIndicated = sized;
    m_IndicatedSize = indicated;
    m_TargetIndex = index;
    m_TargetSubIndex = subIndex;
    std::copy_n(req + 1, 3, m_TargetMux + 1);
    m_State = StateDownload;
    Answer(ack);
}

void CSdoServer::UploadSegment(const uint8_t* req)
{
    const uint8_t t = (req[0] >> 4) & 0x01;
    if (t != (m_Toggle & 0x01))
        return AbortTransfer(eSdoAbort::ToggleBit);

    uint8_t bytes[8] = {uint8_t(t << 4)};
    int k = 0;
    while (k < 7 && m_Remaining > 0 && m_Position < BufferSize) {
        bytes[1 + k] = m_Buffer[m_Position++];
        --m_Remaining;
        ++k;
    }
    if (m_Remaining == 0 || m_Position >= BufferSize) {
        bytes[0] |= uint8_t(((7 - k) << 1) | 0x01);
        m_State = StateIdle;
    }
    ++m_Toggle;
    Answer(bytes);
}

void CSdoServer::DownloadSegment(const uint8_t* req)
{
    const uint8_t cs = req[0];
    const uint8_t t = (cs >> 4) & 0x01;
    if (t != (m_Toggle & 0x01))
        return AbortTransfer(eSdoAbort::ToggleBit);

    ++m_Toggle;
    const int n = (cs >> 1) & 0x07;
    const size_t count = size_t(7 - n);
    if (m_SizeIndicated && m_Position + count > m_IndicatedSize)
        return AbortTransfer(eSdoAbort::LengthTooHigh);
    if (m_Position + count > BufferSize) {
        // A larger download would overwrite its own start.
        return AbortTransfer(eSdoAbort::OutOfMemory);
    }
    std::copy_n(req + 1, count, m_Buffer.begin() + ptrdiff_t(m_Position));
    m_Position += count;
    if ((cs & 0x01) != 0)
        return FinishDownload();
    const uint8_t bytes[8] = {uint8_t(0x20 | (t << 4))};
    Answer(bytes);
}

void CSdoServer::FinishDownload()
{
    if (m_SizeIndicated && m_Position < m_IndicatedSize)
        return AbortTransfer(eSdoAbort::LengthTooLow);
    m_State = StateIdle;
    const uint8_t t = uint8_t((m_Toggle - 1) & 0x01);
    SObjEntry* entry = m_Dictn.FindObject(m_TargetIndex, m_TargetSubIndex);
    if (entry == nullptr)
        return Abort(m_TargetMux, eSdoAbort::NoObject);
    if (entry->DataType == TypeVisibleString) {
        entry->ValueText.assign(reinterpret_cast<const char*>(m_Buffer.data()), m_Position);
    } else {
        // A number sent in segments sets the number, as an expedited write does.
        if (m_Position > 8)
            return Abort(m_TargetMux, eSdoAbort::LengthTooHigh);
        uint64_t value = 0;
        for (size_t i = 0; i < m_Position; ++i)
            value |= uint64_t(m_Buffer[i]) << (8 * i);
        if (const uint32_t refused = m_Dictn.WriteValue(m_TargetIndex, m_TargetSubIndex, int64_t(value)); refused != 0)
            return Abort(m_TargetMux, eSdoAbort(refused));
    }
    const uint8_t bytes[8] = {uint8_t(0x20 | (t << 4))};
    Answer(bytes);
}
