// Every window's controls take the mouse where they show: no label, frame or panel made after
// a list, combo, box or button lies over it. The clicks go to the window at a point, as the
// window system sends them, so the control that gets them is the one on top there.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QTest>

#include "AllForms.h"
#include "editing/NewImageFrm.h"
#include "test_main_fixture.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

namespace {

// The windowed controls of a form that the mouse cannot reach at their centre, and what lies
// there instead.
QStringList coveredControls(ui::Form& f)
{
    QStringList out;
    for (QWidget* w : f.findChildren<QWidget*>()) {
        const auto* c = dynamic_cast<const ui::Control*>(w);
        if (!c || c->isLightweight() || !w->isVisibleTo(&f) || w->width() < 2 || w->height() < 2)
            continue;
        // New Image's holder picture lies beneath every other control: it shows in their gaps.
        if (auto* n = dynamic_cast<NewImageFrm*>(&f); n && w == n->ImageHold)
            continue;
        QWidget* face = w;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            face = area->viewport();
        const QPoint centre = face->mapTo(&f, face->rect().center());
        if (!f.rect().contains(centre))
            continue; // kept off the window on purpose (a scratch picture)
        QWidget* hit = f.childAt(centre);
        if (hit == w || w->isAncestorOf(hit))
            continue;
        const auto name = [](const QWidget* x) {
            return !x ? QStringLiteral("nothing") : x->objectName().isEmpty() ? QString::fromLatin1(x->metaObject()->className()) : x->objectName();
        };
        out << QStringLiteral("%1: %2 lies under %3").arg(f.Name(), name(w), name(hit));
    }
    return out;
}

class ReachTest : public mwtest::MainWindowTest {};

TEST_F(ReachTest, EveryWindowedControlTakesTheMouseAtItsCentre)
{
    gDefaultFloppy = QStringLiteral("A:\\");
    machine.makeHostDir(machine.hostDrive(QChar('A')));
    std::vector<mwtest::FormRow> rows = mwtest::allForms();
    const std::vector<mwtest::FormRow> more = mwtest::moreForms();
    rows.insert(rows.end(), more.begin(), more.end());
    mwtest::expectEveryForm(rows, coveredControls);
}

TEST_F(ReachTest, ADoubleClickOnExportJpgsFolderListOpensThatFolder)
{
    machine.makeHostDir(machine.host("C:\\Pics\\Sub"));
    gCurrentImage = picture(QStringLiteral("C:\\Pics\\sea.bmp"), 8, 8);
    ExportJpgFrm& f = ExportJpgFrm::instance();
    f.Load();
    f.show();
    f.Dir1->setPath(QStringLiteral("C:\\Pics"));
    QCoreApplication::processEvents();
    ASSERT_EQ(f.Dir1->ListCount(), 1);
    QWidget* face = f.Dir1->viewport();
    const QPoint sub = face->mapTo(&f, f.Dir1->visualItemRect(f.Dir1->item(f.Dir1->count() - 1)).center());
    QTest::mouseDClick(f.windowHandle(), Qt::LeftButton, {}, sub);
    EXPECT_EQ(f.Dir1->Path(), "C:\\Pics\\Sub");
    f.Unload();
}

} // namespace
