#include "EmuTestDictn.h"
#include "EmuTestFrames.h"

namespace {

constexpr uint32_t Rx = 0x7E5;
constexpr uint32_t Tx = 0x7E4;

// Little-endian request with a 32-bit value in bytes 1..4.
Bytes Req(uint8_t cs, uint32_t v = 0)
{
    return {cs, uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24), 0, 0, 0};
}
Bytes Req2(uint8_t cs, uint8_t b1, uint8_t b2 = 0)
{
    return {cs, b1, b2, 0, 0, 0, 0, 0};
}
Bytes Ans(uint8_t cs, uint32_t v = 0)
{
    return Req(cs, v);
}

// Identity values above 16 bits: the LSS address is 32-bit throughout.
constexpr uint32_t Vendor = 0x00ABCDEF;
constexpr uint32_t Product = 0x00060500;
constexpr uint32_t Revision = 0x00020003;
constexpr uint32_t Serial = 999900001;

class LssSlaveTest : public ::testing::Test
{
protected:
    LssSlaveTest()
    {
        FillDictn(dictn, {{0x1018, 1, U32, RO, Vendor},
                          {0x1018, 2, U32, RO, Product},
                          {0x1018, 3, U32, RO, Revision},
                          {0x1018, 4, U32, RO, Serial}});
        stack = std::make_unique<CStackCO>(3, dictn);
    }
    const CLssSlave& Lss() const { return stack->GetLssSlave(); }

    CVirtualObjDictn dictn;
    std::unique_ptr<CStackCO> stack;
};

TEST_F(LssSlaveTest, ConfigurationServicesNeedConfigurationMode)
{
    RunSteps(*stack, {
        {"configure node-id while waiting", Rx, Req2(0x11, 5), std::nullopt},
        {"inquire while waiting", Rx, Req(0x5E), std::nullopt},
        {"global with 2 ignored", Rx, Req2(0x04, 2), std::nullopt},
    });
    EXPECT_EQ(Lss().GetMode(), CLssSlave::ModeWaiting);
    RunSteps(*stack, {
        {"global config", Rx, Req2(0x04, 1), std::nullopt},
        {"node-id 128 refused", Rx, Req2(0x11, 128), Tx, Ans(0x11, 1)},
        {"inquire unchanged", Rx, Req(0x5E), Tx, Ans(0x5E, 3)},
        {"node-id 5", Rx, Req2(0x11, 5), Tx, Ans(0x11, 0)},
        {"inquire node-id", Rx, Req(0x5E), Tx, Ans(0x5E, 5)},
        {"SDO still on the old node id", 0x603, {0x40, 0x18, 0x10, 4, 0, 0, 0, 0}, 0x583,
         {0x43, 0x18, 0x10, 4, 0x61, 0x43, 0x99, 0x3B}},
        {"inquire vendor, 32 bits", Rx, Req(0x5A), Tx, Ans(0x5A, Vendor)},
        {"inquire product", Rx, Req(0x5B), Tx, Ans(0x5B, Product)},
        {"inquire revision", Rx, Req(0x5C), Tx, Ans(0x5C, Revision)},
        {"inquire serial", Rx, Req(0x5D), Tx, Ans(0x5D, Serial)},
        {"bit timing selector 1 refused", Rx, Req2(0x13, 1, 2), Tx, Ans(0x13, 1)},
        {"bit timing index 9 refused", Rx, Req2(0x13, 0, 9), Tx, Ans(0x13, 1)},
        {"bit timing index 2", Rx, Req2(0x13, 0, 2), Tx, Ans(0x13, 0)},
        {"activate", Rx, Req2(0x15, 100), std::nullopt},
        {"store answered", Rx, Req(0x17), Tx, Ans(0x17, 0)},
        {"unknown cs ignored", Rx, Req(0x99), std::nullopt},
        {"non-configured: not yet", Rx, Req(0x4C), std::nullopt},
        {"node-id 255", Rx, Req2(0x11, 255), Tx, Ans(0x11, 0)},
        {"non-configured answers", Rx, Req(0x4C), Tx, Ans(0x50)},
        {"global waiting", Rx, Req2(0x04, 0), std::nullopt},
        {"inquire ignored again", Rx, Req(0x5E), std::nullopt},
    });
    EXPECT_EQ(Lss().GetConfig().activeBitTiming, 2);
}

TEST_F(LssSlaveTest, SwitchStateSelective)
{
    RunSteps(*stack, {
        {"vendor", Rx, Req(0x40, Vendor), std::nullopt},
        {"product", Rx, Req(0x41, Product), std::nullopt},
        {"revision (not compared)", Rx, Req(0x42, 0), std::nullopt},
        {"wrong serial", Rx, Req(0x43, Serial + 1), std::nullopt},
    });
    EXPECT_EQ(Lss().GetMode(), CLssSlave::ModeWaiting);
    RunSteps(*stack, {
        {"vendor low 16 bits only does not match", Rx, Req(0x40, Vendor & 0xFFFF), std::nullopt},
        {"product", Rx, Req(0x41, Product), std::nullopt},
        {"revision", Rx, Req(0x42, Revision), std::nullopt},
        {"serial", Rx, Req(0x43, Serial), std::nullopt},
    });
    EXPECT_EQ(Lss().GetMode(), CLssSlave::ModeWaiting);
    RunSteps(*stack, {
        {"vendor", Rx, Req(0x40, Vendor), std::nullopt},
        {"product", Rx, Req(0x41, Product), std::nullopt},
        {"revision", Rx, Req(0x42, Revision), std::nullopt},
        {"serial", Rx, Req(0x43, Serial), Tx, Ans(0x44)},
    });
    EXPECT_EQ(Lss().GetMode(), CLssSlave::ModeConfiguration);
}

TEST_F(LssSlaveTest, IdentifyRemoteSlave)
{
    RunSteps(*stack, {
        {"vendor", Rx, Req(0x46, Vendor), std::nullopt},
        {"product", Rx, Req(0x47, Product), std::nullopt},
        {"revision low", Rx, Req(0x48, 0), std::nullopt},
        {"revision high", Rx, Req(0x49, 0xFFFFFFFF), std::nullopt},
        {"serial low", Rx, Req(0x4A, Serial), std::nullopt},
        {"serial high", Rx, Req(0x4B, Serial), Tx, Ans(0x4F)},
        {"serial high again: sequence ended", Rx, Req(0x4B, Serial), std::nullopt},
    });
    // A selection in progress survives a failing identify sequence.
    RunSteps(*stack, {
        {"select vendor", Rx, Req(0x40, Vendor), std::nullopt},
        {"select product", Rx, Req(0x41, Product), std::nullopt},
        {"identify vendor", Rx, Req(0x46, Vendor), std::nullopt},
        {"identify wrong product", Rx, Req(0x47, Product + 1), std::nullopt},
        {"identify revision low", Rx, Req(0x48, 0), std::nullopt},
        {"identify revision high", Rx, Req(0x49, 0xFFFFFFFF), std::nullopt},
        {"identify serial low", Rx, Req(0x4A, 0), std::nullopt},
        {"identify serial high", Rx, Req(0x4B, 0xFFFFFFFF), std::nullopt},
        {"select revision", Rx, Req(0x42, Revision), std::nullopt},
        {"select serial", Rx, Req(0x43, Serial), Tx, Ans(0x44)},
    });
}

TEST(CReactorTest, RegistrationTable)
{
    struct SCalls
    {
        std::vector<int> order;
    } calls;
    auto first = +[](void* c, const SCanFrame*) -> uint16_t {
        static_cast<SCalls*>(c)->order.push_back(1);
        return 5;
    };
    auto second = +[](void* c, const SCanFrame*) -> uint16_t {
        static_cast<SCalls*>(c)->order.push_back(2);
        return 7;
    };
    CReactor reactor;
    EXPECT_EQ(reactor.Register(0x100, first, &calls), 0);
    EXPECT_EQ(reactor.Register(0x200, first, &calls), 0);
    EXPECT_EQ(reactor.Register(0x100, second, &calls), 0);
    EXPECT_EQ(reactor.Register(0x100, second, &calls), 0) << "same triple keeps one slot";
    SCanFrame frame;
    frame.id = 0x100;
    EXPECT_EQ(reactor.Dispatch(&frame), 7);
    EXPECT_EQ(calls.order, (std::vector<int>{1, 2}));

    EXPECT_EQ(reactor.Unregister(0x100), 0);
    EXPECT_FALSE(reactor.HasHandler(0x100));
    EXPECT_TRUE(reactor.HasHandler(0x200));
    EXPECT_EQ(reactor.Unregister(0x100), 2);
    EXPECT_EQ(reactor.Dispatch(&frame), 2);

    for (uint16_t id = 1; id < CReactor::SlotCount; ++id)
        EXPECT_EQ(reactor.Register(id, first, &calls), 0);
    EXPECT_EQ(reactor.Register(0x7FF, first, &calls), 1);
    EXPECT_FALSE(reactor.HasHandler(0x7FF));
}

} // namespace
