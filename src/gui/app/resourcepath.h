#pragma once

#include <QString>

// The path under which an image shipped with the program is loaded. The images are compiled into
// the program, so the path names the resource, never a file in the current directory.
QString resource_path(const QString& name);
