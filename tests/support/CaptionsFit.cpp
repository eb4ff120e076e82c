// The caption check that the window tests of both programs share.
#include "CaptionsFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>

namespace corvtest {

// Goes through the labels, buttons, group boxes and menu bar of the form and compares the space
// each caption needs with the room its control has. Controls that are hidden or have no text are
// passed over. An empty list means that no clipped caption was found.
QStringList clippedCaptions(ui::Form& f)
{
    QStringList out;
    // A control without an object name is reported by its class name instead.
    const auto report = [&](const QWidget* w, const QString& text, const char* why) {
        out << QStringLiteral("%1: %2 \"%3\" (%4)").arg(f.Name(), w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), text, QString::fromLatin1(why));
    };
    for (QLabel* l : f.findChildren<QLabel*>()) {
        if (l->isHidden() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const QFontMetrics fm(l->font());
        const QRect r = l->contentsRect();
        // A wrapped label breaks its lines to fit the width, so what can run out is the height.
        if (l->wordWrap()) {
            if (l->heightForWidth(r.width()) > r.height())
                report(l, l->text(), "taller than its label");
        } else {
            for (const QString& line : l->text().split(QLatin1Char('\n')))
                if (fm.horizontalAdvance(line) > r.width())
                    report(l, line, "wider than its label");
        }
    }
    for (QAbstractButton* b : f.findChildren<QAbstractButton*>()) {
        if (b->isHidden() || b->text().isEmpty())
            continue;
        // A single & marks the access key and is not drawn, so "&Next" is measured as "Next".
        const QString text = QString(b->text()).remove(QLatin1Char('&'));
        const int textWidth = QFontMetrics(b->font()).horizontalAdvance(text);
        int room = b->width();
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
            // With an indicator of 13 pixels and a spacing of 6, a box 100 wide leaves 81 for its
            // text.
            room -= b->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b);
            room -= b->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        } else {
            room -= 4; // the button's border on both sides
        }
        if (textWidth > room)
            report(b, text, "wider than its button");
    }
    for (QGroupBox* g : f.findChildren<QGroupBox*>()) {
        if (g->isHidden() || g->title().isEmpty())
            continue;
        // A frame 100 wide may have a title of up to 84.
        if (QFontMetrics(g->font()).horizontalAdvance(g->title()) > g->width() - 16)
            report(g, g->title(), "wider than its frame");
    }
    if (QMenuBar* bar = f.menuBar(); bar && !bar->isHidden()) {
        for (QAction* a : bar->actions()) {
            if (!a->isVisible())
                continue;
            const QRect r = bar->actionGeometry(a);
            // An entry without a place on the bar can have an empty rectangle or lie past the
            // edge, so both are checked.
            if (r.isEmpty() || !bar->rect().contains(r))
                report(bar, a->text(), "outside the menu bar");
        }
    }
    return out;
}

} // namespace corvtest
