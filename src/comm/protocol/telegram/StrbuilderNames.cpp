#include "StrbuilderNames.h"

#include <algorithm>

namespace protocol {

std::optional<std::string_view> FindNmtStateName(int32_t state) {
    const auto it = std::find_if(NmtStateNames.begin(), NmtStateNames.end(),
                                 [state](const auto& row) { return row.first == state; });
    if (it == NmtStateNames.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace protocol
