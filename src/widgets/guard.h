#pragma once

#include <functional>

namespace widgets {

// Runs the body of a command or event handler. The silent abort
// (dataset::Abort) ends it without a word; any other exception is shown in
// the error box. No exception leaves this function, so none crosses the Qt
// event loop. Returns true when the body ran to its end.
bool runGuarded(const std::function<void()> &body);

} // namespace widgets
