#pragma once

#include <string>
#include <string_view>

#include "core/shell/AppState.h"

namespace quillon {

// The settings document "Quillon.xml" beside the program: the last project, the last device
// address, the language and the four option flags.
//
//   <Conf_Settings>
//     <lastproj><projectname/></lastproj>
//     <lastipadd><ipaddress/></lastipadd>
//     <lastlang><language/></lastlang>
//     <lastinternet><enable_internet/><enable_update/>
//                   <enable_jump_field_tables/><Double_Click_Auto_Size/></lastinternet>
//   </Conf_Settings>

// Puts the defaults of a missing settings document into `state`.
void applyDefaultSettings(AppState& state);

// Reads the settings from the text of a settings document. Every value has its own default
// when its element is missing; a document that is not well-formed XML (empty, truncated,
// binary) gives the defaults of a missing document.
void applySettingsDocument(AppState& state, std::string_view documentText);

// Reads `state.settingsPath()` when it exists; otherwise applies the defaults.
void readSettings(AppState& state);

// The settings document for `state`, exactly the elements above in that order.
std::string settingsDocument(const AppState& state);

// Writes the settings document atomically. False when it cannot be written; `error` then
// holds a short reason.
bool Save_Setting(const AppState& state, std::string* error = nullptr);

}  // namespace quillon
