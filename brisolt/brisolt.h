// Records shared between the files of the Brisolt gauge.
#pragma once

#include "../frame/module.h"

namespace brisolt {

using namespace gauge;

// The background: root of the element tree.
extern StaticImage engine_background;
extern Element* root_element;

// Brisolt's one mouse-area list: help regions only, no handler.
extern MouseArea engine_help_areas[];

}  // namespace brisolt
