/*
 * Emulates a drive's CiA 402 state machine and places it on a CAN bus in front of an inner
 * adapter. SendData answers statusword reads, node guarding and NMT commands itself, and passes
 * other frames to the inner bus, controlword writes included. Its own answers go through Inject to
 * a delivery thread, which makes each one readable before it calls the data callback. Separate
 * locks cover the queues and NMT data, the callback and the hooks, so a callback can call ReadData
 * without blocking on the lock it runs under.
 */
#include "CiA402Responder.h"

namespace e2e {

namespace {

constexpr uint16_t StatusVoltageEnabled = 0x0010;
constexpr uint16_t StatusRemote = 0x0200;
// Passed as a length, not a byte count: it marks a remote request, so a data frame on the same id
// is not taken for guarding.
constexpr int RemoteFrame = 255;

} // namespace

void CCiA402Responder::OnControlword(uint16_t cw)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    // Only a rising bit 7 resets a fault. The last word is stored even when the command is
    // ignored, so a bit held since before the fault does not count: 0x00 must come first, then
    // 0x80.
    const bool faultResetEdge = (cw & 0x80) != 0 && (m_LastControlword & 0x80) == 0;
    m_LastControlword = cw;
    if (m_State == Fault || m_State == FaultReactionActive) {
        if (m_State == Fault && faultResetEdge)
            m_State = SwitchOnDisabled;
        return;
    }
    if ((cw & 0x80) != 0)
        return; // a fault reset outside Fault changes nothing
    if ((cw & 0x02) == 0) { // disable voltage
        m_State = SwitchOnDisabled;
        return;
    }
    // Bit 1 is known to be set here, so this matches a clear bit 2, for example 0x02.
    if ((cw & 0x06) == 0x02) { // quick stop
        m_State = m_State == OperationEnabled ? QuickStopActive : SwitchOnDisabled;
        return;
    }
    // Bit 3 is not looked at, so 0x06 and 0x0E both count as shutdown.
    if ((cw & 0x07) == 0x06) { // shutdown
        if (m_State != QuickStopActive)
            m_State = ReadyToSwitchOn;
        return;
    }
    if ((cw & 0x0F) == 0x07) { // switch on, disable operation
        if (m_State == ReadyToSwitchOn || m_State == OperationEnabled)
            m_State = SwitchedOn;
        return;
    }
    // 0x06 followed by 0x0F reaches OperationEnabled without 0x07 in between; from
    // SwitchOnDisabled 0x0F has no effect.
    if ((cw & 0x0F) == 0x0F) { // enable operation
        // From Ready to Switch On the drive switches on and enables at once.
        if (m_State == SwitchedOn || m_State == QuickStopActive || m_State == ReadyToSwitchOn)
            m_State = OperationEnabled;
    }
}

void CCiA402Responder::InjectFault()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_State = Fault;
}

uint16_t CCiA402Responder::Statusword() const
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    // The enumerators carry the state bits of the statusword, so changing their values changes
    // what the master reads.
    uint16_t sw = uint16_t(m_State) | StatusRemote;
    if (m_State != SwitchOnDisabled && m_State != NotReadyToSwitchOn)
        sw |= StatusVoltageEnabled;
    return sw;
}

CCiA402Responder::eState CCiA402Responder::State() const
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_State;
}

CCiA402CanBus::CCiA402CanBus(uint32_t serialNumber, int node) : m_Inner(serialNumber, 1, 0), m_Node(node)
{
    m_Thread = std::thread([this] { DeliverThread(); });
}

CCiA402CanBus::~CCiA402CanBus()
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Stop = true;
    }
    // The join lets the thread leave before the members it uses are destroyed; frames not yet
    // announced are dropped.
    m_Signal.notify_all();
    m_Thread.join();
}

void CCiA402CanBus::SetDataCallback(DataCallback fn)
{
    {
        // DeliverThread holds this lock during the call, so once a new callback is set here that
        // thread no longer calls the old one. A callback that calls SetDataCallback itself would
        // deadlock.
        const std::lock_guard<std::mutex> lock(m_CallbackLock);
        m_Callback = fn;
    }
    m_Inner.SetDataCallback(fn);
}

std::vector<std::pair<int, int>> CCiA402CanBus::NmtCommands()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_NmtCommands;
}

void CCiA402CanBus::SetFrameHook(FrameHook hook)
{
    const std::lock_guard<std::mutex> lock(m_HookLock);
    m_Hook = std::move(hook);
}

void CCiA402CanBus::SetSendRefusal(SendRefusal refusal)
{
    const std::lock_guard<std::mutex> lock(m_HookLock);
    m_Refusal = std::move(refusal);
}

int CCiA402CanBus::SendData(int cobId, const uint8_t* data, int length)
{
    {
        // Both functions run under m_HookLock and must not call either setter. A refused frame
        // fails with -1 and never reaches the hook; a frame the hook takes counts as sent.
        const std::lock_guard<std::mutex> lock(m_HookLock);
        if (m_Refusal && m_Refusal(uint32_t(cobId)))
            return -1;
        if (m_Hook && m_Hook(uint32_t(cobId), data, length))
            return 0;
    }
    const uint32_t sdoRequest = 0x600u + uint32_t(m_Node);
    if (uint32_t(cobId) == sdoRequest && length == 8) {
        const int index = data[1] | data[2] << 8;
        const int subIndex = data[3];
        if (data[0] == 0x40 && index == 0x6041 && subIndex == 0) {
            const uint16_t sw = m_Drive.Statusword();
            // Expedited two-byte answer, low byte first: 0x0237 goes out as 0x37, 0x02. For node 3
            // the request is 0x603 and the answer 0x583.
            Inject(0x580u + uint32_t(m_Node), {0x4B, 0x41, 0x60, 0x00, uint8_t(sw), uint8_t(sw >> 8), 0, 0});
            return 0;
        }
        // An expedited download of the controlword: the drive stores it, the state machine acts.
        if ((data[0] & 0xE2) == 0x22 && index == 0x6040 && subIndex == 0) {
            // The mask ignores the size bits, so 0x2B and 0x22 both match. The state changes
            // before SendData returns, so a statusword request sent afterwards sees it.
            const int r = m_Inner.SendData(cobId, data, length);
            m_Drive.OnControlword(uint16_t(data[4] | data[5] << 8));
            return r;
        }
    }
    if (uint32_t(cobId) == 0x700u + uint32_t(m_Node) && length == RemoteFrame) {
        ++m_Guarding;
        uint8_t toggle = 0;
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            toggle = m_Toggle;
            // Bit 7 alternates between answers: after a reset they are 0x7F, 0xFF, 0x7F.
            m_Toggle ^= 0x80;
        }
        Inject(0x700u + uint32_t(m_Node), {uint8_t(m_NmtState.load() | toggle)});
        return 0;
    }
    if (cobId == 0 && length == 2) {
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            // Recorded before the node check, so commands for other nodes are listed too; node 0
            // addresses all nodes.
            m_NmtCommands.emplace_back(data[0], data[1]);
        }
        if (data[1] != 0 && data[1] != m_Node)
            return 0; // no other node on this bus
        switch (data[0]) {
            case 1: m_NmtState = 5; break;
            case 2: m_NmtState = 4; break;
            case 128: m_NmtState = 127; break;
            case 129:
            case 130:
                m_NmtState = 127;
                {
                    const std::lock_guard<std::mutex> lock(m_Lock);
                    m_Toggle = 0;
                }
                Inject(0x700u + uint32_t(m_Node), {0x00}); // boot-up
                break;
            default: break;
        }
        return 0;
    }
    return m_Inner.SendData(cobId, data, length);
}

void CCiA402CanBus::SetupMessageFilter(const SMessageFilter* filter)
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        // The ids are copied, so LastFilter does not depend on the caller's array. Injected frames
        // are not checked against this filter.
        m_Filter = SFilter{filter->node, filter->useIdList, {}};
        if (filter->ids != nullptr)
            m_Filter.Ids.assign(filter->ids, filter->ids + filter->count);
    }
    m_Inner.SetupMessageFilter(filter);
}

CCiA402CanBus::SFilter CCiA402CanBus::LastFilter()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Filter;
}

bool CCiA402CanBus::ReadData(CanFrame* frame)
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        // Announced frames come before those of the inner bus.
        if (!m_Injected.empty()) {
            *frame = m_Injected.front();
            m_Injected.pop_front();
            return true;
        }
    }
    return m_Inner.ReadData(frame);
}

void CCiA402CanBus::Inject(uint32_t cobId, std::vector<uint8_t> data)
{
    CanFrame frame{};
    frame.cobId = cobId;
    frame.length = uint8_t(data.size());
    for (size_t i = 0; i < data.size() && i < sizeof frame.data; ++i)
        frame.data[i] = data[i];
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_ToAnnounce.push_back(frame);
    }
    m_Signal.notify_all();
}

void CCiA402CanBus::DeliverThread()
{
    // The answer arrives on a thread of the bus, as from a real adapter, never inside SendData.
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Signal.wait(lock, [this] { return m_Stop || !m_ToAnnounce.empty(); });
            if (m_Stop)
                return;
            // Moved before the callback runs, so a ReadData made from it finds the frame.
            m_Injected.push_back(m_ToAnnounce.front());
            m_ToAnnounce.pop_front();
        }
        int port = 0;
        int channel = 0;
        std::string kind;
        m_Inner.GetPortSetting(kind, &port, &channel);
        const std::lock_guard<std::mutex> lock(m_CallbackLock);
        if (m_Callback != nullptr)
            m_Callback(port, channel);
    }
}

} // namespace e2e
