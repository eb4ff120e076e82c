#pragma once
// Small pieces the editing dialogs share.
#include <QImage>
#include <QString>

namespace ui {
class Form;
class Label;
class TextBox;
}

namespace editing {

// Sizes the window so that its client area is width x height twips.
void setClientSize(ui::Form& form, double width, double height);
// A bold, right-aligned label.
ui::Label* boldLabel(ui::Form& form, QWidget* parent, const QString& caption, bool rightAligned = true);
// Selects a text box's whole text.
void selectAll(ui::TextBox* box);
// Keeps only the digits, Backspace and (when tab is true) Tab.
void digitsOnly(int& keyAscii, bool tab);
// A standard icon of the style, 32 x 32.
QImage dialogIcon(int standardPixmap);
// The help file's topic.
void showHelpTopic(int context);

} // namespace editing
