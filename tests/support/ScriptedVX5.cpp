#include "ScriptedVX5.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace {

constexpr uint16_t kControlword = 0x6040;
constexpr uint16_t kStatusword = 0x6041;
constexpr uint16_t kModes = 0x6060;
constexpr uint16_t kModesDisplay = 0x6061;
constexpr uint16_t kPositionActual = 0x6064;
constexpr uint16_t kVelocityActual = 0x606C;
constexpr uint16_t kTargetPosition = 0x607A;
constexpr uint16_t kProfileVelocity = 0x6081;
constexpr uint16_t kTargetVelocity = 0x60FF;

constexpr int8_t kModeProfilePosition = 1;
constexpr int8_t kModeProfileVelocity = 3;
constexpr int8_t kModeHoming = 6;

constexpr uint16_t kCwNewSetpoint = 0x10;
constexpr uint16_t kCwRelative = 0x40;
constexpr uint16_t kCwHalt = 0x100;
constexpr uint16_t kSwTargetReached = 0x400;
constexpr uint16_t kSwBit12 = 0x1000;

} // namespace

CScriptedVX5::CScriptedVX5(uint32_t serialNumber, int node) : m_Bus(serialNumber, node)
{
    OnWrite(kControlword, 0, [this](const std::vector<uint8_t>& d) {
        OnControlword(uint16_t(Unsigned(d)));
        return SSdoReply::Passed();
    });
    OnRead(kStatusword, 0, [this] { return SSdoReply::Value(Bytes(Statusword(), 2)); });
    OnWrite(kModes, 0, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Motion.Mode = int8_t(Signed(d));
        return SSdoReply::Passed();
    });
    OnRead(kModesDisplay, 0, [this] { return SSdoReply::Value(Bytes(Motion().Mode, 1)); });
    OnRead(kPositionActual, 0, [this] { return SSdoReply::Value(Bytes(Motion().Position, 4)); });
    OnRead(kVelocityActual, 0, [this] { return SSdoReply::Value(Bytes(Motion().Velocity, 4)); });
    OnWrite(kTargetPosition, 0, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Motion.TargetPosition = int32_t(Signed(d));
        return SSdoReply::Passed();
    });
    OnWrite(kTargetVelocity, 0, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Motion.TargetVelocity = int32_t(Signed(d));
        return SSdoReply::Passed();
    });
    OnWrite(kProfileVelocity, 0, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Motion.ProfileVelocity = int32_t(Unsigned(d));
        return SSdoReply::Passed();
    });
    m_Bus.SetFrameHook([this](uint32_t cobId, const uint8_t* data, int length) { return OnFrame(cobId, data, length); });
}

CScriptedVX5::~CScriptedVX5()
{
    m_Bus.SetFrameHook(nullptr);
}

void CScriptedVX5::OnWrite(uint16_t index, uint8_t subIndex, WriteHook hook)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_WriteHooks[{index, subIndex}] = std::move(hook);
}

void CScriptedVX5::OnRead(uint16_t index, uint8_t subIndex, ReadHook hook)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_ReadHooks[{index, subIndex}] = std::move(hook);
}

void CScriptedVX5::SetFaultHook(FaultHook hook)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_FaultHook = std::move(hook);
}

void CScriptedVX5::SetSegmentHook(SegmentHook hook)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_SegmentHook = std::move(hook);
}

void CScriptedVX5::SetNmtHook(NmtHook hook)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_NmtHook = std::move(hook);
}

void CScriptedVX5::RemoveHooks(uint16_t index, uint8_t subIndex)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_WriteHooks.erase({index, subIndex});
    m_ReadHooks.erase({index, subIndex});
}

void CScriptedVX5::Store(uint16_t index, uint8_t subIndex, std::vector<uint8_t> data)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Store[{index, subIndex}] = std::move(data);
}

std::optional<std::vector<uint8_t>> CScriptedVX5::Stored(uint16_t index, uint8_t subIndex)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = m_Store.find({index, subIndex});
    if (it == m_Store.end())
        return std::nullopt;
    return it->second;
}

void CScriptedVX5::Forget(uint16_t index, uint8_t subIndex)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Store.erase({index, subIndex});
}

std::vector<SSdoRequest> CScriptedVX5::Requests()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

void CScriptedVX5::ClearRequests()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Requests.clear();
}

std::vector<std::tuple<uint16_t, uint8_t, int64_t>> CScriptedVX5::Writes()
{
    std::vector<std::tuple<uint16_t, uint8_t, int64_t>> writes;
    for (const SSdoRequest& r : Requests())
        if (r.Write)
            writes.emplace_back(r.Index, r.SubIndex, Signed(r.Data));
    return writes;
}

CScriptedVX5::SMotion CScriptedVX5::Motion()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Motion;
}

void CScriptedVX5::SetMotion(const SMotion& motion)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Motion = motion;
}

std::vector<uint8_t> CScriptedVX5::Bytes(int64_t value, int size)
{
    std::vector<uint8_t> data(size_t(std::max(size, 0)));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(uint64_t(value) >> (8 * i));
    return data;
}

uint64_t CScriptedVX5::Unsigned(const std::vector<uint8_t>& data)
{
    uint64_t value = 0;
    for (size_t i = 0; i < data.size() && i < 8; ++i)
        value |= uint64_t(data[i]) << (8 * i);
    return value;
}

int64_t CScriptedVX5::Signed(const std::vector<uint8_t>& data)
{
    const size_t n = std::min<size_t>(data.size(), 8);
    if (n == 0)
        return 0;
    uint64_t value = Unsigned(data);
    if (n < 8 && (data[n - 1] & 0x80) != 0)
        value |= ~uint64_t(0) << (8 * n);
    return int64_t(value);
}

uint16_t CScriptedVX5::Statusword()
{
    const uint16_t base = StateMachine().Statusword();
    const std::lock_guard<std::mutex> lock(m_Lock);
    uint16_t sw = base;
    if (m_Motion.TargetReached)
        sw |= kSwTargetReached;
    if ((m_Motion.Mode == kModeProfilePosition && m_Motion.SetpointAcknowledged) ||
        (m_Motion.Mode == kModeHoming && m_Motion.HomingAttained))
        sw |= kSwBit12;
    return sw;
}

void CScriptedVX5::OnControlword(uint16_t cw)
{
    StateMachine().OnControlword(cw);
    const std::lock_guard<std::mutex> lock(m_Lock);
    const bool rising = (cw & kCwNewSetpoint) != 0 && (m_Controlword & kCwNewSetpoint) == 0;
    m_Controlword = cw;
    if (m_Motion.Mode == kModeProfilePosition) {
        m_Motion.SetpointAcknowledged = (cw & kCwNewSetpoint) != 0;
        if (rising) {
            m_Destination = (cw & kCwRelative) != 0 ? int64_t(m_Motion.Position) + m_Motion.TargetPosition
                                                     : int64_t(m_Motion.TargetPosition);
            m_Motion.TargetReached = m_Destination == m_Motion.Position;
        }
    } else if (m_Motion.Mode == kModeHoming && rising) {
        m_Motion.HomingAttained = false;
        m_Motion.TargetReached = false;
        m_Homing = true;
    }
}

void CScriptedVX5::Tick(int ms)
{
    const bool enabled = StateMachine().State() == CCiA402Responder::OperationEnabled;
    const std::lock_guard<std::mutex> lock(m_Lock);
    SMotion& m = m_Motion;
    const bool halt = (m_Controlword & kCwHalt) != 0;
    // Velocity in units per second; the remainder of a fraction of a unit is kept.
    auto advance = [&](int64_t velocity) {
        m_Travel += velocity * ms;
        const int64_t whole = m_Travel / 1000;
        m_Travel -= whole * 1000;
        m.Position = int32_t(m.Position + whole);
    };
    auto approach = [&](int64_t target) {
        if (m.Acceleration <= 0)
            return target;
        const int64_t step = int64_t(m.Acceleration) * ms / 1000;
        const int64_t v = m.Velocity;
        return v < target ? std::min(target, v + step) : std::max(target, v - step);
    };
    if (!enabled) {
        m.Velocity = 0;
        return;
    }
    switch (m.Mode) {
        case kModeProfileVelocity: {
            const int64_t goal = halt ? 0 : m.TargetVelocity;
            m.Velocity = int32_t(approach(goal));
            m.TargetReached = m.Velocity == goal;
            advance(m.Velocity);
            break;
        }
        case kModeProfilePosition: {
            if (halt) {
                m.Velocity = int32_t(approach(0));
                advance(m.Velocity);
                break;
            }
            if (m.TargetReached) {
                m.Velocity = 0;
                break;
            }
            const int64_t distance = m_Destination - m.Position;
            const int64_t reach = int64_t(std::abs(m.ProfileVelocity)) * ms / 1000;
            if (std::llabs(distance) <= reach) {
                m.Position = int32_t(m_Destination);
                m.Velocity = 0;
                m_Travel = 0;
                m.TargetReached = true;
            } else {
                m.Velocity = distance > 0 ? std::abs(m.ProfileVelocity) : -std::abs(m.ProfileVelocity);
                m.Position = int32_t(m.Position + (distance > 0 ? reach : -reach));
            }
            break;
        }
        case kModeHoming:
            if (m_Homing && !halt) {
                m.Position = 0;
                m.Velocity = 0;
                m.HomingAttained = true;
                m.TargetReached = true;
                m_Homing = false;
            }
            break;
        default:
            m.Velocity = halt ? int32_t(approach(0)) : m.Velocity;
            advance(m.Velocity);
            break;
    }
}

bool CScriptedVX5::Hooked(Key object, bool write)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Store.count(object) != 0)
        return true;
    return write ? m_WriteHooks.count(object) != 0 : m_ReadHooks.count(object) != 0;
}

void CScriptedVX5::Reply(std::vector<uint8_t> data)
{
    data.resize(8, 0);
    m_Bus.Answer(0x580u + uint32_t(m_Bus.Node()), std::move(data));
}

void CScriptedVX5::AbortReply(Key object, uint32_t code)
{
    Reply({0x80, uint8_t(object.first), uint8_t(object.first >> 8), object.second, uint8_t(code), uint8_t(code >> 8),
           uint8_t(code >> 16), uint8_t(code >> 24)});
}

void CScriptedVX5::Record(bool write, Key object, std::vector<uint8_t> data)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Requests.push_back({write, object.first, object.second, std::move(data)});
}

bool CScriptedVX5::FinishWrite(Key object, const std::vector<uint8_t>& data, const uint8_t* frame)
{
    WriteHook hook;
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        const auto it = m_WriteHooks.find(object);
        if (it != m_WriteHooks.end())
            hook = it->second;
    }
    const SSdoReply reply = hook ? hook(data) : SSdoReply::Accepted();
    if (reply.Kind == SSdoReply::Abort) {
        AbortReply(object, reply.AbortCode);
        return true;
    }
    if (reply.Kind == SSdoReply::Pass && frame != nullptr) {
        m_Bus.PassToDrive(int(0x600u + uint32_t(m_Bus.Node())), frame, 8);
        return true;
    }
    Store(object.first, object.second, data);
    if (frame != nullptr)
        Reply({0x60, uint8_t(object.first), uint8_t(object.first >> 8), object.second});
    else
        Reply({uint8_t(0x20 | m_Transfer.Toggle << 4)});
    return true;
}

std::optional<SSdoReply> CScriptedVX5::ReadValue(Key object)
{
    ReadHook hook;
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        const auto it = m_ReadHooks.find(object);
        if (it != m_ReadHooks.end())
            hook = it->second;
    }
    if (hook) {
        SSdoReply reply = hook();
        if (reply.Kind != SSdoReply::Pass)
            return reply;
    }
    if (auto kept = Stored(object.first, object.second))
        return SSdoReply::Value(std::move(*kept));
    return std::nullopt;
}

bool CScriptedVX5::OnFrame(uint32_t cobId, const uint8_t* data, int length)
{
    if (m_Gone)
        return true;
    if (cobId == 0 && length == 2) {
        NmtHook hook;
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            hook = m_NmtHook;
        }
        return hook && hook(data[0], data[1]);
    }
    if (cobId != 0x600u + uint32_t(m_Bus.Node()) || length != 8)
        return false;
    return OnSdo(data);
}

bool CScriptedVX5::OnSdo(const uint8_t* d)
{
    const uint8_t command = d[0];
    const Key object{uint16_t(d[1] | d[2] << 8), d[3]};
    const uint8_t specifier = command >> 5;
    // A segment or an abort belongs to the transfer in progress here, if any.
    if (m_Transfer.Active) {
        if (specifier == 4) { // the client aborts
            m_Transfer.Active = false;
            return true;
        }
        if (!m_Transfer.Upload && specifier == 0) {
            const uint8_t toggle = (command >> 4) & 1;
            const int unused = (command >> 1) & 7;
            m_Transfer.Toggle = toggle;
            m_Transfer.Data.insert(m_Transfer.Data.end(), d + 1, d + 8 - unused);
            if ((command & 1) == 0) {
                Reply({uint8_t(0x20 | toggle << 4)});
                return true;
            }
            m_Transfer.Active = false;
            Record(true, m_Transfer.Object, m_Transfer.Data);
            return FinishWrite(m_Transfer.Object, m_Transfer.Data, nullptr);
        }
        if (m_Transfer.Upload && specifier == 3) {
            SegmentHook segment;
            {
                const std::lock_guard<std::mutex> lock(m_Lock);
                segment = m_SegmentHook;
            }
            if (segment)
                segment(m_Transfer.Object.first, m_Transfer.Object.second, m_Transfer.Offset);
            const uint8_t toggle = (command >> 4) & 1;
            const size_t left = m_Transfer.Data.size() - m_Transfer.Offset;
            const size_t n = std::min<size_t>(left, 7);
            const bool last = n == left;
            std::vector<uint8_t> answer{uint8_t(toggle << 4 | (7 - n) << 1 | (last ? 1 : 0))};
            answer.insert(answer.end(), m_Transfer.Data.begin() + long(m_Transfer.Offset),
                          m_Transfer.Data.begin() + long(m_Transfer.Offset + n));
            m_Transfer.Offset += n;
            if (last)
                m_Transfer.Active = false;
            Reply(std::move(answer));
            return true;
        }
        m_Transfer.Active = false; // a new request ends the old transfer
    }
    if (specifier == 1 || specifier == 2) {
        FaultHook fault;
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            fault = m_FaultHook;
        }
        switch (fault ? fault(specifier == 1, object.first, object.second) : eFault::None) {
            case eFault::Refuse:
                AbortReply(object, kAbortGeneral);
                return true;
            case eFault::Silent:
                return true;
            case eFault::None:
                break;
        }
    }
    if (specifier == 1) { // initiate download
        if (!Hooked(object, true)) {
            std::vector<uint8_t> value;
            if ((command & 0x02) != 0) // expedited: the emulated drive stores what we record here
                value.assign(d + 4, d + 8 - ((command & 0x01) != 0 ? (command >> 2) & 3 : 0));
            Record(true, object, std::move(value));
            return false;
        }
        if ((command & 0x02) != 0) {
            const int size = (command & 0x01) != 0 ? 4 - ((command >> 2) & 3) : 4;
            std::vector<uint8_t> value(d + 4, d + 4 + size);
            Record(true, object, value);
            return FinishWrite(object, value, d);
        }
        m_Transfer = STransfer{true, false, object, {}, 0, 0};
        Reply({0x60, d[1], d[2], d[3]});
        return true;
    }
    if (specifier == 2) { // initiate upload
        Record(false, object, {});
        if (!Hooked(object, false))
            return false;
        const std::optional<SSdoReply> reply = ReadValue(object);
        if (!reply)
            return false;
        if (reply->Kind == SSdoReply::Abort) {
            AbortReply(object, reply->AbortCode);
            return true;
        }
        const std::vector<uint8_t>& value = reply->Data;
        if (!value.empty() && value.size() <= 4) {
            std::vector<uint8_t> answer{uint8_t(0x43 | (4 - value.size()) << 2), d[1], d[2], d[3]};
            answer.insert(answer.end(), value.begin(), value.end());
            Reply(std::move(answer));
            return true;
        }
        const auto size = uint32_t(value.size());
        m_Transfer = STransfer{true, true, object, value, 0, 0};
        if (m_SizeAnnounced)
            Reply({0x41, d[1], d[2], d[3], uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)});
        else
            Reply({0x40, d[1], d[2], d[3], 0, 0, 0, 0});
        return true;
    }
    return false;
}

} // namespace e2e
