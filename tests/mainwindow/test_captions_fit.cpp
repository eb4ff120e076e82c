// Every window's captions fit their controls in the default font: labels, check and option
// boxes, buttons, frames and the menu bar. A new window gets a row in the table below.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <functional>

#include "test_main_fixture.h"
#include "app/AdvancedFrm.h"
#include "app/PreferencesFrm.h"
#include "filetools/FindImageFrm.h"
#include "editor/DeleteSlideFrm.h"
#include "editor/FindSlideFrm.h"
#include "editor/frmRenameShow.h"
#include "editor/frmSlideCopyImages.h"
#include "editor/frmSlideDup.h"
#include "filetools/WaitCopyFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "filetools/frmDeleteFloppy.h"
#include "filetools/frmDiskcopy.h"
#include "filetools/frmDuplicateFiles.h"
#include "filetools/frmMoveCurrentImg.h"
#include "filetools/frmPutOnFloppy.h"
#include "filetools/SaveCopyFrm.h"
#include "filetools/WaitCopyFrm.h"
#include "folderpicker/frmBrowseQuick.h"
#include "folderpicker/frmFavFolder.h"
#include "folderpicker/frmQuickFolders.h"
#include "imagefiles/ExportFrm.h"
#include "imagefiles/Favorites.h"
#include "imagefiles/OpenPaletteFrm.h"
#include "imagefiles/frmImportImage.h"
#include "imagefiles/frmSetWallpaper.h"
#include "mainwindow/MainViewFrm.h"
#include "mainwindow/SysInfoFrm.h"
#include "mainwindow/WaitFrm.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmTip.h"
#include "package/DelPackageFrm.h"
#include "package/PackageFrm.h"
#include "slideshow/BrowseWavFrm.h"
#include "slideshow/SaverSetup.h"
#include "slideshow/SlideOptionsFrm.h"
#include "slideshow/frmToolbar.h"
#include "ui/Controls.h"

namespace {

using corvtest::UiSeams;

// The captions of a form that do not fit, one line each.
QStringList clippedCaptions(ui::Form& f)
{
    QStringList out;
    const auto report = [&](const QWidget* w, const QString& text, const char* why) {
        out << QStringLiteral("%1: %2 \"%3\" (%4)").arg(f.Name(), w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), text, QString::fromLatin1(why));
    };
    for (QLabel* l : f.findChildren<QLabel*>()) {
        if (l->isHidden() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const QFontMetrics fm(l->font());
        const QRect r = l->contentsRect();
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
        const QString text = QString(b->text()).remove(QLatin1Char('&'));
        const int textWidth = QFontMetrics(b->font()).horizontalAdvance(text);
        int room = b->width();
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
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
        if (QFontMetrics(g->font()).horizontalAdvance(g->title()) > g->width() - 16)
            report(g, g->title(), "wider than its frame");
    }
    if (QMenuBar* bar = f.menuBar(); bar && !bar->isHidden()) {
        for (QAction* a : bar->actions()) {
            if (!a->isVisible())
                continue;
            const QRect r = bar->actionGeometry(a);
            if (r.isEmpty() || !bar->rect().contains(r))
                report(bar, a->text(), "outside the menu bar");
        }
    }
    return out;
}

class CaptionsFitTest : public mwtest::MainWindowTest {};

TEST_F(CaptionsFitTest, EveryWindowsCaptionsFitTheirControls)
{
    // The floppy windows read a disk in the floppy drive.
    gDefaultFloppy = QStringLiteral("A:\\");
    machine.makeHostDir(machine.hostDrive(QChar('A')));
    struct Row {
        const char* name;
        std::function<ui::Form&()> open;
    } rows[] = {
        {"MainViewFrm", [] () -> ui::Form& { return MainViewFrm::instance(); }},
        {"frmAbout", [] () -> ui::Form& { return frmAbout::instance(); }},
        {"frmTip", [] () -> ui::Form& { return frmTip::instance(); }},
        {"WaitFrm", [] () -> ui::Form& { return WaitFrm::instance(); }},
        {"SysInfoFrm", [] () -> ui::Form& { return SysInfoFrm::instance(); }},
        {"frmPreferences", [] () -> ui::Form& { return frmPreferences::instance(); }},
        {"frmAdvanced", [] () -> ui::Form& { return frmAdvanced::instance(); }},
        {"frmQuickFolders", [] () -> ui::Form& { return frmQuickFolders::instance(); }},
        {"frmFavFolder", [] () -> ui::Form& { return frmFavFolder::instance(); }},
        {"frmBrowseQuick", [] () -> ui::Form& { return frmBrowseQuick::instance(); }},
        {"WaitCopyFrm", [] () -> ui::Form& { return WaitCopyFrm::instance(); }},
        {"SlideOptionsFrm", [] () -> ui::Form& { return SlideOptionsFrm::instance(); }},
        {"BrowseWavFrm", [] () -> ui::Form& { return BrowseWavFrm::instance(); }},
        {"frmToolbar", [] () -> ui::Form& { return frmToolbar::instance(); }},
        {"SaverSetup", [] () -> ui::Form& { return SaverSetup::instance(); }},
        {"PackageFrm", [] () -> ui::Form& { return PackageFrm::instance(); }},
        {"DelPackageFrm", [] () -> ui::Form& { return DelPackageFrm::instance(); }},
        {"frmCopyFloppy", [] () -> ui::Form& { return frmCopyFloppy::instance(); }},
        {"frmPutOnFloppy", [] () -> ui::Form& { return frmPutOnFloppy::instance(); }},
        {"frmDeleteFloppy", [] () -> ui::Form& { return frmDeleteFloppy::instance(); }},
        {"frmDiskcopy", [] () -> ui::Form& { return frmDiskcopy::instance(); }},
        {"FindImageFrm", [] () -> ui::Form& { return FindImageFrm::instance(); }},
        {"frmDuplicateFiles", [] () -> ui::Form& { return frmDuplicateFiles::instance(); }},
        {"frmFavorites", [] () -> ui::Form& { return frmFavorites::instance(); }},
        {"SaveCopyFrm", [] () -> ui::Form& { return SaveCopyFrm::instance(); }},
        {"frmMoveCurrentImg", [] () -> ui::Form& { return frmMoveCurrentImg::instance(); }},
        {"ExportJpgFrm", [] () -> ui::Form& { return ExportJpgFrm::instance(); }},
        {"ExportBmpFrm", [] () -> ui::Form& { return ExportBmpFrm::instance(); }},
        {"frmImportImage", [] () -> ui::Form& { return frmImportImage::instance(); }},
        {"OpenPaletteFrm", [] () -> ui::Form& { return OpenPaletteFrm::instance(); }},
        {"frmSetWallpaper", [] () -> ui::Form& { return frmSetWallpaper::instance(); }},
        {"frmSlideDup", [] () -> ui::Form& { return frmSlideDup::instance(); }},
        {"frmRenameShow", [] () -> ui::Form& { return frmRenameShow::instance(); }},
        {"DeleteSlideFrm", [] () -> ui::Form& { return DeleteSlideFrm::instance(); }},
        {"FindSlideFrm", [] () -> ui::Form& { return FindSlideFrm::instance(); }},
        {"frmSlideCopyImages", [] () -> ui::Form& { auto& f = frmSlideCopyImages::instance(); f.setMoveMode(); return f; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui::Form& f = row.open();
        f.show();
        QCoreApplication::processEvents();
        const QStringList clipped = clippedCaptions(f);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        ui::destroyAllForms();
        QCoreApplication::processEvents();
    }
}

} // namespace
