#pragma once
// The help program's interface: commands by number, a help file by drive path.
// The ui layer installs the handler that opens our help window; tests install a recorder.
#include <QString>
#include <functional>

namespace platform {

enum HelpCommand : int { HELP_CONTEXT = 1, HELP_QUIT = 2, HELP_CONTENTS = 3, HELP_PARTIALKEY = 0x105 };

using HelpHandler = std::function<bool(qint64 ownerWindow, const QString& helpFile, int command, qint64 data)>;
void setHelpHandler(HelpHandler handler);
// Returns the handler's answer; false when no handler is installed.
bool WinHelp(qint64 ownerWindow, const QString& helpFile, int command, qint64 data);

} // namespace platform
