// The application's style: the platform's own, with disabled captions engraved.
#include "ui/Style.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>

namespace ui {

namespace {

// Every caption (labels, check and option boxes, buttons, frames) is drawn through
// drawItemText. A disabled one gets the palette's light colour one pixel down and right
// first, then the text in the disabled text colour on top.
class EngravedStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override
    {
        if (!enabled && !text.isEmpty()) {
            painter->save();
            painter->setPen(pal.color(QPalette::Disabled, QPalette::Light));
            painter->drawText(rect.translated(1, 1), flags, text);
            painter->restore();
        }
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
    }
};

} // namespace

void installControlStyle()
{
    if (dynamic_cast<EngravedStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new EngravedStyle(QApplication::style()->name()));
    // The system's grey text and its white highlight: the style's own disabled grey is close to
    // the dialogs' &HC0C0C0 and vanishes on it.
    QPalette p = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Light, Qt::white);
    QApplication::setPalette(p);
}

} // namespace ui
