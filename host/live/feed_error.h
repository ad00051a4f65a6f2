// The live feed's error: a message that says what went wrong and where (the
// feed map's file and line, or FlightGear's HOST:PORT).
#pragma once

#include <string>

#include "host_error.h"

namespace live {

class FeedError : public host::HostError {
public:
    explicit FeedError(const std::string& message) : host::HostError(message) {}
};

}  // namespace live
