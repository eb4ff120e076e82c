/*
 * Hooks a recording help handler into the machine's reset, so each new TestMachine starts with an
 * empty record that the static accessors read and change.
 */
#include "RecordingHelp.h"

#include "TestMachine.h"

#include "platform/Help.h"

namespace corvtest {

namespace {

struct State {
    QList<RecordingHelp::Call> calls;
    bool answer = true;
};

State& state()
{
    static State s;
    return s;
}

void install()
{
    // Assigning a new State also puts the answer back to true after a test's setAnswer(false).
    state() = State();
    platform::setHelpHandler([](qint64 owner, const QString& file, int command, qint64 data) {
        state().calls.append({owner, file, command, data});
        return state().answer;
    });
}

const bool registered = TestMachine::addResetHook(install);

} // namespace

QList<RecordingHelp::Call> RecordingHelp::calls() { return state().calls; }
void RecordingHelp::clear() { state().calls.clear(); }
void RecordingHelp::setAnswer(bool ok) { state().answer = ok; }

} // namespace corvtest
