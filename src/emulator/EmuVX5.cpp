#include "EmuVX5.h"

#include "EmuFolders.h"
#include "NodeNumber.h"
#include "Sdo.h"
#include "StackCO.h"
#include "StackVX5RS.h"
#include "TXDDParser.h"
#include "VirtualObjDictn.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The node number of a new virtual device, and of one whose record holds no valid number.
constexpr int DefaultNodeId = 1;

constexpr uint16_t FeedbackObjects[] = {0x2313, 0x2315, 0x2316, 0x2317, 0x2329, 0x2330};

// Encoder increments per feedback selector: the source object (index 0: the fixed value
// 4096) and a factor. Selectors not listed give 0.
struct SFeedbackSource
{
    int selector;
    uint16_t index;
    uint16_t subIndex;
    int64_t factor;
};
constexpr SFeedbackSource FeedbackSources[] = {
    {1, 0, 0, 1},        {4, 0, 0, 1},        {2, 0x2329, 7, 6}, {3, 0x2315, 2, 1},  {5, 0x2315, 2, 1},
    {6, 0x2316, 2, 1},   {7, 0x2313, 5, 1},   {8, 0x2313, 21, 1}, {13, 0x2317, 7, 1},
};

int64_t Increments(const CVirtualObjDictn& dictn, int64_t selector)
{
    for (const SFeedbackSource& source : FeedbackSources) {
        if (source.selector != selector)
            continue;
        int64_t value = 4096;
        if (source.index != 0) {
            value = 0; // a missing source counts as 0
            dictn.GetValue(EmuRef(source.index, source.subIndex), value);
        }
        return source.factor * value;
    }
    return 0;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The node number of a record as the stack takes it: a hand-edited or damaged "DeviceInfo.ini"
// must not give a drive that no host can address.
int StackNodeId(const CEmuData& record)
{
    if (protocol::IsValidNodeNumber(record.NodeId))
        return record.NodeId;
    std::fprintf(stderr, "Virtual device %u: node number %d is outside 1 to 127, node %d is used\n", record.SN,
                 record.NodeId, DefaultNodeId);
    return DefaultNodeId;
}

} // namespace

TEmuVX5::TEmuVX5(const CEmuData& record, EmuFrameCallback fn, void* context, const std::string& interfaceName)
    : CEmu(record, fn, context)
{
    try {
        TXDDParser parser;
        m_Dictn = std::make_unique<CVirtualObjDictn>(parser, GetData().FilePath);
        if (!LoadUserConfig(true)) {
            int64_t serial = 0;
            if (!m_Dictn->GetValue(EmuRef(0x1018, 4), serial) || uint32_t(serial) != GetData().SN)
                ApplyFirstStartValues();
        }
        m_Dictn->SetChangeCallback(&TEmuVX5::ObjectChanged, this);
        UpdateEncoderResolution();
        m_Stack = CreateStack(GetData(), interfaceName, *m_Dictn);
    } catch (...) {
        // The drive is unusable; the manager learns it from the exception below.
    }
    if (!m_Stack)
        throw std::runtime_error("Couldn't create stack");
    ProtocolStack = m_Stack.get();
    Start();
}

TEmuVX5::~TEmuVX5()
{
    Stop();
    ProtocolStack = nullptr;
    m_Stack.reset();
    m_Dictn.reset();
}

std::unique_ptr<CStack> TEmuVX5::CreateStack(const CEmuData& record, const std::string& interfaceName,
                                             CVirtualObjDictn& dictn)
{
    if (record.Family != 0)
        return nullptr;
    if (interfaceName == "CAN")
        return std::make_unique<CStackCO>(StackNodeId(record), dictn);
    if (interfaceName == "USB" || interfaceName == "COM")
        return std::make_unique<CStackVX5RS>(StackNodeId(record), dictn);
    return nullptr;
}

int TEmuVX5::GetStackNodeId() const
{
    return m_Stack ? m_Stack->GetNodeId() : 0;
}

std::string TEmuVX5::DeviceFilePath() const
{
    return EmuOfflineFolder() + fs::path(EmuLocalPath(GetData().FilePath)).filename().string();
}

std::string TEmuVX5::UserConfigPath() const
{
    return DeviceFilePath() + ".usercfg";
}

void TEmuVX5::ApplyFirstStartValues()
{
    const CEmuData& data = GetData();
    // Factory values first: the factory file's own identity must not replace this drive's.
    if (!data.FactFile.empty()) {
        const std::string factoryPath = EmuPresetFolder() + EmuLocalPath(data.FactFile);
        if (FileExists(factoryPath)) {
            TXDDParser parser;
            const CVirtualObjDictn factory(parser, factoryPath);
            for (SObjEntry* entry : m_Dictn->GetEntries()) {
                if (const SObjEntry* source = factory.FindObject(entry->Index, entry->SubIndex)) {
                    entry->Value = source->Value;
                    entry->ValueText = source->ValueText;
                }
            }
        }
        int64_t flags = 0;
        if (m_Dictn->GetValue(EmuRef(0x233F, 0), flags))
            m_Dictn->SetValueByRef(EmuRef(0x233F, 0), flags & ~int64_t(0x8000));
    }
    m_Dictn->SetText(EmuRef(0x1008, 0), data.FactName);
    m_Dictn->SetText(EmuRef(0x1009, 0), "Virtual device");
    m_Dictn->SetValueByRef(EmuRef(0x1018, 4), int64_t(data.SN));
    SaveConfig(false);
}

bool TEmuVX5::LoadUserConfig(bool userFile)
{
    const std::string userPath = UserConfigPath();
    std::string readPath = userPath;
    if (!userFile) {
        std::error_code error;
        fs::remove(userPath, error);
        readPath = GetData().FilePath;
    }
    if (!FileExists(readPath))
        return false;
    {
        TXDDParser parser;
        std::vector<SObjEntry*> entries;
        if (parser.Parse(readPath, entries) && !entries.empty())
            m_Dictn->Assign(entries);
    }
    if (!userFile) {
        m_Dictn->SetValueByRef(EmuRef(0x2400, 3), GetStackNodeId());
        return SaveConfig(true);
    }
    return true;
}

bool TEmuVX5::SaveConfig(bool userFile)
{
    const std::string target = userFile ? UserConfigPath() : DeviceFilePath();
    TXDDParser parser;
    return parser.Write(m_Dictn->GetEntries(), target, GetData().FilePath);
}

uint32_t TEmuVX5::ObjectChanged(void* context, int index, int subIndex, int64_t value)
{
    return static_cast<TEmuVX5*>(context)->OnObjectChanged(index, subIndex, value);
}

uint32_t TEmuVX5::OnObjectChanged(int index, int subIndex, int64_t value)
{
    // A store that did not reach the file is refused: the values would be gone at the next start.
    constexpr auto storeFailed = uint32_t(eSdoAbort::StoreFailed);
    for (const uint16_t feedback : FeedbackObjects) {
        if (index == feedback) {
            UpdateEncoderResolution();
            return 0;
        }
    }
    if (index == 0x2400 && subIndex == 3) {
        // A node number no host can address would make the drive unreachable, and it is kept.
        if (!protocol::IsValidNodeNumber(value))
            return uint32_t(eSdoAbort::ValueRangeExceeded);
        if (m_Stack)
            m_Stack->SetNodeId(int(value));
    } else if (index == 0x3001 && subIndex == 1 && value == 6) {
        // Back to 0 so that the next store command is a change again.
        if (SObjEntry* command = m_Dictn->FindObject(index, subIndex))
            command->Value = 0;
        return SaveConfig(true) ? 0 : storeFailed;
    } else if (index == 0x1010) {
        if (SObjEntry* command = m_Dictn->FindObject(index, subIndex))
            command->Value = 0;
        return SaveConfig(true) ? 0 : storeFailed;
    } else if (index == 0x1011) {
        // The restore is done only once the fresh user configuration is on disk.
        const bool restored = LoadUserConfig(false);
        if (SObjEntry* command = m_Dictn->FindObject(index, subIndex))
            command->Value = 0;
        return restored ? 0 : storeFailed;
    }
    return 0;
}

void TEmuVX5::UpdateEncoderResolution()
{
    int64_t velocitySelector = 0;
    int64_t positionSelector = 0;
    if (!m_Dictn->GetValue(EmuRef(0x2330, 2), velocitySelector) ||
        !m_Dictn->GetValue(EmuRef(0x2330, 3), positionSelector))
        return;
    if (const int64_t increments = Increments(*m_Dictn, velocitySelector); increments != 0) {
        if (SObjEntry* target = m_Dictn->FindObject(0x6090, 1))
            target->Value = increments;
    }
    if (const int64_t increments = Increments(*m_Dictn, positionSelector); increments != 0) {
        if (SObjEntry* target = m_Dictn->FindObject(0x608F, 1))
            target->Value = increments;
    }
}
