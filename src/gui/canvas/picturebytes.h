#pragma once

#include <functional>
#include <string>

#include <QString>

#include "export/picturefile.h"
#include "export/picturelayout.h"

class QPainter;

// Paints a picture of `size` pixels, its origin in the top left corner.
using PicturePainter = std::function<void(QPainter& painter)>;

// Writes a picture file in a format: a PNG image, an SVG drawing or a one-page PDF whose page is
// the picture's size in points. `title` names the drawing inside SVG and PDF files. The drawing
// goes to the file as it is made, through the program's file writer, so a large drawing is never
// held whole in memory. False with the reason when the picture cannot be made or written (no
// memory for the image, an encoder or a write that fails); any old file then stays as it was.
bool writePicture(qv::PictureFormat format,
                  qv::PictureSize size,
                  const QString& title,
                  const PicturePainter& paint,
                  const QString& path,
                  QString& error);
