/*
 * Rethrows the caught exception to pick its text by type, trying Error before its base
 * std::exception.
 */
#include "platform/Error.h"

QString failureText(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
