// A gauge drawn the plain way (renderer.h), for tests that look at its
// pixels or hold the panel's fast frames against them.
#pragma once

#include "canvas.h"
#include "gauge.h"
#include "renderer.h"

namespace test_support {

// The gauge's installed tree drawn now at the given zoom; throws HostError
// when the gauge is not installed.
inline host::Canvas render_gauge(host::Gauge& gauge, int zoom = 1) { return host::render_tree(gauge.tree(), zoom); }

}  // namespace test_support
