#include "EmuCanAdapter.h"

#include <algorithm>
#include <iterator>

namespace e2e {

namespace {

constexpr const char* EmuInterface = "CAN";
constexpr int RemoteFrame = 255;
constexpr int Kbit[] = {0, 10, 20, 50, 100, 125, 250, 500, 800, 1000};

} // namespace

CEmuCanAdapter::CEmuCanAdapter(uint32_t serialNumber, int portNumber, int channel)
    : m_SerialNumber(serialNumber), m_PortNumber(portNumber), m_Channel(channel)
{
    m_Thread = std::thread([this] { ReceiveThread(); });
}

CEmuCanAdapter::~CEmuCanAdapter()
{
    Close();
    {
        const std::lock_guard<std::mutex> lock(m_RxLock);
        m_Stop = true;
    }
    m_RxSignal.notify_all();
    m_Thread.join();
}

int CEmuCanAdapter::Open()
{
    const std::lock_guard<std::mutex> lock(m_MgrLock);
    if (m_Mgr != nullptr)
        return 0;
    IEmuMgr* mgr = CreateEmuMgr(EmuInterface, &CEmuCanAdapter::OnAnswers, this, m_SerialNumber);
    if (mgr == nullptr)
        return -1;
    if (!mgr->Open()) {
        DeInitLib(mgr);
        return -1;
    }
    m_Mgr = mgr;
    return 0;
}

void CEmuCanAdapter::Close()
{
    IEmuMgr* mgr = nullptr;
    {
        const std::lock_guard<std::mutex> lock(m_MgrLock);
        std::swap(mgr, m_Mgr);
    }
    // Outside the lock: DeInitLib waits for the manager's worker, which may be in OnAnswers.
    if (mgr != nullptr)
        DeInitLib(mgr);
    const std::lock_guard<std::mutex> lock(m_RxLock);
    m_Received.clear();
}

void CEmuCanAdapter::GetPortSetting(std::string& kind, int* portNumber, int* channel)
{
    kind = "CAN";
    *portNumber = m_PortNumber;
    *channel = m_Channel;
}

int CEmuCanAdapter::SetBaudrate(int rate)
{
    // The emulated drive listens at every rate; refuse only what a CAN controller cannot run.
    if (rate % 1000 != 0 || std::find(std::begin(Kbit), std::end(Kbit), rate / 1000) == std::end(Kbit))
        return -3;
    m_Baudrate.store(rate);
    return 0;
}

int CEmuCanAdapter::SendData(int cobId, const uint8_t* data, int length)
{
    if (cobId < 0 || cobId > 0x7FF || length < 0 || (length > 8 && length != RemoteFrame) ||
        (length > 0 && length != RemoteFrame && data == nullptr))
        return -1;
    const std::lock_guard<std::mutex> lock(m_MgrLock);
    if (m_Mgr == nullptr)
        return -1;
    ++m_SentCounts[uint32_t(cobId)];
    // The emulated drive answers no remote request: such a frame goes unanswered, as on a bus.
    if (length == RemoteFrame)
        return 0;
    SEmuFrame frame{uint32_t(cobId), std::vector<uint8_t>(data, data + length)};
    m_Mgr->Send(&frame);
    return 0;
}

bool CEmuCanAdapter::ReadData(CanFrame* frame)
{
    const std::lock_guard<std::mutex> lock(m_RxLock);
    if (m_Received.empty())
        return false;
    *frame = m_Received.front();
    m_Received.pop_front();
    return true;
}

void CEmuCanAdapter::SetupTrace(int cobId, int firstByte, bool add)
{
    const std::lock_guard<std::mutex> lock(m_RxLock);
    const auto entry = std::make_pair(cobId, firstByte);
    const auto it = std::find(m_Traces.begin(), m_Traces.end(), entry);
    if (add && it == m_Traces.end())
        m_Traces.push_back(entry);
    if (!add && it != m_Traces.end())
        m_Traces.erase(it);
}

void CEmuCanAdapter::SetupMessageFilter(const SMessageFilter*)
{
    // The emulated drive sends nothing but the answers to this port's requests: no frame
    // on this bus is one a filter would drop.
}

int CEmuCanAdapter::SentCount(uint32_t cobId)
{
    const std::lock_guard<std::mutex> lock(m_MgrLock);
    const auto it = m_SentCounts.find(cobId);
    return it == m_SentCounts.end() ? 0 : it->second;
}

void CEmuCanAdapter::OnAnswers(void* context)
{
    // The manager's thread: only wake the receive thread, which takes the answers.
    auto* self = static_cast<CEmuCanAdapter*>(context);
    {
        const std::lock_guard<std::mutex> lock(self->m_RxLock);
        self->m_AnswersWaiting = true;
    }
    self->m_RxSignal.notify_all();
}

void CEmuCanAdapter::ReceiveThread()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_RxLock);
            m_RxSignal.wait(lock, [this] { return m_Stop || m_AnswersWaiting; });
            if (m_Stop)
                return;
            m_AnswersWaiting = false;
        }
        // One callback stands for every answer waiting: read until the manager has none.
        for (;;) {
            SEmuFrame answer;
            {
                const std::lock_guard<std::mutex> lock(m_MgrLock);
                if (m_Mgr == nullptr || !m_Mgr->Receive(&answer))
                    break;
            }
            CanFrame frame{};
            frame.cobId = answer.Id;
            frame.length = uint8_t(std::min<size_t>(answer.Data.size(), sizeof frame.data));
            std::copy_n(answer.Data.begin(), frame.length, frame.data);
            Deliver(frame);
        }
    }
}

void CEmuCanAdapter::Deliver(const CanFrame& frame)
{
    bool traced = false;
    {
        const std::lock_guard<std::mutex> lock(m_RxLock);
        for (const auto& [cobId, firstByte] : m_Traces)
            if (uint32_t(cobId) == frame.cobId && (firstByte == 0 || firstByte == frame.data[0]))
                traced = true;
        if (!traced)
            m_Received.push_back(frame);
    }
    // One data callback per received frame: the protocol library reads one frame per call.
    if (traced) {
        if (const TraceDataCallback fn = m_TraceCallback.load())
            fn(m_PortNumber, m_Channel, &frame);
    } else if (const DataCallback fn = m_DataCallback.load()) {
        fn(m_PortNumber, m_Channel);
    }
}

} // namespace e2e
