#pragma once
// The start-up word about a program folder (or settings file) that cannot be written.

// When the settings file cannot be written (its folder or the file itself is read-only), tells
// the user once, with the folder or file and how to keep the settings; start-up then goes on
// as before. Needs gAppPath and the line breaks.
void WarnIfSettingsCannotBeKept();
