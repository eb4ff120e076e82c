/*
 * Picks the directory for one quick folder and hands it back to the open frmQuickFolders form.
 * gQuickFolderIndex must be set before this form loads, because both loading and OK turn it into
 * the slot they read or write. The result goes into that form's label and name box, not into the
 * stored globals, so it is kept only once OK is pressed there too.
 */
#include "folderpicker/frmBrowseQuick.h"

#include "app/MainModule.h"
#include "folderpicker/FolderCommands.h"
#include "folderpicker/frmQuickFolders.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

namespace {

// gQuickFolderIndex as a quick folder number: 1, 2 or 3, anything else 4.
int quickIndex() { return gQuickFolderIndex >= 1 && gQuickFolderIndex <= 3 ? gQuickFolderIndex : 4; }

} // namespace

frmBrowseQuick::frmBrowseQuick()
    : ui::Form(QStringLiteral("frmBrowseQuick")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmBrowseQuick")))
{
    setCaption(QStringLiteral("Browse Quick Folder"));
    setHelpContextID(1050);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    layoutPane(1, 120, 135, 4080, 3255);

    folderpicker::addChooserButtons(this, QStringLiteral("Make selected directory a quick folder."),
                                    QStringLiteral("Don't select directory."), 120);

    setWidth(6600);
    setHeight(4380);
}

void frmBrowseQuick::Form_Load()
{
    using platform::ignoreErrors;
    const int k = quickIndex();
    // The working copy of Select Quick Folders, when it is open.
    const QString path = frmQuickFolders::isLoaded() ? frmQuickFolders::instance().lblPath(k)->Caption() : QString();
    if (!path.isEmpty()) {
        // Drive first, then directory, each guarded alone: a drive that cannot be set still lets
        // the path be tried.
        ignoreErrors([&] { Drive1->setDrive(platform::Left(path, 1)); });
        ignoreErrors([&] { Dir1->setPath(path); });
    }
    setCaption(QStringLiteral("Select Quick Folder ") + QString::number(k));
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmBrowseQuick::Form_Unload(int& Cancel)
{
    // This pointer stays until frmQuickFolders::browse() sets the default one after its modal Show
    // returns.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void frmBrowseQuick::CmdOK_Click()
{
    QString p = Dir1->Path();
    if (!p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('\\');
    p = platform::UCase(platform::Left(p, 1)) + p.mid(1);
    if (frmQuickFolders::isLoaded()) {
        frmQuickFolders& q = frmQuickFolders::instance();
        const int k = quickIndex();
        q.lblPath(k)->setCaption(p);
        // A name already typed is kept; only an empty one takes the path.
        if (q.txtName(k)->Text().isEmpty())
            q.txtName(k)->setText(p);
        q.txtName(k)->setSelStart(0);
        q.txtName(k)->setSelLength(q.txtName(k)->Text().size());
    }
    Unload();
}

void frmBrowseQuick::CmdCancel_Click() { Unload(); }

void frmBrowseQuick::CmdMyDocuments_Click() { folderpicker::openMyDocuments(*Dir1); }

void frmBrowseQuick::CmdExplore_Click() { folderpicker::exploreFolder(Dir1->Path()); }

void frmBrowseQuick::CmdHelp_Click() { folderpicker::showHelpTopic(1050); }
