#include "ui/MsgBox.h"

#include "platform/WindowTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/Help.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/HelpWindow.h"
#include "ui/Keys.h"
#include "ui/TypeAhead.h"
#include "ui/X11Hints.h"

namespace ui {

namespace {

struct ButtonSpec {
    int answer;
    const char* caption;
};

std::vector<ButtonSpec> buttonsFor(int style)
{
    switch (style & 7) {
    case kOKCancel: return {{kOK, "OK"}, {kCancel, "Cancel"}};
    case kAbortRetryIgnore: return {{kAbort, "&Abort"}, {kRetry, "&Retry"}, {kIgnore, "&Ignore"}};
    case kYesNoCancel: return {{kYes, "&Yes"}, {kNo, "&No"}, {kCancel, "Cancel"}};
    case kYesNo: return {{kYes, "&Yes"}, {kNo, "&No"}};
    case kRetryCancel: return {{kRetry, "&Retry"}, {kCancel, "Cancel"}};
    default: return {{kOK, "OK"}};
    }
}

constexpr int kEscFlags = kEscAnswersYes | kEscAnswersNo | kEscDoesNothing;

// The answer of Esc and of the close box: the one the caller names (the answer of a question
// that writes, changes and deletes nothing), else Cancel where there is one, OK for a lone OK,
// No for a question without Cancel; none for Abort/Retry/Ignore (the box must be answered).
int escapeAnswer(int buttons)
{
    const int style = buttons & 7;
    const bool question = style == kYesNo || style == kYesNoCancel;
    if (buttons & kEscDoesNothing)
        return 0;
    if (question && (buttons & kEscAnswersYes))
        return kYes;
    if (question && (buttons & kEscAnswersNo))
        return kNo;
    switch (style) {
    case kOKOnly: return kOK;
    case kOKCancel: case kYesNoCancel: case kRetryCancel: return kCancel;
    case kYesNo: return kNo;
    default: return 0;
    }
}

// vbDefaultButton2 and 3 name the second and third button; beyond the last, the first.
int defaultIndex(int style, int count)
{
    const int index = (style >> 8) & 3;
    return index < count ? index : 0;
}

QString displayText(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The box is as wide as its longest line, so lines break only where the text breaks them,
// up to a share of the screen's width beyond which long lines wrap at word boundaries.
constexpr int kMaxTextWidthEighths = 5;

int textWidthFor(const QString& text, const QFont& font, QWidget* owner)
{
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int limit = screen ? screen->availableGeometry().width() * kMaxTextWidthEighths / 8 : widest;
    return std::min(widest + 2, limit);
}

// A box is at least as wide as its title bar needs: the window manager draws the title in
// a bold font beside its icon and buttons, and would cut it short ("Corvala - [Rem...").
constexpr int kTitleBarButtonsWidth = 4 * 24 + 24;

int titleBarWidthFor(const QString& title)
{
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPointSizeF(std::max(f.pointSizeF(), 10.0));
    return QFontMetrics(f).horizontalAdvance(title) + kTitleBarButtonsWidth;
}

// Message and input boxes: a fixed border with a title and a close box only.
void makeFixedBox(QDialog& dlg, QBoxLayout* layout, bool closeBox, bool topMost)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (topMost)
        flags |= Qt::WindowStaysOnTopHint;
    dlg.setWindowFlags(flags);
    // The layout fixes the box at its own size: the title's width goes in as a strut.
    const QMargins m = layout->contentsMargins();
    layout->addStrut(titleBarWidthFor(dlg.windowTitle()) - m.left() - m.right());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dlg.winId();
    setFixedBorderHints(&dlg, false, closeBox);
}

// A box's buttons answer their underlined letter without Alt while one of them has the focus,
// as the platform's boxes do; a letter typed into a box's text stays text.
class BoxDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // An Alt chord types nothing into the box's text, as in every text box of the program.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) && isAltChord(*static_cast<QKeyEvent*>(e)))
            return true;
        if (auto* b = qobject_cast<QAbstractButton*>(watched); b && clickOnAccessKey(b, e))
            return true;
        return QDialog::eventFilter(watched, e);
    }
    // A button's access key answers at once, as on the forms: Alt+N then Enter answers No.
    void showEvent(QShowEvent* e) override
    {
        for (QAbstractButton* b : findChildren<QAbstractButton*>())
            b->installEventFilter(this);
        QDialog::showEvent(e);
    }
    // The keys typed at once behind the answer reach the window beneath, never nothing while
    // the window manager chooses the next window.
    void setVisible(bool visible) override
    {
        if (!visible && isVisible())
            handKeyboardOn(this);
        QDialog::setVisible(visible);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (QAbstractButton* b = buttonForLetter(e)) {
            b->click();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QAbstractButton* buttonForLetter(const QKeyEvent* e) const
    {
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return nullptr;
        if (qobject_cast<QLineEdit*>(focusWidget()) || e->text().isEmpty() || !e->text()[0].isLetterOrNumber())
            return nullptr;
        for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
            const QKeySequence key = QKeySequence::mnemonic(b->text());
            if (b->isVisible() && b->isEnabled() && !key.isEmpty() && key[0].key() == e->key())
                return b;
        }
        return nullptr;
    }
};

class MsgBoxDialog : public BoxDialog {
public:
    MsgBoxDialog(const MsgBoxRequest& r, QWidget* owner) : BoxDialog(owner), escape_(r.escape)
    {
        setWindowTitle(r.title);
        setFont(defaultFont());
        setModal(true);

        auto* top = new QHBoxLayout;
        QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
        switch (r.buttons & 0x70) {
        case kCritical: icon = QStyle::SP_MessageBoxCritical; break;
        case kQuestion: icon = QStyle::SP_MessageBoxQuestion; break;
        case kExclamation: icon = QStyle::SP_MessageBoxWarning; break;
        case kInformation: icon = QStyle::SP_MessageBoxInformation; break;
        default: break;
        }
        if (icon != QStyle::SP_CustomBase) {
            auto* iconLabel = new QLabel;
            iconLabel->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
            iconLabel->setAlignment(Qt::AlignTop);
            top->addWidget(iconLabel);
        }
        auto* text = new QLabel(displayText(r.prompt));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setMinimumWidth(textWidthFor(text->text(), font(), owner));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Selecting the text leaves the focus on the buttons, which answer their letters.
        text->setFocusPolicy(Qt::NoFocus);
        // A text taller than most of the screen (a long list of files) scrolls, so that the
        // buttons stay on the screen.
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const int tallest = screen ? screen->availableGeometry().height() * 3 / 5 : 600;
        if (text->heightForWidth(text->minimumWidth()) > tallest) {
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setFocusPolicy(Qt::NoFocus);
            scroll->setWidgetResizable(true);
            scroll->setWidget(text);
            scroll->setMinimumSize(text->minimumWidth() + scroll->verticalScrollBar()->sizeHint().width() + 4, tallest);
            top->addWidget(scroll, 1);
        } else {
            top->addWidget(text, 1);
        }

        auto* box = new QDialogButtonBox(Qt::Horizontal);
        const auto specs = buttonsFor(r.buttons);
        const int defIndex = defaultIndex(r.buttons, int(specs.size()));
        QPushButton* defaultButton = nullptr;
        for (int i = 0; i < int(specs.size()); ++i) {
            auto* b = box->addButton(QString::fromLatin1(specs[i].caption), QDialogButtonBox::ActionRole);
            const int answer = specs[i].answer;
            connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
            if (i == defIndex)
                defaultButton = b;
        }
        if (r.buttons & kMsgBoxHelpButton) {
            // Like every button of the box it answers Enter itself while it has the focus.
            auto* help = box->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
            const QString file = r.helpFile;
            const int context = r.context;
            // Help opens the topic and leaves the box open; the help belongs to the box.
            connect(help, &QPushButton::clicked, this, [this, file, context] {
                const ActingIn in(this);
                platform::WinHelp(0, file, platform::HELP_CONTEXT, context);
            });
            help_ = help;
        }
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(box);
        // The close box is there where Esc answers, and gives Esc's answer.
        makeFixedBox(*this, layout, escape_ != 0, r.buttons & kSystemModal);
        // Only now that the button is inside the box can it take the box's focus: the
        // focused button is the one Enter presses.
        defaultButton->setDefault(true);
        defaultButton->setFocus();
    }

protected:
    void reject() override
    {
        if (escape_ != 0)
            done(escape_);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // F1 in a box with a Help button is that button.
        if (help_ && e->key() == Qt::Key_F1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            help_->click();
            return;
        }
        BoxDialog::keyPressEvent(e);
    }

private:
    int escape_;
    QPushButton* help_ = nullptr;
};

// The window a box belongs to: the one named, else the one the person acted in, or, when
// that has closed, its owner on screen.
Form* boxOwner(Form* named)
{
    return Form::onScreenFor(named ? named : actingForm());
}

// A box opens with its frame centred over its owner's frame; one without an owner, or owned by
// a small tool window (a toolbar, a progress window), in the middle of the work area. The place
// is given before the box shows, so the window manager's frame is counted in, not guessed.
void placeBox(QDialog& dlg, QWidget* owner)
{
    if (owner && owner->windowType() == Qt::Tool)
        owner = nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dlg.adjustSize();
    QRect over = screen->availableGeometry();
    QMargins guess;
    if (owner) {
        const QWindow* w = owner->windowHandle();
        guess = w ? w->frameMargins() : QMargins();
        over = outerFrameOnScreen(owner).value_or(owner->frameGeometry());
    }
    placeFrameCentred(&dlg, over, guess);
}

// The window the user worked in when a box opened: it gets the activation back afterwards.
QWidget* openerWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return Screen::ActiveForm();
}

} // namespace

int defaultAnswer(int buttons)
{
    const auto specs = buttonsFor(buttons);
    return specs[defaultIndex(buttons, int(specs.size()))].answer;
}

int MsgBox(const QString& prompt, int buttons, const QString& title, const QString& helpFile, int context)
{
    return MsgBox(nullptr, prompt, buttons, title, helpFile, context);
}

int MsgBox(Form* named, const QString& prompt, int buttons, const QString& title, const QString& helpFile, int context)
{
    MsgBoxRequest r;
    r.owner = boxOwner(named);
    r.prompt = prompt;
    r.buttons = buttons & ~kEscFlags;
    r.escape = escapeAnswer(buttons);
    r.title = title.isEmpty() ? App::Title() : title;
    r.helpFile = helpFile;
    r.context = context;
    if (const auto& handler = msgBoxHandler()) {
        const typeahead::LoopScope waits(nullptr);
        return handler(r);
    }
    if (!interactiveDisplay()) {
        qWarning("ui: message box without a seam on a non-interactive display: %s", qPrintable(prompt));
        return defaultAnswer(buttons);
    }
    keepModalWindowsInSight();
    const QPointer<QWidget> opener = openerWindow();
    QWidget* const owner = r.owner;
    MsgBoxDialog dlg(r, owner);
    placeBox(dlg, owner);
    // A pointer set by a busy command must not hide the box's buttons' meaning.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // An open box is a top-level window of its title, as other programs look for windows.
    const qint64 marker = platform::registerWindow(r.title);
    const ProgramFrame frame;
    keepHelpUsableOver(&dlg);
    const typeahead::LoopScope waits(&dlg);
    const int answer = dlg.exec();
    dlg.hide();
    releaseHelpFrom(&dlg);
    returnActivationTo(opener);
    platform::unregisterWindow(marker);
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return answer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return InputBox(nullptr, prompt, title, defaultText);
}

QString InputBox(Form* named, const QString& prompt, const QString& title, const QString& defaultText)
{
    InputBoxRequest r;
    r.owner = boxOwner(named);
    r.prompt = prompt;
    r.title = title.isEmpty() ? App::Title() : title;
    r.defaultText = defaultText;
    if (const auto& handler = inputBoxHandler()) {
        const typeahead::LoopScope waits(nullptr);
        const auto answer = handler(r);
        return answer ? *answer : QString();
    }
    if (!interactiveDisplay()) {
        qWarning("ui: input box without a seam on a non-interactive display: %s", qPrintable(prompt));
        return QString();
    }
    keepModalWindowsInSight();
    const QPointer<QWidget> opener = openerWindow();
    QWidget* const owner = r.owner;
    BoxDialog dlg(owner);
    dlg.setWindowTitle(r.title);
    dlg.setFont(defaultFont());
    auto* label = new QLabel(displayText(prompt));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Lines break where the prompt breaks them; only an overlong line wraps.
    label->setMinimumWidth(textWidthFor(label->text(), dlg.font(), owner));
    auto* edit = new QLineEdit(defaultText);
    edit->installEventFilter(&dlg);
    edit->selectAll();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(box);
    makeFixedBox(dlg, layout, true, false);
    placeBox(dlg, owner);
    edit->setFocus();
    const ProgramFrame frame;
    keepHelpUsableOver(&dlg);
    const typeahead::LoopScope waits(&dlg);
    const bool accepted = dlg.exec() == QDialog::Accepted;
    dlg.hide();
    releaseHelpFrom(&dlg);
    returnActivationTo(opener);
    return accepted ? edit->text() : QString();
}

} // namespace ui
