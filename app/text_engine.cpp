/*
 * Sets DirectWrite only on Windows and only when QT_QPA_PLATFORM is unset.
 */
#include "app/text_engine.h"

#include <QByteArray>
#include <QtGlobal>

void choose_text_engine()
{
#ifdef _WIN32
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=directwrite"));
#endif
}
