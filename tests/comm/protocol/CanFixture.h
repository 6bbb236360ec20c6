/*
 * Gives CAN protocol tests a CProtProtoCan on a fake adapter whose node already holds a few
 * objects. SetUp shortens the waits before a test opens the port through Open, and TearDown takes
 * the object apart before the adapter it points to.
 */
#pragma once
// A CAN protocol object over the in-memory adapter, with short waits, plus listeners that
// record what they are called with.

#include <gtest/gtest.h>

#include "CRecorder.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "FakeCanAdapter.h"
#include "ProtProtoCan.h"

namespace protocol::test {

using ks::test::CRecorder;

// Collects SDO results that may arrive on another thread; results is to be used under mutex.
struct SSdoResult {
  CRecorder recorder;
  std::mutex mutex;
  std::vector<std::tuple<SSdoio, uint32_t, bool>> results;
};

class CanFixture : public ::testing::Test {
 protected:
  explicit CanFixture(int portNumber = 1, bool inlineAnswers = false)
      : adapter(std::make_unique<CFakeCanAdapter>(portNumber, 0, inlineAnswers)) {}

  void SetUp() override {
    auto& node = adapter->Node();
    node.objects[{0x1000, 0}] = {0x92, 0x01, 0x02, 0x00};
    node.objects[{0x1018, 1}] = {0x00, 0x53, 0x4B, 0x00};  // the family vendor id
    // Lowest byte first, so the serial number reads as 0x3039, which is 12345.
    node.objects[{0x1018, 4}] = {0x39, 0x30, 0x00, 0x00};
    prot = std::make_unique<CProtProtoCan>(7, adapter.get());
    SCanTimings timings;
    timings.openDelayMs = 0;
    timings.autoBaudMs = 20;
    timings.autoBaudSliceMs = 5;
    timings.lssAnswerMs = 150;
    timings.lssSettleMs = 0;
    prot->CanTransport()->SetTimings(timings);
    prot->SetBootupAllowance(300, 300);
  }

  void TearDown() override {
    prot.reset();
    adapter.reset();
  }

  // A failed ASSERT leaves only this function; the calling test runs on.
  void Open(int bitRate = 500000) {
    ASSERT_TRUE(prot->SetBaudrate(bitRate));
    ASSERT_EQ(prot->OpenCom(), 0);
    adapter->WaitIdle();
  }

  // Empties the history, so a second call returns only newer records.
  std::vector<SHistoryRecord> History() {
    std::vector<SHistoryRecord> records;
    SHistoryRecord record;
    while (prot->GetCommunicationHistory(record)) records.push_back(record);
    return records;
  }

  // Listener targets outlive the protocol object (TearDown destroys it first).
  CRecorder recorder, portRecorder, trace, async, sendCmd, bootups;
  SSdoResult sdo;
  std::unique_ptr<CFakeCanAdapter> adapter;
  std::unique_ptr<CProtProtoCan> prot;
};

}  // namespace protocol::test
