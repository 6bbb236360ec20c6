// One virtual drive of the controller family, built from its device configuration file.
#pragma once

#include "Emu.h"

#include <memory>
#include <string>

class CStack;
class CVirtualObjDictn;

class TEmuVX5 : public CEmu
{
public:
    // Throws std::runtime_error("Couldn't create stack") when no stack could be built.
    TEmuVX5(const CEmuData& record, EmuFrameCallback fn, void* context, const std::string& interfaceName);
    ~TEmuVX5() override;

    // Family 0 with "CAN" gives the CANopen stack, with "USB" or "COM" the serial one; else null.
    // A record's node number outside 1 to 127 gives node 1, with a line on stderr.
    static std::unique_ptr<CStack> CreateStack(const CEmuData& record, const std::string& interfaceName,
                                               CVirtualObjDictn& dictn);

    // The node number the drive answers under now (changed by writes of 0x2400.3).
    int GetStackNodeId() const;

private:
    // userFile: the start, with the user configuration if there is one (false when there is
    // none). Otherwise the restore: false when the fresh user configuration was not written.
    bool LoadUserConfig(bool userFile);
    // False when the file could not be written.
    bool SaveConfig(bool userFile);
    void ApplyFirstStartValues();
    static uint32_t ObjectChanged(void* context, int index, int subIndex, int64_t value);
    // 0, or the abort code that refuses the write.
    uint32_t OnObjectChanged(int index, int subIndex, int64_t value);
    void UpdateEncoderResolution();
    std::string UserConfigPath() const;
    std::string DeviceFilePath() const;

    std::unique_ptr<CVirtualObjDictn> m_Dictn;
    std::unique_ptr<CStack> m_Stack;
};
