// Drives a CANopen stack frame by frame, as the device base's tick does.
#pragma once

#include "StackCO.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct SFrameStep
{
    const char* what;
    uint32_t id;
    Bytes request;
    std::optional<uint32_t> answerId; // none: no answer expected
    Bytes answer = {};
};

// One tick: frame in, process, at most one frame out.
inline std::optional<SEmuFrame> Tick(CStack& stack, uint32_t id, const Bytes& data)
{
    SEmuFrame in{id, data};
    stack.PutFrame(&in);
    stack.Process();
    SEmuFrame out;
    if (!stack.GetFrame(&out))
        return std::nullopt;
    return out;
}

inline void RunSteps(CStack& stack, const std::vector<SFrameStep>& steps)
{
    for (const SFrameStep& step : steps) {
        SCOPED_TRACE(step.what);
        const std::optional<SEmuFrame> out = Tick(stack, step.id, step.request);
        if (!step.answerId) {
            EXPECT_FALSE(out.has_value());
            continue;
        }
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->Id, *step.answerId);
        EXPECT_EQ(out->Data, step.answer);
    }
}
