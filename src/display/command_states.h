// The check marks of the menu items (main menu and the graph's right-click menu): one rule per command,
// each reading the one piece of state that its command writes.
#pragma once

#include <optional>

// What the rules read of the document.
struct DocumentCommandFlags {
    bool openWithSettings = false;
    bool saveWithSettings = false;
};

struct CommandState {
    bool checked = false;
    std::optional<bool> enabled;  // set only where the rule also enables or disables the item
};

// The item's state; nothing for a command without a rule.
std::optional<CommandState> CommandStateOf(int command, const DocumentCommandFlags& document);
// True when the item is a check item (it has a rule).
bool HasCommandStateRule(int command);
