// The record of one virtual device (or of one emulatable device type).
#pragma once

#include "CNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CEmuData : public CNode
{
public:
    CEmuData();
    CEmuData(const CEmuData& other);
    CEmuData& operator=(const CEmuData& other);
    ~CEmuData() override;

    void AddSubclassProperties() override;
    void SetSubclassProperty(const std::string& name, const std::string& value) override;

    bool HasInterface(const std::string& name) const;
    void AddInterface(const std::string& name);
    void RemoveInterface(const std::string& name);

    std::string DeviceName;
    uint32_t SN = 0;
    int32_t NodeId = 0;
    std::vector<std::string> Interfaces;
    int32_t Family = 0;
    std::string FilePath; // not a property
    int32_t ImageIndex = -1; // not a property
    std::string FactFile;
    std::string FactName;
};
