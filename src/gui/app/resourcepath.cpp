#include "app/resourcepath.h"

#include <QtGlobal>

// The images live in a static library; its resource table is only linked in when something
// refers to it, so it is registered here, where every image is looked up.
static void registerImages()
{
    Q_INIT_RESOURCE(resources);
}

QString resource_path(const QString& name)
{
    static const bool registered = (registerImages(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/images/") + name;
}
