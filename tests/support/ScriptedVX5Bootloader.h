// The boot loader of a scripted VX5 drive: the identity objects of the application and of the
// boot loader, the TVID object that restarts the application into its boot loader, the OS
// command object 0x1023 (program, EEPROM, CRC, read-back and restart commands) and the data
// object 0x1F50.1, with a flash and an EEPROM that keep what was programmed. Restarts send a
// boot-up shortly after the confirmation, unless the test lets the drive stay away.
#pragma once

#include "ScriptedVX5.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class CScriptedVX5Bootloader
{
public:
    struct SIdentity
    {
        std::string DeviceName = "VX5-CO";
        std::string Hardware = "HW01000";
        std::string AppFirmware = "0110.05K03";
        std::string BootFirmware = "0999.01B02";
        std::string CommandSet = "CAN,USART";
        uint32_t Serial = 4711;
        int32_t Revision = -1;          // below 0: the application has no 0x2406/0x2407
        uint32_t BootStatus = 0x4;      // 0x2001.0 in the boot loader: bit 2 the large layout
        uint32_t EepromSize = 8192;     // 0x2000.0
        uint16_t RestartCode = 0xB007;  // the TVID code the application takes
    };
    enum eMode
    {
        Application,
        Bootloader,
        Away, // restarted and not come back: answers nothing of its own
    };

    CScriptedVX5Bootloader(CScriptedVX5& drive, SIdentity identity);
    ~CScriptedVX5Bootloader();
    CScriptedVX5Bootloader(const CScriptedVX5Bootloader&) = delete;
    CScriptedVX5Bootloader& operator=(const CScriptedVX5Bootloader&) = delete;

    eMode Mode();
    void SetMode(eMode mode);
    // After the next restart the drive stays away.
    void StayAwayAfterRestart(bool away);
    // The CRC command answers with a failure and this CRC of the drive.
    void FailCrc(uint16_t deviceCrc);
    // The application text after the next restart from the boot loader (the new firmware).
    void SetNextAppFirmware(std::string text);

    std::map<uint32_t, uint8_t> Flash();
    std::map<uint32_t, uint8_t> Eeprom();
    // Command frames written into 0x1023.1 (the restart included), oldest first.
    std::vector<std::vector<uint8_t>> Commands();
    int Restarts();
    bool Saved();
    std::vector<uint32_t> WriteGuardWrites();
    // Values written into the factory access 0x2410.1, and the factory stores (0x1010.7).
    std::vector<uint32_t> FactoryAccessWrites();
    int FactorySaves();
    void RefuseFactorySave(bool refuse);

private:
    SSdoReply Own(const SSdoReply& reply); // Away answers nothing of its own with an abort
    void Restart(eMode next);
    void OnCommand(const std::vector<uint8_t>& frame);
    void Install();

    CScriptedVX5& m_Drive;
    std::mutex m_Lock;
    SIdentity m_Id;                               // guarded by m_Lock
    eMode m_Mode = Application;                   // guarded by m_Lock
    bool m_StayAway = false;                      // guarded by m_Lock
    bool m_FailCrc = false;                       // guarded by m_Lock
    uint16_t m_DeviceCrc = 0;                     // guarded by m_Lock
    std::string m_NextApp;                        // guarded by m_Lock
    std::vector<uint8_t> m_Block;                 // guarded by m_Lock: last 0x1F50.1 write
    std::vector<uint8_t> m_Programmed;            // guarded by m_Lock: since the last CRC command
    std::vector<uint8_t> m_ReadBack;              // guarded by m_Lock
    std::map<uint32_t, uint8_t> m_Flash;          // guarded by m_Lock
    std::map<uint32_t, uint8_t> m_Eeprom;         // guarded by m_Lock
    std::vector<std::vector<uint8_t>> m_Commands; // guarded by m_Lock
    std::vector<uint32_t> m_WriteGuard;           // guarded by m_Lock
    std::vector<uint32_t> m_FactoryAccess;        // guarded by m_Lock
    int m_FactorySaves = 0;                       // guarded by m_Lock
    bool m_RefuseFactorySave = false;             // guarded by m_Lock
    uint8_t m_Status = 0;                         // guarded by m_Lock
    uint32_t m_Reply = 0;                         // guarded by m_Lock
    int m_Restarts = 0;                           // guarded by m_Lock
    bool m_Saved = false;                         // guarded by m_Lock
    std::vector<std::thread> m_Bootups;           // guarded by m_Lock
};

} // namespace e2e
