#include "Lss.h"

#include "ProtFamily.h"

namespace {

bool IsConfigOnly(uint8_t cs)
{
    switch (cs) {
#define KS_LSS_CMD(name, code, configOnly) \
    case code:                             \
        return configOnly;
#include "LssCommands.def"
#undef KS_LSS_CMD
    default:
        return false;
    }
}

} // namespace

CLssSlave::CLssSlave(IStackCO& stack, CReactor& reactor, const SNodeConfig& config)
    : m_Reactor(reactor), m_Stack(stack), m_Config(config)
{
    m_Reactor.Register(RequestId, &CLssSlave::Handler, this);
}

CLssSlave::~CLssSlave()
{
    m_Reactor.Unregister(RequestId);
}

void CLssSlave::SetIdentity(uint32_t vendorId, uint32_t revision)
{
    m_VendorId = vendorId;
    m_Revision = revision;
}

uint16_t CLssSlave::Handler(void* context, const SCanFrame* frame)
{
    return static_cast<CLssSlave*>(context)->OnRequest(*frame);
}

void CLssSlave::Answer(uint8_t cs, const uint8_t* bytes, uint16_t count)
{
    SCanFrame answer;
    answer.id = AnswerId;
    answer.length = 8;
    answer.data[0] = cs;
    if (count > 0)
        m_Stack.CopyBytes(&answer.data[1], bytes, count);
    m_Stack.Send(answer);
}

void CLssSlave::AnswerValue(uint8_t cs, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Answer(cs, bytes, 4);
}

uint16_t CLssSlave::OnRequest(const SCanFrame& frame)
{
    const uint8_t cs = uint8_t(frame.data[0]);
    const uint8_t b1 = uint8_t(frame.data[1]);
    const uint8_t b2 = uint8_t(frame.data[2]);
    const uint32_t v = uint32_t(uint8_t(frame.data[1])) | uint32_t(uint8_t(frame.data[2])) << 8 |
                       uint32_t(uint8_t(frame.data[3])) << 16 | uint32_t(uint8_t(frame.data[4])) << 24;

    if (IsConfigOnly(cs) && m_Mode != ModeConfiguration)
        return 0;

    switch (static_cast<eLssCmd>(cs)) {
    case eLssCmd::SwitchGlobal:
        if (b1 == 1)
            m_Mode = ModeConfiguration;
        else if (b1 == 0)
            m_Mode = ModeWaiting;
        break;
    case eLssCmd::SelectVendor:
        m_Selection = (v == m_VendorId && m_Mode == ModeWaiting) ? 1 : 0;
        break;
    case eLssCmd::SelectProduct:
        m_Selection = ((v == m_Config.productCode || v == protocol::kFamilyLssProductCode) && m_Selection == 1) ? 2 : 0;
        break;
    case eLssCmd::SelectRevision:
        m_Selection = (m_Selection == 2) ? 3 : 0;
        break;
    case eLssCmd::SelectSerial: {
        const bool match = v == m_Config.serialNumber && m_Selection == 3;
        m_Selection = 0;
        if (match) {
            m_Mode = ModeConfiguration;
            Answer(uint8_t(eLssCmd::SelectAnswer));
        }
        break;
    }
    case eLssCmd::IdentifyVendor:
        m_Identification = v == m_VendorId ? 1 : 0;
        break;
    case eLssCmd::IdentifyProduct:
        m_Identification = (v == m_Config.productCode && m_Identification >= 1) ? 2 : 0;
        break;
    case eLssCmd::IdentifyRevisionLow:
        m_Identification = (v <= m_Revision && m_Identification >= 2) ? 3 : 0;
        break;
    case eLssCmd::IdentifyRevisionHigh:
        if (!(v >= m_Revision && m_Identification >= 3))
            m_Identification = 0;
        break;
    case eLssCmd::IdentifySerialLow:
        m_Identification = (v <= m_Config.serialNumber && m_Identification >= 3) ? 4 : 0;
        break;
    case eLssCmd::IdentifySerialHigh: {
        const bool match = v >= m_Config.serialNumber && m_Identification == 4;
        m_Identification = 0;
        if (match)
            Answer(uint8_t(eLssCmd::IdentifyAnswer));
        break;
    }
    case eLssCmd::IdentifyNonConfigured:
        if (m_Config.nodeId == 255)
            Answer(uint8_t(eLssCmd::NonConfiguredAnswer));
        break;
    case eLssCmd::ConfigureNodeId: {
        const bool ok = b1 < 128 || b1 == 255;
        if (ok)
            m_Config.nodeId = b1;
        const uint8_t err = ok ? 0 : 1;
        Answer(cs, &err, 1);
        break;
    }
    case eLssCmd::ConfigureBitTiming: {
        const bool ok = b1 == 0 && (b2 < 9 || b2 == 255);
        if (ok)
            m_Config.pendingBitTiming = b2;
        const uint8_t err = ok ? 0 : 1;
        Answer(cs, &err, 1);
        break;
    }
    case eLssCmd::ActivateBitTiming:
        if (m_Config.pendingBitTiming <= 8)
            m_Config.activeBitTiming = m_Config.pendingBitTiming;
        break;
    case eLssCmd::StoreConfiguration: {
        const uint8_t err = 0;
        Answer(cs, &err, 1);
        // As the VX5 drives do: the stored node id is taken at once, no reset needed.
        m_Stack.NodeIdStored(m_Config.nodeId);
        break;
    }
    case eLssCmd::InquireVendor:
        AnswerValue(cs, m_VendorId);
        break;
    case eLssCmd::InquireProduct:
        AnswerValue(cs, m_Config.productCode);
        break;
    case eLssCmd::InquireRevision:
        AnswerValue(cs, m_Revision);
        break;
    case eLssCmd::InquireSerial:
        AnswerValue(cs, m_Config.serialNumber);
        break;
    case eLssCmd::InquireNodeId: {
        const uint8_t node = uint8_t(m_Config.nodeId);
        Answer(cs, &node, 1);
        break;
    }
    default:
        break;
    }
    return 0;
}
