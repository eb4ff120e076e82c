// The real message box: sized to its text.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

namespace {

class MsgBoxTest : public corvtest::MachineTest {};

// The lines of a label as laid out at its width.
int linesOf(const QLabel* label)
{
    const int lineHeight = QFontMetrics(label->font()).lineSpacing();
    return label->heightForWidth(label->contentsRect().width()) / lineHeight;
}

TEST_F(MsgBoxTest, LinesKeepTheirBreaksAndOnlyVeryLongOnesWrap)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    const QString sixty = QStringLiteral("Visit http://www.example.com/pictures/viewer/updates.html now");
    ASSERT_GE(sixty.size(), 60);
    const QString longLine = QString(QStringLiteral("word ")).repeated(80);
    struct Case {
        const char* name;
        QString prompt;
        int lines;
    } cases[] = {
        {"a line of sixty characters", sixty, 1},
        {"two lines of the text", QStringLiteral("Unable to view image:\r\nC:\\Pictures\\beach.jpg"), 2},
        {"a line wider than the screen allows", longLine, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int lines = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            box->adjustSize();
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == QString(c.prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
                    lines = linesOf(l);
            box->close();
        });
        ui::MsgBox(c.prompt, ui::kOKOnly, QStringLiteral("Title"));
        if (c.lines > 0)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines, 1) << "wraps at words instead of leaving the screen";
    }
}

} // namespace
