#pragma once
// The multi-line text box: a TextBox whose text wraps over several lines. MaxLength holds for
// typed and pasted text alike (a paste is cut to the room left); SelStart and SelLength
// count characters from 0 as in the one-line box. Enter still presses the form's default
// button; Ctrl+Enter gives a line break, which the KeyPress handler may refuse (KeyAscii 10).
#include <QPlainTextEdit>

#include "ui/Controls.h"

namespace ui {

class MultiLineTextBox : public ControlT<QPlainTextEdit> {
public:
    explicit MultiLineTextBox(QWidget* parent, const QString& text = {});
    QString Text() const { return toPlainText(); }
    void setText(const QString& text);
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n);      // 0 = no limit
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }

    std::function<void()> Change;  // the text changed, by the user or by code

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); } // Tab moves on

private:
    int room() const;              // characters that may still be added over the selection
    int maxLength_ = 0;
};

} // namespace ui
