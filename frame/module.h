// Pieces every gauge module shares: the exported Linkage and ImportTable
// records and the one GaugeHeader that the Linkage lists.
#pragma once

#include "panel_services.h"

extern "C" gauge::Linkage Linkage;

namespace gauge {

// Defined by each module: the header of its one gauge.
extern GaugeHeader gauge_header;

// The gauge's root element, read through the header's `elements` field.
inline Element* gauge_root() { return *gauge_header.elements; }

// The routines that are the same in every gauge: each forwards to its
// service with the root element.
u32 GAUGE_CALL query();                 // returns query_elements' result unchanged
void GAUGE_CALL generate(u32 phase);    // passes the phase on unchanged
void GAUGE_CALL draw();                 // plots the tree, whatever the gauge's state

// Bytes 4 on of the host's record of a loaded bitmap hold the image size;
// the background's record is filled in by install_elements.
inline void* image_size_of(StaticImage& background) {
    return static_cast<char*>(background.image) + 4;
}

}  // namespace gauge
