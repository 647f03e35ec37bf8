/*
 * Rethrows a captured exception and sorts it by type into an operator message.
 */
#include "failuretext.h"

#include "error.h"

#include <new>

namespace dataset {

QString failureText(std::exception_ptr failure)
{
    // Catch order matters: Error and bad_alloc both derive from std::exception and would otherwise
    // land in the generic branch.
    try {
        std::rethrow_exception(failure);
    } catch (const Error &e) {
        return e.message();
    } catch (const Abort &) {
        return QStringLiteral("Operace byla přerušena.");
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Programu došla paměť; operace nebyla dokončena.");
    } catch (const std::exception &e) {
        return QStringLiteral("Neočekávaná chyba programu: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("Neočekávaná chyba programu.");
    }
}

} // namespace dataset
