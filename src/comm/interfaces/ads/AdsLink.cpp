// AdsLink: the interface library frame over the ADS adapter.
#include <memory>

#include "Adapteradscoe.h"
#include "IntfFrame.h"

namespace intf {

std::unique_ptr<IAdapter> CreateAdapter(int32_t portNumber, int32_t channel) {
  return std::make_unique<CAdapterAdsCoE>(portNumber, channel, ads::kDefaultTimeout, &SetLastError);
}

std::unique_ptr<IAdapterInfo> CreateInfoAdapter() { return std::make_unique<CAdapterAdsCoE>(); }

}  // namespace intf
