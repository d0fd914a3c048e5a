// Skin folders and the "skins.zip" pack that the program unpacks on first use.
#pragma once

#include <QString>
#include <QStringList>

#include "status.h"

namespace artgen {

// The bitmaps every skin folder holds, in the same names; the first is the
// face the chooser previews.
QStringList skinFileNames();

// Writes one folder per skin style under `outDir`, each with skinFileNames().
Status writeSkinFolders(const QString& outDir);

// Packs every folder under `skinsDir` with its files into a deflated zip: a
// folder entry, then the folder's files, all sorted by name, with '/' names
// and one fixed timestamp so the same pictures always give the same bytes.
// The zip format stores local time, so callers pin TZ for reproducibility.
Status writeSkinPack(const QString& skinsDir, const QString& zipPath);

}  // namespace artgen
