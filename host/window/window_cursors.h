// The mouse cursors of the panel window over the gauges' click areas:
// cursor number 1 (an area that raises a value) shows an arrow pointing up,
// number 2 (one that lowers a value) an arrow pointing down, any other the
// ordinary arrow.
#pragma once

#include <windows.h>

namespace host {

class AreaCursors {
public:
    AreaCursors();
    ~AreaCursors();
    AreaCursors(const AreaCursors&) = delete;
    AreaCursors& operator=(const AreaCursors&) = delete;

    // The cursor for an area's cursor number (-1 where no area is).
    HCURSOR for_number(int number) const;

private:
    HCURSOR raise_ = nullptr;
    HCURSOR lower_ = nullptr;
    HCURSOR arrow_ = nullptr;
};

}  // namespace host
