#pragma once
// The process launcher of the test machine: records every start instead of running
// anything. Installed fresh for every test; programs count as installed unless the test
// says otherwise.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Process.h"

namespace corvtest {

class RecordingLauncher : public platform::Launcher {
public:
    struct Call {
        QString program;     // host executable or bare command name as started
        QStringList args;
        bool detached = false;
    };

    // The launcher of the running test.
    static RecordingLauncher& instance();

    QList<Call> calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Only these bare command names count as installed (absolute paths are always there).
    void setInstalled(const QStringList& names) { installed_ = QSet<QString>(names.begin(), names.end()); }
    void setNothingInstalled() { installed_ = QSet<QString>(); }
    // Every start fails (returns 0), as when the program cannot be run.
    void setStartsFail(bool fail) { startsFail_ = fail; }
    // These bare command names end at once with an error when started watched.
    void setEndingAtOnce(const QStringList& names) { endingAtOnce_ = QSet<QString>(names.begin(), names.end()); }
    // Started children keep running until terminated (wait with a time limit times out).
    void setChildrenKeepRunning(bool running) { keepRunning_ = running; }
    // Handles that were terminated and closed.
    QList<qint64> terminated() const { return terminated_; }
    QList<qint64> closed() const { return closed_; }

    bool available(const QString& program) override;
    qint64 start(const QString& program, const QStringList& args) override;
    qint64 startDetached(const QString& program, const QStringList& args) override;
    qint64 startDetachedWatched(const QString& program, const QStringList& args, int graceMs) override;
    bool wait(qint64 handle, int timeoutMs = -1) override;
    bool terminate(qint64 handle, int exitCode = 0) override;
    qint64 processId(qint64 handle) override;
    int exitCode(qint64 handle) override;
    void closeHandle(qint64 handle) override;

private:
    QList<Call> calls_;
    std::optional<QSet<QString>> installed_;
    QSet<QString> endingAtOnce_;
    bool startsFail_ = false;
    bool keepRunning_ = false;
    qint64 next_ = 0;
    QSet<qint64> running_;
    QSet<qint64> open_;
    QList<qint64> terminated_, closed_;
};

} // namespace corvtest
