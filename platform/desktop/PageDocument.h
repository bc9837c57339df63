// Whether the web build runs in a page (a browser tab or its worker, which
// has a canvas to draw on) rather than under Node, which has no window:
// the window backend asks before SDL's video, which would fail under Node
// with a script error of its own. Web builds only (PageDocumentWeb.cpp).
#pragma once

namespace hl {

bool PageDocumentAvailable();

}  // namespace hl
