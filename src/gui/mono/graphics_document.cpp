#include "gui/mono/graphics_document.h"

#include <QUndoStack>

namespace glyphmill::gui {

GraphicsDocument::GraphicsDocument(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this)) {
    m_undo->setUndoLimit(200);
}

void GraphicsDocument::restore(const Snapshot& s) {
    model = s.model;
    acceptedWidth = s.widthText;
    acceptedHeight = s.heightText;
    emit restored();
}

} // namespace glyphmill::gui
