// The host's service table: a slot the host does not serve stops the host
// with a message that names its offset.
#include <gtest/gtest.h>

#include <string>

#include "records.h"
#include "service_table.h"

namespace {

TEST(ServiceTableDeathTest, AServiceTheHostDoesNotOfferStopsWithItsOffset) {
    auto* slots = static_cast<void**>(host::panel_services_table());
    for (int offset : {0, 120, 140, 148, 164}) {
        auto missing = reinterpret_cast<void(GAUGE_CALL*)()>(slots[offset / 4]);
        EXPECT_EXIT(missing(), testing::ExitedWithCode(70), "offset " + std::to_string(offset) + " ");
    }
}

}  // namespace
