// The pictures compiled into the program. They are drawn at build time by
// tools/artgen; the paths are Qt resource paths, usable wherever Qt takes a
// file name (QImage, QPixmap, QFile).
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace resources {

// The built-in calculator face, 406 x 776, 24-bit.
inline constexpr char kFace[] = ":/pictures/face.bmp";
// About panel: question mark in a bubble (20 x 20), close cross (13 x 13),
// portrait (48 x 48); all 24-bit bitmaps.
inline constexpr char kAboutQuestion[] = ":/pictures/about-question.bmp";
inline constexpr char kAboutClose[] = ":/pictures/about-close.bmp";
inline constexpr char kAboutPortrait[] = ":/pictures/about-portrait.bmp";

// Icons are raw pixels (".argb"), read without a decoder: width and height as
// 32-bit little-endian numbers, then the rows top to bottom, each pixel a
// 32-bit little-endian premultiplied ARGB value.
//
// List icons, 16 x 16 with a transparent background: a folder open (the open
// folder and its ancestors) or shut (a subfolder); a drive that is ready or not.
inline constexpr char kFolderOpen[] = ":/pictures/folder-open.argb";
inline constexpr char kFolderClosed[] = ":/pictures/folder-closed.argb";
inline constexpr char kDriveReady[] = ":/pictures/drive-ready.argb";
inline constexpr char kDriveNotReady[] = ":/pictures/drive-not-ready.argb";
// The program icon's pictures, opaque.
inline constexpr char kProgramIcon16[] = ":/pictures/icon-16.argb";
inline constexpr char kProgramIcon24[] = ":/pictures/icon-24.argb";
inline constexpr char kProgramIcon32[] = ":/pictures/icon-32.argb";

// An icon's picture; null when the resource is missing or malformed.
QImage iconImage(const char* path);

// The program icon with its 16, 24 and 32 pixel pictures.
QIcon programIcon();
QIcon folderIcon(bool open);
QIcon driveIcon(bool ready);

}  // namespace resources
