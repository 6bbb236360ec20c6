// The scripted VX5 drive behind the installation's ProtoCan: a virtual device in the test
// home, the scripted drive on its bus and an open protocol object on top. Header only, so that
// KS_DIST_DIR is the test executable's.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "E2eVirtualDevice.h"
#include "IProt.h"
#include "ScriptedVX5.h"
#include "SharedLibrary.h"

namespace e2e {

class CScriptedVX5Link
{
public:
    // Call inside ASSERT_NO_FATAL_FAILURE; opening takes ProtoCan's autobaud second.
    // prepare may edit the drive's description (Description()) before the drive starts.
    void Open(uint32_t serial, int node, const std::function<void(const fs::path&)>& prepare = {}, int portId = 7)
    {
        ClearOfflineFolder();
        ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({serial, node, "CAN", "VX5-CO"}));
        m_Description = OfflineFolder() / (std::to_string(serial) + ".xdc");
        if (prepare)
            prepare(m_Description);
        m_Library = platform::CSharedLibrary(std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so");
        m_Destroy = m_Library.Function<ksDestroyProtFn>("ksDestroyProt");
        Drive = std::make_unique<CScriptedVX5>(serial, node);
        Prot = m_Library.Function<ksCreateProtFn>("ksCreateProt")(portId, &Drive->Bus());
        ASSERT_NE(Prot, nullptr);
        ASSERT_TRUE(Prot->SetBaudrate(500000));
        ASSERT_EQ(Prot->OpenCom(), 0);
    }
    // As the port manager frees a port: the bus stops calling back, the protocol object ends,
    // then the drive.
    void Close()
    {
        if (Drive) {
            Drive->Bus().Close();
            Drive->Bus().SetDataCallback(nullptr);
            Drive->Bus().SetTraceDataCallback(nullptr);
        }
        if (Prot != nullptr)
            m_Destroy(Prot);
        Prot = nullptr;
        Drive.reset();
    }
    ~CScriptedVX5Link() { Close(); }
    // The description file the emulated drive runs on.
    const fs::path& Description() const { return m_Description; }

    // Replaces the first occurrence of text after the first occurrence of anchor (empty: from the
    // start); false when absent.
    static bool EditFile(const fs::path& file, const std::string& anchor, const std::string& text,
                         const std::string& replacement)
    {
        std::ifstream in(file, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t from = content.find(anchor);
        if (from == std::string::npos)
            return false;
        const size_t at = content.find(text, from);
        if (at == std::string::npos)
            return false;
        content.replace(at, text.size(), replacement);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return true;
    }

    std::unique_ptr<CScriptedVX5> Drive;
    IProt* Prot = nullptr;

private:
    platform::CSharedLibrary m_Library;
    ksDestroyProtFn m_Destroy = nullptr;
    fs::path m_Description;
};

} // namespace e2e
