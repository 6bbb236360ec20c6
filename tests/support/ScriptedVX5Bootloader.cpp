#include "ScriptedVX5Bootloader.h"

#include <chrono>

namespace e2e {

namespace {

// CRC-16/MCRF4XX, as the boot loader checks a programmed image.
uint16_t Crc(const std::vector<uint8_t>& bytes)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

uint32_t Le(const std::vector<uint8_t>& frame, size_t offset, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size && offset + i < frame.size(); ++i)
        value |= uint32_t(frame[offset + i]) << (8 * i);
    return value;
}

std::vector<uint8_t> TextBytes(const std::string& s) { return {s.begin(), s.end()}; }

} // namespace

CScriptedVX5Bootloader::CScriptedVX5Bootloader(CScriptedVX5& drive, SIdentity identity)
    : m_Drive(drive), m_Id(std::move(identity))
{
    Install();
}

CScriptedVX5Bootloader::~CScriptedVX5Bootloader()
{
    std::vector<std::thread> bootups;
    {
        std::lock_guard lock(m_Lock);
        bootups.swap(m_Bootups);
    }
    for (auto& t : bootups)
        t.join();
    for (auto [index, sub] : std::vector<std::pair<uint16_t, uint8_t>>{
             {0x1000, 0}, {0x1F50, 0}, {0x1F50, 1}, {0x1008, 0}, {0x1009, 0}, {0x100A, 0}, {0x1018, 4},
             {0x2406, 0}, {0x2407, 0}, {0x2405, 0}, {0x2404, 0}, {0x2001, 0}, {0x2000, 0}, {0x2408, 0},
             {0x1023, 0}, {0x1023, 1}, {0x1023, 2}, {0x1023, 3}, {0x1010, 1}, {0x1010, 7}, {0x2410, 1},
             {0x2328, 1}, {0x6403, 0}})
        m_Drive.RemoveHooks(index, sub);
}

CScriptedVX5Bootloader::eMode CScriptedVX5Bootloader::Mode()
{
    std::lock_guard lock(m_Lock);
    return m_Mode;
}

void CScriptedVX5Bootloader::SetMode(eMode mode)
{
    std::lock_guard lock(m_Lock);
    m_Mode = mode;
}

void CScriptedVX5Bootloader::StayAwayAfterRestart(bool away)
{
    std::lock_guard lock(m_Lock);
    m_StayAway = away;
}

void CScriptedVX5Bootloader::FailCrc(uint16_t deviceCrc)
{
    std::lock_guard lock(m_Lock);
    m_FailCrc = true;
    m_DeviceCrc = deviceCrc;
}

void CScriptedVX5Bootloader::SetNextAppFirmware(std::string text)
{
    std::lock_guard lock(m_Lock);
    m_NextApp = std::move(text);
}

std::map<uint32_t, uint8_t> CScriptedVX5Bootloader::Flash()
{
    std::lock_guard lock(m_Lock);
    return m_Flash;
}

std::map<uint32_t, uint8_t> CScriptedVX5Bootloader::Eeprom()
{
    std::lock_guard lock(m_Lock);
    return m_Eeprom;
}

std::vector<std::vector<uint8_t>> CScriptedVX5Bootloader::Commands()
{
    std::lock_guard lock(m_Lock);
    return m_Commands;
}

int CScriptedVX5Bootloader::Restarts()
{
    std::lock_guard lock(m_Lock);
    return m_Restarts;
}

bool CScriptedVX5Bootloader::Saved()
{
    std::lock_guard lock(m_Lock);
    return m_Saved;
}

std::vector<uint32_t> CScriptedVX5Bootloader::FactoryAccessWrites()
{
    std::lock_guard lock(m_Lock);
    return m_FactoryAccess;
}

int CScriptedVX5Bootloader::FactorySaves()
{
    std::lock_guard lock(m_Lock);
    return m_FactorySaves;
}

void CScriptedVX5Bootloader::RefuseFactorySave(bool refuse)
{
    std::lock_guard lock(m_Lock);
    m_RefuseFactorySave = refuse;
}

std::vector<uint32_t> CScriptedVX5Bootloader::WriteGuardWrites()
{
    std::lock_guard lock(m_Lock);
    return m_WriteGuard;
}

SSdoReply CScriptedVX5Bootloader::Own(const SSdoReply& reply)
{
    std::lock_guard lock(m_Lock);
    return m_Mode == Away ? SSdoReply::Refused(kAbortGeneral) : reply;
}

// Called with m_Lock held: the boot-up follows the SDO confirmation a little later.
void CScriptedVX5Bootloader::Restart(eMode next)
{
    ++m_Restarts;
    if (m_StayAway) {
        m_Mode = Away;
        return;
    }
    m_Mode = next;
    if (next == Application && !m_NextApp.empty()) {
        m_Id.AppFirmware = m_NextApp;
        m_NextApp.clear();
    }
    CCiA402CanBus& bus = m_Drive.Bus();
    m_Bootups.emplace_back([&bus] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        bus.SendBootup(bus.Node());
    });
}

// Called with m_Lock held.
void CScriptedVX5Bootloader::OnCommand(const std::vector<uint8_t>& frame)
{
    m_Commands.push_back(frame);
    m_Status = 0;
    m_Reply = 0;
    const uint8_t command = frame.empty() ? 0 : frame[0];
    const uint32_t p1 = Le(frame, 2, 4);
    const uint32_t p2 = Le(frame, 6, 2);
    switch (command) {
    case 0x50:
    case 0x44: {
        auto& memory = command == 0x50 ? m_Flash : m_Eeprom;
        if (frame.size() < 8 || p2 > m_Block.size()) {
            m_Status = 3;
            m_Reply = 4;
            return;
        }
        for (uint32_t i = 0; i < p2; ++i)
            memory[p1 + i] = m_Block[i];
        if (command == 0x50)
            m_Programmed.insert(m_Programmed.end(), m_Block.begin(), m_Block.begin() + p2);
        return;
    }
    case 0x43: {
        const uint16_t crc = Crc(m_Programmed);
        const bool ok = !m_FailCrc && crc == p2 && m_Programmed.size() == p1;
        m_Programmed.clear();
        if (!ok) {
            m_Status = 3;
            m_Reply = (uint32_t(m_FailCrc ? m_DeviceCrc : crc) << 16) | 9;
        }
        return;
    }
    case 0x70:
    case 0x64: {
        const auto& memory = command == 0x70 ? m_Flash : m_Eeprom;
        m_ReadBack.clear();
        for (uint32_t i = 0; i < p2; ++i) {
            const auto it = memory.find(p1 + i);
            m_ReadBack.push_back(it == memory.end() ? 0xFF : it->second);
        }
        return;
    }
    default:
        m_Status = 3;
        m_Reply = 1;
    }
}

void CScriptedVX5Bootloader::Install()
{
    CScriptedVX5& d = m_Drive;
    const auto value32 = [](uint32_t v) { return SSdoReply::Value(CScriptedVX5::Bytes(v, 4)); };
    // A drive that stays away answers nothing, not even the device type.
    d.OnRead(0x1000, 0, [this] { return Own(SSdoReply::Passed()); });
    d.OnRead(0x1F50, 0, [this, value32] {
        std::lock_guard lock(m_Lock);
        if (m_Mode == Bootloader)
            return value32(0);
        return SSdoReply::Refused(m_Mode == Away ? kAbortGeneral : kAbortNoObject);
    });
    d.OnRead(0x1008, 0, [this] {
        std::lock_guard lock(m_Lock);
        return m_Mode == Away ? SSdoReply::Refused(kAbortGeneral) : SSdoReply::Value(TextBytes(m_Id.DeviceName));
    });
    d.OnRead(0x1009, 0, [this] {
        std::lock_guard lock(m_Lock);
        return m_Mode == Away ? SSdoReply::Refused(kAbortGeneral) : SSdoReply::Value(TextBytes(m_Id.Hardware));
    });
    d.OnRead(0x100A, 0, [this] {
        std::lock_guard lock(m_Lock);
        if (m_Mode == Away)
            return SSdoReply::Refused(kAbortGeneral);
        return SSdoReply::Value(TextBytes(m_Mode == Bootloader ? m_Id.BootFirmware : m_Id.AppFirmware));
    });
    d.OnRead(0x1018, 4, [this, value32] {
        std::lock_guard lock(m_Lock);
        return m_Mode == Away ? SSdoReply::Refused(kAbortGeneral) : value32(m_Id.Serial);
    });
    for (uint8_t which : {0, 1}) {
        d.OnRead(static_cast<uint16_t>(0x2406 + which), 0, [this, value32, which] {
            std::lock_guard lock(m_Lock);
            if (m_Mode != Application || m_Id.Revision < 0)
                return SSdoReply::Refused(kAbortNoObject);
            return value32(which == 0 ? uint32_t(m_Id.Revision) : 0u);
        });
    }
    d.OnRead(0x2405, 0, [this] {
        std::lock_guard lock(m_Lock);
        return m_Mode == Away ? SSdoReply::Refused(kAbortGeneral) : SSdoReply::Value(TextBytes(m_Id.CommandSet));
    });
    d.OnRead(0x2404, 0, [this] {
        std::lock_guard lock(m_Lock);
        return SSdoReply::Refused(m_Mode == Application ? kAbortWriteOnly : kAbortNoObject);
    });
    d.OnWrite(0x2404, 0, [this](const std::vector<uint8_t>& data) {
        std::lock_guard lock(m_Lock);
        if (m_Mode != Application)
            return SSdoReply::Refused(m_Mode == Away ? kAbortGeneral : kAbortNoObject);
        if (data.size() != 2 || CScriptedVX5::Unsigned(data) != m_Id.RestartCode)
            return SSdoReply::Refused(kAbortValueRange);
        Restart(Bootloader);
        return SSdoReply::Accepted();
    });
    d.OnRead(0x2001, 0, [this, value32] {
        std::lock_guard lock(m_Lock);
        if (m_Mode == Away)
            return SSdoReply::Refused(kAbortGeneral);
        return value32(m_Mode == Bootloader ? m_Id.BootStatus : 0u);
    });
    d.OnWrite(0x2001, 0, [this](const std::vector<uint8_t>& data) {
        std::lock_guard lock(m_Lock);
        m_WriteGuard.push_back(static_cast<uint32_t>(CScriptedVX5::Unsigned(data)));
        return m_Mode == Bootloader ? SSdoReply::Accepted() : SSdoReply::Refused(kAbortReadOnly);
    });
    d.OnRead(0x2000, 0, [this, value32] { return Own(value32(m_Id.EepromSize)); });
    d.OnRead(0x2408, 0, [] { return SSdoReply::Refused(kAbortNoObject); });
    d.OnRead(0x2328, 1, [this, value32] { return Own(value32(1)); });
    d.OnWrite(0x1F50, 1, [this](const std::vector<uint8_t>& data) {
        std::lock_guard lock(m_Lock);
        if (m_Mode != Bootloader)
            return SSdoReply::Refused(m_Mode == Away ? kAbortGeneral : kAbortNoObject);
        m_Block = data;
        return SSdoReply::Accepted();
    });
    d.OnRead(0x1F50, 1, [this] {
        std::lock_guard lock(m_Lock);
        if (m_Mode != Bootloader)
            return SSdoReply::Refused(kAbortNoObject);
        return SSdoReply::Value(m_ReadBack);
    });
    d.OnWrite(0x1023, 1, [this](const std::vector<uint8_t>& data) {
        std::lock_guard lock(m_Lock);
        if (m_Mode != Bootloader)
            return SSdoReply::Refused(m_Mode == Away ? kAbortGeneral : kAbortNoObject);
        if (data.size() == 2 && data[0] == 0x72 && data[1] == 0) {
            m_Commands.push_back(data);
            Restart(Application);
            return SSdoReply::Accepted();
        }
        OnCommand(data);
        return SSdoReply::Accepted();
    });
    d.OnRead(0x1023, 2, [this] {
        std::lock_guard lock(m_Lock);
        if (m_Mode != Bootloader)
            return SSdoReply::Refused(kAbortNoObject);
        return SSdoReply::Value({m_Status});
    });
    d.OnRead(0x1023, 3, [this, value32] {
        std::lock_guard lock(m_Lock);
        if (m_Mode != Bootloader)
            return SSdoReply::Refused(kAbortNoObject);
        return value32(m_Reply);
    });
    d.OnWrite(0x1010, 1, [this](const std::vector<uint8_t>& data) {
        std::lock_guard lock(m_Lock);
        if (m_Mode != Application || CScriptedVX5::Unsigned(data) != 0x65766173)
            return SSdoReply::Refused(kAbortNotNow);
        m_Saved = true;
        return SSdoReply::Accepted();
    });
    // The OS-command object tells a drive that can be updated through its boot loader.
    d.OnRead(0x1023, 0, [this, value32] { return Own(value32(3)); });
    d.OnWrite(0x2410, 1, [this](const std::vector<uint8_t>& data) {
        std::lock_guard lock(m_Lock);
        m_FactoryAccess.push_back(static_cast<uint32_t>(CScriptedVX5::Unsigned(data)));
        return m_Mode == Application ? SSdoReply::Accepted() : SSdoReply::Refused(kAbortNoObject);
    });
    d.OnWrite(0x1010, 7, [this](const std::vector<uint8_t>& data) {
        std::lock_guard lock(m_Lock);
        if (m_Mode != Application || m_RefuseFactorySave || CScriptedVX5::Unsigned(data) != 0x65766173)
            return SSdoReply::Refused(kAbortNotNow);
        ++m_FactorySaves;
        return SSdoReply::Accepted();
    });
    d.OnWrite(0x6403, 0, [this](const std::vector<uint8_t>&) { return Own(SSdoReply::Accepted()); });
}

} // namespace e2e
