// The multi-line text box on QPlainTextEdit.
#include "ui/TextArea.h"

#include <QApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <climits>

#include "platform/Error.h"

namespace ui {

MultiLineTextBox::MultiLineTextBox(QWidget* parent, const QString& text) : ControlT<QPlainTextEdit>(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPlainTextEdit::setPlainText(text);
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (Change)
            fire(Change);
    });
}

// Equal text, compared after the cut to the maximum length, leaves the caret alone and fires no
// Change.
void MultiLineTextBox::setText(const QString& text)
{
    QString t = text;
    if (maxLength_ > 0 && t.size() > maxLength_)
        t.truncate(maxLength_);
    if (t == toPlainText())
        return;
    setPlainText(t);
    QTextCursor c = textCursor();
    c.setPosition(0);
    setTextCursor(c);
}

// Text already in the box is not cut when the limit shrinks, so room() can turn negative.
void MultiLineTextBox::setMaxLength(int n)
{
    if (n < 0)
        throw platform::Error(platform::err::InvalidPropertyValue);
    maxLength_ = n;
}

int MultiLineTextBox::SelStart() const { return textCursor().selectionStart(); }

void MultiLineTextBox::setSelStart(int start)
{
    if (start < 0)
        throw platform::Error(platform::err::InvalidPropertyValue);
    QTextCursor c = textCursor();
    // QTextCursor ignores a position past the end, hence the clamp. Moving without KeepAnchor
    // drops the selection, so SelStart has to be set before SelLength.
    c.setPosition(std::min(start, int(toPlainText().size())));
    setTextCursor(c);
}

int MultiLineTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void MultiLineTextBox::setSelLength(int length)
{
    if (length < 0)
        throw platform::Error(platform::err::InvalidPropertyValue);
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // The anchor stays at the start and the caret goes to the end. With 10 characters, start 7 and
    // length 5, the end is held at 10 and SelLength() gives 3.
    c.setPosition(std::min(start + length, int(toPlainText().size())), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString MultiLineTextBox::SelText() const
{
    // Paragraph separators back to line breaks.
    return textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
}

void MultiLineTextBox::setSelText(const QString& text)
{
    QString t = text;
    const int r = room();
    if (t.size() > r)
        t.truncate(std::max(r, 0));
    // Inserting replaces the selection, so an empty text deletes it.
    textCursor().insertText(t);
}

int MultiLineTextBox::room() const
{
    if (maxLength_ == 0)
        return INT_MAX;
    // Selected characters count as free because the insertion replaces them: limit 10, 8
    // characters, 3 selected leaves 5.
    return maxLength_ - int(toPlainText().size()) + SelLength();
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* e)
{
    // Text that would pass the maximum length is refused before anyone sees the key.
    const QString t = e->text();
    // Backspace, Delete and the arrows carry no printable text, so they still work in a full box.
    const bool adds = !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (adds && room() < t.size()) {
        QApplication::beep();
        e->accept();
        return;
    }
    // The text of Enter is a control character, which the check above lets through, yet its line
    // break takes up one character.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && room() < 1 && (e->modifiers() & Qt::ControlModifier)) {
        e->accept();
        return;
    }
    ControlT<QPlainTextEdit>::keyPressEvent(e);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    QString t = source->text();
    const int r = room();
    if (t.size() > r)
        t.truncate(std::max(r, 0));
    // Unlike setSelText(), a paste with nothing left to insert keeps the selection.
    if (!t.isEmpty())
        textCursor().insertText(t);
}

} // namespace ui
