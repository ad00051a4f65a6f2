#include "element_kinds.h"

namespace host {

const ElementKind* element_kind(const gauge::Element& element) {
    static const ElementKind* const kinds[] = {&kStaticImageKind, &kNeedleKind, &kMovingImageKind, &kTextFieldKind};
    for (const ElementKind* kind : kinds)
        if (kind->kind == element.kind) return kind;
    return nullptr;
}

}  // namespace host
