#pragma once
// The program's settings commit (the project's settings copied into its book document) as the
// storage workers receive it from whoever starts them: storage itself does not know how the
// player's settings are derived.
#include <functional>

namespace leafline {

class TProject;

using SettingsCommitHook = std::function<void(TProject&)>;

} // namespace leafline
