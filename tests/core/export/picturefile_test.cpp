/*
 * Checks how a picture format is read from a path and how a chosen path and format become the path
 * written. pictureFormatOf accepts png, svg and pdf in any letter case, and only as the final
 * extension of the last path part. pictureTarget keeps the format a path already names and
 * otherwise appends the chosen format's lower-case extension.
 */
#include <gtest/gtest.h>

#include "export/picturefile.h"

namespace {

using qv::PictureFormat;
using qv::PictureTarget;

TEST(PictureFile, FormatFollowsTheExtensionInAnyCase)
{
    struct Case {
        const char* path;
        std::optional<PictureFormat> format;
    };
    const Case cases[] = {
        {"/home/u/section.png", PictureFormat::Png},
        {"section.SVG", PictureFormat::Svg},
        {"a.b/section.Pdf", PictureFormat::Pdf},
        {"section.png.txt", std::nullopt},
        {"section", std::nullopt},
        {"section.", std::nullopt},
        // A dot in a folder name is no extension, nor is a hidden file's leading dot.
        {"pictures.png/section", std::nullopt},
        {"/tmp/.png", std::nullopt},
        {"section.jpg", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::pictureFormatOf(c.path), c.format) << c.path;
}

TEST(PictureFile, TargetKeepsANamedFormatAndAddsTheChosenOneOtherwise)
{
    struct Case {
        const char* chosen;
        PictureFormat format;
        PictureTarget target;
    };
    // An extension that names no format, such as .jpg, stays in place and the chosen one is added
    // after it, giving view.jpg.png.
    const Case cases[] = {
        {"/d/view.svg", PictureFormat::Png, {"/d/view.svg", PictureFormat::Svg}},
        {"/d/view.PDF", PictureFormat::Svg, {"/d/view.PDF", PictureFormat::Pdf}},
        {"/d/view", PictureFormat::Pdf, {"/d/view.pdf", PictureFormat::Pdf}},
        {"/d/view.jpg", PictureFormat::Png, {"/d/view.jpg.png", PictureFormat::Png}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::pictureTarget(c.chosen, c.format), c.target) << c.chosen;
}

}  // namespace
