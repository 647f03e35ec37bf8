/*
 * Runs a handler body and turns any exception into false; the message comes from a dataset error's
 * own text, a standard exception's what() in the local 8-bit encoding, or a fixed text.
 */
#include "guard.h"

#include "messages.h"

#include "dataset/error.h"

#include <exception>

namespace widgets {

bool runGuarded(const std::function<void()> &body)
{
    QString failure;
    try {
        body();
        return true;
    } catch (const dataset::Abort &) {
        return false;
    } catch (const dataset::Error &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("Neočekávaná chyba programu.");
    }
    // The box is shown after the first try has ended, so an exception from it needs this second
    // try.
    try {
        Messages::current().error(failure);
    } catch (...) {
        // the error box itself failed: nothing more can be shown
    }
    return false;
}

} // namespace widgets
