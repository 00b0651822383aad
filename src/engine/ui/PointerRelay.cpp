/*
 * Registers the component; its forwarding to the handler lists is inline in the header.
 */
#include "engine/ui/PointerRelay.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PointerRelay)

}  // namespace engine
