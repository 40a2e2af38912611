#include "Engine/Render/DrawList.h"

namespace Engine {

void DrawList::setQuad(DrawCommand& command, const AffineTransform& transform, const Rect& local) {
    command.corners[0] = transform.apply({local.getMinX(), local.getMinY()});
    command.corners[1] = transform.apply({local.getMaxX(), local.getMinY()});
    command.corners[2] = transform.apply({local.getMaxX(), local.getMaxY()});
    command.corners[3] = transform.apply({local.getMinX(), local.getMaxY()});
    command.localSize = local.size;
}

}  // namespace Engine
