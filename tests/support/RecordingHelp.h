#pragma once
// The help program of the test machine: records every help call; installed fresh for
// every test.
#include <QList>
#include <QString>

namespace corvtest {

class RecordingHelp {
public:
    struct Call {
        qint64 owner = 0;
        QString helpFile;
        int command = 0;
        qint64 data = 0;
    };
    static QList<Call> calls();
    static void clear();
    // The answer the help program gives (true unless a test says otherwise).
    static void setAnswer(bool ok);
};

} // namespace corvtest
