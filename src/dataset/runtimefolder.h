#pragma once

namespace dataset {

// The per-user folder for runtime files that Qt asks the session for
// (XDG_RUNTIME_DIR): where a session sets none (a service, a terminal
// without a login session), a private folder in the temporary folder is
// made and named, so that Qt neither warns about it nor guesses.
class RuntimeFolder {
public:
    // Call before the application object is made.
    static void ensure();
};

} // namespace dataset
