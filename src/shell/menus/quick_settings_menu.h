// The "&Quick Settings" menu's items, built from the catalogue of prepared set-ups.
#pragma once

class wxMenu;

// Appends the catalogue's items, sub-menus and separators in their order; the items carry their
// commands through MenuItemId. The KITE module's Session 14 item is there, disabled.
void AppendQuickSettingsItems(wxMenu* root);
