// The service log stays bounded on a panel that runs for hours, keeping the
// most recent calls in order.
#include <gtest/gtest.h>

#include <string>

#include "service_log.h"

TEST(ServiceLog, KeepsTheMostRecentLinesWithinItsCapacity) {
    host::ServiceLog log;
    const std::size_t total = host::ServiceLog::kCapacity * 3 + 7;
    for (std::size_t i = 0; i < total; ++i) log.add(std::to_string(i));
    EXPECT_LE(log.lines().size(), host::ServiceLog::kCapacity);
    EXPECT_GE(log.lines().size(), host::ServiceLog::kCapacity / 2);
    EXPECT_EQ(log.dropped() + log.lines().size(), total);
    EXPECT_EQ(log.lines().back(), std::to_string(total - 1));
    EXPECT_EQ(log.lines().front(), std::to_string(log.dropped()));
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(log.dropped(), 0u);
}
