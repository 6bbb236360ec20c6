// Trace data as a drive could announce and send it, however wrong: a layout (sizes, ids,
// sample count, ring position), then messages of the trace path, PDO sample starts and recorder
// buffers in any order and length. Nothing may be read outside what arrived.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CTraceAssembly.h"

namespace {

void Sink(void* context, int32_t, const int32_t* values, int32_t counter)
{
  auto* sum = static_cast<int64_t*>(context);
  for (int k = 0; k < 4; ++k)
    *sum += values[k];
  *sum += counter;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 13)
    return 0;
  STraceRequest request;
  request.UsePdos = data[0] & 1;
  request.Mode = (data[0] >> 1) & 1;
  request.Id = 5;
  for (int k = 0; k < 4; ++k) {
    request.Size[k] = static_cast<int8_t>(data[1 + k]);
    request.Tag[k] = static_cast<int8_t>(data[5 + k]);
  }
  request.Samples = data[9] | data[10] << 8;
  request.Interval = 1;
  const uint32_t status = data[11] | data[12] << 8;

  CTraceAssembly assembly;
  int64_t sum = 0;
  assembly.AddListener(&Sink, &sum);
  assembly.TakeRequest(request, 0);
  std::vector<uint8_t> buffers[4];
  size_t at = 13;
  while (at + 2 <= size) {
    const uint8_t kind = data[at];
    const size_t length = data[at + 1];
    at += 2;
    const size_t available = size - at < length ? size - at : length;
    switch (kind % 3) {
      case 0:
        assembly.OnMessage(static_cast<int8_t>(kind) >> 2, data + at, static_cast<int32_t>(available));
        break;
      case 1:
        assembly.BeginPdoSample();
        break;
      default:
        buffers[(kind >> 2) & 3].assign(data + at, data + at + available);
        break;
    }
    at += available;
  }
  assembly.DeliverRecorded(buffers, status);
  return 0;
}
