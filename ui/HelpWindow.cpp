#include "ui/HelpWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/X11Hints.h"

namespace ui {

namespace {
QPointer<HelpWindow> g_window;
constexpr int TopicRole = Qt::UserRole + 1;

QString htmlEscape(const QString& s) { return s.toHtmlEscaped(); }
} // namespace

// ---- Document -------------------------------------------------------------------------------

const HelpTopic* HelpDocument::find(int id) const
{
    for (const HelpTopic& t : topics)
        if (t.id == id)
            return &t;
    return nullptr;
}

HelpDocument HelpDocument::parse(const QStringList& lines)
{
    HelpDocument doc;
    HelpTopic* cur = nullptr;
    QStringList text;
    auto flush = [&] {
        if (!cur)
            return;
        while (!text.isEmpty() && text.last().trimmed().isEmpty())
            text.removeLast();
        while (!text.isEmpty() && text.first().trimmed().isEmpty())
            text.removeFirst();
        // Paragraphs: lines joined, blank lines as breaks.
        QStringList paras;
        QString para;
        for (const QString& l : text) {
            if (l.trimmed().isEmpty()) {
                if (!para.isEmpty())
                    paras << para;
                para.clear();
            } else {
                para = para.isEmpty() ? l.trimmed() : para + QLatin1Char(' ') + l.trimmed();
            }
        }
        if (!para.isEmpty())
            paras << para;
        cur->text = paras.join(QStringLiteral("\n\n"));
        text.clear();
    };
    bool skipping = false; // inside a topic whose id repeats an earlier one
    for (const QString& raw : lines) {
        const QString line = raw;
        if (line.startsWith(QLatin1String("#--")))
            continue;
        if (line.startsWith(QLatin1String("#topic"))) {
            flush();
            cur = nullptr;
            const QString rest = line.mid(6).trimmed();
            const int sp = rest.indexOf(QLatin1Char(' '));
            bool ok = false;
            const int id = (sp < 0 ? rest : rest.left(sp)).toInt(&ok);
            skipping = !ok || doc.find(id) != nullptr;
            if (skipping)
                continue;
            HelpTopic t;
            t.id = id;
            t.title = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
            doc.topics.append(t);
            cur = &doc.topics.last();
            continue;
        }
        if (line.startsWith(QLatin1String("#title "))) {
            doc.title = line.mid(7).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1String("#contents "))) {
            doc.contentsId = line.mid(10).trimmed().toInt();
            continue;
        }
        if (line.startsWith(QLatin1String("#keywords"))) {
            if (cur)
                for (const QString& k : line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    if (!k.trimmed().isEmpty())
                        cur->keywords << k.trimmed();
            continue;
        }
        if (cur && !skipping)
            text << line;
    }
    flush();
    return doc;
}

HelpDocument HelpDocument::read(const QString& drivePath)
{
    if (!platform::fileExists(drivePath))
        throw platform::notFoundError(drivePath);
    return parse(platform::readTextLines(drivePath));
}

// ---- Window ---------------------------------------------------------------------------------

HelpWindow* HelpWindow::current() { return g_window.data(); }

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Help"));
    tabs_ = new QTabWidget;
    contents_ = new QListWidget;
    auto* searchPage = new QWidget;
    searchEdit_ = new QLineEdit;
    searchEdit_->setPlaceholderText(QStringLiteral("Type the first letters of a word"));
    keywords_ = new QListWidget;
    auto* sl = new QVBoxLayout(searchPage);
    sl->addWidget(searchEdit_);
    sl->addWidget(keywords_);
    tabs_->addTab(contents_, QStringLiteral("Contents"));
    tabs_->addTab(searchPage, QStringLiteral("Search"));
    view_ = new QTextBrowser;
    view_->setOpenLinks(false);
    auto* split = new QSplitter;
    split->addWidget(tabs_);
    split->addWidget(view_);
    split->setStretchFactor(1, 3);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(split);
    resize(720, 480);

    connect(contents_, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) { showContext(it->data(TopicRole).toInt()); });
    connect(contents_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { showContext(it->data(TopicRole).toInt()); });
    connect(keywords_, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) { showContext(it->data(TopicRole).toInt()); });
    connect(keywords_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { showContext(it->data(TopicRole).toInt()); });
    connect(searchEdit_, &QLineEdit::textChanged, this, [this](const QString& t) { fillSearch(t); });
}

namespace {
// The window the window manager was last told the help belongs to.
QPointer<QWidget> g_toldOwner;

void tellOwner(QWidget* owner)
{
    g_toldOwner = owner;
    writeOwnerHint(g_window, owner);
}

// Qt lets a window take input while a dialog is modal only when it is that dialog's own
// (transient) window, so the help's transient parent follows the dialog that blocks. The window
// manager is told the window the help was asked from: the help lies above that window, and
// above a dialog opened later only once clicked.
void ownBy(QWidget* inputParent)
{
    if (!g_window)
        return;
    g_window->winId();
    QWindow* parent = nullptr;
    if (inputParent && inputParent != g_window) {
        inputParent->winId();
        parent = inputParent->windowHandle();
    }
    if (QWindow* w = g_window->windowHandle(); w && w->transientParent() != parent)
        w->setTransientParent(parent);
    QWidget* owner = g_window->ownerOnScreen();
    if (!owner)
        owner = inputParent;
    if (g_window->isVisible() && owner != g_toldOwner)
        tellOwner(owner);
}

// A full-screen view (a slide show, a full view, the screen saver) covers every window.
bool isFullScreenView(const QWidget* w)
{
    return w && ((w->windowState() & Qt::WindowFullScreen) || (w->windowFlags() & Qt::FramelessWindowHint));
}

// The modal dialog or box that blocks the other windows now, unless it is a full-screen view.
QWidget* blockingDialog(const QWidget* except)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->windowHandle() == modal && w->isVisible())
            return isFullScreenView(w) ? nullptr : w;
    return nullptr;
}
} // namespace

QWidget* HelpWindow::ownerOnScreen() const
{
    for (const QPointer<QWidget>& o : owners_)
        if (o && o->isVisible() && (!qobject_cast<Form*>(o.data()) || static_cast<Form*>(o.data())->Loaded()))
            return o.data();
    return nullptr;
}

void releaseHelpFrom(QWidget* modal)
{
    if (!g_window || !modal || !modal->windowHandle() || !g_window->windowHandle()
        || g_window->windowHandle()->transientParent() != modal->windowHandle())
        return;
    QWidget* next = blockingDialog(modal);
    ownBy(next ? next : g_window->ownerOnScreen());
    // The window it now belongs to may already lie on top (a window shown again in the place
    // of the one that went): the help comes above it, as above whatever it belongs to, unless a
    // full-screen view covers the screen.
    if (!g_window->isVisible())
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != modal && w->isVisible() && isFullScreenView(w))
            return;
    g_window->raise();
}

void helpFollowsOwner(QWidget* shown)
{
    if (!g_window || !shown || isFullScreenView(shown) || !g_window->isVisible() || g_toldOwner == shown
        || g_window->ownerOnScreen() != shown)
        return;
    QWidget* const blocking = blockingDialog(nullptr);
    ownBy(blocking ? blocking : shown);
}

void keepHelpUsableOver(QWidget* modal)
{
    if (!g_window || !modal || isFullScreenView(modal))
        return;
    modal->winId();
    ownBy(modal);
}

HelpWindow* HelpWindow::open(const QString& drivePath, QWidget* askedFrom)
{
    if (!g_window)
        g_window = new HelpWindow;
    // It belongs to the window asked from and to what that window belongs to; a box belongs
    // to the form it opened over.
    auto& owners = g_window->owners_;
    owners.clear();
    if (askedFrom && askedFrom->window() != g_window.data()) {
        askedFrom = askedFrom->window();
        // Asked in a full-screen view, it belongs to what the view was opened from.
        if (!isFullScreenView(askedFrom))
            owners.emplace_back(askedFrom);
        Form* form = qobject_cast<Form*>(askedFrom);
        if (!form && askedFrom->parentWidget())
            form = qobject_cast<Form*>(askedFrom->parentWidget()->window());
        if (form && form != askedFrom)
            owners.emplace_back(form);
        // Then the windows it belongs to, and once those have gone, what opened them: a window
        // that stands on its own (the Package dialog in the main window's place) belongs to
        // nobody, but its help goes back to the window it was opened from.
        std::vector<Form*> seen;
        for (Form* f = form; f && std::find(seen.begin(), seen.end(), f) == seen.end(); f = f->opener()) {
            seen.push_back(f);
            for (const QPointer<Form>& o : f->ownerChain())
                owners.emplace_back(o.data());
            if (f->opener() && f->opener() != f)
                owners.emplace_back(f->opener());
        }
    }
    // While a dialog waits the help must still take clicks.
    QWidget* const blocking = blockingDialog(nullptr);
    QWidget* const owner = g_window->ownerOnScreen();
    ownBy(blocking ? blocking : owner);
    if (g_window->file_.compare(drivePath, Qt::CaseInsensitive) != 0 || !g_window->loadError_.isEmpty())
        g_window->load(drivePath);
    g_window->show();
    tellOwner(owner ? owner : blocking);
    g_window->raise();
    g_window->activateWindow();
    // The topic's text takes the keys (arrows, Page Down) at once.
    g_window->view_->setFocus(Qt::OtherFocusReason);
    return g_window.data();
}

void HelpWindow::quit()
{
    if (g_window) {
        g_window->close();
        delete g_window.data();
    }
}

void HelpWindow::load(const QString& drivePath)
{
    file_ = drivePath;
    loadError_.clear();
    doc_ = HelpDocument();
    try {
        doc_ = HelpDocument::read(drivePath);
    } catch (const platform::Error& e) {
        loadError_ = e.description();
    }
    setWindowTitle(doc_.title.isEmpty() ? QStringLiteral("Help") : doc_.title);
    contents_->clear();
    for (const HelpTopic& t : doc_.topics) {
        auto* it = new QListWidgetItem(t.title.isEmpty() ? QStringLiteral("(untitled)") : t.title);
        it->setData(TopicRole, t.id);
        contents_->addItem(it);
    }
    fillSearch(searchEdit_->text());
}

QStringList HelpWindow::searchKeywords(const QString& key) const
{
    QMap<QString, QString> words; // upper-cased -> as written, sorted without regard to case
    for (const HelpTopic& t : doc_.topics)
        for (const QString& k : t.keywords)
            if (k.startsWith(key.trimmed(), Qt::CaseInsensitive))
                words.insert(k.toUpper(), k);
    return words.values();
}

void HelpWindow::fillSearch(const QString& key)
{
    keywords_->clear();
    for (const QString& k : searchKeywords(key))
        for (const HelpTopic& t : doc_.topics)
            if (t.keywords.contains(k, Qt::CaseInsensitive)) {
                auto* it = new QListWidgetItem(k + QStringLiteral(" - ") + t.title);
                it->setData(TopicRole, t.id);
                keywords_->addItem(it);
            }
}

void HelpWindow::showMessage(const QString& title, const QString& text)
{
    shownId_ = 0;
    shownTitle_ = title;
    shownText_ = text;
    view_->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>").arg(htmlEscape(title), htmlEscape(text)));
}

void HelpWindow::showTopic(const HelpTopic& t)
{
    shownId_ = t.id;
    shownTitle_ = t.title;
    shownText_ = t.text;
    QString html = QStringLiteral("<h3>%1</h3>").arg(htmlEscape(t.title));
    for (const QString& p : t.text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        html += QStringLiteral("<p>%1</p>").arg(htmlEscape(p));
    view_->setHtml(html);
    for (int i = 0; i < contents_->count(); ++i)
        if (contents_->item(i)->data(TopicRole).toInt() == t.id)
            contents_->setCurrentRow(i);
}

void HelpWindow::showContext(int id)
{
    if (!loadError_.isEmpty()) {
        showMessage(QStringLiteral("Help file not available"),
                    QStringLiteral("The help file %1 could not be opened: %2.").arg(file_, loadError_));
        return;
    }
    if (const HelpTopic* t = doc_.find(id)) {
        showTopic(*t);
        return;
    }
    showMessage(QStringLiteral("Topic not found"),
                QStringLiteral("The help file %1 has no topic for context %2.").arg(file_).arg(id));
}

void HelpWindow::showContents()
{
    tabs_->setCurrentIndex(0);
    if (!loadError_.isEmpty()) {
        showContext(0);
        return;
    }
    if (doc_.contentsId != 0) {
        showContext(doc_.contentsId);
        return;
    }
    if (doc_.topics.isEmpty()) {
        showMessage(QStringLiteral("No topics"), QStringLiteral("The help file %1 holds no topics.").arg(file_));
        return;
    }
    QStringList titles;
    for (const HelpTopic& t : doc_.topics)
        titles << t.title;
    shownId_ = 0;
    shownTitle_ = QStringLiteral("Contents");
    shownText_ = titles.join(QLatin1Char('\n'));
    QString html = QStringLiteral("<h3>Contents</h3><ul>");
    for (const QString& t : titles)
        html += QStringLiteral("<li>%1</li>").arg(htmlEscape(t));
    view_->setHtml(html + QStringLiteral("</ul>"));
}

void HelpWindow::showSearch(const QString& key)
{
    tabs_->setCurrentIndex(1);
    searchEdit_->setText(key);
    searchEdit_->setFocus();
    if (!loadError_.isEmpty())
        showContext(0);
}

bool HelpWindow::searchShown() const { return tabs_->currentIndex() == 1; }

// ---- Help commands --------------------------------------------------------------------------

bool helpCommand(qint64 ownerWindow, const QString& helpFile, int command, qint64 data)
{
    // The window the help is asked from: the one the person acted in; the handle given (the
    // program's help owner) only when no event names one.
    QWidget* askedFrom = actingWindow();
    if (!askedFrom && ownerWindow)
        askedFrom = widgetFromHandle(ownerWindow);
    switch (command) {
    case platform::HELP_QUIT:
        HelpWindow::quit();
        return true;
    case platform::HELP_CONTEXT:
        HelpWindow::open(helpFile, askedFrom)->showContext(int(data));
        return true;
    case platform::HELP_CONTENTS:
        HelpWindow::open(helpFile, askedFrom)->showContents();
        return true;
    case platform::HELP_PARTIALKEY:
        // The key is passed by address in the original; here only the empty key is used.
        HelpWindow::open(helpFile, askedFrom)->showSearch();
        return true;
    default:
        return false;
    }
}

void installHelpWindow() { platform::setHelpHandler(&helpCommand); }

} // namespace ui
