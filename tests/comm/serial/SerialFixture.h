#pragma once
// A COM or USB protocol object over the in-memory serial adapter, plus listeners that record
// what they are called with.

#include <gtest/gtest.h>

#include "CRecorder.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeComAdapter.h"
#include "ProtProtoSerial.h"

namespace protocol::test {

using ks::test::CRecorder;

inline std::vector<SHistoryRecord> DrainHistory(IProt& prot) {
  std::vector<SHistoryRecord> records;
  SHistoryRecord record;
  while (prot.GetCommunicationHistory(record)) records.push_back(record);
  return records;
}

template <class Prot>
class SerialFixtureT : public ::testing::Test {
 protected:
  void SetUp() override {
    adapter = std::make_unique<CFakeComAdapter>(3, 0, Kind());
    auto& drive = adapter->Drive();
    drive.objects[{0x1000, 0}] = {0x92, 0x01, 0x02, 0x00};
    prot = std::make_unique<Prot>(7, adapter.get());
  }

  void TearDown() override {
    prot.reset();
    adapter.reset();
  }

  virtual std::string Kind() const { return "COM"; }

  void Open(int bitRate = 115200) {
    ASSERT_TRUE(prot->SetBaudrate(bitRate));
    ASSERT_EQ(prot->OpenCom(), 0);
    DrainHistory(*prot);
  }

  CProtocolCOM& Com() { return *prot->ComTransport(); }

  // Listener targets outlive the protocol object (TearDown destroys it first).
  CRecorder async, bootups, emcys, trace, sendCmd, hotPlugs;
  std::unique_ptr<CFakeComAdapter> adapter;
  std::unique_ptr<Prot> prot;
};

using SerialFixture = SerialFixtureT<CProtProtoSerial>;

}  // namespace protocol::test
