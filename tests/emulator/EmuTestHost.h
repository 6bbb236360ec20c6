// A host that collects a drive's answers and waits for them without sleeping.
#pragma once

#include "EmuApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CAnswerQueue
{
public:
    static void OnFrame(void* context, const SEmuFrame* frame) { static_cast<CAnswerQueue*>(context)->Push(*frame); }

    void Push(const SEmuFrame& frame)
    {
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            m_Frames.push_back(frame);
        }
        m_Signal.notify_all();
    }

    // The next answer; none when nothing came within a generous bound (a hang, not a timing check).
    std::optional<SEmuFrame> Next(std::chrono::seconds bound = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (!m_Signal.wait_for(lock, bound, [this] { return !m_Frames.empty(); }))
            return std::nullopt;
        SEmuFrame frame = m_Frames.front();
        m_Frames.pop_front();
        return frame;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Signal;
    std::deque<SEmuFrame> m_Frames; // guarded by m_Lock
};

// SDO client of the tests: expedited and segmented transfers over any frame path.
template <typename TSend, typename TNext>
class CTestSdoClient
{
public:
    CTestSdoClient(int node, TSend send, TNext next) : m_Node(node), m_Send(send), m_Next(next) {}

    std::vector<uint8_t> Exchange(std::vector<uint8_t> request)
    {
        request.resize(8, 0);
        m_Send(SEmuFrame{uint32_t(0x600 + m_Node), request});
        const std::optional<SEmuFrame> answer = m_Next();
        if (!answer) {
            ADD_FAILURE() << "no answer";
            return {};
        }
        EXPECT_EQ(answer->Id, uint32_t(0x580 + m_Node));
        return answer->Data;
    }

    int64_t ReadNumber(uint16_t index, uint8_t sub)
    {
        const auto a = Exchange({0x40, uint8_t(index), uint8_t(index >> 8), sub});
        if (a.size() != 8 || (a[0] & 0xE3) != 0x43) {
            ADD_FAILURE() << "read of " << std::hex << index << " failed";
            return -1;
        }
        return int64_t(uint32_t(a[4] | a[5] << 8 | a[6] << 16 | uint32_t(a[7]) << 24));
    }

    bool WriteNumber(uint16_t index, uint8_t sub, uint32_t value)
    {
        const auto a = Exchange({0x22, uint8_t(index), uint8_t(index >> 8), sub, uint8_t(value), uint8_t(value >> 8),
                                 uint8_t(value >> 16), uint8_t(value >> 24)});
        return a.size() == 8 && a[0] == 0x60;
    }

    std::string ReadText(uint16_t index, uint8_t sub)
    {
        auto a = Exchange({0x40, uint8_t(index), uint8_t(index >> 8), sub});
        if (a.size() != 8)
            return "<none>";
        if ((a[0] & 0xE3) == 0x43)
            return std::string(a.begin() + 4, a.begin() + 4 + (4 - ((a[0] >> 2) & 3)));
        if (a[0] != 0x41)
            return "<abort>";
        std::string text;
        for (uint8_t t = 0;; t ^= 1) {
            a = Exchange({uint8_t(0x60 | t << 4)});
            if (a.size() != 8 || (a[0] & 0xE0) != 0)
                return "<abort>";
            text.append(a.begin() + 1, a.end() - ((a[0] >> 1) & 7));
            if (a[0] & 1)
                return text;
        }
    }

private:
    int m_Node;
    TSend m_Send;
    TNext m_Next;
};
