#include "Prot.h"

namespace protocol {

CProt::CProt(int32_t portId) : portId_(portId) {}

CProt::~CProt() = default;

bool CProt::IsOpen() {
  std::lock_guard lock(accessMutex_);
  return portOpen_;
}

void CProt::GetSupportedBaudrates(std::vector<int32_t>& rates) {
  rates.clear();
  if (rates.capacity() < static_cast<size_t>(baudrateCount_)) rates.reserve(baudrateCount_);
  for (int32_t i = 0; i < baudrateCount_; ++i) rates.push_back(baudrateTable_[i]);
}

void CProt::SetBaudrateList(const int32_t* table, int32_t count) {
  baudrateTable_ = table;
  baudrateCount_ = count;
}

}  // namespace protocol
