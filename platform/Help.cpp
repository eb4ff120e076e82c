#include "platform/Help.h"

namespace platform {

namespace {
HelpHandler& handler()
{
    static HelpHandler h;
    return h;
}
} // namespace

void setHelpHandler(HelpHandler h) { handler() = std::move(h); }

bool WinHelp(qint64 ownerWindow, const QString& helpFile, int command, qint64 data)
{
    // Copy first: the handler may install another one while it runs.
    const HelpHandler h = handler();
    return h ? h(ownerWindow, helpFile, command, data) : false;
}

} // namespace platform
