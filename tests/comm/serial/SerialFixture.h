#pragma once
// A COM or USB protocol object over the in-memory serial adapter, plus listeners that record
// what they are called with.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeComAdapter.h"
#include "ProtProtoSerial.h"

namespace protocol::test {

// Collects listener calls; Wait blocks until n calls are in (or 5 s pass).
class CRecorder {
 public:
  void Add(std::string text) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(text));
    }
    signal_.notify_all();
  }
  bool Wait(size_t n) {
    std::unique_lock lock(mutex_);
    return signal_.wait_for(lock, std::chrono::seconds(5), [&] { return calls_.size() >= n; });
  }
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable signal_;
  std::vector<std::string> calls_;
};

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
