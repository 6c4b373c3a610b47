#pragma once

#include <functional>
#include <string>

#include <QString>

#include "export/picturefile.h"
#include "export/picturelayout.h"

class QPainter;

// Paints a picture of `size` pixels, its origin in the top left corner.
using PicturePainter = std::function<void(QPainter& painter)>;

// A picture as the bytes of a file in a format: a PNG image, an SVG drawing or a one-page PDF
// whose page is the picture's size in points. `title` names the drawing inside SVG and PDF files.
// False with the reason when the picture cannot be made (no memory for the image, an encoder
// that fails).
bool pictureBytes(qv::PictureFormat format,
                  qv::PictureSize size,
                  const QString& title,
                  const PicturePainter& paint,
                  std::string& bytes,
                  QString& error);
